#pragma once

#include <array>
#include <bitset>

#include "platform/key_codes.h"

namespace platform {

using KeySet = std::bitset<256>;

// Where the keyboard device reads from: the backend's key state.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Keys held now, plus keys pressed since the last read even if already
  // released, so a quick tap is never lost. Nothing while the window is inactive.
  virtual KeySet ReadKeys() = 0;
  // Forgets the taps pressed since the last read; held keys stay held.
  virtual void DropTaps() = 0;
};

enum class TInputState { Up, Down, Left, Right };

// The keyboard input device: one Update per tick, the four direction states
// bound to three keys each, and key-down by virtual-key code.
class TDXInput {
 public:
  explicit TDXInput(KeySource& source) : source_(&source) {}

  void Update();
  // Taps made while the game stands still must not act when it goes on:
  // only keys down at the next Update count, and a key held through stays down.
  void DropTaps() { source_->DropTaps(); }

  bool State(TInputState s) const { return states_[static_cast<int>(s)]; }
  // Down at the last Update; any code outside 1..255 reads as not down.
  bool Keys(int code) const { return code >= 1 && code <= 255 && keys_[code]; }

  // Up, down, left, right: a letter, an arrow and a keypad digit each.
  static constexpr std::array<std::array<int, 3>, 4> Assigns = {{
      {'K', vk::Up, vk::Numpad8},
      {'J', vk::Down, vk::Numpad2},
      {'H', vk::Left, vk::Numpad4},
      {'L', vk::Right, vk::Numpad6},
  }};

 private:
  KeySource* source_;
  KeySet keys_;
  std::array<bool, 4> states_{};
};

}  // namespace platform
