#pragma once

namespace app {

// Makes the standard streams fit for the run before anything is opened:
// on Linux a closed one is filled (so that the next file opened does not
// take its place); on Windows the program, which opens no console of its
// own, joins the console it was started from (its Ctrl+C then reaches the
// game) and writes there what is not redirected, and writes "\n" as it
// is, so that its output is the same bytes as on Linux.
void PrepareStandardStreams();

// Ends the program as the quit request `signal` (QuitSignals::Caught)
// would have ended it, once everything is closed, so that a shell or a
// script sees how it ended; returns a status for the caller to end with
// should that not happen.
int EndAsSignalled(int signal);

}  // namespace app
