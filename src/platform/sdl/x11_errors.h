#pragma once

namespace platform::sdl {

// SDL 2.26 wakes a waiting loop by sending an event to one of the
// program's windows over a second X connection. When that window is a
// dialog closing at that very moment, the event can reach the X server
// after the window is gone, and Xlib's default error handler then ends
// the program over a message nobody needed. This lets that one error
// pass and hands every other to the handler before it. Called before
// SDL starts its video: SDL puts back the handler it found there when it
// closes the display, and a wakeup sent just before may be reported only
// then. Does nothing without an X display to try.
void TolerateLateWakeups();

}  // namespace platform::sdl
