#!/usr/bin/env bash
# Counts the instructions of Kurvex's batch pictures with valgrind's callgrind
# (whole processes; the count is the same on every run, unlike times on a
# shared machine) and prints them beside the goals, then times the sine
# picture against gnuplot side by side (bench/gnuplot_compare.sh).
#   bench/instructions.sh [KURVEX_BINARY] [RUNS]     (default build/kurvex, 20 runs)
# Exits 1 when a goal is missed, 77 when valgrind is missing. Without gnuplot
# the time comparison is left out and said so.
set -uo pipefail

kurvex=${1:-build/kurvex}
runs=${2:-20}
here=$(dirname "$0")

if [ ! -x "$kurvex" ]; then
  echo "instructions: no executable at $kurvex (build it, or name it as the first argument)" >&2
  exit 2
fi
if ! command -v valgrind >/dev/null 2>&1; then
  echo "instructions: valgrind is missing (Debian: apt-get install valgrind)" >&2
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
missed=0

# count ARGS...: the instructions of one whole run, in millions.
count() {
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$kurvex" "$@" >/dev/null 2>"$work/valgrind.txt"
  grep -oE 'Collected : [0-9]+' "$work/valgrind.txt" | awk '{ printf "%.2f", $3 / 1e6 }'
}

# row WHAT GOAL ARGS...: one line of the table; GOAL in millions, "-" for none.
row() {
  local what=$1 goal=$2
  shift 2
  local m
  m=$(count "$@")
  if [ -z "$m" ]; then
    printf '%-44s %10s\n' "$what" "failed"
    missed=1
    return
  fi
  if [ "$goal" = "-" ]; then
    printf '%-44s %8s M\n' "$what" "$m"
  elif awk -v m="$m" -v g="$goal" 'BEGIN { exit !(m <= g) }'; then
    printf '%-44s %8s M   goal <= %s M: met\n' "$what" "$m" "$goal"
  else
    printf '%-44s %8s M   goal <= %s M: MISSED\n' "$what" "$m" "$goal"
    missed=1
  fi
}

echo "instructions, whole process (valgrind --tool=callgrind):"
row "kurvex --version (the process alone)" - --version
row "title page picture, VGA" - --headless --screenshot "$work/title.png" VGA
row "--plot 'Y=SIN(X)', VGA" 10 --headless --plot 'Y=SIN(X)' --screenshot "$work/sine.png" VGA
row "--3d --plot 'Z=SIN(X)*COS(Y)', VGA" 30 --headless --3d --plot 'Z=SIN(X)*COS(Y)' --screenshot "$work/surface.png" VGA

echo
if ! command -v gnuplot >/dev/null 2>&1; then
  echo "wall time against gnuplot: left out, gnuplot is missing (Debian: apt-get install gnuplot-nox)"
else
  echo "wall time against gnuplot ($runs runs side by side, bench/gnuplot_compare.sh):"
  "$here/gnuplot_compare.sh" "$kurvex" "$runs" >"$work/compare.txt" 2>&1
  grep -E '^(kurvex|gnuplot) median' "$work/compare.txt"
  ratio=$(sed -n 's/^median ratio: *\([0-9.]*\)x.*/\1/p' "$work/compare.txt")
  if [ -z "$ratio" ]; then
    cat "$work/compare.txt"
    missed=1
  else
    # The ratio printed is gnuplot's time over Kurvex's; the goal is Kurvex's over gnuplot's.
    share=$(awk -v r="$ratio" 'BEGIN { printf "%.3f", 1 / r }')
    if awk -v s="$share" 'BEGIN { exit !(s <= 0.12) }'; then
      echo "kurvex / gnuplot, median of the runs: $share   goal <= 0.12: met"
    else
      echo "kurvex / gnuplot, median of the runs: $share   goal <= 0.12: MISSED"
      missed=1
    fi
  fi
fi
exit "$missed"
