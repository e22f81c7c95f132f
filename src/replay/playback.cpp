/*
 * Plays a replay's keys against a fresh game window on the headless backend and checks what the
 * game comes to. TSeedFeed serves the file's seeds through a reseed hook and notes the first
 * mismatch. TReplayStepper advances tick by tick through repaints, keys and timer beats, using the
 * tick it shares with the feed. PlayReplay, RecordReplay and VerifyReplay all build on
 * PlayOneGame.
 */
#include "replay/playback.h"

#include <cerrno>
#include <sstream>
#include <stdexcept>

#include "game/dtest.h"
#include "game/random.h"
#include "platform/headless/headless_backend.h"
#include "platform/input_file.h"
#include "util/output.h"
#include "util/quote.h"

namespace app {
namespace {

// At most 16 MiB of a replay file is read into memory.
constexpr std::size_t kMaxReplayFile = std::size_t{16} << 20;

}  // namespace

void PressKeys(platform::HeadlessBackend& backend, const std::vector<KeyEvent>& keys) {
  for (const KeyEvent& k : keys) {
    if (k.down) {
      backend.PressKey(k.code);
    } else {
      backend.ReleaseKey(k.code);
    }
  }
}

// hook_ is declared last, so the other members are set before the hook can call Next. Copying is
// deleted because the hook's lambda holds this.
TSeedFeed::TSeedFeed(const std::vector<Replay::Seed>& seeds, const long long& tick)
    : seeds_(seeds), tick_(tick), hook_([this](std::uint32_t) { return Next(); }) {}

std::string TSeedFeed::Divergence() const {
  // A noted mismatch wins. Otherwise unused seeds are reported as a count: "the game reseeded 3
  // times, the file 5".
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
  // Seeds are served in order whatever the tick, and a mismatched tick still gets the file's
  // value, so the game keeps following the file.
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

TReplayStepper::TReplayStepper(const Replay& replay, game::TForm1& form, long long& tick)
    : replay_(&replay), form_(&form), tick_(&tick), ticker_(form) {
  StartAsRecorded(replay);
}

bool TReplayStepper::AtEnd() const {
  return *tick_ >= replay_->claim.ticks || !ticker_.EndedScores().empty();
}

void TReplayStepper::Step(const Press& press) {
  long long& tick = *tick_;
  ++tick;
  // The tick advances first, then its repaints run: with paints {3, 3, 5}, tick 3 paints twice and
  // tick 5 once, each before that tick's keys and timer beat.
  for (; paint_ < replay_->paints.size() && replay_->paints[paint_] <= tick; ++paint_)
    form_->FormPaint();
  press(replay_->keys.At(tick));
  ticker_.Tick(*form_);
}

Replay::Result TReplayStepper::End() {
  const int level = form_->Scene->HighestLevel;
  if (!ticker_.EndedScores().empty()) return {ticker_.EndedScores().front(), level, *tick_};
  // Left between ticks: the repaints after the last one count too.
  const long long last = *tick_;
  *tick_ = last + 1;
  for (; paint_ < replay_->paints.size(); ++paint_) form_->FormPaint();
  *tick_ = last;
  return {game::Score, form_->Scene->HighestLevel, last};
}

namespace {

// One game from a fresh window on the headless backend; `tick` is the tick
// under way, for the reseed hook.
Replay::Result PlayOneGame(const Replay& replay, long long& tick, const TickHook& afterTick) {
  platform::HeadlessBackend backend;
  // No dialogs: the Best Players table changes nothing in the game.
  game::TForm1 form(backend, nullptr);
  TReplayStepper stepper(replay, form, tick);
  const auto press = [&](const std::vector<KeyEvent>& keys) { PressKeys(backend, keys); };
  while (!stepper.AtEnd()) {
    stepper.Step(press);
    if (afterTick) afterTick(tick, form);
  }
  return stepper.End();
}

}  // namespace

ReplayRun PlayReplay(const Replay& replay, const TickHook& afterTick) {
  game::ResetGlobals();
  game::Rng().SetRunSeed(std::nullopt);
  long long tick = 0;
  // The feed is built before the game, so every reseed of it, from the window's making on, goes
  // through the feed. The feed lives until Divergence is read.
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
  // This is set before playing because AtEnd stops at claim.ticks; the result then replaces claim.
  replay.claim.ticks = ticks;
  long long tick = 0;
  // Each reseed is recorded with the tick under way, and the value is handed back unchanged.
  const game::TReseedHook kept([&](std::uint32_t value) {
    replay.seeds.push_back({tick, value});
    return value;
  });
  replay.claim = PlayOneGame(replay, tick, {});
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
    std::istringstream text(ReadInputFile(file, kMaxReplayFile, false));
    return ParseReplay(text);
  } catch (const std::runtime_error& e) {
    err << "vantor: replay " << QuotedPath(file) << ": " << e.what() << '\n';
    return std::nullopt;
  }
}

int VerifyReplay(const std::string& file, std::ostream& out, std::ostream& err) {
  const std::optional<Replay> loaded = LoadReplay(file, err);
  if (!loaded) return 2;
  const Replay& replay = *loaded;
  const ReplayRun run = PlayReplay(replay);
  const bool matches = run.result == replay.claim && run.divergence.empty();
  // errno is cleared so that a failed write leaves its own errno for the report.
  errno = 0;
  out << VerdictLine(run.result, replay.claim, run.divergence);
  // If the verdict cannot be written, the result comes from StandardOutputFailed instead of from
  // the verdict.
  if (!out.flush()) return StandardOutputFailed(err, errno);
  return matches ? 0 : 1;
}

}  // namespace app
