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
# The picture is the screen the program drew: the title page, as a headless
# start shows it. A slow machine may still be drawing at the first press, so
# F12 is pressed again (up to ten times) until the picture is complete.
"$kurvex" --headless --screenshot reference.png VGA || fail "no headless reference"
same_as_reference() {
  command -v compare >/dev/null 2>&1 || return 0
  [ "$(compare -metric AE "$1" reference.png null: 2>&1 | cut -d' ' -f1)" = "0" ]
}
n=0
while :; do
  n=$((n + 1))
  name=$(printf 'kurvex-%04d.png' "$n")
  xdotool key --window "$wid" F12
  wait_for test -s "$name" || fail "F12 number $n wrote no $name"
  same_as_reference "$name" && break
  [ "$n" -lt 10 ] || fail "$name still differs from the start screen"
  sleep 0.5
done
titled() { xdotool search --name "${name//./\\.}" >/dev/null 2>&1; }
wait_for titled || fail "the title does not name $name"
back() { xdotool search --name '^Kurvex$' >/dev/null 2>&1; }
wait_for back || fail "the title did not come back to Kurvex"
# The next press takes the next number; one picture per press, without a gap.
n=$((n + 1))
xdotool key --window "$wid" F12
wait_for test -s "$(printf 'kurvex-%04d.png' "$n")" || fail "F12 number $n wrote no picture"
[ "$(ls kurvex-*.png | wc -l)" = "$n" ] || fail "$(ls kurvex-*.png | wc -l) pictures for $n presses"
# A key the program does see is logged; F12 (0 134) never is.
xdotool key --window "$wid" space
wait_for test -s keys.log || fail "the key log stayed empty"
if grep -qx '0 134' keys.log; then fail "F12 reached the program"; fi
echo "PASS"
exit 0
