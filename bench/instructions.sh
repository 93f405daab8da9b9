#!/usr/bin/env bash
# Counts the instructions of Kurvex's batch pictures, a script's shots and
# typing with valgrind's callgrind (whole processes; the count is the same on
# every run, unlike times on a shared machine) and prints them beside the
# goals, then times the sine picture against gnuplot side by side
# (bench/gnuplot_compare.sh), and 1000 pictures in one process against
# gnuplot's 1000 plots (bench/script_pictures.sh).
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

kurvex=$(cd "$(dirname "$kurvex")" && pwd)/$(basename "$kurvex")  # the runs start in directories of their own
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
missed=0

# count ARGS...: the instructions of one whole run, in millions, run in a
# fresh directory of its own (every picture a new file).
count() {
  local dir
  dir=$(mktemp -d "$work/run.XXXXXX")
  (cd "$dir" && valgrind --tool=callgrind --callgrind-out-file="$dir/callgrind.out" "$kurvex" "$@" >/dev/null 2>"$dir/valgrind.txt")
  grep -oE 'Collected : [0-9]+' "$dir/valgrind.txt" | awk '{ printf "%.2f", $3 / 1e6 }'
}

# judge WHAT VALUE GOAL: one line of the table for a figure worked out.
judge() {
  local what=$1 m=$2 goal=$3
  if [ -z "$m" ]; then
    printf '%-44s %10s\n' "$what" "failed"
    missed=1
  elif [ "$goal" = "-" ]; then
    printf '%-44s %8s M\n' "$what" "$m"
  elif awk -v m="$m" -v g="$goal" 'BEGIN { exit !(m <= g) }'; then
    printf '%-44s %8s M   goal <= %s M: met\n' "$what" "$m" "$goal"
  else
    printf '%-44s %8s M   goal <= %s M: MISSED\n' "$what" "$m" "$goal"
    missed=1
  fi
}

# A script that graphs Y=SIN(X) and writes the screen N times.
shots_script() {
  printf 'key Enter\nidle\ntype e\ntype Y=SIN(X)\nkey Enter\nkey Alt+G\nidle\n'
  local i=1
  while [ "$i" -le "$1" ]; do
    printf 'shot s-%d.png\n' "$i"
    i=$((i + 1))
  done
}

# A script that types an equation of N characters on the entry line.
typing_script() {
  local e="Y=" i=3
  while [ "$i" -lt "$1" ]; do
    e="${e}X+"
    i=$((i + 2))
  done
  e="${e}1"
  printf 'key Enter\nidle\ntype e\ntype %s\nkey Enter\nidle\n' "${e:0:$1}"
}

# row WHAT GOAL ARGS...: one line of the table; GOAL in millions, "-" for none.
row() {
  local what=$1 goal=$2
  shift 2
  judge "$what" "$(count "$@")" "$goal"
}

echo "instructions, whole process (valgrind --tool=callgrind):"
row "kurvex --version (the process alone)" - --version
row "title page picture, VGA" - --headless --screenshot title.png VGA
row "--plot 'Y=SIN(X)', VGA" 4.0 --headless --plot 'Y=SIN(X)' --screenshot sine.png VGA
row "--3d --plot 'Z=SIN(X)*COS(Y)', VGA" 20 --headless --3d --plot 'Z=SIN(X)*COS(Y)' --screenshot surface.png VGA
row "--plot 'Y=SIN(X)' --scale 2, VGA" - --headless --plot 'Y=SIN(X)' --scale 2 --screenshot sine2.png VGA
row "--plot 'Y=SIN(X)' --aspect 4:3, EGA" - --headless --plot 'Y=SIN(X)' --aspect 4:3 --screenshot sine43.png EGA

# A picture in a script: what 50 more shots of the same screen cost, each.
shots_script 1 >"$work/shots1.script"
shots_script 51 >"$work/shots51.script"
one=$(count --headless --script "$work/shots1.script" VGA)
more=$(count --headless --script "$work/shots51.script" VGA)
judge "a script's shot, each of 50 in one process" \
  "$([ -n "$one" ] && [ -n "$more" ] && awk -v a="$one" -v b="$more" 'BEGIN { printf "%.2f", (b - a) / 50 }')" 4

# Typing: what each character costs, on a short and on a long entry line.
for n in 8 32 56; do typing_script "$n" >"$work/typing$n.script"; done
t8=$(count --headless --script "$work/typing8.script" VGA)
t32=$(count --headless --script "$work/typing32.script" VGA)
t56=$(count --headless --script "$work/typing56.script" VGA)
judge "a typed character, characters 9 to 32" "$(awk -v a="$t8" -v b="$t32" 'BEGIN { printf "%.3f", (b - a) / 24 }')" -
judge "a typed character, characters 33 to 56" "$(awk -v a="$t32" -v b="$t56" 'BEGIN { printf "%.3f", (b - a) / 24 }')" -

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
    if awk -v s="$share" 'BEGIN { exit !(s <= 0.08) }'; then
      echo "kurvex / gnuplot, median of the runs: $share   goal <= 0.08: met"
    else
      echo "kurvex / gnuplot, median of the runs: $share   goal <= 0.08: MISSED"
      missed=1
    fi
  fi
  echo
  echo "1000 pictures in one process against gnuplot (bench/script_pictures.sh):"
  if ! "$here/script_pictures.sh" "$kurvex" 1000 3 >"$work/pictures.txt" 2>&1; then missed=1; fi
  grep -E '^(kurvex|gnuplot|goal)' "$work/pictures.txt" || cat "$work/pictures.txt"
fi
exit "$missed"
