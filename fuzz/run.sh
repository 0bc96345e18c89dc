#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz) and runs each for a bounded time. A target starts
# from its committed corpus, fuzz/corpus/TARGET/, and from what earlier runs on this machine
# found, build/fuzz/corpus/TARGET/, where its new finds go; the committed corpus is only read.
# Fails when a target finds a crash, a sanitizer report or a broken property; the input that did
# it is left in build/fuzz/artifacts/. Prints each target's executions and executions per second.
#   fuzz/run.sh [SECONDS]   each target SECONDS (default 60), as CI runs it
#   fuzz/run.sh HOURSh      a long campaign: each target HOURS hours (2h, 0.5h, ...)
#   fuzz/run.sh --merge     minimises each committed corpus together with the finds in
#                           build/fuzz/corpus (libFuzzer -merge=1); commit fuzz/corpus/ after it
set -euo pipefail
cd "$(dirname "$0")/.."

argument=${1:-60}
case $argument in
  --merge) seconds=0 ;;
  *h) seconds=$(awk -v h="${argument%h}" 'BEGIN { printf "%d", h * 3600 }') ;;
  *) seconds=$argument ;;
esac
[[ $seconds =~ ^[0-9]+$ ]] || { echo "usage: fuzz/run.sh [SECONDS | HOURSh | --merge]" >&2; exit 2; }

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j2

out=build/fuzz
mkdir -p "$out/artifacts"
# target:largest input in bytes
targets=(split_at_char:4096 load_dictionary:8192 direct_lookup:8192 direct_lookup_capacity:1024)

if [[ $argument == --merge ]]; then
  for target in "${targets[@]}"; do
    name=${target%%:*}
    committed=fuzz/corpus/$name
    mkdir -p "$out/corpus/$name"
    merged=$(mktemp -d)
    "$out/fuzz/${name}_fuzz" -merge=1 -max_len="${target##*:}" -timeout=10 -rss_limit_mb=2048 \
      "$merged" "$committed" "$out/corpus/$name" >"$out/$name-merge.log" 2>&1
    rm -f "$committed"/*
    mv "$merged"/* "$committed"/
    rmdir "$merged"
    echo "$name: $(find "$committed" -type f | wc -l) inputs, $(du -sk "$committed" | cut -f1) KiB"
  done
  exit 0
fi

status=0
summary=()
for target in "${targets[@]}"; do
  name=${target%%:*}
  max_len=${target##*:}
  found="$out/corpus/$name"
  mkdir -p "$found"
  log="$out/$name.log"
  echo "== fuzz $name for ${seconds}s"
  if "$out/fuzz/${name}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
       -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/artifacts/$name-" \
       "$found" "fuzz/corpus/$name" >"$log" 2>&1; then
    verdict=clean
  else
    verdict=FAILED
    status=1
    echo "   FAILED, see $log; the input is in $out/artifacts/" >&2
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" >&2 || tail -20 "$log" >&2
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  summary+=("$(printf '%-24s %-7s %12s %10s' "$name" "$verdict" "${runs:-?}" "${rate:-?}")")
done

echo
echo "== executions per target (${seconds}s each)"
printf '%-24s %-7s %12s %10s\n' target verdict executions "per second"
printf '%s\n' "${summary[@]}"
exit $status
