#!/usr/bin/env bash
# The measuring scripts leave nothing behind: each runs briefly in a session
# of its own with a scratch TMPDIR, and afterwards no process of that
# session is left (its Xvfb, the game), its scratch folder is gone, and the
# uprobe of the pacing script is removed. The pacing script needs root and
# perf; without them it is left out.
#   tests/e2e/bench_scripts_test.sh VANTOR SHOTS
set -euo pipefail
vantor=$1
bench=$(cd "$(dirname "$0")/../../bench" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

run() { # name command...
  local name=$1 tmp=$scratch/$1 out sid left
  shift
  mkdir "$tmp"
  # setsid: the script and all it starts share a session, ours to look into.
  TMPDIR=$tmp setsid "$@" > "$scratch/$name.out" 2>&1 &
  sid=$!
  wait "$sid" || { echo "FAIL: $name ended with status $?"; cat "$scratch/$name.out"; failed=1; }
  sleep 0.5
  # An ended process its parent has not yet reaped is not left running.
  left=$(ps -o pid=,stat=,args= -s "$sid" 2> /dev/null | awk '$2 !~ /^Z/' || true)
  if [[ -n $left ]]; then
    echo "FAIL: $name left processes running:"
    echo "$left"
    ps -o pid= -s "$sid" | xargs -r kill 2> /dev/null || true
    failed=1
  fi
  out=$(find "$tmp" -mindepth 1)
  [[ -z $out ]] || { echo "FAIL: $name left files: $out"; failed=1; }
  echo "$name: $(tail -n 1 "$scratch/$name.out")"
}

run cpu_usage env PEER="$vantor --window" "$bench/cpu_usage.sh" "$vantor" 1
run startup_time "$bench/startup_time.sh" "$vantor" 1
if [[ $(id -u) -eq 0 ]] && command -v perf > /dev/null; then
  run tick_pacing "$bench/tick_pacing.sh" "$vantor" 1
  if perf probe -l 2> /dev/null | grep -q "probe_libSDL2:SDL_UpdateWindowSurfaceRects"; then
    echo "FAIL: tick_pacing left its uprobe"
    perf probe -q -d "probe_libSDL2:SDL_UpdateWindowSurfaceRects" || true
    failed=1
  fi
else
  echo "tick_pacing: left out (needs root and perf)"
fi
exit "$failed"
