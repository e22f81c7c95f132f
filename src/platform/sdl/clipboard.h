#pragma once

#include <string>
#include <string_view>

namespace platform::sdl {

// The system's clipboard, as text in UTF-8; empty when it holds none.
std::string ReadClipboard();
void WriteClipboard(std::string_view utf8);

}  // namespace platform::sdl
