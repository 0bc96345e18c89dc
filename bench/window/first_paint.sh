#!/usr/bin/env bash
# Process start to first paint under Xvfb, medians of RUNS (default 9) interleaved runs:
#   empty Qt window  |  the program with an empty en.dat  |  the program with DATA as en.dat
# The program's own cost beyond the load is (empty en.dat) - (empty window); the load is
# (DATA) - (empty en.dat).
#   bench/window/first_paint.sh [DATA]   (default: build/bench/bench/en-full.dat, made by bench/run.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."

data=${1:-build/bench/bench/en-full.dat}
runs=${RUNS:-9}
[[ -f $data ]] || { echo "no data file $data: run bench/run.sh first, or name one" >&2; exit 2; }

scripts/deps.sh build gui e2e
cmake -S . -B build/wbench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DLEXORIN_BUILD_WINDOW_BENCH=ON >/dev/null
cmake --build build/wbench --target first-paint-dicttest first-paint-empty >/dev/null

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export QT_QPA_PLATFORM=xcb

mkdir -p "$work/empty" "$work/full"
cp build/wbench/bench/window/first-paint-dicttest "$work/empty/"
cp build/wbench/bench/window/first-paint-dicttest "$work/full/"
: >"$work/empty/en.dat"
cp "$data" "$work/full/en.dat"

millis() { # millis COMMAND: wall milliseconds of one run
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for name in window empty full; do : >"$work/$name.ms"; done
for _ in $(seq "$runs"); do
  millis build/wbench/bench/window/first-paint-empty >>"$work/window.ms"
  millis "$work/empty/first-paint-dicttest" >>"$work/empty.ms"
  millis "$work/full/first-paint-dicttest" >>"$work/full.ms"
done
window=$(median <"$work/window.ms")
empty=$(median <"$work/empty.ms")
full=$(median <"$work/full.ms")
echo "process start to first paint, medians of $runs (ms):"
echo "  empty Qt window                 $window"
echo "  the program, empty en.dat       $empty   (the window's own cost: $((empty - window)) ms, budget 30)"
echo "  the program, $(basename "$data")  $full   (the load: $((full - empty)) ms)"
