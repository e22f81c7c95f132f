#include "platform/text/bidi.h"

#include <iterator>

namespace platform::text {
namespace {

using enum BidiClass;

struct ClassRange {
  char32_t First;
  char32_t Last;
  BidiClass Class;
};

// The characters that are not left-to-right letters, by range: the ASCII
// and Latin-1 punctuation, the right-to-left scripts, combining marks,
// spaces, digits and the symbol and emoji blocks. Sorted; anything not
// listed is L.
constexpr ClassRange kClasses[] = {
    {0x0000, 0x0008, BN},    {0x0009, 0x0009, S},    {0x000A, 0x000A, B},    {0x000B, 0x000B, S},
    {0x000C, 0x000C, WS},    {0x000D, 0x000D, B},    {0x000E, 0x001B, BN},   {0x001C, 0x001E, B},
    {0x001F, 0x001F, S},     {0x0020, 0x0020, WS},   {0x0021, 0x0022, ON},   {0x0023, 0x0025, ET},
    {0x0026, 0x002A, ON},    {0x002B, 0x002B, ES},   {0x002C, 0x002C, CS},   {0x002D, 0x002D, ES},
    {0x002E, 0x002F, CS},    {0x0030, 0x0039, EN},   {0x003A, 0x003A, CS},   {0x003B, 0x0040, ON},
    {0x005B, 0x0060, ON},    {0x007B, 0x007E, ON},   {0x007F, 0x0084, BN},   {0x0085, 0x0085, B},
    {0x0086, 0x009F, BN},    {0x00A0, 0x00A0, CS},   {0x00A1, 0x00A1, ON},   {0x00A2, 0x00A5, ET},
    {0x00A6, 0x00A9, ON},    {0x00AB, 0x00AC, ON},   {0x00AD, 0x00AD, BN},   {0x00AE, 0x00AF, ON},
    {0x00B0, 0x00B1, ET},    {0x00B2, 0x00B3, EN},   {0x00B4, 0x00B4, ON},   {0x00B6, 0x00B8, ON},
    {0x00B9, 0x00B9, EN},    {0x00BB, 0x00BF, ON},   {0x00D7, 0x00D7, ON},   {0x00F7, 0x00F7, ON},
    {0x02C2, 0x02CF, ON},    {0x02D2, 0x02DF, ON},   {0x0300, 0x036F, NSM},  {0x0483, 0x0489, NSM},
    {0x0590, 0x0590, R},     {0x0591, 0x05BD, NSM},  {0x05BE, 0x05BE, R},    {0x05BF, 0x05BF, NSM},
    {0x05C0, 0x05C0, R},     {0x05C1, 0x05C2, NSM},  {0x05C3, 0x05C3, R},    {0x05C4, 0x05C5, NSM},
    {0x05C6, 0x05C6, R},     {0x05C7, 0x05C7, NSM},  {0x05C8, 0x05FF, R},    {0x0600, 0x0605, AN},
    {0x0606, 0x0607, ON},    {0x0608, 0x0608, AL},   {0x0609, 0x060A, ET},   {0x060B, 0x060B, AL},
    {0x060C, 0x060C, CS},    {0x060D, 0x060D, AL},   {0x060E, 0x060F, ON},   {0x0610, 0x061A, NSM},
    {0x061B, 0x064A, AL},    {0x064B, 0x065F, NSM},  {0x0660, 0x0669, AN},   {0x066A, 0x066A, ET},
    {0x066B, 0x066C, AN},    {0x066D, 0x066F, AL},   {0x0670, 0x0670, NSM},  {0x0671, 0x06D5, AL},
    {0x06D6, 0x06DC, NSM},   {0x06DD, 0x06DD, AN},   {0x06DE, 0x06DE, ON},   {0x06DF, 0x06E4, NSM},
    {0x06E5, 0x06E6, AL},    {0x06E7, 0x06E8, NSM},  {0x06E9, 0x06E9, ON},   {0x06EA, 0x06ED, NSM},
    {0x06EE, 0x06EF, AL},    {0x06F0, 0x06F9, EN},   {0x06FA, 0x0710, AL},   {0x0711, 0x0711, NSM},
    {0x0712, 0x072F, AL},    {0x0730, 0x074A, NSM},  {0x074B, 0x07A5, AL},   {0x07A6, 0x07B0, NSM},
    {0x07B1, 0x07BF, AL},    {0x07C0, 0x07EA, R},    {0x07EB, 0x07F3, NSM},  {0x07F4, 0x07F5, R},
    {0x07F6, 0x07F9, ON},    {0x07FA, 0x07FC, R},    {0x07FD, 0x07FD, NSM},  {0x07FE, 0x0815, R},
    {0x0816, 0x082D, NSM},   {0x082E, 0x0858, R},    {0x0859, 0x085B, NSM},  {0x085C, 0x085F, R},
    {0x0860, 0x08C9, AL},    {0x08CA, 0x08E1, NSM},  {0x08E2, 0x08E2, AN},   {0x08E3, 0x0902, NSM},
    {0x1680, 0x1680, WS},    {0x180E, 0x180E, BN},   {0x1AB0, 0x1AFF, NSM},  {0x1DC0, 0x1DFF, NSM},
    {0x2000, 0x200A, WS},    {0x200B, 0x200D, BN},   {0x200E, 0x200E, L},    {0x200F, 0x200F, R},
    {0x2010, 0x2027, ON},    {0x2028, 0x2028, WS},   {0x2029, 0x2029, B},    {0x202A, 0x202E, BN},
    {0x202F, 0x202F, CS},    {0x2030, 0x2034, ET},   {0x2035, 0x2043, ON},   {0x2044, 0x2044, CS},
    {0x2045, 0x205E, ON},    {0x205F, 0x205F, WS},   {0x2060, 0x206F, BN},   {0x2070, 0x2070, EN},
    {0x2074, 0x2079, EN},    {0x207A, 0x207B, ES},   {0x207C, 0x207E, ON},   {0x2080, 0x2089, EN},
    {0x208A, 0x208B, ES},    {0x208C, 0x208E, ON},   {0x20A0, 0x20CF, ET},   {0x20D0, 0x20F0, NSM},
    {0x2150, 0x215F, ON},    {0x2189, 0x218B, ON},   {0x2190, 0x2211, ON},   {0x2212, 0x2212, ES},
    {0x2213, 0x2213, ET},    {0x2214, 0x2335, ON},   {0x237B, 0x2394, ON},   {0x2396, 0x2426, ON},
    {0x2440, 0x244A, ON},    {0x2460, 0x2487, ON},   {0x2488, 0x249B, EN},   {0x24EA, 0x26AB, ON},
    {0x26AD, 0x27FF, ON},    {0x2900, 0x2BFF, ON},   {0x2CE5, 0x2CEA, ON},   {0x2CEF, 0x2CF1, NSM},
    {0x2CF9, 0x2CFF, ON},    {0x2DE0, 0x2DFF, NSM},  {0x2E00, 0x2E5D, ON},   {0x2E80, 0x2FFB, ON},
    {0x3000, 0x3000, WS},    {0x3001, 0x3004, ON},   {0x3008, 0x3020, ON},   {0x302A, 0x302D, NSM},
    {0x3030, 0x3030, ON},    {0x3036, 0x3037, ON},   {0x303D, 0x303F, ON},   {0x3099, 0x309A, NSM},
    {0x309B, 0x309C, ON},    {0x30A0, 0x30A0, ON},   {0x30FB, 0x30FB, ON},   {0x31C0, 0x31E3, ON},
    {0x4DC0, 0x4DFF, ON},    {0xA490, 0xA4C6, ON},   {0xFB1D, 0xFB1D, R},    {0xFB1E, 0xFB1E, NSM},
    {0xFB1F, 0xFB28, R},     {0xFB29, 0xFB29, ES},   {0xFB2A, 0xFB4F, R},    {0xFB50, 0xFD3D, AL},
    {0xFD3E, 0xFD4F, ON},    {0xFD50, 0xFDCF, AL},   {0xFDF0, 0xFDFF, AL},   {0xFE00, 0xFE0F, NSM},
    {0xFE10, 0xFE19, ON},    {0xFE20, 0xFE2F, NSM},  {0xFE30, 0xFE4F, ON},   {0xFE50, 0xFE50, CS},
    {0xFE51, 0xFE51, ON},    {0xFE52, 0xFE52, CS},   {0xFE54, 0xFE54, ON},   {0xFE55, 0xFE55, CS},
    {0xFE56, 0xFE5E, ON},    {0xFE5F, 0xFE5F, ET},   {0xFE60, 0xFE61, ON},   {0xFE62, 0xFE63, ES},
    {0xFE64, 0xFE66, ON},    {0xFE68, 0xFE68, ON},   {0xFE69, 0xFE6A, ET},   {0xFE6B, 0xFE6B, ON},
    {0xFE70, 0xFEFE, AL},    {0xFEFF, 0xFEFF, BN},   {0xFF01, 0xFF02, ON},   {0xFF03, 0xFF05, ET},
    {0xFF06, 0xFF0A, ON},    {0xFF0B, 0xFF0B, ES},   {0xFF0C, 0xFF0C, CS},   {0xFF0D, 0xFF0D, ES},
    {0xFF0E, 0xFF0F, CS},    {0xFF10, 0xFF19, EN},   {0xFF1A, 0xFF1A, CS},   {0xFF1B, 0xFF20, ON},
    {0xFF3B, 0xFF40, ON},    {0xFF5B, 0xFF65, ON},   {0xFFE0, 0xFFE1, ET},   {0xFFE2, 0xFFE4, ON},
    {0xFFE5, 0xFFE6, ET},    {0xFFE8, 0xFFEE, ON},   {0xFFF9, 0xFFFD, ON},   {0x10800, 0x10FFF, R},
    {0x1D7CE, 0x1D7FF, EN},  {0x1E800, 0x1EFFF, R},  {0x1F000, 0x1F0FF, ON}, {0x1F100, 0x1F10A, EN},
    {0x1F10B, 0x1F10F, ON},  {0x1F300, 0x1FAFF, ON}, {0xE0001, 0xE0001, BN}, {0xE0020, 0xE007F, BN},
    {0xE0100, 0xE01EF, NSM},
};

bool Strong(BidiClass c) { return c == L || c == R || c == AL; }
bool Neutral(BidiClass c) { return c == B || c == S || c == WS || c == ON; }

// The direction a class counts as for neutrals between (rule N1): numbers
// count as right to left.
BidiClass Direction(BidiClass c) { return c == L ? L : R; }

}  // namespace

BidiClass BidiClassOf(char32_t c) {
  const auto* it = std::upper_bound(std::begin(kClasses), std::end(kClasses), c,
                                    [](char32_t v, const ClassRange& r) { return v < r.First; });
  if (it == std::begin(kClasses)) return L;
  --it;
  return c <= it->Last ? it->Class : L;
}

std::vector<std::uint8_t> BidiLevels(std::u32string_view text) {
  std::vector<BidiClass> original;
  original.reserve(text.size());
  for (char32_t c : text) original.push_back(BidiClassOf(c));

  std::uint8_t paragraph = 0;  // P2, P3
  for (BidiClass c : original) {
    if (!Strong(c)) continue;
    paragraph = c == L ? 0 : 1;
    break;
  }
  const BidiClass edge = paragraph == 0 ? L : R;  // sos and eos

  // X9: the rules below skip BN; `t` holds the other characters' types.
  std::vector<std::size_t> at;
  std::vector<BidiClass> t;
  for (std::size_t i = 0; i < original.size(); ++i) {
    if (original[i] == BN) continue;
    at.push_back(i);
    t.push_back(original[i]);
  }
  const std::size_t n = t.size();

  for (std::size_t k = 0; k < n; ++k) {  // W1
    if (t[k] == NSM) t[k] = k == 0 ? edge : t[k - 1];
  }
  BidiClass lastStrong = edge;
  for (BidiClass& c : t) {  // W2, W3
    if (Strong(c)) lastStrong = c;
    if (c == EN && lastStrong == AL) c = AN;
  }
  for (BidiClass& c : t) {
    if (c == AL) c = R;
  }
  for (std::size_t k = 1; k + 1 < n; ++k) {  // W4
    if (t[k - 1] != t[k + 1]) continue;
    if ((t[k] == ES && t[k - 1] == EN) || (t[k] == CS && (t[k - 1] == EN || t[k - 1] == AN)))
      t[k] = t[k - 1];
  }
  for (std::size_t k = 0; k < n;) {  // W5
    if (t[k] != ET) {
      ++k;
      continue;
    }
    std::size_t end = k;
    while (end < n && t[end] == ET) ++end;
    if ((k > 0 && t[k - 1] == EN) || (end < n && t[end] == EN))
      std::fill(t.begin() + k, t.begin() + end, EN);
    k = end;
  }
  for (BidiClass& c : t) {  // W6
    if (c == ES || c == ET || c == CS) c = ON;
  }
  lastStrong = edge;
  for (BidiClass& c : t) {  // W7
    if (c == L || c == R) lastStrong = c;
    if (c == EN && lastStrong == L) c = L;
  }
  for (std::size_t k = 0; k < n;) {  // N1, N2
    if (!Neutral(t[k])) {
      ++k;
      continue;
    }
    std::size_t end = k;
    while (end < n && Neutral(t[end])) ++end;
    const BidiClass before = k == 0 ? edge : Direction(t[k - 1]);
    const BidiClass after = end == n ? edge : Direction(t[end]);
    std::fill(t.begin() + k, t.begin() + end, before == after ? before : edge);
    k = end;
  }

  std::vector<std::uint8_t> levels(original.size(), paragraph);
  for (std::size_t k = 0; k < n; ++k) {  // I1, I2
    std::uint8_t& level = levels[at[k]];
    if (paragraph == 0) {
      level += t[k] == R ? 1 : t[k] == AN || t[k] == EN ? 2 : 0;
    } else {
      level += t[k] == L || t[k] == AN || t[k] == EN ? 1 : 0;
    }
  }
  // A removed BN takes its neighbour's level, so it never splits a run.
  for (std::size_t i = 1; i < levels.size(); ++i) {
    if (original[i] == BN) levels[i] = levels[i - 1];
  }
  return levels;
}

const char* RightToLeftScript(char32_t c) {
  struct Script {
    char32_t First;
    char32_t Last;
    const char* Tag;
  };
  static constexpr Script kScripts[] = {
      {0x0590, 0x05FF, "Hebr"}, {0x0600, 0x06FF, "Arab"}, {0x0700, 0x074F, "Syrc"},
      {0x0750, 0x077F, "Arab"}, {0x0780, 0x07BF, "Thaa"}, {0x07C0, 0x07FF, "Nkoo"},
      {0x08A0, 0x08FF, "Arab"}, {0xFB1D, 0xFB4F, "Hebr"}, {0xFB50, 0xFDFF, "Arab"},
      {0xFE70, 0xFEFF, "Arab"},
  };
  for (const Script& s : kScripts) {
    if (c >= s.First && c <= s.Last) return s.Tag;
  }
  return nullptr;
}

}  // namespace platform::text
