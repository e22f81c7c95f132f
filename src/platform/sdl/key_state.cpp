/*
 * Tracks each held key by scancode, together with the code it was pressed as, plus the keys tapped
 * since the last Read; Read reports both and then forgets the taps.
 */
#include "platform/sdl/key_state.h"

namespace platform::sdl {

void KeyState::Press(int scancode, int vk) {
  if (scancode < 0 || scancode >= kScancodes || vk < 1 || vk > 255) return;
  // A tap stays set until Read, so a press released before then is still seen once.
  heldAs_[scancode] = vk;
  tapped_.set(vk);
}

void KeyState::Release(int scancode) {
  if (scancode >= 0 && scancode < kScancodes) heldAs_[scancode] = 0;
}

void KeyState::Clear() {
  heldAs_.fill(0);
  tapped_.reset();
}

KeySet KeyState::Read() {
  KeySet out = tapped_;
  for (int vk : heldAs_) {
    if (vk != 0) out.set(vk);
  }
  tapped_.reset();
  return out;
}

}  // namespace platform::sdl
