#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR and checks what a packager gets:
# exactly the expected files, each accepted by the desktop's own validators,
# one id throughout, and a program that runs from where it was put.
#   install_test.sh BUILD_DIR SOURCE_DIR APP_ID VERSION HOMEPAGE BINDIR DATADIR MANDIR DOCDIR
# with the install folders as absolute paths (CMAKE_INSTALL_FULL_*).
set -euo pipefail
build=$1 source=$2 id=$3 version=$4 homepage=$5 bindir=$6 datadir=$7 mandir=$8 docdir=$9

dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

DESTDIR=$dest cmake --install "$build" > /dev/null

echo "== installed tree"
(cd "$dest" && find . -type f | sort)

expected=(
  "$bindir/vantor"
  "$datadir/applications/$id.desktop"
  "$datadir/metainfo/$id.metainfo.xml"
  "$mandir/man6/vantor.6"
  "$docdir/README.md"
  "$docdir/playing.md"
  "$docdir/LICENSE"
)
for size in 16 32 48 64 128 256; do
  expected+=("$datadir/icons/hicolor/${size}x$size/apps/$id.png")
done
missing=0
for f in "${expected[@]}"; do
  [ -f "$dest$f" ] || { echo "missing: $f" >&2; missing=1; }
done
[ $missing -eq 0 ] || fail "files missing from the install"
extra=$(cd "$dest" && find . -type f | sed 's|^\.||' | sort |
  comm -23 - <(printf '%s\n' "${expected[@]}" | sort))
[ -z "$extra" ] || fail "unexpected files installed: $extra"

# The About box links the home page; a local one must be among the files.
if [[ $homepage == file://* ]]; then
  [ -f "$dest${homepage#file://}" ] || fail "the home page $homepage is not installed"
fi

echo "== the program"
"$dest$bindir/vantor" --version
[ "$("$dest$bindir/vantor" --version)" = "vantor $version" ] || fail "--version"

for size in 16 32 48 64 128 256; do
  head -c 8 "$dest$datadir/icons/hicolor/${size}x$size/apps/$id.png" | cmp -s - <(printf '\211PNG\r\n\032\n') ||
    fail "the $size px icon is not a PNG"
done

echo "== desktop-file-validate"
# Hints too: it passes those with status 0.
hints=$(desktop-file-validate "$dest$datadir/applications/$id.desktop" 2>&1) || fail "$hints"
[ -z "$hints" ] || fail "$hints"
echo "no errors, warnings or hints"
grep -qx "Icon=$id" "$dest$datadir/applications/$id.desktop" || fail "the desktop entry names another icon"
grep -qx "Exec=vantor" "$dest$datadir/applications/$id.desktop" || fail "the desktop entry runs another program"

echo "== appstreamcli validate --no-net"
metainfo=$dest$datadir/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo"
grep -q "<id>$id</id>" "$metainfo" || fail "the AppStream id differs"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the AppStream file launches another desktop entry"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the AppStream release is not $version"

# A packager's web home page goes into the same file and must validate too.
web=$dest/web.metainfo.xml
cmake -DTEMPLATE="$source/dist/vantor.metainfo.xml.in" -DOUTPUT="$web" -DVANTOR_APP_ID="$id" \
  -DPROJECT_VERSION="$version" -DVANTOR_RELEASE_DATE=2000-01-01 \
  -DVANTOR_HOMEPAGE="https://games.example.net/vantor?from=a&b" -P "$source/dist/MakeMetainfo.cmake"
echo "== appstreamcli validate --no-net (with a web home page)"
appstreamcli validate --no-net "$web"
grep -q '<url type="homepage">https://games.example.net/vantor?from=a&amp;b</url>' "$web" ||
  fail "the web home page is missing from the AppStream file"

echo "== man --warnings -l"
man_page=$dest$mandir/man6/vantor.6
warnings=$(MANWIDTH=80 man --warnings -l "$man_page" 2>&1 > /dev/null)
[ -z "$warnings" ] || fail "man warns: $warnings"
MANWIDTH=80 man -l "$man_page" | grep -q "vantor $version" || fail "the manual page's version"
echo "no warnings"

# Every option of the program is in the manual (wide, so none is broken across lines).
manual=$(MANWIDTH=200 man -l "$man_page")
for option in $("$dest$bindir/vantor" --help | grep -o '^  --[a-z-]*'); do
  grep -q -e "$option" <<< "$manual" || fail "the manual lacks $option"
done
echo "PASS"
