#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform::text
