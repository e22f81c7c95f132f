#pragma once

#include <functional>
#include <string>

#include "game/dtest.h"
#include "platform/backend.h"

namespace app {

// The main window's dialogs: the Best Players table over the player's
// score file, and a fresh About box each time. `stored` is told the moment
// the table takes a name.
class TGameDialogs : public game::TDialogs {
 public:
  TGameDialogs(platform::Backend& backend, std::string scoreFile, std::function<void()> stored = {})
      : backend_(&backend), scoreFile_(std::move(scoreFile)), stored_(std::move(stored)) {}

  void ShowBestPlayers(int score) override;
  void ShowAboutBox() override;

 private:
  platform::Backend* backend_;
  std::string scoreFile_;
  std::function<void()> stored_;
};

// `vantor --scores`: the table the dialog shows from the menu, best first,
// "name<TAB>score" a line. Never writes the file. Returns the exit code.
int PrintScores(const std::string& scoreFile, std::ostream& out, std::ostream& err);

}  // namespace app
