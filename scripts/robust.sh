#!/usr/bin/env bash
# Robustness and portability checks, after the normal tests:
#   1. the core, the tools and their tests built with ASan + UBSan (preset asan), tests run;
#   2. the core, the look-up tool and their tests built with the scalar paths only, without
#      SSE2 (preset scalar, LEXORIN_SIMD=OFF), tests run;
#   3. the core and its tests built with ThreadSanitizer (preset tsan), tests run: the load that
#      the program starts on a second thread at entry;
#   4. each libFuzzer target run for LEXORIN_FUZZ_SECONDS (default 60) from the seed corpus;
#   5. the Windows core, look-up tool and core tests cross-built with mingw-w64 (preset mingw)
#      and the tests run under wine in a fresh prefix; when wine cannot start, compiled only.
# Prints the time of each stage at the end. Fails when any stage fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build robust windows

declare -a report=()
stage() { # stage NAME COMMAND...
  local name=$1 start=$SECONDS
  shift
  echo "==== $name"
  if "$@"; then
    report+=("$(printf '%-34s %5ds  ok' "$name" $((SECONDS - start)))")
  else
    report+=("$(printf '%-34s %5ds  FAILED' "$name" $((SECONDS - start)))")
    printf '%s\n' "${report[@]}"
    exit 1
  fi
}

# Each stage chains its steps with &&: errexit does not act inside the `if` that runs it.
sanitizers() {
  cmake --preset asan >/dev/null &&
    cmake --build --preset asan -j2 &&
    ctest --preset asan -j2
}

scalar_paths() {
  cmake --preset scalar >/dev/null &&
    cmake --build --preset scalar -j2 &&
    ctest --preset scalar -j2
}

# Each test program runs once as a whole: a process per test, as ctest runs them, costs
# minutes under ThreadSanitizer. `ctest --preset tsan` runs the same tests one by one.
tsan_tests=(loader_test hostile_files_test common_test lookup_test error_box_text_test)
threads() {
  local test
  cmake --preset tsan >/dev/null &&
    cmake --build --preset tsan -j2 --target "${tsan_tests[@]}" || return 1
  for test in "${tsan_tests[@]}"; do
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:allocator_may_return_null=1 \
      "build/tsan/tests/$test" --gtest_brief=1 || return 1
  done
}

windows_build() {
  cmake --preset mingw >/dev/null &&
    cmake --build --preset mingw -j2
}

# A fresh prefix each run; wine's first start creates it, which takes a while, so it is done
# once here and not inside a test's time limit. A persistent wineserver saves a start per test.
windows_tests() {
  local status=0
  export WINEDEBUG=-all
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/lexorin-wine.XXXXXX") || return 1
  export WINEPREFIX
  if command -v wine >/dev/null && wineserver -p && timeout 300 wine cmd /c exit >/dev/null 2>&1; then
    ctest --preset mingw -j2 || status=1
  else
    echo "NOTE: wine cannot start here: the Windows core tests were compiled, not run."
  fi
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
  return $status
}

stage "sanitizers (asan build + tests)" sanitizers
stage "scalar paths (LEXORIN_SIMD=OFF)" scalar_paths
stage "threads (tsan build + tests)" threads
stage "fuzzing (${LEXORIN_FUZZ_SECONDS:-60}s per target)" fuzz/run.sh "${LEXORIN_FUZZ_SECONDS:-60}"
stage "windows core (mingw build)" windows_build
stage "windows core tests (wine)" windows_tests

echo "==== robust.sh stages"
printf '%s\n' "${report[@]}"
