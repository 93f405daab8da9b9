#!/usr/bin/env bash
# Fails when a layer reaches up: an #include of a higher layer's header, a
# link to a higher layer's library, or SDL outside the window backend.
#   check_layers.sh ROOT    (ROOT holds src/ and CMakeLists.txt)
set -euo pipefail
root=${1:?usage: check_layers.sh ROOT}

# What each layer may use besides itself; app sits on top and may use all.
declare -A allowed=(
  [platform]=""
  [expr]="platform"
  [ui]="platform"
  [plot]="expr platform"
  [brainstorm]="ui platform"
  [app]="platform expr ui plot brainstorm"
)
layers="platform expr ui plot brainstorm app"

fail=0
complain() {
  echo "$1" >&2
  fail=1
}

may_use() {  # layer other
  [ "$1" = "$2" ] && return 0
  for a in ${allowed[$1]}; do [ "$a" = "$2" ] && return 0; done
  return 1
}

for layer in $layers; do
  dir=$root/src/$layer
  [ -d "$dir" ] || { complain "missing layer src/$layer"; continue; }
  while IFS= read -r hit; do
    file=${hit%%:*}
    target=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*"([a-z_]+)\/.*/\1/' <<<"${hit#*:}")
    case " $layers " in *" $target "*) ;; *) continue ;; esac
    may_use "$layer" "$target" || complain "${file#"$root"/}: $layer includes $target/"
  done < <(grep -rHE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$dir" || true)
done

# SDL is included by the window backend only.
while IFS= read -r hit; do
  complain "${hit%%:*}: includes SDL outside src/platform/sdl"
done < <(grep -rlE --include='*.cpp' --include='*.h' '#[[:space:]]*include[[:space:]]*[<"]SDL' "$root/src" | grep -v "^$root/src/platform/sdl/" || true)

# The libraries link downwards only (this also rules out a cycle).
while IFS= read -r line; do
  from=$(sed -E 's/^target_link_libraries\(kurvex_([a-z]+).*/\1/' <<<"$line")
  [ -n "${allowed[$from]+set}" ] || continue
  for to in $(grep -oE 'kurvex_[a-z]+' <<<"${line#*kurvex_"$from"}" | sed 's/^kurvex_//'); do
    case " $layers " in *" $to "*) ;; *) continue ;; esac
    may_use "$from" "$to" || complain "CMakeLists.txt: kurvex_$from links kurvex_$to"
  done
done < <(grep -E '^target_link_libraries\(kurvex_[a-z]+ ' "$root/CMakeLists.txt")

[ $fail -eq 0 ] && echo "layers run one way"
exit $fail
