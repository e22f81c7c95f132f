#!/usr/bin/env bash
# Measures the game's CPU use under Xvfb (1024 x 768, dummy audio): 20 s
# running, then 20 s paused (Esc), from utime + stime in /proc/PID/stat.
# Usage: bench/cpu_usage.sh [path/to/vantor] [seconds]
set -euo pipefail
bin=${1:-build-release/vantor}
secs=${2:-20}
display=:93
Xvfb $display -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill $game $xvfb 2> /dev/null || true' EXIT
sleep 1
DISPLAY=$display SDL_AUDIODRIVER=dummy "$bin" --demo &
game=$!
sleep 3

hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
measure() {
  local a b
  a=$(cpu_ticks)
  sleep "$secs"
  b=$(cpu_ticks)
  awk -v d=$((b - a)) -v hz="$hz" -v s="$secs" 'BEGIN { printf "%.2f%% of one core\n", 100 * d / hz / s }'
}
echo -n "running: "
measure
DISPLAY=$display xdotool key Escape
sleep 1
echo -n "paused:  "
measure
echo "peak memory: $(awk '/VmHWM/ {print $2, $3}' /proc/$game/status)"
