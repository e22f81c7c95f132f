#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: an
# optimised g++ build with warnings as errors, and a clang build under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

echo "== formatting"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

jobs=$(nproc)
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" > /dev/null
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

echo "== browser build, driven in chromium"
scripts/build-web.sh > /dev/null
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/web_test.mjs build-web build-test/tests/e2e-shots
# The page's program under Node plays the seeded demo to the same end as
# the Linux build. (Node's own fetch trips the loader of this emscripten.)
desktop=$(build-test/vantor --headless --ticks 20000 --seed 7 --demo)
browser=$(node --no-experimental-fetch build-web/vantor.js --headless --ticks 20000 --seed 7 --demo)
if [ "$desktop" != "$browser" ]; then
  echo "the browser build's demo ends elsewhere:"
  echo "  desktop: $desktop"
  echo "  browser: $browser"
  exit 1
fi
echo "the 20000-tick demo ends alike in both builds"
