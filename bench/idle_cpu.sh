#!/usr/bin/env bash
# Idle CPU of the real window: the program at its title page and at the menu,
# on a virtual X server, measured from /proc/PID/stat (user + system time of
# all its threads) over a few seconds each. Goal: below 3 % of one core.
#   bench/idle_cpu.sh [KURVEX [SECONDS]]     (default build/kurvex, 5 s)
# Prints one line per screen; exits 1 when a figure is over the goal, 77 when
# Xvfb or xdotool is missing.
set -uo pipefail

kurvex=$(realpath "${1:-build/kurvex}")
seconds=${2:-5}
goal=3

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
DISPLAY=":$(head -1 "$work/display")"
export DISPLAY
cd "$work" || exit 1

"$kurvex" VGA >/dev/null 2>&1 &
app_pid=$!
wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --name '^Kurvex$' 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no window named Kurvex appeared"; exit 1; }
xdotool windowfocus "$wid" 2>/dev/null

ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }

over=0
# measure NAME: idle CPU in percent of one core over the measuring time.
measure() {
  sleep 2  # let the screen settle: drawing is not idling
  local before after percent
  before=$(ticks)
  sleep "$seconds"
  after=$(ticks)
  percent=$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / hz / s }')
  echo "idle CPU at the $1: $percent % of one core over $seconds s"
  awk -v p="$percent" -v g="$goal" 'BEGIN { exit !(p >= g) }' && over=1
}

measure "title page"
xdotool key space
measure "menu"
[ "$over" = 0 ] || { echo "over the goal of $goal %"; exit 1; }
