#!/usr/bin/env bash
# A score that cannot be saved, with no window manager: the "Unable to write
# to" box opens centred on the Best Players window and inside the screen,
# and SIGTERM under it ends the program at once, as the signal does anywhere
# else. Screenshots are left in SHOTS.
#   tests/e2e/message_box_test.sh VANTOR SHOTS
set -euo pipefail
. "$(dirname "$0")/x_session.sh" "$1" "$2" message-box
# A file where the game's data folder would be: no save can succeed, even
# for root, and reading finds no table.
mkdir "$data/blocked"
: > "$data/blocked/vantor"

XDG_DATA_HOME=$data/blocked SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "$vantor" \
  > "$shots/vantor.log" 2>&1 &
game=$!
wait_for 30 window_of_size 588x373 || fail "no About box at start"
sleep 0.5
key shift
wait_for 30 window_of_size 1024x768 || fail "no main window"

echo "A score: fire while turning, so that the shots sweep the field"
# "New Game" offers a score to the table and, with none yet, plays on.
score_until_best_players
sleep 0.3
xdotool type --delay 20 Tester
key Return

echo "The box opens centred on the Best Players window, inside the screen"
geometry() { xwininfo -root -tree 2> /dev/null | grep '"Vantor"' | grep -v -e 260x352 -e 1024x768 |
  grep -o '[0-9]*x[0-9]*+-\?[0-9]*+-\?[0-9]*' | head -1; }
wait_for 5 bash -c "[ -n \"\$($(declare -f geometry); geometry)\" ]" || fail "no message box"
sleep 0.3
shot message-box
box=$(geometry)
owner=$(xwininfo -root -tree | grep '"Vantor"' | grep -o '260x352+[0-9]*+[0-9]*' | head -1)
read -r bw bh bx by <<< "$(echo "$box" | tr 'x+' '  ')"
read -r ow oh ox oy <<< "$(echo "$owner" | tr 'x+' '  ')"
[ "$bx" -ge 0 ] && [ "$by" -ge 0 ] && [ $((bx + bw)) -le 1024 ] && [ $((by + bh)) -le 768 ] ||
  fail "the box $box is not inside the screen"
[ $((2 * bx + bw - 2 * ox - ow)) -ge -1 ] && [ $((2 * bx + bw - 2 * ox - ow)) -le 1 ] &&
  [ $((2 * by + bh - 2 * oy - oh)) -ge -1 ] && [ $((2 * by + bh - 2 * oy - oh)) -le 1 ] ||
  fail "the box $box is not centred on the Best Players window $owner"

echo "SIGTERM under the box ends the program at once, by that signal"
kill -TERM "$game"
expect_end 2 143 SIGTERM
echo "message box test passed; screenshots in $shots"
