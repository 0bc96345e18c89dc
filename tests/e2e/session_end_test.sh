#!/usr/bin/env bash
# The end of the session at every stage of the program's life: SIGTERM, SIGHUP and SIGINT each
# sent to the built program under Xvfb
#   before the display is open  the connection to the X server held (hold_shim)
#   during the load             the first read of en.dat held while Qt starts (the connection
#                               held too), both let go right after the signal
#   during a blocked read       that read never returns; the signal comes once the program
#                               has set its handlers
#   during the start-up box     no en.dat: the box "File not found." is open
#   after the window shows      the main window is open
# Every case must end the program with exit code 0 within a few seconds (a bound for
# correctness, generous for a busy machine; speed is measured in bench/). Prints the table of
# exit codes and times to exit. Last, a SIGHUP that was ignored when the program started (as
# under nohup) stays ignored.
#   session_end_test.sh PATH/TO/dicttest PATH/TO/libhold_shim.so
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

program=$(realpath "$1")
shim=$(realpath "$2")
bound_ms=5000
e2e_begin "session end"
e2e_cleanup_hook() { rm -f "$work"/hold-*; } # lets a held program go on, so that it can be ended

start_xvfb "$work" || fail "Xvfb did not start"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

mkdir "$work/data" "$work/nodata"
cp "$program" "$work/data/dicttest"
cp "$program" "$work/nodata/dicttest"
printf 'cat\tNoun\ta small feline\n' >"$work/data/en.dat"

# Whether the program has set a handler for signal number $1.
catches() {
    local mask
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$app_pid/status" 2>/dev/null) || return 1
    [[ -n "$mask" ]] && (((0x$mask >> ($1 - 1)) & 1))
}

# Holds the connection and the load until the signal has been sent: only the blocked read stays
# blocked.
release_holds() {
    sleep 0.05
    rm -f "$work"/hold-*
}

failures=0
cases=0
printf '%-6s %-28s %5s %8s\n' signal case exit ms
for signal in TERM HUP INT; do
    number=$(kill -l "$signal")
    for case in "before the display is open" "during the load" "during a blocked read" \
        "during the start-up box" "after the window shows"; do
        rm -f "$work"/hold-*
        case $case in
        "before the display is open")
            start_from_terminal "$work/data" LD_PRELOAD="$shim" LEXORIN_HOLD_DISPLAY="$work/hold-display"
            wait_until 20 test -e "$work/hold-display" || fail "$case: the program never connected"
            ;;
        "during the load")
            start_from_terminal "$work/data" LD_PRELOAD="$shim" LEXORIN_HOLD_READ="$work/hold-read" \
                LEXORIN_HOLD_DISPLAY="$work/hold-display"
            wait_until 20 test -e "$work/hold-read" || fail "$case: the program never read en.dat"
            wait_until 20 test -e "$work/hold-display" || fail "$case: the program never connected"
            ;;
        "during a blocked read")
            start_from_terminal "$work/data" LD_PRELOAD="$shim" LEXORIN_HOLD_READ="$work/hold-read"
            wait_until 20 test -e "$work/hold-read" || fail "$case: the program never read en.dat"
            wait_until 20 catches "$number" || fail "$case: no handler for SIG$signal"
            ;;
        "during the start-up box")
            start_from_terminal "$work/nodata"
            wait_until 20 visible_window || fail "$case: no box"
            ;;
        "after the window shows")
            start_from_terminal "$work/data"
            wait_until 20 visible_window || fail "$case: no window"
            ;;
        esac
        # The release is awaited before the next case starts: a program that ends within its
        # 50 ms would otherwise leave it pending, and it would let go the next case's hold as
        # soon as that was made.
        [[ $case == "during a blocked read" ]] || in_background release_holds
        sent=$(now_ms)
        kill -s "$signal" "$app_pid"
        await_exit "$sent" "$bound_ms"
        await_background
        verdict=""
        cases=$((cases + 1))
        ((status == 0 && elapsed < bound_ms)) || { verdict="  <- FAIL"; failures=$((failures + 1)); }
        printf '%-6s %-28s %5s %8s%s\n' "SIG$signal" "$case" "$status" "$elapsed" "$verdict"
    done
done

# Started under nohup: SIGHUP stays ignored, and the program ends as usual afterwards. The
# program has set its handlers once the window shows; SIGHUP must have stayed ignored, and a
# signal that is ignored is dropped when it is sent.
(cd "$work/data" && exec env --ignore-signal=HUP ./dicttest >"$work/output.log" 2>&1) &
app_pid=$!
wait_until 20 visible_window || fail "nohup: no window"
catches "$(kill -l HUP)" && fail "nohup: the program set a handler for the ignored SIGHUP"
wait_until 20 catches "$(kill -l TERM)" || fail "nohup: no handler for SIGTERM"
kill -s HUP "$app_pid"
kill -0 "$app_pid" 2>/dev/null || fail "an ignored SIGHUP ended the program"
sent=$(now_ms)
kill -s TERM "$app_pid"
await_exit "$sent" "$bound_ms"
((status == 0)) || fail "nohup: SIGTERM afterwards gave exit code $status"
cases=$((cases + 1))
echo "SIGHUP ignored at start stays ignored; SIGTERM then ends the program with 0"

((failures == 0)) || fail "$failures case(s) did not end with exit code 0 within $bound_ms ms"
echo "session end: $cases cases passed"
