// On the include path of every layer but the backends: SDL is reached only
// through src/platform/sdl/ and src/platform/text/.
#error "SDL is reached only through the backends; include platform/backend.h instead"
