/*
 * Turns strings and digits into block-letter pixel masks and paints them with a vertical gradient,
 * a highlight and a shadow. Glyphs are rows of '#' looked up per character (or per digit), and
 * stamp scales each '#' into a ux by uy block of an Ink bitmap. embolden widens a finished bitmap,
 * and paint reads it back through Ink::at, which returns false off the bitmap, so neighbours past
 * the edges can be probed freely. Both styles are function-local statics handed out by reference.
 */
#include "art/lettering.h"

#include <map>
#include <stdexcept>

namespace lettering {

namespace {

// Rows from the cap top; lower-case letters start at row 2, descenders reach rows 7 and 8.
struct Glyph {
  // Offset in units from the cap top, so '.' at 6 sits on the last cap row.
  int firstRow;
  std::vector<const char*> rows;
};

// Built once on first call; text throws for any character missing from this map.
const std::map<char, Glyph>& glyphs() {
  static const std::map<char, Glyph> g = {
      {'P', {0, {"#####", "#...#", "#...#", "#####", "#....", "#....", "#...."}}},
      {'G', {0, {"#####", "#....", "#....", "#.###", "#...#", "#...#", "#####"}}},
      {'L', {0, {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}}},
      {'T', {0, {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}}},
      {'E', {0, {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}}},
      {'V', {0, {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}}},
      {'#', {0, {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}}},
      {'b', {0, {"#...", "#...", "####", "#..#", "#..#", "#..#", "####"}}},
      {'d', {0, {"...#", "...#", "####", "#..#", "#..#", "#..#", "####"}}},
      {'h', {0, {"#...", "#...", "####", "#..#", "#..#", "#..#", "#..#"}}},
      {'k', {0, {"#...", "#...", "#..#", "#.#.", "##..", "#.#.", "#..#"}}},
      {'l', {0, {"#", "#", "#", "#", "#", "#", "#"}}},
      {'c', {2, {"####", "#...", "#...", "#...", "####"}}},
      {'e', {2, {"####", "#..#", "####", "#...", "####"}}},
      {'m', {2, {"#####", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}}},
      {'n', {2, {"####", "#..#", "#..#", "#..#", "#..#"}}},
      {'o', {2, {"####", "#..#", "#..#", "#..#", "####"}}},
      {'p', {2, {"####", "#..#", "#..#", "#..#", "####", "#...", "#..."}}},
      {'r', {2, {"####", "#...", "#...", "#...", "#..."}}},
      {'s', {2, {"####", "#...", "####", "...#", "####"}}},
      {'u', {2, {"#..#", "#..#", "#..#", "#..#", "####"}}},
      {'?', {0, {"####", "...#", "...#", ".###", ".#..", "....", ".#.."}}},
      {'!', {0, {"#", "#", "#", "#", "#", ".", "#"}}},
      {'.', {6, {"#"}}},
      {' ', {0, {".."}}},
  };
  return g;
}

// digit indexes this directly with d, so d is expected to be 0..9; every digit is 5 rows of 5
// columns.
const char* const kDigits[10][5] = {
    {"#####", "#...#", "#...#", "#...#", "#####"}, {"###..", "..#..", "..#..", "..#..", "#####"},
    {"#####", "....#", "#####", "#....", "#####"}, {"#####", "....#", ".####", "....#", "#####"},
    {"#...#", "#...#", "#####", "....#", "....#"}, {"#####", "#....", "#####", "....#", "#####"},
    {"#####", "#....", "#####", "#...#", "#####"}, {"#####", "....#", "...#.", "..#..", "..#.."},
    {"#####", "#...#", "#####", "#...#", "#####"}, {"#####", "#...#", "#####", "....#", "#####"},
};

// Each '#' at row r, column c fills the block at (x0 + c*ux, y0 + r*uy); rows end at their own
// terminator, so they may differ in length, and the caller must size ink so every block fits.
void stamp(Ink& ink, int x0, int y0, int ux, int uy, const std::vector<const char*>& rows) {
  for (size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; rows[r][c]; ++c)
      if (rows[r][c] == '#')
        for (int y = 0; y < uy; ++y)
          for (int x = 0; x < ux; ++x)
            ink.on[(y0 + static_cast<int>(r) * uy + y) * ink.w + x0 + c * ux + x] = true;
}

}  // namespace

// Measures in a first pass and stamps in a second. For "Go": 'G' is 5 columns and 'o' is 4, so
// units = 6 + 5 = 11 and w = 10*ux; 'o' ends at row 2 + 5 = 7, so there is no descender and h =
// 7*uy. Adding 'p' (2 + 7 = 9 > 7) makes h = 9*uy.
Ink text(const std::string& s, int ux, int uy) {
  int units = 0;
  bool descends = false;
  for (char ch : s) {
    const auto it = glyphs().find(ch);
    if (it == glyphs().end()) throw std::invalid_argument(std::string("no block letter for ") + ch);
    // A glyph's width comes from its first row; one blank column follows each letter.
    units += static_cast<int>(std::string(it->second.rows[0]).size()) + 1;
    descends |= it->second.firstRow + static_cast<int>(it->second.rows.size()) > kCapUnits;
  }
  Ink ink;
  // Minus one drops the gap after the last letter.
  ink.w = (units - 1) * ux;
  ink.capH = kCapUnits * uy;
  ink.h = (kCapUnits + (descends ? 2 : 0)) * uy;
  ink.on.assign(static_cast<size_t>(ink.w) * ink.h, false);
  int pen = 0;
  for (char ch : s) {
    const Glyph& g = glyphs().at(ch);
    stamp(ink, pen * ux, g.firstRow * uy, ux, uy, g.rows);
    pen += static_cast<int>(std::string(g.rows[0]).size()) + 1;
  }
  return ink;
}

// capH equals the full height, so the gradient spans the whole digit.
Ink digit(int d, int ux, int uy) {
  Ink ink;
  ink.w = 5 * ux;
  ink.h = ink.capH = kDigitUnits * uy;
  ink.on.assign(static_cast<size_t>(ink.w) * ink.h, false);
  stamp(ink, 0, 0, ux, uy, std::vector<const char*>(kDigits[d], kDigits[d] + 5));
  return ink;
}

// An output pixel is on if the input pixel there or up to extra columns to its left is on; the
// loop stops at the first hit. With extra = 1, a stem in column 3 covers columns 3 and 4, and the
// extra width keeps the rightmost stem whole.
Ink embolden(const Ink& in, int extra) {
  Ink out = in;
  out.w = in.w + extra;
  out.on.assign(static_cast<size_t>(out.w) * out.h, false);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x)
      for (int k = 0; k <= extra && !out.on[y * out.w + x]; ++k)
        out.on[y * out.w + x] = in.at(x - k, y);
  return out;
}

