#!/usr/bin/env bash
# The program run from the command line with no display at all: its log lines, its
# table, chart and report, the same data for every method with one starting number,
# its exit statuses (0, 1 for the run's errors, 2 for bad options, 130 when stopped),
# a stop by SIGINT that keeps the tests done, and a second copy refused by the lock.
# Usage: CommandLineTest.sh PROGRAM VERSION
set -euo pipefail
program=$1
version=$2
work=$(mktemp -d)
first=
trap '[[ -n "$first" ]] && kill "$first" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# No display of any kind, and no platform chosen: nothing may need one.
session=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
         LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE=)
run() { "${session[@]}" "$program" "$@"; }
mkdir -p "$work/home"
fresh() { rm -rf "$work/run" && mkdir "$work/run" && cd "$work/run"; }
have_poppler=1
command -v pdftotext >/dev/null || have_poppler=0

# The run of the lab: ten tests of four ways with starting number 7.
fresh
status=0
run --step 100 --tests 10 --ways 4 --seed 7 --csv out.csv --report out.pdf >out 2>err || status=$?
[[ $status -eq 0 ]] || fail "exit status $status: $(cat err)"
[[ ! -s err ]] || fail "stderr: $(cat err)"
expected=$(for i in $(seq 1 10); do
  n=$((100 * i)) passes=0 reach=1
  while ((reach < n)); do reach=$((reach * 4)); passes=$((passes + 1)); done  # ceil(log4 n)
  echo "Количество операций: $passes"
done)
[[ "$(cat out)" == "$expected" ]] || fail "log lines: $(cat out)"
[[ $(wc -l <out.csv) -eq 11 ]] || fail "CSV lines: $(cat out.csv)"
[[ "$(head -n 1 out.csv)" == $'Количество данных,Число операций,Чтений и записей,Байт,"Время, мс",Фаз,Копий данных,Сравнений,Пересылок,Серий в начале,Метод\r' ]] ||
  fail "CSV header: $(head -n 1 out.csv)"
