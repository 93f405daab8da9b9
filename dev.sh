#!/usr/bin/env bash
# Set-up, build, run and test on Debian.
#   ./dev.sh run [ARGS...]   install packages, build, start Kurvex (a window; --headless for none)
#   ./dev.sh test            install packages, build, run every test with ctest
#   ./dev.sh web             install packages, build the browser page, serve it on http://127.0.0.1:8000/
#   ./dev.sh web --build-only   the same without the server: the page is in build-web/web/
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake pkg-config clang libgtest-dev libgmock-dev libbenchmark-dev
          libpng-dev zlib1g-dev libsdl2-dev libx11-dev libclang-rt-dev console-setup-linux hershey-fonts-data
          xvfb xdotool x11-apps imagemagick man-db desktop-file-utils gnuplot-nox)
# The browser page: Emscripten builds it; its tests run it in headless Chromium.
WEB_PACKAGES=(emscripten)
WEB_TEST_PACKAGES=(chromium chromium-driver python3-selenium)

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$(nproc)"
}

cmd=${1:-run}
shift || true
case "$cmd" in
  run)
    install_packages "${PACKAGES[@]}"
    build
    exec ./build/kurvex "$@"
    ;;
  test)
    install_packages "${PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
    build
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    ;;
  web)
    install_packages "${PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    # The fonts are converted at build time by a program built for this machine.
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$(nproc)" --target kurvex_fontgen
    tools/build-web.sh build-web "$PWD/build/kurvex_fontgen"
    echo "The page is in build-web/web/ (index.html and the files it loads)."
    [ "${1:-}" = --build-only ] && exit 0
    echo "Kurvex in the browser: http://127.0.0.1:8000/  (Ctrl+C stops the server)"
    exec /usr/bin/python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/web
    ;;
  *)
    echo "usage: ./dev.sh run [ARGS...] | ./dev.sh test | ./dev.sh web [--build-only]" >&2
    exit 2
    ;;
esac
