#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz) and runs each for a bounded time, starting from the
# committed seeds. Fails when a target finds a crash, a sanitizer report or a broken property;
# the input that did it is left in build/fuzz/artifacts/.
#   fuzz/run.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2

out=build/fuzz
mkdir -p "$out/artifacts"
status=0
# target:largest input in bytes
for spec in split_at_char:4096 load_dictionary:8192 direct_lookup:8192 direct_lookup_capacity:1024; do
  name=${spec%%:*}
  max_len=${spec##*:}
  # A scratch corpus: the fuzzer adds to it, the committed seeds stay as they are.
  work="$out/corpus/$name"
  rm -rf "$work"
  mkdir -p "$work"
  cp fuzz/corpus/"$name"/* "$work"/
  log="$out/$name.log"
  echo "== fuzz $name for ${seconds}s"
  if "$out/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
       -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/artifacts/$name-" \
       "$work" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    echo "   clean: $runs runs, $rate executions per second"
  else
    status=1
    echo "   FAILED, see $log; the input is in $out/artifacts/" >&2
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" >&2 || tail -20 "$log" >&2
  fi
done
exit $status
