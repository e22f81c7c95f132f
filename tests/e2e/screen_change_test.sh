#!/usr/bin/env bash
# The screen changes size while the game runs (xrandr on a 1920x1080 Xvfb,
# no window manager): the full-screen window covers each new screen, the
# field is centred in it as a fresh start would put it, and Best Players
# opens in the middle of the screen as it is now.
#   tests/e2e/screen_change_test.sh VANTOR SHOTS
set -euo pipefail
x_screen=1920x1080
. "$(dirname "$0")/x_session.sh" "$1" "$2" screen-change

# Xvfb takes any size up to the one it started with, once it has a mode of it.
resize_screen() {
  local w=${1%x*} h=${1#*x}
  xrandr --newmode "$1" 0 "$w" 0 0 0 "$h" 0 0 0 2> /dev/null || true
  xrandr --addmode screen "$1" 2> /dev/null || true
  xrandr --output screen --mode "$1" --fb "$1" || fail "xrandr cannot set $1"
}
# Whether anything but black lies in the region WxH+X+Y.
lit() { [ "$(import -window root -crop "$1" +repage png:- 2> /dev/null | convert - -format '%[fx:maxima>0]' info:)" = 1 ]; }
# The field's edges lie where the screen's middle puts them: its outer
# rows and columns drawn, the black just outside them untouched.
field_at() {
  local x=$1 y=$2
  lit "1x600+$x+$y" && lit "1x600+$((x + 799))+$y" && lit "800x1+$x+$y" && lit "800x1+$x+$((y + 599))" || return 1
  [ "$x" -eq 0 ] || ! lit "1x600+$((x - 1))+$y" || return 1
  [ "$y" -eq 0 ] || ! lit "800x1+$x+$((y - 1))"
}

XDG_DATA_HOME=$data XDG_CONFIG_HOME=$data SDL_AUDIODRIVER=dummy "$vantor" > "$shots/vantor.log" 2>&1 &
game=$!
wait_for 30 window_of_size 588x373 || fail "no About box at start"
sleep 0.3
key space
wait_for 10 window_of_size 1920x1080+0+0 || fail "no full-screen window"
wait_for 10 field_at 560 240 || fail "the field is not in the middle of 1920x1080 at start"

for size in 1024x768 800x600 1920x1080 1024x768; do
  resize_screen "$size"
  w=${size%x*} h=${size#*x}
  wait_for 10 window_of_size "${size}+0+0" ||
    fail "the window does not cover the $size screen: $(xwininfo -root -tree | grep '"Vantor"')"
  wait_for 10 field_at $((w / 2 - 400)) $((h / 2 - 300)) || fail "the field is not centred on $size"
  shot "$size"
  echo "ok: $size"
done

# Game > Best Players on the 1024x768 screen.
key Escape
sleep 0.5
click 30 13
sleep 0.3
click 60 96
wait_for 5 window_of_size 260x352 || fail "no Best Players window"
wait_for 5 window_of_size 260x352+382+208 ||
  fail "Best Players is not in the middle of the screen: $(xwininfo -root -tree | grep '260x352')"
shot best-players
key Escape
wait_for 5 bash -c "! xwininfo -root -tree 2>/dev/null | grep '\"Vantor\"' | grep -q 260x352" ||
  fail "Best Players stays"
kill "$game"
expect_end 10 143 "SIGTERM"
echo "PASS: the window, the field and Best Players follow the screen"
