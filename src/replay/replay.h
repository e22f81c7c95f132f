#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "replay/key_script.h"

namespace app {

// A game as the headless runner plays it again. The file:
//
//   vantor-replay 3              the format's version
//   game 1.2.0                   the release that recorded it (not checked)
//   rules 1                      the version of the game's rules it was played by
//   invulnerable 0               1: the game began with the ship invulnerable
//   gear 1                       what an earlier game of the same window left
//   weapon 0 0                   behind: the gear, and the weapon level with
//                                its free-shot ticks
//   0 seed 2876543210            TICK seed VALUE: a reseed of the random generator
//   12 Space down                TICK KEY down|up, as in a keys file
//   12 paint                     TICK paint: the window repainted before the tick
//   # best                       the game's score went into Best Players
//   ...
//   end SCORE LEVEL TICKS        what the game came to; nothing follows
//
// Body lines come in the order of their ticks; tick 0 is the window's
// creation. Format 2, without the rules line, was written under rules 1.
struct Replay {
  static constexpr int kFormat = 3;
  // A replay longer than this (about four days of play) is not a game.
  static constexpr long long kMaxTicks = 10'000'000;
  // Each a pass of the scene: far more than any game's, fewer than would
  // keep a replay of nothing else busy for long.
  static constexpr std::size_t kMaxPaints = 100'000;

  struct Seed {
    long long tick = 0;
    std::uint32_t value = 0;
  };
  struct Result {
    int score = 0;
    int level = 1;
    long long ticks = 0;
    bool operator==(const Result&) const = default;
  };

  // The globals a new game keeps from the one before it in the same window.
  struct Start {
    int gear = 1;
    int weaponLevel = 0;
    int superShotTicks = 0;
    bool operator==(const Start&) const = default;
  };

  bool invulnerable = false;
  Start start;
  std::vector<Seed> seeds;
  KeyScript keys;
  // Each a repaint of the window (one pass of the scene, stepping every
  // entity) just before that tick, in order; a tick may have several.
  std::vector<long long> paints;
  Result claim;
};

// What is wrong with a refused replay file. A cut file (Truncated) may
// still hold a game that can be recovered; the others hold none.
enum class ReplayErrorKind { NotAReplay, WrongVersion, Damaged, Truncated };

// The words a refusal begins with: "not a replay", "wrong version",
// "damaged" or "truncated".
const char* ReplayErrorWords(ReplayErrorKind kind);

// Why a replay file was refused: what() is the whole line without the
// file's name, the kind's words first.
class ReplayError : public std::runtime_error {
 public:
  ReplayError(ReplayErrorKind kind, const std::string& why)
      : std::runtime_error(ReplayErrorWords(kind) + (": " + why)), Kind(kind) {}
  ReplayErrorKind Kind;
};

// Keys the game acts on as window messages, never as held keys (Esc
// pauses, F2 hands the ship to the demo pilot): a replay holds none, as
// playing it presses its keys through the window.
bool IsWindowMessageKey(int code);

// A comment, which readers pass over, that the recorder writes the moment
// the Best Players dialog stores the game's score: a game a crash cut off
// is then still kept as one of the best.
inline constexpr std::string_view kBestLine = "# best";

// Reads a replay of the rules this game plays, whatever release recorded
// it. Throws
// ReplayError.
Replay ParseReplay(std::istream& in);

// Writes a replay as the game goes: each call appends whole lines.
class ReplayWriter {
 public:
  explicit ReplayWriter(std::ostream& out) : out_(&out) {}
  void Begin(std::string_view gameVersion, bool invulnerable, const Replay::Start& start);
  void Seed(long long tick, std::uint32_t value);
  void Key(long long tick, KeyEvent key);
  void Paint(long long tick);
  void End(const Replay::Result& result);

 private:
  std::ostream* out_;
};

// The replay's lines for a finished game.
void WriteReplay(std::ostream& out, const Replay& replay, std::string_view gameVersion);

// This program's version, which its replays carry.
extern const char* const kGameVersion;

}  // namespace app
