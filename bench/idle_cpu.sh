#!/usr/bin/env bash
# Idle CPU of the real window: the program at its title page and at the menu,
# on a virtual X server, measured from /proc/PID/stat (user + system time of
# all its threads) over a few seconds each. Goal: below 1 % of one core, as for
# bench/window_cpu.sh, which reads the menu's figure per thread.
#   bench/idle_cpu.sh [KURVEX [SECONDS]]     (default build/kurvex, 5 s)
# Prints one line per screen; exits 1 when a figure is over the goal, 77 when
# Xvfb or xdotool is missing.
set -uo pipefail

kurvex=$(realpath "${1:-build/kurvex}")
seconds=${2:-5}
goal=1

# shellcheck source=../tests/window/virtual_display.sh
. "$(dirname "$0")/../tests/window/virtual_display.sh"

"$kurvex" VGA >/dev/null 2>&1 &
app_pid=$!
find_kurvex_window || { echo "no window named Kurvex appeared"; exit 1; }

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
