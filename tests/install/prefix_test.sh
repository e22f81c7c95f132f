#!/usr/bin/env bash
# Installed under a prefix of the installer's choosing, not the one the
# build was told: the About box's link opens the player's page of that install.
#   prefix_test.sh BUILD_DIR SHOTS BINDIR DOCDIR
# with the install folders relative to the prefix (CMAKE_INSTALL_*DIR).
set -euo pipefail
build=$1 bindir=$3 docdir=$4
prefix=$(mktemp -d)
cmake --install "$build" --prefix "$prefix" > /dev/null
. "$(dirname "$0")/../e2e/x_session.sh" "$prefix/$bindir/vantor" "$2" prefix
extra_cleanup="rm -rf $prefix"

# The desktop's opener, as the program finds it: it notes what it was given.
mkdir "$data/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s/opened"\n' "$data" > "$data/bin/xdg-open"
chmod +x "$data/bin/xdg-open"

PATH=$data/bin:$PATH XDG_DATA_HOME=$data XDG_CONFIG_HOME=$data SDL_AUDIODRIVER=dummy \
  "$vantor" > "$shots/vantor.log" 2>&1 &
game=$!
wait_for 30 window_of_size 588x373 || fail "no About box at start"
sleep 0.3
shot about
# The link's right end, in the box centred on the 1024x768 screen.
click $(((1024 - 588) / 2 + 570)) $(((768 - 373) / 2 + 352))
wait_for 10 test -s "$data/opened" || fail "the link opened nothing"
want="file://$prefix/$docdir/playing.md"
[ "$(cat "$data/opened")" = "$want" ] || fail "the link opened $(cat "$data/opened"), not $want"
[ -f "$prefix/$docdir/playing.md" ] || fail "the player's page is not installed at $prefix/$docdir"
echo "PASS: the link opens $want"
