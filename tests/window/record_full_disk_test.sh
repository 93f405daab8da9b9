#!/usr/bin/env bash
# The disk of a record fills up while the window session runs: the program
# says once that the record stops, keeps running, exits 1 after Exit and Yes,
# and leaves a record of whole lines that --replay takes without a word.
#   record_full_disk_test.sh KURVEX
# Exits 77 (skipped) when Xvfb or xdotool is missing or a small disk cannot be
# mounted (that needs the superuser).
set -uo pipefail

kurvex=$(realpath "$1")
# shellcheck source=virtual_display.sh
. "$(dirname "$0")/virtual_display.sh"

mkdir "$work/disk"
mount -t tmpfs -o size=64k,mode=0755 kurvex-test "$work/disk" 2>/dev/null || { echo "SKIP: cannot mount a small disk here"; exit 77; }
unmount() { umount -l "$work/disk" 2>/dev/null; cleanup; }
trap unmount EXIT

fail() {
  echo "FAIL: $*"
  [ -f "$work/app.err" ] && { echo "--- what the program said:"; cat "$work/app.err"; }
  [ -f "$work/disk/s.kvx" ] && { echo "--- the record:"; cat "$work/disk/s.kvx"; }
  exit 1
}

"$kurvex" --record "$work/disk/s.kvx" VGA >"$work/app.log" 2>"$work/app.err" &
app_pid=$!
find_kurvex_window || { display_report; fail "no window named Kurvex appeared"; }
wait_for test -s "$work/disk/s.kvx" || fail "the record was not put in place once the window was open"
# The disk to the last byte, then a session's worth of keys.
dd if=/dev/zero of="$work/disk/FILLER" bs=1k >/dev/null 2>&1
# Each Alt+E opens the entry line and Esc gives it up again: two lines of the
# record each, some pages of them in all.
xdotool key Return
# shellcheck disable=SC2046  # one word a key
xdotool key --delay 2 $(for _ in $(seq 400); do printf 'alt+e Escape '; done)
sleep 2
xdotool key x
sleep 1
xdotool key y
wait_app_end 30 || fail "the program still runs 30 s after Exit and Yes"
[ "$app_code" = 1 ] || fail "the session with a record that stopped exited with code $app_code, not 1"
[ "$(grep -c 'stops here' "$work/app.err")" = 1 ] || fail "the stop was not said exactly once"
grep -q 'No space left on device' "$work/app.err" || fail "the message does not say why"
[ "$(tail -c 1 "$work/disk/s.kvx" | od -An -c | tr -d ' ')" = '\n' ] || fail "the record ends inside a line"
mkdir "$work/replay"
cd "$work/replay" || exit 1
"$kurvex" --replay "$work/disk/s.kvx" >"$work/replay.log" 2>&1 || { cat "$work/replay.log"; fail "the replay failed"; }
[ -s "$work/replay.log" ] && { cat "$work/replay.log"; fail "the replay had something to say"; }
echo "record_full_disk: all checks passed"
