#!/usr/bin/env bash
# Runs the game logic for TICKS ticks in all (default 1,000,000) under
# AddressSanitizer and UndefinedBehaviorSanitizer: the demo pilot and a
# pilot pressing random keys, each over several seeds. Fails on any report
# or leak.
#   scripts/soak.sh [TICKS [VANTOR]]
# Without VANTOR it builds the sanitizer build in build-asan first.
set -euo pipefail
cd "$(dirname "$0")/.."
ticks=${1:-1000000}
bin=${2:-}
if [ -z "$bin" ]; then
  scripts/install-deps.sh
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON -DVANTOR_FUZZ=ON \
    -DVANTOR_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ > /dev/null
  cmake --build build-asan --target vantor
  bin=build-asan/vantor
fi

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
seeds=(11 23 37 41)
per=$((ticks / (2 * ${#seeds[@]})))
keys=$(mktemp)
trap 'rm -f "$keys"' EXIT

start=$SECONDS
for seed in "${seeds[@]}"; do
  "$bin" --headless --demo --ticks "$per" --seed "$seed" > /dev/null
  # A key goes down or up on about every third tick; Esc pauses and resumes.
  awk -v seed="$seed" -v ticks="$per" 'BEGIN {
    srand(seed)
    n = split("Left Right Up Down Space A Z S 1 2 3 4 5 Backslash Esc Num8 Num4", k, " ")
    for (t = 1; t <= ticks; ++t)
      if (rand() < 0.3) print t, k[int(rand() * n) + 1], (rand() < 0.6 ? "down" : "up")
  }' > "$keys"
  "$bin" --headless --ticks "$per" --seed "$seed" --keys "$keys" > /dev/null
done
echo "soak: $((per * 2 * ${#seeds[@]})) ticks over ${#seeds[@]} seeds in $((SECONDS - start)) s, no reports"
