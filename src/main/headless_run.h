#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "main/options.h"
#include "main/replay.h"

namespace game {
class TForm1;
}

namespace app {

// Sees the main window after every tick of a headless run (for tests that
// look at frames).
using TickHook = std::function<void(long long tick, const game::TForm1& form)>;

// Runs the real game logic for o.ticks ticks on the headless backend and
// writes the JSON trace (or the final state) to `out`. Returns the exit code.
int RunHeadless(const Options& o, std::ostream& out, std::ostream& err,
                const TickHook& afterTick = {});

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
  ~TSeedFeed();

  // What differed, or empty; also seeds the game never asked for.
  std::string Divergence() const;

 private:
  std::uint32_t Next();
  void Note(std::string what);

  const std::vector<Replay::Seed>& seeds_;
  const long long& tick_;
  std::size_t next_ = 0;
  std::string divergence_;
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

// --headless --replay: plays the file's game as --verify does, writing its
// frames when asked. Exit codes as --verify's.
int RunHeadlessReplay(const Options& o, std::ostream& out, std::ostream& err);

// --verify: plays the file again and says whether it comes to what the file
// claims. 0: it does; 1: it does not; 2: the file is bad (one line to `err`).
int VerifyReplay(const std::string& file, std::ostream& out, std::ostream& err);

}  // namespace app
