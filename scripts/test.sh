#!/usr/bin/env bash
# Builds the project twice, normally and with AddressSanitizer + UndefinedBehaviorSanitizer,
# and runs every test in each build. Fails on any failed test or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
for variant in build build-asan; do
  extra=()
  [[ $variant == build-asan ]] && extra=(-DKELVARO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  cmake -S . -B "$variant" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
  cmake --build "$variant" -j "$jobs" -- --no-print-directory >/dev/null
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for variant in build build-asan; do
  echo "== tests: $variant"
  ctest --test-dir "$variant" -j "$jobs" --output-on-failure
done
