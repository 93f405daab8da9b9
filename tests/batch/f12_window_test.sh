#!/usr/bin/env bash
# F12 in the real window on a virtual X server: the visible screen is written
# as kurvex-0001.png, then kurvex-0002.png, in the current directory; the
# title says so and comes back; the program never receives the key.
#   f12_window_test.sh KURVEX
# Exits 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail

kurvex=$(realpath "$1")
# shellcheck source=../window/virtual_display.sh
. "$(dirname "$0")/../window/virtual_display.sh"

fail() {
  echo "FAIL: $*"
  exit 1
}

KURVEX_KEYLOG="$work/keys.log" "$kurvex" VGA >"$work/app.log" 2>&1 &
app_pid=$!
if ! find_kurvex_window; then
  grep -q "this build has no window" "$work/app.log" && { echo "SKIP: built without the window"; exit 77; }
  cat "$work/app.log"
  fail "no window named Kurvex appeared"
fi
sleep 0.5

xdotool key --window "$wid" F12
wait_for test -s kurvex-0001.png || fail "F12 wrote no kurvex-0001.png"
titled() { xdotool search --name 'kurvex-0001\.png' >/dev/null 2>&1; }
wait_for titled || fail "the title does not name kurvex-0001.png"
xdotool key --window "$wid" F12
wait_for test -s kurvex-0002.png || fail "a second F12 wrote no kurvex-0002.png"
back() { xdotool search --name '^Kurvex$' >/dev/null 2>&1; }
wait_for back || fail "the title did not come back to Kurvex"

# The picture is the screen the program drew: the title page, as a headless
# start shows it.
"$kurvex" --headless --screenshot reference.png VGA || fail "no headless reference"
if command -v compare >/dev/null 2>&1; then
  n=$(compare -metric AE kurvex-0001.png reference.png null: 2>&1 | cut -d' ' -f1)
  [ "$n" = "0" ] || fail "kurvex-0001.png differs from the start screen in $n pixels"
fi
# A key the program does see is logged; F12 (0 134) never is.
xdotool key --window "$wid" space
wait_for test -s keys.log || fail "the key log stayed empty"
if grep -qx '0 134' keys.log; then fail "F12 reached the program"; fi
ls kurvex-0003.png >/dev/null 2>&1 && fail "more pictures than F12 presses"
echo "PASS"
exit 0
