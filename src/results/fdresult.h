#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/picture.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/label.h"
#include "platform/widgets/speed_button.h"
#include "platform/widgets/string_grid.h"
#include "results/score_file.h"
#include "results/size_list.h"

namespace results {

// Why a name cannot be stored. Besides the empty name and the score
// prompt, names the file could not give back are refused: the file would
// cut them at "=", split them at a line break, or read them as a section
// header or a comment.
enum class TNameCheck {
  Ok,
  Empty,
  ScorePrompt,
  HasEquals,
  HasControl,
  LeadingBracket,
  LeadingSemicolon
};

// The name as it would be stored: without leading and trailing blanks.
std::string TrimName(std::string_view text);
TNameCheck CheckName(std::string_view trimmedName);
// The line the dialog shows for a refused name; empty where no word is needed.
const char* RefusalText(TNameCheck check);

// The Best Players dialog: the ten best of the score file, and a name box
// for a score that reaches them.
class TfdResult : public platform::ModalWindow {
 public:
  // `backend` may be null for a dialog that is only filled, never shown.
  TfdResult(platform::Backend* backend, std::string scoreFile);

  void FillTable();
  void FormKeyDown(int key);
  void SpeedButton1Click();
  void Edit1DblClick();
  void Close() { closed_ = true; }
  // Gives the name box the focus with its text selected when it is enabled,
  // so that typing replaces "No name"; otherwise the grid.
  void FocusFirstControl();

  // Rows 1..10 of the grid that hold an entry: name and score text.
  std::vector<std::pair<std::string, std::string>> ShownRows() const;
  // Why the last fill could not read the score file, or empty.
  const std::string& ReadError() const { return readError_; }

  // platform::ModalWindow
  platform::TSize ClientSize() const override { return {260, 352}; }
  void Paint(platform::TBitmap& client) override;
  void KeyDown(int code) override;
  void MouseDown(int x, int y, bool doubleClick) override;
  void MouseUp(int x, int y) override;
  void MouseMove(int x, int y) override;
  void TextInput(std::string_view utf8) override;
  bool Closed() const override { return closed_; }

  int PendingScore = 0;
  std::unique_ptr<TSizeList> Ranking;
  // Told each time a name went into the file, as it goes in.
  std::function<void()> OnStored;
  int QualifyingRow = -1;

  platform::TImage Image1;
  platform::widgets::TLabel Label2;
  platform::widgets::TSpeedButton SpeedButton1;
  platform::widgets::TStringGrid StringGrid1{2, 11};
  platform::widgets::TComboBox Edit1;

 private:
  friend struct TfdResultProbe;  // the tests' look inside
  enum class Focus { Grid, NameBox };

  // The guard and the write shared by the three store paths; false when
  // the name was refused or the write failed (which has been reported).
  bool StoreName();
  void SyncTextInput();

  platform::Backend* backend_;
  std::string scoreFile_;
  std::string refusal_;
  std::string readError_;
  Focus focus_ = Focus::Grid;
  bool closed_ = false;
  bool textInput_ = false;
};

// Opens the dialog for `Score` (0: the table only) and returns when it
// closes; `stored` is told the moment a name goes into the file.
void ShowBestPlayers(platform::Backend& backend, const std::string& scoreFile, int Score,
                     std::function<void()> stored = {});

}  // namespace results
