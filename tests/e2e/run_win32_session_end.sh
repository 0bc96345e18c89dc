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
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

program=$(realpath "$1")
wine=${LEXORIN_WINE:-wine}
bound_ms=15000
work=$(mktemp -d)
xvfb_pid=""
app_pid=""
writer_pid=""
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
cleanup() {
    [[ -n "$writer_pid" ]] && kill "$writer_pid" 2>/dev/null || true
    [[ -n "$app_pid" ]] && kill -KILL "$app_pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "win32 session end: FAIL: $*" >&2
    exit 1
}

if [[ -z "${DISPLAY:-}" ]]; then
    start_xvfb "$work" || fail "Xvfb did not start"
fi
wineboot --init >/dev/null 2>&1 || fail "wineboot --init"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
visible_window() { [[ -n $(xdotool search --onlyvisible --name '^Lexorin$' 2>/dev/null) ]]; }

# Waits up to 60 s for a condition (a command) while the program runs; false when it never held.
wait_until() {
    for _ in $(seq 600); do
        "$@" && return 0
        kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

start() { # start DIR
    cp "$program" "$1/dicttest.exe"
    "$wine" "$1/dicttest.exe" >"$work/output.log" 2>&1 &
    app_pid=$!
}

# Ends the session and waits for the program to end: sets status and elapsed (ms). A program
# still running after the bound is killed, which gives 137 and the time it was given.
end_session_and_time() {
    local start
    start=$(now_ms)
    timeout $((bound_ms / 1000)) wineboot --end-session >/dev/null 2>&1 || true
    while kill -0 "$app_pid" 2>/dev/null && (($(now_ms) - start < bound_ms)); do
        sleep 0.05
    done
    elapsed=$(($(now_ms) - start))
    kill -0 "$app_pid" 2>/dev/null && kill -KILL "$app_pid"
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
}

failures=0
printf '%-24s %5s %8s\n' case exit ms
for case in "during a blocked read" "during the start-up box" "after the window shows"; do
    dir="$work/${case// /-}"
    mkdir "$dir"
    case $case in
    "during a blocked read")
        mkfifo "$dir/en.dat"
        sleep 100000 >"$dir/en.dat" & # opens the FIFO for writing, and never writes
        writer_pid=$!
        start "$dir"
        # The writer's shell becomes sleep once its open has met the program's: the load has
        # opened the file, and waits in its first read.
        wait_until grep -q sleep "/proc/$writer_pid/cmdline" || fail "$case: en.dat never opened"
        sleep 1
        visible_window && fail "$case: a window showed"
        ;;
    "during the start-up box")
        start "$dir"
        wait_until visible_window || fail "$case: no box"
        ;;
    "after the window shows")
        printf 'cat\tNoun\ta small feline\n' >"$dir/en.dat"
        start "$dir"
        wait_until visible_window || fail "$case: no window"
        ;;
    esac
    end_session_and_time
    if [[ -n "$writer_pid" ]]; then
        kill "$writer_pid" 2>/dev/null || true
        writer_pid=""
    fi
    verdict=""
    ((status == 0 && elapsed < bound_ms)) || { verdict="  <- FAIL"; failures=$((failures + 1)); }
    printf '%-24s %5s %8s%s\n' "$case" "$status" "$elapsed" "$verdict"
done
((failures == 0)) || fail "$failures case(s) did not end with exit code 0 within $bound_ms ms"
echo "win32 session end: 3 cases passed"
