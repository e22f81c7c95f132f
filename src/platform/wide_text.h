#pragma once

#include <string>
#include <string_view>

// Windows only: the game keeps text in UTF-8, the system takes UTF-16.
namespace platform {

// UTF-8 as UTF-16; a malformed sequence becomes U+FFFD.
std::wstring Wide(std::string_view utf8);
// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view utf16);
// A system error code (GetLastError) in the words strerror gives the same
// error on Linux, so that messages read alike on both.
std::string ErrorWords(unsigned long error);

}  // namespace platform
