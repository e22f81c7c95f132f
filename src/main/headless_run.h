#pragma once

#include <ostream>

#include "main/options.h"

namespace app {

// Runs the real game logic for o.ticks ticks on the headless backend and
// writes the JSON trace (or the final state) to `out`. Returns the exit code.
int RunHeadless(const Options& o, std::ostream& out, std::ostream& err);

}  // namespace app
