#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/widgets/message_window.h"
#include "platform/widgets/paint.h"
#include "results/fdresult.h"
#include "score_fixture.h"
#include "support/fdresult_probe.h"
#include "support/png.h"

namespace {

using results::TfdResult;
using Probe = results::TfdResultProbe;
using Rows = std::vector<std::pair<std::string, std::string>>;
namespace vk = platform::vk;

std::string Stored(const Rows& rows) {
  std::string text = "[USES]\n";
  for (const auto& [name, score] : rows) text += name + "=" + score + "\n";
  return text;
}

// Ten stored scores, 200 down to 110.
Rows TenStored() {
  Rows rows;
  for (int i = 0; i < 10; ++i)
    rows.emplace_back("p" + std::to_string(i), std::to_string(200 - 10 * i));
  return rows;
}

// Leaves a picture of the dialog beside the test, to be looked at.
void WritePicture(const std::string& path, const platform::TBitmap& b) {
  testpng::Image image{b.Width(), b.Height(), {}};
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      const platform::TColor c = b.Pixel(x, y);
      image.rgba.insert(image.rgba.end(),
                        {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                         static_cast<std::uint8_t>(c), 255});
    }
  }
  testpng::Write(path, image);
}

// The dialog as ShowBestPlayers opens it, on the headless backend.
class BestPlayersTest : public ::testing::Test {
 protected:
  TfdResult& Open(int score, const std::optional<std::string>& file = std::nullopt) {
    if (file) WriteBytes(path_, *file);
    dialog_ = std::make_unique<TfdResult>(&backend_, path_);
    dialog_->PendingScore = score;
    dialog_->Ranking = std::make_unique<results::TSizeList>();
    dialog_->FillTable();
    dialog_->FocusFirstControl();
    return *dialog_;
  }
  void Key(int code, platform::TShiftState shift = {}) {
    backend_.SetKeyModifiers(shift);
    dialog_->KeyDown(code);
    backend_.SetKeyModifiers({});
  }
  void Click(int x, int y) {
    dialog_->MouseDown(x, y, false);
    dialog_->MouseUp(x, y);
  }
  void ClickOk() { Click(120, 320); }
  void TypeName(const std::string& name) {
    Key('A', {false, true, false});
    Key(vk::Backspace);
    dialog_->TextInput(name);
  }
  std::string FileBytes() const { return ReadBytes(path_); }

  TempDir dir_;
  std::string path_ = dir_.File();
  platform::HeadlessBackend backend_;
  std::unique_ptr<TfdResult> dialog_;
};

