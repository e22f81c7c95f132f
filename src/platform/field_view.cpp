/*
 * Maps the game's frame onto a screen or window at the ratio Num/Den with an offset that centres
 * it. FullScreenView and WindowView choose the view, and FitWindow a window size. TShownFrame
 * keeps a copy of the frame last shown so that tiles which may have changed become tiles that
 * really differ. TViewPainter copies the frame into a surface's pixels, keeping the frame column
 * and row of each window pixel until the view, area or frame position changes.
 */
#include "platform/field_view.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Division rounding towards minus infinity and towards plus infinity; the
// divisor is positive.
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// Example: FloorDiv(-7, 2) = -((7 + 1) / 2) = -4, so CeilDiv(7, 2) = 4.
long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

}  // namespace

// Edges round up, matching the rounding down in Prepare: the window pixels showing game column g
// are exactly those from ceil(g·Num/Den) to just before ceil((g+1)·Num/Den). Example: Num 3, Den
// 2, edge 5 lands at 8.
TRect TFieldView::ToWindow(const TRect& r) const {
  auto at = [this](int v, int origin) {
    return origin + static_cast<int>(CeilDiv(static_cast<long long>(v) * Num, Den));
  };
  return {at(r.Left, Offset.X), at(r.Top, Offset.Y), at(r.Right, Offset.X), at(r.Bottom, Offset.Y)};
}

// Whole scales only, and at least 1 even when the field is larger than the screen.
int FittingScale(TSize screen, TSize field) {
  if (field.Width <= 0 || field.Height <= 0) return 1;
  return std::max(1, std::min(screen.Width / field.Width, screen.Height / field.Height));
}

// Logical is the whole screen in game pixels, not the field; the fewer than Num pixels left over
// are split on both sides. Example: 1366x768 at scale 3 gives 455x256 with offset (0, 0).
TFieldView FullScreenView(TSize screen, const TDisplayMode& mode) {
  TFieldView v;
  v.Num = mode.Scale > 0 ? mode.Scale : FittingScale(screen, mode.Field);
  v.Logical = {screen.Width / v.Num, screen.Height / v.Num};
  v.Offset = {(screen.Width - v.Num * v.Logical.Width) / 2,
              (screen.Height - v.Num * v.Logical.Height) / 2};
  return v;
}

TFieldView WindowView(TSize window, TSize field) {
  TFieldView v;
  v.Logical = field;
  const int w = std::max(window.Width, 1);
  const int h = std::max(window.Height, 1);
  const int fw = std::max(field.Width, 1);
  const int fh = std::max(field.Height, 1);
  if (w >= fw && h >= fh) {
    v.Num = FittingScale({w, h}, {fw, fh});
  } else if (static_cast<long long>(w) * fh <= static_cast<long long>(h) * fw) {
    v.Num = w;  // the width runs out first
    v.Den = fw;
  } else {
    v.Num = h;
    v.Den = fh;
  }
  const TRect shown = v.ToWindow({0, 0, fw, fh});
  v.Offset = {(w - shown.Width()) / 2, (h - shown.Height()) / 2};
  return v;
}

const TDamage& TShownFrame::Update(const TBitmap& frame, const TDamage* changed) {
  const int w = frame.Width();
  const int h = frame.Height();
  // The first frame, a new size or unknown changes copy the whole frame and return a grid with
  // every tile marked.
  if (copy_.Width() != w || copy_.Height() != h || changed == nullptr || !changed->Covers(w, h)) {
    copy_ = frame;
    differ_.Reset(w, h);
    return differ_;
  }
  if (!differ_.Covers(w, h)) differ_.Reset(w, h);
  differ_.Clear();
  constexpr int kTile = TDamage::kTile;
  for (int row = 0; row < changed->Rows(); ++row) {
    const int top = row * kTile;
    const int bottom = std::min(top + kTile, h);
    for (int column = 0; column < changed->Columns(); ++column) {
      if (!changed->Marked(column, row)) continue;
      const int left = column * kTile;
      // The last column may be narrower: width 100, left 96 gives 4 pixels, 16 bytes.
      const std::size_t bytes = static_cast<std::size_t>(std::min(kTile, w - left)) * 4;
      int y = top;
      while (y < bottom && std::memcmp(frame.Row(y) + left, copy_.Row(y) + left, bytes) == 0) ++y;
      if (y == bottom) continue;
      differ_.MarkTile(column, row);
      // Rows above y already match, so the copy starts at the first row that differs.
      for (; y < bottom; ++y) std::memcpy(copy_.Row(y) + left, frame.Row(y) + left, bytes);
    }
  }
  return differ_;
}

