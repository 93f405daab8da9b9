#!/usr/bin/env bash
# Fails when a room reaches past its walls: an #include of a room it may not
# use, a library linked to one, a backend named (even without its header) by a
# room above the backends, a backend using more of the core than its seam, or
# SDL outside the window backend.
#   check_layers.sh ROOT    (ROOT holds src/, CMakeLists.txt and cmake/)
set -euo pipefail
root=${1:?usage: check_layers.sh ROOT}

# What each room may use besides itself. The files at the top of src/ (the thin
# mains) may use every room.
declare -A allowed=(
  [core]=""
  [files]="core"
  [pictures]="core files"
  [backends/common]="core files"
  [backends/headless]="core files pictures"
  [backends/window]="core files pictures"
  [backends/sdl]="core files pictures backends/common backends/window"
  [backends/web]="core files backends/common"
  [expr]="core"
  [ui]="core"
  [plot]="expr core"
  [brainstorm]="ui core"
  [app]="core files expr ui plot brainstorm"
  [launch]="core files pictures backends/common backends/headless backends/window app expr ui plot brainstorm"
)
rooms="core files pictures backends/common backends/headless backends/window backends/sdl backends/web
       expr ui plot brainstorm app launch"
# A backend sees of the core only the seam it implements.
seam="core/backend.h core/frame.h core/keys.h"
# The library each room builds, by the name after kurvex_.
declare -A library_room=(
  [core]=core [files]=files [pictures]=pictures [backend_common]=backends/common
  [headless]=backends/headless [window_loader]=backends/window [sdl]=backends/sdl
  [sdl_objects]=backends/sdl [window]=backends/sdl [web]=backends/web
  [expr]=expr [ui]=ui [plot]=plot [brainstorm]=brainstorm [app]=app [launch]=launch
)

fail=0
complain() {
  echo "$1" >&2
  fail=1
}

may_use() {  # room other
  [ "$1" = "$2" ] && return 0
  for a in ${allowed[$1]}; do [ "$a" = "$2" ] && return 0; done
  return 1
}

# The room an include path or a source path (relative to src/) lies in; empty
# when it is none of ours.
room_of() {
  local path=$1 first=${1%%/*}
  if [ "$first" = backends ]; then
    local rest=${path#backends/}
    first=backends/${rest%%/*}
  fi
  [ -n "${allowed[$first]+set}" ] && echo "$first"
  return 0
}

includes() {  # dir: "file:line" for every quoted include of a room path
  grep -rHE --include='*.cpp' --include='*.h' --include='*.c' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$1" || true
}

for room in $rooms; do
  dir=$root/src/$room
  [ -d "$dir" ] || { complain "missing room src/$room"; continue; }
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    file=${hit%%:*}
    path=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"${hit#*:}")
    target=$(room_of "$path")
    [ -n "$target" ] || continue
    if ! may_use "$room" "$target"; then
      complain "${file#"$root"/}: $room includes $path"
    elif [[ $room == backends/* && $target == core && " $seam " != *" $path "* ]]; then
      complain "${file#"$root"/}: the backend $room includes $path, beyond the seam ($seam)"
    fi
  done < <(includes "$dir")
done

# A room that may not use a backend does not name its types either (a forward
# declaration would hide the include).
for backend in backends/headless backends/window backends/sdl backends/web; do
  [ -d "$root/src/$backend" ] || continue
  names=$({ grep -rhoE --include='*.h' '^(class|struct)[[:space:]]+[A-Z][A-Za-z0-9_]*' "$root/src/$backend" || true; } |
          awk '{print $2}' | sort -u | paste -sd'|' -)
  [ -n "$names" ] || continue
  for room in $rooms; do
    may_use "$room" "$backend" && continue
    [[ $room == backends/* ]] && continue  # their includes are checked above
    while IFS= read -r file; do
      [ -n "$file" ] || continue
      # Comments may speak of a backend; code may not.
      if sed -E 's://.*$::' "$file" | grep -qwE "$names"; then
        complain "${file#"$root"/}: $room names a type of $backend"
      fi
    done < <(find "$root/src/$room" -name '*.cpp' -o -name '*.h')
  done
done

# SDL is included by the window backend only.
while IFS= read -r hit; do
  complain "$hit: includes SDL outside src/backends/sdl"
done < <(grep -rlE --include='*.cpp' --include='*.h' '#[[:space:]]*include[[:space:]]*[<"]SDL' "$root/src" |
         grep -v "^$root/src/backends/sdl/" || true)

# "file:call" for every target_link_libraries call of one of our libraries,
# a call written over several lines joined into one.
link_calls() {
  awk '
    FNR == 1 { call = "" }
    call == "" && /^[[:space:]]*target_link_libraries\(kurvex_[a-z_]+ / { call = FILENAME ":" $0 }
    call != "" && call != FILENAME ":" $0 { call = call " " $0 }
    call != "" && /\)/ { print call; call = "" }
  ' "$@" 2>/dev/null || true
}

# The libraries link along the same walls (which also rules out a cycle).
while IFS= read -r hit; do
  file=${hit%%:*}
  line=${hit#*:}
  from=$(sed -E 's/^[[:space:]]*target_link_libraries\(kurvex_([a-z_]+).*/\1/' <<<"$line")
  from_room=${library_room[$from]:-}
  [ -n "$from_room" ] || continue
  for to in $(grep -oE 'kurvex_[a-z_]+' <<<"${line#*kurvex_"$from"}" | sed 's/^kurvex_//'); do
    to_room=${library_room[$to]:-}
    [ -n "$to_room" ] || continue
    may_use "$from_room" "$to_room" || complain "${file#"$root"/}: kurvex_$from links kurvex_$to"
  done
done < <(link_calls "$root/CMakeLists.txt" "$root"/cmake/*.cmake)

[ $fail -eq 0 ] && echo "every room keeps to its walls"
exit $fail
