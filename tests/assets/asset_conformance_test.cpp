// Checks the committed pictures and sounds against what the game reads from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "assets/asset_files.h"
#include "assets/sound_measure.h"

using asset_files::Bmp;
using asset_files::Rgb;
using asset_files::Wav;

namespace {

// Checks the committed bitmap and wave files against the layout, colours and levels that these
// tests expect of them. Pictures are read once into a shared cache of Bmp values and inspected
// either by palette index (at, where 0 is the black key) or by resolved colour; small helpers
// count non-black or green pixels in half-open rectangles. Atlas tests find sprite cells from the
// Strip table through cell(), while panel, caption and birth-frame tests map screen positions back
// to source pixels with truncating integer arithmetic. Sound tests read each wave afresh, compare
// header fields with a per-file table, then measure peaks, fades, drift, mix headroom and
// speaker-weighted loudness.
std::string assetPath(const std::string& name) {
  return std::string(VANTOR_SOURCE_DIR) + "/assets/" + name;
}

// Read once. A map, so references handed out stay valid as more are read.
const Bmp& picture(const std::string& name) {
  // Function-local static shared by every test in the binary; nothing is ever erased, so a
  // returned reference lives until the process exits.
  static std::map<std::string, Bmp> loaded;
  auto it = loaded.find(name);
  // On a miss readBmp runs once and emplace's iterator points at the new entry; later calls with
  // the same name find it and skip the read.
  if (it == loaded.end()) it = loaded.emplace(name, asset_files::readBmp(assetPath(name))).first;
  return it->second;
}
// Called inside many pixel loops; after the first call it costs only a map lookup.
const Bmp& atlas() { return picture("atlas.bmp"); }

// Half-open pixel rectangle: {0, 945, 160, 956} spans 160 columns and 11 rows.
struct Rect {
  int left, top, right, bottom;  // right and bottom exclusive
};

// Counts pixels whose palette index is not 0, that is anything but the black key; an empty
// rectangle (left >= right or top >= bottom) gives 0.
int nonBlackIn(const Bmp& b, Rect r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += b.at(x, y) != 0;
  return n;
}

// Green must exceed 150 and red and blue must each stay below half of green plus 40: for g = 200
// the limit is 140, so (100, 200, 100) counts and (150, 200, 100) does not.
bool isGreenInk(Rgb c) { return c.g > 150 && c.r < c.g / 2 + 40 && c.b < c.g / 2 + 40; }

// Same half-open walk as nonBlackIn but judged by colour, so a dark or grey pixel is not counted
// even though it is not the key.
int greenIn(const Bmp& b, Rect r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += isGreenInk(b.colour(x, y));
  return n;
}

// ---------------------------------------------------------------- file format

struct PictureCase {
  // Name under assets/; also the source of the test name.
  const char* file;
  // Height is compared as a signed value, so a negative (top-down) header height fails.
  int width, height;
};

class AssetPictureFormat : public testing::TestWithParam<PictureCase> {};

// Requires the 40-byte info header, one plane, 8 bits per pixel, no compression and a 256-entry
// colour table, so pixels start after 14 + 40 + 1024 = 1078 bytes.
TEST_P(AssetPictureFormat, IsUncompressedEightBitBottomUpWithFullColourTable) {
  const PictureCase& c = GetParam();
  const Bmp& b = picture(c.file);
  EXPECT_EQ(b.width, c.width);
  EXPECT_EQ(b.height, c.height) << "positive height means bottom-up rows";
  EXPECT_EQ(b.headerSize, 40u);
  EXPECT_EQ(b.planes, 1);
  EXPECT_EQ(b.bitCount, 8);
  EXPECT_EQ(b.compression, 0u);
  EXPECT_EQ(b.clrUsed, 256u);
  EXPECT_EQ(b.clrImportant, 256u);
  EXPECT_EQ(b.xPpm, 0u);
  EXPECT_EQ(b.yPpm, 0u);
  EXPECT_EQ(b.pixelOffset, 14u + 40u + 1024u);
  // Rows are padded to four bytes: width 89 gives (89 + 3) & ~3 = 92, width 588 stays 588.
  const uint32_t stride = (static_cast<uint32_t>(c.width) + 3) & ~3u;
  // The file must hold exactly the headers, colour table and padded rows; ok.bmp must be 1078 + 92
  // * 30 = 3838 bytes.
  EXPECT_EQ(b.actualFileSize, b.pixelOffset + stride * c.height);
  // The size field in the header must agree with the measured size as well.
  EXPECT_EQ(b.fileSize, b.actualFileSize);
}

INSTANTIATE_TEST_SUITE_P(
    AllPictures, AssetPictureFormat,
    testing::Values(PictureCase{"atlas.bmp", 384, 1440}, PictureCase{"birth.bmp", 160, 1422},
                    PictureCase{"backdrop.bmp", 800, 600}, PictureCase{"about.bmp", 588, 373},
                    PictureCase{"results.bmp", 260, 352}, PictureCase{"ok.bmp", 89, 30}),
    [](const auto& info) {
      // The name is the file name up to the first dot, so atlas.bmp becomes atlas; gtest requires
      // these names to be unique and alphanumeric.
      std::string n = info.param.file;
      return n.substr(0, n.find('.'));
    });

// ---------------------------------------------------------------- colour table

TEST(AssetPalette, IsIdenticalAcrossAtlasBirthBackdropAndAbout) {
  // Only these three are compared with the atlas; results.bmp and ok.bmp are not part of this
  // check.
  for (const char* f : {"birth.bmp", "backdrop.bmp", "about.bmp"})
    EXPECT_EQ(picture(f).palette, atlas().palette) << f;
}

TEST(AssetPalette, HasOneBlackAtZeroWhiteAndNoSystemGreys) {
  const auto& p = atlas().palette;
  // Entry 0 must be pure black and no other entry may be, which lets every other test treat index
  // 0 and black as the same thing.
  EXPECT_EQ(p[0], (Rgb{0, 0, 0}));
  for (int i = 1; i < 256; ++i) {
    EXPECT_NE(p[i], (Rgb{0, 0, 0})) << "entry " << i;
    EXPECT_NE(p[i], (Rgb{192, 192, 192})) << "entry " << i;
    EXPECT_NE(p[i], (Rgb{128, 128, 128})) << "entry " << i;
  }
  // White must appear at some index, any index.
  EXPECT_NE(std::find(p.begin(), p.end(), Rgb{255, 255, 255}), p.end());
}

TEST(AssetAboutPicture, UsesBlackForAboutATenthAndNeverWhite) {
  const Bmp& b = picture("about.bmp");
  int black = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      black += b.at(x, y) == 0;
      // ASSERT stops the test at the first white pixel; black is counted by index 0, which the
      // palette test ties to black.
      ASSERT_NE(b.colour(x, y), (Rgb{255, 255, 255})) << x << "," << y;
    }
  // Black share over 588 x 373 = 219324 pixels must lie strictly between 5% and 18%.
  const double share = static_cast<double>(black) / (b.width * b.height);
  EXPECT_GT(share, 0.05);
  EXPECT_LT(share, 0.18);
}

