#!/usr/bin/env bash
# Builds the Windows release from this machine with MinGW-w64:
#
#   scripts/build-windows.sh [--tests]
#
# leaves build-win/vantor-<version>-win64.zip (the program, the DLLs it
# needs, README.txt, the player's page playing.txt, LICENSE.txt and
# FriBidi's LICENSE-FriBidi.txt in one
# folder). The libraries come from Debian's sources, built once into a
# cache (scripts/windows-deps.sh).
# --tests builds the test programs too, for `ctest --test-dir build-win`,
# which runs them under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
deps=(sdl2 freetype sdl2-ttf sdl2-mixer fribidi)
case ${1:-} in
  --tests) tests=ON deps+=(googletest) ;;
  "") ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac
scripts/install-deps.sh windows

prefixes=$(scripts/windows-deps.sh "${deps[@]}")
launcher=()
if command -v ccache > /dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_PREFIX_PATH="$prefixes" -DCMAKE_BUILD_TYPE=Release -DVANTOR_WERROR=ON \
  -DVANTOR_TESTS=$tests -DVANTOR_BENCH=OFF "${launcher[@]}" > /dev/null
cmake --build build-win -j "${VANTOR_JOBS:-$(nproc)}"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-win/CMakeCache.txt)
name=vantor-$version-win64
rm -rf "build-win/$name" "build-win/$name.zip"
cmake --install build-win --prefix "build-win/$name" --strip > /dev/null
# The libraries as built keep their debugging sections; the player needs none.
x86_64-w64-mingw32-strip --strip-unneeded "build-win/$name"/*.dll
(cd build-win && cmake -E tar cf "$name.zip" --format=zip "$name")
echo "build-win/$name.zip"
