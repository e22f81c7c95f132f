#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <string_view>

#include "platform/sdl/text_input.h"

// A canvas takes no text from an input method (composed text, an emoji
// picker, dictation): the browser gives it only to a field that can be
// edited. So while the name box takes text, a field of the page no one
// sees has the focus; keys still reach SDL as before (it listens on the
// whole page and keeps typed keys out of the field), and what the field is
// given otherwise comes to the game as SDL's typed text.

// Called by the page with a copy of the text made with malloc.
extern "C" EMSCRIPTEN_KEEPALIVE void vantor_composed_text(char* utf8) {
  std::string_view text(utf8);
  SDL_Window* focus = SDL_GetKeyboardFocus();
  while (!text.empty() && SDL_IsTextInputActive()) {
    // SDL's event holds 31 bytes; cut between characters.
    std::size_t cut = text.size();
    if (cut >= SDL_TEXTINPUTEVENT_TEXT_SIZE) {
      cut = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
      while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    }
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = focus != nullptr ? SDL_GetWindowID(focus) : 0;
    text.copy(e.text.text, cut);
    SDL_PushEvent(&e);
    text.remove_prefix(cut);
  }
  std::free(utf8);
}

// clang-format off
EM_JS(void, vantor_text_field, (int on), {
  if (typeof document === 'undefined') return;
  let field = Module.vantorTextField;
  if (!field) {
    field = Module.vantorTextField = document.createElement('input');
    field.type = 'text';
    field.setAttribute('autocomplete', 'off');
    field.setAttribute('autocapitalize', 'off');
    field.setAttribute('spellcheck', 'false');
    field.setAttribute('aria-hidden', 'true');
    field.tabIndex = -1;
    // In the middle of the page, where an input method puts its window.
    field.style.cssText = 'position: fixed; left: 50%; top: 50%; width: 1px; height: 1px; ' +
                          'padding: 0; border: 0; opacity: 0; pointer-events: none; caret-color: transparent';
    const give = text => {
      if (!text || !Module.vantorTyping) return;
      const size = lengthBytesUTF8(text) + 1;
      const copy = _malloc(size);
      stringToUTF8(text, copy, size);
      _vantor_composed_text(copy);
    };
    // Composed text comes once, at its end; Firefox repeats it in an input
    // event, which is left out.
    field.addEventListener('compositionend', e => {
      give(e.data);
      field.value = "";
    });
    field.addEventListener('input', e => {
      if (e.isComposing || e.inputType === 'insertCompositionText') return;
      if (e.inputType === 'insertText' || e.inputType === 'insertReplacementText') give(e.data);
      field.value = "";
    });
    document.body.appendChild(field);
  }
  Module.vantorTyping = !!on;
  if (on) {
    field.focus({preventScroll: true});
  } else if (document.activeElement === field) {
    field.blur();
    if (Module.canvas && Module.canvas.focus) Module.canvas.focus({preventScroll: true});
  }
});
// clang-format on

namespace platform::sdl {

void SetTextInput(bool on) {
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
  vantor_text_field(on ? 1 : 0);
}

}  // namespace platform::sdl
