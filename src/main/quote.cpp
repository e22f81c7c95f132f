#include "main/quote.h"

namespace app {
namespace {

std::string Escape(unsigned char c) {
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
      return "\\'";
    default:
      break;
  }
  if (c >= 0x20 && c < 0x7f) return std::string(1, static_cast<char>(c));
  // Bytes above 0x7f too: a terminal may read some of them as controls.
  static const char kHex[] = "0123456789abcdef";
  return {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
}

// The escaped text between `quote`s, cut after about `limit` characters.
std::string Enclosed(std::string_view text, std::size_t limit, std::string_view quote) {
  std::string out(quote);
  std::size_t shown = 0;
  std::size_t used = 0;
  for (; used < text.size(); ++used) {
    const std::string piece = Escape(static_cast<unsigned char>(text[used]));
    if (shown + piece.size() > limit) break;
    out += piece;
    shown += piece.size();
  }
  out += quote;
  if (used < text.size()) out += " (cut, " + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace

std::string Quoted(std::string_view text, std::size_t limit) { return Enclosed(text, limit, "'"); }

std::string Escaped(std::string_view text, std::size_t limit) { return Enclosed(text, limit, ""); }

}  // namespace app
