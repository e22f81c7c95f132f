/*
 * Runs the Best Players dialog. The score file's names and scores go into a ranking list as
 * "score:name" entries, with the pending score added under "No name", and the first ten after
 * sorting fill the grid. Enter, a double click and the OK button all store through StoreName,
 * which checks the trimmed name before writing. A successful store zeroes the pending score and
 * refills the table from the file. Key and mouse handlers keep focus_ and the backend's text input
 * in step through SyncTextInput.
 */
#include "results/fdresult.h"

#include <charconv>

#include "assets/embedded.h"
#include "platform/input.h"
#include "platform/widgets/paint.h"
#include "util/ini_text.h"

namespace results {
namespace {

namespace colors = platform::widgets::colors;

constexpr const char* kNoName = "No name";
constexpr const char* kScorePrompt = "Your score";
// The table's name column leaves 151 pixels for a name: 34 of the
// narrowest letters ("i", 4.45 pixels in its bold 13-pixel face).
constexpr std::size_t kMaxNameLength = 34;
// The number in this text is written out, not taken from kMaxNameLength, so the two must change
// together.
constexpr const char* kNameTooLong = "At most 34 characters";

platform::TBitmap Picture(const char* name) {
  return platform::DecodeBmp8(assets::EmbeddedAsset(name)).ToBitmap();
}

// FillTable splits an entry at its first colon, so a name that holds colons itself comes back
// whole.
std::string Entry(int score, const std::string& name) { return std::to_string(score) + ":" + name; }

// True only when all of `text` parses as an int: "42" gives 42, while "", "42x" or a value beyond
// int's range give false.
bool ToInt(const std::string& text, int& out) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last && first != last;
}

}  // namespace

std::string TrimName(std::string_view text) { return std::string(Trimmed(text, kLineBlanks)); }

// The tests run in a fixed order and the first failure wins: "[a=b" is HasEquals, not
// LeadingBracket. The empty test comes first, so front() below always has a character to read. Any
// name holding "Your score" is refused, such as the "Your score - 0" text FillTable puts in a
// disabled box.
TNameCheck CheckName(std::string_view name) {
  if (name.empty()) return TNameCheck::Empty;
  if (name.find(kScorePrompt) != std::string_view::npos) return TNameCheck::ScorePrompt;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // C0 controls, DEL, and the C1 controls as UTF-8 (C2 80 to C2 9F).
    if (c < 0x20 || c == 0x7F) return TNameCheck::HasControl;
    // This needs a following byte, so a 0xC2 at the very end passes.
    if (c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(name[i + 1]) <= 0x9F)
      return TNameCheck::HasControl;
  }
  if (name.find('=') != std::string_view::npos) return TNameCheck::HasEquals;
  if (name.front() == '[') return TNameCheck::LeadingBracket;
  if (name.front() == ';') return TNameCheck::LeadingSemicolon;
  return TNameCheck::Ok;
}

// Ok, Empty and ScorePrompt all map to the empty string, and SpeedButton1Click reads that as
// "close without storing" for the last two.
const char* RefusalText(TNameCheck check) {
  switch (check) {
    case TNameCheck::HasEquals:
      return "No \"=\" in a name, please";
    case TNameCheck::HasControl:
      return "No control characters";
    case TNameCheck::LeadingBracket:
      return "A name cannot start with [";
    case TNameCheck::LeadingSemicolon:
      return "A name cannot start with ;";
    default:
      return "";
  }
}

