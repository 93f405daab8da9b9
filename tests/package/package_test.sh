#!/usr/bin/env bash
# The Debian package, as a user gets it.
#   package_test.sh build    BUILD_DIR   make the package in BUILD_DIR/package-test with cpack
#   package_test.sh contents BUILD_DIR   unpack it into a scratch root: its files, its control
#                                        fields, its version, its manual, a picture it renders
#   package_test.sh window   BUILD_DIR [WINDOW_CLOSE]
#                                        the unpacked program in a window on a virtual X server
#   package_test.sh lintian  BUILD_DIR   lintian finds no error and no warning but those below
# A missing tool exits 77 (skipped).
set -uo pipefail

mode=$1
build=$(realpath "$2")
closer=${3:+$(realpath "$3")}
here=$(cd "$(dirname "$0")" && pwd)
out="$build/package-test"

fail() {
  echo "FAIL: $*"
  exit 1
}
need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

# The one package the build made: sets deb, version.
find_package() {
  local debs=("$out"/kurvex_*.deb)
  if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "expected one kurvex_*.deb in $out, found: ${debs[*]}"; fi
  deb=${debs[0]}
  version=$(dpkg-deb -f "$deb" Version)
}

# Unpacks the package into a fresh root: sets root.
unpack() {
  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
}

case $mode in
  build)
    need cpack dpkg-deb dpkg-shlibdeps
    rm -rf "$out"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$build/package-test.log" 2>&1 ||
      { cat "$build/package-test.log"; fail "cpack failed"; }
    find_package
    echo "made $deb"
    ;;

  contents)
    need dpkg-deb
    find_package
    arch=$(dpkg --print-architecture)
    [ "$(basename "$deb")" = "kurvex_${version}_${arch}.deb" ] || fail "the package is named $(basename "$deb")"
    for field in Maintainer Section Description Depends; do
      [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "no $field field"
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    for lib in libc6 libpng16-16 libsdl2-2.0-0; do
      grep -q "$lib" <<<"$depends" || fail "Depends ($depends) lacks $lib"
    done
    unpack
    module=""
    [ -f "$build/kurvex-window.so" ] && module=usr/lib/kurvex/kurvex-window.so
    for file in usr/bin/kurvex $module usr/share/man/man1/kurvex.1.gz \
                usr/share/applications/kurvex.desktop usr/share/doc/kurvex/copyright \
                usr/share/doc/kurvex/changelog.gz usr/share/doc/kurvex/README.md usr/share/icons/hicolor/{64x64,128x128,256x256}/apps/kurvex.png; do
      [ -f "$root/$file" ] || fail "the package lacks /$file"
    done
    [ "$("$root/usr/bin/kurvex" --version)" = "kurvex $version" ] ||
      fail "--version says \"$("$root/usr/bin/kurvex" --version)\", the package $version"
    grep -qx "X-Kurvex-Version=$version" "$root/usr/share/applications/kurvex.desktop" ||
      fail "the desktop entry does not carry version $version"
    zcat "$root/usr/share/doc/kurvex/changelog.gz" | head -1 | grep -q "^kurvex ($version)" ||
      fail "the changelog does not start with version $version"
    grep -q "Hershey" "$root/usr/share/doc/kurvex/copyright" || fail "the copyright file lacks the Hershey notice"
    grep -q "console fonts are public domain" "$root/usr/share/doc/kurvex/copyright" ||
      fail "the copyright file lacks the console font's notice"
    if command -v man >/dev/null 2>&1; then
      page=$(LC_ALL=C.UTF-8 MANWIDTH=100 man -l "$root/usr/share/man/man1/kurvex.1.gz" 2>&1)
      for section in SYNOPSIS OPTIONS KEYS ENVIRONMENT FILES "EXIT STATUS" "SEE ALSO" "kurvex $version"; do
        grep -q "$section" <<<"$page" || fail "the manual shows no \"$section\""
      done
    fi
    # The unpacked program renders what the build's own does, pixel for pixel.
    cd "$root" || fail "no root"
    "$root/usr/bin/kurvex" --headless --plot 'Y=SIN(X)' --screenshot packaged.png || fail "the packaged program failed"
    "$build/kurvex" --headless --plot 'Y=SIN(X)' --screenshot built.png || fail "the built program failed"
    cmp -s packaged.png built.png || fail "the packaged program's Y=SIN(X) differs from the build's"
    echo "PASS: $(basename "$deb")"
    ;;

  window)
    need dpkg-deb
    find_package
    unpack
    kurvex="$root/usr/bin/kurvex"
    # shellcheck disable=SC2034  # read by virtual_display.sh
    needed_tools="compare"
    # shellcheck source=../window/virtual_display.sh
    . "$here/../window/virtual_display.sh"
    trap 'cleanup; rm -rf "$root"' EXIT
    "$kurvex" --headless --screenshot reference.png VGA || fail "no headless reference"
    KURVEX_KEYLOG="$work/keys.log" "$kurvex" VGA >"$work/app.log" 2>&1 &
    app_pid=$!
    find_kurvex_window || { cat "$work/app.log"; fail "no window named Kurvex appeared"; }
    # F12 writes the screen the window shows into the current directory: the title page.
    for n in 1 2 3 4 5; do
      name=$(printf 'kurvex-%04d.png' "$n")
      xdotool key --window "$wid" F12
      wait_for test -s "$name" || fail "F12 wrote no $name"
      [ "$(compare -metric AE "$name" reference.png null: 2>&1 | cut -d' ' -f1)" = "0" ] && break
      [ "$n" -lt 5 ] || fail "the window's screen differs from the headless one"
      sleep 0.5
    done
    xdotool key --window "$wid" Return
    wait_for grep -qx 13 keys.log || fail "Enter did not reach the program"
    if [ -n "$closer" ]; then
      close_window "$closer" || fail "the program still runs after its window was closed"
      [ "$closed_code" = 0 ] || fail "closing the window gave exit code $closed_code"
    fi
    echo "PASS: the packaged program opened its window module"
    ;;

  lintian)
    need lintian
    find_package
    # Warnings left, each with its reason:
    # - maintscript-calls-ldconfig: CPack adds ldconfig to postinst and postrm for any
    #   shared object under /usr/lib, here the window module in /usr/lib/kurvex, and has
    #   no switch to leave it out; ldconfig does not search that directory, so the call
    #   changes nothing.
    accepted="maintscript-calls-ldconfig"
    report=$(lintian --no-tag-display-limit "$deb" 2>&1 | grep -v "running with root privileges")
    echo "$report"
    grep -q "^E: " <<<"$report" && fail "lintian reports errors"
    unexpected=$(grep "^W: " <<<"$report" | grep -v -E ": ($accepted)( |$)")
    [ -z "$unexpected" ] || fail "lintian warnings not accepted here: $unexpected"
    echo "PASS: lintian"
    ;;

  *)
    echo "usage: package_test.sh build|contents|window|lintian BUILD_DIR [WINDOW_CLOSE]" >&2
    exit 2
    ;;
esac
exit 0
