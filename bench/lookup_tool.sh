#!/usr/bin/env bash
# lexorin-lookup side by side with a process that only reads the data file (cat FILE >/dev/null):
# one word per process with the index cached (warm) and with no index yet (the first call after
# a change: the file read, the index built and written), 1,000 words and 1,000,000 words on
# standard input, over the real en.dat (WordNet + GCIDE, built by lexorin-mkdat) and the
# full-size generated file. Whole processes, warm page cache, runs interleaved; prints the median
# and the min-max of wall and CPU time. The tool's cache is a folder of the tree's own.
#   bench/lookup_tool.sh                  RUNS=15 for the short cases, BIG_RUNS=3 for 1,000,000
#   TOOL=path/to/lexorin-lookup bench/lookup_tool.sh    another build of the tool
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-15}
big_runs=${BIG_RUNS:-3}
out=build/toolbench

scripts/deps.sh build bench dict
# Release, core and tools only; warnings stay warnings here, this tree is only measured.
cmake --preset bench -B "$out" -DLEXORIN_WERROR=OFF >/dev/null
cmake --build "$out" -j2 --target lexorin-lookup lexorin-mkdat lexorin-gendat
tool=${TOOL:-$out/tools/lookup/lexorin-lookup}

real=$out/en.dat
full=$out/en-full.dat
[[ -s $real ]] || "$out/tools/mkdat/lexorin-mkdat" -o "$real"
[[ -s $full ]] || "$out/bench/lexorin-gendat" "$full"
# Words drawn from each file's own headwords, the same on every run (found and repeated ones,
# as a script's words would be).
for file in "$real" "$full"; do
  [[ -s $file.words-1M ]] || cut -f1 "$file" |
    awk 'BEGIN { srand(1) } { w[NR] = $0 } END { for (i = 0; i < 1000000; i++) print w[int(rand() * NR) + 1] }' \
      >"$file.words-1M"
  head -n 1000 "$file.words-1M" >"$file.words-1k"
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Absolute: the tool takes a relative XDG_CACHE_HOME for none and would use ~/.cache.
export XDG_CACHE_HOME=$PWD/$out/cache

# run_case CASE FILE WORD: one process of the case
run_case() {
  case $1 in
    read) cat "$2" >/dev/null ;;
    one) "$tool" --data "$2" "$3" >/dev/null ;;
    first) rm -f "$XDG_CACHE_HOME"/lexorin/lookup-*.idx && "$tool" --data "$2" "$3" >/dev/null ;;
    1k) "$tool" --data "$2" <"$2.words-1k" >/dev/null ;;
    1M) "$tool" --data "$2" <"$2.words-1M" >/dev/null ;;
  esac
}

seconds_of_children() { # the children's user + system seconds in a saved `times` output
  awk 'NR == 2 { n = split($0, f, " "); s = 0
    for (i = 1; i <= n; i++) { split(f[i], p, "m"); sub(/s/, "", p[2]); s += p[1] * 60 + p[2] }
    print s }' "$1"
}

# measure CASE FILE WORD: appends "wall_ms cpu_ms" of one run to $tmp/CASE-FILE. `times` is
# saved around the run and read afterwards, so that no other child falls between.
measure() {
  local t0 t1 status=0
  times >"$tmp/times0"
  t0=$EPOCHREALTIME
  run_case "$1" "$2" "$3" || status=$?
  t1=$EPOCHREALTIME
  times >"$tmp/times1"
  ((status == 0)) || { echo "lookup_tool.sh: $1 on $2 exited with $status" >&2; exit 1; }
  awk -v a="$t0" -v b="$t1" -v c="$(seconds_of_children "$tmp/times0")" -v d="$(seconds_of_children "$tmp/times1")" \
    'BEGIN { printf "%.3f %.3f\n", (b - a) * 1000, (d - c) * 1000 }' >>"$tmp/$1-$(basename "$2")"
}

summary() { # CASE FILE LABEL
  local f="$tmp/$1-$(basename "$2")"
  local wall cpu
  wall=$(cut -d' ' -f1 "$f" | sort -g | awk '{ v[NR] = $1 } END { printf "%9.1f  %9.1f-%-9.1f", v[int((NR + 1) / 2)], v[1], v[NR] }')
  cpu=$(cut -d' ' -f2 "$f" | sort -g | awk '{ v[NR] = $1 } END { printf "%9.1f", v[int((NR + 1) / 2)] }')
  printf '%-34s %s %s  %3d\n' "$3" "$wall" "$cpu" "$(wc -l <"$f")"
}

median_of() { cut -d' ' -f1 "$tmp/$1-$(basename "$2")" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "tool: $tool"
for pair in "$real apple" "$full run"; do
  read -r file word <<<"$pair"
  # Warm the page cache and the tool's pages.
  for c in read one 1k; do run_case "$c" "$file" "$word"; done
  compgen -G "$XDG_CACHE_HOME/lexorin/lookup-*.idx" >/dev/null ||
    { echo "lookup_tool.sh: the tool wrote no index into $XDG_CACHE_HOME" >&2; exit 1; }
  cases=(read one first 1k)
  for ((r = 0; r < runs; r++)); do
    for ((k = 0; k < ${#cases[@]}; k++)); do
      measure "${cases[(k + r) % ${#cases[@]}]}" "$file" "$word"
    done
  done
  for ((r = 0; r < big_runs; r++)); do
    measure read "$file" "$word"
    measure 1M "$file" "$word"
  done

  echo
  echo "== $file ($(stat -c %s "$file") bytes), medians of interleaved runs"
  printf '%-34s %9s  %-19s %9s  %3s\n' case "wall ms" "min-max" "cpu ms" runs
  summary read "$file" "cat FILE >/dev/null"
  summary one "$file" "lexorin-lookup $word"
  summary first "$file" "the same, first call after a change"
  summary 1k "$file" "1,000 words on standard input"
  summary 1M "$file" "1,000,000 words on standard input"
  awk -v a="$(median_of one "$file")" -v b="$(median_of read "$file")" \
    'BEGIN { printf "one word minus reading the file: %+.1f ms (medians)\n", a - b }'
done
