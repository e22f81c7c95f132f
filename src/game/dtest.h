#pragma once

#include <memory>
#include <vector>

#include "game/globals.h"
#include "game/scene.h"
#include "platform/backend.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/picture.h"
#include "platform/sound.h"
#include "platform/timer.h"

namespace game {

class TRocket;

// The windows the main window opens: the Best Players table and the About
// box. Given from outside so that the window works before and without them.
class TDialogs {
 public:
  virtual ~TDialogs() = default;
  virtual void ShowBestPlayers(int score) = 0;
  virtual void ShowAboutBox() = 0;
};

// Hears what the main window does that a recording of its games needs,
// as it happens. Set with TFormWatch.
class TFormWatcher {
 public:
  virtual ~TFormWatcher() = default;
  // Around each beat of the frame timer.
  virtual void BeforeBeat() {}
  virtual void AfterBeat() {}
  // The game under way is left behind: New Game, Exit, the window
  // closing, F2 handing the ship to the demo pilot. Before the window acts.
  virtual void GameLeft() {}
  // The Best Players table shown from the menu closed, and the window repainted.
  virtual void TableShown() {}
  // The player switched the sound on or off from the menu, and it took.
  virtual void SoundSwitched(bool /*on*/) {}
};

class TForm1;

// Watches a window for its lifetime; a window may have several watchers.
class TFormWatch {
 public:
  TFormWatch(TForm1& form, TFormWatcher& watcher);
  ~TFormWatch();
  TFormWatch(const TFormWatch&) = delete;
  TFormWatch& operator=(const TFormWatch&) = delete;

 private:
  TForm1* form_;
  TFormWatcher* watcher_;
};

// The main window: owns the scene, the input and sound devices, the menu and
// the frame timer. DXTimer1Timer is the game loop.
class TForm1 : public platform::WindowEvents, public TFrameTarget {
 public:
  // Creating the window runs FormCreate. `dialogs` may be null.
  TForm1(platform::Backend& backend, TDialogs* dialogs);
  ~TForm1() override;

  void FormCreate();
  void FormPaint();
  void FormClose();
  void DXTimer1Timer();
  void PauseKeyDown(int key);

  void N1Click();
  void NewGame1Click();
  void N4Click();
  void OptionSoundClick();
  void exit1Click();
  void GamesAbout1Click();
  void Demo1Click();

  // Pilots, one of which runs at the start of every tick.
  void KeyboardPilot();
  void ApplyKeys(TRocket& ship);
  void DemoPilot();
  void ApplyDemoKeys(TRocket& ship);

  // WindowEvents
  void Paint() override { FormPaint(); }
  // The window's keys: Esc (and the pad's Start) pauses and resumes, F2
  // switches the demo pilot; a held key's repeats do neither.
  void KeyDown(int code, bool repeat) override;
  void CloseRequested() override { Close(); }
  // TFrameTarget: the window's own canvas.
  void Draw(int x, int y, const TBitmap& frame, const platform::TDamage* changed) override {
    backend_->Present(frame, x, y, changed);
  }

  // Closes the window: FormClose runs, then the program ends.
  void Close();
  // An immediate repaint.
  void Repaint() { FormPaint(); }
  bool Paused() const { return About1->Visible; }

  TImage Image1;  // sprite atlas
  TImage Image3;  // ship-birth frames
  TImage Image4;  // backdrop
  TImage Image5;  // the empty picture handed to the level opening
  platform::TDXInput FDXInput;
  platform::TDXSound DXSound1;
  platform::TDXWaveList DXWaveList1;
  platform::TDXTimer Timer1;
  platform::TMainMenu MainMenu1;
  platform::TMenuItem* Games1 = nullptr;
  platform::TMenuItem* N1 = nullptr;
  platform::TMenuItem* NewGame1 = nullptr;
  platform::TMenuItem* N4 = nullptr;
  platform::TMenuItem* N5 = nullptr;
  platform::TMenuItem* OptionSound = nullptr;
  platform::TMenuItem* N2 = nullptr;
  platform::TMenuItem* exit1 = nullptr;
  platform::TMenuItem* About1 = nullptr;
  platform::TMenuItem* GamesAbout1 = nullptr;
  std::unique_ptr<TAnimate> Scene;

 private:
  friend class TFormWatch;

  void Resume();
  void Pause();
  void ShowBestPlayers(int score);

  platform::Backend* backend_;
  TDialogs* dialogs_;
  template <typename F>
  void Tell(F f) {
    for (TFormWatcher* w : watchers_) f(*w);
  }

  std::vector<TFormWatcher*> watchers_;
  bool closed_ = false;
};

}  // namespace game
