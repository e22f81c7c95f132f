/*
 * Desktop clipboard through SDL. The string SDL returns is copied and then freed, and a null
 * result reads as empty.
 */
#include "platform/sdl/clipboard.h"

#include <SDL.h>

namespace platform::sdl {

std::string ReadClipboard() {
  char* text = SDL_GetClipboardText();
  std::string out = text != nullptr ? text : "";
  SDL_free(text);
  return out;
}

void WriteClipboard(std::string_view utf8) { SDL_SetClipboardText(std::string(utf8).c_str()); }

}  // namespace platform::sdl
