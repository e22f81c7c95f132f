/*
 * Gets the program's folder from the executable's full path, doubling the buffer until the path
 * fits.
 */
#include <windows.h>

#include <string>

#include "platform/program_directory.h"

namespace platform {

std::filesystem::path ProgramDirectory() {
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (n == 0) return {};
    // A result as long as the buffer means the path was cut short.
    if (n < self.size()) {
      self.resize(n);
      return std::filesystem::path(self).parent_path();
    }
    self.resize(self.size() * 2);  // cut short: a longer buffer
  }
}

}  // namespace platform
