#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/lettering.h"
#include "assets/atlas.h"

namespace {

// A thin two-tone frame: a grey outer line round a dark green inner one.
void paintThinFrame(Layer& l) {
  for (int y = 0; y < l.h; ++y)
    for (int x = 0; x < l.w; ++x) {
      const int d = std::min({x, y, l.w - 1 - x, l.h - 1 - y});
      if (d == 0) l.at(x, y) = opaque(rgb(170, 172, 170));
      if (d == 1) l.at(x, y) = opaque(rgb(12, 110, 26));
    }
}

void commit(Indexed& atlas, const Palette& pal, const Layer& l, int x0, int y0) {
  putOpaque(atlas, x0, y0, l, pal, Pick::Any, false);
}

void drawDigits(Indexed& atlas, const Palette& pal) {
  // Ten rows of letter and one of shadow fill the rows the panel windows allow.
  const int inkH = assets::kDigitInkBottom - assets::kDigitInkTop + 1;
  for (int d = 0; d < 10; ++d) {
    const lettering::Ink ink = lettering::digit(d, 2, 2);
    Layer cell(assets::kDigitCellW, inkH);
    lettering::paint(cell, ink, (assets::kDigitCellW - ink.w - 1) / 2, 0, lettering::panelStyle());
    commit(atlas, pal, cell, d * assets::kDigitCellW, assets::kDigitInkTop);
  }
}

// Source lines grouped by what they come out as when `lines` are stretched nearest-pixel onto
// `screen`: a cell is exactly two screen pixels, one doubled line or two single ones side by
// side; a single line that cannot pair stays alone between cells.
struct LineGroup {
  int first, count;
  bool cell;
};
std::vector<LineGroup> twoPixelCells(int lines, int screen, int from, int to) {
  std::vector<int> shown(static_cast<size_t>(lines), 0);
  for (int s = 0; s < screen; ++s) ++shown[static_cast<size_t>(s * lines / screen)];
  std::vector<LineGroup> out;
  for (int i = from; i < to;) {
    if (shown[i] == 2) {
      out.push_back({i, 1, true});
      i += 1;
    } else if (i + 1 < to && shown[i] == 1 && shown[i + 1] == 1) {
      out.push_back({i, 2, true});
      i += 2;
    } else {
      out.push_back({i, 1, false});
      i += 1;
    }
  }
  return out;
}

// The panel stretches the label 1.316 x 1.25, so 1-px strokes came out as a mix of one and two
// screen pixels. The letters are built on two-pixel cells both ways instead: every stroke is
// two screen pixels thick. Lone columns between cells carry only bars across; the lone row
// between the middle and the baseline cells is drawn as each glyph's fourth row says.
void drawLevelLabel(Indexed& atlas, const Palette& pal) {
  const assets::Rect& r = assets::kLevelLabel;
  const assets::Rect& on = assets::kLevelLabelOnPanel;
  // Rows 0-1 belong to the explosion cells above; row 8 lands on screen row 26, where the
  // level digit's letter ends.
  const std::vector<LineGroup> rows = twoPixelCells(r.Height(), on.Height(), 2, 9);
  if (rows.size() != 5) throw std::runtime_error("level label: unexpected row cells");
  // Close to the right end, where the level number follows.
  std::vector<LineGroup> cols = twoPixelCells(r.Width(), on.Width(), 0, r.Width() - 3);
  static const std::vector<std::vector<std::string>> kGlyphs = {
      {"X..", "X..", "X..", "X..", "XXX"},            // L
      {"XXX", "X..", "XX.", "X..", "XXX"},            // E
      {"X.X", "X.X", "X.X", "X.X", ".X."},            // V
      {"XXX", "X..", "XX.", "X..", "XXX"},            // E
      {"X..", "X..", "X..", "X..", "XXX"},            // L
      {".X.X.", "XXXXX", ".X.X.", ".X.X.", "XXXXX"},  // #
  };
  constexpr int kGapCells = 2;
  std::vector<int> cellCols;  // source group index of each cell, right to left
  for (int g = static_cast<int>(cols.size()) - 1; g >= 0; --g)
    if (cols[static_cast<size_t>(g)].cell) cellCols.push_back(g);
  // inked[group][row group]: what each column group shows in each row group.
  std::vector<std::vector<bool>> inked(cols.size(), std::vector<bool>(rows.size(), false));
  size_t next = 0;
  for (auto glyph = kGlyphs.rbegin(); glyph != kGlyphs.rend(); ++glyph) {
    const int w = static_cast<int>((*glyph)[0].size());
    for (int u = 0; u < w; ++u) {
      const int g = cellCols.at(next + static_cast<size_t>(w - 1 - u));
      for (size_t row = 0; row < rows.size(); ++row)
        inked[static_cast<size_t>(g)][row] = (*glyph)[row][static_cast<size_t>(u)] == 'X';
    }
    next += static_cast<size_t>(w + kGapCells);
  }
  for (size_t g = 1; g + 1 < cols.size(); ++g)
    if (!cols[g].cell)
      for (size_t row = 0; row < rows.size(); ++row)
        inked[g][row] = inked[g - 1][row] && inked[g + 1][row];

  lettering::Ink ink;
  ink.w = r.Width();
  ink.h = r.Height();
  ink.capH = rows.back().first + rows.back().count;
  ink.on.assign(static_cast<size_t>(ink.w * ink.h), false);
  for (size_t g = 0; g < cols.size(); ++g)
    for (size_t row = 0; row < rows.size(); ++row)
      if (inked[g][row])
        for (int y = rows[row].first; y < rows[row].first + rows[row].count; ++y)
          for (int x = cols[g].first; x < cols[g].first + cols[g].count; ++x)
            ink.on[static_cast<size_t>(y * ink.w + x)] = true;
  Layer l(r.Width(), r.Height());
  // Two-pixel strokes would be half highlight: a plain green reads better at this size.
  lettering::Style style = lettering::panelStyle();
  style.highlight = mix(style.top, style.bottom, 0.3);
  lettering::paint(l, ink, 0, 0, style);
  commit(atlas, pal, l, r.Left, r.Top);
}

// A framed caption, letters centred. topRow leaves rows at the top black where the wreck
// strip above ends; the letters' rows start on a multiple of rowAlign from the rectangle's
// top, so a vertical stretch by 8/3 gives every unit the same height on screen.
void drawBanner(Indexed& atlas, const Palette& pal, const assets::Rect& r, int topRow,
                const std::string& words, int ux, int uy) {
  const int w = r.Width(), h = r.Height() - topRow;
  Layer l(w, h);
  paintThinFrame(l);
  const lettering::Ink ink = lettering::embolden(lettering::text(words, ux, uy), 1);
  const int x0 = (w - ink.w) / 2;
  int y0 = topRow + (h - ink.capH) / 2;
  y0 += (uy - y0 % uy) % uy;
  lettering::paint(l, ink, x0, y0 - topRow, lettering::bannerStyle());
  commit(atlas, pal, l, r.Left, r.Top + topRow);
}

void drawSpeedLabel(Indexed& atlas, const Palette& pal) {
  const assets::Rect& r = assets::kSpeedLabel;
  const int topRow = assets::kWreckStripBottom - r.Top;
  const int w = r.Width(), h = r.Height() - topRow;
  Layer l(w, h);
  paintThinFrame(l);
  // The panel shrinks this label; find where the gear digit lands in label pixels.
  const assets::Rect& on = assets::kSpeedLabelOnPanel;
  const double toSrc = static_cast<double>(r.Width()) / on.Width();
  const double digitL = (assets::kGearDigitLeft - on.Left) * toSrc;
  const double digitR = (assets::kGearDigitRight - on.Left) * toSrc;
  // Brackets just outside the digit, two pixels clear of it.
  const int leftInner = static_cast<int>(std::floor(digitL)) - 2;
  const int rightInner = static_cast<int>(std::ceil(digitR)) + 2;
  const int top = 4, bottom = h - 5;
  const Col grey = rgb(176, 176, 178), shade = rgb(98, 98, 100);
  auto put = [&](int x, int y, Col c) { l.at(x, y) = opaque(c); };
  for (int y = top; y <= bottom; ++y) {
    put(leftInner - 3, y, grey), put(leftInner - 2, y, shade);
    put(rightInner + 2, y, grey), put(rightInner + 3, y, shade);
  }
  for (int x = 0; x < 3; ++x) {
    put(leftInner - 3 + x, top, grey), put(leftInner - 3 + x, bottom, shade);
    put(rightInner + 1 + x, top, grey), put(rightInner + 1 + x, bottom, shade);
  }
  const lettering::Ink ink = lettering::text("s p e e d", 3, 2);
  const int roomL = 6, roomR = leftInner - 10;
  lettering::paint(l, ink, roomL + (roomR - roomL - ink.w) / 2, (h - ink.h) / 2,
                   lettering::panelStyle());
  commit(atlas, pal, l, r.Left, r.Top + topRow);
}

}  // namespace

void drawHud(Indexed& atlas, const Palette& pal) {
  drawDigits(atlas, pal);
  drawLevelLabel(atlas, pal);
  // Banners are shown stretched into a 160 x 80 box: units of 3 x 2 or 2 x 2 pixels come out
  // about 2.5 x 3 on screen; The End's 3 x 3 units come out 3.8 x 8.
  drawBanner(atlas, pal, assets::kBannerProblems, 0, "Problems?", 3, 2);
  drawBanner(atlas, pal, assets::kBannerGoodLuck, 0, "Good Luck!", 2, 2);
  drawBanner(atlas, pal, assets::kBannerTheEnd,
             assets::kWreckStripBottom - assets::kBannerTheEnd.Top, "The End...", 3, 3);
  drawSpeedLabel(atlas, pal);
}
