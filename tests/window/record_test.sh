#!/usr/bin/env bash
# A session typed into the real window with --record, on a virtual X server:
# the title page closed, two equations graphed, a click on a menu label, F12,
# Exit and Yes, with standard error closed. The program exits 0; its record,
# replayed with --replay in another directory, which holds a palette file of
# its own, writes a kurvex-0001.png equal to the window's pixel for pixel, and
# ends the same way.
#   record_test.sh KURVEX
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail

kurvex=$(realpath "$1")
# Pictures of a failed comparison are left here for a person to look at.
out_dir=$PWD

# shellcheck disable=SC2034  # read by virtual_display.sh
needed_tools="convert compare import"
# shellcheck source=virtual_display.sh
. "$(dirname "$0")/virtual_display.sh"
# shellcheck source=window_picture.sh
. "$(dirname "$0")/window_picture.sh"

fail() {
  echo "FAIL: $*"
  [ -f "$work/app.log" ] && cat "$work/app.log"
  [ -f "$work/rec/session.kvx" ] && { echo "--- the record:"; cat "$work/rec/session.kvx"; }
  exit 1
}

# The record's directory has a palette file of its own, and so has the
# replay's: the replay must show the colours the record started with.
mkdir "$work/rec" "$work/replay"
printf '\003\000\004\001\016\005\016\000' >"$work/rec/EGAVGA.PAL"
printf '\002\017\001\004\000\007\011\004' >"$work/replay/EGAVGA.PAL"
cd "$work/rec" || exit 1

# The states the session goes through are the screens a headless run of the
# same actions shows; the window is waited for until it shows each one, so no
# key reaches the program before it is back at rest.
steps=""
ptr_x=600 ptr_y=420
reach() {  # NAME SCRIPT-LINES: the lines are added to the steps, and their screen awaited
  local name=$1 n=""
  steps+=$2
  printf '%sshot %s\n' "$steps" "$work/$name-ref.png" >"$work/$name.script"
  "$kurvex" --headless --script "$work/$name.script" VGA >/dev/null 2>&1 || fail "$name: the headless run failed"
  for _ in $(seq 60); do
    grab "$name" 640 480
    n=$(differing_pixels "$work/$name.png" "$work/$name-ref.png" \
      "$((ptr_x - 2))" "$((ptr_y - 2))" "$((ptr_x + 14))" "$((ptr_y + 20))")
    [ "$n" = "0" ] && return 0
    sleep 0.5
  done
  cp "$work/$name.png" "$out_dir/record-$name-window.png" 2>/dev/null
  cp "$work/$name-ref.png" "$out_dir/record-$name-headless.png" 2>/dev/null
  fail "$name: the window never showed the screen of the headless run ($n pixels differ; see $out_dir/record-$name-*.png)"
}

# Standard error closed: the record must not take its number, or what the
# program and its libraries say would go into the record.
"$kurvex" --record session.kvx VGA >"$work/app.log" 2>&- &
app_pid=$!
find_kurvex_window || { display_report; fail "no window named Kurvex appeared"; }
point_at $ptr_x $ptr_y 640 480
reach title ""
xdotool key Return
reach menu $'key Enter\n'
xdotool key alt+e
reach entry $'key Alt+E\n'
xdotool type 'Y=SIN(X)'
xdotool key Return
reach entered $'type Y=SIN(X)\nkey Enter\n'
xdotool key alt+g
reach sine $'key Alt+G\nidle\n'
xdotool key alt+e
reach entry2 $'key Alt+E\n'
xdotool key Escape
xdotool type 'Y=X/2'
xdotool key Return
reach entered2 $'key Esc\ntype Y=X/2\nkey Enter\n'
xdotool key alt+g
reach line $'key Alt+G\nidle\n'
ptr_x=60 ptr_y=5
point_at $ptr_x $ptr_y 640 480
# The click comes once the program is back at rest after the pointer's move,
# as a person's would: input that arrives while the program is still busy
# replays on the virtual clock, not always at the same moment of the work.
sleep 1
xdotool click 1
reach pulldown $'click left 60 5\n'

xdotool key F12
wait_for test -s kurvex-0001.png || fail "F12 wrote no kurvex-0001.png"
titled() { xdotool search --name 'screenshot kurvex-0001\.png' >/dev/null 2>&1; }
wait_for titled || fail "the title does not name kurvex-0001.png"

xdotool key Escape
reach bar $'key Esc\n'
xdotool key x
reach question $'key x\n'
xdotool key y
wait_app_end 30 || fail "the program still runs 30 s after Exit and Yes"
[ "$app_code" = 0 ] || fail "the recorded session exited with code $app_code"

# The record: its head, the picture, the end.
grep -qx 'adapter VGA' session.kvx || fail "the record does not start on VGA"
grep -qx 'palette EGAVGA.PAL 3 0 4 1 14 5 14 0' session.kvx || fail "the record does not give the palette file"
grep -qx 'shot kurvex-0001.png' session.kvx || fail "the record has no shot of F12's picture"
[ "$(tail -n 1 session.kvx)" = "# end of the session" ] || fail "the record does not end with the session"

# Replayed elsewhere: the same picture, pixel for pixel, and the same end.
cd "$work/replay" || exit 1
"$kurvex" --replay ../rec/session.kvx >"$work/replay.log" 2>&1
code=$?
[ "$code" = 0 ] || { cat "$work/replay.log"; fail "the replay exited with code $code"; }
[ -s kurvex-0001.png ] || fail "the replay wrote no kurvex-0001.png"
n=$(compare -metric AE kurvex-0001.png ../rec/kurvex-0001.png null: 2>&1 | cut -d' ' -f1)
if [ "$n" != "0" ]; then
  cp kurvex-0001.png "$out_dir/record-replay-actual.png" 2>/dev/null
  cp ../rec/kurvex-0001.png "$out_dir/record-window-f12.png" 2>/dev/null
  fail "the replay's kurvex-0001.png differs from the window's in $n pixels (see $out_dir/record-*.png)"
fi
[ "$(od -An -tu1 EGAVGA.PAL | tr -s ' ')" = " 2 15 1 4 0 7 9 4" ] || fail "the replay changed its directory's palette file"
echo "record: all checks passed"
