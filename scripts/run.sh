#!/usr/bin/env bash
# Builds the program and starts its window in the current display.
set -euo pipefail
# Without a display there is no window to show: say so before installing or building anything.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  # In the language the program would speak: Russian unless the first language asked
  # for is another one (English is the program's one translation).
  language=${LANGUAGE:-${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}}
  language=${language%%:*}
  case $language in
    "" | C | C.* | POSIX | ru*)
      echo "Нет дисплея для окна программы: запустите её в графическом сеансе (или без дисплея: scripts/setup.sh, затем xvfb-run -a -s '-screen 0 1280x1024x24' scripts/run.sh)." >&2 ;;
    *)
      echo "No display for the program's window: start it in a graphical session (or, with no display: scripts/setup.sh, then xvfb-run -a -s '-screen 0 1280x1024x24' scripts/run.sh)." >&2 ;;
  esac
  exit 1
fi
here=$PWD  # the program writes its data and temp files into the directory it starts in
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup.sh  # a display is there: Xvfb is not needed
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target kelvaro -- --no-print-directory >/dev/null
cd "$here"
# Qt wants a private runtime folder and warns on every start without one (a root shell
# has none): one of the program's own for this start, removed after it.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  XDG_RUNTIME_DIR=$(mktemp -d)  # mode 0700, as Qt asks
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
  "$root/build/app/kelvaro"
  exit
fi
exec "$root/build/app/kelvaro"
