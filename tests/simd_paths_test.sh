#!/usr/bin/env bash
# Which paths the core's machine code holds, read from its object files:
#   simd_paths_test.sh on|off OBJDUMP SOURCE_DIR ARCHIVE...
# The SSE2 paths show as mask instructions (pmovmskb, movmskps), which only their intrinsics
# produce; a path that only widens bytes (TextView's) shows as byte unpacks (punpcklbw), which
# counts for "on" alone, as the compiler's own vectorizing may produce them too. With "on" every core source that includes Simd.h has them in its object, so each
# such file does build its SSE2 path; with "off" (LEXORIN_SIMD=OFF) no object of the archives
# has any, so no SSE2 path is built, whether or not its file goes through Simd.h.
set -u
mode=$1 objdump=$2 source_dir=$3
shift 3

# "object count" for every object of the archives: how many mask instructions it holds. GNU
# objdump heads an archive member "NAME.o:", llvm-objdump "ARCHIVE(NAME.o):".
counts=$("$objdump" -d --no-show-raw-insn "$@" | awk -v mode="$mode" '
  /^[^ \t].*:[ \t]+file format/ {
    object = $0; sub(/:[ \t]+file format.*/, "", object)
    if (match(object, /\([^()]*\)$/)) object = substr(object, RSTART + 1, RLENGTH - 2)
    count[object] += 0; next }
  /\t(v?pmovmskb|v?movmskps|v?movmskpd)[ \t]/ { ++count[object] }
  mode == "on" && /\t(v?punpcklbw|v?punpckhbw)[ \t]/ { ++count[object] }
  END { for (o in count) print o, count[o] }')
if [[ -z "$counts" ]]; then
  echo "FAIL no objects found in: $*"
  exit 1
fi

failures=0
if [[ $mode == on ]]; then
  sources=$(cd "$source_dir" && grep -l '#include "Simd.h"' common/*.cpp mainWin/*.cpp tools/lookup/*.cpp)
  [[ -n "$sources" ]] || { echo "FAIL no source includes Simd.h"; exit 1; }
  for source in $sources; do
    object="$(basename "$source").o"
    n=$(awk -v o="$object" '$1 == o { print $2 }' <<<"$counts")
    if [[ -z "$n" ]]; then
      echo "FAIL $source: no object $object in the archives"
      failures=$((failures + 1))
    elif ((n == 0)); then
      echo "FAIL $source: no SSE2 mask instruction in $object"
      failures=$((failures + 1))
    else
      echo "ok   $source: $n SSE2 mask instructions"
    fi
  done
else
  while read -r object n; do
    if ((n > 0)); then
      echo "FAIL $object: $n SSE2 mask instructions with LEXORIN_SIMD=OFF"
      failures=$((failures + 1))
    fi
  done <<<"$counts"
  ((failures > 0)) || echo "ok   no SSE2 mask instruction in $(wc -l <<<"$counts") objects"
fi
exit $((failures > 0))
