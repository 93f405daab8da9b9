#!/usr/bin/env bash
# The room check passes a clean tree and fails each kind of reach past a wall.
#   check_layers_selftest.sh CHECKER
set -euo pipefail
checker=${1:?usage: check_layers_selftest.sh CHECKER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rooms="core files pictures backends/common backends/headless backends/window backends/sdl backends/web
       expr ui plot brainstorm app launch"

clean_tree() {  # dir
  rm -rf "$1" && mkdir -p "$1/cmake"
  for room in $rooms; do mkdir -p "$1/src/$room"; done
  printf '#include "core/graph.h"\n#include "expr/expr.h"\n' >"$1/src/plot/a.cpp"
  printf '#include "ui/menu.h"\n#include "plot/plot.h"\n#include "files/safe_file.h"\n' >"$1/src/app/a.cpp"
  printf '#include "app/shell.h"\n#include "backends/headless/headless_backend.h"\n' >"$1/src/launch/a.cpp"
  printf '#include "backends/window/window_module.h"\nHeadlessBackend* b = nullptr;\n' >>"$1/src/launch/a.cpp"
  printf '#include "core/backend.h"\n#include "pictures/png.h"\n' >"$1/src/backends/headless/a.cpp"
  printf 'class HeadlessBackend {};\n' >"$1/src/backends/headless/headless_backend.h"
  printf '#include <SDL.h>\n#include "backends/common/input_queue.h"\n' >"$1/src/backends/sdl/a.cpp"
  printf '#include "core/graph.h"\n#include "files/escape.h"\n' >"$1/src/pictures/a.cpp"
  printf '// A comment may speak of the HeadlessBackend.\n' >"$1/src/core/a.h"
  printf '#include "app/kurvex.h"\n#include "backends/web/web_backend.h"\n' >"$1/src/web_main.cpp"
  printf 'target_link_libraries(kurvex_plot PUBLIC kurvex_expr kurvex_core)\n' >"$1/CMakeLists.txt"
  printf 'target_link_libraries(kurvex_launch PUBLIC kurvex_app kurvex_headless)\n' >>"$1/CMakeLists.txt"
  printf 'target_link_libraries(kurvex_web PUBLIC kurvex_backend_common kurvex_core)\n' >"$1/cmake/web.cmake"
}

# name | file to append to | line appended
cases=(
  "plot includes app|src/plot/a.cpp|#include \"app/settings.h\""
  "expr includes ui|src/expr/a.cpp|#include \"ui/menu.h\""
  "ui includes plot|src/ui/a.h|  #  include \"plot/plot.h\""
  "brainstorm includes app|src/brainstorm/a.cpp|#include \"app/shell.h\""
  "core includes expr|src/core/a.cpp|#include \"expr/expr.h\""
  "a plotter includes the headless backend|src/plot/b.cpp|#include \"backends/headless/headless_backend.h\""
  "the core includes the web backend|src/core/b.cpp|#include \"backends/web/web_backend.h\""
  "the core includes the files room|src/core/b.cpp|#include \"files/safe_file.h\""
  "the menu toolkit includes the PNG writer|src/ui/b.cpp|#include \"pictures/png.h\""
  "the shell includes a backend|src/app/b.cpp|#include \"backends/headless/headless_backend.h\""
  "the shell names a backend without its header|src/app/b.h|class HeadlessBackend; void Run(HeadlessBackend&);"
  "the shell includes the command line|src/app/b.cpp|#include \"launch/cmdline.h\""
  "launch includes the SDL backend|src/launch/b.cpp|#include \"backends/sdl/sdl_backend.h\""
  "a backend includes another|src/backends/headless/b.cpp|#include \"backends/sdl/sdl_view.h\""
  "a backend includes the shell|src/backends/web/b.cpp|#include \"app/settings.h\""
  "a backend reaches past the seam|src/backends/headless/b.cpp|#include \"core/graph.h\""
  "the pictures include a backend|src/pictures/b.cpp|#include \"backends/headless/headless_backend.h\""
  "SDL outside the backend|src/ui/b.cpp|#include <SDL2/SDL.h>"
  "SDL in the page's backend|src/backends/web/b.cpp|#include \"SDL.h\""
  "plot links app|CMakeLists.txt|target_link_libraries(kurvex_plot PUBLIC kurvex_expr kurvex_app)"
  "ui links brainstorm|CMakeLists.txt|target_link_libraries(kurvex_ui PUBLIC kurvex_core kurvex_brainstorm)"
  "the core links the files room|CMakeLists.txt|target_link_libraries(kurvex_core PUBLIC kurvex_files)"
  "the shell links a backend|CMakeLists.txt|target_link_libraries(kurvex_app PUBLIC kurvex_headless)"
  "the page's backend links the pictures, in cmake/|cmake/web.cmake|target_link_libraries(kurvex_web PUBLIC kurvex_pictures)"
  "a link on a call's second line|CMakeLists.txt|target_link_libraries(kurvex_ui PUBLIC kurvex_core\n  kurvex_app)"
)

status=0
clean_tree "$work/clean"
if ! out=$("$checker" "$work/clean" 2>&1); then
  echo "FAIL: a clean tree was refused: $out" >&2
  status=1
fi
for c in "${cases[@]}"; do
  IFS='|' read -r name file line <<<"$c"
  clean_tree "$work/case"
  printf '%b\n' "$line" >>"$work/case/$file"
  if "$checker" "$work/case" >/dev/null 2>&1; then
    echo "FAIL: not caught: $name" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "every reach past a wall is caught (${#cases[@]} kinds)"
exit $status
