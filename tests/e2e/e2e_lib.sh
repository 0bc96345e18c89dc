# Sourced by the end-to-end scripts: a work folder cleaned up on exit, the program's process,
# waits on a condition instead of fixed pauses, the end of the program timed, and a count of what
# passed for the summary.
#   e2e_begin NAME     sets e2e_name (the prefix of every line) and work, the folder removed on
#                      exit; the program's output goes to $work/output.log
# The caller sets app_pid to the program's process; cleanup kills it, the background steps
# started with in_background, and the Xvfb of start_xvfb. A function e2e_cleanup_hook, when the
# caller defines one, runs first.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

e2e_name=e2e
work=""
app_pid=""
xvfb_pid=""
background_pids=()
passed_count=0

e2e_begin() {
    e2e_name=$1
    work=$(mktemp -d)
    trap e2e_cleanup EXIT
}

e2e_cleanup() {
    if declare -F e2e_cleanup_hook >/dev/null; then e2e_cleanup_hook || true; fi
    [[ -n "$app_pid" ]] && kill -KILL "$app_pid" 2>/dev/null || true
    local pid
    for pid in "${background_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    [[ -n "$work" ]] && rm -rf "$work"
}

# Prints what failed, the program's output and, when Xvfb has gone, its log; exits 1.
fail() {
    echo "$e2e_name: FAIL: $*" >&2
    [[ -s "$work/output.log" ]] && sed 's/^/  program: /' "$work/output.log" >&2
    if [[ -n "$xvfb_pid" ]] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "  Xvfb has ended:" >&2
        tail -5 "$work/xvfb.log" >&2
    fi
    exit 1
}

# One check passed: counted, and said.
passed() {
    passed_count=$((passed_count + 1))
    echo "$e2e_name: $*"
}

# The last line: how many checks ran and passed (a failed one has ended the script before).
summary() {
    echo "$e2e_name: $passed_count passed, 0 failed"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# wait_until SECONDS COMMAND...: true as soon as the command succeeds; false when it has not
# within SECONDS, or when the program (app_pid, when set) has ended meanwhile.
wait_until() {
    local deadline=$(($(now_ms) + $1 * 1000))
    shift
    for (( ; ; )); do
        "$@" && return 0
        [[ -z "$app_pid" ]] || kill -0 "$app_pid" 2>/dev/null || return 1
        (($(now_ms) < deadline)) || return 1
        sleep 0.05
    done
}

# A step that runs beside a case, such as a delayed release; await_background waits for every
# one of them, so that none outlives its case and acts on the next.
in_background() {
    "$@" &
    background_pids+=($!)
}
await_background() {
    local pid
    for pid in "${background_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    background_pids=()
}

# The visible top-level windows titled exactly "Lexorin", one id per line.
lexorin_windows() { xdotool search --onlyvisible --name '^Lexorin$' 2>/dev/null || true; }
visible_window() { [[ -n $(lexorin_windows) ]]; }

# Whether exactly $1 such windows are visible; their ids in windows.
windows_visible() {
    windows=$(lexorin_windows)
    [[ -n "$windows" && $(wc -l <<<"$windows") -eq $1 ]]
}

# await_exit START_MS BOUND_MS: waits for the program to end, at most until BOUND_MS after
# START_MS, and sets status (its exit code) and elapsed (ms since START_MS). A program still
# running then is killed, which gives 137 and the time it was given.
await_exit() {
    local start=$1 bound=$2
    while kill -0 "$app_pid" 2>/dev/null && (($(now_ms) - start < bound)); do
        sleep 0.01
    done
    elapsed=$(($(now_ms) - start))
    kill -0 "$app_pid" 2>/dev/null && kill -KILL "$app_pid"
    status=0
    wait "$app_pid" || status=$?
    app_pid=""
}

# start_from_terminal DIR [VAR=VALUE...]: starts DIR/dicttest as from a terminal (a script's
# background jobs ignore SIGINT, and the program keeps a signal that was ignored when it
# started), with the given variables set.
start_from_terminal() {
    local dir=$1
    shift
    (cd "$dir" && exec env --default-signal=INT "$@" ./dicttest >"$work/output.log" 2>&1) &
    app_pid=$!
}
