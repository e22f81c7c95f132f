#include "platform/sdl/video_start.h"

#include <SDL.h>

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace platform::sdl {
namespace {

const char* NonEmptyEnv(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// Returns the display named, for the message.
std::string ChooseVideoDrivers() {
  if (NonEmptyEnv("SDL_VIDEODRIVER") != nullptr) return {};
  const char* x11 = NonEmptyEnv("DISPLAY");
  const char* wayland = NonEmptyEnv("WAYLAND_DISPLAY");
  if (x11 == nullptr && wayland == nullptr)
    throw std::runtime_error("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
  std::string drivers;
  std::string named;
  if (x11 != nullptr) {
    drivers = "x11";
    named = std::string("DISPLAY=") + x11;
  }
  if (wayland != nullptr) {
    drivers += drivers.empty() ? "wayland" : ",wayland";
    named += named.empty() ? "" : " or ";
    named += std::string("WAYLAND_DISPLAY=") + wayland;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  return named;
}

bool InPath(const std::string& program) {
  const char* path = NonEmptyEnv("PATH");
  if (path == nullptr) return false;
  const std::string dirs = path;
  std::size_t from = 0;
  while (from <= dirs.size()) {
    std::size_t to = dirs.find(':', from);
    if (to == std::string::npos) to = dirs.size();
    const std::string dir = to > from ? dirs.substr(from, to - from) : ".";
    if (::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    from = to + 1;
  }
  return false;
}

// With no session bus to be found, SDL's video start asks D-Bus to launch
// one (for its screen saver requests), and D-Bus forks to run dbus-launch.
// Where that program is missing the launch can only fail, so the fork, one
// exec per PATH entry and the wait for it are spared by naming no bus for
// the while. Anywhere a bus could be reached or launched, nothing changes.
class NoHopelessBusLaunch {
 public:
  NoHopelessBusLaunch() {
    if (NonEmptyEnv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
    if (const char* runtime = NonEmptyEnv("XDG_RUNTIME_DIR")) {
      if (::access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) return;
    }
    if (InPath("dbus-launch")) return;
    set_ = ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0) == 0;
  }
  ~NoHopelessBusLaunch() {
    // Programs the game starts later (the browser) find the environment as it was.
    if (set_) ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  NoHopelessBusLaunch(const NoHopelessBusLaunch&) = delete;
  NoHopelessBusLaunch& operator=(const NoHopelessBusLaunch&) = delete;

 private:
  bool set_ = false;
};

}  // namespace

void StartVideo() {
  const std::string display = ChooseVideoDrivers();
  const bool started = [] {
    NoHopelessBusLaunch noBus;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }();
  if (started) return;
  if (!display.empty()) throw std::runtime_error("cannot open the display (" + display + ")");
  throw std::runtime_error(std::string("video: ") + SDL_GetError());
}

}  // namespace platform::sdl
