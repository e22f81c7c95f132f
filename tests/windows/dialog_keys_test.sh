#!/usr/bin/env bash
# The Windows program under Wine with a window manager (openbox in Xvfb):
# the key that closes a dialog leaves nothing held. Esc, Best Players, Esc
# to close it (the game goes on), then Esc must pause at once, three times
# over. Wine hands the closing key's release to no window when the
# dialog's window hides on its press, and the next Esc read as a held
# key's repeat. Screenshots land in SHOTS.
#   tests/windows/dialog_keys_test.sh WINE_RUN VANTOR_EXE SHOTS
set -euo pipefail
wine_run=$1
. "$(dirname "$0")/../e2e/x_session.sh" "$2" "$3" dialog-keys
unset SDL_VIDEODRIVER
openbox --sm-disable > "$shots/openbox.log" 2>&1 &
wm=$!
wait_for 10 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
  fail "the window manager did not start: $(tail -n 3 "$shots/openbox.log")"
black=$(bar)
bar_shows() { wait_for 3 bash -c "[ \"\$($(declare -f region bar); bar)\" != '$black' ]"; }
bar_gone() { wait_for 3 bash -c "[ \"\$($(declare -f region bar); bar)\" = '$black' ]"; }

. "$(dirname "$0")/wine_session.sh"
end_wine
extra_cleanup="eval kill $wm; $wine_cleanup"

SDL_AUDIODRIVER=dummy "$wine_run" "$vantor" > "$shots/vantor.log" 2>&1 &
game=$!
wait_for 90 window_of_size 588x373 || fail "no About box at start"
sleep 0.5
key shift
wait_for 30 window_of_size 1024x768 || fail "no main window"
sleep 1
for round in 1 2 3; do
  key Escape
  bar_shows || fail "round $round: no menu bar after Esc"
  click 30 13
  sleep 0.3
  click 60 96
  wait_for 5 window_of_size 260x352 || fail "round $round: no Best Players window"
  sleep 0.5
  key Escape
  wait_for 5 bash -c "$(declare -f window_of_size); ! window_of_size 260x352" ||
    fail "round $round: Esc does not close Best Players"
  bar_gone || fail "round $round: the game does not go on after Best Players"
  key Escape
  bar_shows || fail "round $round: Esc after Best Players does not pause"
  shot "round-$round"
  key Escape
  bar_gone || fail "round $round: Esc does not resume"
done
echo "windows dialog keys test passed; screenshots in $shots"
