#!/usr/bin/env bash
# The program started with no display at all: one line on stderr saying it needs one,
# nothing on stdout, exit status 1, and no file made in its folder (it stops before Qt
# and before the window would create its data file). A display that is named but can't
# be reached is Qt's to report: the line must not appear then.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
line='kelvaro: нужен графический дисплей (X11 или Wayland)'
ulimit -c 0  # Qt's own failure below aborts: no core file

# name | the environment beyond removing DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM
cases=(
  "none of them set|"
  "all of them set but empty|DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM="
  "arguments change nothing|-"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name extra <<<"$row"
  folder="$work/run"
  rm -rf "$folder" && mkdir "$folder"
  args=()
  vars=()
  if [[ "$extra" == - ]]; then args=(-platform offscreen); else read -r -a vars <<<"$extra"; fi
  status=0
  (cd "$folder" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${vars[@]}" \
     "$program" "${args[@]}" >"$work/out" 2>"$work/err") || status=$?
  [[ $status -eq 1 ]] || fail "$name: exit status $status, expected 1"
  [[ "$(cat "$work/err")" == "$line" ]] || fail "$name: stderr is: $(cat "$work/err")"
  [[ ! -s "$work/out" ]] || fail "$name: stdout is: $(cat "$work/out")"
  [[ -z "$(ls -A "$folder")" ]] || fail "$name: files made: $(ls -A "$folder" | tr '\n' ' ')"
done

# DISPLAY names a display that isn't there: the check lets it through to Qt.
status=0
(cd "$work" && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:kelvaro-nowhere \
   "$program" >"$work/out" 2>"$work/err") || status=$?
[[ $status -ne 0 ]] || fail "started without a reachable display"
if grep -qF "$line" "$work/err"; then fail "the no-display line for a display that is set"; fi
echo ok
