#!/usr/bin/env bash
# Builds the benchmarks, writes the full-size data file, runs the benchmarks with repetitions, the
# peak-memory check and the callgrind instruction count, and compares every figure with its
# budget. Exits with 1 when a budget is missed.
#   bench/run.sh                 five repetitions (REPETITIONS=n to change)
#   LOOKUPS=n bench/run.sh       look-ups per query under callgrind (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."

repetitions=${REPETITIONS:-5}
lookups=${LOOKUPS:-10}

scripts/deps.sh build bench
cmake --preset bench >/dev/null
cmake --build build/bench -j2 --target lexorin-bench lexorin-loadmem lexorin-lookupcount bench_data

out=build/bench/bench
data=$out/en-full.dat
json=$out/bench-results.json

echo
echo "== Google Benchmark ($repetitions repetitions, medians count) =="
# Random interleaving spreads the repetitions of the load and of its floor over the same
# stretch of time, so that a busy neighbour on the machine weighs on both alike.
"$out/lexorin-bench" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_enable_random_interleaving=true \
  --benchmark_out="$json" --benchmark_out_format=json "$data"

# "name" of an aggregate, then its "real_time" and "time_unit": one key per line in the JSON.
median() { # benchmark name -> its median real time in ms
  awk -v want="$1_median" '
    /"name":/      { name = $2; gsub(/[",]/, "", name) }
    /"real_time":/ { t = $2; gsub(/,/, "", t); if (name == want) time = t }
    /"time_unit":/ { u = $2; gsub(/[",]/, "", u); if (name == want) unit = u }
    END {
      if (time == "") exit 1
      f = unit == "ns" ? 1e-6 : unit == "us" ? 1e-3 : unit == "s" ? 1e3 : 1
      printf "%.3f\n", time * f
    }' "$json"
}
counter() { # benchmark name, counter -> the counter's median
  awk -v want="$1_median" -v key="\"$2\":" '
    /"name":/ { name = $2; gsub(/[",]/, "", name) }
    $1 == key && name == want { v = $2; gsub(/,/, "", v); printf "%.1f\n", v }' "$json"
}

echo
echo "== Peak resident memory of one load =="
"$out/lexorin-loadmem" "$data" | tee "$out/loadmem.txt" || true
/usr/bin/time -v "$out/lexorin-loadmem" "$data" >/dev/null 2>"$out/time-v.txt" || true
grep -E 'Maximum resident|Elapsed|Minor' "$out/time-v.txt"

echo
echo "== Instructions per slot of one LookUpLines (callgrind, $lookups look-ups per query) =="
cgdir=$(mktemp -d)
trap 'rm -rf "$cgdir"' EXIT
(cd "$cgdir" && valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file=cg.out \
  "$OLDPWD/$out/lexorin-lookupcount" "$OLDPWD/$data" "$lookups" >lookupcount.txt 2>valgrind.txt)
slots=$(awk '$1 == "slots" { print $2 }' "$cgdir/lookupcount.txt")
# One dump per query, named lookup:QUERY; summary holds its instructions (Ir).
awk -v slots="$slots" -v n="$lookups" '
  /^desc: Trigger: Client Request: lookup:/ { sub(/.*lookup:/, ""); q = $0 }
  /^summary:/ && q != "" { printf "%s %.2f\n", q, $2 / (slots * n); q = "" }
' "$cgdir"/cg.out.* | sort >"$out/instr-per-slot.txt"
cat "$out/instr-per-slot.txt"

# The summary against the budgets.
verdicts=0
check() { # label, measured text, budget text, ok (1/0)
  local verdict=ok
  [[ $4 == 1 ]] || { verdict=MISSED; verdicts=1; }
  printf '%-50s %-28s %-20s %s\n' "$1" "$2" "$3" "$verdict"
}
le() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b) ? 1 : 0 }'; }

load=$(median BM_LoadDictionary/real_time)
floor=$(median BM_ReadWidenFloor/real_time)
ratio=$(awk -v a="$load" -v b="$floor" 'BEGIN { printf "%.2f", a / b }')
file_bytes=$(awk '$1 == "file_bytes" { print $2 }' "$out/loadmem.txt")
peak=$(awk '$1 == "peak_rss_bytes" { print $2 }' "$out/loadmem.txt")
peak_time=$(awk -F: '/Maximum resident/ { gsub(/ /, "", $2); print $2 * 1024 }' "$out/time-v.txt")
budget=$(awk '$1 == "budget_bytes" { print $2 }' "$out/loadmem.txt")
mib() { awk -v b="$1" 'BEGIN { printf "%.1f MiB", b / 1048576 }'; }

echo
echo "== Summary (data: $(mib "$file_bytes"), $file_bytes bytes) =="
printf '%-50s %-28s %-20s %s\n' figure measured budget verdict
check "LoadDictionary / floor (medians)" "$load / $floor ms = ${ratio}x" "<= 2x" "$(le "$ratio" 2)"
printf '  %-48s %s\n' "user + system CPU ms, load" \
  "$(counter BM_LoadDictionary/real_time user_ms) + $(counter BM_LoadDictionary/real_time sys_ms)"
printf '  %-48s %s\n' "user + system CPU ms, floor" \
  "$(counter BM_ReadWidenFloor/real_time user_ms) + $(counter BM_ReadWidenFloor/real_time sys_ms)"
# The table's pools sit on large pages, which the floor's plain heap memory does not: the same
# floor on large pages shows what the load costs beyond reading and writing the text.
floor_large=$(median BM_ReadWidenFloorLargePages/real_time)
printf '  %-48s %s\n' "LoadDictionary / floor on large pages" \
  "$load / $floor_large ms = $(awk -v a="$load" -v b="$floor_large" 'BEGIN { printf "%.2f", a / b }')x"
check "peak RSS of one load (getrusage)" "$(mib "$peak")" "<= $(mib "$budget")" "$(le "$peak" "$budget")"
check "peak RSS of one load (/usr/bin/time -v)" "$(mib "$peak_time")" "<= $(mib "$budget")" "$(le "$peak_time" "$budget")"
for query in common_word_case_sensitive common_word_ignore_case absent_word empty_query; do
  t=$(median "BM_LookUp/$query")
  check "LookUpLines $query (median)" "$t ms" "<= 1 ms" "$(le "$t" 1)"
done
while read -r query per_slot; do
  check "LookUpLines $query (callgrind)" "$per_slot instr/slot" "<= 10 instr/slot" "$(le "$per_slot" 10)"
done <"$out/instr-per-slot.txt"
exit "$verdicts"
