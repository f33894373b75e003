#!/usr/bin/env bash
# The running program ignores SIGXFSZ, so that a file size limit ends a run in a write
# error instead of killing the window: the bit of SIGXFSZ (25) in its SigIgn mask.
set -euo pipefail
program=$1
work=$(mktemp -d)
pid=
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"
QT_QPA_PLATFORM=offscreen "$program" >/dev/null 2>"$work/err" &
pid=$!
# The data file is made once the window is up: by then main() has set everything up.
for _ in $(seq 1 300); do
  [[ -e TestFile.txt ]] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/err")"
  sleep 0.1
done
[[ -e TestFile.txt ]] || fail "no data file after 30 s"
mask=$(awk '/^SigIgn:/ {print $2}' "/proc/$pid/status")
(( (16#$mask >> 24) & 1 )) || fail "SIGXFSZ is not ignored (SigIgn $mask)"
echo ok
