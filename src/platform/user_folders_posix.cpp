#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/user_folders.h"

namespace platform {
namespace {

// $HOME, or the password database's home folder without it.
const char* HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr) home = pw->pw_dir;
  }
  return home;
}

}  // namespace

std::string UserFilePath(TUserFile kind, std::string_view name) {
  if (kind == TUserFile::Config)
    return XdgFilePath(std::getenv("XDG_CONFIG_HOME"), HomeFolder(), ".config", name);
  return XdgFilePath(std::getenv("XDG_DATA_HOME"), HomeFolder(), ".local/share", name);
}

}  // namespace platform
