#pragma once

#include <SDL_mixer.h>

#include <string>

namespace platform::sdl {

// Every mixer function the sound device calls, typed from the mixer's own
// header. Mix_PlayChannelTimed rather than Mix_PlayChannel: older mixers
// have the latter only as a macro.
// clang-format off
#define VANTOR_MIXER_FUNCTIONS(X) \
  X(OpenAudio) \
  X(CloseAudio) \
  X(QuerySpec) \
  X(AllocateChannels) \
  X(LoadWAV_RW) \
  X(FreeChunk) \
  X(PlayChannelTimed) \
  X(Playing) \
  X(HaltChannel) \
  X(Volume) \
  X(SetPostMix)
// clang-format on

// The mixer is found at run time rather than linked: linked, it and all it
// pulls in (codecs, synthesizer, sound servers) would load before the
// first frame, though nothing sounds until after it.
struct MixerApi {
#define VANTOR_MIXER_POINTER(name) decltype(&::Mix_##name) name = nullptr;
  VANTOR_MIXER_FUNCTIONS(VANTOR_MIXER_POINTER)
#undef VANTOR_MIXER_POINTER
};

// Opens `library` and fills `api`; false, with the reason in `why`, when the
// library or one of the functions is missing. A library that loads stays
// loaded to the end of the run.
bool LoadMixer(const std::string& library, MixerApi& api, std::string& why);

}  // namespace platform::sdl
