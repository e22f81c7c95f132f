#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/bidi.h"
#include "platform/text/text_service.h"

namespace platform::text {
namespace {

// Bounds of the pixels that differ from the fill colour.
TRect Inked(const TBitmap& b, TColor background) {
  TRect r{b.Width(), b.Height(), 0, 0};
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      if (b.Pixel(x, y) == background) continue;
      r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1),
           std::max(r.Bottom, y + 1)};
    }
  }
  return r;
}

TEST(TextServiceTest, DrawsInsideItsExtentInTheGivenColour) {
  TextService text;
  const TFontSpec font{16, false, false};
  const TSize size = text.Extent("Best Players", font);
  EXPECT_GT(size.Width, 60);
  EXPECT_GE(size.Height, 16);

  TBitmap b(200, 60);
  b.Fill(RGB(0, 0, 64));
  text.Draw(b, 20, 10, "Best Players", font, RGB(255, 255, 0));
  const TRect ink = Inked(b, RGB(0, 0, 64));
  EXPECT_GE(ink.Left, 20);
  EXPECT_GE(ink.Top, 10);
  EXPECT_LE(ink.Right, 20 + size.Width + 1);
  EXPECT_LE(ink.Bottom, 10 + size.Height);
  bool solid = false;  // stems are drawn fully opaque in the exact colour
  for (int y = ink.Top; y < ink.Bottom; ++y) {
    for (int x = ink.Left; x < ink.Right; ++x) solid = solid || b.Pixel(x, y) == RGB(255, 255, 0);
  }
  EXPECT_TRUE(solid);
}

TEST(TextServiceTest, BoldIsWiderAndUnderlineInksBelowTheLetters) {
  TextService text;
  EXPECT_GT(text.Extent("Vantor", {14, true, false}).Width,
            text.Extent("Vantor", {14, false, false}).Width);
  EXPECT_EQ(text.Extent("", {14, false, false}).Width, 0);

  TBitmap plain(120, 40);
  TBitmap underlined(120, 40);
  plain.Fill(0);
  underlined.Fill(0);
  text.Draw(plain, 0, 0, "www", {14, false, false}, RGB(255, 255, 255));
  text.Draw(underlined, 0, 0, "www", {14, false, true}, RGB(255, 255, 255));
  EXPECT_GT(Inked(underlined, 0).Bottom, Inked(plain, 0).Bottom);
}

TEST(TextServiceTest, ClipsAtEveryEdge) {
  TextService text;
  TBitmap b(30, 8);
  b.Fill(0);
  for (TPoint at : {TPoint{-15, -6}, TPoint{20, 4}, TPoint{-500, 0}, TPoint{0, 500}}) {
    text.Draw(b, at.X, at.Y, "Clipped text", {20, true, false}, RGB(255, 255, 255));
  }
  EXPECT_NE(Inked(b, 0).Right, 0);  // something landed, nothing overran (sanitizers watch)
}

// A line drawn in white on black with a margin of 10 pixels all round.
TBitmap Drawn(TextService& text, std::string_view utf8, const TFontSpec& font) {
  TBitmap b(text.Extent(utf8, font).Width + 20, 40);
  b.Fill(0);
  text.Draw(b, 10, 10, utf8, font, RGB(255, 255, 255));
  return b;
}

// Whether the first `width` columns of two pictures are the same.
bool Same(const TBitmap& a, const TBitmap& b, int width) {
  if (a.Height() != b.Height() || a.Width() < width || b.Width() < width) return false;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < width; ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    }
  }
  return true;
}
bool Same(const TBitmap& a, const TBitmap& b) {
  return a.Width() == b.Width() && Same(a, b, a.Width());
}

// These need system fonts with Chinese, Japanese and emoji glyphs, which
// scripts/install-deps.sh installs (fonts-wqy-microhei, fonts-symbola).
TEST(TextServiceTest, CharactersTheEmbeddedFontLacksComeFromSystemFonts) {
  TextService text;
  const TFontSpec font{13, true, false};
  const TBitmap box = Drawn(text, "\u0378", font);  // unassigned: no font has it
  ASSERT_NE(Inked(box, 0).Right, 0);
  const std::pair<const char*, const char*> pairs[] = {{"张", "伟"}, {"さ", "く"}, {"🚀", "👍"}};
  for (const auto& [one, other] : pairs) {
    const TBitmap a = Drawn(text, one, font);
    const TBitmap b = Drawn(text, other, font);
    // The box is the same for every missing character; glyphs differ.
    EXPECT_FALSE(Same(a, b)) << one << " and " << other << " look the same";
    EXPECT_FALSE(Same(a, box)) << one << " is drawn as the box";
  }

  // In a mixed line each run keeps the look it has alone, and the ink stays
  // inside the line's extent.
  const std::string latin = "Li ";
  const std::string mixed = latin + "李 🚀!";
  const TBitmap line = Drawn(text, mixed, font);
  const TBitmap alone = Drawn(text, latin, font);
  EXPECT_TRUE(Same(line, alone, 10 + text.Extent(latin, font).Width));
  const TRect ink = Inked(line, 0);
  EXPECT_GE(ink.Left, 10);
  EXPECT_LE(ink.Right, line.Width() - 10 + 1);
  EXPECT_GE(ink.Top, 10 - 2);
  EXPECT_LE(ink.Bottom, 10 + text.Extent(mixed, font).Height + 2);
}

