#!/usr/bin/env bash
# Process start to first paint under Xvfb, RUNS (default 9) interleaved runs of each of:
#   the empty Qt window  |  the program with an empty en.dat  |  for each DATA file: the program
#   as it starts (the load begun at entry, beside Qt's start-up), and the same with the whole
#   load inside FormCreate ("serial")
# Each process prints the time of its first paint and quits; "to paint" is process start to
# that paint, "whole" adds the shut-down. Prints medians with min-max, each median's ratio to the
# empty window's, and the CPU time each process had spent by its paint on its main thread and on
# its other threads (the load begun at entry; Qt's own few helpers). On a busy machine the wall
# times say little about two threads; then "main" and "others" show the two paths' lengths.
#   bench/window/first_paint.sh [DATA...]
# Default DATA: the full-size file made by bench/run.sh (build/bench/bench/en-full.dat) and, when
# it has been built (cmake --build build/default --target en_dat), the real build/default/dicttest/en.dat.
set -euo pipefail
cd "$(dirname "$0")/../.."

if (($# == 0)); then
  set -- build/bench/bench/en-full.dat
  [[ -f build/default/dicttest/en.dat ]] && set -- "$@" build/default/dicttest/en.dat
fi
runs=${RUNS:-9}
for data in "$@"; do
  [[ -f $data ]] || { echo "no data file $data: run bench/run.sh first, or name one" >&2; exit 2; }
done

scripts/deps.sh build gui e2e
# A desktop session has a session bus, which Qt asks at start whether accessibility is on.
# Without one, Qt starts dbus-launch where dbus-x11 is installed and waits for it, a cost no
# desktop start pays; so every process here runs under a bus of its own.
if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
  exec dbus-run-session -- bash bench/window/first_paint.sh "$@"
fi
cmake -S . -B build/wbench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DLEXORIN_BUILD_WINDOW_BENCH=ON >/dev/null
cmake --build build/wbench -j2 --target first-paint-dicttest first-paint-dicttest-serial first-paint-empty >/dev/null
bin=build/wbench/bench/window

work=$(mktemp -d)
xvfb_pid=""
trap '[[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
source scripts/xvfb.sh
start_xvfb "$work" 1280x1024x24 || { echo "first_paint: Xvfb did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb

# One folder per program and data file: the program reads the en.dat beside it.
setup() { # setup NAME PROGRAM DATA|-
  mkdir -p "$work/$1"
  cp "$bin/$2" "$work/$1/program"
  if [[ $3 == - ]]; then : >"$work/$1/en.dat"; else cp "$3" "$work/$1/en.dat"; fi
  : >"$work/$1.paint" >"$work/$1.whole" >"$work/$1.main" >"$work/$1.others"
}
mkdir -p "$work/window"
cp "$bin/first-paint-empty" "$work/window/program"
: >"$work/window.paint" >"$work/window.whole" >"$work/window.main" >"$work/window.others"
setup empty first-paint-dicttest -
names=(window empty)
labels=("empty Qt window" "the program, empty en.dat")
i=0
for data in "$@"; do
  setup "d$i" first-paint-dicttest "$data"
  setup "s$i" first-paint-dicttest-serial "$data"
  names+=("d$i" "s$i")
  labels+=("the program, $(basename "$data")" "  the same, load in FormCreate")
  i=$((i + 1))
done

run() { # run NAME: appends the milliseconds to first paint, to the process's end, and the CPU
  local start painted end main process # milliseconds of the main thread and the others by then
  start=$(date +%s%N)
  read -r painted main process < <("$work/$1/program" 2>/dev/null | tail -n 1)
  end=$(date +%s%N)
  echo $(((painted - start) / 1000000)) >>"$work/$1.paint"
  echo $(((end - start) / 1000000)) >>"$work/$1.whole"
  echo $((main / 1000000)) >>"$work/$1.main"
  echo $(((process - main) / 1000000)) >>"$work/$1.others"
}
stats() { # stats FILE -> "median min max"
  sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[1], v[NR] }'
}

for _ in $(seq "$runs"); do
  for name in "${names[@]}"; do run "$name"; done
done

read -r floor _ _ < <(stats "$work/window.paint")
echo "process start to first paint under Xvfb, $runs interleaved runs (ms: median, min-max; ratio to the empty window)"
echo "and the CPU time by the paint of the main thread and of the other threads (ms, medians):"
printf '  %-34s %17s %7s %17s %6s %6s\n' "" "to paint" "ratio" "whole process" "main" "others"
for k in "${!names[@]}"; do
  read -r pm plo phi < <(stats "$work/${names[k]}.paint")
  read -r wm wlo whi < <(stats "$work/${names[k]}.whole")
  read -r cm _ _ < <(stats "$work/${names[k]}.main")
  read -r co _ _ < <(stats "$work/${names[k]}.others")
  printf '  %-34s %17s %7s %17s %6d %6d\n' "${labels[k]}" "$pm ($plo-$phi)" \
    "$(awk -v a="$pm" -v b="$floor" 'BEGIN { printf "%.2fx", a / b }')" "$wm ($wlo-$whi)" "$cm" "$co"
done
