#include <emscripten.h>

#include "main/app.h"
#include "platform/browser_storage.h"

// clang-format off
// Tells the page that the game is over (Exit), so it can say so.
EM_JS(void, vantor_ended, (int status), {
  if (Module.vantorEnded) Module.vantorEnded(status);
});
// clang-format on

int main(int argc, char** argv) {
  // In a browser the player's files (the Best Players table, the settings)
  // live in the home folder, which is kept in the browser's storage and
  // read back from it before the game starts. Under Node there is no such
  // storage, and the files last for the run.
  platform::MountBrowserStorage("/home/web_user");
  const int status = app::Main({argv + 1, argv + argc});
  vantor_ended(status);
  return status;
}
