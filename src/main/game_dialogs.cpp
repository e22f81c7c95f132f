#include "main/game_dialogs.h"

#include <cerrno>
#include <cstring>
#include <ostream>

#include "about/about_box.h"
#include "results/fdresult.h"
#include "util/quote.h"

namespace app {

void TGameDialogs::ShowBestPlayers(int score) {
  results::ShowBestPlayers(*backend_, scoreFile_, score, stored_);
}

void TGameDialogs::ShowAboutBox() { about::ShowAboutBox(*backend_); }

int PrintScores(const std::string& scoreFile, std::ostream& out, std::ostream& err) {
  // The dialog's own fill, opened as from the menu: score 0, nothing to enter.
  results::TfdResult table(nullptr, scoreFile);
  table.PendingScore = 0;
  table.Ranking = std::make_unique<results::TSizeList>();
  table.FillTable();
  if (!table.ReadError().empty()) {
    err << "vantor: " << EscapedPath(table.ReadError()) << '\n';
    return 1;
  }
  errno = 0;
  // The file is anyone's: a name must not reach the terminal as controls.
  for (const auto& [name, score] : table.ShownRows()) out << Escaped(name) << '\t' << score << '\n';
  out.flush();
  if (!out) {
    const int e = errno;
    err << "vantor: cannot write the table: " << (e != 0 ? std::strerror(e) : "output error")
        << '\n';
    return 1;
  }
  return 0;
}

}  // namespace app
