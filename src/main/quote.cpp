/*
 * Turns bytes from outside into one-line message text. Quoted escapes byte by byte inside single
 * quotes. Escaped decodes UTF-8, passes whole characters through and leaves quotes bare. Both stop
 * before the piece that would push the shown width past the limit, then give the full byte count.
 */
#include "main/quote.h"

#include <cctype>

#include "platform/utf8.h"

namespace app {
namespace {

std::string Escape(unsigned char c, bool inQuotes = true) {
  switch (c) {
    case '\0':
      return "\\0";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\\':
      return "\\\\";
    case '\'':
      return inQuotes ? "\\'" : "'";
    default:
      break;
  }
  // Only printable ASCII passes as it is; any other byte becomes \x and two lowercase hex digits,
  // high nibble first.
  if (c >= 0x20 && c < 0x7f) return std::string(1, static_cast<char>(c));
  // Bytes above 0x7f too: a terminal may read some of them as controls.
  static const char kHex[] = "0123456789abcdef";
  return {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
}

}  // namespace

std::string Quoted(std::string_view text, std::size_t limit) {
  std::string out = "'";
  std::size_t shown = 0;
  std::size_t used = 0;
  for (; used < text.size(); ++used) {
    const std::string piece = Escape(static_cast<unsigned char>(text[used]));
    // Pieces go whole or not at all: with limit 80, 79 letters and then a newline show only the
    // 79, since the two-character \n would make 81.
    if (shown + piece.size() > limit) break;
    out += piece;
    shown += piece.size();
  }
  out += '\'';
  if (used < text.size()) out += " (cut, " + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string Escaped(std::string_view text, std::size_t limit) {
  std::string out;
  std::size_t shown = 0;
  const std::size_t size = text.size();
  while (!text.empty()) {
    char32_t c = 0;
    const std::size_t length = platform::DecodeUtf8(text, c);
    // A C1 control is a character too, and a terminal may obey it.
    const bool kept = length > 1 && c > 0x9F;
    const std::string piece = kept ? std::string(text.substr(0, length))
                                   : Escape(static_cast<unsigned char>(text.front()), false);
    // A kept character counts as one column, whatever its byte length.
    if (shown + (kept ? 1 : piece.size()) > limit) break;
    out += piece;
    shown += kept ? 1 : piece.size();
    text.remove_prefix(kept ? length : 1);
  }
  if (!text.empty()) out += " (cut, " + std::to_string(size) + " bytes)";
  return out;
}

std::string AsciiLowered(std::string_view text) {
  std::string out(text);
  // The cast keeps bytes above 0x7f from reaching tolower as negative values.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace app