TEST(AssetAboutPicture, LabelCornerIsDarkBlue) {
  // Samples every third pixel over x 211 to 584 and y 318 to 369, so a thin line between samples
  // goes unseen; each sample needs blue above red by more than 15, above green by more than 10,
  // and below 140.
  const Bmp& b = picture("about.bmp");
  // Wide enough for both labels with 8 px to spare, from x 216 and row 323.
  for (int y = 318; y < 370; y += 3)
    for (int x = 211; x < 585; x += 3) {
      const Rgb c = b.colour(x, y);
      ASSERT_GT(c.b, c.r + 15) << x << "," << y;
      ASSERT_GT(c.b, c.g + 10) << x << "," << y;
      ASSERT_LT(c.b, 140) << x << "," << y;
    }
}

// ---------------------------------------------------------------- atlas sprites

struct Strip {
  const char* name;
  // Cells of size x size pixels start at row top and run left to right, columns per row, wrapping
  // down until frames cells are placed.
  int top, columns, size, frames;
};

// Every strip drawn with black as the transparent key.
const Strip kKeyedStrips[] = {
    {"ship", 0, 6, 64, 36},
    {"large rock", 384, 6, 64, 36},
    {"medium rock", 768, 12, 32, 36},
    {"small rock", 864, 24, 16, 24},
    {"explosion", 880, 6, 64, 6},
    {"wreck 1", 1088, 6, 64, 6},
    {"wreck 2", 1152, 6, 64, 6},
    {"wreck 3", 1216, 12, 32, 12},
    {"wreck 4", 1248, 12, 32, 12},
    {"wreck 5", 1280, 12, 32, 12},
    {"health prize", 1344, 12, 32, 12},
    {"weapon prize", 1376, 12, 32, 12},
    {"super-shot prize", 1408, 12, 32, 12},
};

// Frame n sits at column n % columns and row n / columns of its strip: medium rock frame 13 gives
// x = 32, y = 768 + 32 = 800, so {32, 800, 64, 832}.
Rect cell(const Strip& s, int n) {
  const int x = (n % s.columns) * s.size, y = s.top + (n / s.columns) * s.size;
  return {x, y, x + s.size, y + s.size};
}

TEST(AssetSprites, EveryKeyedCellHasBlackKeyPixelAndVisibleArt) {
  for (const Strip& s : kKeyedStrips)
    for (int n = 0; n < s.frames; ++n) {
      const Rect r = cell(s, n);
      // Bottom-left pixel of the cell, at bottom - 1 because bottom is exclusive, must be key
      // black.
      EXPECT_EQ(atlas().at(r.left, r.bottom - 1), 0) << s.name << " cell " << n;
      EXPECT_GT(nonBlackIn(atlas(), r), 0) << s.name << " cell " << n << " is empty";
    }
}

// Ship, large and medium rock need more than a fifth of the cell drawn: 64 * 64 / 5 = 819 pixels,
// or 32 * 32 / 5 = 204 after integer division.
TEST(AssetSprites, LargeSpritesFillTheirCellsReasonably) {
  // A real ship or rock covers a good part of its cell; a stray pixel does not.
  for (const Strip& s : {kKeyedStrips[0], kKeyedStrips[1], kKeyedStrips[2]})
    for (int n = 0; n < s.frames; ++n)
      EXPECT_GT(nonBlackIn(atlas(), cell(s, n)), s.size * s.size / 5) << s.name << " cell " << n;
}

TEST(AssetSprites, ShipPointsTheWayItsCellSays) {
  // A fighter is narrow at the nose and wide at the wings and engines: count ink in a band
  // ahead of the centre and one behind it, along the heading of the cell.
  struct Case {
    int cell, dx, dy;
  };
  // Cells 0, 9, 18 and 27 are a quarter of the 36-frame strip apart; dx, dy is the unit heading
  // expected for each, in the atlas's x, y axes.
  for (const Case c : {Case{0, 1, 0}, Case{9, 0, 1}, Case{18, -1, 0}, Case{27, 0, -1}}) {
    const Rect r = cell(kKeyedStrips[0], c.cell);
    int ahead = 0, behind = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        if (atlas().at(x, y) == 0) continue;
        // Signed distance of the pixel from the cell centre (32, 32) along the heading; for cell
        // 18 (dx = -1) a pixel at column offset 50 gives along = -18, counted behind.
        const int along = (x - r.left - 32) * c.dx + (y - r.top - 32) * c.dy;
        ahead += along >= 12 && along <= 22;
        behind += along <= -12 && along >= -22;
      }
    // Behind must hold more than twice the ink ahead: with 100 behind, ahead may be at most 49.
    EXPECT_LT(ahead * 2, behind) << "cell " << c.cell;
  }
}

