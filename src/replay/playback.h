#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/dtest.h"
#include "game/globals.h"
#include "game/random.h"
#include "replay/key_script.h"
#include "replay/replay.h"

namespace platform {
class HeadlessBackend;
}

// Playing a replay again: the one stepper behind --verify, --headless
// --replay, --replay in the window and the recovery of cut-off games.
namespace app {

// Sees the main window after every tick (for frames, and tests that look
// at them).
using TickHook = std::function<void(long long tick, const game::TForm1& form)>;

// Presses and releases a tick's keys on the headless backend.
void PressKeys(platform::HeadlessBackend& backend, const std::vector<KeyEvent>& keys);

// The window's timer, beat by beat: it steps the game and counts what the summary reports.
class TTicker {
 public:
  explicit TTicker(const game::TForm1& form)
      // The game the run starts with counts as the first one begun.
      : gamesAtStart_(form.Scene->GamesBegun - 1), scoreBefore_(game::Score) {}

  // One beat of the window's timer: the game steps only while the timer is
  // on, as in the window, so a paused game (Esc, or the menu a scored game
  // over leaves open) stands still until a key script resumes it. Returns
  // whether the game stepped.
  bool Tick(game::TForm1& form) {
    if (!form.Timer1.Enabled) {
      ++pausedTicks_;
      return false;
    }
    const int gamesBefore = form.Scene->GamesBegun;
    form.DXTimer1Timer();
    if (form.Scene->GamesBegun != gamesBefore) endedScores_.push_back(scoreBefore_);
    scoreBefore_ = game::Score;
    return true;
  }

  const std::vector<int>& EndedScores() const { return endedScores_; }
  long long PausedTicks() const { return pausedTicks_; }

  // The summary's own members, spliced into the final state.
  std::string Members(const game::TForm1& form) const {
    std::string out = "\"highestLevel\":" + std::to_string(form.Scene->HighestLevel) +
                      ",\"gamesBegun\":" + std::to_string(form.Scene->GamesBegun - gamesAtStart_) +
                      ",\"endedGameScores\":[";
    for (std::size_t i = 0; i < endedScores_.size(); ++i) {
      if (i > 0) out += ',';
      out += std::to_string(endedScores_[i]);
    }
    out += "],\"pausedTicks\":" + std::to_string(pausedTicks_);
    return out;
  }

 private:
  int gamesAtStart_;
  int scoreBefore_;
  std::vector<int> endedScores_;
  long long pausedTicks_ = 0;
};

// A replay's one game, tick by tick, on a window made for it: the stepper
// of every playback. Each tick gets its repaints, then its keys (handed to
// `press`), then one beat of the timer; the game ends by itself or at the
// file's last tick, where the repaints left after it count too.
class TReplayStepper {
 public:
  using Press = std::function<void(const std::vector<KeyEvent>&)>;
  // `tick`, the tick under way, is what a seed feed reads (0 while the
  // window was made). Sets the globals the game began with.
  TReplayStepper(const Replay& replay, game::TForm1& form, long long& tick);

  // Whether the game is over or the file has no more ticks.
  bool AtEnd() const;
  void Step(const Press& press);
  // What the game came to; once AtEnd.
  Replay::Result End();

 private:
  const Replay* replay_;
  game::TForm1* form_;
  long long* tick_;
  std::size_t paint_ = 0;
  TTicker ticker_;
};

// What a replay came to when played again, and the first place where the
// game went another way than the file says (empty when it never did).
struct ReplayRun {
  Replay::Result result;
  std::string divergence;
};

// The globals a replay's game began with, set on a fresh window.
void StartAsRecorded(const Replay& replay);

// Hands the random generator a replay's seeds in order while it lives, and
// notes the first reseed that went another way than the file's. `tick` is
// the tick under way.
class TSeedFeed {
 public:
  TSeedFeed(const std::vector<Replay::Seed>& seeds, const long long& tick);
  TSeedFeed(const TSeedFeed&) = delete;
  TSeedFeed& operator=(const TSeedFeed&) = delete;

  // What differed, or empty; also seeds the game never asked for.
  std::string Divergence() const;

 private:
  std::uint32_t Next();
  void Note(std::string what);

  const std::vector<Replay::Seed>& seeds_;
  const long long& tick_;
  std::size_t next_ = 0;
  std::string divergence_;
  game::TReseedHook hook_;
};

// Plays a replay's one game headless, as fast as it goes: to the game's
// end or the file's last tick, whichever comes first.
ReplayRun PlayReplay(const Replay& replay, const TickHook& afterTick = {});

// A replay of keys played from a fresh window with the run seed `seed`,
// to the game's end or `ticks`: what a recording in the window would hold.
Replay RecordReplay(const KeyScript& keys, long long ticks, bool invulnerable, std::uint64_t seed);

// "SCORE LEVEL TICKS matches the file", or "... does not match the file's
// SCORE LEVEL TICKS" with the divergence; with a newline.
std::string VerdictLine(const Replay::Result& result, const Replay::Result& claim,
                        const std::string& divergence);

// The replay file read and checked; nothing when it is bad, which `err`
// is told in one line.
std::optional<Replay> LoadReplay(const std::string& file, std::ostream& err);

// --verify: plays the file again and says whether it comes to what the file
// claims. 0: it does; 1: it does not; 2: the file is bad (one line to `err`).
int VerifyReplay(const std::string& file, std::ostream& out, std::ostream& err);

}  // namespace app
