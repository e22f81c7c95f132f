#!/usr/bin/env bash
# Builds the libraries the Windows program needs with MinGW-w64, from
# Debian's own source packages (scripts/debian-source.sh), and prints the
# install prefixes, separated by ';' as CMAKE_PREFIX_PATH takes them:
#
#   scripts/windows-deps.sh [sdl2|sdl2-ttf|sdl2-mixer|freetype|fribidi|googletest ...]
#
# Without arguments all of them. Each library goes into its own prefix
# under $VANTOR_DEPS_CACHE/win64/<package>_<version>/ (default cache
# ~/.cache/vantor-deps), so a second build finds it there and builds
# nothing; a new Debian version gets a new prefix. The cache key also
# holds a digest of this script's recipe, so that changing how a library
# is configured builds it again.
#
# What is built: SDL2 and SDL2_mixer (WAV only: the game's sounds are
# wave files, so no codec or synthesizer) and SDL2_ttf on FreeType (no
# HarfBuzz, see docs/windows.md) as DLLs; FreeType, FriBidi
# and, for the tests, GoogleTest as static libraries. The tests' zlib is Debian's
# own MinGW build (libz-mingw-w64-dev).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
cache=${VANTOR_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantor-deps}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
mingw=x86_64-w64-mingw32
jobs=${VANTOR_JOBS:-$(nproc)}

wanted=("$@")
[ ${#wanted[@]} -eq 0 ] && wanted=(sdl2 freetype sdl2-ttf sdl2-mixer fribidi googletest)

declare -A prefixes
log_dir="$cache/win64/logs"
mkdir -p "$log_dir"

# build NAME DEBIAN_SOURCE_PACKAGE CMAKE_ARGS...
# Configures and installs one library with its own CMake files. The
# prefix is complete only once .built is there.
build() { build_with cmake "$@"; }

# build_autotools NAME DEBIAN_SOURCE_PACKAGE CONFIGURE_ARGS...
# The same for a library built with its configure script, as Debian builds
# it, out of the source tree: the library alone (SUBDIRS=lib), its headers
# and pkg-config file, and its licence under share/doc/<package>.
build_autotools() { build_with autotools "$@"; }

# The steps of each kind of build, in $work, into $prefix.
cmake_steps() {
  cmake -S "$tree" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$(joined)" "$@" &&
    cmake --build "$work" -j "$jobs" && cmake --install "$work"
}
autotools_steps() {
  mkdir -p "$work" &&
    (cd "$work" && "$tree/configure" --host=$mingw CC=$mingw-gcc-posix CFLAGS=-O2 \
      --prefix="$prefix" "$@" && make -j "$jobs" SUBDIRS=lib install) &&
    install -D -m 644 "$tree/COPYING" "$prefix/share/doc/$package/COPYING"
}

# build_with KIND NAME DEBIAN_SOURCE_PACKAGE ARGS...: KIND cmake or autotools.
build_with() {
  local kind=$1 name=$2 package=$3
  shift 3
  local tree version recipe prefix
  tree=$("$here/debian-source.sh" "$package")
  version=$(basename "$(dirname "$tree")")
  version=${version#*_}
  # A configure build's recipe names its kind; a CMake one's never did.
  local kinds=()
  [ "$kind" = cmake ] || kinds=("$kind")
  recipe=$(printf '%s\n' "${kinds[@]}" "$*" "$(sha256sum "$toolchain" | cut -c1-16)" | sha256sum | cut -c1-8)
  prefix="$cache/win64/${package}_${version}-$recipe"
  if [ ! -f "$prefix/.built" ]; then
    echo "windows-deps: building $package $version" >&2
    local work="$cache/win64/build/${package}_${version}-$recipe"
    rm -rf "$work" "$prefix"
    local log="$log_dir/${package}.log"
    if ! "${kind}_steps" "$@" > "$log" 2>&1; then
      tail -n 30 "$log" >&2
      echo "windows-deps: building $package failed; the whole log is $log" >&2
      exit 1
    fi
    rm -rf "$work"
    touch "$prefix/.built"
  fi
  prefixes[$name]=$prefix
}

joined() {
  local out="" p
  for p in "${prefixes[@]}"; do out+="${out:+;}$p"; done
  printf '%s' "$out"
}

need() {
  local name=$1
  [ -n "${prefixes[$name]:-}" ] && return
  case $name in
    sdl2)
      build sdl2 libsdl2 -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF ;;
    freetype)
      # Only the outline fonts the game and Windows carry: no compressed,
      # bitmap-in-PNG or WOFF2 fonts, so nothing more to build.
      build freetype freetype -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON \
        -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON ;;
    sdl2-ttf)
      need sdl2
      need freetype
      build sdl2-ttf libsdl2-ttf -DBUILD_SHARED_LIBS=ON -DSDL2TTF_VENDORED=OFF \
        -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF ;;
    sdl2-mixer)
      need sdl2
      build sdl2-mixer libsdl2-mixer -DBUILD_SHARED_LIBS=ON -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= \
        -DSDL2MIXER_WAVE=ON ;;
    fribidi)
      # Linked into the program, so only its own DLLs travel beside it.
      build_autotools fribidi fribidi --enable-static --disable-shared ;;
    googletest)
      build googletest googletest -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON \
        -Dgtest_disable_pthreads=OFF ;;
    *)
      echo "usage: $0 [sdl2|sdl2-ttf|sdl2-mixer|freetype|fribidi|googletest ...]" >&2
      exit 2 ;;
  esac
}

for w in "${wanted[@]}"; do need "$w"; done
joined
echo
