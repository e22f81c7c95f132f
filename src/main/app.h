#pragma once

#include <string>
#include <vector>

#include "headless/headless_run.h"
#include "main/options.h"

namespace app {

// The headless run the command line asks for.
THeadlessRun HeadlessRunOf(const Options& o);

// The game's own dialogs over the player's score file, for a headless run.
DialogsMaker PlayerDialogs();

// The program: parses the command line, then either runs headless or
// starts the game in its window. Returns the exit code.
int Main(const std::vector<std::string>& args);

}  // namespace app
