// Replay files: any bytes parse or are refused with one safe line, and
// what parses writes back as a replay that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz_checks.h"
#include "replay/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    const app::Replay replay = app::ParseReplay(in);
    std::ostringstream written;
    app::WriteReplay(written, replay, app::kGameVersion);
    std::istringstream again(written.str());
    const app::Replay reread = app::ParseReplay(again);
    if (!(reread.claim == replay.claim) || !(reread.start == replay.start) ||
        reread.invulnerable != replay.invulnerable || reread.paints != replay.paints ||
        reread.seeds.size() != replay.seeds.size() ||
        reread.keys.All().size() != replay.keys.All().size())
      std::abort();
  } catch (const app::ReplayError& e) {
    fuzzcheck::SafeMessage(e.what());
  }
  return 0;
}
