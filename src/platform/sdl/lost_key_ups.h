#pragma once

namespace platform::sdl {

// A dialog closes on a key's press and hides its window at once. Under
// Wine with a window manager the key's release can then reach no window
// of the program: SDL keeps the key held, and flags the next press of it
// as a held key's repeat, which the game and the dialogs pass over (Esc
// after Best Players, Return after a message box). On X11 SDL reconciles
// its key state with the server's itself; on Windows this does it: a
// press the system calls fresh (the key was up before it) of a key SDL
// still holds clears SDL's keyboard first, so that press reads as one.
void MendLostKeyUps();

}  // namespace platform::sdl
