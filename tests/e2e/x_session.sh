# Shared by the window tests: a private Xvfb display, polling, screenshots,
# and keys and clicks that notice when the program has ended. Sourced as
#   . x_session.sh VANTOR SHOTS [FOLDER]
# it sets $vantor, and $shots (SHOTS/FOLDER, emptied of old screenshots);
# the caller sets $game to the program's pid once started.
vantor=$1
shots=$2${3:+/$3}
mkdir -p "$shots"
rm -f "$shots"/*.png

# A display of our own, so that runs side by side never meet: Xvfb picks a
# free number itself and writes it to fd 3.
data=$(mktemp -d)
# The screen is 1024x768 unless the caller sets x_screen.
Xvfb -displayfd 3 -screen 0 "${x_screen:-1024x768}x24" -nolisten tcp 3> "$data/display" > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$data/display" ] && break
  sleep 0.05
done
[ -s "$data/display" ] || { echo "Xvfb did not start"; kill "$xvfb"; rm -rf "$data"; exit 1; }
export DISPLAY=:$(cat "$data/display")
# The test command gives the unit tests SDL's dummy video; the game here draws on this display.
export SDL_VIDEODRIVER=x11
game=
extra_cleanup=:
# Every step runs whatever the one before did: a helper that has ended
# already must not leave the X server running.
cleanup() {
  [ -n "$game" ] && kill "$game" 2> /dev/null || true
  $extra_cleanup 2> /dev/null || true
  kill "$xvfb" 2> /dev/null || true
  rm -rf "$data"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  shot failure
  echo "-- the program's output:"
  tail -n 20 "$shots/vantor.log" 2> /dev/null || true
  echo "-- windows:"
  xwininfo -root -tree 2> /dev/null | grep -i vantor || true
  exit 1
}
# Polls a condition for up to $1 seconds.
wait_for() {
  local limit=$1
  shift
  for _ in $(seq $((limit * 20))); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  return 1
}
shot() { import -window root "$shots/$1.png" 2> /dev/null || true; }
windows() { xwininfo -root -tree 2> /dev/null | grep -c '"Vantor"' || true; }
window_of_size() { xwininfo -root -tree 2> /dev/null | grep '"Vantor"' | grep -q "$1"; }
key() {
  xdotool key --clearmodifiers "$@"
  [ -z "$game" ] || kill -0 "$game" 2> /dev/null || fail "the program ended after key $*"
}
click() {
  xdotool mousemove "$1" "$2" click 1
  [ -z "$game" ] || kill -0 "$game" 2> /dev/null || fail "the program ended after a click at $1,$2"
}

# Plays until there is a score (fire while turning, so that the shots sweep
# the field, until the panel's score digits appear), then Game > New Game,
# which offers it to the Best Players window; up to five rounds. A busy
# machine runs fewer ticks a second, so the rounds wait on what is shown,
# not on a set time.
score_shown() { [ "$(region 160x20+572+99)" != "$1" ]; }
score_until_best_players() {
  local round blank
  for round in 1 2 3 4 5; do
    sleep 0.5
    blank=$(region 160x20+572+99)
    xdotool keydown space keydown Left
    wait_for 30 score_shown "$blank" || true
    sleep 0.5
    xdotool keyup Left keyup space
    key Escape
    sleep 0.5
    click 30 13
    sleep 0.3
    click 60 69
    wait_for 5 window_of_size 260x352 && return 0
  done
  fail "no score after $round rounds"
}

wait_for 10 xwininfo -root > /dev/null 2>&1 || fail "Xvfb does not answer"

# No session bus here: left unset, D-Bus would autolaunch one whose helper
# dies on an X error mid-run and takes the game's bus connection, and so the
# game, with it. A desktop session always has its bus.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/vantor-e2e

# Waits up to $1 seconds for the program to end after $3, and fails unless
# it ended with status $2.
expect_end() {
  wait_for "$1" bash -c "! kill -0 $game 2>/dev/null" || fail "the program is still running after $3"
  local status=0
  wait "$game" || status=$?
  game=
  [ "$status" -eq "$2" ] || fail "$3 ended the program with status $status, not $2"
}

# A region of the screen as text, to compare two moments.
region() { import -window root -crop "$1" +repage rgb:- 2> /dev/null | md5sum | cut -c1-32; }
field() { region 800x600+112+84; }
bar() { region 300x26+0+0; }
# True when the region changes within three seconds.
changes() {
  local before
  before=$("$1")
  wait_for 3 bash -c "[ \"\$($(declare -f region "$1"); $1)\" != '$before' ]"
}
# True when the region stays the same for half a second.
still() {
  local before
  before=$("$1")
  sleep 0.5
  [ "$("$1")" = "$before" ]
}
