#pragma once

#include <functional>
#include <ostream>

#include "main/options.h"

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

}  // namespace app
