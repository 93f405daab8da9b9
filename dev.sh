#!/usr/bin/env bash
# Set-up, build, run and test on Debian.
#   ./dev.sh run [ARGS...]   install packages, build, start Kurvex (a window; --headless for none)
#   ./dev.sh test            install packages, build, run every test with ctest
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake pkg-config clang libgtest-dev libgmock-dev libbenchmark-dev
          libpng-dev zlib1g-dev libsdl2-dev libx11-dev libclang-rt-dev console-setup-linux hershey-fonts-data
          xvfb xdotool x11-apps imagemagick man-db desktop-file-utils gnuplot-nox)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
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
    install_packages
    build
    exec ./build/kurvex "$@"
    ;;
  test)
    install_packages
    build
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: ./dev.sh run [ARGS...] | ./dev.sh test" >&2
    exit 2
    ;;
esac
