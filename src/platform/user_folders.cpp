/*
 * Builds per-user file paths from environment values: XdgFilePath joins an absolute XDG base, or
 * the home folder plus a fallback, with "vantor/" and the name, and AppDataFilePath accepts only
 * an absolute Windows folder.
 */
#include "platform/user_folders.h"

namespace platform {

std::string XdgFilePath(const char* xdgBase, const char* home, const char* fallback,
                        std::string_view name) {
  std::string base;
  if (xdgBase != nullptr && xdgBase[0] == '/') {
    base = xdgBase;
  } else {
    // A relative XDG base folder is invalid and is ignored.
    base = home != nullptr && home[0] != '\0' ? home : "/";
    if (base.back() != '/') base += '/';
    base += fallback;
  }
  // A separator is added only when missing, so "/data/" and "/data" both give "/data/vantor/name";
  // with no home the base is "/", giving "/.config/vantor/name".
  if (base.back() != '/') base += '/';
  return base + "vantor/" + std::string(name);
}

std::string AppDataFilePath(std::string_view appData, std::string_view name) {
  const auto isSlash = [](char c) { return c == '\\' || c == '/'; };
  const bool drive =
      appData.size() >= 3 && appData[1] == ':' && isSlash(appData[2]) &&
      ((appData[0] >= 'A' && appData[0] <= 'Z') || (appData[0] >= 'a' && appData[0] <= 'z'));
  const bool share = appData.size() >= 3 && isSlash(appData[0]) && isSlash(appData[1]);
  if (!drive && !share) return {};
  std::string path(appData);
  if (!isSlash(path.back())) path += '\\';
  return path + "Vantor\\" + std::string(name);
}

}  // namespace platform
