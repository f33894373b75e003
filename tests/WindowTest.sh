#!/usr/bin/env bash
# The program's window comes up on a display server of its own, headless: a Wayland
# compositor (weston, "wayland") or an X server (Xvfb, "x11"), in a session that has
# only that one display, with the platform left to the program and Qt. Skipped (exit
# status 77) where that server isn't installed. The program runs in a folder and a home
# of its own and is ended once its window is there.
set -euo pipefail
program=$1
kind=$2
work=$(mktemp -d)
server=
client=
cleanup() {
  local pid
  for pid in $client $server; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [[ -f "$work/err" ]] && tail -n 20 "$work/err" >&2; exit 1; }
skip() { echo "skipped: $*"; exit 77; }
title='Быстрая сортировка'
mkdir -m 700 "$work/runtime" "$work/home"
mkdir "$work/run"
# The session's environment, with no display in it yet.
session=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE
         -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME
         HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime")

# waitfor SECONDS COMMAND...: true once COMMAND succeeds, false if it hasn't by then or
# if the program or the server has ended.
waitfor() {
  local tries=$(($1 * 10))
  shift
  while ((tries-- > 0)); do
    "$@" && return 0
    [[ -n "$server" ]] && ! kill -0 "$server" 2>/dev/null && return 1
    [[ -n "$client" ]] && ! kill -0 "$client" 2>/dev/null && return 1
    sleep 0.1
  done
  return 1
}

case "$kind" in
  wayland)
    command -v weston >/dev/null || skip "weston (a Wayland compositor with a headless backend) is not installed"
    socket=wl-kelvaro-test
    "${session[@]}" weston --no-config --backend=headless-backend.so --socket=$socket --idle-time=0 \
      >"$work/server.log" 2>&1 &
    server=$!
    waitfor 30 test -S "$work/runtime/$socket" || fail "weston did not start: $(tail -n 5 "$work/server.log")"
    # The client's side of the protocol on stderr: the window's title, the compositor's
    # configure of its surface, and a buffer attached to a surface, the window drawn.
    (cd "$work/run" && exec "${session[@]}" WAYLAND_DISPLAY=$socket WAYLAND_DEBUG=client "$program" 2>"$work/err") &
    client=$!
    up() {
      grep -qF "xdg_toplevel" "$work/err" && grep -qF ".set_title(\"$title\")" "$work/err" &&
        grep -qE '^\[[0-9. ]+\] xdg_surface@[0-9]+\.configure\(' "$work/err" &&
        grep -qE -- '-> wl_surface@[0-9]+\.attach\(wl_buffer@[0-9]+' "$work/err"
    }
    waitfor 60 up || fail "no window titled \"$title\" came up on the compositor"
    ;;
  x11)
    command -v Xvfb >/dev/null || skip "Xvfb (a headless X server) is not installed"
    command -v xwininfo >/dev/null || skip "xwininfo (package x11-utils) is not installed"
    # Xvfb picks a free display number and writes it into the file. It doesn't reset
    # when its last client goes (each look by xwininfo below would be one, and a
    # connection made during a reset can fail).
    "${session[@]}" Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$work/display" \
      >"$work/server.log" 2>&1 &
    server=$!
    waitfor 30 grep -q '[0-9]' "$work/display" || fail "Xvfb did not start: $(tail -n 5 "$work/server.log")"
    display=:$(tr -dc 0-9 <"$work/display")
    (cd "$work/run" && exec "${session[@]}" DISPLAY="$display" "$program" 2>"$work/err") &
    client=$!
    up() { xwininfo -display "$display" -name "$title" 2>/dev/null | grep -q 'Map State: IsViewable'; }
    waitfor 60 up || fail "no window titled \"$title\" came up on the X server"
    ;;
  *)
    fail "unknown display server kind: $kind"
    ;;
esac
kill -0 "$client" 2>/dev/null || fail "the program ended with its window up"
echo ok
