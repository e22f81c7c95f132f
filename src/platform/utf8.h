#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The character that the UTF-8 sequence at the start of `text` encodes,
// put in `c`, and the sequence's length; 0 when `text` does not start with
// a well-formed sequence (a stray byte, an overlong form, a surrogate).
std::size_t DecodeUtf8(std::string_view text, char32_t& c);

// `c`, a character (no surrogate, at most U+10FFFF), added to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t c);

}  // namespace platform
