// Composed frames at chosen ticks of the stored runs, compared pixel for
// pixel with tests/golden/frames/. On a difference the frame, the stored
// one and the differing region are written under golden-diff/ in the
// test's folder. VANTOR_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/dtest.h"
#include "headless/headless_run.h"
#include "main/app.h"
#include "main/options.h"
#include "support/golden.h"
#include "support/png.h"

namespace {

namespace fs = std::filesystem;

// One wanted frame: the tick at which to take it and the free text from frames.list that names it
// in the failure trace.
struct Shot {
  long long tick;
  std::string what;
};

// Run name to the ticks wanted from it, from frames.list.
std::map<std::string, std::vector<Shot>> Wanted() {
  std::map<std::string, std::vector<Shot>> wanted;
  // A missing or unreadable frames.list leaves the stream failed, so the map comes back empty and
  // no run is instantiated.
  std::ifstream in(golden::Dir() / "frames.list");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string run;
    Shot shot;
    // Each line is the run name, the tick, then the rest of the line as the description; std::ws
    // drops the spaces between tick and description so they do not lead `what`.
    words >> run >> shot.tick;
    std::getline(words >> std::ws, shot.what);
    // Several lines may name the same run; their shots gather under it in file order, and a tick
    // listed twice gives two shots.
    wanted[run].push_back(shot);
  }
  return wanted;
}

// The stored file of a shot: run "demo" at tick 300 is "demo-300.png".
std::string FileName(const std::string& run, long long tick) {
  return run + "-" + std::to_string(tick) + ".png";
}

// The frame as stored: opaque where it differs from the backdrop, clear
// where the backdrop shows, so that a frame costs only what is drawn on it.
testpng::Image OverBackdrop(const platform::TBitmap& frame, const platform::TBitmap& backdrop) {
  // Filled row by row, four bytes per pixel, red, green, blue and alpha.
  testpng::Image image{frame.Width(), frame.Height(), {}};
  image.rgba.reserve(static_cast<std::size_t>(frame.Width() * frame.Height() * 4));
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      // The colour is taken as packed red, green and blue in bits 16-23, 8-15 and 0-7; each cast
      // keeps the low byte, so 0x00123456 becomes 0x12, 0x34, 0x56 with alpha 255.
      const platform::TColor c = frame.Row(y)[x];
      // A pixel equal to the backdrop is written as all four bytes zero, whatever was drawn there;
      // Whole puts the backdrop back into exactly those pixels.
      const bool same = c == backdrop.Row(y)[x];
      image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(same ? 0 : c >> 16),
                                           static_cast<std::uint8_t>(same ? 0 : c >> 8),
                                           static_cast<std::uint8_t>(same ? 0 : c),
                                           same ? std::uint8_t{0} : std::uint8_t{255}});
    }
  }
  return image;
}

// Undoes OverBackdrop for viewing: every pixel with alpha 0 takes the backdrop's colour and
// becomes opaque, and the others are kept as stored. The backdrop must be at least as large as the
// image.
testpng::Image Whole(const testpng::Image& stored, const platform::TBitmap& backdrop) {
  testpng::Image out = stored;
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      std::uint8_t* p = &out.rgba[static_cast<std::size_t>((y * out.width + x) * 4)];
      // Only alpha decides, so a clear pixel's colour bytes are ignored.
      if (p[3] != 0) continue;
      const platform::TColor c = backdrop.Row(y)[x];
      p[0] = static_cast<std::uint8_t>(c >> 16);
      p[1] = static_cast<std::uint8_t>(c >> 8);
      p[2] = static_cast<std::uint8_t>(c);
      p[3] = 255;
    }
  }
  return out;
}

class GoldenFrames : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenFrames, LookAsStored) {
  const std::string run = GetParam();
  // Wanted() rereads frames.list on every test; the run name came from that list, so it has at
  // least one shot.
  const std::vector<Shot> shots = Wanted()[run];
  const std::vector<std::string> args = golden::StoredArgs(run);
  ASSERT_FALSE(args.empty()) << "no stored run " << run;
  // The run is cut at the largest wanted tick: shots at 50 and 300 run the game for 300 ticks.
  long long last = 0;
  for (const Shot& s : shots) last = std::max(last, s.tick);

