#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"

namespace platform {

// Which parts of a bitmap were drawn on, kept as a grid of square tiles.
// Coarse on purpose: marking is a few byte stores, and the rectangles it
// gives back are few enough to send to a window one by one.
class TDamage {
 public:
  static constexpr int kTile = 32;

  // Covers a bitmap of this size, everything marked.
  void Reset(int width, int height);

  void Mark(const TRect& r);  // clipped to the bitmap
  void MarkAll();
  void Clear();
  // Adds what other marks; both must cover the same size.
  void Merge(const TDamage& other);

  bool Empty() const;
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  bool Marked(int column, int row) const {
    return tiles_[static_cast<std::size_t>(row) * columns_ + column] != 0;
  }
  void MarkTile(int column, int row) {
    tiles_[static_cast<std::size_t>(row) * columns_ + column] = 1;
    rectsValid_ = false;
  }
  bool Covers(int width, int height) const { return width == width_ && height == height_; }

  // Rectangles covering every marked tile, clipped to the bitmap: runs of
  // tiles along each tile row, joined downwards while a run repeats.
  const std::vector<TRect>& Rects() const;

 private:
  int width_ = 0;
  int height_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::uint8_t> tiles_;
  mutable std::vector<TRect> rects_;
  mutable bool rectsValid_ = false;
};

}  // namespace platform
