#include <emscripten.h>

#include "main/app.h"

// clang-format off
// In a browser the player's files (the Best Players table, the settings)
// live in the home folder, which is kept in the browser's storage
// (IndexedDB) and read back from it before the game starts. Under Node
// there is no such storage, and the files last for the run.
EM_ASYNC_JS(void, vantor_mount_storage, (), {
  if (typeof indexedDB === 'undefined') return;
  const home = '/home/web_user';
  FS.mkdirTree(home);
  FS.mount(IDBFS, {}, home);
  await new Promise(done => FS.syncfs(true, error => {
    if (error) console.warn('vantor: cannot read the stored files:', error);
    done();
  }));
});

// Tells the page that the game is over (Exit), so it can say so.
EM_JS(void, vantor_ended, (int status), {
  if (Module.vantorEnded) Module.vantorEnded(status);
});
// clang-format on

int main(int argc, char** argv) {
  vantor_mount_storage();
  const int status = app::Main({argv + 1, argv + argc});
  vantor_ended(status);
  return status;
}
