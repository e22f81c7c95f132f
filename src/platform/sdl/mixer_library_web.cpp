#include "platform/sdl/mixer_library.h"

namespace platform::sdl {

// A page loads no libraries at run time: the mixer is linked in, and its
// start costs nothing before the first frame.
bool LoadMixer(const std::string& /*library*/, MixerApi& api, std::string& /*why*/) {
#define VANTOR_MIXER_TAKE(name) api.name = &::Mix_##name;
  VANTOR_MIXER_FUNCTIONS(VANTOR_MIXER_TAKE)
#undef VANTOR_MIXER_TAKE
  return true;
}

}  // namespace platform::sdl
