#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each (default 600) in the sanitizer
# build. Inputs found go to build-asan/tests/fuzz/corpus/; a crash leaves
# its input in the current folder: add it to tests/fuzz/corpus/TARGET/ with
# the fix, so every later run replays it.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
scripts/install-deps.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON -DVANTOR_FUZZ=ON \
  -DVANTOR_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ > /dev/null
cmake --build build-asan
for fuzzer in build-asan/tests/fuzz/*_fuzz; do
  name=$(basename "$fuzzer" _fuzz)
  echo "== $name for $seconds s"
  sh tests/fuzz/run_fuzz.sh "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
    "build-asan/tests/fuzz/corpus/$name" "tests/fuzz/corpus/$name" 2>&1 |
    grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|==[0-9]+==|SUMMARY)'
done
