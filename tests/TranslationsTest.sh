#!/usr/bin/env bash
# lupdate run on the sources into a copy of each translation finds nothing to do there:
# no text without its translation ("unfinished"), none the sources no longer have
# ("obsolete", "vanished"). Usage: TranslationsTest.sh LUPDATE TS... -- SOURCES/OPTIONS...
set -euo pipefail
lupdate=$1
shift
ts_files=()
while [[ $1 != -- ]]; do
  ts_files+=("$1")
  shift
done
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for ts in "${ts_files[@]}"; do
  copy="$work/$(basename "$ts")"
  cp "$ts" "$copy"
  "$lupdate" -silent "$@" -ts "$copy" || fail "lupdate failed on $ts"
  # Each entry of the copy that needs work, with its source text.
  bad=$(awk '/<source>/ { source = $0 } /type="(unfinished|obsolete|vanished)"/ { print source " " $0 }' "$copy")
  [[ -z $bad ]] || fail "$(basename "$ts") needs updating (build the target kelvaro_lupdate, then translate):
$bad"
  cmp -s "$ts" "$copy" || fail "$(basename "$ts") differs from what lupdate writes: $(diff "$ts" "$copy" | head -20)"
done
echo "translations up to date: ${ts_files[*]##*/}"
