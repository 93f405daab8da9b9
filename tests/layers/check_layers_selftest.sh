#!/usr/bin/env bash
# The layer check passes a clean tree and fails each kind of upward reach.
#   check_layers_selftest.sh CHECKER
set -euo pipefail
checker=${1:?usage: check_layers_selftest.sh CHECKER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

clean_tree() {  # dir
  rm -rf "$1" && mkdir -p "$1"
  for layer in platform platform/sdl expr ui plot brainstorm app; do mkdir -p "$1/src/$layer"; done
  printf '#include "platform/graph.h"\n#include "expr/expr.h"\n' >"$1/src/plot/a.cpp"
  printf '#include "ui/menu.h"\n#include "plot/plot.h"\n#include "brainstorm/b.h"\n' >"$1/src/app/a.cpp"
  printf '#include <SDL.h>\n' >"$1/src/platform/sdl/a.cpp"
  printf 'target_link_libraries(kurvex_plot PUBLIC kurvex_expr kurvex_platform)\n' >"$1/CMakeLists.txt"
}

# name | file to append to | line appended
cases=(
  "plot includes app|src/plot/a.cpp|#include \"app/settings.h\""
  "expr includes ui|src/expr/a.cpp|#include \"ui/menu.h\""
  "ui includes plot|src/ui/a.h|  #  include \"plot/plot.h\""
  "brainstorm includes app|src/brainstorm/a.cpp|#include \"app/shell.h\""
  "platform includes expr|src/platform/a.cpp|#include \"expr/expr.h\""
  "SDL outside the backend|src/ui/b.cpp|#include <SDL2/SDL.h>"
  "plot links app|CMakeLists.txt|target_link_libraries(kurvex_plot PUBLIC kurvex_expr kurvex_app)"
  "ui links brainstorm|CMakeLists.txt|target_link_libraries(kurvex_ui PUBLIC kurvex_platform kurvex_brainstorm)"
)

status=0
clean_tree "$work/clean"
if ! "$checker" "$work/clean" >/dev/null 2>&1; then
  echo "FAIL: a clean tree was refused" >&2
  status=1
fi
for c in "${cases[@]}"; do
  IFS='|' read -r name file line <<<"$c"
  clean_tree "$work/case"
  echo "$line" >>"$work/case/$file"
  if "$checker" "$work/case" >/dev/null 2>&1; then
    echo "FAIL: not caught: $name" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "every upward reach is caught"
exit $status
