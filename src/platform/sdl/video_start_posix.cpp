#include "platform/sdl/video_start.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/sdl_backend.h"

namespace platform::sdl {
namespace {

const char* NonEmptyEnv(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

using NamedDisplays = std::vector<std::pair<std::string, std::string>>;

// Returns the variables that name the display, for the message.
NamedDisplays ChooseVideoDrivers() {
  if (const char* driver = NonEmptyEnv("SDL_VIDEODRIVER")) return {{"SDL_VIDEODRIVER", driver}};
  const char* x11 = NonEmptyEnv("DISPLAY");
  const char* wayland = NonEmptyEnv("WAYLAND_DISPLAY");
  if (x11 == nullptr && wayland == nullptr)
    throw std::runtime_error("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
  std::string drivers;
  NamedDisplays named;
  if (x11 != nullptr) {
    drivers = "x11";
    named.emplace_back("DISPLAY", x11);
  }
  if (wayland != nullptr) {
    drivers += drivers.empty() ? "wayland" : ",wayland";
    named.emplace_back("WAYLAND_DISPLAY", wayland);
  }
  // Above the environment: SDL reads a set but empty SDL_VIDEODRIVER as
  // "try every driver" and would end up drawing off screen.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  return named;
}

// Why the video start failed. SDL says only that the driver is "not
// available" when the process is out of file descriptors; the connection
// and the library loaded for it need two at once (measured: X11 starts
// with two free and fails with one), so fewer is the cause to report.
std::string WhyNoVideo() {
  int probes[2];
  int opened = 0;
  int error = 0;
  for (; opened < 2; ++opened) {
    probes[opened] = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probes[opened] < 0) {
      error = errno;
      break;
    }
  }
  for (int i = 0; i < opened; ++i) ::close(probes[i]);
  if (error != EMFILE && error != ENFILE) return SDL_GetError();
  std::string why = std::strerror(error);
  struct rlimit limit {};
  if (error == EMFILE && ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    why += " (the limit is " + std::to_string(limit.rlim_cur) + ")";
  return why;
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
  NamedDisplays display = ChooseVideoDrivers();
  const bool started = [] {
    NoHopelessBusLaunch noBus;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }();
  if (!started) throw EDisplayError(std::move(display), WhyNoVideo());
}

TDisplayMode DisplayModeHere(const TDisplayMode& asked) { return asked; }

bool DisplaySwitches() { return true; }

}  // namespace platform::sdl
