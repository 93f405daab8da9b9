# Shared by the comparison scripts (sourced, never run): the checks of what
# they need and the median they report.

# need_kurvex NAME PATH: exit 2 with a message when PATH is no executable.
need_kurvex() {
  if [ ! -x "$2" ]; then
    echo "$1: no executable at $2 (build it, or name it as the first argument)" >&2
    exit 2
  fi
}

# need_gnuplot NAME: exit 2 with a message when gnuplot is missing.
need_gnuplot() {
  if ! command -v gnuplot >/dev/null 2>&1; then
    echo "$1: gnuplot is not installed (./dev.sh test installs Debian's gnuplot-nox)" >&2
    exit 2
  fi
}

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
