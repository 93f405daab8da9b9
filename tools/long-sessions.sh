#!/usr/bin/env bash
# Runs many more random sessions than CI does, the eight shards side by side.
#   tools/long-sessions.sh [BUILD_DIR] [SESSIONS]
# BUILD_DIR defaults to build, SESSIONS to 20000. A failing session names its
# seed; KURVEX_SEED=N BUILD_DIR/session_tests replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
sessions=${2:-20000}
shards=8  # as many as the test suite instantiates
binary=$build_dir/session_tests
if [ ! -x "$binary" ]; then
  echo "long-sessions: $binary is not built" >&2
  exit 2
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for shard in $(seq 0 $((shards - 1))); do
  KURVEX_SESSIONS=$sessions "$binary" --gtest_filter="Shards/RandomSessions.*/$shard" \
    >"$logs/$shard.log" 2>&1 &
  pids+=($!)
done
failed=0
for shard in $(seq 0 $((shards - 1))); do
  if ! wait "${pids[$shard]}"; then
    failed=1
    echo "--- shard $shard failed:" >&2
    grep -v '^\[ *\(RUN\|OK\) ' "$logs/$shard.log" >&2 || true
  fi
done
if [ "$failed" -eq 0 ]; then
  echo "long-sessions: $sessions random sessions ended soundly"
fi
exit "$failed"
