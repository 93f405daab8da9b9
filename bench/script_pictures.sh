#!/bin/bash
# Pictures in one process: a Kurvex script that graphs Y=SIN(X) and writes the
# screen N times (key Alt+G, idle, shot) against gnuplot drawing plot sin(x)
# to N PNG files of 640x480 in one process, side by side, each run writing new
# files. Reports the median of each over RUNS rounds and the median of the
# per-round ratios; exits 0 when Kurvex takes at most a tenth of gnuplot's
# time, 1 when it does not, 2 when it cannot be measured.
# Usage: bench/script_pictures.sh [KURVEX_BINARY] [N] [RUNS]
set -eu
. "$(dirname "$0")/common.sh"

kurvex=${1:-build/kurvex}
n=${2:-1000}
runs=${3:-3}

need_kurvex script_pictures "$kurvex"
need_gnuplot script_pictures

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
  printf 'key Enter\nidle\ntype e\ntype Y=SIN(X)\nkey Enter\n'
  i=1
  while [ "$i" -le "$n" ]; do
    printf 'key Alt+G\nidle\nshot k-%d.png\n' "$i"
    i=$((i + 1))
  done
} >"$work/pictures.script"
printf "set term png size 640,480\ndo for [i=1:%d] {\n  set output sprintf('g-%%d.png', i)\n  plot sin(x)\n}\n" \
  "$n" >"$work/pictures.gp"

# One timed run of a command in a fresh directory, in microseconds.
timed() {
  local dir=$1 start end
  shift
  mkdir "$dir"
  start=${EPOCHREALTIME/[.,]/}
  (cd "$dir" && "$@" >/dev/null 2>&1)
  end=${EPOCHREALTIME/[.,]/}
  echo $((end - start))
}

abs_kurvex=$(cd "$(dirname "$kurvex")" && pwd)/$(basename "$kurvex")
r=0
while [ "$r" -lt "$runs" ]; do
  k=$(timed "$work/k$r" "$abs_kurvex" --headless --script "$work/pictures.script" VGA)
  g=$(timed "$work/g$r" gnuplot "$work/pictures.gp")
  for f in "$work/k$r/k-$n.png" "$work/g$r/g-$n.png"; do
    if [ ! -s "$f" ]; then
      echo "script_pictures: $f was not written" >&2
      exit 1
    fi
  done
  rm -rf "$work/k$r" "$work/g$r"
  echo "$k $g" >>"$work/times"
  r=$((r + 1))
done

k_med=$(awk '{ print $1 }' "$work/times" | median)
g_med=$(awk '{ print $2 }' "$work/times" | median)
share=$(awk '{ print $1 / $2 }' "$work/times" | median)

printf 'pictures:        %d in one process, %d rounds\n' "$n" "$runs"
printf 'kurvex median:   %.3f s\n' "$(echo "$k_med" | awk '{ print $1 / 1e6 }')"
printf 'gnuplot median:  %.3f s\n' "$(echo "$g_med" | awk '{ print $1 / 1e6 }')"
printf 'kurvex / gnuplot: %.3f\n' "$share"
if awk -v s="$share" 'BEGIN { exit !(s <= 0.1) }'; then
  echo "goal met: kurvex at most 0.1 of gnuplot's time"
else
  echo "goal missed: kurvex more than 0.1 of gnuplot's time"
  exit 1
fi
