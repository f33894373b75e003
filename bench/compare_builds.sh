#!/usr/bin/env bash
# Before and after, in one run: the sort's cost over its floor in two builds of the
# program, their sides alternated round by round (A B, B A, ...), the minimum ratio of
# each side kept. Run by hand, not by CTest; the machine should be otherwise idle.
#   bench/compare_builds.sh BUILD_A BUILD_B [ROUNDS]
# For each build it runs
#   method_bench --skip-large --skip-table   every method's sort of 20,000 random values
#                                            against the bare replay of its own calls
#   run_bench                                the default run in the window against its
#                                            floor, and the rest of that benchmark
# and prints, for each line both builds report, A's and B's minimum ratio and B / A.
set -euo pipefail
a=${1:?build folder A}
b=${2:?build folder B}
rounds=${3:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for ((r = 0; r < rounds; r++)); do
  if ((r % 2 == 0)); then order=("A:$a" "B:$b"); else order=("B:$b" "A:$a"); fi
  for side in "${order[@]}"; do
    name=${side%%:*}
    dir=${side#*:}
    echo "round $((r + 1)), side $name ($dir)" >&2
    "$dir/bench/method_bench" --skip-large --skip-table >>"$out/$name.method" 2>&1
    (cd "$out" && "$dir/bench/run_bench") >>"$out/$name.run" 2>&1
  done
done
# method_bench: "<method> n = 20000 random: sort S s, floor F s (C calls, U us a call; ...): R x"
# run_bench:    lines with "floor" and a ratio "R x" (the window against its floor).
summarise() {
  awk '
    / x$/ || / x \(/ {
      n = split($0, w, " ")
      for (i = n; i > 0; i--) if (w[i] == "x" || w[i] ~ /^x/) { ratio = w[i - 1]; break }
      key = $0
      sub(/: sort .*/, "", key); sub(/ [0-9.]+ x.*/, "", key)
      gsub(/[0-9]+\.[0-9]+ (s|ms|us)/, "", key)
      if (ratio ~ /^[0-9.]+$/ && (!(key in best) || ratio + 0 < best[key])) best[key] = ratio + 0
      if (match($0, /[0-9.]+ us a call/)) call[key] = substr($0, RSTART, RLENGTH)
    }
    END { for (k in best) printf "%s\t%s\t%s\n", k, best[k], call[k] }' "$1" | sort
}
summarise "$out/A.method" >"$out/A.sum"; summarise "$out/A.run" >>"$out/A.sum"
summarise "$out/B.method" >"$out/B.sum"; summarise "$out/B.run" >>"$out/B.sum"
printf '%-70s %8s %8s %7s  %s\n' "line" "A" "B" "B/A" "cost of one call (A)"
join -t $'\t' <(sort "$out/A.sum") <(sort "$out/B.sum") |
  awk -F'\t' '{ printf "%-70.70s %8.3f %8.3f %7.3f  %s\n", $1, $2, $4, ($2 > 0 ? $4 / $2 : 0), $3 }'
