#!/usr/bin/env bash
# Rewrites the stored runs of tests/golden/ from what the game does now.
# Only after a change of behaviour that is meant: say why in the commit.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-golden -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTOR_BENCH=OFF > /dev/null
cmake --build build-golden --target app_tests
VANTOR_UPDATE_GOLDEN=1 build-golden/tests/app_tests --gtest_filter='Stored/*'
git status --short tests/golden