// Luma with weights summing to 1, giving 0 to 255 for 8-bit channels; white gives 255.
double luma(Rgb c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// Measured over the drawn (non-key) pixels of every cell of a strip.
struct Legibility {
  // Refers to an entry of kKeyedStrips, which outlives every use.
  const Strip& strip;
  double minMeanLuma;     // bright enough to read over the nebula and the moons
  double maxShareLuma20;  // near-black pixels that vanish over a dark backdrop
  double maxShareDark48;  // pixels with every channel below 48: a dark fringe
};

TEST(AssetSprites, RocksAndPrizesAreBrightEnoughToFollowAndNoStripHasADarkFringe) {
  // Rocks and the weapon and super-shot prizes must average luma 85 and keep under 5% below 20,
  // while their fringe limit of 1.0 always passes; the explosion reverses this, with brightness
  // unchecked and at most 2% of pixels having all channels under 48.
  const Legibility kCases[] = {
      {kKeyedStrips[1], 85, 0.05, 1.0},  {kKeyedStrips[2], 85, 0.05, 1.0},
      {kKeyedStrips[3], 85, 0.05, 1.0},  {kKeyedStrips[4], 0, 1.0, 0.02},
      {kKeyedStrips[11], 85, 0.05, 1.0}, {kKeyedStrips[12], 85, 0.05, 1.0},
  };
  for (const Legibility& c : kCases) {
    double sum = 0;
    int drawn = 0, below20 = 0, dark = 0;
    for (int n = 0; n < c.strip.frames; ++n) {
      const Rect r = cell(c.strip, n);
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
          // Key pixels are skipped, so every average covers drawn art only.
          if (atlas().at(x, y) == 0) continue;
          const Rgb p = atlas().colour(x, y);
          ++drawn;
          sum += luma(p);
          below20 += luma(p) < 20;
          dark += p.r < 48 && p.g < 48 && p.b < 48;
        }
    }
    // Guards the divisions below: a strip that is all key stops here instead of dividing by zero.
    ASSERT_GT(drawn, 0) << c.strip.name;
    EXPECT_GE(sum / drawn, c.minMeanLuma) << c.strip.name;
    EXPECT_LE(static_cast<double>(below20) / drawn, c.maxShareLuma20) << c.strip.name;
    EXPECT_LE(static_cast<double>(dark) / drawn, c.maxShareDark48) << c.strip.name;
  }
}

TEST(AssetSprites, WeaponPrizeFillsAboutHalfItsCell) {
  const Strip& weapon = kKeyedStrips[11];
  int drawn = 0;
  for (int n = 0; n < weapon.frames; ++n) drawn += nonBlackIn(atlas(), cell(weapon, n));
  // Drawn pixels over 12 cells of 32 x 32 (12288 pixels) must lie between 40% and 60%, that is
  // 4916 to 7372 drawn.
  const double share = static_cast<double>(drawn) / (weapon.frames * weapon.size * weapon.size);
  EXPECT_GT(share, 0.4);
  EXPECT_LT(share, 0.6);
}

TEST(AssetSprites, ExplosionIsWideAtOnceAndSolidNotAMesh) {
  const Strip& blast = kKeyedStrips[4];
  // Frames 1 to 3 need a bounding box of 56 to 60 pixels each way inside the 64-pixel cell; frames
  // 0, 4 and 5 are exempt from this part.
  for (int n = 1; n <= 3; ++n) {
    const Rect r = cell(blast, n);
    // Bounds start inverted so the first ink pixel sets all four; an empty frame keeps them
    // inverted and its width, r.left - r.right + 1 = -63, fails.
    int left = r.right, right = r.left, top = r.bottom, bottom = r.top;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (atlas().at(x, y) != 0)
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
          bottom = std::max(bottom, y);
    EXPECT_GE(right - left + 1, 56) << "frame " << n;
    EXPECT_LE(right - left + 1, 60) << "frame " << n;
    EXPECT_GE(bottom - top + 1, 56) << "frame " << n;
    EXPECT_LE(bottom - top + 1, 60) << "frame " << n;
  }
  // A screen door: 2 x 2 squares drawn on one diagonal only.
  for (int n = 0; n < blast.frames; ++n) {
    const Rect r = cell(blast, n);
    int checkers = 0;
    for (int y = r.top; y + 1 < r.bottom; ++y)
      for (int x = r.left; x + 1 < r.right; ++x) {
        const bool a = atlas().at(x, y) != 0, b = atlas().at(x + 1, y) != 0,
                   c = atlas().at(x, y + 1) != 0, d = atlas().at(x + 1, y + 1) != 0;
        // A 2 x 2 block counts when its diagonals agree and its two top pixels differ, so exactly
        // one diagonal is drawn.
        checkers += a == d && b == c && a != b;
      }
    // Checker blocks must number fewer than a fiftieth of the drawn pixels: 2000 drawn allows at
    // most 39.
    EXPECT_LT(checkers, nonBlackIn(atlas(), r) / 50) << "frame " << n;
  }
}

