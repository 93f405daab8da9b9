#!/bin/bash
# Times a whole-process batch render of a sine plot to a 640x480 PNG: Kurvex
# against gnuplot, side by side in one run, and reports the median of each and
# the median of the per-run ratios. Exits 0 when Kurvex is at least 5x faster,
# 1 when it is not, 2 when it cannot be measured (no binary, no gnuplot).
# Usage: bench/gnuplot_compare.sh [KURVEX_BINARY] [RUNS]
set -eu
. "$(dirname "$0")/common.sh"

kurvex=${1:-build/kurvex}
runs=${2:-20}

need_kurvex gnuplot_compare "$kurvex"
need_gnuplot gnuplot_compare

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One timed run of a command, in microseconds.
timed() {
  local start end
  start=${EPOCHREALTIME/[.,]/}
  "$@" >/dev/null 2>&1
  end=${EPOCHREALTIME/[.,]/}
  echo $((end - start))
}

# Each run writes a picture of its own, so neither program pays for replacing
# the file of the run before.
run_kurvex() { "$kurvex" --headless --plot 'Y=SIN(X)' --screenshot "$work/kurvex-$1.png" VGA; }
run_gnuplot() { gnuplot -e "set term png size 640,480; set output '$work/gnuplot-$1.png'; plot sin(x)"; }

# One warm-up each, so neither pays for a cold disk cache alone.
run_kurvex warm >/dev/null 2>&1
run_gnuplot warm >/dev/null 2>&1

i=0
while [ "$i" -lt "$runs" ]; do
  k=$(timed run_kurvex "$i")
  g=$(timed run_gnuplot "$i")
  echo "$k $g" >>"$work/times"
  i=$((i + 1))
done

for f in kurvex-0.png gnuplot-0.png; do
  if [ ! -s "$work/$f" ]; then
    echo "gnuplot_compare: $f was not written" >&2
    exit 1
  fi
done


k_med=$(awk '{ print $1 }' "$work/times" | median)
g_med=$(awk '{ print $2 }' "$work/times" | median)
r_med=$(awk '{ print $2 / $1 }' "$work/times" | median)

printf 'runs:            %d\n' "$runs"
printf 'kurvex median:   %.1f ms\n' "$(echo "$k_med" | awk '{ print $1 / 1e3 }')"
printf 'gnuplot median:  %.1f ms\n' "$(echo "$g_med" | awk '{ print $1 / 1e3 }')"
printf 'median ratio:    %.1fx (gnuplot time / kurvex time)\n' "$r_med"
if awk -v r="$r_med" 'BEGIN { exit !(r >= 5) }'; then
  echo "goal met: kurvex at least 5x faster"
else
  echo "goal missed: kurvex less than 5x faster"
  exit 1
fi
