#!/usr/bin/env bash
# The program on a pure Wayland session: weston in Xvfb, no DISPLAY for the
# game, keys and clicks sent to weston's window. The splash, play, pause,
# Best Players, the About box and Exit, with the program alive throughout.
#   tests/e2e/wayland_test.sh VANTOR SHOTS
set -euo pipefail
. "$(dirname "$0")/x_session.sh" "$1" "$2" wayland
runtime=$data/runtime
mkdir -m 700 "$runtime"
XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --use-pixman --socket=wl-vantor \
  --idle-time=0 --width=1024 --height=768 > "$shots/weston.log" 2>&1 &
weston=$!
extra_cleanup="kill $weston"
wait_for 20 test -S "$runtime/wl-vantor" || fail "weston did not start"
sleep 1

middle() { region 200x200+412+284; }

env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wl-vantor SDL_VIDEODRIVER=wayland \
  XDG_DATA_HOME=$data SDL_AUDIODRIVER=dummy "$vantor" > "$shots/vantor.log" 2>&1 &
game=$!
empty=$(middle)
wait_for 20 bash -c "[ \"\$($(declare -f region middle); middle)\" != '$empty' ]" ||
  fail "no splash"
sleep 0.5
shot 0-splash
xdotool mousemove 1000 10 # weston's window takes the keys where the pointer is
key space
sleep 2
changes field || fail "the field does not move after the splash"
sleep 1 # the window destroyed on Wayland used to take the program with it here
kill -0 "$game" 2> /dev/null || fail "the program ended after the splash"
shot 1-playing

echo "Esc pauses: the menu bar appears and the field stops"
playing_bar=$(bar)
key Escape
wait_for 5 bash -c "[ \"\$($(declare -f region bar); bar)\" != '$playing_bar' ]" ||
  fail "no menu bar after Esc"
still field || fail "the field moves while paused"
shot 2-paused

echo "Best Players opens and closes"
# The menus by keyboard: weston in Xvfb may turn a jump of the X pointer
# into a leave and an enter of the game's surface with no motion, and this
# SDL takes no position from an enter, so a click lands where the pointer
# last moved. The X11 window tests click the menus.
paused=$(field)
key F10
key Down
key Down
key Down
key Return
wait_for 10 bash -c "[ \"\$($(declare -f region field); field)\" != '$paused' ]" ||
  fail "no Best Players window"
sleep 0.5
shot 3-best-players
key Escape
sleep 1
kill -0 "$game" 2> /dev/null || fail "the program ended after Best Players closed"
# A Wayland program cannot take the focus back; weston leaves it with the
# closed dialog, so the player clicks the game.
click 500 700
changes field || fail "the game did not resume after the table"

echo "The About box opens from the menu and closes on a key"
key Escape
sleep 0.5
key F10
key Right
key Down
key Return
sleep 1
shot 4-about
key space
sleep 1
kill -0 "$game" 2> /dev/null || fail "the program ended after the About box closed"
click 500 700

still field || fail "the game did not stay paused under the About box"
key Escape
changes field || fail "Esc did not resume after the About box"

echo "Exit ends the program with status 0"
key Escape
sleep 0.3
key F10
key Down
key Up
key Return
wait_for 5 bash -c "! kill -0 $game 2>/dev/null" || fail "the program is still running after Exit"
status=0
wait "$game" || status=$?
game=
[ "$status" -eq 0 ] || fail "Exit ended with status $status"

echo "In a window, with decorations drawn by the program, the splash closes and play goes on"
env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wl-vantor SDL_VIDEODRIVER=wayland \
  XDG_DATA_HOME=$data SDL_AUDIODRIVER=dummy "$vantor" --window > "$shots/vantor.log" 2>&1 &
game=$!
empty=$(middle)
wait_for 20 bash -c "[ \"\$($(declare -f region middle); middle)\" != '$empty' ]" ||
  fail "no splash"
sleep 0.5
click 512 384
key space
sleep 2
kill -0 "$game" 2> /dev/null || fail "the program ended after the splash"
shot 5-window
kill -TERM "$game"
wait_for 5 bash -c "! kill -0 $game 2>/dev/null" || fail "SIGTERM did not end the game"
game=
echo "wayland test passed; screenshots in $shots"
