#!/usr/bin/env bash
# Set-up, build, run and test on Debian.
#   ./dev.sh run [ARGS...]   install packages, build, start Kurvex (a window; --headless for none)
#                            in the directory you call it from: palette files, F12 pictures and a
#                            relative --script FILE are there, not in the source tree
#   ./dev.sh test            install packages, build, run every test with ctest
# The build is a Release build in ./build with warnings as errors. CMAKE_BUILD_PARALLEL_LEVEL and
# CTEST_PARALLEL_LEVEL limit the jobs (default: one per processor).
set -euo pipefail
repo=$(cd "$(dirname "$0")" && pwd)

PACKAGES=(build-essential cmake pkg-config clang libgtest-dev libgmock-dev libbenchmark-dev
          libpng-dev zlib1g-dev libsdl2-dev libx11-dev libclang-rt-dev console-setup-linux hershey-fonts-data
          xvfb xdotool x11-apps imagemagick man-db desktop-file-utils lintian gnuplot-nox strace)

# apt waits up to ten minutes for another apt or dpkg to let go of its lock.
APT_WAIT=(-o DPkg::Lock::Timeout=600)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# The package lists' lock is not covered by DPkg::Lock::Timeout: try again while another apt holds it.
apt_update() {
  local err
  for _ in $(seq 120); do
    if err=$("$@" apt-get "${APT_WAIT[@]}" update -qq 2>&1); then return 0; fi
    grep -q "Could not get lock" <<<"$err" || { echo "$err" >&2; return 1; }
    sleep 5
  done
  echo "$err" >&2
  return 1
}

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    installed "$p" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  apt_update "${sudo[@]}"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${APT_WAIT[@]}" install -y -qq "${missing[@]}"
}

build() {
  cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=Release -DKURVEX_WERROR=ON >/dev/null
  cmake --build "$repo/build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}

cmd=${1:-run}
shift || true
case "$cmd" in
  run)
    install_packages
    build
    exec "$repo/build/kurvex" "$@"
    ;;
  test)
    install_packages
    build
    ctest --test-dir "$repo/build" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
    ;;
  *)
    echo "usage: ./dev.sh run [ARGS...] | ./dev.sh test" >&2
    exit 2
    ;;
esac
