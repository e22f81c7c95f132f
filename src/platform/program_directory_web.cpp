#include "platform/program_directory.h"

namespace platform {

// A page has no folder of its own in the file system it sees.
std::filesystem::path ProgramDirectory() { return {}; }

}  // namespace platform
