#!/usr/bin/env bash
# A window under a window manager on a screen too low for it and its frame
# (1024x610, openbox's title bar 20 px and border 5 px): the frame is
# counted in the fit, so all of the window lies on the screen, and the
# message names the size it really opens at.
#   tests/e2e/frame_fit_test.sh VANTOR SHOTS
set -euo pipefail
x_screen=1024x610
. "$(dirname "$0")/x_session.sh" "$1" "$2" frame-fit
openbox --sm-disable > "$shots/openbox.log" 2>&1 &
wm=$!
extra_cleanup="kill $wm"
wait_for 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
  fail "the window manager did not start: $(tail -n 3 "$shots/openbox.log")"

XDG_DATA_HOME=$data XDG_CONFIG_HOME=$data SDL_AUDIODRIVER=dummy "$vantor" --window \
  > "$shots/vantor.log" 2>&1 &
game=$!
wait_for 30 window_of_size 588x373 || fail "no About box at start"
sleep 0.3
key space
main_window() { xdotool search --onlyvisible --name '^Vantor$' | head -1; }
frame_fits() {
  local main extents info x y w h left right top bottom
  main=$(main_window)
  [ -n "$main" ] || return 1
  extents=$(xprop -id "$main" _NET_FRAME_EXTENTS | grep -o '[0-9, ]*$' | tr -d ' ')
  [ -n "$extents" ] || return 1
  IFS=, read -r left right top bottom <<< "$extents"
  # xwininfo, not xdotool: the client area's place on the screen.
  info=$(xwininfo -id "$main")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<< "$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<< "$info")
  w=$(sed -n 's/.*Width: *//p' <<< "$info")
  h=$(sed -n 's/.*Height: *//p' <<< "$info")
  [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] &&
    [ $((x + w + right)) -le 1024 ] && [ $((y + h + bottom)) -le 610 ]
}
wait_for 10 frame_fits || fail "the window and its frame do not fit: $(xwininfo -id "$(main_window)" | grep -E 'Absolute|Width|Height' | tr -s ' \n' ' ')"
wait_for 5 grep -q 'it opens at' "$shots/vantor.log" || fail "no word of the smaller window"
size=$(xwininfo -id "$(main_window)" | sed -n 's/.*-geometry \([0-9]*x[0-9]*\).*/\1/p')
grep -q "with its frame .* it opens at ${size}," "$shots/vantor.log" ||
  fail "the message names another size than the window's $size: $(cat "$shots/vantor.log")"
shot window
echo "PASS: $(grep 'it opens at' "$shots/vantor.log")"
