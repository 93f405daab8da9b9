#!/usr/bin/env bash
# Builds a fuzzer with clang (the expression engine's by default, or
# input_fuzz: scripts and command lines) and runs it for N seconds (default 60)
# on a copy of its committed corpus. Fails on any finding, and keeps the
# inputs that made it in build-fuzz/artifacts for replaying
# (build-fuzz/expr_fuzz FILE).
#   tests/fuzz/run.sh [SECONDS] [expr_fuzz|input_fuzz]
set -euo pipefail
seconds=${1:-60}
target=${2:-expr_fuzz}
corpus=corpus max_len=300
[ "$target" = expr_fuzz ] || corpus=${target%_fuzz}_corpus max_len=4096
repo=$(cd "$(dirname "$0")/../.." && pwd)
build="$repo/build-fuzz"
artifacts="$build/artifacts"

cmake -S "$repo" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DKURVEX_FUZZ=ON -DKURVEX_SDL=OFF -DKURVEX_TESTS=OFF -DKURVEX_BENCH=OFF -DKURVEX_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target "$target"

# Only the working copy of the corpus is thrown away; findings of this run stay.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$repo/tests/fuzz/$corpus" "$work/corpus"
rm -rf "$artifacts"
mkdir -p "$artifacts"
# libFuzzer exits non-zero on a crash, a leak, a sanitizer report or a timeout.
status=0
"$build/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
  -artifact_prefix="$artifacts/" "$work/corpus" || status=$?
if [ "$status" -ne 0 ] || compgen -G "$artifacts/*" >/dev/null; then
  echo "$target failed (exit $status); findings kept in $artifacts:" >&2
  ls "$artifacts" >&2
  exit 1
fi
