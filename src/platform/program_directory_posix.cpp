/*
 * Reads the /proc/self/exe link for the program's folder; any error yields an empty path.
 */
#include "platform/program_directory.h"

#include <system_error>

namespace platform {

std::filesystem::path ProgramDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self.parent_path();
}

}  // namespace platform
