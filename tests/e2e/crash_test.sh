#!/usr/bin/env bash
# Games killed outright at random moments, each followed by a clean game
# played and ended: the killed game is finished in the background at the
# next start, the splash does not wait for it (a long cut-off game lies
# there too), and every replay verifies, the recovered ones and the games
# played after them alike.
#   tests/e2e/crash_test.sh VANTOR SHOTS [ROUNDS]
set -euo pipefail
. "$(dirname "$0")/x_session.sh" "$1" "$2" crash
rounds=${3:-3}
export XDG_DATA_HOME=$data/share XDG_CONFIG_HOME=$data/config SDL_AUDIODRIVER=dummy
replays=$XDG_DATA_HOME/vantor/replays
mkdir -p "$replays"
version=$("$vantor" --version | cut -d' ' -f2)

start_game() {
  "$vantor" >> "$shots/vantor.log" 2>&1 &
  game=$!
  wait_for 10 window_of_size 588x373 || fail "no About box within 10 s of the start ($1)"
}
parts() { find "$replays" -name '.*.part' | wc -l; }
no_parts() { [ "$(parts)" -eq 0 ]; }

for round in $(seq "$rounds"); do
  echo "Round $round: a game killed outright"
  # Older replays go as the folder keeps only the last 50: each round's own are checked.
  touch "$data/round-start"
  start_game "round $round"
  key space
  wait_for 30 window_of_size 1024x768 || fail "no main window"
  xdotool keydown space keydown Left
  sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.2f", 1 + r / 32767 * 3 }')"
  xdotool keyup Left keyup space
  kill -KILL "$game"
  wait "$game" 2> /dev/null || true
  game=
  [ "$(parts)" -eq 1 ] || fail "$(parts) part files after the kill, not 1: $(ls -a "$replays")"

  if [ "$round" -eq 1 ]; then
    # An invulnerable ship flying for 2 000 000 ticks (11 hours): seconds to finish.
    printf 'vantor-replay 2\ngame %s\ninvulnerable 1\ngear 1\nweapon 0 0\n0 seed 7\n# tick 2000000\n' \
      "$version" > "$replays/.2026-01-01_000000.4194999.part"
  fi
  echo "Round $round: the next start, played 3 s and ended by SIGTERM"
  start_game "after the kill"
  if [ "$round" -eq 1 ]; then
    [ -e "$replays/.2026-01-01_000000.4194999.part" ] ||
      fail "the splash waited for the long game to be finished"
  fi
  key space
  wait_for 30 window_of_size 1024x768 || fail "no main window after the kill"
  xdotool keydown space
  sleep 3
  xdotool keyup space
  kill -TERM "$game"
  expect_end 10 143 "SIGTERM"
  wait_for 120 no_parts || fail "part files left: $(ls -a "$replays")"

  # Played again from a fresh start, a game that began with what a recovery
  # left behind (its score, level and gun) would not come to its claim.
  mapfile -t files < <(find "$replays" -name '*.replay' -newer "$data/round-start" | sort)
  [ "${#files[@]}" -ge 2 ] || fail "round $round made ${#files[@]} replays, not 2: $(ls "$replays")"
  for f in "${files[@]}"; do
    verdict=$("$vantor" --verify "$f") || fail "--verify $(basename "$f"): $verdict"
  done
done
echo "PASS"
