#!/usr/bin/env bash
# CPU of the real window on a virtual X server, per thread, read from
# /proc/PID/task/*/stat (user + system time):
# - idle at the menu, in percent of one core;
# - typing an equation at 19 characters a second: CPU per keystroke (with its
#   redraw) and percent of one core while typing;
# - the default surface plotted in the window, against the same plot run headless;
# - the pointer moved over the menu 50 times a second: CPU per move, each one
#   picture shown again;
# - the renderer the window drew with, the program's threads and its peak memory.
#   bench/window_cpu.sh [KURVEX [KEYSTROKES]]     (default build/kurvex, 60)
# SDL_RENDER_DRIVER=software or opengl in the environment forces a renderer.
# Goals: at most 15 ms a keystroke, below 10 % of a core while typing, idle
# below 1 %, the surface within 2x its headless CPU. Exits 1 when one is
# missed, 77 when Xvfb or xdotool is missing.
set -uo pipefail

kurvex=$(realpath "${1:-build/kurvex}")
keystrokes=${2:-60}

# shellcheck source=../tests/window/virtual_display.sh
. "$(dirname "$0")/../tests/window/virtual_display.sh"

missed=()

# CPU nanoseconds of every thread of the program (/proc/PID/task/TID/schedstat):
# "TID NAME NS" a line.
thread_ns() {
  local task name ns
  for task in /proc/"$app_pid"/task/*; do
    name=$(tr -d ' ' <"$task/comm" 2>/dev/null) || continue
    ns=$(cut -d' ' -f1 "$task/schedstat" 2>/dev/null) || continue
    echo "${task##*/} ${name:-?} ${ns:-0}"
  done
}
total_ns() { thread_ns | awk '{ t += $3 } END { printf "%.0f", t }'; }
main_ns() { thread_ns | awk -v pid="$app_pid" '$1 == pid { print $3 }'; }
ms_of() { awk -v t="$1" 'BEGIN { printf "%.1f", t / 1e6 }'; }
now_s() { date +%s.%N; }

# The threads that ran between two thread_ns listings, busiest first.
busy_threads() {
  join -a2 <(sort "$1") <(sort "$2") 2>/dev/null |
    awk '{ d = $NF - (NF > 3 ? $3 : 0); if (d > 0) printf "%s %.1f ms\n", (NF > 3 ? $4 : $2), d / 1e6 }' |
    sort -k2 -rn | head -5 | paste -sd ',' | sed 's/,/, /g'
}

check() {  # check WHAT VALUE GOAL: VALUE below GOAL, or the goal is missed
  awk -v v="$2" -v g="$3" 'BEGIN { exit !(v < g) }' || missed+=("$1")
}

KURVEX_KEYLOG="$work/keys.log" "$kurvex" VGA >"$work/app.log" 2>&1 &
app_pid=$!
find_kurvex_window || { echo "no window named Kurvex appeared"; cat "$work/app.log"; exit 1; }
keys_logged() { [ "$(wc -l <"$work/keys.log")" -ge "$1" ]; }
sleep 2
xdotool key space
sleep 2

# Idle at the menu.
before=$(total_ns); start=$(now_s)
sleep 5
idle=$(awk -v t=$(($(total_ns) - before)) -v a="$start" -v b="$(now_s)" 'BEGIN { printf "%.2f", 100 * t / 1e9 / (b - a) }')
echo "idle at the menu: $idle % of one core"
check "idle" "$idle" 1

