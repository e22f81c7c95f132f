/*
 * Runs the game's main window. The constructor loads the embedded pictures and sounds, builds the
 * menu with its handlers, sets a 34 ms timer whose tick wraps the game loop DXTimer1Timer in
 * watcher calls, then runs FormCreate and opens the window. Pausing is marked by the menus being
 * visible: Pause and Resume switch the timer, the menus, the cursor and the dropped key taps
 * together. Watchers registered through TFormWatch are told when a game is left, when the table
 * closes and when sound is switched.
 */
#include "game/dtest.h"

#include <exception>
#include <string>

#include "assets/embedded.h"
#include "game/angles.h"
#include "game/entities.h"

namespace game {
namespace {

using platform::TCursor;

platform::TBitmap LoadPicture(const char* name) {
  // A name that was not embedded makes EmbeddedAsset throw std::out_of_range.
  return platform::DecodeBmp8Bitmap(assets::EmbeddedAsset(name));
}

}  // namespace

TForm1::TForm1(platform::Backend& backend, TDialogs* dialogs)
    : FDXInput(backend),
      DXSound1(backend.Audio()),
      DXWaveList1(DXSound1),
      backend_(&backend),
      dialogs_(dialogs) {
  Image1.Bitmap = LoadPicture("atlas.bmp");
  Image3.Bitmap = LoadPicture("birth.bmp");
  Image4.Bitmap = LoadPicture("backdrop.bmp");
  Image5.Bitmap.Transparent = true;  // holds no picture
  // Sounds are added in table order, so wave-list indexes equal Sfx values, which SetVolume in
  // FormCreate relies on.
  for (const assets::SoundItem& item : assets::kSounds)
    DXWaveList1.Add(assets::EmbeddedAsset(std::string("sounds/") + item.file));

  Games1 = &MainMenu1.Items.Add("Games1", "Game");
  N1 = &Games1->Add("N1", "Continue", [this] { N1Click(); });
  NewGame1 = &Games1->Add("NewGame1", "New Game", [this] { NewGame1Click(); });
  N4 = &Games1->Add("N4", "Best Players", [this] { N4Click(); });
  N5 = &Games1->Add("N5", "-");
  OptionSound = &Games1->Add("OptionSound", "Sound", [this] { OptionSoundClick(); });
  N2 = &Games1->Add("N2", "-");
  exit1 = &Games1->Add("exit1", "Exit", [this] { exit1Click(); });
  About1 = &MainMenu1.Items.Add("About1", "&?");
  GamesAbout1 = &About1->Add("GamesAbout1", "About ... ", [this] { GamesAbout1Click(); });
  // The menus start hidden, so the game starts unpaused, since Paused reads About1's visibility.
  Games1->Visible = false;
  About1->Visible = false;

  Timer1.Enabled = true;
  Timer1.Interval = 34;
  Timer1.OnTimer = [this] {
    Tell([](TFormWatcher& w) { w.BeforeBeat(); });
    DXTimer1Timer();
    Tell([](TFormWatcher& w) { w.AfterBeat(); });
  };

  Form1 = this;
  // FormCreate needs the loaded images and the OptionSound item, so it must come after both.
  FormCreate();
  backend_->OpenMainWindow(*this, MainMenu1, Timer1);
  backend_->SetCursor(TCursor::None);
}

TForm1::~TForm1() {
  // The scene is released before the sound device is finalised. Globals are cleared only when they
  // still point at this window's members.
  Scene.reset();
  DXSound1.Finalize();
  if (Form1 == this) Form1 = nullptr;
  if (Input == &FDXInput) Input = nullptr;
  if (Sounds == &DXWaveList1) Sounds = nullptr;
}

void TForm1::FormCreate() {
  BuildCosTable();
  BuildSinTable();
  Input = &FDXInput;
  Sounds = &DXWaveList1;
  const platform::TSize screen = backend_->ScreenSize();
  // The field is centred on the screen using integer halves.
  FieldLeft = screen.Width / 2 - kField.Width / 2;
  FieldTop = screen.Height / 2 - kField.Height / 2;
  Scene = std::make_unique<TAnimate>(*this, Image4);
  Scene->OpenGame(&Image1, &Image5, &Image3);

  // The only two items below full volume, turn first.
  for (const Sfx s : {Sfx::Turn, Sfx::Thrust})
    DXWaveList1.SetVolume(assets::Index(s), assets::Sound(s).volume);

  OptionSound->Checked = true;
  // No sound in this run: the option cannot be switched on again. The
  // device may start after the first frame and fail only then.
  auto noSound = [this] {
    OptionSound->Checked = false;
    OptionSound->Enabled = false;
  };
  DXSound1.OnLateFailure = noSound;
  // The device is started only if it is not already running; a failure disables the option for the
  // run.
  if (!DXSound1.Initialized()) {
    try {
      DXSound1.Initialize();
    } catch (const std::exception&) {
      noSound();
    }
  }
}

void TForm1::FormPaint() {
  if (Scene) Scene->Render();
}

void TForm1::FormClose() {
  if (Score != 0) {
    ShowBestPlayers(Score);
    Repaint();
  }
}

void TForm1::Close() {
  Tell([](TFormWatcher& w) { w.GameLeft(); });
  // Watchers hear GameLeft on every call, but FormClose and Quit run once.
  if (closed_) return;
  closed_ = true;
  FormClose();
  backend_->Quit();
}

void TForm1::DXTimer1Timer() {
  if (DemoMode) {
    DemoPilot();
  } else {
    KeyboardPilot();
  }
  Scene->TrySpawnShip(&Image3, &Image1);
  Scene->NextLevel(&Image1);
  // With no lives left, a real game that scored shows the table while paused; the scene restarts
  // either way, and the player resumes from the menu.
  if (Scene->Lives == 0) {
    if (Score != 0 && !DemoMode) {
      Pause();
      ShowBestPlayers(Score);
      Repaint();
    }
    Scene->Reset(&Image1, &Image5, &Image3);
  }
  // The demo restarts when it reaches MaxLevel.
  if (DemoMode && Scene->Level == Scene->MaxLevel) Scene->Reset(&Image1, &Image5, &Image3);
  Scene->Render();
}

void TForm1::Pause() {
  Timer1.Enabled = false;
  FDXInput.DropTaps();
  Games1->Visible = true;
  About1->Visible = true;
  backend_->SetCursor(TCursor::Arrow);
}

void TForm1::Resume() {
  Games1->Visible = false;
  About1->Visible = false;
  Timer1.Enabled = true;
  FDXInput.DropTaps();
  backend_->SetCursor(TCursor::None);
}

void TForm1::KeyDown(int code, bool repeat) {
  // Both keys are switches: held, they would flip back and forth at the
  // keyboard's repeat rate.
  if (repeat) return;
  // F2 while playing switches the demo pilot on or off.
  if (code == platform::vk::F2 && !Paused()) {
    Tell([](TFormWatcher& w) { w.GameLeft(); });
    return Demo1Click();
  }
  PauseKeyDown(code);
}

void TForm1::PauseKeyDown(int key) {
  if (key != platform::vk::Escape) return;
  if (Paused()) {
    Resume();
  } else {
    Pause();
  }
}

void TForm1::ShowBestPlayers(int score) {
  if (dialogs_ != nullptr) dialogs_->ShowBestPlayers(score);
}

void TForm1::N1Click() { Resume(); }

void TForm1::NewGame1Click() {
  Tell([](TFormWatcher& w) { w.GameLeft(); });
  Resume();
  if (Score != 0) ShowBestPlayers(Score);
  Repaint();
  // The table is shown before Reset, so Score still holds the finished game's points.
  Scene->Reset(&Image1, &Image5, &Image3);
}

void TForm1::N4Click() {
  ShowBestPlayers(0);
  Repaint();
  Tell([](TFormWatcher& w) { w.TableShown(); });
  Resume();
}

void TForm1::OptionSoundClick() {
  const bool before = OptionSound->Checked;
  OptionSound->Checked = !OptionSound->Checked;
  if (OptionSound->Checked) {
    if (!DXSound1.Initialized()) {
      try {
        DXSound1.Initialize();
      } catch (const std::exception&) {
        OptionSound->Checked = false;  // stays enabled: the player may retry
      }
    }
  } else {
    DXSound1.Finalize();
  }
  // A device that would not start leaves the choice as it was.
  if (OptionSound->Checked != before)
    Tell([on = OptionSound->Checked](TFormWatcher& w) { w.SoundSwitched(on); });
  Resume();
}

void TForm1::exit1Click() { Close(); }

TFormWatch::TFormWatch(TForm1& form, TFormWatcher& watcher) : form_(&form), watcher_(&watcher) {
  form.watchers_.push_back(&watcher);
}

// The form must outlive the watch, since this reaches its watcher list.
TFormWatch::~TFormWatch() { std::erase(form_->watchers_, watcher_); }

void TForm1::GamesAbout1Click() {
  if (dialogs_ != nullptr) dialogs_->ShowAboutBox();
}

void TForm1::Demo1Click() {
  // Each switch resets the gear and the scene, whichever way DemoMode turns.
  Gear = 1;
  DemoMode = !DemoMode;
  Scene->Reset(&Image1, &Image5, &Image3);
  Resume();
}

}  // namespace game
