#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "main/options.h"
#include "main/replay.h"

namespace game {
class TForm1;
}

namespace app {

// Sees the main window after every tick of a headless run (for tests that
// look at frames).
using TickHook = std::function<void(long long tick, const game::TForm1& form)>;

// Runs the real game logic for o.ticks ticks on the headless backend and
// writes the JSON trace (or the final state) to `out`. Returns the exit code.
int RunHeadless(const Options& o, std::ostream& out, std::ostream& err,
                const TickHook& afterTick = {});

// What a replay came to when played again, and the first place where the
// game went another way than the file says (empty when it never did).
struct ReplayRun {
  Replay::Result result;
  std::string divergence;
};

// Plays a replay's one game headless, as fast as it goes: to the game's
// end or the file's last tick, whichever comes first.
ReplayRun PlayReplay(const Replay& replay, const TickHook& afterTick = {});

// A replay of keys played from a fresh window with the run seed `seed`,
// to the game's end or `ticks`: what a recording in the window would hold.
Replay RecordReplay(const KeyScript& keys, long long ticks, bool invulnerable, std::uint64_t seed);

// --verify: plays the file again and says whether it comes to what the file
// claims. 0: it does; 1: it does not; 2: the file is bad (one line to `err`).
int VerifyReplay(const std::string& file, std::ostream& out, std::ostream& err);

}  // namespace app
