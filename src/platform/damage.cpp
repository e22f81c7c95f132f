/*
 * Keeps damage as one byte per 32x32 tile in row-major order: marking, merging and clearing only
 * touch bytes, and Rects turns the grid into rectangles on demand. The rectangles are cached until
 * the next change, so every mutator clears rectsValid_.
 */
#include "platform/damage.h"

#include <algorithm>

namespace platform {

void TDamage::Reset(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Rounded up: a width of 100 gives 4 columns, the last covering x 96 to 99.
  columns_ = (width_ + kTile - 1) / kTile;
  rows_ = (height_ + kTile - 1) / kTile;
  tiles_.assign(static_cast<std::size_t>(columns_) * rows_, 1);
  rectsValid_ = false;
}

void TDamage::Mark(const TRect& r) {
  const int x0 = std::max(r.Left, 0);
  const int y0 = std::max(r.Top, 0);
  const int x1 = std::min(r.Right, width_);
  const int y1 = std::min(r.Bottom, height_);
  if (x0 >= x1 || y0 >= y1) return;
  const int c0 = x0 / kTile;
  // Right is exclusive, hence x1 - 1: x 30 to 33 touches tiles 0 and 1.
  const int c1 = (x1 - 1) / kTile;
  for (int row = y0 / kTile; row <= (y1 - 1) / kTile; ++row) {
    std::uint8_t* tile = tiles_.data() + static_cast<std::size_t>(row) * columns_;
    std::fill(tile + c0, tile + c1 + 1, std::uint8_t{1});
  }
  rectsValid_ = false;
}

void TDamage::MarkAll() {
  std::fill(tiles_.begin(), tiles_.end(), std::uint8_t{1});
  rectsValid_ = false;
}

void TDamage::Clear() {
  std::fill(tiles_.begin(), tiles_.end(), std::uint8_t{0});
  rectsValid_ = false;
}

void TDamage::Merge(const TDamage& other) {
  // Grids of different sizes cannot be merged tile by tile, so everything is marked.
  if (other.tiles_.size() != tiles_.size()) return MarkAll();
  for (std::size_t i = 0; i < tiles_.size(); ++i) tiles_[i] |= other.tiles_[i];
  rectsValid_ = false;
}

bool TDamage::Empty() const {
  return std::find(tiles_.begin(), tiles_.end(), std::uint8_t{1}) == tiles_.end();
}

const std::vector<TRect>& TDamage::Rects() const {
  if (rectsValid_) return rects_;
  rects_.clear();
  // Rectangles still growing downwards: those that ended on the row above.
  std::size_t open = 0;
  for (int row = 0; row < rows_; ++row) {
    const std::uint8_t* tile = tiles_.data() + static_cast<std::size_t>(row) * columns_;
    const int top = row * kTile;
    const int bottom = std::min(top + kTile, height_);
    const std::size_t firstOfRow = rects_.size();
    for (int c = 0; c < columns_;) {
      if (tile[c] == 0) {
        ++c;
        continue;
      }
      const int start = c;
      while (c < columns_ && tile[c] != 0) ++c;
      const int left = start * kTile;
      const int right = std::min(c * kTile, width_);
      // The same run on the row above grows down instead of starting anew.
      bool joined = false;
      // Only rectangles that ended on the row above (from open to the first one added this row)
      // may grow. Example: tiles 1 and 2 marked on rows 0 and 1 give one rectangle two tiles high.
      for (std::size_t i = open; i < firstOfRow; ++i) {
        TRect& above = rects_[i];
        if (above.Left == left && above.Right == right && above.Bottom == top) {
          above.Bottom = bottom;
          joined = true;
          break;
        }
      }
      if (!joined) rects_.push_back({left, top, right, bottom});
    }
    // Only rectangles reaching this row's bottom can grow further.
    std::stable_partition(rects_.begin() + static_cast<std::ptrdiff_t>(open), rects_.end(),
                          [bottom](const TRect& r) { return r.Bottom != bottom; });
    // After the partition the rectangles reaching this row's bottom sit at the end; open becomes
    // the index of the first of them, and the ones before it are final.
    open = static_cast<std::size_t>(
        std::find_if(rects_.begin() + static_cast<std::ptrdiff_t>(open), rects_.end(),
                     [bottom](const TRect& r) { return r.Bottom == bottom; }) -
        rects_.begin());
  }
  rectsValid_ = true;
  return rects_;
}

}  // namespace platform
