#include "platform/sdl/quiet_alsa.h"

#include <dlfcn.h>

#include <cstdlib>

namespace platform::sdl {
namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);
using SetLogLevel = void (*)(int);
constexpr int kPipeWireLogNone = 0;  // SPA_LOG_LEVEL_NONE

}  // namespace

void QuietAlsa() {
  static const bool done = [] {
    // Kept loaded: SDL loads the same library later, and the handler must
    // still be in place then.
    if (void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
      auto set = reinterpret_cast<SetErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
      if (set != nullptr) set(IgnoreAlsaError);
    }
    // SDL's pw_init keeps the level set before it, unless PIPEWIRE_DEBUG names one.
    if (std::getenv("PIPEWIRE_DEBUG") != nullptr) return true;
    if (void* pipewire = ::dlopen("libpipewire-0.3.so.0", RTLD_NOW | RTLD_LOCAL)) {
      auto set = reinterpret_cast<SetLogLevel>(::dlsym(pipewire, "pw_log_set_level"));
      if (set != nullptr) set(kPipeWireLogNone);
    }
    return true;
  }();
  (void)done;
}

}  // namespace platform::sdl
