#include "platform/sdl/screen_bounds.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace platform::sdl {
namespace {

using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*,
                               unsigned*, unsigned*);
using GetAttributes = Status (*)(Display*, Window, XWindowAttributes*);
using SelectInput = int (*)(Display*, Window, long);

GetGeometry gGetGeometry = nullptr;
Display* gDisplay = nullptr;

bool OnRoot(const SDL_Event& e) {
  const SDL_SysWMmsg* m = e.syswm.msg;
  if (gDisplay == nullptr || m == nullptr || m->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = m->msg.x11.event;
  return x.xany.display == gDisplay && x.xany.window == DefaultRootWindow(gDisplay);
}

// Of the copies of the X events only those of the root window are kept;
// SDL lets them pass unread.
int SDLCALL KeepRootEvents(void*, SDL_Event* e) {
  return e->type != SDL_SYSWMEVENT || OnRoot(*e) ? 1 : 0;
}

}  // namespace

void WatchScreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (gDisplay != nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11)
    return;
  // SDL's own copy, loaded already; it stays loaded.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  if (xlib == nullptr) return;
  gGetGeometry = reinterpret_cast<GetGeometry>(dlsym(xlib, "XGetGeometry"));
  auto attributes = reinterpret_cast<GetAttributes>(dlsym(xlib, "XGetWindowAttributes"));
  auto select = reinterpret_cast<SelectInput>(dlsym(xlib, "XSelectInput"));
  if (gGetGeometry == nullptr || attributes == nullptr || select == nullptr) return;
  Display* display = info.info.x11.display;
  const Window root = DefaultRootWindow(display);
  // SDL hears of RandR's outputs only, and a larger mode on the same
  // output never tells them: the root window's own resize always comes.
  XWindowAttributes a{};
  if (attributes(display, root, &a) == 0) return;
  select(display, root, a.your_event_mask | StructureNotifyMask);
  gDisplay = display;
  SDL_SetEventFilter(KeepRootEvents, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool ScreenMayHaveChanged(const SDL_Event& e) {
  switch (e.type) {
    case SDL_DISPLAYEVENT:
      return true;
    case SDL_WINDOWEVENT:
      // A compositor resizes a full-screen window to the new screen.
      return e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
    case SDL_SYSWMEVENT:
      return OnRoot(e);
    default:
      return false;
  }
}

SDL_Rect ScreenBounds() {
  SDL_Rect r = SdlScreenBounds();
  // With one display at the origin the root window is the screen, and its
  // size comes from the server, never stale.
  if (gDisplay == nullptr || gGetGeometry == nullptr || SDL_GetNumVideoDisplays() != 1 ||
      r.x != 0 || r.y != 0)
    return r;
  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned w = 0;
  unsigned h = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (gGetGeometry(gDisplay, DefaultRootWindow(gDisplay), &root, &x, &y, &w, &h, &border, &depth) !=
          0 &&
      w > 0 && h > 0)
    r = {0, 0, static_cast<int>(w), static_cast<int>(h)};
  return r;
}

}  // namespace platform::sdl
