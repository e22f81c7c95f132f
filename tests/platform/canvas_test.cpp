#include <gtest/gtest.h>

#include "platform/bitmap.h"

namespace {

using platform::RGB;
using platform::TBitmap;
using platform::TCanvas;
using platform::TColor;

// A bitmap whose every pixel tells its own coordinates.
TBitmap Numbered(int w, int h) {
  TBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, RGB(x + 1, y + 1, 7));
  return b;
}

int CountColour(const TBitmap& b, TColor c) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) == c;
  return n;
}

TEST(CanvasTest, StretchedCopyPicksNearestSourcePixel) {
  const TBitmap src = Numbered(8, 8);
  TBitmap dst(20, 20);
  TCanvas c(dst);
  // 4 x 4 source pixels enlarged to 8 x 8: every source pixel becomes a 2 x 2 block.
  c.CopyRect({2, 2, 10, 10}, src, {4, 4, 8, 8});
  EXPECT_EQ(dst.Pixel(2, 2), src.Pixel(4, 4));
  EXPECT_EQ(dst.Pixel(3, 3), src.Pixel(4, 4));
  EXPECT_EQ(dst.Pixel(4, 2), src.Pixel(5, 4));
  EXPECT_EQ(dst.Pixel(9, 9), src.Pixel(7, 7));
  EXPECT_EQ(dst.Pixel(10, 10), 0u);
  // Halving takes every second pixel.
  TBitmap small(4, 4);
  TCanvas(small).CopyRect({0, 0, 4, 4}, src, {0, 0, 8, 8});
  EXPECT_EQ(small.Pixel(1, 3), src.Pixel(2, 6));
}

TEST(CanvasTest, CopiesClipAtEveryEdge) {
  const TBitmap src = Numbered(16, 16);
  TBitmap dst(10, 10);
  TCanvas c(dst);
  c.CopyRect({-4, -6, 12, 10}, src, {0, 0, 16, 16});
  EXPECT_EQ(dst.Pixel(0, 0), src.Pixel(4, 6));
  EXPECT_EQ(dst.Pixel(9, 9), src.Pixel(13, 15));
  // A source rectangle reaching past its bitmap leaves those pixels alone.
  TBitmap other(10, 10);
  other.Fill(RGB(9, 9, 9));
  TCanvas(other).CopyRect({0, 0, 10, 10}, src, {10, 10, 20, 20});
  EXPECT_EQ(other.Pixel(5, 5), src.Pixel(15, 15));
  EXPECT_EQ(other.Pixel(6, 6), RGB(9, 9, 9));
  // Wholly outside: nothing happens and nothing breaks.
  c.CopyRect({-100, -100, -50, -50}, src, {0, 0, 16, 16});
  c.CopyRect({50, 50, 60, 60}, src, {0, 0, 16, 16});
}

TEST(CanvasTest, TransparentDrawLeavesOutTheBottomLeftColour) {
  TBitmap sprite(3, 3);
  sprite.Fill(RGB(0, 0, 0));
  sprite.SetPixel(1, 1, RGB(200, 100, 50));
  sprite.SetPixel(2, 0, RGB(1, 1, 1));  // near-black stays visible
  sprite.Transparent = true;
  TBitmap dst(5, 5);
  dst.Fill(RGB(10, 20, 30));
  TCanvas(dst).Draw(-1, 0, sprite);
  EXPECT_EQ(dst.Pixel(0, 1), RGB(200, 100, 50));
  EXPECT_EQ(dst.Pixel(1, 0), RGB(1, 1, 1));
  EXPECT_EQ(CountColour(dst, RGB(10, 20, 30)), 23);

  // The key is whatever the bottom-left pixel holds.
  sprite.SetPixel(0, 2, RGB(200, 100, 50));
  TBitmap again(5, 5);
  again.Fill(RGB(10, 20, 30));
  TCanvas(again).Draw(0, 0, sprite);
  EXPECT_EQ(again.Pixel(1, 1), RGB(10, 20, 30));
  EXPECT_EQ(again.Pixel(0, 0), RGB(0, 0, 0));

  sprite.Transparent = false;
  TCanvas(again).Draw(0, 0, sprite);
  EXPECT_EQ(again.Pixel(1, 1), RGB(200, 100, 50));
}

// A sheet whose cell (2,1)-(9,7) has its key colour in the bottom-left
// corner, inside rows, at both row ends and filling whole rows, and a
// near-key colour that must stay visible.
TBitmap SpriteSheet() {
  const TColor key = RGB(0, 0, 0);
  const char* rows[] = {"k.k.kkk", "kkkkkkk", "..k..k.", ".......", "k.kk.nk", "kkk.kkk"};
  TBitmap sheet(12, 9);
  sheet.Fill(RGB(99, 99, 99));  // outside the cell: must never be drawn
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 7; ++x) {
      const char c = rows[y][x];
      const TColor colour = c == 'k' ? key : c == 'n' ? RGB(0, 0, 1) : RGB(x + 10, y + 20, 30);
      sheet.SetPixel(2 + x, 1 + y, colour);
    }
  return sheet;
}