# Typing into the equation entry: 19 characters a second, then rest.
xdotool key alt+e
sleep 1
text=""
while [ ${#text} -lt "$keystrokes" ]; do text+="SIN(X)+COS(X)*"; done
text=${text:0:$keystrokes}
: >"$work/keys.log"
thread_ns >"$work/before.ns"
before=$(total_ns); before_main=$(main_ns); start=$(now_s)
xdotool type --delay 53 "$text"
typed=$(now_s)
wait_for keys_logged "$keystrokes" || echo "note: only $(wc -l <"$work/keys.log") of $keystrokes keys arrived"
sleep 0.5
thread_ns >"$work/after.ns"
used=$(($(total_ns) - before)); used_main=$(($(main_ns) - before_main))
per_key=$(awk -v t="$used" -v n="$keystrokes" 'BEGIN { printf "%.1f", t / 1e6 / n }')
share=$(awk -v t="$used" -v a="$start" -v b="$typed" 'BEGIN { printf "%.1f", 100 * t / 1e9 / (b - a + 0.5) }')
echo "typing $keystrokes characters at 19 a second: $per_key ms a keystroke ($(ms_of "$used_main") ms of" \
  "$(ms_of "$used") on the main thread), $share % of one core"
echo "  busiest threads: $(busy_threads "$work/before.ns" "$work/after.ns")"
check "keystroke" "$per_key" 15
check "typing" "$share" 10
xdotool key Escape
sleep 0.5

# The default surface: Axis Info, 3-D, the equation, Graph; until the window rests.
xdotool key a d Escape Escape alt+e
sleep 0.5
xdotool type --delay 20 "Z=SIN(X)*COS(Y)*3"
xdotool key Return
sleep 1
before=$(total_ns)
xdotool key alt+g
sleep 3
window_surface=$(($(total_ns) - before))

# The same keys headless: the run with the plot less the run without it.
headless_cpu() {  # headless_cpu SCRIPT: CPU milliseconds of the whole headless run, the least of five
  local best="" t TIMEFORMAT='%3U %3S'
  for _ in 1 2 3 4 5; do
    t=$( { time "$kurvex" --headless --script "$1" VGA >/dev/null 2>&1; } 2>&1 | awk '{ printf "%.0f", ($1 + $2) * 1000 }')
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}
printf 'key Space\nkey a\nkey d\nkey Esc\nkey Esc\nkey Alt+E\ntype Z=SIN(X)*COS(Y)*3\nkey Enter\nidle\n' \
  >"$work/no-plot.script"
{ cat "$work/no-plot.script"; printf 'key Alt+G\nidle\n'; } >"$work/plot.script"
headless=$(( $(headless_cpu "$work/plot.script") - $(headless_cpu "$work/no-plot.script") ))
window_ms=$(ms_of "$window_surface")
ratio=$(awk -v w="$window_ms" -v h="$headless" 'BEGIN { printf "%.1f", (h > 0 ? w / h : w) }')
echo "the default surface: $window_ms ms of CPU in the window, $headless ms headless (${ratio}x)"
check "surface" "$ratio" 2

# The pointer over the menu, 50 moves a second: each move shows the picture again.
xdotool key Escape
sleep 1
read -r wx wy < <(xdotool getwindowgeometry "$wid" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }')
moves=100
before=$(total_ns)
for i in $(seq "$moves"); do
  xdotool mousemove $((wx + 200 + (i % 2) * 40)) $((wy + 300))
  sleep 0.02
done
sleep 0.5
per_move=$(awk -v t=$(($(total_ns) - before)) -v n="$moves" 'BEGIN { printf "%.2f", t / 1e6 / n }')
echo "the pointer moved $moves times: $per_move ms of CPU a move"

# Mesa's libraries in the program's memory tell OpenGL (and which) from SDL's software renderer.
if grep -q 'swrast_dri\|libgallium\|llvmpipe' /proc/"$app_pid"/maps; then
  driver="OpenGL through Mesa's software rasterizer"
elif grep -q 'libGL' /proc/"$app_pid"/maps; then
  driver="OpenGL"
else
  driver="SDL's software renderer"
fi
threads=$(ls /proc/"$app_pid"/task | wc -l)
peak=$(awk '/VmHWM/ { printf "%.1f MB", $2 / 1024 }' /proc/"$app_pid"/status)
echo "renderer: $driver; $threads threads; peak memory $peak"

[ ${#missed[@]} -eq 0 ] || { echo "missed the goal: ${missed[*]}"; exit 1; }
