/*
 * Serves as the program's entry point: it parses the command line and runs one mode. Help or
 * version text comes first, then scores, replays, recovery, verification, headless replay,
 * headless run, replay window, and last the windowed game. A parse error exits 2. An exception
 * that escapes a mode exits 1 with one line on standard error. Both windowed modes keep their
 * backend in an inner block, so it is destroyed before the process ends as the quit signal would
 * have ended it.
 */
#include "main/app.h"

#include <cerrno>
#include <exception>
#include <functional>
#include <iostream>
#include <new>

#include "game/dtest.h"
#include "headless/headless_run.h"
#include "main/game_dialogs.h"
#include "main/options.h"
#include "main/replay_window.h"
#include "main/settings.h"
#include "main/streams_and_exit.h"
#include "main/windowed.h"
#include "platform/sdl/sdl_backend.h"
#include "replay/recover.h"
#include "replay/replay_recorder.h"
#include "replay/replay_store.h"
#include "results/score_file.h"
#include "util/output.h"
#include "util/quote.h"

namespace app {
namespace {

// F11 and Alt+Enter: the player's choice of full screen or window is kept.
std::function<void(bool)> RememberDisplay(TSettingsWriter& settings) {
  // Captures the writer by reference, so the writer must outlive the backend holding this
  // callback. In both window modes the writer is declared before the backend and is therefore
  // destroyed after it.
  return [&settings](bool windowed) {
    Settings changed;
    changed.window = windowed;
    settings.Save(changed);
  };
}

int RunWindowed(const Options& o) {
  int signal = 0;
  {
    const std::string settingsFile = DefaultSettingsPath();
    const Settings saved = LoadSettings(settingsFile, std::cerr);
    // Before the window, which the worker must not share.
    RecoverInBackground();
    TSettingsWriter settings(settingsFile, std::cerr);
    std::unique_ptr<platform::Backend> backend =
        platform::MakeSdlBackend(DisplayMode(o, saved), RememberDisplay(settings));
    TReplayStore replays(DefaultReplayFolder(), std::cerr);
    TReplayRecorder recorder(*backend, replays);
    SoundChoice sound;
    // With no saved choice, sound starts on.
    sound.on = saved.sound.value_or(true);
    sound.changed = [&settings](bool on) {
      Settings changed;
      changed.sound = on;
      settings.Save(changed);
    };
    RunGame(recorder, o.demo, results::DefaultScoreFilePath(), sound, &recorder, o.invulnerable);
    signal = backend->QuitSignal();
  }
  // A quit signal of zero means the player closed the game normally, so the exit code is 0.
  return signal != 0 ? EndAsSignalled(signal) : 0;
}

int RunReplayWindow(const Options& o) {
  const std::optional<Replay> replay = LoadReplay(o.replayFile, std::cerr);
  if (!replay) return 2;
  int signal = 0;
  int status = 0;
  {
    const std::string settingsFile = DefaultSettingsPath();
    const Settings saved = LoadSettings(settingsFile, std::cerr);
    TSettingsWriter settings(settingsFile, std::cerr);
    std::unique_ptr<platform::Backend> backend =
        platform::MakeSdlBackend(DisplayMode(o, saved), RememberDisplay(settings));
    ReplayView view;
    view.soundOn = saved.sound.value_or(true);
    view.framesDir = o.framesDir;
    view.frameEvery = o.frameEvery;
    status = ShowReplay(*backend, *replay, view, std::cout, std::cerr);
    signal = backend->QuitSignal();
  }
  // The replay's own status is returned only when no signal ended the window.
  return signal != 0 ? EndAsSignalled(signal) : status;
}

// Every word from the environment or from SDL escaped: a display name may
// hold anything.
std::string DisplayErrorLine(const platform::EDisplayError& e) {
  // Builds the message, then each named variable joined by " or ". For example, two names give
  // "msg A=<quoted> or B=<quoted>: <escaped cause>".
  std::string line = e.what();
  for (std::size_t i = 0; i < e.Named.size(); ++i)
    line += (i == 0 ? " " : " or ") + e.Named[i].first + "=" + Quoted(e.Named[i].second);
  return line + ": " + Escaped(e.Cause);
}

}  // namespace

THeadlessRun HeadlessRunOf(const Options& o) {
  THeadlessRun run;
  run.ticks = o.ticks;
  run.seed = o.seed;
  run.demo = o.demo;
  run.invulnerable = o.invulnerable;
  run.keysFile = o.keysFile;
  run.trace = o.trace;
  run.framesDir = o.framesDir;
  run.frameEvery = o.frameEvery;
  run.replayFile = o.replayFile;
  return run;
}

DialogsMaker PlayerDialogs() {
  return [](platform::Backend& backend) -> std::unique_ptr<game::TDialogs> {
    return std::make_unique<TGameDialogs>(backend, results::DefaultScoreFilePath());
  };
}

// The order of the checks decides ties. A verify file wins over --headless, and --headless with a
// replay file plays that replay headless rather than in a window.
int Main(const std::vector<std::string>& args) {
  PrepareStandardStreams();
  std::string error;
  const std::optional<Options> o = ParseOptions(args, error);
  if (!o) {
    std::cerr << "vantor: " << error << " (try --help)\n";
    return 2;
  }
  if (o->help || o->version) {
    // Cleared before writing so that errno, if the flush fails, reflects that write and not an
    // earlier call.
    errno = 0;
    std::cout << (o->help ? kUsage : kVersionLine);
    return std::cout.flush() ? 0 : StandardOutputFailed(std::cerr, errno);
  }
  try {
    if (o->scores) return PrintScores(results::DefaultScoreFilePath(), std::cout, std::cerr);
    if (o->replays) return PrintReplays(DefaultReplayFolder(), std::cout, std::cerr);
    if (o->recover) {
      TReplayStore(DefaultReplayFolder(), std::cerr).RecoverCrashed();
      return 0;
    }
    if (!o->verifyFile.empty()) return VerifyReplay(o->verifyFile, std::cout, std::cerr);
    if (o->headless && !o->replayFile.empty())
      return RunHeadlessReplay(HeadlessRunOf(*o), std::cout, std::cerr);
    if (o->headless) return RunHeadless(HeadlessRunOf(*o), PlayerDialogs(), std::cout, std::cerr);
    if (!o->replayFile.empty()) return RunReplayWindow(*o);
    return RunWindowed(*o);
  } catch (const platform::EDisplayError& e) {
    std::cerr << "vantor: " << DisplayErrorLine(e) << '\n';
    return 1;
  } catch (const std::bad_alloc&) {
    std::cerr << "vantor: out of memory\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "vantor: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace app