  std::map<long long, testpng::Image> taken;
  const platform::TBitmap* backdrop = nullptr;
  std::vector<std::string> argv = golden::Argv(args);
  std::string error;
  auto options = app::ParseOptions(argv, error);
  ASSERT_TRUE(options) << error;
  // Overrides whatever tick count the stored arguments give.
  options->ticks = last;
  std::ostringstream out;
  std::ostringstream err;
  platform::TBitmap backdropCopy;
  const int rc =
      app::RunHeadless(app::HeadlessRunOf(*options), app::PlayerDialogs(), out, err,
                       [&](long long tick, const game::TForm1& form) {
                         // The backdrop bitmap as it stands at tick 1 is kept to rebuild whole
                         // images after the run; each shot itself is compared with the backdrop of
                         // its own tick.
                         if (tick == 1) backdropCopy = form.Image4.Bitmap;
                         // A tick listed twice is captured twice into the same map entry.
                         for (const Shot& s : shots)
                           if (s.tick == tick)
                             taken[tick] = OverBackdrop(form.Scene->BackBuffer, form.Image4.Bitmap);
                       });
  // Fatal: with a failed run the captured frames cannot be trusted.
  ASSERT_EQ(rc, 0) << err.str();
  backdrop = &backdropCopy;

  const fs::path dir = golden::Dir() / "frames";
  const fs::path diffDir = fs::current_path() / "golden-diff";
  for (const Shot& s : shots) {
    SCOPED_TRACE(run + " tick " + std::to_string(s.tick) + ": " + s.what);
    // at() throws for a wanted tick the callback never saw, and gtest reports the exception as a
    // failure of this test.
    const testpng::Image& now = taken.at(s.tick);
    const fs::path path = dir / FileName(run, s.tick);
    // In update mode each frame is written as it is now and nothing is compared.
    if (golden::Updating()) {
      fs::create_directories(dir);
      testpng::Write(path.string(), now);
      continue;
    }
    const auto stored = testpng::Read(path.string());
    // Fatal, so the shots after a missing file are not checked either.
    ASSERT_TRUE(stored) << "cannot read " << path << " (scripts/update-golden.sh makes it)";
    ASSERT_EQ(stored->width, now.width);
    ASSERT_EQ(stored->height, now.height);
    // Identical bytes, including the clear backdrop pixels, mean the frame passes and nothing is
    // written.
    if (stored->rgba == now.rgba) continue;

    // The box around every differing pixel, written out three ways.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1, count = 0;
    for (int y = 0; y < now.height; ++y) {
      for (int x = 0; x < now.width; ++x) {
        const std::size_t i = static_cast<std::size_t>((y * now.width + x) * 4);
        // A pixel differs if any of its four bytes does.
        if (std::equal(&now.rgba[i], &now.rgba[i] + 4, &stored->rgba[i])) continue;
        ++count;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
    }
    fs::create_directories(diffDir);
    const std::string stem = (diffDir / (run + "-" + std::to_string(s.tick))).string();
    // Both sides are rebuilt over the backdrop so the written files show the whole scene rather
    // than only what was drawn.
    const testpng::Image wholeNow = Whole(now, *backdrop);
    const testpng::Image wholeStored = Whole(*stored, *backdrop);
    testpng::Write(stem + "-now.png", wholeNow);
    testpng::Write(stem + "-stored.png", wholeStored);
    // The box spans from the leftmost to the rightmost and topmost to bottommost differing pixel:
    // differences at (10,20) and (12,25) give a 3 by 6 region, though `count` may be smaller than
    // its area.
    testpng::Image region{right - left + 1, bottom - top + 1, {}};
    for (int y = top; y <= bottom; ++y) {
      // The region is cut from the current frame, not the stored one.
      const auto row = wholeNow.rgba.begin() + (y * now.width + left) * 4;
      region.rgba.insert(region.rgba.end(), row, row + region.width * 4);
    }
    testpng::Write(stem + "-region.png", region);
    ADD_FAILURE() << count << " pixels differ in (" << left << "," << top << ")-(" << right << ","
                  << bottom << "); see " << stem << "-{now,stored,region}.png";
  }
  // Update mode ends as skipped, so a rewrite never reads as a pass.
  if (golden::Updating()) GTEST_SKIP() << "rewrote the frames of " << run;
}

// Each run once, in the map's sorted order.
std::vector<std::string> Runs() {
  std::vector<std::string> runs;
  for (const auto& [run, shots] : Wanted()) runs.push_back(run);
  return runs;
}

INSTANTIATE_TEST_SUITE_P(Stored, GoldenFrames, ::testing::ValuesIn(Runs()),
                         [](const auto& info) { return golden::TestName(info.param); });

TEST(PngFileTest, WhatIsWrittenReadsBack) {
  testpng::Image image{3, 2, {}};
  // Twelve bytes per row of three pixels; the values 0 to 253 all fit a byte.
  for (int i = 0; i < 24; ++i) image.rgba.push_back(static_cast<std::uint8_t>(i * 11));
  const std::string path = (fs::path(::testing::TempDir()) / "vantor_png_test.png").string();
  testpng::Write(path, image);
  const auto back = testpng::Read(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgba, image.rgba);
  fs::remove(path);
}

}  // namespace