TEST(CanvasTest, SpriteDrawsWhatTheTransparentDrawDoesAtEveryClip) {
  const TBitmap sheet = SpriteSheet();
  const platform::TRect cell{2, 1, 9, 7};
  TBitmap asBitmap(cell.Width(), cell.Height());
  TCanvas(asBitmap).CopyRect({0, 0, cell.Width(), cell.Height()}, sheet, cell);
  asBitmap.Transparent = true;
  platform::TSpriteSheet sprites;
  const platform::TSprite& sprite = sprites.Cell(sheet, cell);
  EXPECT_EQ(&sprites.Cell(sheet, cell), &sprite);  // prepared once

  // Every placement from wholly off the left/top to wholly off the right/bottom
  // of a 5 x 4 canvas, so each edge and corner cuts through runs.
  for (int y = -7; y <= 5; ++y)
    for (int x = -8; x <= 6; ++x) {
      TBitmap plain = Numbered(5, 4);
      TBitmap spans = Numbered(5, 4);
      TCanvas(plain).Draw(x, y, asBitmap);
      TCanvas(spans).DrawSprite(x, y, sprite);
      for (int py = 0; py < 4; ++py)
        for (int px = 0; px < 5; ++px)
          ASSERT_EQ(spans.Pixel(px, py), plain.Pixel(px, py))
              << "at " << x << "," << y << " pixel " << px << "," << py;
    }

  // Unclipped on a larger canvas: only the cell's non-key pixels land.
  TBitmap big(10, 10);
  big.Fill(RGB(5, 5, 5));
  TCanvas(big).DrawSprite(1, 1, sprite);
  EXPECT_EQ(CountColour(big, RGB(5, 5, 5)), 100 - 18);
  EXPECT_EQ(big.Pixel(6, 5), RGB(0, 0, 1));
  EXPECT_EQ(CountColour(big, RGB(99, 99, 99)), 0);
}

TEST(CanvasTest, SpriteSheetStartsAnewForANewPicture) {
  TBitmap sheet = SpriteSheet();
  platform::TSpriteSheet sprites;
  const platform::TRect cell{2, 1, 9, 7};
  (void)sprites.Cell(sheet, cell);
  TBitmap other(12, 9);
  other.Fill(RGB(0, 0, 0));
  other.SetPixel(4, 3, RGB(7, 7, 7));
  sheet = other;
  TBitmap dst(7, 6);
  TCanvas(dst).DrawSprite(0, 0, sprites.Cell(sheet, cell));
  EXPECT_EQ(dst.Pixel(2, 2), RGB(7, 7, 7));
  EXPECT_EQ(CountColour(dst, 0), 41);
}

TEST(CanvasTest, PenLines) {
  TBitmap dst(40, 40);
  TCanvas c(dst);
  const TColor pen = RGB(255, 255, 0);
  c.Pen.Color = pen;

  // A one-pixel pen leaves out the end point.
  c.Pen.Width = 1;
  c.MoveTo(0, 0);
  c.LineTo(5, 0);
  EXPECT_EQ(CountColour(dst, pen), 5);
  EXPECT_EQ(dst.Pixel(5, 0), 0u);
  EXPECT_EQ(c.PenPos(), (platform::TPoint{5, 0}));

  // A wide pen covers its width across the line and caps both ends.
  dst.Fill(0);
  c.Pen.Width = 4;
  c.MoveTo(5, 20);
  c.LineTo(25, 20);
  for (int y = 19; y <= 21; ++y) {
    EXPECT_EQ(dst.Pixel(5, y), pen) << y;
    EXPECT_EQ(dst.Pixel(25, y), pen) << y;
    EXPECT_EQ(dst.Pixel(15, y), pen) << y;
  }
  EXPECT_EQ(dst.Pixel(15, 16), 0u);
  EXPECT_EQ(dst.Pixel(15, 23), 0u);
  EXPECT_EQ(dst.Pixel(28, 20), 0u);

  // Lines far outside the canvas clip without a trace.
  dst.Fill(0);
  c.MoveTo(0, 36);
  c.LineTo(-1243, 36);
  EXPECT_GT(CountColour(dst, pen), 0);
  EXPECT_EQ(dst.Pixel(3, 36), 0u);
  dst.Fill(0);
  c.MoveTo(-50, -50);
  c.LineTo(-10, -100);
  EXPECT_EQ(CountColour(dst, pen), 0);
}

TEST(CanvasTest, ShrinkingKeepsTheStorage) {
  TBitmap b(64, 64);
  const TColor* before = b.Data();
  b.SetSize(32, 32);
  b.SetSize(64, 64);
  EXPECT_EQ(b.Data(), before);
  EXPECT_EQ(b.Width(), 64);
}

}  // namespace
