/*
 * Checks CentredOn, which places a box of a given size over an owner rectangle and keeps it inside
 * a usable area. Each case carries a name, and SCOPED_TRACE prints that name, so a failure shows
 * which situation broke: plain centring, an owner by an edge or partly off screen, a top panel, a
 * second screen, or an oversized box.
 */
#include <gtest/gtest.h>

#include "platform/sdl/dialog_place.h"

namespace platform::sdl {
namespace {

TEST(DialogPlaceTest, CentredOnTheOwnerAndKeptInsideTheUsableArea) {
  const TRect screen{0, 0, 1024, 768};
  struct Case {
    const char* what;
    TRect owner;
    TSize box;
    TRect area;
    TRect expected;
  };
  // Expected places centre on the owner by halving the leftover size, e.g. top 208 + (352 − 121) /
  // 2 = 323. They then slide back inside the area: a left of 633 plus 535 passes 1024, so left
  // becomes 489. A box bigger than the area keeps the area's top left corner, 0,32, and overflows
  // right and bottom.
  const Case cases[] = {
      {"over the Best Players dialog",
       {382, 208, 642, 560},
       {456, 121},
       screen,
       {284, 323, 740, 444}},
      {"an owner by the right edge",
       {800, 500, 1000, 700},
       {535, 153},
       screen,
       {489, 523, 1024, 676}},
      {"an owner by the bottom edge",
       {400, 700, 600, 768},
       {300, 200},
       screen,
       {350, 568, 650, 768}},
      {"an owner partly off the top left",
       {-300, -200, 100, 100},
       {300, 200},
       screen,
       {0, 0, 300, 200}},
      {"below a panel at the top",
       {0, 0, 1024, 60},
       {300, 200},
       {0, 32, 1024, 768},
       {362, 32, 662, 232}},
      {"on a second screen",
       {1124, 84, 1924, 684},
       {300, 200},
       {1024, 0, 2048, 768},
       {1374, 284, 1674, 484}},
      {"wider and taller than the area",
       {100, 100, 300, 300},
       {1200, 900},
       {0, 32, 1024, 768},
       {0, 32, 1200, 932}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CentredOn(c.owner, c.box, c.area), c.expected);
  }
}

}  // namespace
}  // namespace platform::sdl
