#pragma once

namespace platform::sdl {

// SDL 2.26 wakes a waiting loop by sending an event to one of the
// program's windows over a second X connection. When that window is a
// dialog closing at that very moment, the event can reach the X server
// after the window is gone, and Xlib's default error handler then ends
// the program over a message nobody needed. This lets that one error
// pass and hands every other to the handler before it. Does nothing
// unless SDL drives an X display.
void TolerateLateWakeups();

}  // namespace platform::sdl
