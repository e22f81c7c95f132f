#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "replay/playback.h"

namespace game {
class TDialogs;
}
namespace platform {
class Backend;
}

namespace app {

// What a headless run is asked to do.
struct THeadlessRun {
  long long ticks = 0;
  std::optional<std::uint64_t> seed;
  bool demo = false;
  bool invulnerable = false;
  std::string keysFile;  // empty: no keys
  bool trace = false;
  std::string framesDir;  // empty: no frames
  long long frameEvery = 1;
  std::string replayFile;  // --headless --replay
};

// The dialogs the game's window is given on the headless backend.
using DialogsMaker = std::function<std::unique_ptr<game::TDialogs>(platform::Backend&)>;

// Runs the real game logic for run.ticks ticks on the headless backend and
// writes the JSON trace (or the final state) to `out`. Returns the exit code.
int RunHeadless(const THeadlessRun& run, const DialogsMaker& dialogs, std::ostream& out,
                std::ostream& err, const TickHook& afterTick = {});

// --headless --replay: plays the file's game as --verify does, writing its
// frames when asked. Exit codes as --verify's.
int RunHeadlessReplay(const THeadlessRun& run, std::ostream& out, std::ostream& err);

}  // namespace app
