#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <cstdlib>

#include "platform/user_folders.h"
#include "platform/wide_text.h"

namespace platform {

std::string UserFilePath(TUserFile, std::string_view name) {
  // Settings and scores both roam with the user, as Windows games keep them.
  const wchar_t* appData = ::_wgetenv(L"APPDATA");
  std::string path = AppDataFilePath(appData != nullptr ? Narrow(appData) : "", name);
  if (!path.empty()) return path;
  wchar_t* known = nullptr;
  if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known) == S_OK)
    path = AppDataFilePath(Narrow(known), name);
  ::CoTaskMemFree(known);
  // Nowhere better: beside the program's working folder.
  return path.empty() ? "Vantor\\" + std::string(name) : path;
}

}  // namespace platform
