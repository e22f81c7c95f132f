/*
 * Converts the score file's stored bytes to and from UTF-8 text. UTF-16 with a byte-order mark is
 * decoded and later encoded again in the same byte order, and anything else passes through as
 * bytes. Names that are not valid UTF-8 are read as Windows-1252 through a table for 0x80 to 0x9F,
 * since the bytes from 0xA0 up map to code points of the same number.
 */
#include "util/text_encoding.h"

#include <cstdint>

#include "platform/utf8.h"

namespace results {
namespace {

// Windows-1252 from 0x80 to 0x9F; the five bytes it leaves free read as
// the C1 controls of the same number, as Windows itself maps them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Empty text counts as UTF-8, and one sequence that does not decode makes the whole text fail.
bool IsUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    char32_t c = 0;
    const std::size_t length = platform::DecodeUtf8(bytes, c);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

constexpr std::string_view kLittleBom = "\xFF\xFE";
constexpr std::string_view kBigBom = "\xFE\xFF";

// Writes one 16-bit unit in the chosen byte order: 0x20AC gives the bytes 20 AC big-endian and AC
// 20 little-endian.
void AppendUnit(std::string& out, char16_t unit, bool big) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  out += big ? high : low;
  out += big ? low : high;
}

}  // namespace

std::string NameText(std::string_view bytes) {
  // One bad byte anywhere makes the whole name read as Windows-1252, so any valid multibyte
  // sequences in it are read byte by byte too.
  if (IsUtf8(bytes)) return std::string(bytes);
  std::string out;
  for (const char b : bytes) {
    const auto u = static_cast<unsigned char>(b);
    platform::AppendUtf8(out, u >= 0x80 && u < 0xA0 ? kWindows1252High[u - 0x80] : char32_t{u});
  }
  return out;
}

std::optional<TStoredText> DecodeStored(std::string_view bytes, std::string& why) {
  TStoredText stored;
  const bool little = bytes.substr(0, 2) == kLittleBom;
  if (!little && bytes.substr(0, 2) != kBigBom) {
    stored.text = std::string(bytes);
    return stored;
  }
  stored.form = little ? TTextForm::Utf16LE : TTextForm::Utf16BE;
  bytes.remove_prefix(2);
  // `why` is set before the checks so that every early failure returns with it; success clears it.
  why = "broken UTF-16 text";
  if (bytes.size() % 2 != 0) return std::nullopt;
  auto unitAt = [&](std::size_t i) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(little ? first | second << 8 : first << 8 | second);
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t c = unitAt(i);
    // A zero unit, or a low surrogate with no high one before it, fails the whole text.
    if (c == 0 || (c >= 0xDC00 && c < 0xE000)) return std::nullopt;
    if (c >= 0xD800 && c < 0xDC00) {
      // A high surrogate that is the last unit has no partner.
      if (i + 2 >= bytes.size()) return std::nullopt;
      const char32_t low = unitAt(i + 2);
      if (low < 0xDC00 || low >= 0xE000) return std::nullopt;
      // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    platform::AppendUtf8(stored.text, c);
  }
  why.clear();
  return stored;
}

std::string EncodeStored(const TStoredText& stored) {
  if (stored.form == TTextForm::Bytes) return stored.text;
  const bool big = stored.form == TTextForm::Utf16BE;
  std::string out(big ? kBigBom : kLittleBom);
  std::string_view text = stored.text;
  while (!text.empty()) {
    char32_t c = 0;
    std::size_t length = platform::DecodeUtf8(text, c);
    if (length == 0) {
      // Only a name given from outside can hold such a byte: stored as it reads.
      platform::DecodeUtf8(NameText(text.substr(0, 1)), c);
      length = 1;
    }
    if (c >= 0x10000) {
      // Split back into a surrogate pair: 0x1F600 gives D83D and then DE00.
      AppendUnit(out, static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)), big);
      AppendUnit(out, static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)), big);
    } else {
      AppendUnit(out, static_cast<char16_t>(c), big);
    }
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace results
