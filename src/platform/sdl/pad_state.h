#pragma once

#include <bitset>
#include <vector>

#include "platform/input.h"

namespace platform::sdl {

// What a controller button stands for. Buttons and axes are SDL's game
// controller numbers, taken as plain ints so the table needs no device.
struct PadBinding {
  enum class Kind {
    None,
    Held,   // down while the button is, like a key
    Pulse,  // down at one read per press, never held
    Key,    // a key-down message to the window, as the keyboard sends it
  };
  Kind kind = Kind::None;
  int vk = 0;

  bool operator==(const PadBinding&) const = default;
};

PadBinding PadButtonBinding(int button);

// The direction key the left stick holds at this position of one of its
// axes, 0 inside the dead zone and for every other axis.
int StickKey(int axis, int value);

// Everything held on the attached controllers, kept apart from the
// keyboard so a release on one never lets go of a key the other holds.
class PadState {
 public:
  // Returns the key the window gets a key-down message for, 0 if none.
  int Press(int pad, int button);
  void Release(int pad, int button);
  void Axis(int pad, int axis, int value);
  // The controller is gone: whatever it held is let go.
  void Remove(int pad);
  // Focus lost: nothing is held any more, and pending taps are void.
  void Clear();
  void DropTaps() { tapped_.reset(); }
  // Held now, or pressed since the previous read.
  KeySet Read();

 private:
  struct Pad {
    int id = 0;
    std::bitset<32> buttons;
    int x = 0;
    int y = 0;
  };
  Pad& Find(int id);

  std::vector<Pad> pads_;
  KeySet tapped_;
};

}  // namespace platform::sdl