TEST(AssetSprites, RockOutlinesChangeAsTheyTumble) {
  // A round ball turning shows the same silhouette in every frame; a craggy rock does not.
  for (const Strip& s : {kKeyedStrips[1], kKeyedStrips[2], kKeyedStrips[3]}) {
    int most = 0;
    for (int n = 1; n < s.frames; ++n) {
      // Each later frame is compared with frame 0 by key mask only; colours are ignored.
      const Rect a = cell(s, 0), b = cell(s, n);
      int differ = 0;
      for (int y = 0; y < s.size; ++y)
        for (int x = 0; x < s.size; ++x)
          differ +=
              (atlas().at(a.left + x, a.top + y) == 0) != (atlas().at(b.left + x, b.top + y) == 0);
      // Only the most different frame matters, so one strongly changed silhouette is enough to
      // pass.
      most = std::max(most, differ);
    }
    // More than a tenth of the cell must flip: over 409 pixels at size 64, 102 at 32 and 25 at 16.
    EXPECT_GT(most, s.size * s.size / 10) << s.name;
  }
}

// ---------------------------------------------------------------- panel glyphs

TEST(AssetPanelGlyphs, DigitInkStaysInsideItsRowsForEveryWindowThePanelReads) {
  // The panel reads rows 938-961 of each digit cell; only rows 945-955 may hold ink.
  for (int d = 0; d < 10; ++d) {
    // Digit d is the 16-column block starting at x = 16 * d, with rows 938 to 961 in the window
    // and 945 to 955 for ink.
    const Rect win{16 * d, 938, 16 * d + 16, 962};
    const Rect ink{16 * d, 945, 16 * d + 16, 956};
    // More than 8 green pixels in the ink rows, so every digit is actually drawn.
    EXPECT_GT(greenIn(atlas(), ink), 8) << "digit " << d;
    // The ink rows lie inside the window, so equal counts mean no non-key pixel sits in the other
    // 13 window rows.
    EXPECT_EQ(nonBlackIn(atlas(), win), nonBlackIn(atlas(), ink))
        << "digit " << d << " window has stray pixels";
  }
}

TEST(AssetPanelGlyphs, DigitsDifferFromEachOther) {
  for (int a = 0; a < 10; ++a)
    for (int b = a + 1; b < 10; ++b) {
      int diff = 0;
      for (int y = 945; y < 956; ++y)
        for (int x = 0; x < 16; ++x) diff += atlas().at(16 * a + x, y) != atlas().at(16 * b + x, y);
      // Each of the 45 pairs must differ in more than 6 pixels.
      EXPECT_GT(diff, 6) << a << " vs " << b;
    }
}

TEST(AssetPanelGlyphs, LevelLabelHasGreenInkAndNothingSpillsIntoItsWindow) {
  // More than 30 green pixels in the 76 x 16 label.
  EXPECT_GT(greenIn(atlas(), {164, 942, 240, 958}), 30);
  // Rows 942 and 943 must be blank; the explosion strip's single row of cells covers rows 880 to
  // 943, so its art would land here.
  EXPECT_EQ(nonBlackIn(atlas(), {164, 942, 240, 944}), 0)
      << "explosion cells reach the label window";
}

TEST(AssetPanelGlyphs, LevelLabelStrokesAreTwoScreenPixelsAfterTheStretch) {
  // The panel shows (164,942)-(240,958) on 100 x 20 screen pixels, each screen pixel showing
  // the source pixel its position truncates to. A stroke's cross-section, a run of at most
  // three pixels, must come out exactly two pixels either way.
  auto ink = [](int sx, int sy) {
    // Screen pixel (sx, sy) shows source column 164 + sx * 76 / 100 and row 942 + sy * 16 / 20,
    // truncated: sx = 3 gives 228 / 100 = 2, so column 166.
    return isGreenInk(atlas().colour(164 + sx * 76 / 100, 942 + sy * 16 / 20));
  };
  std::vector<int> runs;
  // Walks each line and records every run of consecutive ink; letting i reach inner, where on is
  // forced false, flushes a run that touches the far edge.
  auto collect = [&](int outer, int inner, bool across) {
    for (int o = 0; o < outer; ++o) {
      int run = 0;
      for (int i = 0; i <= inner; ++i) {
        const bool on = i < inner && (across ? ink(i, o) : ink(o, i));
        if (on) ++run;
        if (!on && run > 0) runs.push_back(run), run = 0;
      }
    }
  };
  // First 20 screen rows of 100 pixels each, then 100 screen columns of 20 pixels each.
  collect(20, 100, true);
  collect(100, 20, false);
  ASSERT_FALSE(runs.empty());
  // Runs longer than 3 are read as strokes seen lengthwise and skipped; any shorter run must be
  // exactly 2, so a one- or three-pixel cross-section fails.
  for (int run : runs)
    if (run <= 3) {
      EXPECT_EQ(run, 2);
    }
}

TEST(AssetPanelGlyphs, RowsBelowTheDigitsAreBlack) {
  // Rows 958 to 977 across the first 192 columns must hold no ink.
  EXPECT_EQ(nonBlackIn(atlas(), {0, 958, 192, 978}), 0);
}

TEST(AssetPanelGlyphs, LevelLabelSitsOnTheSameBaselineAsTheLevelDigitOnScreen) {
  // The panel copies the label (164,942)-(240,958) onto (650,15)-(750,35) and a digit's rows
  // 938-957 onto rows 10-29 unscaled; a screen row shows the source row it truncates to.
  auto lowestInkRow = [](int screenTop, int screenRows, int srcTop, int srcRows, Rect cols) {
    // Keeps the last screen row whose source row has green ink, so -1 means no ink; only cols.left
    // and cols.right are read.
    int lowest = -1;
    for (int y = 0; y < screenRows; ++y) {
      // For the label, screen row 34 (y = 19) shows 942 + 19 * 16 / 20 = 957; digit rows map one
      // to one, 938 + y.
      const int src = srcTop + y * srcRows / screenRows;
      if (greenIn(atlas(), {cols.left, src, cols.right, src + 1}) > 0) lowest = screenTop + y;
    }
    return lowest;
  };
  const int label = lowestInkRow(15, 20, 942, 16, {164, 0, 240, 0});
  // Every digit's lowest ink row on screen must equal the label's.
  for (int d = 0; d < 10; ++d)
    EXPECT_EQ(lowestInkRow(10, 20, 938, 20, {16 * d, 0, 16 * d + 16, 0}), label) << "digit " << d;
}

