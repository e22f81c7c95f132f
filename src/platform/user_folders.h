#pragma once

#include <string>
#include <string_view>

namespace platform {

// The kinds of file the game keeps between runs.
enum class TUserFile { Data, Config };

// Where the file `name` of that kind lives, from the environment:
// - Linux: $XDG_DATA_HOME/vantor or ~/.local/share/vantor for Data,
//   $XDG_CONFIG_HOME/vantor or ~/.config/vantor for Config (XdgFilePath);
// - Windows: %APPDATA%\Vantor for both (AppDataFilePath), the user's
//   roaming application data folder when APPDATA is unset or relative.
// UTF-8, as every path inside the game.
std::string UserFilePath(TUserFile kind, std::string_view name);

// `name` in the folder "vantor" of an XDG base folder: under `xdgBase`
// when it is absolute, else under `home`'s `fallback` (".config"). Any
// argument but `name` may be null.
std::string XdgFilePath(const char* xdgBase, const char* home, const char* fallback,
                        std::string_view name);
// `name` in the folder "Vantor" of `appData` when it is an absolute
// Windows path (a drive and a backslash, or a share); else empty.
std::string AppDataFilePath(std::string_view appData, std::string_view name);

}  // namespace platform
