#pragma once

#include <array>

#include "platform/input.h"

namespace platform::sdl {

// The keyboard as the input device reads it. Each held key remembers the
// code it was pressed as, so toggling Num Lock while a keypad key is down
// cannot leave a code stuck.
class KeyState {
 public:
  static constexpr int kScancodes = 512;

  void Press(int scancode, int vk);
  void Release(int scancode);
  // Focus lost: nothing is held any more, and pending taps are void.
  void Clear();
  // Pending taps are void; held keys stay held.
  void DropTaps() { tapped_.reset(); }
  // Held now, or pressed since the previous read.
  KeySet Read();

 private:
  std::array<int, kScancodes> heldAs_{};
  KeySet tapped_;
};

}  // namespace platform::sdl
