#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/damage.h"
#include "platform/geometry.h"

namespace platform {

// Pixels are 0x00RRGGBB.
using TColor = std::uint32_t;

constexpr TColor RGB(int r, int g, int b) {
  return (static_cast<TColor>(r & 0xFF) << 16) | (static_cast<TColor>(g & 0xFF) << 8) |
         static_cast<TColor>(b & 0xFF);
}

// Colours written in the old 0x00BBGGRR layout.
constexpr TColor FromBGR(std::uint32_t bgr) {
  return RGB(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
             static_cast<int>((bgr >> 16) & 0xFF));
}

class TCanvas;
class TSprite;

// A 32-bit bitmap. With Transparent set, drawing it leaves out every pixel
// of its bottom-left pixel's colour.
class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  // Keeps the storage when shrinking, so per-tick resizes allocate nothing.
  void SetSize(int width, int height);

  TColor Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  void SetPixel(int x, int y, TColor c) { pixels_[static_cast<std::size_t>(y) * width_ + x] = c; }
  TColor* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const TColor* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const TColor* Data() const { return pixels_.data(); }

  // The colour left out when Transparent is set.
  TColor TransparentColor() const { return Empty() ? 0 : Pixel(0, height_ - 1); }

  bool Transparent = false;

  void Fill(TColor c);

  // Once on, every TCanvas operation marks what it drew on (writes through
  // Row and SetPixel are not seen); Fill and SetSize mark everything.
  void TrackDamage();
  TDamage& Damage() { return damage_; }
  const TDamage& Damage() const { return damage_; }
  void MarkDrawn(const TRect& r) {
    if (tracking_) damage_.Mark(r);
  }

  // Changes whenever the bitmap is assigned, resized or filled, so what was
  // prepared from it (sprites) can tell it is out of date.
  std::uint64_t Stamp() const { return stamp_.Value; }

 private:
  struct TStamp {
    TStamp() : Value(Next()) {}
    TStamp(const TStamp&) : Value(Next()) {}
    TStamp& operator=(const TStamp&) {
      Value = Next();
      return *this;
    }
    static std::uint64_t Next();
    std::uint64_t Value;
  };

  TStamp stamp_;
  TDamage damage_;
  bool tracking_ = false;
  int width_ = 0;
  int height_ = 0;
  std::vector<TColor> pixels_;
};

// Drawing operations on a bitmap. Everything clips at the bitmap's edges;
// negative coordinates are normal.
class TCanvas {
 public:
  explicit TCanvas(TBitmap& target) : target_(&target) {}

  TBitmap& Target() const { return *target_; }

  // Stretched copy of source's srcRect onto dstRect, nearest neighbour, opaque.
  void CopyRect(const TRect& dst, const TBitmap& source, const TRect& src);

  // Draws the bitmap with its top-left corner at (x, y); honours Transparent.
  void Draw(int x, int y, const TBitmap& source);
  // The same pixels as Draw of the sprite's cell as a transparent bitmap.
  void DrawSprite(int x, int y, const TSprite& sprite);

  struct TPen {
    TColor Color = 0;
    int Width = 1;
  };
  TPen Pen;

  void MoveTo(int x, int y) { penPos_ = {x, y}; }
  // Draws with round ends for wide pens; the end point becomes the pen position.
  void LineTo(int x, int y);
  TPoint PenPos() const { return penPos_; }

  void FillRect(const TRect& r, TColor c);

 private:
  void Stamp(int cx, int cy);

  TBitmap* target_;
  TPoint penPos_{};
};

// A cell of a picture with the colour of its bottom-left pixel left out,
// kept as runs of opaque pixels per row: drawing it copies each run whole
// instead of testing every pixel against the key.
class TSprite {
 public:
  TSprite() = default;
  // cell must lie inside sheet.
  TSprite(const TBitmap& sheet, const TRect& cell);

  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  friend class TCanvas;
  struct TRun {
    int X;
    int Length;
    std::size_t Offset;  // into pixels_
  };
  int width_ = 0;
  int height_ = 0;
  std::vector<std::size_t> rowRuns_;  // runs of row y: [rowRuns_[y], rowRuns_[y + 1])
  std::vector<TRun> runs_;
  std::vector<TColor> pixels_;
};

// The sprites of one picture, each prepared on its first draw. A picture
// assigned, resized or filled anew starts a new set; pictures are not
// painted on pixel by pixel once loaded.
class TSpriteSheet {
 public:
  const TSprite& Cell(const TBitmap& sheet, const TRect& cell);

 private:
  std::uint64_t stamp_ = 0;
  std::unordered_map<std::uint64_t, TSprite> cells_;
};

}  // namespace platform
