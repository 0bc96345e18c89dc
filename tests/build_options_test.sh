#!/usr/bin/env bash
# The configure step says what it builds, and stops a combination that no preset builds with a
# message that says what to use instead. Each row configures the source tree in a scratch folder
# (the checks come right after project(): a refused row configures nothing else) and checks
# whether the step succeeded and what it said.
#   build_options_test.sh SOURCE_DIR [CMAKE]
set -euo pipefail
source=$(realpath "$1")
cmake=${2:-cmake}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
ran=0
# name | configure arguments | ok or error | a part of what the step says
while IFS='|' read -r name arguments expected message; do
    [[ -n "$name" ]] || continue
    ran=$((ran + 1))
    build="$scratch/$ran"
    # The rows' arguments hold no spaces; word splitting makes them separate arguments.
    # shellcheck disable=SC2086
    if output=$("$cmake" -S "$source" -B "$build" -DBUILD_TESTING=OFF ${arguments//@SOURCE@/$source} 2>&1); then
        outcome=ok
    else
        outcome=error
    fi
    output=$(tr -s ' \n' ' ' <<<"$output")
    # A toolchain whose compiler is not installed (mingw-w64 for the Windows rows) says so first.
    if [[ "$outcome" == error && "$output" == *"CMAKE_CXX_COMPILER: "*" is not a full path and was not found in the PATH"* ]]; then
        echo "skipped (the toolchain's compiler is not installed): $name"
        ran=$((ran - 1))
        rm -rf "$build"
        continue
    fi
    if [[ "$outcome" != "$expected" || "$output" != *"$message"* ]]; then
        echo "FAIL: $name: expected $expected and '$message', got $outcome: $output"
        failures=$((failures + 1))
    else
        echo "ok: $name"
    fi
    rm -rf "$build"
done <<'ROWS'
the default on Linux||ok|Front end: qt; sanitizers: none
the default on Windows|--toolchain @SOURCE@/cmake/mingw-w64-x86_64.cmake|ok|Front end: win32; sanitizers: none
the former option, off|-DLEXORIN_BUILD_GUI=OFF|ok|Front end: none; sanitizers: none
sanitizers named|-DLEXORIN_FRONT_END=none -DLEXORIN_SANITIZE=address,undefined|ok|Front end: none; sanitizers: address,undefined
the Win32 window outside Windows|-DLEXORIN_FRONT_END=win32|error|LEXORIN_FRONT_END=win32 builds for Windows only
an unknown front end|-DLEXORIN_FRONT_END=gtk|error|LEXORIN_FRONT_END is 'gtk': it is one of qt, win32 or none
the window's benchmarks without Qt|-DLEXORIN_FRONT_END=none -DLEXORIN_BUILD_WINDOW_BENCH=ON|error|LEXORIN_BUILD_WINDOW_BENCH measures the Qt window
an unknown sanitizer|-DLEXORIN_FRONT_END=none -DLEXORIN_SANITIZE=address,memory|error|LEXORIN_SANITIZE names 'memory'
ThreadSanitizer with another|-DLEXORIN_FRONT_END=none -DLEXORIN_SANITIZE=thread,undefined|error|ThreadSanitizer runs alone
the Qt window on Windows|--toolchain @SOURCE@/cmake/mingw-w64-x86_64.cmake -DLEXORIN_FRONT_END=qt|error|LEXORIN_FRONT_END=qt is built on Linux only
sanitizers on Windows|--toolchain @SOURCE@/cmake/mingw-w64-x86_64.cmake -DLEXORIN_SANITIZE=address|error|LEXORIN_SANITIZE is for Linux builds
ROWS
((failures == 0)) || { echo "build options: $failures of $ran rows failed"; exit 1; }
echo "build options: $ran rows passed"