// ---------------------------------------------------------------- banners and label

struct Caption {
  const char* name;
  // Atlas rectangle read for the caption, half-open like every Rect.
  Rect rect;
};
const Caption kCaptions[] = {
    {"Problems?", {0, 1032, 192, 1086}},
    {"Good Luck!", {192, 1032, 320, 1086}},
    {"The End...", {0, 1309, 127, 1339}},
    {"speed", {127, 1311, 320, 1341}},
};

// Near-neutral grey: adjacent channels within 11 of each other and red above 40, so (100, 105,
// 110) counts and (30, 30, 30) is too dark.
bool isFrameGrey(Rgb c) { return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12 && c.r > 40; }

TEST(AssetCaptions, EachHasGreenTextInsideAGreyFrame) {
  for (const Caption& c : kCaptions) {
    const Rect r = c.rect;
    // Text is looked for 4 pixels in from each side, away from the frame.
    EXPECT_GT(greenIn(atlas(), {r.left + 4, r.top + 4, r.right - 4, r.bottom - 4}), 40) << c.name;
    int grey = 0;
    for (int y = r.top + 4; y < r.bottom - 4; ++y) grey += isFrameGrey(atlas().colour(r.left, y));
    // Samples only the left column over rows top + 4 to bottom - 5; for Problems? (54 rows tall)
    // at least 28 of its 46 samples must be grey.
    EXPECT_GT(grey, (r.bottom - r.top) / 2) << c.name << ": no frame along the left edge";
  }
}

TEST(AssetCaptions, TheEndStrokesSpanWholeThreeRowStepsSoTheStretchKeepsThemEven) {
  // Shown 80 rows tall from 30, every three rows become exactly eight on screen; rows inside
  // such a step must show the same letter shapes.
  const Rect r = kCaptions[2].rect;
  auto lettersIn = [&](int y) {
    std::vector<bool> row;
    // A row's shape is a mask of green above 150 across all but two pixels at each end.
    for (int x = r.left + 2; x < r.right - 2; ++x) row.push_back(atlas().colour(x, y).g > 150);
    return row;
  };
  for (int y = r.top + 5; y < r.bottom - 3; ++y) {
    // Rows top + 3k to top + 3k + 2 form one step; only pairs inside a step are compared, and the
    // pair crossing into the next step, such as top + 8 and top + 9, is skipped.
    if ((y + 1 - r.top) % 3 == 0) continue;
    EXPECT_EQ(lettersIn(y), lettersIn(y + 1)) << "rows " << y << " and " << y + 1;
  }
}

TEST(AssetCaptions, GearDigitSpotIsEmptyAndBracketed) {
  // The panel shrinks (127,1311)-(320,1341) onto (180,10)-(363,35) and draws the gear digit
  // on x 335..351; map those columns back into the label.
  auto toLabel = [](double panelX) { return 127 + (panelX - 180) * 193.0 / 183.0; };
  const int left = static_cast<int>(std::floor(toLabel(335))),
            right = static_cast<int>(std::ceil(toLabel(351)));
  // Columns 290 to 307 over rows 1316 to 1336 must be empty.
  EXPECT_EQ(nonBlackIn(atlas(), {left, 1316, right, 1337}), 0) << "something under the gear digit";
  auto greyColumns = [&](int x0, int x1) {
    int n = 0;
    for (int y = 1316; y < 1337; ++y)
      for (int x = x0; x < x1; ++x) n += isFrameGrey(atlas().colour(x, y));
    return n;
  };
  // Each bracket needs more than 15 grey pixels among the 6 x 21 = 126 just outside the empty
  // spot.
  EXPECT_GT(greyColumns(left - 6, left), 15) << "no left bracket";
  EXPECT_GT(greyColumns(right, right + 6), 15) << "no right bracket";
}

TEST(AssetAtlasLayout, EverythingOutsideTheReadRegionsIsBlack) {
  std::vector<Rect> used;
  for (const Strip& s : kKeyedStrips) {
    // Rows the strip occupies, rounded up, so a partly filled last row counts whole; the small
    // rock's 24 frames in 24 columns take one row.
    const int rows = (s.frames + s.columns - 1) / s.columns;
    used.push_back({0, s.top, s.columns * s.size, s.top + rows * s.size});
  }
  // Only the ink rows of the digits are allowed here, not the wider window the panel reads.
  used.push_back({0, 945, 160, 956});    // digits
  used.push_back({164, 942, 240, 958});  // level label
  for (const Caption& c : kCaptions)     // frames may overhang by two pixels
    used.push_back({c.rect.left, c.rect.top, c.rect.right + 2, c.rect.bottom + 2});
  const Bmp& b = atlas();
  int stray = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      if (b.at(x, y) == 0) continue;
      // A pixel is stray when no listed region holds it; regions may overlap.
      const bool inside = std::any_of(used.begin(), used.end(), [&](const Rect& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      });
      stray += !inside;
    }
  // Any non-key pixel outside every region fails, so new atlas art needs a region added here.
  EXPECT_EQ(stray, 0);
}

// ---------------------------------------------------------------- birth frames

