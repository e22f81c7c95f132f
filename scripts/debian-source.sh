#!/usr/bin/env bash
# Unpacks the Debian source package of PACKAGE, at the version this machine's
# archive ships, into the cache of builds for other platforms, and prints the
# folder. The Windows and browser builds take their libraries from here, so
# nothing they link comes from anywhere but Debian.
#
#   scripts/debian-source.sh PACKAGE
#
# The cache is $VANTOR_DEPS_CACHE (default ~/.cache/vantor-deps); a package
# already unpacked there at that version is not fetched again.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 PACKAGE" >&2
  exit 2
fi
package=$1

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
apt_get() { "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 "$@"; }

# Source entries beside the binary ones, from the same archives.
src_list=/etc/apt/sources.list.d/vantor-deb-src.sources
# grep reads to the end: with -q it would stop at the first match, and
# apt-cache, cut short, would fail the pipe (pipefail) and update each time.
if ! apt-cache showsrc "$package" 2>/dev/null | grep '^Version:' > /dev/null; then
  if [ ! -f "$src_list" ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee "$src_list" > /dev/null
  fi
  apt_get update -q >&2
fi
if ! command -v dpkg-source > /dev/null; then
  DEBIAN_FRONTEND=noninteractive apt_get install -y -q --no-install-recommends dpkg-dev >&2
fi

# The newest version the archives offer, as `apt-get source` would take it.
version=$(apt-cache showsrc "$package" | awk '/^Version:/ { print $2 }' | sort -V | tail -n 1)
if [ -z "$version" ]; then
  echo "$0: no source package $package in the archive" >&2
  exit 1
fi

cache=${VANTOR_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vantor-deps}
dest="$cache/src/${package}_${version}"
if [ ! -f "$dest/.unpacked" ]; then
  rm -rf "$dest"
  mkdir -p "$dest"
  (cd "$dest" && apt-get source -q --download-only "$package=$version" >&2 &&
    dpkg-source -x ./*.dsc tree >&2)
  touch "$dest/.unpacked"
fi
echo "$dest/tree"
