#include "main/headless_run.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "game/dtest.h"
#include "game/random.h"
#include "main/frame_file.h"
#include "main/game_dialogs.h"
#include "main/input_file.h"
#include "main/key_script.h"
#include "main/quote.h"
#include "main/trace.h"
#include "platform/headless/headless_backend.h"
#include "results/score_file.h"

namespace app {
namespace {

constexpr std::size_t kMaxKeysFile = std::size_t{16} << 20;

// `error` is the errno of the failed write, or 0 when not known.
int OutputFailed(std::ostream& err, int error) {
  err << "vantor: cannot write to standard output";
  if (error != 0) err << ": " << std::strerror(error);
  err << '\n';
  return 1;
}

}  // namespace

int RunHeadless(const Options& o, std::ostream& out, std::ostream& err, const TickHook& afterTick) {
  KeyScript keys;
  if (!o.keysFile.empty()) {
    std::istringstream text;
    try {
      text.str(ReadInputFile(o.keysFile, kMaxKeysFile));
    } catch (const std::runtime_error& e) {
      err << "vantor: keys file " << Quoted(o.keysFile) << ": " << e.what() << '\n';
      return 2;
    }
    try {
      keys = KeyScript::Parse(text);
    } catch (const std::runtime_error& e) {
      err << "vantor: keys file " << Quoted(o.keysFile) << ": " << e.what() << '\n';
      return 2;
    }
  }
  if (!o.framesDir.empty()) {
    // Past a file-size limit the write then fails and is reported, instead
    // of the signal ending the run without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
      PrepareFramesDir(o.framesDir);
    } catch (const std::runtime_error& e) {
      err << "vantor: frames folder " << Quoted(o.framesDir) << ": " << e.what() << '\n';
      return 2;
    }
  }

  game::ResetGlobals();
  game::Rng().SetRunSeed(o.seed);
  platform::HeadlessBackend backend;
  // The real dialogs: the table is filled from the player's score file, and
  // the headless backend closes it at once, so nothing is ever stored.
  TGameDialogs dialogs(backend, results::DefaultScoreFilePath());
  game::TForm1 form(backend, &dialogs);
  if (o.demo) form.Demo1Click();
  game::Invulnerable = o.invulnerable;
  backend.Recorder().TakePlays();
  // The game the run starts with counts as the first one begun.
  const int gamesAtStart = form.Scene->GamesBegun - 1;

  std::vector<int> endedScores;
  int scoreBefore = game::Score;
  for (long long tick = 1; tick <= o.ticks; ++tick) {
    for (const KeyEvent& k : keys.At(tick)) {
      if (k.down) {
        backend.PressKey(k.code);
      } else {
        backend.ReleaseKey(k.code);
      }
    }
    const int gamesBefore = form.Scene->GamesBegun;
    // The run is the timer: it ticks every time, also behind the menu that
    // a finished game leaves open, since no player is there to close it.
    form.DXTimer1Timer();
    if (form.Scene->GamesBegun != gamesBefore) endedScores.push_back(scoreBefore);
    scoreBefore = game::Score;
    if (afterTick) afterTick(tick, form);

    const std::vector<int> sounds = backend.Recorder().TakePlays();
    if (o.trace) {
      errno = 0;
      out << StateJson(form, tick, sounds) << '\n';
      if (!out) return OutputFailed(err, errno);
    }
    if (!o.framesDir.empty() && tick % o.frameEvery == 0) {
      char name[32];
      std::snprintf(name, sizeof name, "frame_%06lld.bmp", tick);
      try {
        WriteBmp24((std::filesystem::path(o.framesDir) / name).string(), form.Scene->BackBuffer);
      } catch (const std::runtime_error& e) {
        err << "vantor: " << e.what() << '\n';
        return 1;
      }
    }
  }
  if (!o.trace) {
    std::string extra = "\"highestLevel\":" + std::to_string(form.Scene->HighestLevel) +
                        ",\"gamesBegun\":" + std::to_string(form.Scene->GamesBegun - gamesAtStart) +
                        ",\"endedGameScores\":[";
    for (std::size_t i = 0; i < endedScores.size(); ++i) {
      if (i > 0) extra += ',';
      extra += std::to_string(endedScores[i]);
    }
    extra += ']';
    errno = 0;
    out << StateJson(form, o.ticks, {}, extra) << '\n';
  }
  if (!out.flush()) return OutputFailed(err, errno);
  return 0;
}

}  // namespace app
