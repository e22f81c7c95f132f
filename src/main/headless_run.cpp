#include "main/headless_run.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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

// The trace's mark of a tick in which the paused game did not step.
constexpr const char* kPausedTick = "\"stepped\":false";

// `error` is the errno of the failed write, or 0 when not known.
int OutputFailed(std::ostream& err, int error) {
  err << "vantor: cannot write to standard output";
  if (error != 0) err << ": " << std::strerror(error);
  err << '\n';
  return 1;
}

// The keys file read and parsed, empty without one; nothing when it cannot
// be read or parsed, which `err` is told.
std::optional<KeyScript> LoadKeys(const std::string& file, std::ostream& err) {
  if (file.empty()) return KeyScript{};
  try {
    std::istringstream text(ReadInputFile(file, kMaxKeysFile));
    return KeyScript::Parse(text);
  } catch (const std::runtime_error& e) {
    err << "vantor: keys file " << QuotedPath(file) << ": " << e.what() << '\n';
    return std::nullopt;
  }
}

bool PrepareFrames(const std::string& dir, std::ostream& err) {
  try {
    PrepareFramesDir(dir);
    return true;
  } catch (const std::runtime_error& e) {
    err << "vantor: frames folder " << QuotedPath(dir) << ": " << e.what() << '\n';
    return false;
  }
}

void PressKeys(platform::HeadlessBackend& backend, const std::vector<KeyEvent>& keys) {
  for (const KeyEvent& k : keys) {
    if (k.down) {
      backend.PressKey(k.code);
    } else {
      backend.ReleaseKey(k.code);
    }
  }
}

// The run's timer: it steps the game and counts what the summary reports.
class Ticker {
 public:
  explicit Ticker(const game::TForm1& form)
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

bool WriteFrame(const std::string& dir, long long tick, const game::TForm1& form,
                std::ostream& err) {
  try {
    WriteBmp24(FramePath(dir, tick), form.Scene->BackBuffer);
    return true;
  } catch (const std::runtime_error& e) {
    err << "vantor: " << e.what() << '\n';
    return false;
  }
}

}  // namespace

TSeedFeed::TSeedFeed(const std::vector<Replay::Seed>& seeds, const long long& tick)
    : seeds_(seeds), tick_(tick) {
  game::SetReseedHook([this](std::uint32_t) { return Next(); });
}

TSeedFeed::~TSeedFeed() { game::SetReseedHook({}); }

std::string TSeedFeed::Divergence() const {
  if (!divergence_.empty() || next_ == seeds_.size()) return divergence_;
  return "the game reseeded " + std::to_string(next_) + " times, the file " +
         std::to_string(seeds_.size());
}

std::uint32_t TSeedFeed::Next() {
  if (next_ == seeds_.size()) {
    Note("the game reseeded at tick " + std::to_string(tick_) + " past the file's seeds");
    return 0;
  }
  const Replay::Seed& seed = seeds_[next_++];
  if (seed.tick != tick_)
    Note("the game reseeded at tick " + std::to_string(tick_) + ", the file at tick " +
         std::to_string(seed.tick));
  return seed.value;
}

void TSeedFeed::Note(std::string what) {
  if (divergence_.empty()) divergence_ = std::move(what);
}

void StartAsRecorded(const Replay& replay) {
  game::Invulnerable = replay.invulnerable;
  game::Gear = replay.start.gear;
  game::WeaponLevel = replay.start.weaponLevel;
  game::SuperShotTicks = replay.start.superShotTicks;
}

namespace {

// One game from a fresh window on the headless backend, to its end or past
// `replay.claim.ticks`; `tick` is the tick under way (0 while the window
// is made), for the reseed hook.
Replay::Result PlayOneGame(const Replay& replay, long long& tick, const TickHook& afterTick) {
  platform::HeadlessBackend backend;
  // No dialogs: the Best Players table changes nothing in the game.
  game::TForm1 form(backend, nullptr);
  StartAsRecorded(replay);
  Ticker ticker(form);
  auto paint = replay.paints.begin();
  while (tick < replay.claim.ticks && ticker.EndedScores().empty()) {
    ++tick;
    for (; paint != replay.paints.end() && *paint <= tick; ++paint) form.FormPaint();
    PressKeys(backend, replay.keys.At(tick));
    ticker.Tick(form);
    if (afterTick) afterTick(tick, form);
  }
  if (!ticker.EndedScores().empty())
    return {ticker.EndedScores().front(), form.Scene->HighestLevel, tick};
  // Left between ticks: the repaints after the last one count too.
  const long long last = tick;
  tick = last + 1;
  for (; paint != replay.paints.end(); ++paint) form.FormPaint();
  tick = last;
  return {game::Score, form.Scene->HighestLevel, last};
}

}  // namespace

ReplayRun PlayReplay(const Replay& replay, const TickHook& afterTick) {
  game::ResetGlobals();
  game::Rng().SetRunSeed(std::nullopt);
  long long tick = 0;
  TSeedFeed feed(replay.seeds, tick);
  ReplayRun run;
  run.result = PlayOneGame(replay, tick, afterTick);
  run.divergence = feed.Divergence();
  return run;
}

