#!/usr/bin/env bash
# A game played in the real window is recorded, and its file holds that game:
# played a few seconds with xdotool (fire, turns, a pause, the full-screen
# switch), ended by SIGTERM; then --verify passes on the file, --replays lists
# it, and --replay in the window (sped up with +) shows the very frames the
# headless run of the file composes, and on the screen its last one.
#   tests/e2e/replay_test.sh VANTOR SHOTS
set -euo pipefail
. "$(dirname "$0")/x_session.sh" "$1" "$2" replay
export XDG_DATA_HOME=$data/share XDG_CONFIG_HOME=$data/config SDL_AUDIODRIVER=dummy
replays=$XDG_DATA_HOME/vantor/replays

"$vantor" > "$shots/vantor.log" 2>&1 &
game=$!
wait_for 30 window_of_size 588x373 || fail "no About box at start"
key space
wait_for 30 window_of_size 1024x768 || fail "no main window"
sleep 1

echo "Play: fire, turn, pause and resume, switch to a window and back"
xdotool keydown space
sleep 2
xdotool keydown Left
sleep 0.6
xdotool keyup Left
key Escape
sleep 0.5
shot 1-paused
key F11
sleep 0.5
key F11
sleep 0.5
key Escape
xdotool keydown Right
sleep 0.4
xdotool keyup Right
sleep 1.5
xdotool keyup space
shot 2-playing
grep -q '^display=fullscreen' "$XDG_CONFIG_HOME/vantor/vantor.conf" ||
  fail "the display choice is not remembered"

echo "SIGTERM ends the program; the game so far is kept"
kill -TERM "$game"
expect_end 10 143 "SIGTERM"
mapfile -t files < <(find "$replays" -name '*.replay')
[ "${#files[@]}" -eq 1 ] || fail "${#files[@]} replay files, not 1: $(ls -a "$replays")"
file=${files[0]}
head -n 8 "$file" > "$shots/replay-head.txt"
[ -z "$(find "$replays" -name '.*')" ] || fail "a part file is left: $(ls -a "$replays")"

echo "--verify plays it to what it claims"
verdict=$("$vantor" --verify "$file") || fail "--verify: $verdict"
echo "$verdict" | grep -q ' matches the file$' || fail "--verify says: $verdict"
ticks=$(echo "$verdict" | cut -d' ' -f3)
[ "$ticks" -gt 60 ] || fail "a game of only $ticks ticks"
"$vantor" --replays | grep -qF "$file" || fail "--replays does not list $file"

echo "--replay shows the headless run's frames"
"$vantor" --headless --replay "$file" --frames "$data/headless" --frame-every 20 > /dev/null ||
  fail "the headless replay does not match"
"$vantor" --headless --replay "$file" --frames "$data/last" --frame-every "$ticks" > /dev/null
"$vantor" --replay "$file" --frames "$data/window" --frame-every 20 > "$shots/replay.log" 2>&1 &
game=$!
wait_for 20 window_of_size 1024x768 || fail "no window for the replay"
# The player's keys do not drive it: F2 would hand the ship to the demo
# pilot in a new game, and the frames would show it.
key plus
key F2
key plus
sleep 0.3
shot 3-replay-4x
wait_for 60 grep -q 'matches the file' "$shots/replay.log" || fail "the replay did not come to its end"
sleep 0.5
shot 4-replay-end
for f in "$data"/headless/*.bmp; do
  cmp -s "$f" "$data/window/$(basename "$f")" || fail "$(basename "$f") differs from the headless run"
done
[ "$(ls "$data/window" | wc -l)" -eq "$(ls "$data/headless" | wc -l)" ] ||
  fail "the window wrote other frames than the headless run"
# On the screen: the field (1024x768 at scale 1: at 112,84) shows the last frame.
convert "$data/last/"*.bmp "$shots/last-frame.png"
same_as_last() {
  import -window root -crop 800x600+112+84 +repage "$data/screen.png"
  [ "$(compare -metric AE "$shots/last-frame.png" "$data/screen.png" null: 2>&1)" = 0 ]
}
same_as_last || fail "the screen does not show the replay's last frame (last-frame.png)"
kill -TERM "$game"
expect_end 10 143 "SIGTERM"
echo "PASS"
