#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>

#include "platform/sdl/clipboard.h"

// SDL keeps a clipboard of its own in a page; the browser's is reached
// through navigator.clipboard, which may refuse (no permission, or a page
// not served over https or from localhost). Then the game's own copy serves,
// so Copy and paste still work inside the game.
// clang-format off
EM_JS(void, vantor_clipboard_write, (const char* text), {
  if (typeof navigator !== 'undefined' && navigator.clipboard)
    navigator.clipboard.writeText(UTF8ToString(text)).catch(() => {});
});

// A copy of the browser's clipboard text made with malloc, or null.
EM_ASYNC_JS(char*, vantor_clipboard_read, (), {
  if (typeof navigator === 'undefined' || !navigator.clipboard) return 0;
  try {
    const text = await navigator.clipboard.readText();
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
  } catch (e) {
    return 0;
  }
});

// clang-format on

namespace platform::sdl {

std::string ReadClipboard() {
  if (char* text = vantor_clipboard_read()) {
    std::string out = text;
    std::free(text);
    return out;
  }
  char* text = SDL_GetClipboardText();
  std::string out = text != nullptr ? text : "";
  SDL_free(text);
  return out;
}

void WriteClipboard(std::string_view utf8) {
  const std::string text(utf8);
  SDL_SetClipboardText(text.c_str());
  vantor_clipboard_write(text.c_str());
}

}  // namespace platform::sdl
