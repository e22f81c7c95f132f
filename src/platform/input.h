#pragma once

#include <array>
#include <bitset>

namespace platform {

// Windows virtual-key codes the game and the platform layer name.
namespace vk {
constexpr int Enter = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18;  // Alt
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Numpad2 = 98;
constexpr int Numpad4 = 100;
constexpr int Numpad6 = 102;
constexpr int Numpad8 = 104;
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int F4 = 115;
constexpr int F10 = 121;
constexpr int F12 = 123;
// A gamepad's shoulder buttons: no key of a keyboard sends these. Each
// press reads down at one Update only, so it steps the gear once.
constexpr int GearDown = 0x88;
constexpr int GearUp = 0x89;
constexpr bool ReadOncePerPress(int code) { return code == GearDown || code == GearUp; }
constexpr int Backslash = 220;
}  // namespace vk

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

  static constexpr std::array<std::array<int, 3>, 4> Assigns = {{
      {75, vk::Up, vk::Numpad8},    // up: K, arrow, pad 8
      {74, vk::Down, vk::Numpad2},  // down: J, arrow, pad 2
      {72, vk::Left, vk::Numpad4},  // left: H, arrow, pad 4
      {76, vk::Right, vk::Numpad6}  // right: L, arrow, pad 6
  }};

 private:
  KeySource* source_;
  KeySet keys_;
  std::array<bool, 4> states_{};
};

}  // namespace platform
