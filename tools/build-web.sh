#!/usr/bin/env bash
# Builds the browser page with Emscripten into BUILD_DIR/web: index.html and
# the files it loads, a static folder any web server can host.
#   tools/build-web.sh BUILD_DIR FONTGEN [CMAKE_OPTION...]
# FONTGEN is the font converter built for this machine (build/kurvex_fontgen):
# the fonts are converted at build time, by a program that must run here.
# Without Emscripten it exits 77 (skipped), or 1 where KURVEX_REQUIRE_WEB=1.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 2 ]; then
  echo "usage: tools/build-web.sh BUILD_DIR FONTGEN [CMAKE_OPTION...]" >&2
  exit 2
fi
build=$1
fontgen=$2
shift 2
if ! command -v emcmake >/dev/null || ! command -v em++ >/dev/null; then
  if [ "${KURVEX_REQUIRE_WEB:-}" = 1 ]; then
    echo "build-web: Emscripten is missing (Debian package emscripten)" >&2
    exit 1
  fi
  echo "build-web: skipped: Emscripten is missing (Debian package emscripten)"
  rm -rf "$build/web"  # no old page is tested in its place
  exit 77
fi
# Debian's emcc finds its JavaScript tools through NODE_PATH when node is not Debian's own.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKURVEX_FONTGEN="$fontgen" "$@" >/dev/null
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