TEST(TextServiceTest, HebrewIsLaidOutRightToLeft) {
  TextService text;
  const TFontSpec font{16, true, false};
  const TBitmap latinBefore = Drawn(text, "Best Players", font);
  // Lamed rises above every other letter and final nun reaches below the
  // line: in "לן" the lamed, written first, is drawn on the right.
  for (const std::string& prefix : {std::string(), std::string("ace ")}) {
    const TBitmap b = Drawn(text, prefix + "\u05DC\u05DF", font);
    const TRect ink = Inked(b, 0);
    auto inkAt = [&](int y) {
      for (int x = 0; x < b.Width(); ++x) {
        if (b.Pixel(x, y) != 0) return x;
      }
      return -1;
    };
    EXPECT_GT(inkAt(ink.Top), inkAt(ink.Bottom - 1)) << prefix;
  }
  // The face is left as it was for the text after.
  EXPECT_TRUE(Same(Drawn(text, "Best Players", font), latinBefore));
}

// The line in the order it is drawn: the runs of one level put in visual
// order, the characters of the right-to-left ones reversed.
std::u32string Visual(std::u32string_view logical) {
  struct Run {
    std::size_t Begin;
    std::size_t End;
    std::uint8_t Level;
  };
  const std::vector<std::uint8_t> levels = BidiLevels(logical);
  std::vector<Run> runs;
  for (std::size_t i = 0; i < logical.size(); ++i) {
    if (!runs.empty() && runs.back().Level == levels[i]) {
      runs.back().End = i + 1;
    } else {
      runs.push_back({i, i + 1, levels[i]});
    }
  }
  ToVisualOrder(runs);
  std::u32string out;
  for (const Run& r : runs) {
    std::u32string part(logical.substr(r.Begin, r.End - r.Begin));
    if (r.Level % 2 == 1) std::reverse(part.begin(), part.end());
    out += part;
  }
  return out;
}

TEST(BidiTest, LinesComeOutInVisualOrder) {
  struct Case {
    const char* what;
    std::u32string logical;
    std::u32string visual;
  };
  // Hebrew alef, bet, lamed and shin with its dot; Arabic ain and digits one, two.
  const Case cases[] = {
      {"Latin as typed", U"Zo\u00EB-42 (x)", U"Zo\u00EB-42 (x)"},
      {"Hebrew reversed", U"\u05D0\u05D1\u05DC", U"\u05DC\u05D1\u05D0"},
      {"digits after Hebrew keep their order", U"\u05D0\u05D1 12", U"12 \u05D1\u05D0"},
      {"Hebrew inside Latin", U"ab \u05D0\u05D1 cd", U"ab \u05D1\u05D0 cd"},
      {"a number after Hebrew goes with it", U"ab \u05D0\u05D1 12", U"ab 12 \u05D1\u05D0"},
      {"Latin inside Hebrew", U"\u05D0 ab \u05D1", U"\u05D1 ab \u05D0"},
      {"a point stays with its letter", U"a \u05E9\u05C1", U"a \u05C1\u05E9"},
      {"an amount inside Hebrew", U"\u05D0 $1.5", U"$1.5 \u05D0"},
      {"Arabic digits left to right", U"\u0639 \u0661\u0662", U"\u0661\u0662 \u0639"},
      {"a joiner does not split a run", U"\u05D0\u200D\u05D1", U"\u05D1\u200D\u05D0"},
      // The numero sign is a neutral, not a Latin letter.
      {"a sign between Hebrew words goes with them", U"ab \u05D0 \u2116 \u05D1 cd",
       U"ab \u05D1 \u2116 \u05D0 cd"},
      {"an Indic mark stays with its Hebrew letter", U"\u05D0\u0951 ab", U"ab \u0951\u05D0"},
      // Arabic mathematical alef is an Arabic letter: the numbers after it are Arabic.
      {"Arabic numbers around a plus", U"\U0001EE00 1+2", U"2+1 \U0001EE00"},
      {"an override is drawn as if absent", U"a\u202Eb\u202Cc", U"a\u202Eb\u202Cc"},
  };
  for (const Case& c : cases) EXPECT_EQ(Visual(c.logical), c.visual) << c.what;
}

TEST(BidiTest, ClassesAreUnicodes) {
  using enum BidiClass;
  const std::pair<char32_t, BidiClass> cases[] = {
      {U'A', L},
      {U'\u05D0', R},
      {U'\u0627', AL},
      {U'5', EN},
      {U'\u0661', AN},
      {U' ', WS},
      {U'\u093C', NSM},      // Devanagari nukta
      {U'\U00010A01', NSM},  // Kharoshthi vowel sign i, in a right-to-left script
      {U'\u02B9', ON},       // modifier letter prime
      {U'\u2116', ON},       // numero sign
      {U'\U0001EE00', AL},   // Arabic mathematical alef
      {U'\u0824', R},        // Samaritan modifier letter short a
      {U'\U00010E61', AN},   // Rumi digit two
      {U'\U000102E1', EN},   // Coptic epact digit one
      {U'\u09F3', ET},       // Bengali rupee sign
      {U'\U0001BCA0', BN},   // shorthand format letter overlap
      {U'\u202E', RLO},
      {U'\u2067', RLI},
  };
  for (const auto& [c, type] : cases) {
    EXPECT_EQ(static_cast<int>(BidiClassOf(c)), static_cast<int>(type))
        << "U+" << std::hex << static_cast<unsigned>(c);
  }
}

}  // namespace
}  // namespace platform::text
