#include "main/quote.h"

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
  if (c >= 0x20 && c < 0x7f) return std::string(1, static_cast<char>(c));
  // Bytes above 0x7f too: a terminal may read some of them as controls.
  static const char kHex[] = "0123456789abcdef";
  return {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
}

// The length of the UTF-8 sequence at the start of `text` that encodes a
// character other than a C1 control; 0 when there is none.
std::size_t PrintableSequence(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = c >= kLeast[length] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
  return valid && (c < 0x80 || c > 0x9F) ? length : 0;
}

}  // namespace

std::string Quoted(std::string_view text, std::size_t limit) {
  std::string out = "'";
  std::size_t shown = 0;
  std::size_t used = 0;
  for (; used < text.size(); ++used) {
    const std::string piece = Escape(static_cast<unsigned char>(text[used]));
    if (shown + piece.size() > limit) break;
    out += piece;
    shown += piece.size();
  }
  out += '\'';
  if (used < text.size()) out += " (cut, " + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string Escaped(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t length = PrintableSequence(text);
    if (length > 0) {
      out += text.substr(0, length);
      text.remove_prefix(length);
    } else {
      out += Escape(static_cast<unsigned char>(text.front()), false);
      text.remove_prefix(1);
    }
  }
  return out;
}

}  // namespace app
