#!/usr/bin/env bash
# Builds the game as a web page with Debian's emscripten: build-web/ then
# holds index.html, vantor.js and vantor.wasm, static files that any web
# server can serve (python3 -m http.server in build-web/ will do).
#
#   scripts/build-web.sh
#
# The libraries come from scripts/web-deps.sh (built once, then cached);
# the CMake tree is build-web-cmake/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh web

# Debian's emscripten runs its tools with the system's Node and needs
# Debian's acorn, which Node finds here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
prefixes=$(scripts/web-deps.sh)
options=()
if command -v ccache > /dev/null; then options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# The address the About box shows (docs/browser.md); given every time, so
# a tree configured before keeps no other.
options+=(-DVANTOR_HOMEPAGE="${VANTOR_HOMEPAGE:-http://localhost:8000/playing.html}")
emcmake cmake -S . -B build-web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefixes" -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH \
  -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=BOTH -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=BOTH \
  "${options[@]}" > /dev/null
cmake --build build-web-cmake -j "${VANTOR_JOBS:-$(nproc)}"

rm -rf build-web
mkdir -p build-web
cp build-web-cmake/vantor.js build-web-cmake/vantor.wasm build-web/
# The page's loading bar needs the game's size where a server compresses it.
sed "s/name=\"vantor-wasm-bytes\" content=\"0\"/name=\"vantor-wasm-bytes\" content=\"$(stat -c %s build-web/vantor.wasm)\"/" \
  dist/web/index.html > build-web/index.html
grep -q "vantor-wasm-bytes\" content=\"[1-9]" build-web/index.html
# The About box links to the player's page as a page that names its
# encoding: simple servers send playing.md as text/markdown with no
# charset, which browsers read as Latin-1.
cp docs/playing.md build-web/
{
  printf '<!doctype html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
  printf '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
  printf '<title>Vantor: playing</title>\n'
  printf '<style>body { max-width: 50em; margin: 2em auto; padding: 0 1em; font: 16px/1.5 sans-serif; }\n'
  printf 'pre, code { font-size: 90%%; } table { border-collapse: collapse; }\n'
  printf 'td, th { border: 1px solid #ccc; padding: 0.2em 0.5em; }</style>\n</head>\n<body>\n'
  cmark-gfm --extension table --extension autolink docs/playing.md
  printf '</body>\n</html>\n'
} > build-web/playing.html
# The tab's icon, the desktop's own.
cp assets/icons/32.png build-web/icon.png
ls -l build-web
