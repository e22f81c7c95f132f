#include "main/windowed.h"

#include <memory>

#include "about/about_box.h"
#include "game/dtest.h"
#include "game/globals.h"
#include "main/game_dialogs.h"
#include "replay/replay_recorder.h"

namespace app {

void RunGame(platform::Backend& backend, bool demo, const std::string& scoreFile,
             const SoundChoice& sound, TReplayRecorder* recorder, bool invulnerable) {
  // The splash stays with the program until its end.
  const auto splash = std::make_unique<about::TAboutBox>(backend);
  backend.RunModal(*splash);
  if (backend.QuitSignal() != 0) return;

  TGameDialogs dialogs(backend, scoreFile, [recorder] {
    if (recorder != nullptr) recorder->ScoreStored();
  });
  // Before the window: its first game begins, and is recorded, as it is made.
  game::Invulnerable = invulnerable;
  game::TForm1 form(backend, &dialogs);
  if (recorder != nullptr) recorder->Attach(form);
  // Let go before the window goes, however this ends.
  struct Detach {
    TReplayRecorder* recorder;
    ~Detach() {
      if (recorder != nullptr) recorder->Detach();
    }
  } detach{recorder};
  // As the menu would switch it off; at the start there is nothing to resume.
  if (!sound.on && form.OptionSound->Checked) form.OptionSoundClick();
  // The player's own switches from the menu are remembered.
  struct SoundWatcher : game::TFormWatcher {
    const SoundChoice* sound;
    explicit SoundWatcher(const SoundChoice& s) : sound(&s) {}
    void SoundSwitched(bool on) override {
      if (sound->changed) sound->changed(on);
    }
  } soundWatcher{sound};
  const game::TFormWatch soundWatch(form, soundWatcher);
  if (demo) form.Demo1Click();
  backend.Run();
  // Ended by Exit, a close or a signal: the game under way is kept as it is.
  if (recorder != nullptr) recorder->EndGame();
}

}  // namespace app
