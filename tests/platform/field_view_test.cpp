#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include "platform/damage.h"
#include "platform/field_view.h"

namespace {

using platform::TDamage;
using platform::TDisplayMode;
using platform::TFieldView;
using platform::TPoint;
using platform::TRect;
using platform::TSize;

// A window never opens larger than the screen's usable area.
TEST(FieldViewTest, WindowFitsTheUsableArea) {
  struct Case {
    TSize usable;
    int asked;
    TSize size;
    int scale;
  };
  const Case cases[] = {
      {{1024, 768}, 0, {800, 600}, 1},    {{1024, 768}, 2, {800, 600}, 1},
      {{1920, 1050}, 3, {800, 600}, 1},   {{2560, 1400}, 2, {1600, 1200}, 2},
      {{2560, 1400}, 3, {1600, 1200}, 2}, {{3840, 2100}, 3, {2400, 1800}, 3},
      {{800, 600}, 1, {800, 600}, 1},     {{640, 480}, 1, {640, 480}, 0},
      {{1024, 560}, 2, {800, 560}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.usable.Width << "x" << c.usable.Height << " asked " << c.asked);
    TDisplayMode mode;
    mode.Windowed = true;
    mode.Scale = c.asked;
    const platform::TWindowFit fit = platform::FitWindow(c.usable, mode);
    EXPECT_EQ(fit.Size, c.size);
    EXPECT_EQ(fit.Scale, c.scale);
    EXPECT_EQ(fit.Fits(), c.scale == std::max(c.asked, 1));
  }
}

TEST(FieldViewTest, FullScreenScaleAndPlacement) {
  struct Case {
    TSize screen;
    int asked;
    int scale;
    TSize logical;
    TRect field;  // where the 800x600 field lands on the screen
  };
  const Case cases[] = {
      // The field as it always was: pixel for pixel, centred, cut off on a small screen.
      {{640, 480}, 0, 1, {640, 480}, {-80, -60, 720, 540}},
      {{640, 480}, 1, 1, {640, 480}, {-80, -60, 720, 540}},
      {{800, 600}, 0, 1, {800, 600}, {0, 0, 800, 600}},
      {{800, 600}, 1, 1, {800, 600}, {0, 0, 800, 600}},
      {{1024, 768}, 0, 1, {1024, 768}, {112, 84, 912, 684}},
      {{1366, 768}, 0, 1, {1366, 768}, {283, 84, 1083, 684}},
      {{1920, 1080}, 0, 1, {1920, 1080}, {560, 240, 1360, 840}},
      {{2560, 1440}, 0, 2, {1280, 720}, {480, 120, 2080, 1320}},
      {{2560, 1440}, 1, 1, {2560, 1440}, {880, 420, 1680, 1020}},
      {{3840, 2160}, 0, 3, {1280, 720}, {720, 180, 3120, 1980}},
      {{3840, 2160}, 2, 2, {1920, 1080}, {1120, 480, 2720, 1680}},
      // An odd width: the remainder of the division is split round the field.
      {{2561, 1441}, 0, 2, {1280, 720}, {480, 120, 2080, 1320}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.screen.Width << "x" << c.screen.Height << " asked " << c.asked);
    TDisplayMode mode;
    mode.Scale = c.asked;
    const TFieldView v = platform::FullScreenView(c.screen, mode);
    EXPECT_EQ(v.Num / v.Den, c.scale);
    EXPECT_EQ(v.Logical, c.logical);
    // The game centres the field in the screen it is told of.
    const int x = v.Logical.Width / 2 - 400;
    const int y = v.Logical.Height / 2 - 300;
    EXPECT_EQ(v.ToWindow({x, y, x + 800, y + 600}), c.field);
  }
}

TEST(FieldViewTest, WindowFitsTheWholeFieldCentred) {
  struct Case {
    TSize window;
    TRect field;
  };
  const Case cases[] = {
      {{800, 600}, {0, 0, 800, 600}},      // as opened
      {{1000, 650}, {100, 25, 900, 625}},  // larger, not yet twice: 1:1 in the middle
      {{1600, 1200}, {0, 0, 1600, 1200}},  // twice
      {{1700, 1300}, {50, 50, 1650, 1250}},
      {{400, 300}, {0, 0, 400, 300}},    // half
      {{640, 600}, {0, 60, 640, 540}},   // too narrow: shrunk to the width
      {{800, 300}, {200, 0, 600, 300}},  // too low: shrunk to the height
      {{1, 1}, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.Width << "x" << c.window.Height);
    const TFieldView v = platform::WindowView(c.window, {800, 600});
    EXPECT_EQ(v.Logical, (TSize{800, 600}));
    const TRect r = v.ToWindow({0, 0, 800, 600});
    EXPECT_EQ(r, c.field);
    EXPECT_LE(r.Right, c.window.Width);
    EXPECT_LE(r.Bottom, c.window.Height);
  }
}

std::vector<TRect> Sorted(std::vector<TRect> rects) {
  std::sort(rects.begin(), rects.end(), [](const TRect& a, const TRect& b) {
    return std::tie(a.Left, a.Top) < std::tie(b.Left, b.Top);
  });
  return rects;
}

TEST(DamageTest, MarksTilesAndGivesFewRectangles) {
  TDamage d;
  d.Reset(100, 70);  // tiles of 32: 4 columns (the last 4 px wide), 3 rows (the last 6 px high)
  EXPECT_EQ(d.Rects(), (std::vector<TRect>{{0, 0, 100, 70}}));
  d.Clear();
  EXPECT_TRUE(d.Empty());
  EXPECT_TRUE(d.Rects().empty());
  d.Mark({-10, -10, 0, 50});  // wholly off the left edge
  d.Mark({100, 0, 120, 10});  // wholly off the right edge
  EXPECT_TRUE(d.Empty());

  d.Mark({5, 5, 6, 6});        // one pixel: its tile
  d.Mark({33, 40, 70, 41});    // across two tiles of the second row
  d.Mark({96, 64, 200, 200});  // the clipped corner
  EXPECT_EQ(d.Rects(), (std::vector<TRect>{{0, 0, 32, 32}, {32, 32, 96, 64}, {96, 64, 100, 70}}));

  // The same run on rows below each other grows into one rectangle.
  d.Clear();
  d.Mark({40, 10, 60, 69});
  d.Mark({97, 40, 99, 50});
  EXPECT_EQ(Sorted(d.Rects()), (std::vector<TRect>{{32, 0, 64, 70}, {96, 32, 100, 64}}));

  TDamage other;
  other.Reset(100, 70);
  other.Clear();
  other.Mark({99, 0, 100, 1});
  d.Merge(other);
  EXPECT_EQ(Sorted(d.Rects()), (std::vector<TRect>{{32, 0, 64, 70}, {96, 0, 100, 64}}));
}

// Random frames through a view: copying only the changed rectangles onto
// the previous picture must give the same window as copying everything.
TEST(ViewPainterTest, CopyingWhatChangedEqualsCopyingAll) {
  struct Case {
    const char* name;
    TSize window;
    TFieldView view;
    TPoint at;
  };
  auto full = [](TSize screen, int scale) {
    TDisplayMode m;
    m.Scale = scale;
    m.Field = {96, 64};
    return platform::FullScreenView(screen, m);
  };
  const Case cases[] = {
      {"1:1, centred", {130, 90}, full({130, 90}, 1), {17, 13}},
      {"1:1, cut off", {80, 50}, full({80, 50}, 1), {-8, -7}},
      {"twice", {200, 140}, full({200, 140}, 2), {2, 3}},
      {"three times, cut off", {250, 150}, full({250, 150}, 3), {-7, -7}},
      {"shrunk", {70, 50}, platform::WindowView({70, 50}, {96, 64}), {0, 0}},
  };
  std::mt19937 rng(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t stride = static_cast<std::size_t>(c.window.Width) + 3;  // padded rows
    std::vector<std::uint32_t> partly(stride * c.window.Height, 0xDEAD);
    std::vector<std::uint32_t> wholly = partly;
    auto surface = [&](std::vector<std::uint32_t>& px) {
      return platform::TSurfacePixels{px.data(), static_cast<int>(stride * 4), c.window};
    };
    platform::TBitmap frame(96, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 96; ++x) frame.SetPixel(x, y, rng());
    platform::TViewPainter a;
    platform::TViewPainter b;
    a.Paint(frame, c.at.X, c.at.Y, nullptr, c.view, surface(partly));
    for (int round = 0; round < 20; ++round) {
      TDamage changed;
      changed.Reset(96, 64);
      changed.Clear();
      for (int n = 0; n < 3; ++n) {
        const int x = static_cast<int>(rng() % 96);
        const int y = static_cast<int>(rng() % 64);
        const TRect r{x, y, x + 1 + static_cast<int>(rng() % 20),
                      y + 1 + static_cast<int>(rng() % 20)};
        changed.Mark(r);
        for (int yy = r.Top; yy < std::min(r.Bottom, 64); ++yy)
          for (int xx = r.Left; xx < std::min(r.Right, 96); ++xx) frame.SetPixel(xx, yy, rng());
      }
      for (const TRect& r : changed.Rects())
        a.Paint(frame, c.at.X, c.at.Y, &r, c.view, surface(partly));
      b.Paint(frame, c.at.X, c.at.Y, nullptr, c.view, surface(wholly));
      ASSERT_EQ(partly, wholly) << "round " << round;
    }
    // Every window pixel the field covers shows the frame pixel the view names.
    const TRect field = c.view.ToWindow({c.at.X, c.at.Y, c.at.X + 96, c.at.Y + 64});
    for (int py = std::max(field.Top, 0); py < std::min(field.Bottom, c.window.Height); ++py) {
      for (int px = std::max(field.Left, 0); px < std::min(field.Right, c.window.Width); ++px) {
        const int fx = (px - c.view.Offset.X) * c.view.Den / c.view.Num - c.at.X;
        const int fy = (py - c.view.Offset.Y) * c.view.Den / c.view.Num - c.at.Y;
        ASSERT_EQ(wholly[static_cast<std::size_t>(py) * stride + px], frame.Pixel(fx, fy))
            << px << "," << py;
      }
    }
    // Outside the field nothing was touched.
    if (field.Left > 0) {
      EXPECT_EQ(wholly[static_cast<std::size_t>(std::max(field.Top, 0)) * stride], 0xDEADu);
    }
  }
}

}  // namespace

