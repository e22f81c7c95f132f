#!/usr/bin/env bash
# The program under a window manager (openbox in Xvfb), as on a desktop:
# the main window holds the desktop's full-screen state, a dialog opens
# above it, a window asked larger than the screen opens inside it, and
# F11 in bursts leaves the saved setting as the window ends.
#   tests/e2e/desktop_test.sh VANTOR SHOTS
set -euo pipefail
. "$(dirname "$0")/x_session.sh" "$1" "$2" desktop
openbox --sm-disable > "$shots/openbox.log" 2>&1 &
wm=$!
extra_cleanup="kill $wm"
wait_for 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
  fail "the window manager did not start: $(tail -n 3 "$shots/openbox.log")"

start() {
  XDG_DATA_HOME=$data SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "$vantor" "$@" \
    > "$shots/vantor.log" 2>&1 &
  game=$!
  wait_for 30 window_of_size 588x373 || fail "no About box at start"
  sleep 0.3
  key space
}
main_window() { xdotool search --onlyvisible --name '^Vantor$' | head -1; }
top_window() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //; s/.*# //'; }
quit() {
  kill -TERM "$game"
  wait_for 5 bash -c "! kill -0 $game 2>/dev/null" || fail "SIGTERM did not end the game"
  game=
}

echo "Full screen: the main window holds the desktop's full-screen state"
start
wait_for 30 window_of_size 1024x768 || fail "no full-screen main window"
main=$(main_window)
wait_for 5 bash -c "xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN" ||
  fail "no full-screen state: $(xprop -id "$main" _NET_WM_STATE)"
xprop -id "$main" _NET_WM_STATE WM_CLASS > "$shots/main-window.props"
xwininfo -id "$main" | grep -q 'Absolute upper-left X:  0' || fail "the window is not at the left edge"
sleep 0.5
shot 1-full-screen

echo "Best Players opens above the full-screen window"
key Escape
sleep 0.3
click 30 13
sleep 0.3
click 60 96
wait_for 5 window_of_size 260x352 || fail "no Best Players window"
sleep 0.3
[ "$(top_window)" != "$(printf '0x%x' "$main")" ] || fail "the dialog is under the main window"
shot 2-best-players
key Escape
quit

echo "A window asked larger than the screen opens inside it, and says so"
start --window --scale 2
wait_for 30 window_of_size 800x600 || fail "the window did not open at 800x600"
wait_for 5 grep -q "it opens at scale 1 (800x600)" "$shots/vantor.log" || fail "no word of the smaller window"
main=$(main_window)
geometry=$(xdotool getwindowgeometry "$main")
echo "$geometry" | grep -q 'Position: -' && fail "the window opens off screen: $geometry"
shot 3-window
quit
echo "F11 in bursts: the saved display setting is the state the window ends in"
XDG_CONFIG_HOME=$data start
wait_for 30 window_of_size 1024x768 || fail "no full-screen main window"
main=$(main_window)
# 40 presses 5 ms apart come back to where they began, 39 go over; the
# window manager gets them faster than it answers.
for presses in 40 39 40 39 40; do
  xdotool key --delay 5 $(printf 'F11 %.0s' $(seq "$presses"))
  sleep 2
  shown=window
  xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN && shown=fullscreen
  saved=$(sed -n 's/^display=//p' "$data/vantor/vantor.conf")
  [ "$saved" = "$shown" ] ||
    fail "after $presses presses of F11 the window is $shown, the settings say '$saved'"
  # The state the game lays itself out for, too.
  size=$(xwininfo -id "$main" | sed -n 's/.*-geometry \([0-9]*x[0-9]*\).*/\1/p')
  case $shown:$size in
    window:800x600 | fullscreen:1024x768) ;;
    *) fail "after $presses presses of F11 the window is $shown at $size" ;;
  esac
done
shot 4-after-f11
quit

echo "desktop test passed; screenshots in $shots"