TEST(AssetBirthFrames, EdgesMatchTheBackdropPixelForPixel) {
  const Bmp& birth = picture("birth.bmp");
  const Bmp& back = picture("backdrop.bmp");
  // Nine frames of 160 x 158 stacked down birth.bmp (9 * 158 = 1422 rows, its height), each
  // matched to the backdrop region starting at (300, 151).
  for (int f = 0; f < 9; ++f)
    for (int y = 0; y < 158; ++y)
      for (int x = 0; x < 160; ++x) {
        // Two-pixel border: x < 2 or x >= 158 across 160 columns, y < 2 or y >= 156 across 158
        // rows.
        const bool edge = x < 2 || y < 2 || x >= 158 || y >= 156;
        if (!edge) continue;
        // Compared by palette index, which is meaningful because both files must share one colour
        // table.
        ASSERT_EQ(birth.at(x, 158 * f + y), back.at(300 + x, 151 + y))
            << "frame " << f << " " << x << "," << y;
      }
}

TEST(AssetBirthFrames, LastFrameShowsTheUpwardShipCellWhereTheShipWillStand) {
  // The ship made after the last frame stands at field (348,198): frame offset (48,47).
  const Bmp& birth = picture("birth.bmp");
  const Bmp& back = picture("backdrop.bmp");
  // Cell 27, the one the heading test expects to point along (0, -1).
  const Rect ship = cell(kKeyedStrips[0], 27);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint8_t s = atlas().at(ship.left + x, ship.top + y);
      // Where the ship cell is key, the backdrop shows through at (348, 198) = (300 + 48, 151 +
      // 47).
      const uint8_t expect = s != 0 ? s : back.at(348 + x, 198 + y);
      // The last frame starts at row 158 * 8 = 1264.
      ASSERT_EQ(birth.at(48 + x, 158 * 8 + 47 + y), expect) << x << "," << y;
    }
}

TEST(AssetBirthFrames, EveryFrameDrawsSomethingAndTheyAllDiffer) {
  const Bmp& birth = picture("birth.bmp");
  const Bmp& back = picture("backdrop.bmp");
  std::vector<std::vector<uint8_t>> frames;
  for (int f = 0; f < 9; ++f) {
    std::vector<uint8_t> px;
    int changed = 0;
    for (int y = 0; y < 158; ++y)
      for (int x = 0; x < 160; ++x) {
        px.push_back(birth.at(x, 158 * f + y));
        // Changed means the index differs from the backdrop pixel beneath.
        changed += px.back() != back.at(300 + x, 151 + y);
      }
    EXPECT_GT(changed, 40) << "frame " << f;
    // Each frame is compared with all earlier ones, 36 pairs in all, so no two frames may be
    // identical.
    for (const auto& earlier : frames) EXPECT_NE(earlier, px) << "frame " << f;
    frames.push_back(std::move(px));
  }
}

TEST(AssetBirthFrames, RingsAreBlueWhiteLightNotGrey) {
  // Pixels the rings brighten clearly over the backdrop, away from the ship's own square.
  const Bmp& birth = picture("birth.bmp");
  const Bmp& back = picture("backdrop.bmp");
  int lit = 0, blue = 0;
  // Frames 0 to 7 only; the last frame is left out.
  for (int f = 0; f < 8; ++f)
    for (int y = 0; y < 158; ++y)
      for (int x = 0; x < 160; ++x) {
        // Skips the 64 x 64 square at (48, 47) where the ship cell is drawn in the last frame.
        if (x >= 48 && x < 112 && y >= 47 && y < 111) continue;
        const Rgb c = birth.colour(x, 158 * f + y);
        // Lit means luma at least 40 above the backdrop pixel beneath.
        if (luma(c) < luma(back.colour(300 + x, 151 + y)) + 40) continue;
        ++lit;
        blue += c.b >= c.r + 40;
      }
  ASSERT_GT(lit, 500);
  // More than 70% of lit pixels must be blue, with over 500 lit: 600 lit needs at least 421 blue.
  EXPECT_GT(blue, lit * 7 / 10);
}

TEST(AssetBackdrop, RocksStandOutAgainstTheBigMoon) {
  // Rocks drift across the big moon on the left; it must stay well darker than they are.
  const Bmp& back = picture("backdrop.bmp");
  double moon = 0;
  int moonPx = 0;
  for (int y = 200; y < 560; ++y)
    for (int x = 0; x < 250; ++x)
      if ((x - 70) * (x - 70) + (y - 380) * (y - 380) < 180 * 180) {
        moon += luma(back.colour(x, y));
        ++moonPx;
      }
  double rock = 0;
  int rockPx = 0;
  for (int n = 0; n < kKeyedStrips[1].frames; ++n) {
    const Rect r = cell(kKeyedStrips[1], n);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (atlas().at(x, y) != 0) {
          rock += luma(atlas().colour(x, y));
          ++rockPx;
        }
  }
  // Mean drawn large-rock luma must exceed 2.5 times the mean disc luma: a disc averaging 30 needs
  // rocks above 75.
  EXPECT_GT(rock / rockPx, 2.5 * moon / moonPx);
}

// ---------------------------------------------------------------- dialog pictures

TEST(AssetDialogPictures, ResultsHasBlackFieldInGreyFrameAndOkShowsGreenText) {
  const Bmp& r = picture("results.bmp");
  // Interior from column 12 to 247 and row 12 to 339 must be all key black.
  EXPECT_EQ(nonBlackIn(r, {12, 12, 248, 340}), 0);
  // Single sample points check the frames: (3, 100) in results and (1, 15) in ok.
  EXPECT_TRUE(isFrameGrey(r.colour(3, 100)));
  const Bmp& ok = picture("ok.bmp");
  EXPECT_TRUE(isFrameGrey(ok.colour(1, 15)));
  // More than 20 green pixels inside a 4-pixel margin of ok.bmp.
  EXPECT_GT(greenIn(ok, {4, 4, 85, 26}), 20);
}

// ---------------------------------------------------------------- sounds