// Bounds are left, top, right and bottom, written as origin plus size. Any edit clears a refusal
// hint, and reaching MaxLength puts kNameTooLong in its place.
TfdResult::TfdResult(platform::Backend* backend, std::string scoreFile)
    : backend_(backend), scoreFile_(std::move(scoreFile)) {
  Image1.Bitmap = Picture("results.bmp");

  Label2.Bounds = {14, 9, 14 + 63, 9 + 13};
  Label2.Caption = "Your Name";
  Label2.Font = {11, true, false};
  Label2.Color = colors::Yellow;

  SpeedButton1.Bounds = {85, 307, 85 + 89, 307 + 29};
  SpeedButton1.Glyph = Picture("ok.bmp");
  SpeedButton1.OnClick = [this] { SpeedButton1Click(); };

  StringGrid1.Bounds = {22, 49, 22 + 226, 49 + 253};
  StringGrid1.ColWidths = {153, 55};
  StringGrid1.DefaultRowHeight = 21;
  StringGrid1.FixedRows = 1;
  StringGrid1.Color = colors::Black;
  StringGrid1.FixedColor = colors::DarkFace;
  StringGrid1.Font = {13, true, false};
  StringGrid1.FontColor = colors::Yellow;
  StringGrid1.ColRightAligned = {false, true};
  StringGrid1.FixedHorzLine = true;
  StringGrid1.FixedVertLine = false;
  StringGrid1.HorzLine = true;
  StringGrid1.VertLine = true;

  Edit1.Bounds = {22, 23, 22 + 215, 23 + 21};
  Edit1.ItemHeight = 13;
  Edit1.Font = {11, false, false};
  Edit1.OnDblClick = [this] { Edit1DblClick(); };
  Edit1.OnChange = [this] { refusal_.clear(); };
  Edit1.MaxLength = kMaxNameLength;
  Edit1.OnMaxLength = [this] { refusal_ = kNameTooLong; };
}

void TfdResult::FillTable() {
  if (!Ranking) Ranking = std::make_unique<TSizeList>();
  Ranking->Clear();
  TScoreFile ScoreFile(scoreFile_);
  ScoreFile.ReadSection(kScoreSection, *Ranking);
  // The table then shows as empty; a store refuses to write over the file.
  readError_ = ScoreFile.ReadError();
  if (!readError_.empty() && backend_ != nullptr) backend_->ShowMessage(readError_);

  // Every row is blanked first so a refill with fewer entries leaves no stale rows; ShownRows
  // takes the first empty score cell as the end.
  for (int row = 0; row < StringGrid1.RowCount(); ++row) {
    StringGrid1.Cells(0, row).clear();
    StringGrid1.Cells(1, row).clear();
  }
  StringGrid1.Cells(0, 0) = "Results";
  StringGrid1.Cells(1, 0) = " ";

  for (int i = 0; i < Ranking->Count(); ++i) {
    const std::string name = Ranking->Strings(i);
    Ranking->Put(i, Entry(ScoreFile.ReadInteger(kScoreSection, name, 0), name));
  }
  // The pending score joins the ranking before sorting, so its row shows where it would land;
  // nothing is written until a name is stored.
  if (PendingScore > 0) Ranking->Add(Entry(PendingScore, kNoName));

  Edit1.Items.clear();
  Ranking->Sort();

  QualifyingRow = -1;
  // This walks back from the end of the sorted list, with j counting shown rows 0 to 9, into grid
  // rows 1 to 10. QualifyingRow ends as the last row whose score is at most PendingScore. With 500
  // pending and rows 900, 500, 300, rows 1 and 2 pass, so it ends as 2.
  for (int i = Ranking->Count() - 1, j = 0; i >= 0 && j <= 9; --i, ++j) {
    const std::string& entry = Ranking->Strings(i);
    // Without a colon, the whole entry is the score text and the name is empty.
    const std::size_t colon = entry.find(':');
    const std::string scoreText = entry.substr(0, colon);
    const std::string name = colon == std::string::npos ? "" : entry.substr(colon + 1);
    StringGrid1.Cells(0, j + 1) = name;
    StringGrid1.Cells(1, j + 1) = scoreText;
    Edit1.Items.push_back(name);
    int score = 0;
    if (!ToInt(scoreText, score)) continue;
    if (score <= PendingScore) QualifyingRow = j;
  }

  // A positive score on a shown row keeps the box's text, or "No name" when it is empty. A score
  // of 0 shows the prompt text, which CheckName refuses. A negative score, or one under every
  // shown row, empties the box. The last two cases disable the box.
  if (PendingScore >= 1 && QualifyingRow >= 0) {
    if (Edit1.Text().empty()) Edit1.SetText(kNoName);
  } else if (PendingScore == 0) {
    Edit1.SetText("Your score - " + std::to_string(PendingScore));
    Edit1.Enabled = false;
  } else {
    Edit1.SetText("");
    Edit1.Enabled = false;
  }
}

