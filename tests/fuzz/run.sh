#!/usr/bin/env bash
# Builds the expression fuzzer with clang and runs it for N seconds (default 60)
# on a copy of the committed corpus. Fails on any finding, and keeps the
# inputs that made it in build-fuzz/artifacts for replaying
# (build-fuzz/expr_fuzz FILE).
#   tests/fuzz/run.sh [SECONDS]
set -euo pipefail
seconds=${1:-60}
repo=$(cd "$(dirname "$0")/../.." && pwd)
build="$repo/build-fuzz"
artifacts="$build/artifacts"

cmake -S "$repo" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DKURVEX_FUZZ=ON -DKURVEX_SDL=OFF -DKURVEX_TESTS=OFF -DKURVEX_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target expr_fuzz

# Only the working copy of the corpus is thrown away; findings of this run stay.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$repo/tests/fuzz/corpus" "$work/corpus"
rm -rf "$artifacts"
mkdir -p "$artifacts"
# libFuzzer exits non-zero on a crash, a leak, a sanitizer report or a timeout.
status=0
"$build/expr_fuzz" -max_total_time="$seconds" -max_len=300 -timeout=10 \
  -artifact_prefix="$artifacts/" "$work/corpus" || status=$?
if [ "$status" -ne 0 ] || compgen -G "$artifacts/*" >/dev/null; then
  echo "expr_fuzz failed (exit $status); findings kept in $artifacts:" >&2
  ls "$artifacts" >&2
  exit 1
fi
