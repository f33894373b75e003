#!/usr/bin/env bash
# Before and after, in one run: the sort's cost over its floor in two builds of the
# program, their sides alternated round by round (A B, then B A, ...), the minimum of
# each side's ratios kept. Run by hand, not by CTest, on an otherwise idle machine.
#   bench/compare_builds.sh BUILD_A BUILD_B [ROUNDS]
# For each build and round it runs
#   method_bench --skip-large --skip-table   each method's sort of 20,000 random values
#                                            against the bare replay of its own calls
#   run_bench, up to its stall line          the default run (Step 100 x 10) and Step
#                                            1000 x 5 in the window against their floor
# and prints for each figure A's and B's minimum and B / A, with the cost of one call.
set -euo pipefail
a=${1:?build folder A}
b=${2:?build folder B}
rounds=${3:-2}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# run_bench goes on to stops and a long chunk in memory: its first figures are enough.
window_figures() {
  local dir=$1 log=$2 work
  work=$(mktemp -d -p "$out")
  (cd "$work" && exec "$dir/bench/run_bench") >"$work/log" 2>&1 &
  local pid=$!
  until grep -q "longest stall" "$work/log" 2>/dev/null || ! kill -0 "$pid" 2>/dev/null; do sleep 1; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  grep "^run Step" "$work/log" >>"$log" || true
}

for ((r = 0; r < rounds; r++)); do
  if ((r % 2 == 0)); then order=("A:$a" "B:$b"); else order=("B:$b" "A:$a"); fi
  for side in "${order[@]}"; do
    name=${side%%:*}
    dir=${side#*:}
    echo "round $((r + 1)), side $name ($dir)" >&2
    (cd "$out" && "$dir/bench/method_bench" --skip-large --skip-table) | grep " x$" >>"$out/$name" || true
    window_figures "$dir" "$out/$name"
  done
done

# Each figure's minimum over the rounds, keyed by what it measures.
summarise() {
  awk '
    /^run Step/ {                      # window W x, its tests T x, engine process E x the floor; U us a call
      key = $0; sub(/:.*/, "", key)
      match($0, /window [0-9.]+ x/); w = substr($0, RSTART + 7, RLENGTH - 9) + 0
      match($0, /[0-9.]+ us a call/); u = substr($0, RSTART, RLENGTH)
      k = key ", window / floor"
      if (!(k in best) || w < best[k]) { best[k] = w; call[k] = u }
      next
    }
    / n = [0-9]+ random: sort / {     # <method> n = N random: sort S s, floor F s (C calls, U us a call; ...): R x
      key = $0; sub(/ +n = .*/, "", key)
      r = $NF == "x" ? $(NF - 1) + 0 : 0
      match($0, /[0-9.]+ us a call/); u = substr($0, RSTART, RLENGTH)
      k = key ", sort / bare loop"
      if (!(k in best) || r < best[k]) { best[k] = r; call[k] = u }
    }
    END { for (k in best) printf "%s\t%.3f\t%s\n", k, best[k], call[k] }' "$1" | sort
}
summarise "$out/A" >"$out/A.sum"
summarise "$out/B" >"$out/B.sum"
printf '%-72s %7s %7s %7s  %s\n' "figure (minimum of $rounds, sides alternated)" "A" "B" "B/A" "one call (A)"
join -t $'\t' "$out/A.sum" "$out/B.sum" |
  awk -F'\t' '{ printf "%-72.72s %7.3f %7.3f %7.3f  %s\n", $1, $2, $4, ($2 > 0 ? $4 / $2 : 0), $3 }'
