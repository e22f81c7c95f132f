#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/x11_errors.h"

// Last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace {

// An X server of the test's own; Xvfb picks a free display number.
class PrivateXServer {
 public:
  PrivateXServer() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      ::dup2(::open("/dev/null", O_WRONLY), 2);
      // -noreset: SDL leaving is the last client going, and a server that
      // resets then would refuse the next connection for a moment.
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", nullptr);
      ::_exit(127);
    }
    ::close(fds[1]);
    char number[16] = {};
    const ssize_t n = ::read(fds[0], number, sizeof number - 1);
    ::close(fds[0]);
    if (n > 0) display_ = ":" + std::string(number, static_cast<std::size_t>(n - 1));
  }
  ~PrivateXServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The error a late wakeup brings: an event sent to a window that is gone,
// reported when its connection closes, here after SDL has let its display go.
TEST(X11ErrorsTest, AnEventSentToAWindowGoneDoesNotEndTheProgramAfterSdlQuits) {
  PrivateXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "no Xvfb to start";
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("DISPLAY", server.Display().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::dup2(::open("/dev/null", O_WRONLY), 2);
    platform::sdl::TolerateLateWakeups();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) ::_exit(3);
    SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 10, 10, SDL_WINDOW_HIDDEN);
    SDL_DestroyWindow(window);
    SDL_Quit();
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    auto open = reinterpret_cast<::Display* (*)(const char*)>(dlsym(xlib, "XOpenDisplay"));
    auto send = reinterpret_cast<Status (*)(::Display*, Window, Bool, long, XEvent*)>(
        dlsym(xlib, "XSendEvent"));
    auto close = reinterpret_cast<int (*)(::Display*)>(dlsym(xlib, "XCloseDisplay"));
    ::Display* d = open(nullptr);
    if (d == nullptr) ::_exit(4);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.format = 8;
    send(d, 0x7fffff, False, NoEventMask, &event);
    close(d);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: Xlib's handler ended the program";
}

}  // namespace