TEST_F(BestPlayersTest, FillTableDecidesTheEntryState) {
  struct Case {
    const char* what;
    std::optional<std::string> file;
    int score;
    Rows rows;
    int qualifyingRow;
    std::string box;
    bool enabled;
  };
  Rows ten = TenStored();
  Rows twelve = ten;
  twelve.emplace_back("low1", "5");
  twelve.emplace_back("low2", "4");
  const Case cases[] = {
      {"menu on no file", std::nullopt, 0, {}, -1, "Your score - 0", false},
      {"first score on no file", std::nullopt, 120, {{"No name", "120"}}, 0, "No name", true},
      {"missed: ten better", Stored(ten), 100, ten, -1, "", false},
      {"negative score", Stored({{"a", "1"}}), -5, {{"a", "1"}}, -1, "", false},
      {"more than ten: the ten best", Stored(twelve), 0, ten, -1, "Your score - 0", false},
      {"bad value shown as 0", Stored({{"a", "zz"}}), 0, {{"a", "0"}}, 0, "Your score - 0", false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(path_);
    TfdResult& d = Open(c.score, c.file);
    EXPECT_EQ(d.ShownRows(), c.rows) << c.what;
    EXPECT_EQ(d.QualifyingRow, c.qualifyingRow) << c.what;
    EXPECT_EQ(d.Edit1.Text(), c.box) << c.what;
    EXPECT_EQ(d.Edit1.Enabled, c.enabled) << c.what;
    EXPECT_EQ(Probe::NameBoxFocused(d), c.enabled) << c.what;
    EXPECT_EQ(d.StringGrid1.Cells(0, 0), "Results");
    EXPECT_EQ(d.Edit1.Items.size(), c.rows.size()) << c.what;
  }
}

TEST_F(BestPlayersTest, ScoreTyingTheTenthRowReachesTheTable) {
  TfdResult& d = Open(110, Stored(TenStored()));
  // Whether "No name" sorts above or below the other 110, the tenth row ties.
  EXPECT_EQ(d.QualifyingRow, 9);
  EXPECT_EQ(d.Edit1.Text(), "No name");
  EXPECT_TRUE(d.Edit1.Enabled);
}

TEST_F(BestPlayersTest, EnterStoresNoNameThenTheBoxShowsThePrompt) {
  TfdResult& d = Open(120);
  // Told as the name goes in, while the dialog stays open; once.
  std::vector<std::string> told;
  d.OnStored = [&] { told.push_back(FileBytes()); };
  Key(vk::Enter);
  EXPECT_EQ(told, std::vector<std::string>{"[USES]\nNo name=120\n"});
  EXPECT_EQ(FileBytes(), "[USES]\nNo name=120\n");
  EXPECT_FALSE(d.Closed());
  EXPECT_EQ(d.PendingScore, 0);
  EXPECT_EQ(d.ShownRows(), (Rows{{"No name", "120"}}));
  EXPECT_EQ(d.Edit1.Text(), "Your score - 0");
  EXPECT_FALSE(d.Edit1.Enabled);
  // A second Enter finds the prompt in the box and stores nothing.
  Key(vk::Enter);
  EXPECT_EQ(FileBytes(), "[USES]\nNo name=120\n");
  ClickOk();
  EXPECT_TRUE(d.Closed());
  EXPECT_EQ(FileBytes(), "[USES]\nNo name=120\n");
  EXPECT_EQ(told.size(), 1u);
}

TEST_F(BestPlayersTest, DoubleClickStoresLikeEnter) {
  TfdResult& d = Open(70, Stored({{"Bob", "90"}}));
  TypeName("Zoë");
  d.MouseDown(60, 33, false);
  d.MouseUp(60, 33);
  d.MouseDown(60, 33, true);
  d.MouseUp(60, 33);
  EXPECT_EQ(FileBytes(), "[USES]\nBob=90\nZoë=70\n");
  EXPECT_EQ(d.ShownRows(), (Rows{{"Bob", "90"}, {"Zoë", "70"}}));
  EXPECT_FALSE(d.Closed());
  EXPECT_FALSE(d.Edit1.Enabled);
}

TEST_F(BestPlayersTest, OkStoresTheTrimmedNameAndCloses) {
  TfdResult& d = Open(30);
  TypeName("  Ann  ");
  ClickOk();
  EXPECT_TRUE(d.Closed());
  EXPECT_EQ(d.Edit1.Text(), "");
  EXPECT_EQ(FileBytes(), "[USES]\nAnn=30\n");
}

TEST_F(BestPlayersTest, OkPressedButReleasedElsewhereDoesNothing) {
  TfdResult& d = Open(30);
  d.MouseDown(120, 320, false);
  EXPECT_TRUE(d.SpeedButton1.Down());
  d.MouseMove(20, 20);
  EXPECT_FALSE(d.SpeedButton1.Down());
  d.MouseUp(20, 20);
  EXPECT_FALSE(d.Closed());
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(BestPlayersTest, EscClosesWithoutStoring) {
  TfdResult& d = Open(50);
  Key(vk::Escape);
  EXPECT_TRUE(d.Closed());
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(BestPlayersTest, GuardRefusesNamesTheFileCannotGiveBack) {
  struct Case {
    const char* typed;
    bool saysWhy;  // the dialog shows a line saying why
  };
  const Case refused[] = {
      {"a=b", true},      {"tab\there", true},     {"[x", true},   {";x", true}, {"  [x", true},
      {"bell\x07", true}, {"Your score 1", false}, {"   ", false}, {"", false}};
  for (const Case& c : refused) {
    std::filesystem::remove(path_);
    TfdResult& d = Open(40);
    TypeName(c.typed);
    Key(vk::Enter);
    d.Edit1DblClick();
    EXPECT_FALSE(std::filesystem::exists(path_)) << c.typed;
    EXPECT_EQ(d.PendingScore, 40) << c.typed;
    EXPECT_TRUE(d.Edit1.Enabled) << c.typed;
    EXPECT_EQ(Probe::Refusal(d).empty(), !c.saysWhy) << c.typed;
    // The button keeps the dialog open where the hint says what to change;
    // an empty name or the prompt only closes it.
    TfdResult& byOk = Open(40);
    TypeName(c.typed);
    ClickOk();
    EXPECT_EQ(byOk.Closed(), !c.saysWhy) << c.typed;
    EXPECT_EQ(Probe::Refusal(byOk).empty(), !c.saysWhy) << c.typed;
    EXPECT_FALSE(std::filesystem::exists(path_)) << c.typed;
    if (c.saysWhy) {
      EXPECT_EQ(byOk.Edit1.Text(), c.typed);
    }
  }
  // Typing again clears the reason.
  TfdResult& d = Open(40);
  TypeName("a=b");
  Key(vk::Enter);
  ASSERT_FALSE(Probe::Refusal(d).empty());
  d.TextInput("c");
  EXPECT_TRUE(Probe::Refusal(d).empty());
}

TEST_F(BestPlayersTest, PickingAShownNameReplacesItsScoreEvenWhenLower) {
  TfdResult& d = Open(100, Stored({{"Bob", "500"}}));
  Key(vk::Down, {false, false, true});  // Alt+Down drops the list
  ASSERT_TRUE(d.Edit1.DroppedDown());
  Key(vk::Up);  // from "No name", the second item, up to Bob
  EXPECT_EQ(d.Edit1.Text(), "Bob");
  Key(vk::Escape);  // closes only the list
  EXPECT_FALSE(d.Edit1.DroppedDown());
  EXPECT_FALSE(d.Closed());
  Key(vk::Enter);
  EXPECT_EQ(FileBytes(), "[USES]\nBob=100\n");

  // The same by mouse: drop the list with its button, click the first item.
  TfdResult& again = Open(80, Stored({{"Bob", "500"}}));
  Click(again.Edit1.ButtonRect().Left + 3, 30);
  ASSERT_TRUE(again.Edit1.DroppedDown());
  Click(40, again.Edit1.ListRect().Top + 5);
  EXPECT_FALSE(again.Edit1.DroppedDown());
  EXPECT_EQ(again.Edit1.Text(), "Bob");
}

TEST_F(BestPlayersTest, FailedWriteIsReportedAndTheDialogStaysAsItWas) {
  WriteBytes(dir_.File("plain"), "");
  path_ = dir_.File("plain") + "/Vantor.sav";
  TfdResult& d = Open(60);
  TypeName("Ann");
  Key(vk::Enter);
  ASSERT_EQ(backend_.Messages(), std::vector<std::string>{"Unable to write to " + path_});
  EXPECT_EQ(d.PendingScore, 60);
  EXPECT_EQ(d.Edit1.Text(), "Ann");
  EXPECT_TRUE(d.Edit1.Enabled);
  ClickOk();
  EXPECT_EQ(backend_.Messages().size(), 2u);
  EXPECT_FALSE(d.Closed());
  EXPECT_EQ(d.Edit1.Text(), "Ann");
}

TEST_F(BestPlayersTest, FileThatCannotBeReadIsReportedShownEmptyAndKept) {
  WriteBytes(path_, "[USES]\nBob=1\n");
  std::filesystem::resize_file(path_, (std::uintmax_t{16} << 20) + 1);
  TfdResult& d = Open(120);
  ASSERT_EQ(backend_.Messages(),
            std::vector<std::string>{"Unable to read " + path_ + ": larger than 16 MB"});
  EXPECT_EQ(d.ShownRows(), (Rows{{"No name", "120"}}));
  Key(vk::Enter);
  EXPECT_EQ(backend_.Messages().back(), "Unable to write to " + path_);
  EXPECT_EQ(std::filesystem::file_size(path_), (std::uintmax_t{16} << 20) + 1);
  EXPECT_EQ(d.PendingScore, 120);
}

TEST_F(BestPlayersTest, NameBoxEditsLikeADesktopField) {
  TfdResult& d = Open(10);
  ASSERT_EQ(d.Edit1.SelText(), "No name");  // typing replaces it
  EXPECT_TRUE(backend_.TextInputOn());
  d.TextInput(" ");  // a Space meant for the game does not wipe it
  EXPECT_EQ(d.Edit1.SelText(), "No name");
  d.TextInput("Zoë");
  EXPECT_EQ(d.Edit1.Text(), "Zoë");
  Key(vk::Backspace);  // takes the whole two-byte ë
  EXPECT_EQ(d.Edit1.Text(), "Zo");
  Key(vk::Home, {true, false, false});
  Key('C', {false, true, false});
  EXPECT_EQ(backend_.GetClipboardText(), "Zo");
  Key(vk::End);
  backend_.SetClipboardText("ey\nsecond line");
  Key('V', {false, true, false});
  EXPECT_EQ(d.Edit1.Text(), "Zoey");
  Key(vk::Left);
  Key(vk::Left, {true, false, false});
  EXPECT_EQ(d.Edit1.SelText(), "e");
  Key(vk::Delete);
  EXPECT_EQ(d.Edit1.Text(), "Zoy");
  d.TextInput(" ");  // blanks inside a name are kept
  EXPECT_EQ(d.Edit1.Text(), "Zo y");
  Key(vk::Backspace);
  Key(vk::Enter);
  EXPECT_EQ(FileBytes(), "[USES]\nZoy=10\n");
  EXPECT_FALSE(backend_.TextInputOn());  // the disabled box takes no typing
}

// A pasted name is cut to what the table's name column can show, and the
// hint says so; the score file keeps longer names it already holds.
TEST_F(BestPlayersTest, NameBoxTakesNoMoreThanTheTableShows) {
  std::string longName;
  while (longName.size() < 20000) longName += "Zoë ";
  const std::size_t kMax = 34;
  struct Case {
    const char* before;  // typed first, all of it kept
    std::string pasted;
    std::size_t kept;  // characters in the box after the paste
    bool hint;
  };
  const Case cases[] = {
      {"", longName, kMax, true},
      {"Ann ", longName, kMax, true},
      {"", std::string(kMax, 'i'), kMax, false},
      {"", std::string(kMax + 1, 'i'), kMax, true},
      // Cut at a character, never inside one.
      {"", std::string(kMax - 1, 'i') + "ëë", kMax, true},
  };
  for (const Case& c : cases) {
    TfdResult& d = Open(10);
    TypeName(c.before);
    backend_.SetClipboardText(c.pasted);
    Key('V', {false, true, false});
    const std::string& text = d.Edit1.Text();
    std::size_t chars = 0;
    for (const char ch : text) chars += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    EXPECT_EQ(chars, c.kept) << c.before << " " << c.pasted.size();
    EXPECT_EQ(text.rfind(c.before, 0), 0u);
    EXPECT_NE(static_cast<unsigned char>(text.back()), 0xC3u);
    EXPECT_EQ(Probe::Refusal(d).empty(), !c.hint) << c.pasted.size();
  }
  // A full box takes no more typing, and says why; what is in it is stored.
  TfdResult& d = Open(10);
  TypeName(std::string(kMax, 'x'));
  ASSERT_TRUE(Probe::Refusal(d).empty());
  d.TextInput("y");
  EXPECT_EQ(d.Edit1.Text(), std::string(kMax, 'x'));
  EXPECT_FALSE(Probe::Refusal(d).empty());
  Key(vk::Backspace);  // an edit clears the hint
  EXPECT_TRUE(Probe::Refusal(d).empty());
  Key(vk::Enter);
  EXPECT_EQ(FileBytes(), "[USES]\n" + std::string(kMax - 1, 'x') + "=10\n");

  // A longer stored name is listed and picked whole.
  const std::string stored(200, 'w');
  TfdResult& picked = Open(10, Stored({{stored, "50"}}));
  Key(vk::Down, {false, false, true});
  Key(vk::Up);
  EXPECT_EQ(picked.Edit1.Text(), stored);
}

// A click puts the caret at the character edge nearest the pointer.
TEST_F(BestPlayersTest, ClickInTheNameBoxPlacesTheCaret) {
  TfdResult& d = Open(10);
  const std::string name = "Zoë Wi";
  TypeName(name);
  const int left = d.Edit1.TextRect().Left;
  const platform::TFontSpec font = d.Edit1.Font;
  const int zo = backend_.TextExtent("Zo", font).Width;
  const int zoe = backend_.TextExtent("Zoë", font).Width;
  const int all = backend_.TextExtent(name, font).Width;
  struct Case {
    int x;
    std::size_t caret;
  };
  const Case cases[] = {
      {left - 3, 0},
      {left + 1, 0},
      {left + zo, 2},
      {left + zo + 1, 2},
      {left + zoe - 1, 4},  // after the two bytes of ë
      {left + all, name.size()},
      {d.Edit1.ButtonRect().Left - 2, name.size()},
  };
  for (const Case& c : cases) {
    Click(c.x, 30);
    EXPECT_EQ(d.Edit1.SelStart(), c.caret) << c.x;
    EXPECT_EQ(d.Edit1.SelLength(), 0u) << c.x;
  }
}

TEST_F(BestPlayersTest, RendersTheDialog) {
  TfdResult& d = Open(120, Stored({{"Bob", "300"}, {"Al:x", "50"}}));
  platform::TBitmap client(260, 352);
  d.Paint(client);
  const auto out = std::filesystem::current_path() / "best_players_dialog.png";
  WritePicture(out.string(), client);
  RecordProperty("picture", out.string());

  // A refused name: the reason fits beside the label, in its own colour.
  TypeName("[clan] Bob");
  Key(vk::Enter);
  platform::TBitmap refused(260, 352);
  d.Paint(refused);
  WritePicture((std::filesystem::current_path() / "best_players_refused.png").string(), refused);
  int reasonPixels = 0;
  for (int y = 8; y < 22; ++y) {
    for (int x = 0; x < 260; ++x) reasonPixels += refused.Pixel(x, y) != client.Pixel(x, y);
  }
  EXPECT_GT(reasonPixels, 50);
  // The header row is grey, the name box white, the field black, the button's
  // picture at its place.
  EXPECT_EQ(client.Pixel(24 + 140, 51), platform::widgets::colors::DarkFace);
  EXPECT_EQ(client.Pixel(200, 25 + 3), platform::widgets::colors::White);
  EXPECT_EQ(client.Pixel(100, 280), platform::widgets::colors::Black);
  EXPECT_EQ(client.Pixel(85, 307), d.SpeedButton1.Glyph.Pixel(0, 0));
  int yellow = 0;
  for (int y = 49 + 22; y < 49 + 44; ++y) {
    for (int x = 22; x < 22 + 153; ++x)
      yellow += client.Pixel(x, y) == platform::widgets::colors::Yellow;
  }
  EXPECT_GT(yellow, 20);  // "Bob" in the first row
  // Scores are set flush right in their column, so their digits line up.
  auto yellowIn = [&](int x0, int x1) {
    int n = 0;
    for (int y = 49 + 22; y < 49 + 44; ++y)
      for (int x = x0; x < x1; ++x) n += client.Pixel(x, y) == platform::widgets::colors::Yellow;
    return n;
  };
  EXPECT_EQ(yellowIn(22 + 154, 22 + 154 + 25), 0);
  EXPECT_GT(yellowIn(22 + 154 + 30, 22 + 154 + 55), 10);
}

// Counts the longest text it was given to lay out.
class MeasuringBackend : public platform::HeadlessBackend {
 public:
  void DrawText(platform::TBitmap& target, int x, int y, std::string_view utf8,
                const platform::TFontSpec& font, platform::TColor color) override {
    longest = std::max(longest, utf8.size());
    HeadlessBackend::DrawText(target, x, y, utf8, font, color);
  }
  platform::TSize TextExtent(std::string_view utf8, const platform::TFontSpec& font) override {
    longest = std::max(longest, utf8.size());
    return HeadlessBackend::TextExtent(utf8, font);
  }
  std::size_t longest = 0;
};

TEST_F(BestPlayersTest, AVeryLongNameIsLaidOutOnlyAsFarAsItShows) {
  // Both names run far past their cell; the file keeps the long one whole.
  auto painted = [this](std::size_t letters, std::size_t& longest) {
    WriteBytes(path_, "[USES]\n" + std::string(letters, 'W') + "=100\n");
    MeasuringBackend backend;
    TfdResult d(&backend, path_);
    d.Ranking = std::make_unique<results::TSizeList>();
    d.FillTable();
    EXPECT_EQ(d.Edit1.Items.at(0).size(), letters);
    d.Edit1.SetDroppedDown(true);
    platform::TBitmap client(260, 352);
    d.Paint(client);
    longest = backend.longest;
    return client;
  };
  std::size_t longest = 0;
  std::size_t unused = 0;
  const platform::TBitmap huge = painted(1'000'000, longest);
  const platform::TBitmap shorter = painted(1'000, unused);
  EXPECT_LT(longest, 1'000u);
  for (int y = 0; y < huge.Height(); ++y) {
    for (int x = 0; x < huge.Width(); ++x)
      ASSERT_EQ(huge.Pixel(x, y), shorter.Pixel(x, y)) << x << "," << y;
  }
}

// The contrast of text against its ground, as the web's accessibility rules reckon it.
double Contrast(platform::TColor a, platform::TColor b) {
  auto luminance = [](platform::TColor c) {
    double sum = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
      const double v = ((c >> (8 * i)) & 0xFF) / 255.0;
      sum += weights[i] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(BestPlayersTest, EveryTextReadsAgainstItsGround) {
  namespace colors = platform::widgets::colors;
  // Shown only: the header row and the disabled name box with the score prompt.
  TfdResult& d = Open(0, Stored({{"Bob", "300"}}));
  platform::TBitmap client(260, 352);
  d.Paint(client);
  const platform::TColor header = client.Pixel(24 + 140, 51);
  const platform::TColor box = client.Pixel(200, 25 + 3);
  EXPECT_EQ(header, d.StringGrid1.FixedColor);
  EXPECT_EQ(box, colors::DarkFace);
  EXPECT_GE(Contrast(d.StringGrid1.FontColor, header), 4.5) << "header text";
  EXPECT_GE(Contrast(colors::DarkFaceText, box), 4.5) << "disabled name box";
  EXPECT_GE(Contrast(d.StringGrid1.FontColor, d.StringGrid1.Color), 4.5) << "table";
  // The drop-down list: yellow names on black, the picked one on the dark face.
  EXPECT_GE(Contrast(colors::Yellow, colors::Black), 4.5);
  EXPECT_GE(Contrast(colors::Yellow, colors::DarkFace), 4.5);
}

TEST(MessageWindowTest, ClosesByKeyOrByItsButtonOnly) {
  platform::HeadlessBackend backend;
  platform::widgets::TMessageWindow box(backend, "Vantor", "Unable to write to /x");
  EXPECT_GE(box.ClientSize().Width, backend.TextExtent("Unable to write to /x", {13}).Width);
  const platform::TRect ok = box.ButtonRect();
  box.MouseDown(ok.Left + 2, ok.Top + 2, false);
  box.MouseUp(1, 1);  // released off the button
  box.KeyDown('A');
  EXPECT_FALSE(box.Closed());
  box.MouseDown(ok.Left + 2, ok.Top + 2, false);
  box.MouseUp(ok.Left + 3, ok.Top + 3);
  EXPECT_TRUE(box.Closed());
  platform::widgets::TMessageWindow byKey(backend, "Vantor", "x");
  byKey.KeyDown(vk::Enter);
  EXPECT_TRUE(byKey.Closed());
}

}  // namespace
