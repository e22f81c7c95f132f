#pragma once

#include <filesystem>

namespace platform {

// The folder the running program was started from; empty where the system
// does not say.
std::filesystem::path ProgramDirectory();

}  // namespace platform
