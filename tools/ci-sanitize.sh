#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them; any sanitizer report fails the run.
#   tools/ci-sanitize.sh [BUILD_DIR] [extra ctest arguments...]
# BUILD_DIR defaults to build-asan in the source tree. The random sessions run
# their CI count; KURVEX_SESSIONS=N asks for more.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build-asan}
shift || true
jobs=$(nproc 2>/dev/null || echo 4)

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKURVEX_SANITIZE=ON -DKURVEX_SDL=OFF -DKURVEX_BENCH=OFF -DKURVEX_TESTS=ON -DKURVEX_WERROR=ON >/dev/null
cmake --build "$build_dir" -j "$jobs"

# LeakSanitizer needs ptrace, which some containers forbid; probe it with a
# leaking program before asking for leak checks, so that a refusal is said
# plainly instead of failing every test.
leaks=0
probe_dir=$(mktemp -d)
trap 'rm -rf "$probe_dir"' EXIT
printf '#include <stdlib.h>\nvoid* volatile kept;\nint main(void){kept=malloc(7);kept=0;return 0;}\n' \
  >"$probe_dir/leak.c"
if cc -fsanitize=address -g "$probe_dir/leak.c" -o "$probe_dir/leak" 2>/dev/null; then
  if ! ASAN_OPTIONS=detect_leaks=1 "$probe_dir/leak" >/dev/null 2>&1 &&
     ASAN_OPTIONS=detect_leaks=1 "$probe_dir/leak" 2>&1 | grep -q 'LeakSanitizer: detected memory leaks'; then
    leaks=1
  fi
fi
if [ "$leaks" -eq 0 ]; then
  echo "ci-sanitize: LeakSanitizer does not work here; leak checks are off" >&2
fi

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=$leaks:print_stacktrace=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:report_error_type=1"
export LSAN_OPTIONS="print_suppressions=0"

ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" "$@"
