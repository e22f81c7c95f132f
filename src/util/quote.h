#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// Text from the command line or a file, fit for a one-line message: in
// single quotes, every byte outside printable ASCII written as an escape
// (\0, \t, \n, \r, else \xNN; also \\ and \'), and cut after about `limit`
// characters with " (cut, N bytes)" after the closing quote.
std::string Quoted(std::string_view text, std::size_t limit = 80);

// Outside text for a line of terminal output, without quotes: UTF-8 is
// kept as it is, but control characters (C0, DEL and C1) and bytes that are
// no UTF-8 are written as the escapes of Quoted, and \ as \\; cut as Quoted
// cuts past `limit`.
std::string Escaped(std::string_view text, std::size_t limit = std::string_view::npos);

// A path as Quoted shows text, and a message that holds one as Escaped
// does, but with \ and ' as they are: a Windows path reads as the player
// types it, not as C:\\users\\...
std::string QuotedPath(std::string_view path, std::size_t limit = 80);
std::string EscapedPath(std::string_view text, std::size_t limit = std::string_view::npos);

// Words of a file or the command line, compared without ASCII letter case.
std::string AsciiLowered(std::string_view text);

}  // namespace app
