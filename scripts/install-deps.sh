#!/usr/bin/env bash
# Installs what building, playing and testing need on Debian 12, skipping
# what is already there. Runs apt through sudo when not root.
set -euo pipefail

packages=(
  build-essential g++ clang libclang-rt-14-dev clang-format cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libfreetype-dev libfontconfig-dev zlib1g-dev fonts-dejavu-core
  fonts-wqy-microhei fonts-symbola
  libgtest-dev libbenchmark-dev
  xvfb xauth x11-apps x11-utils xdotool imagemagick openbox weston
  desktop-file-utils appstream man-db groff-base
  emscripten node-acorn nodejs chromium dpkg-dev
)
# npm comes with some builds of Node; Debian ships it as a package of its own.
if ! command -v npm > /dev/null; then packages+=(npm); fi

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
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
