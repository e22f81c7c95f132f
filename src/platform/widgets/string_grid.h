#pragma once

#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/text_painter.h"

namespace platform::widgets {

// A read-only text grid: fixed rows at the top in FixedColor, the other
// cells in Color, every cell's text clipped to the cell.
class TStringGrid {
 public:
  TStringGrid(int colCount, int rowCount);

  TRect Bounds;
  std::vector<int> ColWidths;
  int DefaultRowHeight = 24;
  int FixedRows = 1;
  TColor Color = 0;
  TColor FixedColor = RGB(192, 192, 192);
  TFontSpec Font{13, false, false};
  TColor FontColor = 0;
  // Columns whose text is set flush right, so that numbers line up; others flush left.
  std::vector<bool> ColRightAligned;
  // Which lines are drawn: between fixed rows, and between the other cells.
  bool FixedHorzLine = true;
  bool FixedVertLine = true;
  bool HorzLine = true;
  bool VertLine = true;

  int ColCount() const { return static_cast<int>(ColWidths.size()); }
  int RowCount() const { return rowCount_; }
  std::string& Cells(int col, int row);
  const std::string& Cells(int col, int row) const;

  void Paint(TBitmap& target, TextPainter& painter) const;

 private:
  std::size_t Index(int col, int row) const;

  int rowCount_;
  std::vector<std::string> cells_;
};

}  // namespace platform::widgets
