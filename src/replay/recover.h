#pragma once

namespace app {

// Finishes the games a crash cut off in the replay folder, in a process
// of its own at a low priority: the window opens without waiting,
// and the game's state, which playing them again uses, stays this
// process's own. Nothing is said: what cannot be finished waits for the
// next start.
void RecoverInBackground();

}  // namespace app
