/*
 * Installs, once per process, an Xlib error handler that drops BadWindow errors from SendEvent and
 * passes every other error to the handler it replaced. Xlib is reached through dlopen and dlsym at
 * run time, so the program needs no link to it.
 */
#include "platform/sdl/x11_errors.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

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
  const char* display = SDL_getenv("DISPLAY");
  // A non-null gPrevious marks the handler as installed, so later calls return early.
  if (display == nullptr || *display == '\0' || gPrevious != nullptr) return;
  // SDL loads this same copy; it stays loaded for the handler's sake.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  if (xlib == nullptr) return;
  auto set = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
  if (set != nullptr) gPrevious = set(OnXError);
}

}  // namespace platform::sdl
