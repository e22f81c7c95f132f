#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: an
# optimised g++ build with warnings as errors, and a clang build under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the Windows build,
# whose tests run under Wine; then builds the browser version and drives it
# in Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web

echo "== formatting"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

jobs=$(nproc)
# Compiled once per source and flags, wherever the tree was cloned to: a
# second run rebuilds only what changed.
export CCACHE_BASEDIR=$PWD
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" > /dev/null
  cmake --build "$dir" -j "$jobs"
  # Tests that open windows or sound get SDL's dummy drivers; none needs a display.
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== g++ release build, warnings as errors"
run_suite build-test -DCMAKE_BUILD_TYPE=Release -DVANTOR_WERROR=ON \
  -DCMAKE_CXX_COMPILER=g++
echo "== clang build under AddressSanitizer + UndefinedBehaviorSanitizer, with the fuzzers and the soak"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON -DVANTOR_FUZZ=ON \
  -DVANTOR_BENCH=OFF -DVANTOR_WERROR=ON -DCMAKE_CXX_COMPILER=clang++
echo "== Windows build (MinGW-w64), its tests under Wine, and the program against the Linux one"
scripts/build-windows.sh --tests
ctest --test-dir build-win --output-on-failure -j "$jobs"
tests/windows/cross_check.sh "$PWD/build-test/vantor" "$PWD/build-win/wine-run.sh" "$PWD/build-win/vantor.exe"
tests/windows/window_test.sh "$PWD/build-win/wine-run.sh" "$PWD/build-win/vantor.exe" \
  "$PWD/build-win/e2e-shots" "$PWD/build-test/vantor"
tests/windows/dialog_keys_test.sh "$PWD/build-win/wine-run.sh" "$PWD/build-win/vantor.exe" \
  "$PWD/build-win/e2e-shots"

echo "== browser build, driven in chromium"
# The libraries for the browser come from a cache kept between runs
# (scripts/web-deps.sh); built cold they take about 3 minutes here.
scripts/build-web.sh > /dev/null
# puppeteer-core at the version the lock file pins, fetched again only when
# the lock file changes.
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.vantor-lock; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error &&
    cp package-lock.json node_modules/.vantor-lock)
fi
node tests/web/web_test.mjs build-web build-test/tests/e2e-shots
# The page's program under Node plays the seeded demo tick for tick as the
# Linux build does: cmp names the first line where the traces part.
# (Node's own fetch trips the loader of this emscripten.)
cmp <(build-test/vantor --headless --ticks 20000 --seed 7 --demo --trace) \
  <(node --no-experimental-fetch build-web/vantor.js --headless --ticks 20000 --seed 7 --demo --trace)
echo "the 20000-tick demo goes alike in both builds"