struct SoundCase {
  const char* file;
  uint32_t rate;
  uint16_t bits;
  double seconds;
  // 16 for most effects and 18 for the large explosion; cbSize must read as 0 in every case.
  uint32_t fmtSize;
  double minPeak;  // levels follow the role: the shot and the small blast sit lower
};

class AssetSoundFormat : public testing::TestWithParam<SoundCase> {};

TEST_P(AssetSoundFormat, HeaderFormatAndLengthMatchTheBank) {
  const SoundCase& c = GetParam();
  const Wav w = asset_files::readWav(assetPath(std::string("sounds/") + c.file));
  EXPECT_EQ(w.riff, "RIFF");
  EXPECT_EQ(w.wave, "WAVE");
  EXPECT_EQ(w.fmtTag, "fmt ");
  EXPECT_EQ(w.fmtSize, c.fmtSize);
  EXPECT_EQ(w.cbSize, 0);
  EXPECT_EQ(w.formatTag, 1) << "PCM";
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.sampleRate, c.rate);
  EXPECT_EQ(w.bitsPerSample, c.bits);
  // Mono, so one block is one sample: 2 bytes at 16 bits, 1 at 8.
  EXPECT_EQ(w.blockAlign, c.bits / 8);
  // 11025 Hz at 16 bits and 22050 Hz at 8 bits both give 22050 bytes a second.
  EXPECT_EQ(w.byteRate, c.rate * c.bits / 8);
  EXPECT_EQ(w.dataTag, "data");
  // riffSize leaves out the 8 bytes of the RIFF tag and its own size field.
  EXPECT_EQ(w.riffSize + 8, w.actualFileSize);
  // The shot at 1.10 s and 22050 bytes a second should hold about 24255 data bytes, within 0.01 s,
  // about 220 bytes.
  EXPECT_NEAR(static_cast<double>(w.dataSize) / w.byteRate, c.seconds, 0.01);
}

TEST_P(AssetSoundFormat, IsLoudButUnclippedFadesAtBothEndsAndFrontLoaded) {
  const SoundCase& c = GetParam();
  const Wav w = asset_files::readWav(assetPath(std::string("sounds/") + c.file));
  // Needs more than 100 samples, which also keeps front() and back() below on a non-empty vector.
  ASSERT_GT(w.samples.size(), 100u);
  double peak = 0;
  for (double s : w.samples) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, c.minPeak) << "too quiet";
  EXPECT_LT(peak, 0.97) << "clipped or not normalised below full scale";
  // One quantisation step on the normalised scale, 1/128 at 8 bits or 1/32768 at 16, so the first
  // and last samples may be at most one step from zero.
  const double step = c.bits == 8 ? 1.0 / 128 : 1.0 / 32768;
  EXPECT_LE(std::fabs(w.samples.front()), step) << "click at start";
  EXPECT_LE(std::fabs(w.samples.back()), step) << "click at end";
  double early = 0, late = 0;
  // The second half gets the middle sample when the count is odd; first-half energy must exceed
  // twice the second's.
  const size_t half = w.samples.size() / 2;
  for (size_t i = 0; i < w.samples.size(); ++i)
    (i < half ? early : late) += w.samples[i] * w.samples[i];
  EXPECT_GT(early, late * 2) << "energy should come early";
}

// Ten effects, named effect0 to effect9 by their position in this list.
INSTANTIATE_TEST_SUITE_P(TenEffects, AssetSoundFormat,
                         testing::Values(SoundCase{"0_shot.wav", 11025, 16, 1.10, 16, 0.15},
                                         SoundCase{"1_level.wav", 11025, 16, 3.02, 16, 0.3},
                                         SoundCase{"2_arc.wav", 11025, 16, 2.46, 16, 0.35},
                                         SoundCase{"3_explode_large.wav", 11025, 8, 3.16, 18, 0.4},
                                         SoundCase{"4_explode_medium.wav", 11025, 8, 1.00, 16, 0.3},
                                         SoundCase{"5_explode_small.wav", 11025, 8, 0.76, 16, 0.2},
                                         SoundCase{"6_thrust.wav", 11025, 8, 1.35, 16, 0.35},
                                         SoundCase{"7_turn.wav", 22050, 8, 0.89, 16, 0.7},
                                         SoundCase{"8_wreck.wav", 22050, 16, 1.92, 16, 0.45},
                                         SoundCase{"9_prize.wav", 11025, 8, 0.87, 16, 0.28}),
                         [](const auto& info) { return "effect" + std::to_string(info.index); });

// Largest absolute sample; 0 for an empty vector.
double peakOf(const std::vector<double>& s) {
  double p = 0;
  for (double v : s) p = std::max(p, std::fabs(v));
  return p;
}
// Amplitude ratio in decibels: a ratio of 2 gives about 6.02 dB.
double dbBelow(double loud, double quiet) { return 20 * std::log10(loud / quiet); }

TEST(AssetSounds, EightBitEffectsEndInSilenceNotABuzzOnTheLowestStep) {
  for (const char* f : {"3_explode_large.wav", "4_explode_medium.wav", "5_explode_small.wav",
                        "6_thrust.wav", "7_turn.wav", "9_prize.wav"}) {
    const Wav w = asset_files::readWav(assetPath(std::string("sounds/") + f));
    // Guards the list: every file here must be 8-bit.
    ASSERT_EQ(w.bitsPerSample, 8) << f;
    // The last fifth, from index size * 4 / 5, must be exactly zero.
    const size_t from = w.samples.size() * 4 / 5;
    for (size_t i = from; i < w.samples.size(); ++i)
      ASSERT_EQ(w.samples[i], 0.0) << f << " sample " << i;
  }
}

