#include "replay/recover.h"

namespace app {

// A page keeps no replays (folder_web.cpp): nothing is ever cut off.
void RecoverInBackground() {}

}  // namespace app
