/*
 * A grid of strings stored row by row and painted as fixed cells and plain cells with optional
 * one-pixel lines between them. Cells checks its indices and throws std::out_of_range when they
 * are bad. Paint walks rows and columns from the top-left of Bounds until either one runs out or
 * the bounds end.
 */
#include "platform/widgets/string_grid.h"

#include <stdexcept>

#include "platform/widgets/paint.h"

namespace platform::widgets {

// Every column starts 64 pixels wide, and every cell starts empty.
TStringGrid::TStringGrid(int colCount, int rowCount)
    : ColWidths(static_cast<std::size_t>(colCount), 64),
      rowCount_(rowCount),
      cells_(static_cast<std::size_t>(colCount * rowCount)) {}

std::size_t TStringGrid::Index(int col, int row) const {
  if (col < 0 || col >= ColCount() || row < 0 || row >= rowCount_)
    throw std::out_of_range("Grid index out of range");
  // Cells are stored row-major: in a 3-column grid, cell (1, 2) is at index 7.
  return static_cast<std::size_t>(row * ColCount() + col);
}

std::string& TStringGrid::Cells(int col, int row) { return cells_[Index(col, row)]; }

const std::string& TStringGrid::Cells(int col, int row) const { return cells_[Index(col, row)]; }

void TStringGrid::Paint(TBitmap& target, TextPainter& painter) const {
  TCanvas canvas(target);
  canvas.FillRect(Bounds, Color);
  // Each cell is followed by a one-pixel line to its right and below it;
  // lines that are switched off leave the background showing.
  int y = Bounds.Top;
  // Each row takes DefaultRowHeight plus one pixel for its line, so at 24 the rows start at Top,
  // Top+25 and Top+50.
  for (int row = 0; row < rowCount_ && y < Bounds.Bottom; ++row) {
    const bool fixed = row < FixedRows;
    int x = Bounds.Left;
    for (int col = 0; col < ColCount() && x < Bounds.Right; ++col) {
      const TRect cell{x, y, x + ColWidths[static_cast<std::size_t>(col)], y + DefaultRowHeight};
      const TRect clip{cell.Left, cell.Top, std::min(cell.Right, Bounds.Right),
                       std::min(cell.Bottom, Bounds.Bottom)};
      if (fixed) {
        // Fixed cells are raised, and run across the missing vertical line.
        const TRect face{clip.Left, clip.Top, FixedVertLine ? clip.Right : clip.Right + 1,
                         clip.Bottom};
        canvas.FillRect(face, FixedColor);
        Frame(target, face, colors::White, colors::Black);
      }
      const std::string& text = Cells(col, row);
      // A column past the end of ColRightAligned is left-aligned.
      const bool right = static_cast<std::size_t>(col) < ColRightAligned.size() &&
                         ColRightAligned[static_cast<std::size_t>(col)];
      const int textX =
          right ? cell.Right - 3 - painter.TextExtent(text, Font).Width : cell.Left + 2;
      DrawTextClipped(painter, target, clip, textX, cell.Top + 2, text, Font, FontColor);
      const bool vert = fixed ? FixedVertLine : VertLine;
      const bool horz = fixed ? FixedHorzLine : HorzLine;
      const TColor line = fixed ? colors::Black : colors::Silver;
      // Lines sit just outside the cell and reach one pixel past it, which fills the corner where
      // a vertical and a horizontal line meet.
      if (vert) canvas.FillRect({cell.Right, cell.Top, cell.Right + 1, cell.Bottom + 1}, line);
      if (horz) canvas.FillRect({cell.Left, cell.Bottom, cell.Right + 1, cell.Bottom + 1}, line);
      // With widths {64, 40} starting from x 0, column 1 starts at 65.
      x = cell.Right + 1;
    }
    y += DefaultRowHeight + 1;
  }
}

}  // namespace platform::widgets
