// Starts a program and reports, in milliseconds from just before its start,
// when its first top-level window is mapped and when that window first
// shows something other than black in the middle of the screen.
// Usage: first_frame_probe TIMEOUT_MS PROGRAM [ARGS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Any non-black pixel in a w x h box around the screen's centre.
bool CentreShowsSomething(Display* d, Window root, int sw, int sh, int w, int h) {
  XImage* img = XGetImage(d, root, sw / 2 - w / 2, sh / 2 - h / 2, w, h, AllPlanes, ZPixmap);
  if (img == nullptr) return false;
  bool found = false;
  for (int y = 0; y < h && !found; y += 2)
    for (int x = 0; x < w && !found; x += 2) found = (XGetPixel(img, x, y) & 0xFFFFFF) != 0;
  XDestroyImage(img);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s TIMEOUT_MS PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const double timeout = std::atof(argv[1]);
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(d);
  const int sw = DisplayWidth(d, DefaultScreen(d));
  const int sh = DisplayHeight(d, DefaultScreen(d));
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);
  if (CentreShowsSomething(d, root, sw, sh, 300, 200)) {
    std::fprintf(stderr, "the screen is not black before the start\n");
    return 2;
  }

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  double mapped = -1;
  double shown = -1;
  while (Ms(start) < timeout && shown < 0) {
    while (mapped < 0 && XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == MapNotify) mapped = Ms(start);
    }
    if (mapped >= 0 && CentreShowsSomething(d, root, sw, sh, 300, 200)) shown = Ms(start);
    if (shown < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Some programs ignore a polite request while starting; this one is done.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  std::printf("%.1f %.1f\n", mapped, shown);
  return mapped < 0 || shown < 0 ? 1 : 0;
}
