#!/usr/bin/env bash
# The menu launch: installs the build into a prefix whose path needs quoting (a space and
# a $), reads the command from the installed desktop entry and runs it as a menu would,
# from a folder that must stay clean. First with the real program, which must put its
# data file into ~/.cache/kelvaro and nothing into the home folder; then, for each way
# XDG_CACHE_HOME can be set, with a fake program in the program's place that records
# where it was started.
set -euo pipefail
build=$1
work=$(mktemp -d)
program_pid=
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/pre fix \$HOME"
cmake --install "$build" --component Unspecified --prefix "$prefix" >/dev/null
entry="$prefix/share/applications/org.kelvaro.Kelvaro.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate"
# The Exec value, read as a desktop reads it: string escapes first (\\ is \), %% is a
# literal %, then double quotes with \" \` \$ \\ inside, as in the shell.
exec_value=$(sed -n 's/^Exec=//p' "$entry")
exec_value=${exec_value//\\\\/\\}
eval "set -- ${exec_value//%%/%}"
[[ $# -eq 1 && "$1" == "$prefix/libexec/kelvaro/kelvaro-launch" ]] || fail "Exec=$exec_value"
launcher=$1

start="$work/start"  # where the menu starts the command; it must stay empty
mkdir "$start"
# launch HOME XDG_CACHE_HOME|-: runs the entry's command as the menu would, in $start,
# with XDG_CACHE_HOME unset for "-"; its output goes to $work/out and $work/err.
launch() {
  local home=$1 cache=$2 status=0
  local env=(env -u XDG_CACHE_HOME HOME="$home")
  [[ "$cache" != - ]] && env+=(XDG_CACHE_HOME="$cache")
  (cd "$start" && "${env[@]}" "$launcher" >"$work/out" 2>"$work/err") || status=$?
  return $status
}

# The real program (offscreen, so no display is needed) creates its data file in the
# launcher's folder; once it is there the program has done its start-up, and is stopped.
home="$work/home-real"
mkdir "$home"
(cd "$start" && exec env -u XDG_CACHE_HOME HOME="$home" QT_QPA_PLATFORM=offscreen "$launcher" \
   >"$work/real.out" 2>"$work/real.err") &
program_pid=$!
until [[ -e "$home/.cache/kelvaro/TestFile.txt" ]]; do
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended before creating its data file: $(cat "$work/real.err")"
  sleep 0.1
done
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=
[[ "$(ls -A "$home")" == ".cache" ]] || fail "the home folder holds: $(ls -A "$home" | tr '\n' ' ')"
[[ -z "$(ls -A "$start")" ]] || fail "the start folder holds: $(ls -A "$start" | tr '\n' ' ')"

# From here on a fake program stands in for the real one: it records its folder and
# arguments and ends with a status of its own.
cat >"$prefix/bin/kelvaro" <<EOF
#!/bin/sh
pwd -P >"$work/started-in"
printf '%s\n' "\$#" "\$@" >"$work/args"
exit 7
EOF

# name | HOME | XDG_CACHE_HOME (- for unset) | the folder the program must start in
cases=(
  "no XDG_CACHE_HOME, no ~/.cache yet|$work/h1|-|$work/h1/.cache/kelvaro"
  "an absolute XDG_CACHE_HOME, not there yet|$work/h2|$work/my cache|$work/my cache/kelvaro"
  "an empty XDG_CACHE_HOME counts as unset|$work/h3||$work/h3/.cache/kelvaro"
  "a relative XDG_CACHE_HOME is ignored|$work/h4|relative/cache|$work/h4/.cache/kelvaro"
  "the folder is there already, with files|$work/h5|-|$work/h5/.cache/kelvaro"
)
mkdir -p "$work/h5/.cache/kelvaro"
echo kept >"$work/h5/.cache/kelvaro/TestFile.txt"
for row in "${cases[@]}"; do
  IFS='|' read -r name home cache folder <<<"$row"
  mkdir -p "$home"
  rm -f "$work/started-in" "$work/args"
  status=0
  launch "$home" "$cache" || status=$?
  [[ $status -eq 7 ]] || fail "$name: status $status, expected the program's 7 ($(cat "$work/err"))"
  [[ -f "$work/started-in" ]] || fail "$name: the program was not started"
  [[ "$(cat "$work/started-in")" == "$(cd "$folder" && pwd -P)" ]] ||
    fail "$name: started in $(cat "$work/started-in"), expected $folder"
  [[ "$(cat "$work/args")" == 0 ]] || fail "$name: the program got arguments: $(tail -n +2 "$work/args")"
  [[ -z "$(ls -A "$start")" ]] || fail "$name: the start folder holds: $(ls -A "$start" | tr '\n' ' ')"
done
[[ "$(cat "$work/h5/.cache/kelvaro/TestFile.txt")" == kept ]] || fail "a file in the folder was touched"

# Where the folder can't be made, the launcher fails and starts nothing.
echo file >"$work/not-a-folder"
rm -f "$work/started-in"
status=0
launch "$work/h1" "$work/not-a-folder" || status=$?
[[ $status -ne 0 ]] || fail "the launcher succeeded where the folder can't be made"
[[ ! -e "$work/started-in" ]] || fail "the program was started without its folder"
[[ -s "$work/err" ]] || fail "the launcher said nothing when the folder can't be made"
echo ok