// Panel and banner styles share colours and differ only in outline.
const Style& panelStyle() {
  static const Style s{rgb(150, 255, 140), rgb(0, 205, 20), rgb(200, 255, 190), rgb(6, 70, 12),
                       false};
  return s;
}
const Style& bannerStyle() {
  static const Style s{rgb(150, 255, 140), rgb(0, 205, 20), rgb(200, 255, 190), rgb(6, 70, 12),
                       true};
  return s;
}

// Loops one pixel beyond the ink on every side. Branch order matters: ink is painted first, the
// drop shadow goes only on blank pixels, and the outline only on blank pixels the shadow missed.
// put drops anything outside dst.
void paint(Layer& dst, const Ink& ink, int x0, int y0, const Style& st) {
  auto put = [&](int x, int y, Col c) {
    if (x0 + x >= 0 && y0 + y >= 0 && x0 + x < dst.w && y0 + y < dst.h)
      dst.at(x0 + x, y0 + y) = opaque(c);
  };
  for (int y = -1; y <= ink.h; ++y)
    for (int x = -1; x <= ink.w; ++x) {
      if (ink.at(x, y)) {
        // Top and left edges of strokes at least two pixels thick catch the light.
        const bool lit = (!ink.at(x, y - 1) && ink.at(x, y + 1)) ||
                         (!ink.at(x - 1, y) && ink.at(x + 1, y) && ink.at(x, y + 1));
        // Descender rows past capH clamp to 1 and take the bottom colour; with capH = 14, row 6
        // gets t = 6.5/14 ≈ 0.46.
        const double t = std::min(1.0, (y + 0.5) / ink.capH);
        put(x, y, lit ? st.highlight : mix(st.top, st.bottom, t));
      } else if (ink.at(x - 1, y - 1) || ink.at(x, y - 1) || ink.at(x - 1, y)) {
        put(x, y, st.shadow);
      } else if (st.outline && (ink.at(x + 1, y) || ink.at(x, y + 1) || ink.at(x + 1, y + 1) ||
                                ink.at(x - 1, y + 1) || ink.at(x + 1, y - 1))) {
        // The outline catches the remaining sides, at 60% of the shadow colour.
        put(x, y, st.shadow * 0.6);
      }
    }
}

}  // namespace lettering
