#!/usr/bin/env bash
# Builds the expression fuzzer with clang and runs it for N seconds (default 60)
# on a copy of the committed corpus. Fails on any finding.
#   tests/fuzz/run.sh [SECONDS]
set -euo pipefail
seconds=${1:-60}
repo=$(cd "$(dirname "$0")/../.." && pwd)
build="$repo/build-fuzz"

cmake -S "$repo" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DKURVEX_FUZZ=ON -DKURVEX_SDL=OFF -DKURVEX_TESTS=OFF -DKURVEX_BENCH=OFF -DKURVEX_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target expr_fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$repo/tests/fuzz/corpus" "$work/corpus"
mkdir -p "$work/artifacts"
# libFuzzer exits non-zero on a crash, a leak, a sanitizer report or a timeout.
"$build/expr_fuzz" -max_total_time="$seconds" -max_len=300 -timeout=10 \
  -artifact_prefix="$work/artifacts/" "$work/corpus"
if compgen -G "$work/artifacts/*" >/dev/null; then
  echo "expr_fuzz left findings:" >&2
  ls "$work/artifacts" >&2
  exit 1
fi
