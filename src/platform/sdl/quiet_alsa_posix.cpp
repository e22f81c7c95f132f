#include "platform/sdl/quiet_alsa.h"

#include <dlfcn.h>

namespace platform::sdl {
namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

}  // namespace

void QuietAlsa() {
  static const bool done = [] {
    // Kept loaded: SDL loads the same library later, and the handler must
    // still be in place then.
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return false;
    auto set = reinterpret_cast<SetErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) set(IgnoreAlsaError);
    return true;
  }();
  (void)done;
}

}  // namespace platform::sdl
