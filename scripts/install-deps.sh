#!/usr/bin/env bash
# Installs what building, playing and testing need on Debian 12, skipping
# what is already there. Runs apt through sudo when not root.
#   scripts/install-deps.sh [windows|web]
# `windows` adds what the Windows build and its tests under Wine need;
# `web` what the browser build and its tests in Chromium need.
set -euo pipefail

packages=(
  build-essential g++ clang libclang-rt-14-dev clang-format cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfreetype-dev libfontconfig-dev libfribidi-dev zlib1g-dev
  fonts-dejavu-core fonts-wqy-microhei fonts-symbola
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-apps x11-utils x11-xserver-utils xdotool imagemagick openbox weston
  desktop-file-utils appstream man-db groff-base
  ccache
)
case ${1:-} in
  windows) packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 dpkg-dev) ;;
  web)
    packages+=(emscripten node-acorn nodejs chromium dpkg-dev cmark-gfm)
    # npm comes with some builds of Node; Debian ships it as a package of its own.
    if ! command -v npm > /dev/null; then packages+=(npm); fi
    ;;
  "") ;;
  *) echo "usage: $0 [windows|web]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
# Another apt run (a helper script's, the system's) is waited for, not failed on.
apt_get() { "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 "$@"; }
apt_get update -q
DEBIAN_FRONTEND=noninteractive apt_get install -y -q --no-install-recommends "${missing[@]}"
