#pragma once

#include <string>
#include <vector>

namespace app {

// The program: parses the command line, then either runs headless or
// starts the game in its window. Returns the exit code.
int Main(const std::vector<std::string>& args);

}  // namespace app
