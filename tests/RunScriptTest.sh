#!/usr/bin/env bash
# scripts/run.sh without a display: one message and exit status 1, and nothing
# installed or built first. Every command it could start on the way is replaced by
# one that leaves a mark.
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in cmake apt-get dpkg-query make sudo; do
  printf '#!/bin/sh\necho %s >> "%s/called"\nexit 0\n' "$tool" "$work" > "$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 \
  PATH="$work/bin:$PATH" bash "$root/scripts/run.sh" > "$work/out" 2> "$work/err" || status=$?
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ $status -eq 1 ]] || fail "exit status $status, expected 1"
grep -q '^Нет дисплея для окна программы' "$work/err" || fail "no message: $(cat "$work/err")"
[[ ! -e "$work/called" ]] || fail "ran before checking the display: $(tr '\n' ' ' < "$work/called")"

# The message follows the language, as the program's texts do.
for language in "LANG=en_US.UTF-8" "LC_ALL=en_GB.UTF-8 LANG=ru_RU.UTF-8" "LANGUAGE=en:ru"; do
  read -r -a vars <<<"$language"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG \
    "${vars[@]}" PATH="$work/bin:$PATH" bash "$root/scripts/run.sh" > "$work/out" 2> "$work/err" || true
  grep -q '^No display for the program' "$work/err" || fail "$language: $(cat "$work/err")"
done
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 \
  PATH="$work/bin:$PATH" bash "$root/scripts/run.sh" > "$work/out" 2> "$work/err" || true
grep -q '^Нет дисплея для окна программы' "$work/err" || fail "C: $(cat "$work/err")"

# With a display and no runtime folder (a root shell), the program is given one of its
# own, private as Qt asks, and it is gone afterwards. A copy of the script, with the
# setup and the build replaced by ones that leave a program telling its folder.
copy="$work/copy"
mkdir -p "$copy/scripts" "$copy/build/app"
cp "$root/scripts/run.sh" "$copy/scripts/run.sh"
printf '#!/bin/sh\nexit 0\n' > "$copy/scripts/setup.sh"
printf '#!/bin/sh\necho "$XDG_RUNTIME_DIR $(stat -c %%a "$XDG_RUNTIME_DIR") $(stat -c %%u "$XDG_RUNTIME_DIR")"\n' \
  > "$copy/build/app/kelvaro"
chmod +x "$copy/scripts/setup.sh" "$copy/build/app/kelvaro"
env -u XDG_RUNTIME_DIR DISPLAY=:0 PATH="$work/bin:$PATH" bash "$copy/scripts/run.sh" > "$work/out" 2> "$work/err" ||
  fail "run with a display: $(cat "$work/err")"
read -r folder mode owner < "$work/out"
[[ -n "$folder" && "$mode" == 700 && "$owner" == "$(id -u)" ]] || fail "runtime folder: $(cat "$work/out")"
[[ ! -e "$folder" ]] || fail "runtime folder $folder left behind"
env XDG_RUNTIME_DIR=/run/given DISPLAY=:0 PATH="$work/bin:$PATH" bash "$copy/scripts/run.sh" > "$work/out" 2>/dev/null
[[ "$(cut -d' ' -f1 "$work/out")" == /run/given ]] || fail "a runtime folder given is replaced: $(cat "$work/out")"

# scripts/setup.sh takes no options (it has one list for building, testing and running):
# an option is refused before anything is looked up or installed.
rm -f "$work/called"
status=0
PATH="$work/bin:$PATH" bash "$root/scripts/setup.sh" --run > "$work/out" 2> "$work/err" || status=$?
[[ $status -eq 2 ]] || fail "setup.sh --run: exit status $status, expected 2"
grep -q 'не принимает параметров' "$work/err" || fail "setup.sh --run: $(cat "$work/err")"
[[ ! -e "$work/called" ]] || fail "setup.sh --run ran $(tr '\n' ' ' < "$work/called")"

# Its messages are English under an English locale (LC_ALL, then LC_MESSAGES, then
# LANG decide), Russian otherwise: the refused option, and the packages it installs
# (every one missing, as the stand-in dpkg-query tells, installed by the stand-in apt-get).
setup() {
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@" PATH="$work/bin:$PATH" bash "$root/scripts/setup.sh" "${args[@]}" \
    > "$work/out" 2> "$work/err" || true
}
for language in "LANG=en_US.UTF-8" "LC_ALL=en_GB.UTF-8 LANG=ru_RU.UTF-8" "LC_MESSAGES=en_US.UTF-8 LANG=C.UTF-8" \
                "LANG=ru_RU.UTF-8" "LANG=C.UTF-8" "LC_ALL=ru_RU.UTF-8 LANG=en_US.UTF-8" "LANG=de_DE.UTF-8"; do
  read -r -a vars <<<"$language"
  if [[ $language == *=en* && $language != LC_ALL=ru* ]]; then
    refused='^scripts/setup.sh takes no options but --bench (given: --run)$' installing='^Installing packages: cmake '
  else
    refused='^scripts/setup.sh не принимает параметров, кроме --bench (получено: --run)$'
    installing='^Установка пакетов: cmake '
  fi
  args=(--run)
  setup "${vars[@]}"
  grep -q "$refused" "$work/err" || fail "setup.sh --run, $language: $(cat "$work/err")"
  if [[ $(id -u) -eq 0 ]]; then
    args=()
    setup "${vars[@]}"
    grep -q "$installing" "$work/out" || fail "setup.sh, $language: $(cat "$work/out" "$work/err")"
  fi
done
[[ $(id -u) -eq 0 ]] || echo "skipped: setup.sh's installing message (not root: it would ask for sudo)"
echo "ok"
