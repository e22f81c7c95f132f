# The browser build: SDL2, SDL2_ttf, SDL2_mixer and FriBidi come from
# scripts/web-deps.sh (CMAKE_PREFIX_PATH), built for Emscripten from
# Debian's sources and linked statically; the mixer too, as nothing can be
# loaded at run time there. They stand under the names the desktop build
# gets from pkg-config, so the layers link the same way on both.

# With a version: emscripten's sysroot holds a versionless SDL2 config of
# its own that asks for its port, which would be downloaded.
find_package(SDL2 2.0.10 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static)
add_library(PkgConfig::SDL2_TTF INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE SDL2_ttf::SDL2_ttf-static)
add_library(PkgConfig::SDL2_MIXER INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_MIXER INTERFACE SDL2_mixer::SDL2_mixer-static)
set(SDL2_MIXER_INCLUDE_DIRS "")
include(${CMAKE_CURRENT_LIST_DIR}/FriBidi.cmake)
