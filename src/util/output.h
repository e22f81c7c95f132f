#pragma once

#include <ostream>

namespace app {

// Says that standard output could not be written ("vantor: cannot write to
// standard output", with the cause when `error`, an errno, is not 0) and
// returns the exit status for it.
int StandardOutputFailed(std::ostream& err, int error);

}  // namespace app
