#pragma once

namespace platform::sdl {

// ALSA reports every failed look for a card on standard error, eight lines
// each time SDL tries it on a machine without one. The game says in its own
// words that it plays silent, so the library's own report is turned off.
// Does nothing where ALSA is not installed.
void QuietAlsa();

}  // namespace platform::sdl
