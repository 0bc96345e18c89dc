#!/usr/bin/env bash
# Process start to the main window shown, for the Windows program under wine: RUNS (default 11)
# interleaved starts of the dicttest.exe of the mingw build and of every other dicttest.exe
# given, each in a folder of its own beside a copy of DATA; prints each program's times and the
# median with the range. The clock runs inside wine, from CreateProcess to the moment the main
# window is visible (first_window.cpp).
#   bench/win32/first_window.sh [DATA [OTHER/dicttest.exe...]]
# Default DATA: the full-size file made by bench/run.sh (build/bench/bench/en-full.dat).
set -euo pipefail
cd "$(dirname "$0")/../.."

data=${1:-build/bench/bench/en-full.dat}
(($# > 0)) && shift
[[ -f $data ]] || { echo "no data file $data: run bench/run.sh first, or name one" >&2; exit 2; }
runs=${RUNS:-11}

cmake --preset mingw >/dev/null
cmake --build --preset mingw -j2 --target dicttest first_window >/dev/null

work=$(mktemp -d)
xvfb_pid=""
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
trap '[[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null; wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
source scripts/xvfb.sh
start_xvfb "$work" || { echo "first_window: Xvfb did not start" >&2; exit 1; }
wineboot --init >/dev/null 2>&1

programs=()
i=0
for exe in build/mingw/dicttest/dicttest.exe "$@"; do
  mkdir "$work/p$i"
  cp "$exe" "$work/p$i/dicttest.exe"
  cp "$data" "$work/p$i/en.dat"
  echo "p$i: $exe"
  programs+=("$(winepath -w "$work/p$i/dicttest.exe")")
  i=$((i + 1))
done
wine build/mingw/bench/win32/first_window.exe "$runs" "${programs[@]}"
