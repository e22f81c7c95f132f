#!/usr/bin/env bash
# Tick pacing under Xvfb: the times of the calls that put each frame on the
# screen (a uprobe on an SDL function, root only), over a window of
# running with the demo pilot: frames per 10 s and the longest interval.
# Usage: bench/tick_pacing.sh [path/to/vantor] [seconds] [SDL function]
# (SDL_RenderPresent for a game that presents through the renderer.)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/xvfb.sh
. "$here/xvfb.sh"
bin=${1:-build-release/vantor}
secs=${2:-10}
fn=${3:-SDL_UpdateWindowSurfaceRects}
lib=$(ldd "$bin" | awk '/libSDL2-2.0.so/ {print $3}')
work=$(mktemp -d)
game=
xvfb=
probe=
# Every step runs whatever the one before did (the game ends by a signal,
# so waiting for it fails).
cleanup() {
  set +e
  stop "$game"
  stop "$xvfb"
  [[ -z $probe ]] || perf probe -q -d "probe_libSDL2:$fn" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
start_xvfb 1024x768 "$work"
perf probe -q -x "$lib" "$fn"
probe=1
SDL_AUDIODRIVER=dummy "$bin" --demo &
game=$!
# The splash goes on any key; then the demo flies.
sleep 1.5
xdotool key shift
sleep 2
perf record -q -e "probe_libSDL2:$fn" -p "$game" -o "$work/perf.data" -- sleep "$secs" 2> /dev/null
perf script -i "$work/perf.data" -F time 2> /dev/null | tr -d ' :' | awk -v s="$secs" '
  { t = $1 * 1000; if (n > 0) { d = t - last; if (d > max) max = d; if (d > 38) over++ } last = t; n++ }
  END { printf "frames per 10 s: %.1f  longest interval: %.1f ms  intervals over 38 ms: %d\n", n * 10 / s, max, over }'
