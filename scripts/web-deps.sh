#!/usr/bin/env bash
# Builds the libraries the browser version links (SDL2, FreeType, SDL2_ttf,
# SDL2_mixer, FriBidi) with Debian's emscripten, from Debian's own source
# packages, and prints the CMake prefix path that finds them.
#
#   scripts/web-deps.sh
#
# Each library goes into its own prefix under the cache of builds for other
# platforms, $VANTOR_DEPS_CACHE/web/<package>_<version>; one that is there,
# built by the same emscripten with the same options, is not built again.
# Emscripten's own ports would download these from the internet, so they are
# not used.
set -euo pipefail
cd "$(dirname "$0")/.."

cache=${VANTOR_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantor-deps}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${VANTOR_JOBS:-$(nproc)}
emcc_version=$(emcc --version | sed -n 1p)
# Statically linked into one program: no threads (they would need
# SharedArrayBuffer and cross-origin isolation from the host), no shared
# libraries, optimised.
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  # The emscripten toolchain looks for packages in its sysroot only; the
  # libraries built here live in the cache.
  -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH
  -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=BOTH)

prefixes=()
# build PACKAGE CMAKE-OPTIONS...: the source of PACKAGE built and installed
# into its prefix, with what was built before on the prefix path.
build() { build_with cmake "$@"; }

# build_autotools PACKAGE CONFIGURE-OPTIONS...: the same for a package built
# with its configure script, as Debian builds it, out of the source tree:
# the library alone (SUBDIRS=lib), its headers and pkg-config file, and its
# licence under share/doc/<package>.
build_autotools() { build_with autotools "$@"; }

# The steps of each kind of build, beside $prefix, into it.
cmake_steps() {
  local path
  path=$(
    IFS=';'
    echo "${prefixes[*]}"
  )
  # What a package's configure checks find under this emscripten, when
  # known: it then skips them. The same results either way, so the stamp
  # leaves it out.
  local seed=() checks=cmake/web/${package#lib}-checks.cmake
  if [ -f "$checks" ] && grep -qxF "# $emcc_version" "$checks"; then seed=(-C "$PWD/$checks"); fi
  emcmake cmake "${seed[@]}" -S "$tree" -B "$prefix.build" "${common[@]}" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$path" "$@" > "$prefix.log" 2>&1 &&
    cmake --build "$prefix.build" -j "$jobs" >> "$prefix.log" 2>&1 &&
    cmake --install "$prefix.build" >> "$prefix.log" 2>&1
}
autotools_steps() {
  mkdir -p "$prefix.build" &&
    # A cross build, for a host this package's config.sub (2018) knows:
    # it has no name for emscripten.
    (cd "$prefix.build" && emconfigure "$tree/configure" --host=wasm32-unknown-none \
      CFLAGS=-O2 --prefix="$prefix" "$@" && emmake make -j "$jobs" SUBDIRS=lib install) \
      > "$prefix.log" 2>&1 &&
    install -D -m 644 "$tree/COPYING" "$prefix/share/doc/$package/COPYING"
}

# build_with KIND PACKAGE OPTIONS...: KIND cmake or autotools.
build_with() {
  local kind=$1 package=$2
  shift 2
  local tree version prefix stamp
  tree=$(scripts/debian-source.sh "$package")
  version=$(basename "$(dirname "$tree")")
  prefix="$cache/web/$version"
  if [ "$kind" = cmake ]; then
    stamp="$emcc_version $* ${prefixes[*]}"
  else
    stamp="$emcc_version $kind $*"
  fi
  if [ ! -f "$prefix/.built" ] || [ "$(cat "$prefix/.built")" != "$stamp" ]; then
    echo "building $version for the browser" >&2
    # A CMake build stopped midway goes on where it stopped.
    rm -rf "$prefix"
    [ "$kind" = cmake ] || rm -rf "$prefix.build"
    mkdir -p "$cache/web"
    if ! "${kind}_steps" "$@"; then
      tail -n 30 "$prefix.log" >&2
      exit 1
    fi
    rm -rf "$prefix.build"
    echo "$stamp" > "$prefix/.built"
  fi
  prefixes+=("$prefix")
}

build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
# FreeType for the TrueType font alone: the embedded font needs none of the
# compressed or coloured glyph formats.
build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# Without HarfBuzz, as docs/packaging.md says of such a build: right-to-left runs
# come out reversed, unjoined.
build libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# WAV alone: every sound of the game is a WAV file.
build libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON
# The right-to-left layout.
build_autotools fribidi --enable-static --disable-shared

(
  IFS=';'
  echo "${prefixes[*]}"
)
