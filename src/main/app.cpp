#include "main/app.h"

#include <exception>
#include <iostream>

#include "game/dtest.h"
#include "main/game_dialogs.h"
#include "main/headless_run.h"
#include "main/options.h"
#include "platform/sdl/sdl_backend.h"
#include "results/score_file.h"

namespace app {
namespace {

int RunWindowed(const Options& o) {
  std::unique_ptr<platform::Backend> backend = platform::MakeSdlBackend();
  TGameDialogs dialogs(*backend, results::DefaultScoreFilePath());
  game::TForm1 form(*backend, &dialogs);
  if (o.demo) form.Demo1Click();
  backend->Run();
  return 0;
}

}  // namespace

int Main(const std::vector<std::string>& args) {
  std::string error;
  const std::optional<Options> o = ParseOptions(args, error);
  if (!o) {
    std::cerr << "vantor: " << error << " (try --help)\n";
    return 2;
  }
  if (o->help) {
    std::cout << kUsage;
    return 0;
  }
  try {
    if (o->scores) return PrintScores(results::DefaultScoreFilePath(), std::cout, std::cerr);
    if (o->headless) return RunHeadless(*o, std::cout, std::cerr);
    return RunWindowed(*o);
  } catch (const std::exception& e) {
    std::cerr << "vantor: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace app
