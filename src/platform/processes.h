#pragma once

#include <ctime>

namespace platform {

// This program's process number.
unsigned long CurrentProcessId();
// Whether some process, this one included, has the number `pid`; one that
// runs but may not be looked at counts.
bool ProcessRuns(unsigned long pid);

// `when` in the user's time zone.
std::tm LocalTime(std::time_t when);

}  // namespace platform
