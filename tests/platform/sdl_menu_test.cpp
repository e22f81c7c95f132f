/*
 * Tests the menu layout functions and MenuTracker against the game's two-item menu, using a text
 * measure of 8 pixels per character. LayoutBar places the visible top items in a row. LayoutDrop
 * stacks one bar slot's entries below it. HitSlot, StepSelectable and FindMnemonic then work on
 * these slot vectors. MenuTracker takes key, mnemonic, mouse and Sync calls and answers each with
 * a MenuResult: Consumed says whether the menu took the input, Redraw asks for a repaint,
 * Uncovered says a closed drop-down revealed the area below it, and Clicked names the chosen item,
 * whose handler the caller runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input.h"
#include "platform/sdl/menu_tracker.h"

namespace platform::sdl {
namespace {

// Eight pixels a character keeps every rectangle easy to work out.
int Measure(std::string_view s) { return static_cast<int>(s.size()) * 8; }

// The game's menu, both bars shown, as when paused.
class MenuFixture : public testing::Test {
 protected:
  // Entries named "-" become separator slots. Only Continue and New Game get handlers, and each
  // appends its name to clicked. The pointer to Sound lets tests hide or grey an entry that sits
  // between two separators.
  MenuFixture() {
    TMenuItem& game = menu.Items.Add("Games1", "Game");
    game.Add("N1", "Continue", [this] { clicked += "Continue;"; });
    game.Add("NewGame1", "New Game", [this] { clicked += "New Game;"; });
    game.Add("N4", "Best Players");
    game.Add("N5", "-");
    sound = &game.Add("OptionSound", "Sound");
    game.Add("N2", "-");
    game.Add("exit1", "Exit");
    TMenuItem& about = menu.Items.Add("About1", "&?");
    about.Add("GamesAbout1", "About ... ");
  }

  const TMenuItem* Item(const char* name) { return menu.Items.Find(name); }
  // Maps null to "none" so that expectations and failure messages compare plain strings even when
  // nothing is lit.
  std::string Name(const TMenuItem* item) { return item == nullptr ? "none" : item->Name; }
  // Rebuilds the bar and the Game drop-down on every call, so Visible and Enabled changes made
  // just before are seen; a screen width of 1024 leaves room, so the drop-down is not shifted.
  std::vector<MenuSlot> GameDrop() {
    return LayoutDrop(LayoutBar(menu.Items, Measure, metrics)[0], Measure, metrics, 1024).Slots;
  }

  TMainMenu menu;
  MenuMetrics metrics;
  TMenuItem* sound = nullptr;
  std::string clicked;
};

using MenuLayoutTest = MenuFixture;

TEST_F(MenuLayoutTest, BarShowsVisibleItemsSideBySide) {
  auto bar = LayoutBar(menu.Items, Measure, metrics);
  ASSERT_EQ(bar.size(), 2u);
  // "Game" is 32 px of text plus padding; "?" follows directly.
  EXPECT_EQ(bar[0].Rect, (TRect{6, 0, 6 + 32 + 22, 26}));
  // The bar starts at x 6 and has no gaps: 6 + 32 + 22 = 60 is where "?" starts. The marking "&"
  // is not measured, so "&?" counts as one 8-pixel character.
  EXPECT_EQ(bar[1].Rect, (TRect{60, 0, 60 + 8 + 22, 26}));

  // Hidden items leave no gap: About1 moves left to the first position.
  menu.Items.Find("Games1")->Visible = false;
  bar = LayoutBar(menu.Items, Measure, metrics);
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_EQ(Name(bar[0].Item), "About1");
  EXPECT_EQ(bar[0].Rect.Left, 6);
}

TEST_F(MenuLayoutTest, HitTestingFindsTheItemUnderThePoint) {
  const auto bar = LayoutBar(menu.Items, Measure, metrics);
  const auto drop = GameDrop();
  struct Case {
    TPoint p;
    const std::vector<MenuSlot>* slots;
    std::string expected;
  };
  // Right and bottom edges are exclusive: x 59 is still Game, 60 is About, 90 is past About's
  // right edge, and y 26 is below the bar. Drop entries are 26 pixels tall starting at y 31, so N1
  // covers 31 to 56 and New Game starts at 57. Best Players ends at 109, so y 110 hits the
  // separator N5. y 30 falls in the frame's border and padding.
  const Case cases[] = {
      {{6, 0}, &bar, "Games1"},      {{59, 25}, &bar, "Games1"}, {{60, 10}, &bar, "About1"},
      {{89, 10}, &bar, "About1"},    {{90, 10}, &bar, "none"},   {{5, 10}, &bar, "none"},
      {{10, 26}, &bar, "none"},      {{10, 31}, &drop, "N1"},    {{10, 56}, &drop, "N1"},
      {{10, 57}, &drop, "NewGame1"}, {{10, 110}, &drop, "N5"},   {{10, 30}, &drop, "none"},
  };
  for (const Case& c : cases) {
    const int i = HitSlot(*c.slots, c.p);
    EXPECT_EQ(i < 0 ? "none" : (*c.slots)[i].Item->Name, c.expected) << c.p.X << "," << c.p.Y;
  }
}

TEST_F(MenuLayoutTest, DropDownStacksEntriesBelowItsItemAndStaysOnScreen) {
  sound->Visible = false;
  const auto bar = LayoutBar(menu.Items, Measure, metrics);
  const DropLayout drop = LayoutDrop(bar[0], Measure, metrics, 1024);
  std::vector<std::string> names;
  for (const MenuSlot& s : drop.Slots) names.push_back(s.Item->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"N1", "NewGame1", "N4", "N5", "N2", "exit1"}));
  // The hidden Sound entry gets no slot, and the frame starts exactly at the bar's bottom of 26.
  EXPECT_EQ(drop.Frame.Top, 26);
  EXPECT_EQ(drop.Slots[3].Rect.Height(), metrics.SeparatorHeight);
  EXPECT_EQ(drop.Slots[3].Rect.Top, drop.Slots[2].Rect.Bottom);
  EXPECT_EQ(drop.Frame.Bottom,
            drop.Slots.back().Rect.Bottom + metrics.DropPadY + metrics.DropBorder);

  // On a narrow screen a drop-down near the right edge moves left to fit.
  const DropLayout narrow = LayoutDrop(bar[1], Measure, metrics, 200);
  // The About drop-down, which starts at x 60, would pass a 200-pixel screen, so its frame is
  // moved left until its right edge is 200. Its slots stay inset by the border from the moved
  // frame.
  EXPECT_EQ(narrow.Frame.Right, 200);
  EXPECT_EQ(narrow.Slots[0].Rect.Left, narrow.Frame.Left + metrics.DropBorder);
}

TEST_F(MenuLayoutTest, StepSkipsSeparatorsAndGreyedEntriesAndWraps) {
  sound->Enabled = false;
  const auto drop = GameDrop();  // 0 Continue 1 New 2 Best 3 - 4 Sound(off) 5 - 6 Exit
  struct Case {
    int from, step, expected;
  };
  // Starting at -1, a step of +1 lands on the first entry and -1 on the last. From 2, +1 skips the
  // separator at 3, greyed Sound at 4 and the separator at 5, landing on 6. Stepping past either
  // end wraps around.
  for (const Case c : {Case{-1, 1, 0}, Case{-1, -1, 6}, Case{2, 1, 6}, Case{6, -1, 2},
                       Case{6, 1, 0}, Case{0, -1, 6}, Case{1, 1, 2}}) {
    EXPECT_EQ(StepSelectable(drop, c.from, c.step), c.expected) << c.from << " step " << c.step;
  }
  for (auto& item : menu.Items.Find("Games1")->Items()) item->Enabled = false;
  // With no selectable entry left, -1 comes back instead of an index.
  EXPECT_EQ(StepSelectable(GameDrop(), -1, 1), -1);
}

TEST_F(MenuLayoutTest, MnemonicIsTheMarkedLetterElseTheFirst) {
  const auto bar = LayoutBar(menu.Items, Measure, metrics);
  // "&?" marks "?" as About's letter. Game has no mark, so its first letter matches, and the
  // lowercase 'g' shows that case is ignored.
  EXPECT_EQ(FindMnemonic(bar, '?'), 1);
  EXPECT_EQ(FindMnemonic(bar, 'g'), 0);
  const auto drop = GameDrop();
  // Exit is the only entry starting with E. Separators and greyed entries match no letter.
  EXPECT_EQ(FindMnemonic(drop, 'E'), 6);
  EXPECT_EQ(FindMnemonic(drop, '-'), -1);
  sound->Enabled = false;
  EXPECT_EQ(FindMnemonic(GameDrop(), 'S'), -1);
}

class MenuTrackerTest : public MenuFixture {
 protected:
  // Declared in the derived class, so it is built after the fixture constructor has filled the
  // menu.
  MenuTracker tracker{menu, Measure};

  // Runs what the backend runs for a chosen item.
  void Click(const MenuResult& r) {
    if (r.Clicked != nullptr) r.Clicked->Click();
  }
};

TEST_F(MenuTrackerTest, KeyboardWalksBarAndDropDown) {
  // Entering from the keyboard lights the first bar item and shows the mnemonics, but opens no
  // drop-down.
  EXPECT_TRUE(tracker.ToggleKeyboard().Consumed);  // Alt or F10
  EXPECT_EQ(Name(tracker.BarHot()), "Games1");
  EXPECT_TRUE(tracker.ShowMnemonics());
  EXPECT_FALSE(tracker.DropOpen());

  tracker.KeyDown(vk::Down);  // Down opens with the first entry lit
  EXPECT_TRUE(tracker.DropOpen());
  EXPECT_EQ(Name(tracker.DropHot()), "N1");
  tracker.KeyDown(vk::Up);  // Up wraps to the last
  EXPECT_EQ(Name(tracker.DropHot()), "exit1");
  tracker.KeyDown(vk::Up);  // over the separator
  EXPECT_EQ(Name(tracker.DropHot()), "OptionSound");

  tracker.KeyDown(vk::Right);  // Right: the next drop-down, its first entry lit
  EXPECT_EQ(Name(tracker.BarHot()), "About1");
  EXPECT_EQ(Name(tracker.DropHot()), "GamesAbout1");
  // Right from the last bar item wraps to the first.
  tracker.KeyDown(vk::Right);
  EXPECT_EQ(Name(tracker.BarHot()), "Games1");

  // The wrap reopened Game with Continue lit, so one Down lights New Game.
  tracker.KeyDown(vk::Down);
  const MenuResult chosen = tracker.KeyDown(vk::Enter);
  EXPECT_EQ(Name(chosen.Clicked), "NewGame1");
  // Choosing closes the drop-down, reports the uncovered area and leaves the menu; the handler
  // only runs when the caller calls Click.
  EXPECT_TRUE(chosen.Uncovered);
  EXPECT_FALSE(tracker.Active());
  Click(chosen);
  EXPECT_EQ(clicked, "New Game;");
}

TEST_F(MenuTrackerTest, EscClosesOneLevelAtATime) {
  tracker.Mnemonic('G');
  ASSERT_TRUE(tracker.DropOpen());
  // Esc closes the open drop-down but keeps the bar active. A second Esc leaves the menu, and a
  // third is not consumed, so the game receives it.
  const MenuResult first = tracker.KeyDown(vk::Escape);
  EXPECT_TRUE(first.Uncovered);
  EXPECT_FALSE(tracker.DropOpen());
  EXPECT_TRUE(tracker.Active());  // still on the bar: keys stay with the menu
  tracker.KeyDown(vk::Escape);
  EXPECT_FALSE(tracker.Active());
  EXPECT_FALSE(tracker.KeyDown(vk::Escape).Consumed);  // now Esc is the game's again
}

TEST_F(MenuTrackerTest, GreyedEntriesAreSkippedAndCannotBeChosen) {
  sound->Enabled = false;
  tracker.Mnemonic('G');
  tracker.KeyDown(vk::Up);  // Exit
  tracker.KeyDown(vk::Up);  // past greyed Sound and both separators
  EXPECT_EQ(Name(tracker.DropHot()), "N4");
  // Greyed Sound cannot be chosen by its letter.
  EXPECT_EQ(tracker.Mnemonic('S').Clicked, nullptr);

  const DropLayout drop = tracker.Drop();
  const TRect r = drop.Slots[4].Rect;  // Sound
  const TPoint p{r.Left + 5, r.Top + 5};
  // Hovering or releasing over a greyed entry lights nothing, chooses nothing and keeps the
  // drop-down open.
  tracker.MouseMove(p);
  EXPECT_EQ(tracker.DropHot(), nullptr);
  EXPECT_EQ(tracker.MouseUp(p).Clicked, nullptr);
  EXPECT_TRUE(tracker.DropOpen());
}

TEST_F(MenuTrackerTest, MouseOpensHoversAndChooses) {
  const auto bar = tracker.Bar();
  const TPoint game{bar[0].Rect.Left + 3, 10};
  tracker.MouseMove(game);
  // Hover only lights the bar item; the menu turns active on the press.
  EXPECT_EQ(Name(tracker.BarHot()), "Games1");  // hot-tracked, not yet open
  EXPECT_FALSE(tracker.Active());

  EXPECT_TRUE(tracker.MouseDown(game).Consumed);
  EXPECT_TRUE(tracker.DropOpen());
  // Mnemonics are shown only when the menu was entered from the keyboard.
  EXPECT_FALSE(tracker.ShowMnemonics());
  EXPECT_EQ(tracker.MouseUp(game).Clicked, nullptr);  // releasing on the bar keeps it open

  const TRect cont = tracker.Drop().Slots[0].Rect;
  const TPoint p{cont.Left + 10, cont.Top + 10};
  // Moving onto a new entry changes the light, so the result asks for a redraw.
  EXPECT_TRUE(tracker.MouseMove(p).Redraw);
  EXPECT_EQ(Name(tracker.DropHot()), "N1");
  const MenuResult r = tracker.MouseUp(p);
  Click(r);
  EXPECT_EQ(clicked, "Continue;");
  EXPECT_FALSE(tracker.DropOpen());
}

TEST_F(MenuTrackerTest, HoveringAnotherBarItemSwitchesTheOpenDropDown) {
  const auto bar = tracker.Bar();
  tracker.MouseDown({bar[0].Rect.Left + 3, 10});
  const MenuResult r = tracker.MouseMove({bar[1].Rect.Left + 3, 10});
  EXPECT_EQ(Name(tracker.BarHot()), "About1");
  EXPECT_TRUE(tracker.DropOpen());
  // Switching drop-downs reports the old drop-down's area as uncovered.
  EXPECT_TRUE(r.Uncovered);
}

TEST_F(MenuTrackerTest, ClickOutsideOrOnTheOpenItemClosesAndUncovers) {
  const auto bar = tracker.Bar();
  const TPoint game{bar[0].Rect.Left + 3, 10};
  // Both a press outside the menu and a press on the already open item close it and are consumed,
  // so the game does not see the closing click.
  for (TPoint closeAt : {TPoint{600, 400}, game}) {
    tracker.MouseDown(game);
    ASSERT_TRUE(tracker.DropOpen());
    const MenuResult r = tracker.MouseDown(closeAt);
    EXPECT_TRUE(r.Consumed);
    EXPECT_TRUE(r.Uncovered);
    EXPECT_FALSE(tracker.Active());
  }
  EXPECT_FALSE(tracker.MouseDown({600, 400}).Consumed);  // the field's own click
}

TEST_F(MenuTrackerTest, AltQuestionMarkOpensHelpAndItsLetterChooses) {
  tracker.Mnemonic('?');
  EXPECT_EQ(Name(tracker.BarHot()), "About1");
  // Inside the open drop-down a letter chooses its entry at once, without Enter.
  EXPECT_EQ(Name(tracker.Mnemonic('A').Clicked), "GamesAbout1");
}

TEST_F(MenuTrackerTest, HidingTheBarWhileOpenResetsTheMenu) {
  tracker.Mnemonic('G');
  menu.Items.Find("Games1")->Visible = false;
  menu.Items.Find("About1")->Visible = false;
  // Sync picks up menu changes: with no visible bar items left, an open menu resets and there is
  // nothing to enter from the keyboard.
  const MenuResult r = tracker.Sync();
  EXPECT_TRUE(r.Uncovered);
  EXPECT_FALSE(tracker.Active());
  EXPECT_TRUE(tracker.Bar().empty());
  EXPECT_FALSE(tracker.ToggleKeyboard().Consumed);  // nothing to enter
}

TEST_F(MenuTrackerTest, LitEntryThatTheGameHidesLosesTheLight) {
  tracker.Mnemonic('G');
  tracker.KeyDown(vk::Up);
  tracker.KeyDown(vk::Up);
  ASSERT_EQ(Name(tracker.DropHot()), "OptionSound");
  sound->Visible = false;
  // Sync drops the light from a hidden entry but keeps the drop-down open.
  tracker.Sync();
  EXPECT_EQ(tracker.DropHot(), nullptr);
  EXPECT_TRUE(tracker.DropOpen());
}

}  // namespace
}  // namespace platform::sdl
