#pragma once

#include <string>
#include <vector>

namespace game {
class TForm1;
}

namespace app {

// One JSON object (no newline) of the whole game state: the game's globals,
// the scene's level and lives, the sounds started in the tick, and every
// entity in list order. `extra` is spliced in verbatim as more members.
std::string StateJson(const game::TForm1& form, long long tick, const std::vector<int>& sounds,
                      const std::string& extra = {});

}  // namespace app