// Tries scales from the one asked for down to 1. Example: field 640x480, usable 1500x1000, asked
// 3: 1920 is too wide, so scale 2 at 1280x960. Scale 0 means none fits and the field is cut to the
// usable area.
TWindowFit FitWindow(TSize usable, const TDisplayMode& mode) {
  TWindowFit fit;
  fit.AskedScale = std::max(mode.Scale, 1);
  for (int scale = fit.AskedScale; scale >= 1; --scale) {
    const TSize size{mode.Field.Width * scale, mode.Field.Height * scale};
    if (size.Width <= usable.Width && size.Height <= usable.Height) {
      fit.Size = size;
      fit.Scale = scale;
      return fit;
    }
  }
  fit.Size = {std::min(mode.Field.Width, std::max(usable.Width, 1)),
              std::min(mode.Field.Height, std::max(usable.Height, 1))};
  fit.Scale = 0;
  return fit;
}

void TViewPainter::Prepare(const TFieldView& view, const TRect& window, TPoint at) {
  if (prepared_ && view == view_ && window == window_ && at == at_) return;
  view_ = view;
  window_ = window;
  at_ = at;
  prepared_ = true;
  columns_.resize(static_cast<std::size_t>(std::max(window.Width(), 0)));
  for (int p = window.Left; p < window.Right; ++p) {
    // The frame column of window pixel window.Left + i, less at.X, so it indexes the frame drawn
    // at (x, y).
    columns_[static_cast<std::size_t>(p - window.Left)] = static_cast<int>(
        FloorDiv(static_cast<long long>(p - view.Offset.X) * view.Den, view.Num) - at.X);
  }
  rows_.resize(static_cast<std::size_t>(std::max(window.Height(), 0)));
  for (int p = window.Top; p < window.Bottom; ++p) {
    rows_[static_cast<std::size_t>(p - window.Top)] = static_cast<int>(
        FloorDiv(static_cast<long long>(p - view.Offset.Y) * view.Den, view.Num) - at.Y);
  }
}

TRect TViewPainter::Paint(const TBitmap& frame, int x, int y, const TRect* part,
                          const TFieldView& view, const TSurfacePixels& surface) {
  if (frame.Empty() || surface.Pixels == nullptr) return {};
  const TRect whole{x, y, x + frame.Width(), y + frame.Height()};
  const TRect screen{0, 0, surface.Size.Width, surface.Size.Height};
  const TRect field = Intersect(view.ToWindow(whole), screen);
  // A zero height passes but writes no rows.
  if (field.Width() <= 0) return {};
  TRect changed = field;
  if (part != nullptr) {
    const TRect inGame =
        Intersect({x + part->Left, y + part->Top, x + part->Right, y + part->Bottom}, whole);
    if (inGame.Width() <= 0) return {};
    changed = Intersect(view.ToWindow(inGame), field);
    if (changed.Width() <= 0) return {};
  }
  // Keyed on the whole field rather than on changed, so partial repaints reuse the same tables.
  Prepare(view, field, {x, y});

  auto windowRow = [&](int py) {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(surface.Pixels) +
                                            static_cast<std::ptrdiff_t>(py) * surface.Pitch);
  };
  const std::size_t first = static_cast<std::size_t>(changed.Left - field.Left);
  const std::size_t count = static_cast<std::size_t>(changed.Width());
  const int* columns = columns_.data() + first;
  const bool unscaled = view.Num == view.Den;
  int lastRow = -1;
  for (int py = changed.Top; py < changed.Bottom; ++py) {
    const int fy = rows_[static_cast<std::size_t>(py - field.Top)];
    std::uint32_t* out = windowRow(py) + changed.Left;
    // Row tables from Prepare map each window row to one frame row; lastRow starts at -1, which no
    // frame row matches, so the first row is always drawn.
    if (fy == lastRow) {
      // A scaled row repeats the one above it.
      std::memcpy(out, windowRow(py - 1) + changed.Left, count * sizeof(std::uint32_t));
      continue;
    }
    lastRow = fy;
    const TColor* in = frame.Row(fy);
    if (unscaled) {
      // Equal Num and Den make the columns consecutive, so one memcpy from columns[0] copies the
      // row.
      std::memcpy(out, in + columns[0], count * sizeof(std::uint32_t));
    } else {
      for (std::size_t i = 0; i < count; ++i) out[i] = in[columns[i]];
    }
  }
  return changed;
}

}  // namespace platform
