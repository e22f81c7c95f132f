/*
 * Update reads the key source once per tick; a direction is down when any of its three keys is.
 */
#include "platform/input.h"

namespace platform {

void TDXInput::Update() {
  keys_ = source_->ReadKeys();
  for (std::size_t s = 0; s < Assigns.size(); ++s) {
    bool on = false;
    for (int code : Assigns[s]) on = on || keys_[code];
    states_[s] = on;
  }
}

}  // namespace platform
