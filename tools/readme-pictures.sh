#!/usr/bin/env bash
# The README's pictures, made by the commands printed beside them: every
# `kurvex ... --screenshot docs/NAME.png ...` in README.md.
#   tools/readme-pictures.sh KURVEX README.md update          write them into docs/
#   tools/readme-pictures.sh KURVEX README.md check [OUT_DIR]  compare them with docs/; a picture
#                                                             that differs is left in OUT_DIR
# Each command runs in an empty directory, so no palette file of the caller's
# changes the pictures. A picture matches when its pixels do. `cmake --build build --target docs` runs the update.
set -uo pipefail

kurvex=$(realpath "$1")
readme=$(realpath "$2")
mode=$3
out_dir=${4:-$PWD}
docs="$(dirname "$readme")/docs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The commands: each `kurvex ...` code span that writes a picture into docs/.
mapfile -t commands < <(grep -o '`kurvex [^`]*--screenshot docs/[^`]*`' "$readme" | tr -d '`')
[ ${#commands[@]} -gt 0 ] || { echo "FAIL: no picture commands in $readme"; exit 1; }

# Equal files, or (where ImageMagick is at hand) pictures equal pixel for pixel
# however they are encoded.
same_pixels() {
  cmp -s "$1" "$2" && return 0
  [ -f "$2" ] && command -v compare >/dev/null 2>&1 || return 1
  local differing
  differing=$(compare -metric AE "$1" "$2" null: 2>&1)
  [ "$differing" = 0 ] && return 0
  echo "docs/$(basename "$2"): $differing pixels differ"
  return 1
}

failures=0
made=()
for command in "${commands[@]}"; do
  # Words as the shell would split them (the commands quote with ' only).
  mapfile -d '' words < <(xargs printf '%s\0' <<<"$command")
  picture=""
  for ((i = 1; i < ${#words[@]}; i++)); do
    [ "${words[i - 1]}" = "--screenshot" ] && picture=${words[i]}
  done
  name=$(basename "$picture")
  if printf '%s\n' "${made[@]}" | grep -qx "$name"; then
    echo "FAIL: two commands make $name"
    failures=$((failures + 1))
    continue
  fi
  made+=("$name")
  run="$work/$name.run"
  mkdir -p "$run/docs"
  if ! (cd "$run" && "$kurvex" "${words[@]:1}"); then
    echo "FAIL: $command"
    failures=$((failures + 1))
    continue
  fi
  case $mode in
    update)
      cp "$run/$picture" "$docs/$name" && echo "made docs/$name"
      ;;
    check)
      if ! same_pixels "$run/$picture" "$docs/$name"; then
        mkdir -p "$out_dir"
        cp "$run/$picture" "$out_dir/${name%.png}-actual.png"
        echo "FAIL: docs/$name is not what its command makes now ($out_dir/${name%.png}-actual.png is):"
        echo "  $command"
        failures=$((failures + 1))
      fi
      ;;
    *)
      echo "usage: readme-pictures.sh KURVEX README.md update|check [OUT_DIR]" >&2
      exit 2
      ;;
  esac
done

# A picture in docs/ without a command would go stale unseen.
for file in "$docs"/*.png; do
  name=$(basename "$file")
  if ! printf '%s\n' "${made[@]}" | grep -qx "$name"; then
    echo "FAIL: docs/$name has no command in the README"
    failures=$((failures + 1))
  fi
done
if [ "$failures" -gt 0 ]; then
  [ "$mode" = check ] && echo "$failures failures; cmake --build BUILD_DIR --target docs makes the pictures anew"
  exit 1
fi
echo "${#made[@]} pictures $([ "$mode" = check ] && echo "match their commands" || echo "made")"
