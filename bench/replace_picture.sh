#!/bin/bash
# What replacing an existing picture costs over writing a new one: the batch
# sine picture written RUNS times to a new name and RUNS times over the same
# file, side by side, in DIR (default: a new directory under the current
# one, so the disk measured is the one you work on). A replaced picture is
# synced to the disk before it is renamed into place; a new one is not.
# Reports the medians and their difference.
# Usage: bench/replace_picture.sh [KURVEX_BINARY] [RUNS] [DIR]
set -eu
. "$(dirname "$0")/common.sh"

kurvex=${1:-build/kurvex}
runs=${2:-40}
need_kurvex replace_picture "$kurvex"
work=$(mktemp -d "${3:-.}/replace-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

timed() {
  local start end
  start=${EPOCHREALTIME/[.,]/}
  "$kurvex" --headless --plot 'Y=SIN(X)' --screenshot "$1" VGA >/dev/null 2>&1
  end=${EPOCHREALTIME/[.,]/}
  echo $((end - start))
}

timed "$work/same.png" >/dev/null  # the file that every replacing run writes over
i=0
while [ "$i" -lt "$runs" ]; do
  echo "$(timed "$work/new-$i.png") $(timed "$work/same.png")" >>"$work/times"
  i=$((i + 1))
done

n_med=$(awk '{ print $1 }' "$work/times" | median)
r_med=$(awk '{ print $2 }' "$work/times" | median)
d_med=$(awk '{ print $2 - $1 }' "$work/times" | median)
printf 'runs:               %d each, in %s\n' "$runs" "$(df -P "$work" | awk 'NR == 2 { print $1 " on " $6 }')"
printf 'new picture:        %.2f ms\n' "$(echo "$n_med" | awk '{ print $1 / 1e3 }')"
printf 'replaced picture:   %.2f ms\n' "$(echo "$r_med" | awk '{ print $1 / 1e3 }')"
printf 'replacing costs:    %.2f ms more (median of the paired differences)\n' "$(echo "$d_med" | awk '{ print $1 / 1e3 }')"
