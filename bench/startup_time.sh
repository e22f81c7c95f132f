#!/usr/bin/env bash
# What a player waits for: process start to the window mapped and to the
# first frame on screen, under Xvfb, over several launches (median, min,
# max). With PEER set (a command), the peer's first window is timed in the
# same session, launch by launch beside the game.
# Usage: bench/startup_time.sh [path/to/vantor] [launches] [WxH]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/xvfb.sh
. "$here/xvfb.sh"
bin=${1:-build-release/vantor}
launches=${2:-10}
size=${3:-1024x768}
work=$(mktemp -d)
xvfb=
cleanup() {
  set +e
  stop "$xvfb"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
g++ -O2 -std=c++20 -o "$work/probe" "$here/first_frame_probe.cpp" -lX11
start_xvfb "$size" "$work"
export SDL_AUDIODRIVER=dummy

for ((i = 0; i < launches; i++)); do
  "$work/probe" 5000 "$bin" >> "$work/game" || echo "launch $i: no frame" >&2
  if [[ -n ${PEER:-} ]]; then
    # The peer's window need not cover the centre: only its mapping counts.
    # shellcheck disable=SC2086 # a command with its arguments
    "$work/probe" 1500 $PEER >> "$work/peer" 2> /dev/null || true
  fi
  sleep 0.3
done

summary() { # column file label
  sort -n -k"$1" "$2" | awk -v c="$1" -v label="$3" '
    $c >= 0 { v[n++] = $c }
    END {
      if (n == 0) { printf "%-28s no data\n", label; exit }
      m = n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2
      printf "%-28s median %6.1f ms  min %6.1f  max %6.1f  (n=%d)\n", label, m, v[0], v[n - 1], n
    }'
}
echo "start-up under Xvfb $size, $launches launches"
summary 1 "$work/game" "game: window mapped"
summary 2 "$work/game" "game: first frame on screen"
if [[ -n ${PEER:-} ]]; then summary 1 "$work/peer" "peer: window mapped"; fi
