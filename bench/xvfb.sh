# shellcheck shell=bash
# Sourced by the bench scripts: start_xvfb WxH FOLDER starts a private Xvfb
# on a display number it picks itself (-displayfd, as the window tests do),
# so that runs side by side never meet; it sets $xvfb and exports DISPLAY
# and SDL_VIDEODRIVER.
# The caller's cleanup stops it.
start_xvfb() {
  local size=$1 folder=$2
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3> "$folder/display" > /dev/null 2>&1 &
  # shellcheck disable=SC2034 # the caller's
  xvfb=$!
  for _ in $(seq 200); do
    [[ -s $folder/display ]] && break
    sleep 0.05
  done
  [[ -s $folder/display ]] || { echo "Xvfb did not start" >&2; return 1; }
  DISPLAY=:$(cat "$folder/display")
  # The game draws on this display, whatever video driver the caller's
  # environment names.
  export DISPLAY SDL_VIDEODRIVER=x11
}

# Ends a process the script started and waits for it; nothing if it has ended.
stop() {
  [[ -n ${1:-} ]] || return 0
  kill "$1" 2> /dev/null || true
  wait "$1" 2> /dev/null || true
}
