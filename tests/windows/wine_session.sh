# Shared by the Windows window tests, sourced after x_session.sh with
# $wine_run set: the build's Wine prefix ($prefix) and its server
# ($wineserver), ended first and again at the end.
prefix=$(sed -n "s/^WINEPREFIX=\${VANTOR_WINEPREFIX:-\(.*\)}$/\1/p" "$wine_run")
wineserver=$(dirname "$(sed -n 's/^wine=//p' "$wine_run")")/wineserver
# A Wine server still up from runs without a display (the unit tests, the
# cross check) keeps a desktop that cannot show windows: end it first.
end_wine() {
  env WINEPREFIX="$prefix" "$wineserver" -k 2> /dev/null || true
  env WINEPREFIX="$prefix" "$wineserver" -w 2> /dev/null || true
}
# Killing the loader leaves the program to Wine's server: end them all, or
# they hold the test's output open.
wine_cleanup="env WINEPREFIX=$prefix $wineserver -k"
