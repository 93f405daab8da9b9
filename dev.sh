#!/usr/bin/env bash
# Set-up, build, run and test on Debian.
#   ./dev.sh run [ARGS...]   install the packages the program needs, build the program alone and start
#                            it (a window; --headless for none) in the directory you call it from:
#                            palette files, F12 pictures and a relative --script FILE are there, not
#                            in the source tree. The script's own output goes to stderr, so that the
#                            program's standard output is its own (--screenshot - | display).
#   ./dev.sh test            install packages, build, run every test with ctest
#   ./dev.sh web             install packages, build the browser page, serve it on http://127.0.0.1:8000/
#   ./dev.sh web --build-only   the same without the server: the page is in build-web/web/
# The build is a Release build in ./build with warnings as errors. CMAKE_BUILD_PARALLEL_LEVEL and
# CTEST_PARALLEL_LEVEL limit the jobs (default: one per processor).
set -euo pipefail
repo=$(cd "$(dirname "$0")" && pwd)

# The program: a compiler, CMake, libpng, SDL2 and the fonts it converts at build time.
PACKAGES=(build-essential cmake pkg-config libpng-dev zlib1g-dev libsdl2-dev libx11-dev console-setup-linux
          hershey-fonts-data)
# The tests, the benchmarks and the tools they drive.
TEST_PACKAGES=(clang libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-dev xvfb xdotool x11-apps x11-utils
               imagemagick man-db desktop-file-utils lintian gnuplot-nox strace)
# The browser page: Emscripten builds it; its tests run it in headless Chromium.
WEB_PACKAGES=(emscripten)
WEB_TEST_PACKAGES=(chromium chromium-driver python3-selenium)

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

# install_packages NAME...: the ones of them that are missing.
install_packages() {
  local missing=()
  for p in "$@"; do
    installed "$p" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  apt_update "${sudo[@]}"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${APT_WAIT[@]}" install -y -qq "${missing[@]}"
}

# configure [OPTION...]: the options are given on the first configuration only,
# or always with --always; later ones keep what the build directory holds.
configure() {
  local opts=()
  if [ "${1:-}" = --always ]; then
    shift
    opts=("$@")
  elif [ ! -f "$repo/build/CMakeCache.txt" ]; then
    opts=("$@")
  fi
  cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=Release -DKURVEX_WERROR=ON "${opts[@]}" >/dev/null
}

# build [--target NAME]: everything, or one target.
build() {
  cmake --build "$repo/build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "$@"
}

cmd=${1:-run}
shift || true
case "$cmd" in
  run)
    # Everything the script itself says goes to stderr: stdout is the program's.
    {
      install_packages "${PACKAGES[@]}"
      configure -DKURVEX_TESTS=OFF -DKURVEX_BENCH=OFF
      build --target kurvex
    } >&2
    exec "$repo/build/kurvex" "$@"
    ;;
  test)
    install_packages "${PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
    configure --always -DKURVEX_TESTS=ON -DKURVEX_BENCH=ON
    build
    ctest --test-dir "$repo/build" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
    ;;
  web)
    install_packages "${PACKAGES[@]}" "${WEB_PACKAGES[@]}"
    # The fonts are converted at build time by a program built for this machine.
    configure -DKURVEX_TESTS=OFF -DKURVEX_BENCH=OFF
    build --target kurvex_fontgen
    "$repo/tools/build-web.sh" "$repo/build-web" "$repo/build/kurvex_fontgen" -DKURVEX_WERROR=ON
    echo "The page is in $repo/build-web/web/ (index.html and the files it loads)."
    [ "${1:-}" = --build-only ] && exit 0
    echo "Kurvex in the browser: http://127.0.0.1:8000/  (Ctrl+C stops the server)"
    exec /usr/bin/python3 -m http.server 8000 --bind 127.0.0.1 --directory "$repo/build-web/web"
    ;;
  *)
    echo "usage: ./dev.sh run [ARGS...] | ./dev.sh test | ./dev.sh web [--build-only]" >&2
    exit 2
    ;;
esac
