/*
 * Implements 32-bit bitmaps and the drawing done on them. TCanvas clips each operation to its
 * target, marks the clipped area through MarkDrawn so tracked damage keeps up, then writes target
 * rows directly. Transparent pictures are drawn either pixel by pixel against the key colour
 * (Draw) or through TSprite, which turns a cell into runs of opaque pixels once so that drawing
 * copies whole runs. TSpriteSheet caches those sprites per picture and drops them when the
 * picture's stamp changes. Stamps come from one process-wide counter, so a bitmap that is resized,
 * filled or assigned gets a value no earlier sprite set was built against.
 */
#include "platform/bitmap.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace platform {

// Pre-incremented from 0, so the first stamp handed out is 1 and no stamp equals the 0 a new
// TSpriteSheet starts with; its first Cell call therefore always starts a fresh set.
std::uint64_t TBitmap::TStamp::Next() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

void TBitmap::SetSize(int width, int height) {
  // Compared with the raw arguments before clamping, so a negative size on an empty bitmap still
  // counts as a change and takes a new stamp.
  if (width != width_ || height != height_) stamp_ = TStamp();
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  const std::size_t needed = static_cast<std::size_t>(width_) * height_;
  // The vector grows but never shrinks. Rows use width_ as their stride over the first width_ *
  // height_ entries, so after a width change old pixels keep their linear index, not their (x, y).
  if (pixels_.size() < needed) pixels_.resize(needed, 0);
  // Reset marks every tile, so a resized tracked bitmap is presented whole next time.
  if (tracking_) damage_.Reset(width_, height_);
}

void TBitmap::TrackDamage() {
  tracking_ = true;
  // Nothing drawn before tracking began was recorded, so tracking starts with everything marked.
  damage_.Reset(width_, height_);
}

// A new stamp makes any TSpriteSheet built from this picture start a new set on its next Cell
// call.
void TBitmap::Fill(TColor c) {
  stamp_ = TStamp();
  if (tracking_) damage_.MarkAll();
  std::fill_n(pixels_.begin(), static_cast<std::size_t>(width_) * height_, c);
}

// Nearest neighbour: target column x reads source column src.Left + (x - dst.Left) * sw / dw, with
// the product taken in 64 bits. Example: dw 20, sw 10, x - dst.Left = 7 gives 70 / 20 = 3, so each
// source column fills two target columns.
void TCanvas::CopyRect(const TRect& dst, const TBitmap& source, const TRect& src) {
  const int dw = dst.Width();
  const int dh = dst.Height();
  const int sw = src.Width();
  const int sh = src.Height();
  // An empty or inverted rectangle on either side draws nothing and marks nothing.
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  TBitmap& out = *target_;

  const int x0 = std::max(dst.Left, 0);
  const int x1 = std::min(dst.Right, out.Width());
  const int y0 = std::max(dst.Top, 0);
  const int y1 = std::min(dst.Bottom, out.Height());
  if (x0 >= x1 || y0 >= y1) return;
  // Marks the target area clipped to the target only; rows or columns later skipped for falling
  // outside the source are marked as well.
  out.MarkDrawn({x0, y0, x1, y1});

  auto srcX = [&](int x) {
    return src.Left + static_cast<int>(static_cast<long long>(x - dst.Left) * sw / dw);
  };
  auto srcY = [&](int y) {
    return src.Top + static_cast<int>(static_cast<long long>(y - dst.Top) * sh / dh);
  };

  // Only the widths are equal here; the height may still be scaled, so each row still goes through
  // srcY.
  if (dw == sw) {
    // Unscaled: straight row copies, clipped against the source too.
    const int cx0 = std::max(x0, dst.Left + (0 - src.Left));
    const int cx1 = std::min(x1, dst.Left + (source.Width() - src.Left));
    if (cx0 >= cx1) return;
    for (int y = y0; y < y1; ++y) {
      const int sy = srcY(y);
      // Rows mapping outside the source leave the target row as it was.
      if (sy < 0 || sy >= source.Height()) continue;
      std::memcpy(out.Row(y) + cx0, source.Row(sy) + srcX(cx0),
                  static_cast<std::size_t>(cx1 - cx0) * sizeof(TColor));
    }
    return;
  }

  // The source column of each target column, worked out once rather than
  // with a division per pixel; -1 where it falls outside the source.
  thread_local std::vector<int> columns;
  // Being thread_local, the buffer keeps its capacity between calls, so repeated scaled copies
  // only resize it.
  columns.resize(static_cast<std::size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x) {
    const int sx = srcX(x);
    columns[static_cast<std::size_t>(x - x0)] = sx >= 0 && sx < source.Width() ? sx : -1;
  }
  for (int y = y0; y < y1; ++y) {
    const int sy = srcY(y);
    if (sy < 0 || sy >= source.Height()) continue;
    const TColor* in = source.Row(sy);
    TColor* row = out.Row(y) + x0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      // Columns marked -1 leave the target pixel unchanged.
      if (columns[i] >= 0) row[i] = in[columns[i]];
    }
  }
}

