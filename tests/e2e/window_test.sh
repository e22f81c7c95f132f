#!/usr/bin/env bash
# The real program in a real X server (Xvfb), driven through XTEST with
# xdotool: the splash before the main window, pause and resume, the menu by
# keyboard and by mouse, the sound option, the Best Players window, the
# About box, and Exit. Screenshots of each step are
# left in SHOTS.
#   tests/e2e/window_test.sh VANTOR SHOTS
set -euo pipefail
. "$(dirname "$0")/x_session.sh" "$1" "$2"
drop() { region 200x160+0+26; }
black=$(bar)
bar_shows() { wait_for 5 bash -c "[ \"\$($(declare -f region bar); bar)\" != '$black' ]"; }
bar_gone() { wait_for 5 bash -c "[ \"\$($(declare -f region bar); bar)\" = '$black' ]"; }

XDG_DATA_HOME=$data SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "$vantor" > "$shots/vantor.log" 2>&1 &
game=$!
wait_for 30 window_of_size 588x373 || fail "no About box at start"
sleep 0.5
window_of_size 1024x768 && fail "the main window is there before the splash closed"
shot 0-splash
echo "Shift alone closes the splash, then the main window opens"
key shift
wait_for 30 window_of_size 1024x768 || fail "no main window"
window_of_size 588x373 && fail "the splash stays"
main=$(xdotool search --onlyvisible --name '^Vantor$' | head -1)
# The main window is up; give the opening a moment, then it must move.
wait_for 5 changes field || fail "the field does not move"
shot 1-playing
[ "$(bar)" = "$black" ] || fail "a menu bar shows while playing"

echo "Esc pauses: the menu bar appears and the field stops"
key Escape
bar_shows || fail "no menu bar after Esc"
still field || fail "the field moves while paused"
shot 2-paused

echo "Esc resumes"
key Escape
bar_gone || fail "the menu bar stays after Esc"
changes field || fail "the field does not move after resuming"

echo "The menu by keyboard: F10, Down opens Game, Enter picks Continue"
key Escape
bar_shows || fail "no menu bar"
key F10
key Down
sleep 0.3
shot 3-keyboard-menu
key Return
bar_gone || fail "Continue did not resume"
changes field || fail "the field does not move after Continue"

echo "The menu by mouse: Sound toggles its check mark and resumes"
key Escape
bar_shows || fail "no menu bar"
click 30 13
sleep 0.3
shot 4-game-menu
checked=$(drop)
click 60 131
bar_gone || fail "Sound did not resume"
key Escape
bar_shows || fail "no menu bar"
click 30 13
sleep 0.3
shot 5-sound-off
[ "$(drop)" != "$checked" ] || fail "Sound did not change"
click 60 131 # back on
bar_gone || fail "Sound did not resume"
key Escape
bar_shows || fail "no menu bar"

echo "Best Players opens its window, Esc closes it and the game goes on"
click 30 13
sleep 0.3
click 60 96
wait_for 5 window_of_size 260x352 || fail "no Best Players window"
sleep 0.3
shot 6-best-players
key Escape
wait_for 5 bash -c "! xwininfo -root -tree 2>/dev/null | grep '\"Vantor\"' | grep -q 260x352" ||
  fail "the Best Players window stays"
bar_gone || fail "the game did not resume after the table"

echo "About ... opens the About box over the paused game; a key closes it"
xdotool windowfocus --sync "$main" 2> /dev/null || true
key Escape
bar_shows || fail "no menu bar"
click 83 13
sleep 0.3
click 110 44
wait_for 5 window_of_size 588x373 || fail "no About box from the menu"
sleep 0.3
shot 7-about
key space
wait_for 5 bash -c "! xwininfo -root -tree 2>/dev/null | grep '\"Vantor\"' | grep -q 588x373" ||
  fail "the About box stays"
still field || fail "the game did not stay paused under the About box"
bar_shows || fail "the menu bar went with the About box"
xdotool windowfocus --sync "$main" 2> /dev/null || true
key Escape
bar_gone || fail "Esc did not resume after the About box"

echo "Exit ends the program with status 0"
# The game hands the keyboard back to its window when a dialog closes; with
# no window manager here, wait until X has done so before the next key.
xdotool windowfocus --sync "$main" 2> /dev/null || true
key Escape
bar_shows || fail "no menu bar"
click 30 13
sleep 0.3
xdotool mousemove 60 166 click 1
status=0
wait_for 5 bash -c "! kill -0 $game 2>/dev/null" || fail "the program is still running after Exit"
wait "$game" || status=$?
game=
[ "$status" -eq 0 ] || fail "Exit ended with status $status"
echo "window test passed; screenshots in $shots"
