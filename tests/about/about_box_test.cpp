/*
 * Tests the about box on the headless backend: how its picture's palette maps to a system colour
 * scheme, how the home-page address is shown, opened and located, and how the box answers keys,
 * clicks, pointer moves and its copy menu. The fixture builds one box and takes click points from
 * the bounds of its labels. Results are read from painted pixels and from backend state (the
 * cursor, the addresses opened, the clipboard).
 */
#include "about/about_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "about/color_map.h"
#include "assets/embedded.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"

namespace {

using about::TAboutBox;
using about::TColorScheme;
using platform::RGB;
using platform::TColor;
namespace vk = platform::vk;

constexpr TColor kWhite = RGB(255, 255, 255);
constexpr TColor kSilver = RGB(192, 192, 192);
constexpr TColor kGrey = RGB(128, 128, 128);
constexpr TColor kBlack = RGB(0, 0, 0);

// Five palette entries before and after MapSystemColors under `scheme`; the fifth is a colour no
// scheme names, and it must not change.
struct MappingCase {
  const char* name;
  TColorScheme scheme;
  std::array<TColor, 5> in;
  std::array<TColor, 5> out;
};

// The expectations encode this rule: each entry is compared with white, silver, grey and black in
// that order and replaced at each match, so a replacement is tested again only against the colours
// after it.
TEST(ColorMappingTest, MapsTheFourColoursInOrderAndTestsReplacedEntriesOn) {
  const TColor other = RGB(12, 34, 56);
  const MappingCase cases[] = {
      {"usual scheme leaves the table as it is",
       about::kUsualScheme,
       {kWhite, kSilver, kGrey, kBlack, other},
       {kWhite, kSilver, kGrey, kBlack, other}},
      {"another scheme",
       {RGB(255, 255, 224), RGB(212, 208, 200), RGB(64, 64, 64), RGB(0, 0, 128)},
       {kBlack, kGrey, kSilver, kWhite, other},
       {RGB(0, 0, 128), RGB(64, 64, 64), RGB(212, 208, 200), RGB(255, 255, 224), other}},
      {"a replaced white goes on through silver, grey and black",
       {kSilver, kGrey, kBlack, RGB(1, 2, 3)},
       {kWhite, kSilver, kGrey, kBlack, other},
       {RGB(1, 2, 3), RGB(1, 2, 3), RGB(1, 2, 3), RGB(1, 2, 3), other}},
      {"an entry is not tested again against colours before its match",
       {kBlack, kWhite, kSilver, kWhite},
       {kWhite, kSilver, kGrey, kBlack, other},
       {RGB(255, 255, 255), kWhite, kSilver, kWhite, other}},
  };
  for (const MappingCase& c : cases) {
    // The cases sit at index 100, so table[0], filled with `other` and untouched by every case,
    // checks that entries outside them stay as they are.
    std::array<TColor, 256> table{};
    table.fill(other);
    std::copy(c.in.begin(), c.in.end(), table.begin() + 100);
    about::MapSystemColors(table, c.scheme);
    for (std::size_t i = 0; i < c.in.size(); ++i)
      EXPECT_EQ(table[100 + i], c.out[i]) << c.name << ", entry " << i;
    EXPECT_EQ(table[0], other) << c.name;
  }
}

// The stored picture's palette index 0 is black. Under the usual scheme the box's bitmap equals a
// plain decode, and under a scheme whose black is navy every pixel of index 0 comes out navy.
TEST(ColorMappingTest, ThePictureFollowsTheSchemeFromTheStart) {
  platform::HeadlessBackend backend;
  const platform::TPalettedImage stored = platform::DecodeBmp8(assets::EmbeddedAsset("about.bmp"));
  ASSERT_EQ(stored.Palette[0], kBlack);

  TAboutBox usual(backend);
  const platform::TBitmap asDrawn = stored.ToBitmap();
  // 588 by 373 is the picture's size in pixels; the copy-menu test uses the same numbers as the
  // box's bounds.
  EXPECT_EQ(std::vector<TColor>(usual.Image1.Bitmap.Data(), usual.Image1.Bitmap.Data() + 588 * 373),
            std::vector<TColor>(asDrawn.Data(), asDrawn.Data() + 588 * 373));

  const TColor text = RGB(0, 0, 128);
  TAboutBox other(backend, {kWhite, kSilver, kGrey, text});
  int blackPixels = 0;
  for (int y = 0; y < 373; ++y) {
    for (int x = 0; x < 588; ++x) {
      // Only pixels stored with index 0 are checked, and the count proves there was at least one.
      if (stored.Indices[static_cast<std::size_t>(y) * 588 + x] != 0) continue;
      ++blackPixels;
      ASSERT_EQ(other.Image1.Bitmap.Pixel(x, y), text) << x << "," << y;
    }
  }
  EXPECT_GT(blackPixels, 0);
}

TEST(HomePageTest, ShownWithoutItsSchemeAndOpenedWithOne) {
  struct Case {
    const char* address;
    const char* shown;
    const char* opened;
  };
  const Case cases[] = {
      {"file:///usr/share/doc/vantor/playing.md", "/usr/share/doc/vantor/playing.md",
       "file:///usr/share/doc/vantor/playing.md"},
      {"https://example.org/vantor", "example.org/vantor", "https://example.org/vantor"},
      {"example.org/vantor", "example.org/vantor", "https://example.org/vantor"},
      {"a b://c", "a b://c", "https://a b://c"},  // not a scheme
      {"file:///C:/Games/Vantor/playing.txt", "C:/Games/Vantor/playing.txt",
       "file:///C:/Games/Vantor/playing.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(about::WithoutScheme(c.address), c.shown) << c.address;
    EXPECT_EQ(about::WithScheme(c.address), c.opened) << c.address;
  }
  EXPECT_EQ(about::HomePage(), VANTOR_HOMEPAGE);
}

// A file address gives way to the player's page of this install (installed under
// another prefix than the build was told), and where neither is there to
// the player's page beside the program (a run from the build tree); web addresses
// are never looked at.
TEST(HomePageTest, AFileNotThereGivesWayToThePlayersPageOfThisInstallOrBesideTheProgram) {
  const std::string configured = "file:///usr/local/share/doc/vantor/playing.md";
  const std::string installed = "/opt/p/share/doc/vantor/playing.md";
  const std::string beside = "/home/p/vantor/build/playing.md";
  struct Case {
    std::string configured;
    std::vector<std::string> present;
    std::string expected;
  };
  const Case cases[] = {
      {configured, {"/usr/local/share/doc/vantor/playing.md", beside}, configured},
      {configured, {installed, "/usr/local/share/doc/vantor/playing.md"}, "file://" + installed},
      {configured, {installed, beside}, "file://" + installed},
      {configured, {beside}, "file://" + beside},
      {configured, {}, configured},  // nothing better to offer
      {"https://example.org/vantor", {installed, beside}, "https://example.org/vantor"},
      // Nothing configured (the Windows release): only the page beside it.
      {"", {installed, beside}, "file://" + beside},
  };
  // Each case's `exists` is true only for the paths in `present`, so ExistingHomePage sees a file
  // system that holds just those.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configured + " with " + std::to_string(c.present.size()) + " present");
    auto exists = [&](const std::string& path) {
      return std::find(c.present.begin(), c.present.end(), path) != c.present.end();
    };
    EXPECT_EQ(about::ExistingHomePage(c.configured, installed, beside, exists), c.expected);
  }
  // With empty install and beside paths and nothing present, the configured address comes back
  // unchanged.
  EXPECT_EQ(about::ExistingHomePage(configured, "", "", [](const std::string&) { return false; }),
            configured);
}

// A box on the headless backend, with points on each of its parts.
class AboutBoxTest : public ::testing::Test {
 protected:
  // Integer midpoint of the rectangle, used as the point to click or hover on a part.
  platform::TPoint Centre(const platform::TRect& r) const {
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  platform::TPoint Link() const { return Centre(box.LinkLabel.Bounds); }
  platform::TPoint Notice() const { return Centre(box.Label4.Bounds); }
  // A point on the picture clear of both labels, which lie at x 216 or more and y 323 or more.
  static constexpr platform::TPoint kPicture{100, 100};

  // Press and release at the same point, since a press and a release on different parts make no
  // click.
  void Click(platform::TPoint p) {
    box.MouseDown(p.X, p.Y, false);
    box.MouseUp(p.X, p.Y);
  }
  // Pixels of the link's caption in its pressed colour, and in its normal one.
  std::pair<int, int> LinkInk() {
    platform::TBitmap client;
    box.Paint(client);
    int red = 0;
    int yellow = 0;
    const platform::TRect& r = box.LinkLabel.Bounds;
    for (int y = r.Top; y < r.Bottom; ++y) {
      for (int x = r.Left; x < r.Right; ++x) {
        const TColor c = client.Pixel(x, y);
        if (c == RGB(255, 0, 0)) ++red;
        if (c == RGB(255, 255, 0)) ++yellow;
      }
    }
    return {red, yellow};
  }

  // `backend` is declared before `box`, so it is constructed first and is there when the box's
  // constructor takes it.
  platform::HeadlessBackend backend;
  TAboutBox box{backend};
};

TEST_F(AboutBoxTest, LabelsLieInTheDarkCornerAndShowTheAddressWithoutScheme) {
  EXPECT_EQ(box.LinkLabel.Caption, about::WithoutScheme(VANTOR_HOMEPAGE));
  EXPECT_EQ(box.Label4.Caption, "\u00a9 2026 The Vantor developers \u00b7 GPL 3+");
  // The picture's dark corner starts at x 208 and 315 down; the text keeps 8 px inside it.
  for (const platform::TRect& r : {box.Label4.Bounds, box.LinkLabel.Bounds}) {
    EXPECT_GE(r.Left, 216);
    EXPECT_GE(r.Top, 323);
    EXPECT_LE(r.Right, 576);
    EXPECT_GT(r.Width(), 0);
  }
  // The notice sits above the link and overlaps it by at most one pixel row.
  EXPECT_LE(box.Label4.Bounds.Bottom, box.LinkLabel.Bounds.Top + 1);
}

// Each key gets a fresh box because the first key closes it; Shift, Control and Alt (vk::Menu)
// close it as the other keys do.
TEST_F(AboutBoxTest, AnyKeyClosesModifiersAlone) {
  for (const int key :
       {vk::Shift, vk::Control, vk::Menu, vk::Escape, vk::Space, int{'A'}, vk::F2}) {
    TAboutBox fresh(backend);
    fresh.KeyDown(key);
    EXPECT_TRUE(fresh.Closed()) << "key " << key;
  }
}

TEST_F(AboutBoxTest, OnlyAClickOnThePictureCloses) {
  Click(Notice());
  EXPECT_FALSE(box.Closed()) << "the notice takes no click";
  Click(Link());
  EXPECT_FALSE(box.Closed()) << "the link opens its address and leaves the box open";
  // Pressed on the picture, released on the notice: no click.
  box.MouseDown(kPicture.X, kPicture.Y, false);
  box.MouseUp(Notice().X, Notice().Y);
  EXPECT_FALSE(box.Closed());
  box.RightMouseDown(kPicture.X, kPicture.Y);
  EXPECT_FALSE(box.Closed()) << "the right button is no click";
  Click(kPicture);
  EXPECT_TRUE(box.Closed());
}

TEST_F(AboutBoxTest, LinkIsRedWhileHeldOnItAndAClickHandsTheAddressToTheSystem) {
  const auto [redIdle, yellowIdle] = LinkInk();
  EXPECT_EQ(redIdle, 0);
  // More than 30 yellow pixels shows the caption was drawn at all when the link is not pressed.
  EXPECT_GT(yellowIdle, 30);

  box.MouseMove(Link().X, Link().Y);
  // Over the link the backend's dialog cursor is a hand; off it, an arrow.
  EXPECT_EQ(backend.DialogCursor(), platform::TCursor::Hand);
  box.MouseDown(Link().X, Link().Y, false);
  const auto [redHeld, yellowHeld] = LinkInk();
  EXPECT_GT(redHeld, 30);
  EXPECT_EQ(yellowHeld, 0);

  // Dragged off, it is no longer pressed and releasing there opens nothing.
  box.MouseMove(kPicture.X, kPicture.Y);
  EXPECT_EQ(backend.DialogCursor(), platform::TCursor::Arrow);
  EXPECT_EQ(LinkInk().first, 0);
  box.MouseUp(kPicture.X, kPicture.Y);
  // After the press is dragged off the link, releasing away from it hands no address to the
  // system.
  EXPECT_TRUE(backend.OpenedURLs().empty());
  EXPECT_FALSE(box.Closed());

  box.MouseDown(Link().X, Link().Y, false);
  box.MouseUp(Link().X, Link().Y);
  // The full address, with its scheme, is what goes to the system, and the link returns to its
  // normal colour.
  EXPECT_EQ(backend.OpenedURLs(), std::vector<std::string>{about::WithScheme(VANTOR_HOMEPAGE)});
  EXPECT_EQ(LinkInk().first, 0);
  EXPECT_FALSE(box.Closed());
}

TEST_F(AboutBoxTest, RightClickOnTheLinkOffersCopy) {
  box.RightMouseDown(kPicture.X, kPicture.Y);
  EXPECT_FALSE(box.LinkMenu.Visible) << "only the link has the menu";

  // Alt, then C with Alt held: the menu's letter, not a key closing the box.
  box.RightMouseDown(Link().X, Link().Y);
  ASSERT_TRUE(box.LinkMenu.Visible);
  // Alt while the menu is up does not close the box, unlike Alt on a box with no menu showing.
  box.KeyDown(vk::Menu);
  box.KeyDown('C');
  EXPECT_FALSE(box.LinkMenu.Visible);
  EXPECT_FALSE(box.Closed());
  EXPECT_EQ(backend.GetClipboardText(), about::WithScheme(VANTOR_HOMEPAGE));

  // Esc takes the menu away and leaves the box; a click beside the menu too.
  backend.SetClipboardText("");
  box.RightMouseDown(Link().X, Link().Y);
  box.KeyDown(vk::Escape);
  EXPECT_FALSE(box.LinkMenu.Visible);
  box.RightMouseDown(Link().X, Link().Y);
  Click(kPicture);
  EXPECT_FALSE(box.LinkMenu.Visible);
  EXPECT_FALSE(box.Closed());
  EXPECT_EQ(backend.GetClipboardText(), "");

  // By keyboard as in the main menu: Enter alone picks nothing, Down lights
  // the entry, Enter then copies.
  box.RightMouseDown(Link().X, Link().Y);
  // Enter with no entry lit keeps the menu up and copies nothing.
  box.KeyDown(vk::Enter);
  EXPECT_TRUE(box.LinkMenu.Visible);
  EXPECT_EQ(backend.GetClipboardText(), "");
  box.KeyDown(vk::Down);
  EXPECT_TRUE(box.LinkMenu.Lit);
  box.KeyDown(vk::Enter);
  EXPECT_FALSE(box.LinkMenu.Visible);
  EXPECT_FALSE(box.Closed());
  EXPECT_EQ(backend.GetClipboardText(), about::WithScheme(VANTOR_HOMEPAGE));

  // A click on the entry copies.
  backend.SetClipboardText("");
  box.RightMouseDown(Link().X, Link().Y);
  // The frame's centre lies on the entry, and moving the pointer there lights it before the click.
  const platform::TRect& f = box.LinkMenu.Frame;
  const platform::TPoint entry{(f.Left + f.Right) / 2, (f.Top + f.Bottom) / 2};
  box.MouseMove(entry.X, entry.Y);
  EXPECT_TRUE(box.LinkMenu.Lit);
  Click(entry);
  EXPECT_EQ(backend.GetClipboardText(), about::WithScheme(VANTOR_HOMEPAGE));
  EXPECT_FALSE(box.Closed());
}

TEST_F(AboutBoxTest, CopyMenuIsDrawnInsideTheBoxWithItsLetterUnderlined) {
  box.RightMouseDown(Link().X, Link().Y);
  const platform::TRect f = box.LinkMenu.Frame;
  EXPECT_GE(f.Left, 0);
  EXPECT_GE(f.Top, 0);
  EXPECT_LE(f.Right, 588);
  EXPECT_LE(f.Bottom, 373);
  // A bottom at or above the pointer's y shows that the menu opened upward.
  EXPECT_LE(f.Bottom, Link().Y) << "no room below the link: the menu opens above the pointer";
  platform::TBitmap client;
  box.Paint(client);
  // The frame's corner pixel and the pixel just inside it must show the fixed colours the menu
  // draws its border and face in.
  EXPECT_EQ(client.Pixel(f.Left, f.Top), RGB(170, 172, 170));
  EXPECT_EQ(client.Pixel(f.Left + 1, f.Top + 1), RGB(12, 110, 26));
  // The underline: a row of full green under the C, and none under "opy".
  const int textLeft = f.Left + 1 + about::TLinkMenu::kCheckColumn - 1;
  // The width of "C" as the backend measures it with the font the test passes.
  const int cWidth = backend.TextExtent("C", {14, false, false}).Width;
  // The most pure-green pixels found in any one row between `from` and `to`, leaving out two rows
  // at the top and bottom for the border.
  auto greenRun = [&](int from, int to) {
    int best = 0;
    for (int y = f.Top + 2; y < f.Bottom - 2; ++y) {
      int run = 0;
      for (int x = from; x < to; ++x) run += client.Pixel(x, y) == RGB(40, 230, 60) ? 1 : 0;
      best = std::max(best, run);
    }
    return best;
  };
  // The underline fills the width of the C to within two pixels.
  EXPECT_GE(greenRun(textLeft, textLeft + cWidth), cWidth - 2);
  // Fewer than 20 in the 30 pixels after the C: "opy" has no underline, though strokes of that
  // green may still count.
  EXPECT_LT(greenRun(textLeft + cWidth + 1, textLeft + cWidth + 30), 20);
}

}  // namespace