TEST(AssetSounds, ShotAndBlastsHaveNoDcOrSubsonicDrift) {
  // The mean over any 40 ms (one period of 25 Hz) stays near zero: no offset, no rumble a
  // speaker only pushes air with.
  for (const char* f :
       {"0_shot.wav", "3_explode_large.wav", "4_explode_medium.wav", "5_explode_small.wav"}) {
    const Wav w = asset_files::readWav(assetPath(std::string("sounds/") + f));
    // Window of sampleRate / 25 samples: 441 at 11025 Hz.
    const size_t n = w.sampleRate / 25;
    ASSERT_GT(w.samples.size(), n) << f;
    double sum = 0, worst = 0;
    for (size_t i = 0; i < w.samples.size(); ++i) {
      sum += w.samples[i];
      // Running sum: adds the new sample and drops the one n back, so sum always covers the last n
      // samples.
      if (i >= n) sum -= w.samples[i - n];
      // Only full windows are scored, the first at i = n - 1; the worst window mean must stay
      // under 0.05.
      if (i + 1 >= n) worst = std::max(worst, std::fabs(sum) / n);
    }
    EXPECT_LT(worst, 0.05) << f;
  }
}

TEST(AssetSounds, ShotIsShortAndTenVolleysMixBelowFullScale) {
  const Wav shot = asset_files::readWav(assetPath("sounds/0_shot.wav"));
  const double peak = peakOf(shot.samples);
  size_t last = 0;
  for (size_t i = 0; i < shot.samples.size(); ++i)
    if (std::fabs(shot.samples[i]) > 0.01 * peak) last = i;
  // At 11025 Hz, 0.15 to 0.20 s means last between 1653 and 2204.
  const double sounding = static_cast<double>(last + 1) / shot.sampleRate;
  EXPECT_GE(sounding, 0.15);
  EXPECT_LE(sounding, 0.20) << "a longer shot smears into the next volley";
  // Volleys come every third 34 ms tick; each plays its own copy.
  const size_t gap = static_cast<size_t>(std::lround(0.102 * shot.sampleRate));
  // Ten copies, copy k starting at k * gap, so the buffer is the shot length plus nine gaps.
  std::vector<double> mix(shot.samples.size() + 9 * gap, 0.0);
  for (size_t k = 0; k < 10; ++k)
    for (size_t i = 0; i < shot.samples.size(); ++i) mix[k * gap + i] += shot.samples[i];
  EXPECT_LT(peakOf(mix), 0.97);
}

TEST(AssetSounds, LevelsFollowTheRole) {
  auto peak = [](const char* f) {
    return peakOf(asset_files::readWav(assetPath(std::string("sounds/") + f)).samples);
  };
  const double large = peak("3_explode_large.wav"), medium = peak("4_explode_medium.wav"),
               small = peak("5_explode_small.wav"), shot = peak("0_shot.wav");
  EXPECT_GT(large, medium);
  EXPECT_GT(medium, small);
  // Large over small must be 6 dB within 1, an amplitude ratio of about 1.78 to 2.24.
  EXPECT_NEAR(dbBelow(large, small), 6.0, 1.0);
  // The shot must sit 6 to 8 dB under the large blast, a ratio of about 2.0 to 2.51.
  EXPECT_GE(dbBelow(large, shot), 6.0) << "the shot plays most often";
  EXPECT_LE(dbBelow(large, shot), 8.0);
}

TEST(AssetSounds, LoudnessThroughASmallSpeakerFollowsWhatMatters) {
  // Losing the ship above a large rock, above the level chime, above a prize.
  auto loudness = [](const char* f) {
    const Wav w = asset_files::readWav(assetPath(std::string("sounds/") + f));
    return sound_measure::loudnessThroughSmallSpeaker(w.samples, w.sampleRate);
  };
  const char* kOrder[] = {"8_wreck.wav", "3_explode_large.wav", "1_level.wav", "9_prize.wav"};
  // Three comparisons of neighbours in kOrder; equal loudness passes.
  for (int i = 0; i + 1 < 4; ++i)
    EXPECT_GE(loudness(kOrder[i]), loudness(kOrder[i + 1])) << kOrder[i] << " vs " << kOrder[i + 1];
}

TEST(AssetSounds, WreckWeighsWhereASmallSpeakerCanPlayIt) {
  const Wav w = asset_files::readWav(assetPath("sounds/8_wreck.wav"));
  using sound_measure::energyShareAbove;
  // The value returned for 80 must exceed 0.9, and the value for 150 must exceed the value for 600
  // by more than 0.4.
  EXPECT_GT(energyShareAbove(w.samples, w.sampleRate, 80), 0.9) << "rumble under 80 Hz";
  EXPECT_GT(energyShareAbove(w.samples, w.sampleRate, 150) -
                energyShareAbove(w.samples, w.sampleRate, 600),
            0.4)
      << "too little between 150 and 600 Hz";
}

TEST(AssetSounds, AreAllDifferent) {
  std::vector<std::vector<uint8_t>> seen;
  for (const char* f :
       {"0_shot.wav", "1_level.wav", "2_arc.wav", "3_explode_large.wav", "4_explode_medium.wav",
        "5_explode_small.wav", "6_thrust.wav", "7_turn.wav", "8_wreck.wav", "9_prize.wav"}) {
    std::vector<uint8_t> bytes = asset_files::readAll(assetPath(std::string("sounds/") + f));
    // Drops the first 44 bytes, a header with a 16-byte fmt chunk; for the large blast's 18-byte
    // fmt chunk two header bytes stay in the compared data.
    bytes.erase(bytes.begin(), bytes.begin() + 44);
    // Each file's remaining bytes must differ from every earlier file's, 45 comparisons across the
    // ten files.
    for (const auto& s : seen) EXPECT_NE(s, bytes) << f;
    seen.push_back(std::move(bytes));
  }
}

}  // namespace
