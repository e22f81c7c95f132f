#include "headless/headless_run.h"

#include <cerrno>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/dtest.h"
#include "game/random.h"
#include "headless/frame_file.h"
#include "headless/trace.h"
#include "platform/headless/headless_backend.h"
#include "platform/input_file.h"
#include "platform/part_file.h"
#include "replay/key_script.h"
#include "util/output.h"
#include "util/quote.h"

namespace app {
namespace {

constexpr std::size_t kMaxKeysFile = std::size_t{16} << 20;

// The trace's mark of a tick in which the paused game did not step.
constexpr const char* kPausedTick = "\"stepped\":false";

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

int RunHeadlessReplay(const THeadlessRun& o, std::ostream& out, std::ostream& err) {
  const std::optional<Replay> replay = LoadReplay(o.replayFile, err);
  if (!replay) return 2;
  std::optional<platform::RemovePartFileOnSignal> removePartFile;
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
  if (!out.flush()) return StandardOutputFailed(err, errno);
  return run.result == replay->claim && run.divergence.empty() ? 0 : 1;
}

int RunHeadless(const THeadlessRun& o, const DialogsMaker& makeDialogs, std::ostream& out,
                std::ostream& err, const TickHook& afterTick) {
  const std::optional<KeyScript> keys = LoadKeys(o.keysFile, err);
  if (!keys) return 2;
  std::optional<platform::RemovePartFileOnSignal> removePartFile;
  if (!o.framesDir.empty()) {
    removePartFile.emplace();
    if (!PrepareFrames(o.framesDir, err)) return 2;
  }

  game::ResetGlobals();
  game::Rng().SetRunSeed(o.seed);
  platform::HeadlessBackend backend;
  // The program gives the real dialogs: the table is filled from the
  // player's score file, and the headless backend closes it at once, so
  // nothing is ever stored.
  const std::unique_ptr<game::TDialogs> dialogs =
      makeDialogs ? makeDialogs(backend) : std::unique_ptr<game::TDialogs>{};
  game::TForm1 form(backend, dialogs.get());
  if (o.demo) form.Demo1Click();
  game::Invulnerable = o.invulnerable;
  backend.Recorder().TakePlays();
  TTicker ticker(form);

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
      if (!out) return StandardOutputFailed(err, errno);
    }
    if (!o.framesDir.empty() && tick % o.frameEvery == 0 &&
        !WriteFrame(o.framesDir, tick, form, err))
      return 1;
  }
  if (!o.trace) {
    errno = 0;
    out << StateJson(form, o.ticks, {}, ticker.Members(form)) << '\n';
  }
  if (!out.flush()) return StandardOutputFailed(err, errno);
  return 0;
}

}  // namespace app
