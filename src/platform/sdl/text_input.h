#pragma once

namespace platform::sdl {

// Typed text on or off (SDL_TEXTINPUT events), as the name box wants. In a
// page, text composed by an input method is taken as typed text too.
void SetTextInput(bool on);

}  // namespace platform::sdl
