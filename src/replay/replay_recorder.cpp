#include "replay/replay_recorder.h"

#include <algorithm>

#include "game/globals.h"
#include "game/random.h"
#include "platform/key_codes.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kFlushEvery{1};

}  // namespace

struct TReplayRecorder::Game {
  int id = 0;
  long long base = 0;  // the beat before the game's tick 1
  std::ostringstream lines;
  ReplayWriter writer{lines};
  int score = 0;  // after the last beat
  int level = 1;
  long long ticks = 0;
  std::size_t bytes = 0;
  std::size_t paints = 0;
  bool opened = false;
  bool dropped = false;
  bool stored = false;
  bool ended = false;
  bool endsWithBeat = false;  // ended in the beat under way, which still reseeds
  bool endWritten = false;
  Replay::Result result;
  Clock::time_point flushed = Clock::now();
};

class TReplayRecorder::Events : public TEventsProxy {
 public:
  Events(platform::WindowEvents& inner, TReplayRecorder& recorder)
      : TEventsProxy(inner), recorder_(&recorder) {}
  void Paint() override {
    recorder_->NotePaint();
    TEventsProxy::Paint();
  }

 private:
  TReplayRecorder* recorder_;
};

TReplayRecorder::TReplayRecorder(platform::Backend& inner, TReplaySink& sink, std::size_t maxPaints)
    : TBackendProxy(inner), sink_(&sink), maxPaints_(maxPaints), hook_([this](std::uint32_t value) {
        Reseeded(value);
        return value;
      }) {}

TReplayRecorder::~TReplayRecorder() {
  EndGame();
  if (ending_) Close(*ending_);
  if (game_) Close(*game_);
}

void TReplayRecorder::Attach(game::TForm1& form) {
  form_ = &form;
  watch_.emplace(form, *this);
}

void TReplayRecorder::Detach() {
  watch_.reset();
  form_ = nullptr;
}

void TReplayRecorder::TableShown() {
  // The table shown from the menu ends with a repaint of the window's own.
  NotePaint(true);
}

void TReplayRecorder::ScoreStored() {
  Game* g = ending_ ? ending_.get() : game_.get();
  if (g == nullptr || g->stored) return;
  g->stored = true;
  // On the disk at once: the dialog may stay open long after.
  g->lines << kBestLine << '\n';
  Flush(*g);
}

void TReplayRecorder::OpenMainWindow(platform::WindowEvents& events, platform::TMainMenu& menu,
                                     platform::TDXTimer& timer) {
  events_ = std::make_unique<Events>(events, *this);
  TBackendProxy::OpenMainWindow(*events_, menu, timer);
}

platform::KeySet TReplayRecorder::ReadKeys() {
  const platform::KeySet keys = TBackendProxy::ReadKeys();
  if (game_ && !game_->ended) {
    const long long tick = TickOf(*game_);
    for (int code = 1; code <= 255; ++code) {
      if (IsWindowMessageKey(code)) continue;
      // A pad's shoulder reads down once per press: each press is a line.
      if (platform::vk::ReadOncePerPress(code)) {
        if (keys[code]) game_->writer.Key(tick, {code, true});
      } else if (keys[code] != lastRead_[code]) {
        game_->writer.Key(tick, {code, keys[code]});
      }
    }
  }
  lastRead_ = keys;
  for (int code = 1; code <= 255; ++code) {
    if (IsWindowMessageKey(code) || platform::vk::ReadOncePerPress(code)) lastRead_.reset(code);
  }
  return keys;
}

int TReplayRecorder::GameId() const {
  return game::Form1 != nullptr && game::Form1->Scene ? game::Form1->Scene->GamesBegun : -1;
}

long long TReplayRecorder::TickOf(const Game& game) const {
  // Between beats, what happens belongs to the next one.
  return (inBeat_ ? beats_ : beats_ + 1) - game.base;
}

void TReplayRecorder::Reseeded(std::uint32_t value) {
  const int id = GameId();
  if (id < 0) return;
  // Reseeds of a game's last tick, the next game's first among them: the
  // headless runner plays that tick to its end.
  if (ending_) ending_->writer.Seed(ending_->result.ticks, value);
  if (game_ && game_->id == id) {
    if (!game_->ended) {
      game_->writer.Seed(TickOf(*game_), value);
    } else if (game_->endsWithBeat) {
      game_->writer.Seed(game_->result.ticks, value);
    }
    return;
  }
  if (id == ignoredId_) return;
  if (game_) {
    if (!game_->ended) {
      // Over by itself within this beat; outside one, left without a word.
      End(*game_, {game_->score, game_->level, inBeat_ ? TickOf(*game_) : beats_ - game_->base});
      game_->endsWithBeat = inBeat_;
    }
    if (game_->endsWithBeat && !ending_) {
      game_->writer.Seed(game_->result.ticks, value);
      ending_ = std::move(game_);
    } else {
      Close(*game_);
    }
    game_.reset();
  }
  if (game::DemoMode) {
    ignoredId_ = id;
    return;
  }
  Begin(inBeat_ ? beats_ - 1 : beats_, id, value);
}

