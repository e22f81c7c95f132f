/*
 * Opens the mixer library at run time through SDL and resolves every function that
 * VANTOR_MIXER_FUNCTIONS lists, prefixed with "Mix_", into a MixerApi.
 */
#include "platform/sdl/mixer_library.h"

#include <SDL_loadso.h>

namespace platform::sdl {
namespace {

template <typename Function>
bool Find(void* library, const char* name, Function& function, std::string& why) {
  function = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  if (function == nullptr) why = SDL_GetError();
  return function != nullptr;
}

}  // namespace

bool LoadMixer(const std::string& library, MixerApi& api, std::string& why) {
  void* handle = SDL_LoadObject(library.c_str());
  if (handle == nullptr) {
    why = SDL_GetError();
    return false;
  }
  MixerApi found;
#define VANTOR_MIXER_FIND(name) &&Find(handle, "Mix_" #name, found.name, why)
  // The && chain stops at the first missing function and leaves that function's error in `why`.
  const bool complete = true VANTOR_MIXER_FUNCTIONS(VANTOR_MIXER_FIND);
#undef VANTOR_MIXER_FIND
  if (!complete) {
    why = library + ": " + why;
    SDL_UnloadObject(handle);
    return false;
  }
  // `api` is written only when every function was found. On failure, the library is unloaded.
  api = found;
  return true;
}

}  // namespace platform::sdl
