#!/usr/bin/env bash
# Measures the game's CPU use under Xvfb (dummy audio): running with the
# demo pilot, then paused (Esc), from utime + stime in /proc/PID/stat, with
# the X server's share beside each. With PEER set (a command), the peer is
# measured in the same X session afterwards: its first screen from when its
# window is shown (its loading before is not counted), then after PEER_KEY
# (default p) starts a game.
# VANTOR_ARGS adds options to the game's command line (--scale 1, --window);
# SDL_AUDIODRIVER=none measures the game without a sound device.
# PLAY=1 flies the ship from the keyboard instead (Space and Left held), as
# a player does: the game is then recorded, into a scratch XDG_DATA_HOME.
# Usage: bench/cpu_usage.sh [path/to/vantor] [seconds] [WxH]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/xvfb.sh
. "$here/xvfb.sh"
bin=${1:-build-release/vantor}
secs=${2:-20}
size=${3:-1024x768}
work=$(mktemp -d)
game=
xvfb=
cleanup() {
  set +e
  stop "$game"
  stop "$xvfb"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
start_xvfb "$size" "$work"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
measure() { # label
  local a b xa xb
  a=$(cpu_ticks "$game")
  xa=$(cpu_ticks "$xvfb")
  sleep "$secs"
  b=$(cpu_ticks "$game")
  xb=$(cpu_ticks "$xvfb")
  awk -v l="$1" -v d=$((b - a)) -v x=$((xb - xa)) -v hz="$hz" -v s="$secs" 'BEGIN {
    printf "%-16s %6.2f%% of one core (X server %5.2f%%)\n", l, 100 * d / hz / s, 100 * x / hz / s }'
}

echo "under Xvfb $size, ${secs} s each"
pilot=--demo
if [[ -n ${PLAY:-} ]]; then
  pilot=
  export XDG_DATA_HOME=$work/data
fi
# shellcheck disable=SC2086 # options, one word each
"$bin" $pilot ${VANTOR_ARGS:-} &
game=$!
# The splash goes on any key; then the demo flies, or the keys held do.
sleep 1.5
xdotool key shift
sleep 2
[[ -z ${PLAY:-} ]] || xdotool keydown space keydown Left
measure "game running:"
xdotool key Escape
sleep 1
measure "game paused:"
echo "game peak memory: $(awk '/VmHWM/ {print $2, $3}' /proc/$game/status)"
stop "$game"
game=

if [[ -n ${PEER:-} ]]; then
  # shellcheck disable=SC2086 # a command with its arguments
  $PEER > /dev/null 2>&1 &
  game=$!
  # Its first screen is what it shows once its window is open: what it
  # does before, loading, is not counted.
  window=
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --pid "$game" 2> /dev/null | head -1) || true
    [[ -z $window ]] || break
    kill -0 "$game" 2> /dev/null || break
    sleep 0.1
  done
  if [[ -z $window ]]; then
    echo "peer: no window of its own within 30 s" >&2
    exit 1
  fi
  measure "peer first screen:"
  # Without a window manager the keys go where the focus is put.
  xdotool windowfocus "$window"
  xdotool key "${PEER_KEY:-p}"
  sleep 2
  measure "peer playing:"
  kill -9 "$game"
  wait "$game" 2> /dev/null || true
  game=
fi