void TReplayRecorder::Begin(long long base, int id, std::uint32_t seed) {
  game_ = std::make_unique<Game>();
  game_->id = id;
  game_->base = base;
  game_->writer.Begin(kGameVersion, game::Invulnerable,
                      {game::Gear, game::WeaponLevel, game::SuperShotTicks});
  game_->writer.Seed(0, seed);
  // Begun within a beat: its tick 1 is the rest of that beat, whose keys
  // were read already.
  if (inBeat_) {
    for (int code = 1; code <= 255; ++code) {
      if (lastRead_[code]) game_->writer.Key(1, {code, true});
    }
  } else {
    lastRead_.reset();
  }
}

void TReplayRecorder::BeforeBeat() {
  ++beats_;
  inBeat_ = true;
}

void TReplayRecorder::AfterBeat() {
  inBeat_ = false;
  if (ending_) {
    Close(*ending_);
    ending_.reset();
  }
  if (!game_ || game_->ended) return;
  Game& g = *game_;
  g.ticks = beats_ - g.base;
  g.score = game::Score;
  g.level = std::max(g.level, form_ != nullptr ? form_->Scene->Level : g.level);
  if (g.ticks >= Replay::kMaxTicks ||
      g.bytes + static_cast<std::size_t>(g.lines.tellp()) >= kMaxFileBytes) {
    // Too long to read back whole: it ends here, still a game that verifies.
    End(g, {g.score, g.level, g.ticks});
    Close(g);
    game_.reset();
    ignoredId_ = g.id;
    return;
  }
  if (Clock::now() - g.flushed >= kFlushEvery) {
    // Where the game was, for finishing the file should the program die,
    // unless its last line says so.
    const std::string pending = g.lines.str();
    const std::size_t lastLine = pending.rfind('\n', pending.size() < 2 ? 0 : pending.size() - 2);
    const std::string tick = std::to_string(g.ticks) + ' ';
    if (pending.compare(lastLine == std::string::npos ? 0 : lastLine + 1, tick.size(), tick) != 0)
      g.lines << "# tick " << g.ticks << '\n';
    Flush(g);
  }
}

void TReplayRecorder::NotePaint(bool inMenu) {
  if (!game_ || game_->ended || (inBeat_ && !inMenu)) return;
  Game& g = *game_;
  if (g.paints == maxPaints_) {
    // No reader takes more: the game's file ends before it, still one that verifies.
    EndGame();
    Close(g);
    ignoredId_ = g.id;
    game_.reset();
    return;
  }
  ++g.paints;
  g.writer.Paint(TickOf(g));
}

void TReplayRecorder::EndGame() {
  if (!game_ || game_->ended) return;
  Game& g = *game_;
  if (inBeat_) {
    // Within a beat the game is over (its dialog is up): it ends with the beat.
    End(g, {g.score, g.level, TickOf(g)});
    g.endsWithBeat = true;
    return;
  }
  const int level = form_ != nullptr ? std::max(g.level, form_->Scene->Level) : g.level;
  End(g, {game::Score, level, beats_ - g.base});
  // Whole now; only its name waits for the Best Players dialog.
  if (Kept(g)) {
    g.writer.End(g.result);
    g.endWritten = true;
    Flush(g);
  }
}

bool TReplayRecorder::Kept(const Game& game) {
  // Not a game played: over before its first beat, or the one a scored
  // game over opens when the player leaves at its menu.
  return game.result.ticks > 1 && !game.dropped;
}

void TReplayRecorder::End(Game& game, const Replay::Result& result) {
  game.ended = true;
  game.result = result;
}

void TReplayRecorder::Close(Game& game) {
  if (!game.ended) End(game, {game::Score, game.level, beats_ - game.base});
  if (!Kept(game)) {
    if (game.opened && !game.dropped) sink_->Discard();
    return;
  }
  if (!game.endWritten) game.writer.End(game.result);
  Flush(game);
  if (!game.dropped) sink_->Finish(game.result, game.stored);
}

void TReplayRecorder::Flush(Game& game) {
  game.flushed = Clock::now();
  if (game.dropped) return;
  if (!game.opened) {
    game.opened = true;
    if (!sink_->Open()) {
      game.dropped = true;
      return;
    }
  }
  const std::string text = game.lines.str();
  game.lines.str("");
  game.bytes += text.size();
  if (!text.empty()) sink_->Write(text);
}

}  // namespace app
