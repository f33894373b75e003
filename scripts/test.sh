#!/usr/bin/env bash
# Builds the project twice, normally and with AddressSanitizer + UndefinedBehaviorSanitizer,
# and runs every test in each build; then the sort's parallel test under ThreadSanitizer.
# Fails on any failed test or sanitizer report.
# Says which stage it is in: configure, build, tests, for each build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

# Qt wants a private runtime folder; without one it warns on every start (the icon
# renderer in the build, every widget test). A root shell in CI has none.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

jobs=$(nproc)
stage() { echo "== $1: $2 ($(date +%H:%M:%S))"; }
for variant in build build-asan; do
  extra=()
  [[ $variant == build-asan ]] && extra=(-DKELVARO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  stage configure "$variant"
  cmake -S . -B "$variant" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
  stage build "$variant"
  cmake --build "$variant" -j "$jobs" -- --no-print-directory >/dev/null
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for variant in build build-asan; do
  stage tests "$variant"
  ctest --test-dir "$variant" -j "$jobs" --output-on-failure
done

# ThreadSanitizer over the sort's threads: the sort library and its parallel test only,
# without the window (a few minutes of the budget at most on two cores).
stage configure build-tsan
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARO_TSAN=ON -DKELVARO_WITH_UI=OFF \
  -DKELVARO_HARDEN=OFF >/dev/null
stage build build-tsan
cmake --build build-tsan -j "$jobs" --target parallel_sort_test -- --no-print-directory >/dev/null
stage tests build-tsan
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build-tsan/tests/parallel_sort_test
echo "== all tests passed"