// Opaque bitmaps take CopyRect at 1:1; transparent ones are tested pixel by pixel against
// TransparentColor, the bottom-left pixel.
void TCanvas::Draw(int x, int y, const TBitmap& source) {
  if (source.Empty()) return;
  if (!source.Transparent) {
    CopyRect({x, y, x + source.Width(), y + source.Height()}, source,
             {0, 0, source.Width(), source.Height()});
    return;
  }
  TBitmap& out = *target_;
  const TColor key = source.TransparentColor();
  const int x0 = std::max(x, 0);
  const int x1 = std::min(x + source.Width(), out.Width());
  const int y0 = std::max(y, 0);
  const int y1 = std::min(y + source.Height(), out.Height());
  // When the bitmap lies wholly off the target the clipped rectangle is empty or inverted: Mark
  // ignores it and the loops do not run.
  out.MarkDrawn({x0, y0, x1, y1});
  for (int yy = y0; yy < y1; ++yy) {
    const TColor* in = source.Row(yy - y);
    TColor* row = out.Row(yy);
    for (int xx = x0; xx < x1; ++xx) {
      const TColor c = in[xx - x];
      if (c != key) row[xx] = c;
    }
  }
}

// x0 and x1 are in sprite columns (relative to x), y0 and y1 in target rows. Example: x = -5,
// sprite width 20, target width 100 give x0 = 5 and x1 = 20, so only sprite columns 5 to 19 are
// drawn.
void TCanvas::DrawSprite(int x, int y, const TSprite& sprite) {
  TBitmap& out = *target_;
  const int x0 = std::max(x, 0) - x;
  const int x1 = std::min(x + sprite.width_, out.Width()) - x;
  const int y0 = std::max(y, 0);
  const int y1 = std::min(y + sprite.height_, out.Height());
  // Only an empty column range returns here; an empty row range simply skips the loop, and Mark
  // ignores the inverted rectangle.
  if (x0 >= x1) return;
  out.MarkDrawn({x + x0, y0, x + x1, y1});
  for (int yy = y0; yy < y1; ++yy) {
    TColor* row = out.Row(yy);
    // rowRuns_ holds height + 1 entries, so the second lookup stays in range for every row inside
    // the sprite.
    const std::size_t first = sprite.rowRuns_[static_cast<std::size_t>(yy - y)];
    const std::size_t last = sprite.rowRuns_[static_cast<std::size_t>(yy - y) + 1];
    for (std::size_t i = first; i < last; ++i) {
      const TSprite::TRun& run = sprite.runs_[i];
      // Each run is clipped to the visible columns and copied with one memcpy; Offset is the run's
      // first pixel in pixels_.
      const int from = std::max(run.X, x0);
      const int to = std::min(run.X + run.Length, x1);
      if (from >= to) continue;
      std::memcpy(row + x + from, sprite.pixels_.data() + run.Offset + (from - run.X),
                  static_cast<std::size_t>(to - from) * sizeof(TColor));
    }
  }
}

// The key is the cell's own bottom-left pixel, as TransparentColor would take it for a bitmap of
// the cell alone. Example: a row K A B K C (K the key) gives runs {1, 2, 0} and {4, 1, 2} and adds
// A, B, C to pixels_.
TSprite::TSprite(const TBitmap& sheet, const TRect& cell)
    : width_(cell.Width()), height_(cell.Height()) {
  if (width_ <= 0 || height_ <= 0) {
    width_ = height_ = 0;
    // An empty cell still keeps height + 1 = 1 entries, so DrawSprite's lookups stay valid.
    rowRuns_.assign(1, 0);
    return;
  }
  const TColor key = sheet.Pixel(cell.Left, cell.Bottom - 1);
  rowRuns_.reserve(static_cast<std::size_t>(height_) + 1);
  for (int y = 0; y < height_; ++y) {
    rowRuns_.push_back(runs_.size());
    const TColor* in = sheet.Row(cell.Top + y) + cell.Left;
    for (int x = 0; x < width_;) {
      if (in[x] == key) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width_ && in[x] != key) ++x;
      runs_.push_back({start, x - start, pixels_.size()});
      pixels_.insert(pixels_.end(), in + start, in + x);
    }
  }
  // The closing entry makes the last row's run range end at runs_.size().
  rowRuns_.push_back(runs_.size());
}