namespace {

// Of the tiles a frame drew on, only those that really differ from the
// frame shown before go to the window; the first frame goes whole.
TEST(ShownFrameTest, OnlyTilesThatDifferFromTheLastFrameShown) {
  platform::TShownFrame shown;
  platform::TBitmap frame(100, 70);
  frame.Fill(0x102030);
  TDamage drawn;
  drawn.Reset(100, 70);
  EXPECT_EQ(shown.Update(frame, nullptr).Rects(), (std::vector<TRect>{{0, 0, 100, 70}}));

  drawn.Clear();
  drawn.Mark({0, 0, 100, 70});  // drawn all over, the same as before
  EXPECT_TRUE(shown.Update(frame, &drawn).Empty());

  frame.SetPixel(99, 69, 1);  // the last pixel of the clipped corner tile
  frame.SetPixel(40, 0, 1);
  frame.SetPixel(5, 5, 1);  // changed, but not said to be
  drawn.Clear();
  drawn.Mark({32, 0, 100, 70});
  EXPECT_EQ(Sorted(shown.Update(frame, &drawn).Rects()),
            (std::vector<TRect>{{32, 0, 64, 32}, {96, 64, 100, 70}}));
  // The copy took the tiles it sent on, and only those.
  drawn.MarkAll();
  EXPECT_EQ(shown.Update(frame, &drawn).Rects(), (std::vector<TRect>{{0, 0, 32, 32}}));
}

}  // namespace
