#pragma once

#include <ostream>
#include <string>

#include "platform/backend.h"
#include "replay/replay.h"

namespace app {

// How a replay is shown in the window.
struct ReplayView {
  bool soundOn = true;
  std::string framesDir;  // when set, every frameEvery-th composed frame goes there too
  long long frameEvery = 1;
};

// `vantor --replay FILE` in the window: the replay's keys drive the game,
// tick for tick and frame for frame; the player's keys do nothing but Esc
// (pause, and the menu's Exit) and + / - (speed 1x, 2x, 4x, 8x; sound at
// 1x only). Says on `out` what the game came to once it has played.
// Returns the exit code.
int ShowReplay(platform::Backend& backend, const Replay& replay, const ReplayView& view,
               std::ostream& out, std::ostream& err);

}  // namespace app