// The cell's edges are each cut to 16 bits and packed into one key: Left 1, Top 2, Right 3, Bottom
// 4 give 0x0004000300020001; -1 becomes 0xFFFF.
const TSprite& TSpriteSheet::Cell(const TBitmap& sheet, const TRect& cell) {
  // A sheet resized, filled or reassigned since the set was built drops every sprite; references
  // returned before the clear no longer refer to live sprites. Inserting alone leaves earlier
  // references valid, since unordered_map never moves its elements.
  if (sheet.Stamp() != stamp_) {
    cells_.clear();
    stamp_ = sheet.Stamp();
  }
  const auto part = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)); };
  const std::uint64_t key =
      part(cell.Left) | part(cell.Top) << 16 | part(cell.Right) << 32 | part(cell.Bottom) << 48;
  auto it = cells_.find(key);
  if (it == cells_.end()) it = cells_.emplace(key, TSprite(sheet, cell)).first;
  return it->second;
}

// Clipped to the target; an empty result is ignored by Mark and fills no rows.
void TCanvas::FillRect(const TRect& r, TColor c) {
  TBitmap& out = *target_;
  const int x0 = std::max(r.Left, 0);
  const int x1 = std::min(r.Right, out.Width());
  const int y0 = std::max(r.Top, 0);
  const int y1 = std::min(r.Bottom, out.Height());
  out.MarkDrawn({x0, y0, x1, y1});
  for (int y = y0; y < y1; ++y) std::fill(out.Row(y) + x0, out.Row(y) + x1, c);
}

// A round pen tip of Pen.Width pixels centred on (cx, cy).
void TCanvas::Stamp(int cx, int cy) {
  // A pen of width 1 or less sets one pixel, and only when that pixel is on the canvas.
  const int w = Pen.Width;
  if (w <= 1) {
    if (cx >= 0 && cy >= 0 && cx < target_->Width() && cy < target_->Height())
      target_->SetPixel(cx, cy, Pen.Color);
    return;
  }
  // lo and hi span exactly w pixels: w = 4 gives -1 to 2, w = 5 gives -2 to 2.
  const int lo = -(w - 1) / 2;
  const int hi = w / 2;
  if (w == 3 && cx + lo >= 0 && cy + lo >= 0 && cx + hi < target_->Width() &&
      cy + hi < target_->Height()) {
    // The three-pixel tip is the whole square, as the test below finds.
    for (int y = cy + lo; y <= cy + hi; ++y) std::fill_n(target_->Row(y) + cx + lo, 3, Pen.Color);
    return;
  }
  // Measured in half pixels: the tip's centre lies half a pixel off for even widths.
  const int centre2 = (w % 2 == 0) ? 1 : 0;
  // Offsets and radius are in half pixels: the tip's radius w/2 becomes w, so the test is ex² +
  // ey² <= w² + 1. Example w = 4: ex runs -3, -1, 1, 3; corner (3, 3) gives 18 and is left out,
  // (3, 1) gives 10 and is kept, so the tip is a 4x4 square without its corners.
  const int limit = w * w + 1;
  for (int dy = lo; dy <= hi; ++dy) {
    const int y = cy + dy;
    if (y < 0 || y >= target_->Height()) continue;
    const int ey = 2 * dy - centre2;
    for (int dx = lo; dx <= hi; ++dx) {
      const int x = cx + dx;
      if (x < 0 || x >= target_->Width()) continue;
      const int ex = 2 * dx - centre2;
      if (ex * ex + ey * ey <= limit) target_->SetPixel(x, y, Pen.Color);
    }
  }
}

// Bresenham's line: dy is held negative, so err = dx + dy, and each step moves x when 2·err >= dy
// and y when 2·err <= dx, both on a diagonal step.
void TCanvas::LineTo(int x, int y) {
  int x0 = penPos_.X;
  int y0 = penPos_.Y;
  const int dx = std::abs(x - x0);
  const int dy = -std::abs(y - y0);
  const int sx = x0 < x ? 1 : -1;
  const int sy = y0 < y ? 1 : -1;
  // A one-pixel pen leaves out the end point; wide pens have round caps at both ends.
  const bool includeEnd = Pen.Width > 1;
  int err = dx + dy;
  // Every tip lies within the pen's reach of the line's box.
  target_->MarkDrawn({std::min(x0, x) - Pen.Width, std::min(y0, y) - Pen.Width,
                      std::max(x0, x) + Pen.Width + 1, std::max(y0, y) + Pen.Width + 1});
  // Skip points whose whole tip would miss the canvas: long lines far outside cost nothing.
  const int reach = Pen.Width;
  for (;;) {
    const bool atEnd = (x0 == x && y0 == y);
    // With a one-pixel pen a zero-length line draws nothing.
    if (atEnd && !includeEnd) break;
    // reach is the pen width, at least the tip's half-width, so a point whose tip could touch the
    // canvas is never skipped.
    if (x0 > -reach && y0 > -reach && x0 < target_->Width() + reach &&
        y0 < target_->Height() + reach)
      Stamp(x0, y0);
    if (atEnd) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  penPos_ = {x, y};
}

}  // namespace platform