[[ "$(sed -n 2p out.csv)" =~ ^100,4,[0-9]+,[0-9]+,[0-9.]+,4,[0-9.]+,[0-9]+,[0-9]+,100,\"4\ пути,\ случайные\"$'\r'$ ]] ||
  fail "CSV row 1: $(sed -n 2p out.csv)"
[[ "$(head -c 5 out.pdf)" == "%PDF-" ]] || fail "the report is no PDF"
if ((have_poppler)); then
  text=$(pdftotext -layout out.pdf -)
  for fact in "Программа: kelvaro $version" "Метод: 4 пути, случайные" "Начальное число: 7" "Шаг тестов: 100, количество тестов: 10"; do
    grep -qF "$fact" <<<"$text" || fail "the report lacks \"$fact\""
  done
  while IFS=, read -r count passes calls bytes _; do
    grep -qE "(^|\s)$count\s+$passes\s+$calls\s+$bytes\s" <<<"$text" || fail "the report lacks the row of $count"
  done < <(tail -n +2 out.csv | tr -d '\r')
fi
four=$(od -An -tx1 TestFile.txt | tr -d ' \n')

# The worst case overrides the data chosen: every test, the table and the report sort
# and name the descending data.
fresh
run --step 10 --tests 3 --ways 4 --data ascending --worst --csv out.csv --report out.pdf >out 2>err ||
  fail "worst case: $(cat err)"
[[ $(grep -c ',"4 пути, по убыванию"'$'\r''$' out.csv) -eq 3 ]] || fail "worst case's CSV: $(cat out.csv)"
if ((have_poppler)); then
  text=$(pdftotext -layout out.pdf -)
  for fact in "Метод: 4 пути, по убыванию" "Шаг тестов: 10, количество тестов: 3"; do
    grep -qF "$fact" <<<"$text" || fail "the worst case's report lacks \"$fact\""
  done
fi

# Two ways with the same number: the same data, so the same values sorted; without a
# number, the clock's data.
fresh
run --step 100 --tests 10 --ways 2 --seed 7 >out 2>err || fail "two ways: $(cat err)"
[[ "$(od -An -tx1 TestFile.txt | tr -d ' \n')" == "$four" ]] || fail "two ways sorted other data than four"
[[ "$(head -n 1 out)" == "Количество операций: 7" ]] || fail "two ways' first line: $(head -n 1 out)"
run --step 100 --tests 10 --ways 2 >/dev/null 2>err || fail "from the clock: $(cat err)"
[[ "$(od -An -tx1 TestFile.txt | tr -d ' \n')" != "$four" ]] || fail "the clock's data equal the number's"

# The table on standard output, the log then on standard error; the chart in each
# format, with no display.
fresh
run --step 50 --tests 3 --csv - --chart c.png >out 2>err || fail "--csv -: $(cat err)"
[[ $(wc -l <out) -eq 4 && "$(head -n 1 out)" == Количество\ данных,* ]] || fail "stdout is not the table: $(cat out)"
[[ $(grep -c '^Количество операций: ' err) -eq 3 ]] || fail "stderr is not the log: $(cat err)"
for kind in "png|89504e47" "svg|3c3f786d" "pdf|25504446" "bmp|424d"; do  # \x89PNG, <?xm, %PDF, BM
  ext=${kind%%|*} magic=${kind#*|}
  run --step 50 --tests 3 --view time --chart "chart.$ext" >/dev/null 2>err || fail "--chart chart.$ext: $(cat err)"
  [[ "$(od -An -tx1 -N$((${#magic} / 2)) "chart.$ext" | tr -d ' \n')" == "$magic" ]] || fail "chart.$ext is no $ext file"
done

# Every view of the window's menu by its word: the chart draws that view (its measured
# series named in the SVG's text, as the window's legend names it), as a PNG too, each
# view's picture its own.
fresh
for kind in "passes|Результаты опытов" "comparisons|Сравнения в опытах" "moves|Пересылки в опытах" \
            "runs|Серии последнего опыта"; do
  view=${kind%%|*} title=${kind#*|}
  for ext in svg png; do
    status=0
    run --step 50 --tests 3 --seed 7 --view "$view" --chart "$view.$ext" >/dev/null 2>err || status=$?
    [[ $status -eq 0 && ! -s err ]] || fail "--view $view --chart $view.$ext: status $status, stderr: $(cat err)"
  done
  grep -qF ">$title<" "$view.svg" || fail "the chart of --view $view does not show \"$title\""
  [[ "$(od -An -tx1 -N4 "$view.png" | tr -d ' \n')" == 89504e47 ]] || fail "$view.png is no PNG"
done
for view in comparisons moves runs; do
  ! cmp -s passes.png "$view.png" || fail "--view $view drew the passes' chart"
done
[[ "$(fresh; run --view speed 2>&1)" == *"passes|calls|bytes|time|copies|comparisons|moves|runs"* ]] ||
  fail "the message of --view speed does not list every view"

# P buffers of B values give the ways (P - 1, at most the scheme's) and M = P B, and
# name the method; the page cache's bypass and the disk's presets are taken.
fresh
run --buffers 5 --block 16 --scheme balanced --runs memory --step 1728 --tests 1 --seed 1 --csv - >out 2>err ||
  fail "--buffers 5: $(cat err)"
# 1728 values in runs of M = 80: 22 runs, merged 4 at a time in 3 passes
[[ "$(cat err)" == "Количество операций: 3" ]] || fail "--buffers 5's log: $(cat err)"
[[ "$(sed -n 2p out)" =~ ^1728,3,.*,22,\"сбалансированное\ слияние,\ P\ =\ 5\ буферов\ по\ 16,\ сортировка\ в\ памяти,\ случайные\"$'\r'$ ]] ||
  fail "--buffers 5's row: $(sed -n 2p out)"
for args in "--direct" "--disk ssd" "--disk hdd --direct --buffers 3"; do
  fresh
  read -r -a words <<<"$args"
  status=0
  run "${words[@]}" --step 10 --tests 2 >out 2>err || status=$?
  [[ $status -eq 0 && ! -s err && $(wc -l <out) -eq 2 ]] || fail "$args: status $status, stderr: $(cat err)"
done

# Bad options: status 2, one line on stderr, nothing on stdout, no file made.
cases=(
  "--tests x"
  "--step"
  "--ways 1"
  "--ways 17"
  "--seed -1"
  "--seed 2147483648"
  "--runs fast"
  "--data sorted"
  "--view speed"
  "--chart chart.jpg"
  "--no-such-option"
  "--tests 3 leftover"
  "--buffers 2"
  "--buffers 18"
  "--buffers 5 --ways 3"
  "--memory 64 --buffers 5"
  "--disk floppy"
)
for args in "${cases[@]}"; do
  fresh
  status=0
  read -r -a words <<<"$args"
  run "${words[@]}" >"$work/out" 2>"$work/err" || status=$?
  [[ $status -eq 2 ]] || fail "$args: exit status $status"
  [[ $(wc -l <"$work/err") -eq 1 && "$(head -c 9 "$work/err")" == "kelvaro: " ]] ||
    fail "$args: stderr is: $(cat "$work/err")"
  [[ ! -s "$work/out" ]] || fail "$args: stdout is: $(cat "$work/out")"
  [[ -z "$(ls -A)" ]] || fail "$args: files made: $(ls -A | tr '\n' ' ')"
done
grep -qF -- '--tests: «x» — не целое число' <<<"$(fresh; run --tests x 2>&1)" || fail "the message of --tests x"

# An error of the run: status 1 and its message on one line, as the window words it.
fresh
status=0
run --step 0 >out 2>err || status=$?
[[ $status -eq 1 && $(wc -l <err) -eq 1 ]] || fail "--step 0: status $status, stderr: $(cat err)"

# --help and --version.
fresh
run --help >out 2>err || fail "--help: $(cat err)"
for option in --step --tests --worst --ways --runs --memory --block --buffers --direct --disk --data --seed --csv --chart \
    --view --report --version; do
  grep -qF -- "$option" out || fail "--help does not name $option"
done
grep -qF -- "passes, calls, bytes, time, copies, comparisons, moves, runs" <<<"$(tr -s ' \n' ' ' <out)" ||
  fail "--help does not list every view"
[[ "$(run --version)" == "kelvaro $version" ]] || fail "--version: $(run --version)"
# --help-all, which --help lists: the help with Qt's own options, and nothing run.
grep -qF -- --help-all out || fail "--help does not name --help-all"
fresh
status=0
timeout 60 "${session[@]}" "$program" --help-all >"$work/out" 2>"$work/err" || status=$?
[[ $status -eq 0 ]] || fail "--help-all: exit status $status, stderr: $(cat "$work/err")"
for option in --step --csv -platform; do
  grep -qF -- "$option" "$work/out" || fail "--help-all does not name $option: $(cat "$work/out")"
done
[[ ! -e TestFile.txt && -z "$(ls -A)" ]] || fail "--help-all made files: $(ls -A | tr '\n' ' ')"

# A named pipe or a folder in the place of the window's settings file: the command line
# reads no kept setting, so it runs as ever, leaves the place alone and says nothing.
for kind in fifo folder; do
  fresh
  config="$work/config-$kind"
  mkdir -p "$config/kelvaro"
  if [[ $kind == fifo ]]; then mkfifo "$config/kelvaro/kelvaro.conf"; else mkdir "$config/kelvaro/kelvaro.conf"; fi
  status=0
  timeout 60 "${session[@]}" XDG_CONFIG_HOME="$config" "$program" --step 10 --tests 2 >out 2>err || status=$?
  [[ $status -eq 0 && ! -s err ]] || fail "settings $kind: exit status $status, stderr: $(cat err)"
  [[ $(wc -l <out) -eq 2 ]] || fail "settings $kind: log lines: $(cat out)"
  if [[ $kind == fifo ]]; then
    [[ -p "$config/kelvaro/kelvaro.conf" ]] || fail "settings $kind: the pipe was replaced"
  else
    [[ -d "$config/kelvaro/kelvaro.conf" && -z "$(ls -A "$config/kelvaro/kelvaro.conf")" ]] ||
      fail "settings $kind: the folder was replaced or written into"
  fi
  [[ "$(ls -A "$config/kelvaro")" == kelvaro.conf ]] || fail "settings $kind: files beside it: $(ls -A "$config/kelvaro")"
done

# A stop by SIGINT mid-run: status 130, the finished tests' rows written, and a second
# copy in the same folder refused by the lock while the first runs.
fresh
"${session[@]}" "$program" --step 100000 --tests 40 --block 16 --csv out.csv >out 2>err &
first=$!  # env's, which the program replaces
for _ in $(seq 1 1200); do
  [[ $(wc -l <out) -ge 2 ]] && break
  kill -0 "$first" 2>/dev/null || fail "the run ended early: $(cat err)"
  sleep 0.1
done
[[ $(wc -l <out) -ge 2 ]] || fail "no two tests done in two minutes"
status=0
run --tests 1 >second.out 2>second.err || status=$?
[[ $status -eq 1 && $(wc -l <second.err) -eq 1 ]] || fail "second copy: status $status, stderr: $(cat second.err)"
grep -qF "$work/run/TestFile.txt" second.err || fail "second copy's message: $(cat second.err)"
kill -INT "$first"
status=0
wait "$first" || status=$?
first=
[[ $status -eq 130 ]] || fail "stopped: exit status $status, stderr: $(cat err)"
done_tests=$(wc -l <out)
((done_tests < 40)) || fail "the stop came after the last test"
[[ $(wc -l <out.csv) -eq $((done_tests + 1)) ]] || fail "$done_tests tests logged, CSV: $(wc -l <out.csv) lines"
echo ok
