#pragma once

namespace platform::sdl {

// ALSA reports every failed look for a card on standard error, eight lines
// each time SDL tries it on a machine without one; PipeWire's library,
// installed without PipeWire (its client.conf comes with the server's
// programs), says twice that it has no configuration. The game says in its
// own words that it plays silent, so the libraries' own reports are turned
// off; PIPEWIRE_DEBUG still turns PipeWire's on. Does nothing where neither
// library is installed.
void QuietAlsa();

}  // namespace platform::sdl
