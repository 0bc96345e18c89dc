#!/usr/bin/env bash
# The end of the session for the Windows dicttest.exe under wine: the session ends
# (wineboot --end-session: WM_QUERYENDSESSION, then WM_ENDSESSION to every top-level window)
#   during a blocked read   en.dat is a FIFO with a writer that never writes, so the load's
#                           first read never returns
#   during the start-up box no en.dat: the box "File not found." is open
#   after the window shows  the main window is open
# Each must end the program with exit code 0 within a bound (for correctness, generous for wine
# on a busy machine; speed is measured in bench/). Prints the exit codes and times.
#   run_win32_session_end.sh PATH/TO/dicttest.exe
# Uses $DISPLAY when set, else starts Xvfb. Runs in a wine prefix of its own, since ending the
# session ends it for every program of the prefix.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

program=$(realpath "$1")
wine=${LEXORIN_WINE:-wine}
bound_ms=15000
e2e_begin "win32 session end"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
e2e_cleanup_hook() { wineserver -k 2>/dev/null; }

if [[ -z "${DISPLAY:-}" ]]; then
    start_xvfb "$work" || fail "Xvfb did not start"
fi
wineboot --init >/dev/null 2>&1 || fail "wineboot --init"

start() { # start DIR
    cp "$program" "$1/dicttest.exe"
    "$wine" "$1/dicttest.exe" >"$work/output.log" 2>&1 &
    app_pid=$!
}

failures=0
cases=0
printf '%-24s %5s %8s\n' case exit ms
for case in "during a blocked read" "during the start-up box" "after the window shows"; do
    dir="$work/${case// /-}"
    mkdir "$dir"
    case $case in
    "during a blocked read")
        mkfifo "$dir/en.dat"
        sleep 100000 >"$dir/en.dat" & # opens the FIFO for writing, and never writes
        writer_pid=$!
        background_pids+=("$writer_pid")
        start "$dir"
        # The writer's shell becomes sleep once its open has met the program's: the load has
        # opened the file, and waits in its first read.
        wait_until 60 grep -q sleep "/proc/$writer_pid/cmdline" || fail "$case: en.dat never opened"
        # Nothing may show while the load waits; a window shown would come within this second.
        sleep 1
        visible_window && fail "$case: a window showed"
        ;;
    "during the start-up box")
        start "$dir"
        wait_until 60 visible_window || fail "$case: no box"
        ;;
    "after the window shows")
        printf 'cat\tNoun\ta small feline\n' >"$dir/en.dat"
        start "$dir"
        wait_until 60 visible_window || fail "$case: no window"
        ;;
    esac
    sent=$(now_ms)
    timeout $((bound_ms / 1000)) wineboot --end-session >/dev/null 2>&1 || true
    await_exit "$sent" "$bound_ms"
    # The FIFO's writer goes with its case.
    kill "${background_pids[@]}" 2>/dev/null || true
    await_background
    verdict=""
    cases=$((cases + 1))
    ((status == 0 && elapsed < bound_ms)) || { verdict="  <- FAIL"; failures=$((failures + 1)); }
    printf '%-24s %5s %8s%s\n' "$case" "$status" "$elapsed" "$verdict"
done
((failures == 0)) || fail "$failures case(s) did not end with exit code 0 within $bound_ms ms"
echo "win32 session end: $cases cases passed"
