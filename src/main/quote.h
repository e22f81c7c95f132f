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

// The same without the quotes, for outside text that is a message of its
// own (a library's words).
std::string Escaped(std::string_view text, std::size_t limit = 80);

}  // namespace app
