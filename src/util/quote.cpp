#include "util/quote.h"

#include <cctype>

#include "platform/utf8.h"

namespace app {
namespace {

// How a piece of outside text is shown.
struct Style {
  bool quotes;     // in single quotes
  bool utf8;       // well-formed UTF-8 kept (C1 controls still escaped)
  bool backslash;  // \ written as \\ (and so ' in quotes as \'); a path keeps its own
};

std::string Escape(unsigned char c, const Style& style) {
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
      return style.backslash ? "\\\\" : "\\";
    case '\'':
      return style.quotes && style.backslash ? "\\'" : "'";
    default:
      break;
  }
  if (c >= 0x20 && c < 0x7f) return std::string(1, static_cast<char>(c));
  // Bytes above 0x7f too: a terminal may read some of them as controls.
  static const char kHex[] = "0123456789abcdef";
  return {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
}

std::string Shown(std::string_view text, std::size_t limit, const Style& style) {
  std::string out = style.quotes ? "'" : "";
  std::size_t shown = 0;
  const std::size_t size = text.size();
  while (!text.empty()) {
    char32_t c = 0;
    const std::size_t length = style.utf8 ? platform::DecodeUtf8(text, c) : 0;
    // A C1 control is a character too, and a terminal may obey it.
    const bool kept = length > 1 && c > 0x9F;
    const std::string piece = kept ? std::string(text.substr(0, length))
                                   : Escape(static_cast<unsigned char>(text.front()), style);
    if (shown + (kept ? 1 : piece.size()) > limit) break;
    out += piece;
    shown += kept ? 1 : piece.size();
    text.remove_prefix(kept ? length : 1);
  }
  if (style.quotes) out += '\'';
  if (!text.empty()) out += " (cut, " + std::to_string(size) + " bytes)";
  return out;
}

}  // namespace

std::string Quoted(std::string_view text, std::size_t limit) {
  return Shown(text, limit, {.quotes = true, .utf8 = false, .backslash = true});
}

std::string Escaped(std::string_view text, std::size_t limit) {
  return Shown(text, limit, {.quotes = false, .utf8 = true, .backslash = true});
}

std::string QuotedPath(std::string_view path, std::size_t limit) {
  return Shown(path, limit, {.quotes = true, .utf8 = false, .backslash = false});
}

std::string EscapedPath(std::string_view text, std::size_t limit) {
  return Shown(text, limit, {.quotes = false, .utf8 = true, .backslash = false});
}

std::string AsciiLowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace app
