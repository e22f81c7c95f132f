#include "main/replay_window.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "game/dtest.h"
#include "game/globals.h"
#include "headless/frame_file.h"
#include "main/game_dialogs.h"
#include "platform/key_codes.h"
#include "replay/backend_proxy.h"
#include "replay/playback.h"
#include "results/score_file.h"
#include "util/quote.h"

namespace app {
namespace {

namespace vk = platform::vk;

constexpr int kFastest = 8;

// The About box as the game shows it; the Best Players table is the
// player's own, and a replay offers it nothing.
class TReplayDialogs : public game::TDialogs {
 public:
  explicit TReplayDialogs(game::TDialogs& inner) : inner_(&inner) {}
  void ShowBestPlayers(int) override {}
  void ShowAboutBox() override { inner_->ShowAboutBox(); }

 private:
  game::TDialogs* inner_;
};

// The window's side of a replay: the keys the game reads come from the
// file, the timer's beats play its ticks, and the window's own repaints
// show the last frame again instead of stepping the game.
class TReplayPlayer : public TBackendProxy {
 public:
  TReplayPlayer(platform::Backend& inner, const Replay& replay, const ReplayView& view,
                std::ostream& out)
      : TBackendProxy(inner), replay_(&replay), view_(&view), out_(&out) {}

  void Attach(game::TForm1& form) {
    form_ = &form;
    stepper_.emplace(*replay_, form, tick_);
  }
  void SetFeed(const TSeedFeed& feed) { feed_ = &feed; }
  bool Failed() const { return failed_; }
  const long long& Tick() const { return tick_; }

  platform::KeySet ReadKeys() override {
    const platform::KeySet keys = held_ | tapped_;
    tapped_.reset();
    return keys;
  }
  // The viewer's pauses leave the recorded keys as they were.
  void DropTaps() override {}

  void OpenMainWindow(platform::WindowEvents& events, platform::TMainMenu& menu,
                      platform::TDXTimer& timer) override {
    events_ = std::make_unique<Events>(events, *this);
    // The beats play the file's ticks, each stepping the game once.
    timer.OnTimer = [this] { Beat(); };
    TBackendProxy::OpenMainWindow(*events_, menu, timer);
  }

 private:
  class Events : public TEventsProxy {
   public:
    Events(platform::WindowEvents& inner, TReplayPlayer& player)
        : TEventsProxy(inner), player_(&player) {}
    void Paint() override { player_->ShowLastFrame(); }
    void KeyDown(int code, bool repeat) override {
      if (code == vk::Escape) return TEventsProxy::KeyDown(code, repeat);
      if (code == vk::Add || code == vk::Equals) return player_->ChangeSpeed(2);
      if (code == vk::Subtract || code == vk::Minus) return player_->ChangeSpeed(-2);
    }

   private:
    TReplayPlayer* player_;
  };

  void ShowLastFrame() {
    if (form_ != nullptr && form_->Scene)
      Inner().Present(form_->Scene->BackBuffer, game::FieldLeft, game::FieldTop, nullptr);
  }

  // Doubles or halves the speed, within 1x to 8x; the sound only at 1x.
  void ChangeSpeed(int factor) {
    speed_ = factor > 0 ? std::min(speed_ * factor, kFastest) : std::max(speed_ / 2, 1);
    if (form_ != nullptr) form_->DXWaveList1.SetMuted(speed_ != 1);
  }

  void Beat() {
    for (int i = 0; i < speed_ && !done_; ++i) Step();
  }

  void Step() {
    if (stepper_->AtEnd()) return Finish(stepper_->End());
    stepper_->Step([this](const std::vector<KeyEvent>& keys) {
      for (const KeyEvent& k : keys) {
        if (k.down) {
          if (!vk::ReadOncePerPress(k.code)) held_.set(k.code);
          tapped_.set(k.code);
        } else {
          held_.reset(k.code);
        }
      }
    });
    if (!view_->framesDir.empty() && tick_ % view_->frameEvery == 0) {
      try {
        WriteBmp24(FramePath(view_->framesDir, tick_), form_->Scene->BackBuffer);
      } catch (const std::runtime_error& e) {
        failed_ = true;
        error_ = e.what();
        return Finish({});
      }
    }
    if (stepper_->AtEnd()) Finish(stepper_->End());
  }

  void Finish(const Replay::Result& result) {
    done_ = true;
    result_ = result;
    if (!failed_) {
      const std::string divergence = feed_ != nullptr ? feed_->Divergence() : "";
      *out_ << VerdictLine(result, replay_->claim, divergence) << std::flush;
    }
    // It stands on its last frame, with the menu: Exit ends it.
    if (!form_->Paused()) form_->PauseKeyDown(vk::Escape);
  }

 public:
  bool Done() const { return done_; }
  const Replay::Result& Result() const { return result_; }
  const std::string& Error() const { return error_; }

 private:
  const Replay* replay_;
  const ReplayView* view_;
  std::ostream* out_;
  game::TForm1* form_ = nullptr;
  const TSeedFeed* feed_ = nullptr;
  std::unique_ptr<Events> events_;
  std::optional<TReplayStepper> stepper_;
  platform::KeySet held_;
  platform::KeySet tapped_;
  long long tick_ = 0;
  int speed_ = 1;
  bool done_ = false;
  bool failed_ = false;
  std::string error_;
  Replay::Result result_;
};

}  // namespace

int ShowReplay(platform::Backend& backend, const Replay& replay, const ReplayView& view,
               std::ostream& out, std::ostream& err) {
  if (!view.framesDir.empty()) {
    try {
      PrepareFramesDir(view.framesDir);
    } catch (const std::runtime_error& e) {
      err << "vantor: frames folder " << QuotedPath(view.framesDir) << ": " << e.what() << '\n';
      return 2;
    }
  }
  game::ResetGlobals();
  TReplayPlayer player(backend, replay, view, out);
  TGameDialogs dialogs(player, results::DefaultScoreFilePath());
  TReplayDialogs shown(dialogs);
  TSeedFeed feed(replay.seeds, player.Tick());
  player.SetFeed(feed);
  game::TForm1 form(player, &shown);
  player.Attach(form);
  // Nothing may start another game or step this one outside its ticks.
  form.NewGame1->Enabled = false;
  form.N4->Enabled = false;
  if (!view.soundOn && form.OptionSound->Checked) form.OptionSoundClick();
  player.Run();
  if (player.Failed()) {
    err << "vantor: " << player.Error() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace app
