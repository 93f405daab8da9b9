#!/usr/bin/env bash
# The window carries the program's icon: the _NET_WM_ICON property of
# the real window on a virtual X server holds, pixel for pixel, the 64x64 icon
# the package installs.
#   icon_test.sh KURVEX ICON.png
# Exits 77 (skipped) when Xvfb, xdotool, xprop or ImageMagick is missing.
set -uo pipefail

kurvex=$(realpath "$1")
icon=$(realpath "$2")
# shellcheck disable=SC2034  # read by virtual_display.sh
needed_tools="xprop convert"
# shellcheck source=virtual_display.sh
. "$(dirname "$0")/virtual_display.sh"

SDL_AUDIODRIVER=dummy "$kurvex" VGA >"$work/kurvex.log" 2>&1 &
app_pid=$!
find_kurvex_window || { echo "FAIL: no window came"; cat "$work/kurvex.log"; display_report; exit 1; }

# The property as numbers: width, height, then one ARGB value a pixel.
have_icon() { xprop -id "$wid" -notype 32c _NET_WM_ICON 2>/dev/null | grep -q '= 64, 64,'; }
wait_for have_icon || { echo "FAIL: the window has no 64x64 icon"; xprop -id "$wid" | head -20; exit 1; }
xprop -id "$wid" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= //; s/, /\n/g' | tail -n +3 |
  while read -r argb; do printf '%06x\n' $((argb & 0xFFFFFF)); done >"$work/window.txt"
# The installed icon's pixels in the same order, as rrggbb.
convert "$icon" -depth 8 txt:- | tail -n +2 | sed 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/' | tr 'A-F' 'a-f' >"$work/icon.txt"

if [ "$(wc -l <"$work/icon.txt")" -ne 4096 ]; then
  echo "FAIL: the installed icon is not 64x64"; exit 1
fi
if ! cmp -s "$work/window.txt" "$work/icon.txt"; then
  echo "FAIL: the window's icon differs from $icon at pixel $(cmp "$work/window.txt" "$work/icon.txt" | head -1)"
  exit 1
fi
echo "PASS: the window carries the installed icon"
