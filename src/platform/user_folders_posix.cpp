/*
 * Finds and creates the per-user folders on Linux: UserFilePath picks the XDG variable for the
 * kind and falls back to the home folder, and MakeFolders creates each missing folder of a path
 * from the top down, putting strerror words in `why` when it fails.
 */
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/fd_posix.h"
#include "platform/user_folders.h"

namespace platform {
namespace {

// $HOME, or the password database's home folder without it.
const char* HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    // pw_dir lies in storage that the next password lookup may overwrite, so the pointer is used
    // at once; when both lookups fail the result is null, which XdgFilePath reads as "/".
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr) home = pw->pw_dir;
  }
  return home;
}

}  // namespace

bool MakeFolders(const std::string& folder, std::string& why) {
  const std::filesystem::path path(folder);
  std::size_t own = 0;
  std::size_t count = 0;
  for (const auto& part : path) {
    ++count;
    if (part == "vantor") own = count;
  }
  std::filesystem::path made;
  std::size_t at = 0;
  for (const auto& part : path) {
    made /= part;
    ++at;
    struct stat st {};
    if (::stat(made.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      why = std::strerror(ENOTDIR);
      return false;
    }
    // Folders above the last part named "vantor" are made private, e.g. .local and share in
    // "/home/u/.local/share/vantor"; "vantor" and below get 0777, trimmed by the umask, as does
    // every folder of a path without "vantor".
    const mode_t mode = at < own ? 0700 : 0777;
    // Another program may have made it meanwhile.
    if (::mkdir(made.c_str(), mode) != 0 && errno != EEXIST) {
      why = std::strerror(errno);
      return false;
    }
  }
  return true;
}

std::string UserFilePath(TUserFile kind, std::string_view name) {
  if (kind == TUserFile::Config)
    return XdgFilePath(std::getenv("XDG_CONFIG_HOME"), HomeFolder(), ".config", name);
  return XdgFilePath(std::getenv("XDG_DATA_HOME"), HomeFolder(), ".local/share", name);
}

}  // namespace platform
