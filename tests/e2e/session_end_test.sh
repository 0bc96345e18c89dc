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
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

program=$(realpath "$1")
shim=$(realpath "$2")
bound_ms=5000
work=$(mktemp -d)
xvfb_pid=""
app_pid=""

cleanup() {
    rm -f "$work"/hold-* # lets a held program go on, so that it can be ended
    [[ -n "$app_pid" ]] && kill -KILL "$app_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "session end: FAIL: $*" >&2
    [[ -s "$work/output.log" ]] && sed 's/^/  program: /' "$work/output.log" >&2
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "  Xvfb has ended:" >&2; tail -5 "$work/xvfb.log" >&2; }
    exit 1
}

start_xvfb "$work" || fail "Xvfb did not start"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

mkdir "$work/data" "$work/nodata"
cp "$program" "$work/data/dicttest"
cp "$program" "$work/nodata/dicttest"
printf 'cat\tNoun\ta small feline\n' >"$work/data/en.dat"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits up to 20 s for a condition (a command); false when it never held.
wait_until() {
    for _ in $(seq 400); do
        "$@" && return 0
        kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

# Whether the program has set a handler for signal number $1.
catches() {
    local mask
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$app_pid/status" 2>/dev/null) || return 1
    [[ -n "$mask" ]] && (((0x$mask >> ($1 - 1)) & 1))
}

visible_window() { [[ -n $(xdotool search --onlyvisible --name '^Lexorin$' 2>/dev/null) ]]; }

# Starts the program as from a terminal (a script's background jobs ignore SIGINT; the program
# keeps a signal that was ignored when it started), with the given variables set.
start() { # start DIR [VAR=VALUE...]
    local dir=$1
    shift
    (cd "$dir" && exec env --default-signal=INT "$@" ./dicttest >"$work/output.log" 2>&1) &
    app_pid=$!
}

# Sends the signal and waits for the program to end: sets status and elapsed (ms). A program
# still running after the bound is killed, which gives 137 and the time it was given.
signal_and_time() { # signal_and_time SIGNAL
    local start
    start=$(now_ms)
    kill -s "$1" "$app_pid"
    while kill -0 "$app_pid" 2>/dev/null && (($(now_ms) - start < bound_ms)); do
        sleep 0.01
    done
    elapsed=$(($(now_ms) - start))
    kill -0 "$app_pid" 2>/dev/null && kill -KILL "$app_pid"
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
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
            start "$work/data" LD_PRELOAD="$shim" LEXORIN_HOLD_DISPLAY="$work/hold-display"
            wait_until test -e "$work/hold-display" || fail "$case: the program never connected"
            ;;
        "during the load")
            start "$work/data" LD_PRELOAD="$shim" LEXORIN_HOLD_READ="$work/hold-read" \
                LEXORIN_HOLD_DISPLAY="$work/hold-display"
            wait_until test -e "$work/hold-read" || fail "$case: the program never read en.dat"
            wait_until test -e "$work/hold-display" || fail "$case: the program never connected"
            ;;
        "during a blocked read")
            start "$work/data" LD_PRELOAD="$shim" LEXORIN_HOLD_READ="$work/hold-read"
            wait_until test -e "$work/hold-read" || fail "$case: the program never read en.dat"
            wait_until catches "$number" || fail "$case: no handler for SIG$signal"
            ;;
        "during the start-up box")
            start "$work/nodata"
            wait_until visible_window || fail "$case: no box"
            ;;
        "after the window shows")
            start "$work/data"
            wait_until visible_window || fail "$case: no window"
            ;;
        esac
        # The held connection and the held load go on as soon as the signal is sent: only the
        # blocked read stays blocked. The release is awaited before the next case starts: a
        # program that ends within its 50 ms would otherwise leave it pending, and it would let
        # go the next case's hold as soon as that was made.
        release_pid=""
        if [[ $case != "during a blocked read" ]]; then
            (sleep 0.05; rm -f "$work"/hold-*) &
            release_pid=$!
        fi
        signal_and_time "$signal"
        [[ -z "$release_pid" ]] || wait "$release_pid"
        verdict=""
        cases=$((cases + 1))
        ((status == 0 && elapsed < bound_ms)) || { verdict="  <- FAIL"; failures=$((failures + 1)); }
        printf '%-6s %-28s %5s %8s%s\n' "SIG$signal" "$case" "$status" "$elapsed" "$verdict"
    done
done

# Started under nohup: SIGHUP stays ignored, and the program ends as usual afterwards.
(cd "$work/data" && exec env --ignore-signal=HUP ./dicttest >"$work/output.log" 2>&1) &
app_pid=$!
wait_until visible_window || fail "nohup: no window"
kill -s HUP "$app_pid"
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "an ignored SIGHUP ended the program"
signal_and_time TERM
((status == 0)) || fail "nohup: SIGTERM afterwards gave exit code $status"
echo "SIGHUP ignored at start stays ignored; SIGTERM then ends the program with 0"

((failures == 0)) || fail "$failures case(s) did not end with exit code 0 within $bound_ms ms"
echo "session end: $cases cases passed"