void TfdResult::FocusFirstControl() {
  if (Edit1.Enabled) {
    focus_ = Focus::NameBox;
    Edit1.SelectAll();
  } else {
    focus_ = Focus::Grid;
  }
  Edit1.Focused = focus_ == Focus::NameBox;
  SyncTextInput();
}

// CheckName refuses line breaks before WriteInteger could throw its invalid_argument, which is not
// caught here.
bool TfdResult::StoreName() {
  const std::string name = TrimName(Edit1.Text());
  const TNameCheck check = CheckName(name);
  if (check != TNameCheck::Ok) {
    refusal_ = RefusalText(check);
    return false;
  }
  try {
    TScoreFile ScoreFile(scoreFile_);
    ScoreFile.WriteInteger(kScoreSection, name, PendingScore);
  } catch (const EWriteError& e) {
    if (backend_ != nullptr) backend_->ShowMessage(e.what());
    return false;
  }
  refusal_.clear();
  if (OnStored) OnStored();
  return true;
}

void TfdResult::FormKeyDown(int key) {
  if (key == platform::vk::Enter) {
    Edit1.SetDroppedDown(false);
    if (StoreName()) {
      // With PendingScore at 0, the refill reads the new entry back from the file, drops the "No
      // name" row and disables the box.
      PendingScore = 0;
      FillTable();
      Edit1.Enabled = false;
    }
  }
  if (key == platform::vk::Escape) {
    // Esc with the list down closes only the list.
    if (Edit1.DroppedDown()) {
      Edit1.SetDroppedDown(false);
    } else {
      Close();
    }
  }
}

void TfdResult::Edit1DblClick() {
  if (StoreName()) {
    PendingScore = 0;
    FillTable();
    Edit1.Enabled = false;
  }
  // A store disables the box, so the focus moves to the grid and text input goes off.
  if (!Edit1.Enabled) FocusFirstControl();
}

void TfdResult::SpeedButton1Click() {
  // An empty name or the score prompt only closes the dialog; a name that
  // has a hint, or a failed write, keeps it open.
  const TNameCheck check = CheckName(TrimName(Edit1.Text()));
  // Empty and ScorePrompt have no refusal text and skip the store, so OK over "Your score - 0" or
  // an empty box only closes. Every other result goes through StoreName, and a failure returns
  // with the dialog still open.
  if ((check == TNameCheck::Ok || RefusalText(check)[0] != '\0') && !StoreName()) return;
  Edit1.SetText("");
  Close();
}

std::vector<std::pair<std::string, std::string>> TfdResult::ShownRows() const {
  std::vector<std::pair<std::string, std::string>> rows;
  for (int row = 1; row < StringGrid1.RowCount(); ++row) {
    if (StringGrid1.Cells(1, row).empty()) break;
    rows.emplace_back(StringGrid1.Cells(0, row), StringGrid1.Cells(1, row));
  }
  return rows;
}

void TfdResult::SyncTextInput() {
  // The backend is told only on a change, and textInput_ remembers the last state sent.
  const bool want = !closed_ && focus_ == Focus::NameBox && Edit1.Enabled;
  if (want == textInput_ || backend_ == nullptr) return;
  textInput_ = want;
  backend_->SetTextInput(want);
}

