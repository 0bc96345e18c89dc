#!/usr/bin/env bash
# The core's fast byte loops live in one place, common/Simd.h, each SSE2 path beside its scalar
# twin; this checks that place and what the build made of it:
#   simd_paths_test.sh on|off OBJDUMP SOURCE_DIR ARCHIVE...
# - no other file of common/ or mainWin/ writes an SSE2 intrinsic or includes its header;
# - with "on", every core source that calls one of Simd.h's loops has the SSE2 path in its
#   object: mask instructions (pmovmskb, movmskps), which only the intrinsics produce, or for
#   a source that only widens bytes, byte unpacks (punpcklbw), which the compiler's own
#   vectorizing may produce too and so count for "on" alone;
# - with "off" (LEXORIN_SIMD=OFF) no object of the archives has any: no SSE2 path is built.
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
elsewhere=$(cd "$source_dir" && grep -lE '_mm_|__m128|emmintrin' common/*.h common/*.cpp mainWin/*.h mainWin/*.cpp |
  grep -vx common/Simd.h)
for file in $elsewhere; do
  echo "FAIL $file: SSE2 code outside common/Simd.h"
  failures=$((failures + 1))
done

if [[ $mode == on ]]; then
  # The loops Simd.h offers, by name, and the sources that call any of them.
  loops=$(grep -oE '^(inline [^(]* |void )[A-Za-z]+\(' "$source_dir/common/Simd.h" | grep -oE '[A-Za-z]+\($' | tr -d '(' |
    sort -u | paste -sd'|')
  [[ -n "$loops" ]] || { echo "FAIL no loop found in common/Simd.h"; exit 1; }
  sources=$(cd "$source_dir" && grep -lE "\<($loops)\(" common/*.cpp mainWin/*.cpp tools/lookup/*.cpp)
  [[ -n "$sources" ]] || { echo "FAIL no source calls a loop of Simd.h"; exit 1; }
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
