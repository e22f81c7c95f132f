#include <SDL.h>
#include <emscripten.h>

#include <stdexcept>
#include <string>

#include "platform/sdl/video_start.h"

// clang-format off
// SDL cancels the browser's action for every key it is given, and with the
// function keys and Ctrl it does so even while text is typed: reload, close
// the tab, zoom, the developer tools, back would all be lost. So keys the
// game has no use for never reach SDL: Meta with anything; Ctrl with
// anything but the name box's editing keys; Alt with anything but a
// letter (the menu's) and the name box's Up and Down; and the function keys
// but F2 (the demo), F10 (the menu) and, in the name box, F4. What an input
// method is composing is the input method's. Releases always reach SDL, so
// no key stays held.
EM_JS(void, vantor_browser_keys, (), {
  if (typeof window === 'undefined' || Module.vantorBrowserKeys) return;
  const modifiers = /^(Shift|Control|Alt)(Left|Right)$/;
  const nameBoxCtrl = /^(Key[ACVX]|Insert|Arrow(Left|Right|Up|Down)|Home|End|Backspace|Delete)$/;
  const browsers = e => {
    if (e.isComposing || e.keyCode === 229) return true;
    const code = e.code || "";
    if (modifiers.test(code)) return false;
    const typing = !!Module.vantorTyping;
    if (e.metaKey) return true;
    // AltGr, as Windows reports it, types characters.
    if (e.ctrlKey && e.altKey) return !(typing && e.key && e.key.length === 1);
    if (e.ctrlKey) return !(typing && nameBoxCtrl.test(code));
    if (e.altKey) return !(/^Key[A-Z]$/.test(code) || (typing && /^Arrow(Up|Down)$/.test(code)));
    if (/^F[0-9]+$/.test(code)) return !(code === 'F2' || code === 'F10' || (typing && code === 'F4'));
    return false;
  };
  // Before SDL's listener, which is on the window too, but not capturing.
  // A key press's character goes where its key went.
  let passed = false;
  window.addEventListener('keydown', e => {
    passed = browsers(e);
    if (passed) e.stopImmediatePropagation();
  }, true);
  window.addEventListener('keypress', e => {
    if (passed) e.stopImmediatePropagation();
  }, true);
  Module.vantorBrowserKeys = true;
});
// clang-format on

namespace platform::sdl {

// The page's canvas is the display; there is nothing to choose.
void StartVideo() {
  vantor_browser_keys();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("video: ") + SDL_GetError());
  // SDL starts with typed text on, and lets the browser act on every key
  // that types (Firefox's find as you type); only the name box wants text.
  SDL_StopTextInput();
}

// The canvas fills the tab and follows its size: the field goes in it as in
// a window, at the largest whole scale that fits.
TDisplayMode DisplayModeHere(const TDisplayMode& asked) {
  TDisplayMode mode = asked;
  mode.Windowed = true;
  return mode;
}

// The browser's own full screen is the player's to choose (F11 there); the
// game's switch would only save a choice the page cannot honour.
bool DisplaySwitches() { return false; }

}  // namespace platform::sdl
