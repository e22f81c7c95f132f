#include "platform/sdl/x11_errors.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

#include <string_view>

namespace platform::sdl {
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

ErrorHandler gPrevious = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return gPrevious != nullptr ? gPrevious(display, error) : 0;
}

}  // namespace

void TolerateLateWakeups() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string_view(driver) != "x11") return;
  // Xlib is SDL's to load; look it up rather than link it a second time.
  void* symbol = dlsym(RTLD_DEFAULT, "XSetErrorHandler");
  if (symbol == nullptr) {
    // Loaded privately by SDL: reach the copy already in memory.
    if (void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD); xlib != nullptr)
      symbol = dlsym(xlib, "XSetErrorHandler");
  }
  auto set = reinterpret_cast<SetErrorHandler>(symbol);
  if (set == nullptr || gPrevious != nullptr) return;
  gPrevious = set(OnXError);
}

}  // namespace platform::sdl