void TfdResult::KeyDown(int code) {
  FormKeyDown(code);
  if (!closed_ && code != platform::vk::Enter && code != platform::vk::Escape) {
    if (code == platform::vk::Tab) {
      // Two controls take the focus: the grid, then the name box.
      focus_ = focus_ == Focus::Grid && Edit1.Enabled ? Focus::NameBox : Focus::Grid;
      if (focus_ == Focus::NameBox) Edit1.SelectAll();
    } else if (focus_ == Focus::NameBox && Edit1.Enabled && backend_ != nullptr) {
      Edit1.KeyDown(code, backend_->KeyModifiers(), *backend_);
    }
  }
  // A store disables the box; the focus moves on to the grid.
  if (!Edit1.Enabled) focus_ = Focus::Grid;
  Edit1.Focused = focus_ == Focus::NameBox;
  SyncTextInput();
}

void TfdResult::TextInput(std::string_view utf8) {
  if (focus_ != Focus::NameBox || !Edit1.Enabled) return;
  // Blanks typed at the start would be trimmed anyway; ignoring them keeps a
  // Space meant for the next ship from wiping the selected "No name".
  if (Edit1.SelStart() == 0 && utf8.find_first_not_of(" \t") == std::string_view::npos) return;
  Edit1.TextInput(utf8);
}

void TfdResult::MouseDown(int x, int y, bool doubleClick) {
  if (backend_ == nullptr) return;
  // While the list is dropped down it gets every click first, wherever it lands, and no other
  // control sees that click.
  if (Edit1.DroppedDown()) {
    Edit1.MouseDown(x, y, doubleClick, {}, *backend_);
  } else if (platform::widgets::Contains(Edit1.Bounds, x, y)) {
    if (Edit1.Enabled) focus_ = Focus::NameBox;
    Edit1.Focused = focus_ == Focus::NameBox;
    Edit1.MouseDown(x, y, doubleClick, {}, *backend_);
  } else if (!SpeedButton1.MouseDown(x, y) &&
             platform::widgets::Contains(StringGrid1.Bounds, x, y)) {
    // The grid takes the focus only when the button did not take the press.
    focus_ = Focus::Grid;
  }
  if (!Edit1.Enabled) focus_ = Focus::Grid;
  Edit1.Focused = focus_ == Focus::NameBox;
  SyncTextInput();
}

void TfdResult::MouseMove(int x, int y) {
  if (backend_ != nullptr) Edit1.MouseMove(x, y, *backend_);
  SpeedButton1.MouseMove(x, y);
}

void TfdResult::MouseUp(int x, int y) {
  Edit1.MouseUp();
  SpeedButton1.MouseUp(x, y);
  // A release over OK can close the dialog, so the text input state is brought in step here.
  SyncTextInput();
}

void TfdResult::Paint(platform::TBitmap& client) {
  if (backend_ == nullptr) return;
  platform::TextPainter& painter = *backend_;
  client.SetSize(Image1.Bitmap.Width(), Image1.Bitmap.Height());
  platform::TCanvas(client).Draw(0, 0, Image1.Bitmap);
  Label2.Paint(client, painter);
  SpeedButton1.Paint(client);
  StringGrid1.Paint(client, painter);
  Edit1.Paint(client, painter);
  // The hint is drawn in red to the right of the "Your Name" label and clipped to that strip.
  if (!refusal_.empty()) {
    platform::widgets::DrawTextClipped(painter, client, {92, 8, 252, 22}, 92, 9, refusal_,
                                       {11, false, false}, platform::RGB(255, 120, 120));
  }
  // The dropped-down list is painted last so it lies over the grid and the hint.
  Edit1.PaintList(client, painter);
}

void ShowBestPlayers(platform::Backend& backend, const std::string& scoreFile, int Score,
                     std::function<void()> stored) {
  auto fdResult = std::make_unique<TfdResult>(&backend, scoreFile);
  fdResult->PendingScore = Score;
  fdResult->OnStored = std::move(stored);
  fdResult->Ranking = std::make_unique<TSizeList>();
  fdResult->FillTable();
  fdResult->FocusFirstControl();
  backend.RunModal(*fdResult);
  fdResult->Close();
  // This turns text input off directly, whatever state the dialog's textInput_ last cached.
  backend.SetTextInput(false);
}

}  // namespace results
