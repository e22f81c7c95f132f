#pragma once

#include <chrono>

namespace results {

// How long a change to a file the game keeps (the score file, the settings)
// waits for another program's lock on it before it gives up: long enough
// for any other copy's change, short enough that the player sees no hang.
inline constexpr std::chrono::milliseconds kLockWait{1500};

}  // namespace results
