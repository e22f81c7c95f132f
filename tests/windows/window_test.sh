#!/usr/bin/env bash
# The Windows program under Wine in a real X server (Xvfb), driven with
# xdotool: the splash (588 x 373) before the main window, Esc pausing, and
# a score stored through the Best Players window into the Wine user's
# AppData\Roaming\Vantor\Vantor.sav. Screenshots land in SHOTS.
# Closing keeps the game as a replay, which --verify passes under Wine and,
# given LINUX_VANTOR, on Linux too; a game a crash cut off, left in the
# folder before the start, is finished by the process the start leaves
# that work to.
#   tests/windows/window_test.sh WINE_RUN VANTOR_EXE SHOTS [LINUX_VANTOR]
# WINE_RUN is the build's wine-run.sh, whose Wine prefix this uses.
set -euo pipefail
wine_run=$1
linux=${4:-}
. "$(dirname "$0")/../e2e/x_session.sh" "$2" "$3"
# The shared session picks SDL's x11 driver for the Linux game; the Windows
# build has only its own, which Wine draws on this display.
unset SDL_VIDEODRIVER
black=$(bar)
bar_shows() { wait_for 5 bash -c "[ \"\$($(declare -f region bar); bar)\" != '$black' ]"; }

. "$(dirname "$0")/wine_session.sh"
# The Wine prefix's own user folder, as the program sees %APPDATA%.
scores="$prefix/drive_c/users/$(id -un)/AppData/Roaming/Vantor/Vantor.sav"
rm -rf "$scores" "$(dirname "$scores")/replays"
replays=$(dirname "$scores")/replays
mkdir -p "$replays"
version=$("$wine_run" "$vantor" --version | tr -d '\r' | cut -d' ' -f2)
sed "s/^game VERSION$/game $version/" "$(dirname "$0")/cut_game.part" \
  > "$replays/.2026-01-02_030405.4194999.part"
end_wine
extra_cleanup=$wine_cleanup

SDL_AUDIODRIVER=dummy "$wine_run" "$vantor" > "$shots/vantor.log" 2>&1 &
game=$!
# Wine may have to start its server first.
wait_for 90 window_of_size 588x373 || fail "no About box at start"
sleep 0.5
window_of_size 1024x768 && fail "the main window is there before the splash closed"
shot win-0-splash
echo "A key closes the splash, then the main window opens"
key shift
wait_for 30 window_of_size 1024x768 || fail "no main window"
window_of_size 588x373 && fail "the splash stays"
wait_for 5 changes field || fail "the field does not move"
shot win-1-playing

echo "Esc pauses: the menu bar appears and the field stops"
key Escape
bar_shows || fail "no menu bar after Esc"
still field || fail "the field moves while paused"
shot win-2-paused
key Escape

echo "A score: fire while turning, then New Game offers it to the Best Players"
score_until_best_players
sleep 0.3
shot win-3-best-players
xdotool type --delay 20 Tester
key Return
wait_for 10 test -s "$scores" || fail "no score file at $scores"
grep -q "^Tester=[1-9]" "$scores" || fail "the name is not in $(cat "$scores")"
echo "stored: $(tr -d '\r' < "$scores" | tr '\n' ' ')"
echo "Closed: the game is kept as a replay, and it verifies on both systems"
# The system's close command, as the taskbar or Alt+F4 sends it (the keys
# would need a window manager to hand Wine the keyboard back).
"$wine_run" taskkill /im vantor.exe > /dev/null 2>&1 || fail "taskkill could not ask"
expect_end 30 0 "the close command"
mapfile -t files < <(find "$replays" -name '*_best.replay')
[ "${#files[@]}" -eq 1 ] || fail "${#files[@]} stored games, not 1: $(ls -a "$replays")"
[ -z "$(find "$replays" -name '.*')" ] || fail "a part file is left: $(ls -a "$replays")"
# Windows takes forward slashes; Wine's drive Z: is this machine's root.
verdict=$("$wine_run" "$vantor" --verify "Z:${files[0]}" | tr -d '\r') || fail "--verify: $verdict"
echo "$verdict" | grep -q ' matches the file$' || fail "--verify on Windows says: $verdict"
echo "Windows: $verdict"
if [ -n "$linux" ]; then
  verdict=$("$linux" --verify "${files[0]}") || fail "--verify on Linux: $verdict"
  echo "Linux: $verdict"
fi
recovered="$replays/2026-01-02_030405_4.replay"
[ -f "$recovered" ] || fail "the game a crash cut off is not finished: $(ls -a "$replays")"
verdict=$("$wine_run" "$vantor" --verify "Z:$recovered" | tr -d '\r') || fail "--verify: $verdict"
echo "Recovered: $verdict"
echo "windows window test passed; screenshots in $shots"
