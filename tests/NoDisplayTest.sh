#!/usr/bin/env bash
# The program started with no display it can reach: one line on stderr saying it needs
# one, nothing on stdout, exit status 1, and no file made in its folder (it stops before
# Qt and before the window would create its data file). That is so with no display
# named at all and with displays named that nothing answers on. A platform chosen by
# hand (QT_QPA_PLATFORM) is Qt's to report: the line must not appear then.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
line='kelvaro: нужен графический дисплей (X11 или Wayland)'
ulimit -c 0  # Qt's own failure below aborts: no core file

# An X display number no server has taken: no socket for it, in the file system or in
# the abstract namespace.
free=59
while [[ -e /tmp/.X11-unix/X$free ]] || grep -q "@/tmp/.X11-unix/X$free\$" /proc/net/unix; do
  free=$((free + 1))
done
runtime="$work/runtime"  # a private XDG_RUNTIME_DIR, with no compositor in it
mkdir -m 700 "$runtime"
touch "$runtime/plain-file"

# The program's own language unless a case asks for another.
plain_language="-u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8"

# name | the environment beyond removing DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM
cases=(
  "none of them set|"
  "all of them set but empty|DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM="
  "arguments change nothing|-"
  "an X display no server answers on|DISPLAY=:$free"
  "an X display name that names none|DISPLAY=:kelvaro-nowhere"
  "a Wayland display no compositor answers on|XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wl-kelvaro-nowhere"
  "a Wayland display given as a path to a plain file|WAYLAND_DISPLAY=$runtime/plain-file"
  "a Wayland display with no runtime folder to find it in|XDG_RUNTIME_DIR= WAYLAND_DISPLAY=plain-file"
  "a Wayland display in a relative runtime folder|XDG_RUNTIME_DIR=${runtime#/} WAYLAND_DISPLAY=plain-file"
  "both named, neither answering|DISPLAY=:$free XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wl-kelvaro-nowhere"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name extra <<<"$row"
  folder="$work/run"
  rm -rf "$folder" && mkdir "$folder"
  args=()
  vars=()
  if [[ "$extra" == - ]]; then args=(-platform offscreen); else read -r -a vars <<<"$extra"; fi
  status=0
  (cd "$folder" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $plain_language "${vars[@]}" \
     "$program" "${args[@]}" >"$work/out" 2>"$work/err") || status=$?
  [[ $status -eq 1 ]] || fail "$name: exit status $status, expected 1"
  [[ "$(cat "$work/err")" == "$line" ]] || fail "$name: stderr is: $(cat "$work/err")"
  [[ ! -s "$work/out" ]] || fail "$name: stdout is: $(cat "$work/out")"
  [[ -z "$(ls -A "$folder")" ]] || fail "$name: files made: $(ls -A "$folder" | tr '\n' ' ')"
done

# The line follows the language, as every text of the program does.
english='kelvaro: needs a graphical display (X11 or Wayland)'
for language in "LANG=en_US.UTF-8" "LANGUAGE=en:ru LANG=ru_RU.UTF-8" "LC_ALL=en_GB.UTF-8"; do
  read -r -a vars <<<"$language"
  status=0
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $plain_language "${vars[@]}" \
     "$program" >"$work/out" 2>"$work/err") || status=$?
  [[ $status -eq 1 ]] || fail "$language: exit status $status, expected 1"
  [[ "$(cat "$work/err")" == "$english" ]] || fail "$language: stderr is: $(cat "$work/err")"
done
status=0
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $plain_language LANG=ru_RU.UTF-8 \
   "$program" >"$work/out" 2>"$work/err") || status=$?
[[ "$(cat "$work/err")" == "$line" ]] || fail "Russian: stderr is: $(cat "$work/err")"

# The X11 platform chosen by hand for a display that isn't there: the check lets it
# through to Qt.
status=0
(cd "$work" && env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=:$free \
   "$program" >"$work/out" 2>"$work/err") || status=$?
[[ $status -ne 0 ]] || fail "started without a reachable display"
if grep -qF "$line" "$work/err"; then fail "the no-display line for a platform chosen by hand"; fi
echo ok