Replay RecordReplay(const KeyScript& keys, long long ticks, bool invulnerable, std::uint64_t seed) {
  game::ResetGlobals();
  game::Rng().SetRunSeed(seed);
  Replay replay;
  replay.keys = keys;
  replay.invulnerable = invulnerable;
  replay.claim.ticks = ticks;
  long long tick = 0;
  game::SetReseedHook([&](std::uint32_t value) {
    replay.seeds.push_back({tick, value});
    return value;
  });
  try {
    replay.claim = PlayOneGame(replay, tick, {});
  } catch (...) {
    game::SetReseedHook({});
    throw;
  }
  game::SetReseedHook({});
  return replay;
}

std::string VerdictLine(const Replay::Result& result, const Replay::Result& claim,
                        const std::string& divergence) {
  auto numbers = [](const Replay::Result& r) {
    return std::to_string(r.score) + ' ' + std::to_string(r.level) + ' ' + std::to_string(r.ticks);
  };
  if (result == claim && divergence.empty()) return numbers(result) + " matches the file\n";
  std::string line = numbers(result) + " does not match the file's " + numbers(claim);
  if (!divergence.empty()) line += "; " + divergence;
  return line + '\n';
}

std::optional<Replay> LoadReplay(const std::string& file, std::ostream& err) {
  try {
    // A pipe no one writes to would wait for good; a replay is a file.
    std::istringstream text(ReadInputFile(file, kMaxKeysFile, false));
    return ParseReplay(text, kGameVersion);
  } catch (const std::runtime_error& e) {
    err << "vantor: replay " << QuotedPath(file) << ": " << e.what() << '\n';
    return std::nullopt;
  }
}

int RunHeadlessReplay(const Options& o, std::ostream& out, std::ostream& err) {
  const std::optional<Replay> replay = LoadReplay(o.replayFile, err);
  if (!replay) return 2;
  std::optional<RemovePartFileOnSignal> removePartFile;
  if (!o.framesDir.empty()) {
    removePartFile.emplace();
    if (!PrepareFrames(o.framesDir, err)) return 2;
  }
  bool framesFailed = false;
  const ReplayRun run = PlayReplay(*replay, [&](long long tick, const game::TForm1& form) {
    if (o.framesDir.empty() || framesFailed || tick % o.frameEvery != 0) return;
    framesFailed = !WriteFrame(o.framesDir, tick, form, err);
  });
  if (framesFailed) return 1;
  errno = 0;
  out << VerdictLine(run.result, replay->claim, run.divergence);
  if (!out.flush()) return OutputFailed(err, errno);
  return run.result == replay->claim && run.divergence.empty() ? 0 : 1;
}

int VerifyReplay(const std::string& file, std::ostream& out, std::ostream& err) {
  const std::optional<Replay> loaded = LoadReplay(file, err);
  if (!loaded) return 2;
  const Replay& replay = *loaded;
  const ReplayRun run = PlayReplay(replay);
  const bool matches = run.result == replay.claim && run.divergence.empty();
  errno = 0;
  out << VerdictLine(run.result, replay.claim, run.divergence);
  if (!out.flush()) return OutputFailed(err, errno);
  return matches ? 0 : 1;
}

int RunHeadless(const Options& o, std::ostream& out, std::ostream& err, const TickHook& afterTick) {
  const std::optional<KeyScript> keys = LoadKeys(o.keysFile, err);
  if (!keys) return 2;
  std::optional<RemovePartFileOnSignal> removePartFile;
  if (!o.framesDir.empty()) {
    removePartFile.emplace();
    if (!PrepareFrames(o.framesDir, err)) return 2;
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
  Ticker ticker(form);

  for (long long tick = 1; tick <= o.ticks; ++tick) {
    PressKeys(backend, keys->At(tick));
    const bool stepped = ticker.Tick(form);
    if (afterTick) afterTick(tick, form);
    const std::vector<int> sounds = backend.Recorder().TakePlays();
    if (o.trace) {
      errno = 0;
      // Only a paused tick says so: the lines of running ticks stay as they were.
      std::string extra = stepped ? "" : kPausedTick;
      // The last line counts the paused ticks, where there were any, so a
      // trace of a run that never paused stays as it was.
      if (tick == o.ticks && ticker.PausedTicks() > 0)
        extra += std::string(extra.empty() ? "" : ",") +
                 "\"pausedTicks\":" + std::to_string(ticker.PausedTicks());
      out << StateJson(form, tick, sounds, extra) << '\n';
      if (!out) return OutputFailed(err, errno);
    }
    if (!o.framesDir.empty() && tick % o.frameEvery == 0 &&
        !WriteFrame(o.framesDir, tick, form, err))
      return 1;
  }
  if (!o.trace) {
    errno = 0;
    out << StateJson(form, o.ticks, {}, ticker.Members(form)) << '\n';
  }
  if (!out.flush()) return OutputFailed(err, errno);
  return 0;
}

}  // namespace app
