#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to
# the game (for instance --demo).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOR_TESTS=OFF -DVANTOR_BENCH=OFF
cmake --build build-release --target vantor
exec build-release/vantor "$@"
