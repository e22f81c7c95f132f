#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "game/dtest.h"
#include "game/random.h"
#include "replay/backend_proxy.h"
#include "replay/replay.h"

namespace app {

// Where recorded games go, one at a time.
class TReplaySink {
 public:
  virtual ~TReplaySink() = default;
  // A game begins; its lines follow through Write. False: it is not kept.
  virtual bool Open() = 0;
  // More lines of the game under way, whole lines only.
  virtual void Write(std::string_view lines) = 0;
  // Its end line is written: keep it as a finished game.
  virtual void Finish(const Replay::Result& result, bool enteredBestPlayers) = 0;
  // It never ticked: nothing to keep.
  virtual void Discard() = 0;
};

// Stands between the game's window and the real backend and writes down,
// game by game, what the headless runner needs to play each again: every
// reseed, the keys as the game read them (keyboard and pads alike), and
// the window's repaints, each at its tick. A tick is a beat of the frame
// timer: a pause has none, so a replay never stands still.
class TReplayRecorder : public TBackendProxy, public game::TFormWatcher {
 public:
  // Games longer than this, in bytes of their file, end there.
  static constexpr std::size_t kMaxFileBytes = std::size_t{8} << 20;

  // A game's file ends before its repaint number `maxPaints` + 1, as no
  // reader takes more.
  TReplayRecorder(platform::Backend& inner, TReplaySink& sink,
                  std::size_t maxPaints = Replay::kMaxPaints);
  ~TReplayRecorder() override;
  TReplayRecorder(const TReplayRecorder&) = delete;
  TReplayRecorder& operator=(const TReplayRecorder&) = delete;

  // The window the games are played in, once made: watched from now on.
  void Attach(game::TForm1& form);
  // The window is about to go.
  void Detach();
  // The Best Players dialog stored the score of the game just played.
  void ScoreStored();
  // Ends the game under way, as the program ends (Exit, close, a signal).
  void EndGame();

  void OpenMainWindow(platform::WindowEvents& events, platform::TMainMenu& menu,
                      platform::TDXTimer& timer) override;
  platform::KeySet ReadKeys() override;

  // game::TFormWatcher
  void BeforeBeat() override;
  void AfterBeat() override;
  void GameLeft() override { EndGame(); }
  void TableShown() override;

 private:
  struct Game;
  class Events;

  void Reseeded(std::uint32_t value);
  void Begin(long long base, int id, std::uint32_t seed);
  static bool Kept(const Game& game);
  // A repaint of the window; `inMenu`: the one the table from the menu
  // ends with, which may come within a beat.
  void NotePaint(bool inMenu = false);
  void End(Game& game, const Replay::Result& result);
  void Close(Game& game);
  long long TickOf(const Game& game) const;
  void Flush(Game& game);
  int GameId() const;

  TReplaySink* sink_;
  std::size_t maxPaints_;
  std::unique_ptr<Events> events_;
  game::TForm1* form_ = nullptr;
  std::optional<game::TFormWatch> watch_;
  long long beats_ = 0;
  bool inBeat_ = false;
  platform::KeySet lastRead_;  // without the keys a replay leaves out
  int ignoredId_ = -1;         // a demo game's
  std::unique_ptr<Game> game_;
  std::unique_ptr<Game> ending_;  // ended in the beat under way
  // Every reseed of the game, for as long as the recorder lives.
  game::TReseedHook hook_;
};

}  // namespace app
