#!/usr/bin/env bash
# Measures the game's CPU use under Xvfb (dummy audio): running with the
# demo pilot, then paused (Esc), from utime + stime in /proc/PID/stat, with
# the X server's share beside each. With PEER set (a command), the peer is
# measured in the same X session afterwards: its first screen as started,
# then after PEER_KEY (default p) starts a game.
# VANTOR_ARGS adds options to the game's command line (--scale 1, --window);
# SDL_AUDIODRIVER=none measures the game without a sound device.
# PLAY=1 flies the ship from the keyboard instead (Space and Left held), as
# a player does: the game is then recorded, into a scratch XDG_DATA_HOME.
# Usage: bench/cpu_usage.sh [path/to/vantor] [seconds] [WxH]
set -euo pipefail
bin=${1:-build-release/vantor}
secs=${2:-20}
size=${3:-1024x768}
display=:93
Xvfb $display -screen 0 "${size}x24" -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
game=
trap 'kill $game $xvfb 2> /dev/null || true; wait 2> /dev/null || true' EXIT
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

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
  XDG_DATA_HOME=$(mktemp -d)
  export XDG_DATA_HOME
  trap 'kill $game $xvfb 2> /dev/null || true; wait 2> /dev/null || true; rm -rf "$XDG_DATA_HOME"' EXIT
fi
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
kill $game
wait $game 2> /dev/null || true

if [[ -n ${PEER:-} ]]; then
  $PEER > /dev/null 2>&1 &
  game=$!
  sleep 3
  measure "peer first screen:"
  # Without a window manager the keys go where the focus is put.
  xdotool search --sync --onlyvisible --pid $game 2> /dev/null | head -1 | xargs -r xdotool windowfocus
  xdotool key "${PEER_KEY:-p}"
  sleep 2
  measure "peer playing:"
  kill -9 $game
  wait $game 2> /dev/null || true
fi
