#!/usr/bin/env bash
# The program in a real window on a virtual X server. Checks that the window
# shows the framebuffer scaled to a 4:3 picture (compared pixel for pixel with
# the same screens rendered headless), with the pointer drawn over it and black
# bars outside it; that a click on a menu label opens it as it does headless;
# that keys arrive as PC codes (KURVEX_KEYLOG); that closing the window ends
# the program with exit code 0.
#   window_test.sh KURVEX [WINDOW_CLOSE]
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail

kurvex=$(realpath "$1")
# Pictures of a failed comparison are left here for a person to look at.
out_dir=$PWD
closer=${2:+$(realpath "$2")}

# shellcheck disable=SC2034  # read by virtual_display.sh
needed_tools="convert compare"
# shellcheck source=virtual_display.sh
. "$(dirname "$0")/virtual_display.sh"
# shellcheck source=window_picture.sh
. "$(dirname "$0")/window_picture.sh"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect_screen WHAT FBW FBH REFERENCE: the window's picture, grabbed as WHAT,
# equals the headless screen except where the pointer is drawn. A slow machine
# may still be drawing: the grab is repeated for a few seconds before failing.
expect_screen() {
  local what=$1 fbw=$2 fbh=$3 ref=$4 n=""
  for _ in $(seq 12); do
    grab "$what" "$fbw" "$fbh"
    n=$(differing_pixels "$work/$what.png" "$ref" "$((ptr_x - 2))" "$((ptr_y - 2))" "$((ptr_x + 14))" "$((ptr_y + 20))")
    [ "$n" = "0" ] && return 0
    sleep 0.5
  done
  fail "$what: the window differs from the headless screen in $n pixels"
  cp "$work/$what.png" "$out_dir/window-$what-actual.png" 2>/dev/null
  cp "$ref" "$out_dir/window-$what-headless.png" 2>/dev/null
  echo "  pictures: $out_dir/window-$what-actual.png, $out_dir/window-$what-headless.png"
  return 1
}

start_window() {
  : >"$work/keys.log"
  KURVEX_KEYLOG="$work/keys.log" "$kurvex" "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
  find_kurvex_window || { fail "no window named Kurvex appeared"; cat "$work/app.log"; display_report; exit 1; }
}

stop_window() {
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=""
}

# --- Every mode: the first screen matches its headless rendering. ---
for mode in VGA EGA CGA; do
  case $mode in VGA) fbw=640 fbh=480 ;; EGA) fbw=640 fbh=350 ;; CGA) fbw=640 fbh=200 ;; esac
  printf 'shot %s\n' "$work/$mode-ref.png" >"$work/$mode.script"
  "$kurvex" --headless --script "$work/$mode.script" "$mode" >/dev/null 2>&1 ||
    { fail "$mode: the headless run failed"; continue; }
  start_window "$mode"
  ptr_x=500 ptr_y=$((fbh - 60))
  point_at $ptr_x $ptr_y "$fbw" "$fbh"
  expect_screen "$mode" "$fbw" "$fbh" "$work/$mode-ref.png"
  # The pointer: a black tip with white inside, over the picture only.
  [ "$(pixel "$work/$mode.png" $ptr_x $ptr_y)" = "0,0,0" ] || fail "$mode: no black pointer tip at $ptr_x,$ptr_y"
  [ "$(pixel "$work/$mode.png" $((ptr_x + 1)) $((ptr_y + 3)))" = "255,255,255" ] ||
    fail "$mode: no white inside the pointer"
  stop_window
done

# --- VGA: the menu, a click on a label, letterboxing, keys, closing. ---
fbw=640 fbh=480
ptr_x=400 ptr_y=300
cat >"$work/menu.script" <<SCRIPT
key Space
shot $work/menu-ref.png
click left 60 5
shot $work/open-ref.png
SCRIPT
"$kurvex" --headless --script "$work/menu.script" VGA >/dev/null 2>&1 || fail "menu: the headless run failed"

start_window VGA
point_at $ptr_x $ptr_y $fbw $fbh
xdotool key space
expect_screen menu $fbw $fbh "$work/menu-ref.png"

# The bar's light grey runs across the top of the picture; the graph window is blue.
[ "$(pixel "$work/menu.png" 636 2)" = "170,170,170" ] || fail "menu: no light grey bar at the top right"
[ "$(pixel "$work/menu.png" 200 150)" = "0,0,170" ] || fail "menu: the graph window is not blue"

point_at 60 5 $fbw $fbh
xdotool click 1
ptr_x=60 ptr_y=5
if [ "$(differing_pixels "$work/open-ref.png" "$work/menu-ref.png" 0 0 0 0)" = "0" ]; then
  fail "click: the headless run shows no pull-down after a click on a label"
fi
expect_screen open $fbw $fbh "$work/open-ref.png"

# A window wider than 4:3 (and on the screen whole): the picture keeps its
# shape, 640x480 here, between black bars 180 pixels wide.
xdotool windowsize "$wid" 1000 480
sleep 1
window_geometry
if [ "$WW" = 1000 ] && [ "$WH" = 480 ]; then
  ptr_x=400 ptr_y=300
  point_at $ptr_x $ptr_y $fbw $fbh
  expect_screen wide $fbw $fbh "$work/open-ref.png"
  [ "$(pixel "$work/wide-window.png" 90 240)" = "0,0,0" ] || fail "wide: the left bar is not black"
  [ "$(pixel "$work/wide-window.png" 910 240)" = "0,0,0" ] || fail "wide: the right bar is not black"
  [ "$(pixel "$work/wide-window.png" 180 240)" != "0,0,0" ] || fail "wide: the picture does not start at x = 180"
else
  fail "wide: the window could not be resized (now ${WW}x${WH})"
fi

# Keys as the PC delivers them.
: >"$work/keys.log"
xdotool key Escape Right alt+g Return
expected=$'27\n0 77\n0 34\n13'
keys_logged() { [ "$(cat "$work/keys.log")" = "$expected" ]; }
if ! wait_for keys_logged; then
  fail "keys: expected codes $(echo "$expected" | tr '\n' '|'), got $(tr '\n' '|' <"$work/keys.log")"
fi

# Closing the window ends the program with exit code 0.
if [ -n "$closer" ]; then
  if close_window "$closer"; then
    [ "$closed_code" = 0 ] || fail "close: exit code $closed_code, expected 0"
  else
    fail "close: the program still runs 10 s after its window was closed"
  fi
else
  echo "note: no window_close helper (X11 headers missing); closing not checked"
fi

# --- Switching the hardware inside a run: the window follows the new mode. ---
printf 'key Space\nkey h\nkey c\nshot %s\n' "$work/switch-ref.png" >"$work/switch.script"
if "$kurvex" --headless --script "$work/switch.script" VGA >/dev/null 2>&1; then
  start_window VGA
  ptr_x=300 ptr_y=150
  point_at $ptr_x $ptr_y 640 200  # over pixel (300, 150) of the CGA picture to come
  xdotool key space h c
  expect_screen switch 640 200 "$work/switch-ref.png"
  stop_window
else
  fail "switch: the headless run failed"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  cat "$work/app.log"
  exit 1
fi
echo "window: all checks passed"
