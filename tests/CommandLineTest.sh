#!/usr/bin/env bash
# The program run from the command line with no display at all: its log lines, its
# table, chart and report, the same data for every method with one starting number,
# its exit statuses (0, 1 for the run's errors, 2 for bad options and outputs, 130 when
# stopped by SIGINT, 143 by SIGTERM or SIGHUP), its outputs checked before the run and
# written each whatever becomes of the others, names kept byte for byte, a stop that
# keeps the tests done, and a second copy refused by the lock.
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
[[ "$(head -n 1 out.csv)" == $'Количество данных,Число операций,Чтений и записей,Байт,"Время, мс",Фаз,Копий данных,Сравнений,Пересылок,Чтений,Записей,Позиционирований,Серий в начале,Метод\r' ]] ||
  fail "CSV header: $(head -n 1 out.csv)"
[[ "$(sed -n 2p out.csv)" =~ ^100,4,[0-9]+,[0-9]+,[0-9.]+,4,[0-9.]+,[0-9]+,[0-9]+,[0-9]+,[0-9]+,[0-9]+,100,\"4\ пути,\ случайные\"$'\r'$ ]] ||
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
# The table without its times, which no two runs share.
untimed() { tr -d '\r' <"$1" | cut -d, -f1-4,6-; }
cp out.csv "$work/four.csv"
cp out "$work/four.log"

# Lists of one value are the options as they always were, byte for byte but the times.
fresh
run --step 100 --tests 10 --scheme two-phase --runs straight --ways 4 --block 1 --seed 7 --csv out.csv >out 2>err ||
  fail "lists of one value: $(cat err)"
[[ ! -s err ]] && cmp -s out "$work/four.log" || fail "lists of one value's log: $(cat out) $(cat err)"
[[ "$(untimed out.csv)" == "$(untimed "$work/four.csv")" ]] || fail "lists of one value's CSV: $(cat out.csv)"

# Methods compared in one run: two schemes by two ways, --scheme outermost, each a run of
# its own named in the log before its tests, all on one starting number. The natural
# runs are the data's own, so that each test's runs at the start, the same in every
# method, say the same values were sorted; and each method's rows are those of a run of
# it alone with that number: the same n, passes, calls, bytes, copies, C and M.
fresh
run --step 300 --tests 2 --scheme two-phase,polyphase --ways 2,3 --runs natural --seed 7 --csv out.csv \
  --report out.pdf --chart out.svg >out 2>err || fail "methods compared: $(cat err)"
[[ ! -s err ]] || fail "methods compared, stderr: $(cat err)"
methods=("2 пути" "3 пути" "многофазное слияние, 2 пути" "многофазное слияние, 3 пути")
for m in 0 1 2 3; do
  name="${methods[m]}, естественные серии, случайные"
  [[ "$(sed -n $((3 * m + 1))p out)" == "Метод $((m + 1)) из 4: $name, начальное число 7" ]] ||
    fail "methods compared, the log's method $((m + 1)): $(cat out)"
  [[ $(tr -d '\r' <out.csv | grep -c "^[0-9]*,.*,\"$name\"\$") -eq 2 ]] || fail "methods compared: the rows of $name: $(cat out.csv)"
done
[[ $(wc -l <out) -eq 12 && $(grep -c '^Количество операций: ' out) -eq 8 ]] || fail "methods compared, the log: $(cat out)"
[[ $(wc -l <out.csv) -eq 9 ]] || fail "methods compared, the CSV: $(cat out.csv)"
[[ "$(tail -n +2 out.csv | cut -d, -f1 | tr '\n' ' ')" == "300 600 300 600 300 600 300 600 " ]] ||
  fail "methods compared, the CSV's n: $(cat out.csv)"
[[ $(tail -n +2 out.csv | cut -d, -f1,13 | sort -u | wc -l) -eq 2 ]] ||
  fail "methods compared: other runs at the start, so other data: $(cat out.csv)"
od -An -td4 -v -w4 TestFile.txt | awk 'NR > 1 && $1 < last { exit 1 } { last = $1 } END { exit NR != 600 }' ||
  fail "methods compared: the last test's data are not sorted"
alone=$(run --step 300 --tests 2 --scheme polyphase --ways 3 --runs natural --seed 7 --csv - 2>/dev/null | tail -n +2 | tr -d '\r' | cut -d, -f1-4,6-13)
[[ "$(tail -n 2 out.csv | tr -d '\r' | cut -d, -f1-4,6-13)" == "$alone" ]] ||
  fail "methods compared: polyphase with 3 ways differs from its run alone: $alone"
for m in 0 1 2 3; do
  grep -qF ">${methods[m]}, естественные серии, случайные, начальное число 7<" out.svg ||
    fail "methods compared: the chart's legend lacks ${methods[m]}"
done
if ((have_poppler)); then
  text=$(pdftotext -layout out.pdf -)
  grep -qF "Сравнение методов" <<<"$text" || fail "the report lacks its comparison"
  for m in 0 1 2 3; do
    grep -qF "$((m + 1)) — ${methods[m]}, естественные серии" <<<"$text" || fail "the comparison lacks method $((m + 1))"
  done
  # A row per method and n, grouped by n, with the method's phases, copies, C, M and calls.
  table=$(sed -n '/^Сравнение методов$/,/^\* — /p' <<<"$text" | grep -E '^ *[0-9]+ +[1-4] +[0-9]+\*? ' || true)
  [[ "$(awk '{ print $1 }' <<<"$table" | tr '\n' ' ')" == "300 300 300 300 600 600 600 600 " &&
     "$(awk '{ print $2 }' <<<"$table" | tr '\n' ' ')" == "1 2 3 4 1 2 3 4 " ]] || fail "the comparison's rows: $table"
  while IFS=, read -r count passes calls _ _ _ copies comparisons moves _; do
    grep -qE "^ *$count +[1-4] +$passes\*? +${copies/./,}\*? +$comparisons\*? +$moves\*? +$calls\*? " <<<"$table" ||
      fail "the comparison lacks the row $count $passes $copies $comparisons $moves $calls: $table"
  done < <(tail -n +2 out.csv | tr -d '\r' | sed 's/"[^"]*"//')
  [[ $(grep -c '\*' <<<"$table") -ge 2 ]] || fail "the comparison marks no best: $table"
else
  echo "skipped: the comparison in the report (no pdftotext: scripts/setup.sh installs poppler-utils)"
fi

# The worst case is the descending data: every test, the table and the report sort and
# name them (--data descending beside it is the same; any other data is refused below).
fresh
run --step 10 --tests 3 --ways 4 --worst --csv out.csv --report out.pdf >out 2>err ||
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
            "runs|Серии последнего опыта" "transfers|Обмены блоками в опытах" "disk|Время опытов, мс"; do
  view=${kind%%|*} title=${kind#*|}
  for ext in svg png; do
    status=0
    run --step 50 --tests 3 --seed 7 --view "$view" --chart "$view.$ext" >/dev/null 2>err || status=$?
    [[ $status -eq 0 && ! -s err ]] || fail "--view $view --chart $view.$ext: status $status, stderr: $(cat err)"
  done
  grep -qF ">$title<" "$view.svg" || fail "the chart of --view $view does not show \"$title\""
  [[ "$(od -An -tx1 -N4 "$view.png" | tr -d ' \n')" == 89504e47 ]] || fail "$view.png is no PNG"
done
for view in comparisons moves runs transfers disk; do
  ! cmp -s passes.png "$view.png" || fail "--view $view drew the passes' chart"
done
grep -qF ">Модель диска: 8,0 мс на позиционирование, 150 МБ/с, 1,0 мкс на вызов<" disk.svg ||
  fail "the disk's chart does not name its model"

# The block transfers of a run sorted in memory and merged four ways balanced, P = 5
# buffers of B = 16 values: the course's 2N(1 + ceil(log_4 ceil(N/5))) = 2·108·(1 + 3)
# over N = 108 pages, half of them reads; and the phases of its last test, a row each,
# whose reads and writes add up to the test's, beside the table on standard output.
fresh
status=0
run --scheme balanced --ways 4 --memory 80 --block 16 --runs memory --step 1728 --tests 1 --seed 1 --csv - \
  --phases phases.csv --view transfers --chart transfers.svg >out 2>err || status=$?
[[ $status -eq 0 ]] || fail "transfers: exit status $status, stderr: $(cat err)"
[[ "$(head -n 1 out)" == *',Пересылок,Чтений,Записей,Позиционирований,Серий в начале,Метод'$'\r' ]] ||
  fail "transfers' header: $(head -n 1 out)"
IFS=, read -r -a row < <(sed -n 2p out | tr -d '\r')
(( row[9] == 432 && row[10] == 432 && row[11] > 0 )) || fail "transfers' row: $(sed -n 2p out)"
[[ "$(head -n 1 phases.csv)" == Фаза,Читаются,Пишутся,*',Чтений,Записей,Записано значений'$'\r' ]] ||
  fail "phases' header: $(head -n 1 phases.csv)"
[[ "$(sed -n 2p phases.csv)" == "Образование серий,"* ]] || fail "phases' first row: $(sed -n 2p phases.csv)"
sums=$(tail -n +2 phases.csv | tr -d '\r' | sed 's/"[^"]*"/files/g' |
       awk -F, '{ reads += $(NF - 2); writes += $(NF - 1) } END { print reads, writes, NR }')
read -r reads writes phases <<<"$sums"
[[ $reads -eq 432 && $writes -eq 432 && $phases -ge 3 ]] || fail "phases' sums: $sums: $(cat phases.csv)"
grep -qF ">Обмены блоками в опытах<" transfers.svg || fail "the transfers' chart lacks its measured series"
grep -qF ">Курс: 2" transfers.svg ||  # the SVG's text breaks at the formula's ceiling brackets
  fail "the transfers' chart lacks the course's curve"
run --step 100 --tests 2 --phases - >out 2>err || fail "--phases -: $(cat err)"
[[ "$(head -n 1 out)" == Фаза,* && $(grep -c '^Количество операций: ' err) -eq 2 ]] ||
  fail "--phases - is not on standard output alone: $(cat out)"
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
  # Past the page cache, the log says once, after the first test's line, how.
  lines=2
  [[ "$args" == *--direct* ]] && lines=3
  [[ $status -eq 0 && ! -s err && $(wc -l <out) -eq $lines ]] || fail "$args: status $status, stderr: $(cat err)"
  if [[ "$args" == *--direct* ]]; then
    [[ "$(sed -n 2p out)" == "Мимо кэша страниц: "*O_DIRECT* ]] || fail "$args: the page cache's note: $(cat out)"
  fi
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
  "--step 0"
  "--step -5"
  "--tests 0"
  "--tests -1"
  "--ways 9 --scheme balanced"
  "--step 2147483647 --tests 2"
  "--tests 3 --tests 4"
  "--worst --worst"
  "--csv --report"
  "--csv a.csv --chart --view"
  "--worst --data ascending"
  "--report report.txt"
  "--report report"
  "--csv x --report x"
  "--chart out.png --report ./out.png.pdf --csv out.png"
  "--csv nodir/x.csv --report ok.pdf"
  "--step 100 --tests 3 --csv nodir/x.csv --report ok.pdf"
  "--csv TestFile.txt"
  "--report ./TempFile16.pdf --csv TempFile16.txt"
  "--scheme balanced --ways 8 --chart TempFile16.txt.png --csv TempFile16.txt"
  "--csv folder"
  "--chart folder/chart.png --report pipe.pdf"
  "--csv link-to-data.csv"
  "--csv link-to-temp.csv"
  "--report $(printf 'n%.0s' $(seq 1 300)).pdf"
  "--buffers 2"
  "--buffers 18"
  "--buffers 5 --ways 3"
  "--memory 64 --buffers 5"
  "--disk floppy"
  "--threads 0"
  "--threads 99999"
  "--threads x"
  "--scheme two-phase,balanced --ways 2,16"
  "--ways 2,x"
  "--ways 2,"
  "--ways 2,3,2"
  "--block 16,016"
  "--ways 2,3,4,5,6,7,8,9,10"
  "--buffers 3,5 --ways 2"
  "--scheme two-phase,polyphase --data ascending,random"
)
# The places the outputs above are refused at: a folder, a pipe (never opened), links
# to the data file and to a temp file that the run would make.
places() { mkdir folder && mkfifo pipe.pdf && ln -s TestFile.txt link-to-data.csv && ln -s TempFile2.txt link-to-temp.csv; }
for args in "${cases[@]}"; do
  fresh
  places
  before=$(ls -A)
  status=0
  read -r -a words <<<"$args"
  run "${words[@]}" >"$work/out" 2>"$work/err" || status=$?
  [[ $status -eq 2 ]] || fail "$args: exit status $status"
  [[ $(wc -l <"$work/err") -eq 1 && "$(head -c 9 "$work/err")" == "kelvaro: " ]] ||
    fail "$args: stderr is: $(cat "$work/err")"
  [[ ! -s "$work/out" ]] || fail "$args: stdout is: $(cat "$work/out")"
  [[ "$(ls -A)" == "$before" && -p pipe.pdf && -z "$(ls -A folder)" ]] ||
    fail "$args: files made: $(ls -A | tr '\n' ' ')"
done
# A refused output's line names its option and says why.
for kind in "--csv nodir/x.csv --report ok.pdf|--csv: |nodir/x.csv" "--csv x --report x.pdf --chart x|--chart: «x» " \
            "--csv x.csv --report x.csv.pdf --chart ./x.csv.pdf|--report: |--chart" \
            "--csv link-to-data.csv|--csv: |файл используется программой" \
            "--csv link-to-temp.csv|--csv: |это временный файл программы" \
            "--report pipe.pdf|--report: |это именованный канал, а не обычный файл" \
            "--trace link-to-data.csv|--trace: |файл используется программой" \
            "--trace x.csv --csv ./x.csv|--trace: «x.csv» |--csv" \
            "--scheme two-phase,balanced --ways 2,16|--scheme balanced --ways 16: |--ways: введите число от 2 до 8" \
            "--ways 2,3,4,5,6,7,8,9,10|списки дают 9 методов|не больше 8" \
            "--ways 9 --scheme balanced|--ways: введите число от 2 до 8|8"; do
  IFS='|' read -r args start fact <<<"$kind"
  read -r -a words <<<"$args"
  line=$(fresh; places; run "${words[@]}" 2>&1 || true)
  [[ "$line" == "kelvaro: $start"* && "$line" == *"$fact"* ]] || fail "$args: $line"
done
grep -qF -- '--tests: «x» — не целое число' <<<"$(fresh; run --tests x 2>&1)" || fail "the message of --tests x"
# The threads' range is 1 ... the machine's cores, as the help gives it; a run of two names
# them in the method's column.
cores=$(fresh; run --help | tr -s ' \n' ' ' | sed -n 's/.*потоков сортировки: 1 … \([0-9]*\),.*/\1/p')
[[ "$cores" =~ ^[1-9][0-9]*$ ]] || fail "--help does not give the threads' range: $(run --help)"
for threads in 0 99999; do
  line=$(fresh; run --threads $threads 2>&1 || true)
  [[ "$line" == "kelvaro: --threads: введите число от 1 до $cores" ]] || fail "--threads $threads: $line"
done
if ((cores >= 2)); then
  fresh
  run --threads 2 --step 10 --tests 2 --csv - >out 2>err || fail "--threads 2: $(cat err)"
  [[ $(grep -c ',"2 пути, 2 потока, случайные"'$'\r''$' out) -eq 2 ]] || fail "--threads 2's CSV: $(cat out)"
else
  echo "SKIP: --threads 2 needs two cores, the machine has $cores"
fi

# The listing of the last test: polyphase merging of 21 runs on two ways, Wirth's
# example (13 and 8 dealt, six phases, then the copy back), on standard output alone;
# into a file the same text.
fresh
status=0
run --worst --step 21 --tests 1 --scheme polyphase --ways 2 --trace - >out 2>err || status=$?
[[ $status -eq 0 ]] || fail "--trace -: exit status $status: $(cat err)"
[[ "$(cat err)" == "Количество операций: 6" ]] || fail "--trace -: stderr: $(cat err)"
grep -qx 'Распределение, уровень 6: 13 и 8 серий, фиктивных 0 и 0' out || fail "--trace: no level: $(head -n 5 out)"
[[ $(grep -c '^Фаза [1-6] из 6$' out) -eq 6 ]] || fail "--trace: phases: $(grep '^Фаза' out)"
[[ "$(tail -n 1 out)" == "Данные после сортировки: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21" ]] ||
  fail "--trace: last line: $(tail -n 1 out)"
run --worst --step 21 --tests 1 --scheme polyphase --ways 2 --trace trace.txt >/dev/null 2>&1 || fail "--trace FILE"
cmp -s out trace.txt || fail "--trace FILE differs from --trace -"
# Random data drawn from the clock: the listing is of the values the run sorted, the
# data file's after it.
fresh
run --step 30 --tests 2 --trace - >out 2>/dev/null || fail "--trace - of the clock's data"
[[ "$(tail -n 1 out)" == "Данные после сортировки: $(od -An -td4 -v TestFile.txt | xargs)" ]] ||
  fail "--trace lists other data than the run sorted: $(tail -n 1 out)"

# An error of the run: status 1 and its message on one line, as the window words it, and
# nothing made. A temp file that no sort could write is refused so, before the fill.
for kind in folder fifo; do
  fresh
  if [[ $kind == folder ]]; then mkdir TempFile2.txt; else mkfifo TempFile2.txt; fi
  status=0
  timeout 60 "${session[@]}" "$program" --tests 2 --csv out.csv >"$work/out" 2>"$work/err" || status=$?
  [[ $status -eq 1 && $(wc -l <"$work/err") -eq 1 ]] || fail "temp file a $kind: status $status, stderr: $(cat "$work/err")"
  grep -qF "$work/run/TempFile2.txt" "$work/err" || fail "temp file a $kind: $(cat "$work/err")"
  [[ "$(ls -A)" == TempFile2.txt ]] || fail "temp file a $kind: files made: $(ls -A | tr '\n' ' ')"
done
fresh
if touch TempFile1.txt && chattr +i TempFile1.txt 2>/dev/null; then
  status=0
  run --tests 2 >"$work/out" 2>"$work/err" || status=$?
  chattr -i TempFile1.txt
  [[ $status -eq 1 && $(wc -l <"$work/err") -eq 1 ]] || fail "immutable temp file: status $status, stderr: $(cat "$work/err")"
  [[ "$(ls -A)" == TempFile1.txt ]] || fail "immutable temp file: files made: $(ls -A | tr '\n' ' ')"
else
  echo "skipped: an immutable temp file (chattr +i takes CAP_LINUX_IMMUTABLE on a file system that has it)"
fi
# The memory of a run sorted in memory, within an address space limit (the program and
# its libraries take some 90 MB of it, the chunk 64 MB and the heap 128 MB): refused before the
# data file is made.
fresh
libraries=$(ldd "$program" 2>/dev/null || true)
if [[ "$libraries" == *libasan* ]]; then
  # AddressSanitizer reserves terabytes of address space for its shadow at start.
  echo "skipped: the memory under an address space limit (a sanitizer's build)"
elif command -v prlimit >/dev/null; then
  for runs in memory replacement; do
    status=0
    prlimit --as=130000000 "${session[@]}" "$program" --runs "$runs" --memory 16777216 --step 16777216 --tests 1 \
      >"$work/out" 2>"$work/err" || status=$?
    [[ $status -eq 1 && $(wc -l <"$work/err") -eq 1 ]] || fail "--runs $runs under prlimit: status $status, stderr: $(cat "$work/err")"
    grep -qF "Недостаточно памяти для начальных серий (M = 16777216)" "$work/err" || fail "--runs $runs: $(cat "$work/err")"
    [[ -z "$(ls -A)" ]] || fail "--runs $runs under prlimit: files made: $(ls -A | tr '\n' ' ')"
  done
else
  echo "skipped: the memory under an address space limit (no prlimit)"
fi

# Qt's -platform beside the program's options is Qt's: taken, not the program's.
fresh
run -platform offscreen --step 10 --tests 2 --chart c.png >out 2>err || fail "-platform: $(cat err)"
[[ $(wc -l <out) -eq 2 && -s c.png ]] || fail "-platform: $(cat out)"

# Names that are no UTF-8 are kept byte for byte: the outputs, and a run in such a folder.
fresh
bad=$'bad\xff\xfe'
mkdir "$bad" && cd "$bad"
run --step 10 --tests 2 --csv "$bad.csv" --chart "$bad.svg" --report "$bad.pdf" >out 2>err || fail "a name of bytes: $(cat err)"
[[ -s "$bad.csv" && -s "$bad.svg" && "$(head -c 5 "$bad.pdf")" == "%PDF-" ]] || fail "a name of bytes: $(ls | od -c)"
[[ "$(ls -A | LC_ALL=C sort)" == "$(printf '%s\n' TempFile1.txt TempFile2.txt TestFile.txt "$bad.csv" "$bad.pdf" "$bad.svg" err out | LC_ALL=C sort)" ]] ||
  fail "a name of bytes: files: $(ls -A | od -c)"

# --help and --version.
fresh
run --help >out 2>err || fail "--help: $(cat err)"
for option in --step --tests --worst --ways --runs --memory --block --buffers --direct --threads --disk --data --seed \
    --csv --chart --view --report --version; do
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

# A stop mid-run: by SIGINT status 130, by SIGTERM 143 and by SIGHUP as by SIGTERM; the
# finished tests' rows written and the report saying where the run stopped. With the
# first, a second copy in the same folder refused by the lock while the first runs; with
# the last, the CSV's folder gone during the run: the report is written all the same,
# and the status says 1.
for kind in "INT|130" "TERM|143" "HUP|143" "TERM|1"; do
  signal=${kind%%|*} expected=${kind#*|}
  fresh
  mkdir sub
  "${session[@]}" "$program" --step 100000 --tests 40 --block 16 --csv sub/out.csv --report out.pdf >out 2>err &
  first=$!  # env's, which the program replaces
  for _ in $(seq 1 1200); do
    [[ $(wc -l <out) -ge 2 ]] && break
    kill -0 "$first" 2>/dev/null || fail "SIG$signal: the run ended early: $(cat err)"
    sleep 0.1
  done
  [[ $(wc -l <out) -ge 2 ]] || fail "SIG$signal: no two tests done in two minutes"
  if [[ $signal == INT ]]; then
    status=0
    run --tests 1 >second.out 2>second.err || status=$?
    [[ $status -eq 1 && $(wc -l <second.err) -eq 1 ]] || fail "second copy: status $status, stderr: $(cat second.err)"
    grep -qF "$work/run/TestFile.txt" second.err || fail "second copy's message: $(cat second.err)"
  fi
  if ((expected == 1)); then rmdir sub; fi
  kill -"$signal" "$first"
  status=0
  wait "$first" || status=$?
  first=
  done_tests=$(wc -l <out)
  ((done_tests < 40)) || fail "SIG$signal: the stop came after the last test"
  if ((expected == 1)); then
    [[ $status -eq 1 && $(wc -l <err) -eq 1 ]] || fail "SIG$signal, no folder: status $status, stderr: $(cat err)"
    grep -qF "$work/run/sub/out.csv" err || fail "SIG$signal, no folder: $(cat err)"
  else
    [[ $status -eq $expected && ! -s err ]] || fail "SIG$signal: exit status $status, stderr: $(cat err)"
    [[ $(wc -l <sub/out.csv) -eq $((done_tests + 1)) ]] || fail "SIG$signal: $done_tests tests logged, CSV: $(wc -l <sub/out.csv) lines"
  fi
  [[ "$(head -c 5 out.pdf)" == "%PDF-" ]] || fail "SIG$signal: no report"
  if ((have_poppler)); then
    grep -qF "Серия остановлена после теста $done_tests из 40" <<<"$(pdftotext -layout out.pdf -)" ||
      fail "SIG$signal: the report does not say where the run stopped"
  fi
done
echo ok
