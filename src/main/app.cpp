#include "main/app.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>

#include "game/dtest.h"
#include "main/game_dialogs.h"
#include "main/headless_run.h"
#include "main/options.h"
#include "main/quote.h"
#include "main/settings.h"
#include "main/windowed.h"
#include "platform/sdl/sdl_backend.h"
#include "results/score_file.h"

namespace app {
namespace {

// A standard stream the caller closed would otherwise be taken by the next
// file opened, and the trace would land in a frame. Standard output gets a
// descriptor that fails every write, so a closed one is reported.
void FillClosedStandardStreams() {
  const int flags[] = {O_RDONLY, O_RDONLY, O_WRONLY};
  for (int fd = 0; fd < 3; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", flags[fd]);
    if (opened != fd && opened >= 0) ::close(opened);
  }
}

int RunWindowed(const Options& o) {
  int signal = 0;
  {
    const std::string settingsFile = DefaultSettingsPath();
    const Settings saved = LoadSettings(settingsFile, std::cerr);
    std::unique_ptr<platform::Backend> backend = platform::MakeSdlBackend(DisplayMode(o, saved));
    SoundChoice sound;
    sound.on = saved.sound.value_or(true);
    sound.changed = [&settingsFile](bool on) {
      Settings changed;
      changed.sound = on;
      if (!SaveSettings(settingsFile, changed))
        std::cerr << "vantor: cannot write the settings file " << Quoted(settingsFile) << '\n';
    };
    RunGame(*backend, o.demo, results::DefaultScoreFilePath(), sound);
    signal = backend->QuitSignal();
  }
  if (signal != 0) {
    // Everything is closed; end as the signal would have, so that a shell
    // or a script sees how the program ended.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return 128 + signal;
  }
  return 0;
}

// Every word from the environment or from SDL escaped: a display name may
// hold anything.
std::string DisplayErrorLine(const platform::EDisplayError& e) {
  std::string line = e.what();
  for (std::size_t i = 0; i < e.Named.size(); ++i)
    line += (i == 0 ? " " : " or ") + e.Named[i].first + "=" + Quoted(e.Named[i].second);
  return line + ": " + Escaped(e.Cause);
}

}  // namespace

int Main(const std::vector<std::string>& args) {
  FillClosedStandardStreams();
  std::string error;
  const std::optional<Options> o = ParseOptions(args, error);
  if (!o) {
    std::cerr << "vantor: " << error << " (try --help)\n";
    return 2;
  }
  if (o->help || o->version) {
    errno = 0;
    std::cout << (o->help ? kUsage : kVersionLine);
    if (!std::cout.flush()) {
      std::cerr << "vantor: cannot write to standard output";
      if (errno != 0) std::cerr << ": " << std::strerror(errno);
      std::cerr << '\n';
      return 1;
    }
    return 0;
  }
  try {
    if (o->scores) return PrintScores(results::DefaultScoreFilePath(), std::cout, std::cerr);
    if (!o->verifyFile.empty()) return VerifyReplay(o->verifyFile, std::cout, std::cerr);
    if (o->headless) return RunHeadless(*o, std::cout, std::cerr);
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
