#!/usr/bin/env bash
# End-to-end test of the built program under Xvfb, driven with xdotool and read back through the
# clipboard as a user would.
#   run_e2e.sh PATH/TO/dicttest PATH/TO/close_window
# 1. With a small en.dat beside it: type words into the search box, copy the results area and
#    compare; close the window; exit code 0.
# 2. Without en.dat: the error box "File not found." comes first, alone, as a dialog without
#    minimise and maximise; after OK the main window opens; close it; exit code 0.
# 3. The session ends: SIGTERM, SIGHUP and SIGINT with the main window open, and SIGTERM with
#    the start-up box open, end the program with exit code 0.
# 4. Under a window manager (openbox), the start-up box, minimised, comes back: the program is
#    never left without a visible window.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

program=$(realpath "$1")
closer=$(realpath "$2")
e2e_begin e2e

start_xvfb "$work" || fail "Xvfb did not start"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
echo "e2e: Xvfb on $DISPLAY"

# Waits until exactly COUNT windows titled Lexorin are visible and prints their ids.
wait_for_windows() {
    wait_until 10 windows_visible "$1" ||
        fail "expected $1 visible window(s) titled Lexorin, found: $(lexorin_windows | tr '\n' ' ')"
    echo "$windows"
}

# Copies from the focused control with ctrl+c and prints the clipboard, retrying while the
# program catches up with the typed keys (until the copy equals expected, or, with an empty
# expected, until anything was copied).
copy_and_read() {
    local select_first=$1 expected=$2 got=""
    for _ in $(seq 40); do
        printf '' | xclip -selection clipboard -i
        $select_first && xdotool key ctrl+a
        xdotool key ctrl+c
        sleep 0.05
        got=$(xclip -o -selection clipboard 2>/dev/null || true)
        if [[ -n "$expected" ]]; then
            [[ "$got" == "$expected" ]] && break
        else
            [[ -n "$got" ]] && break
        fi
        sleep 0.1
    done
    printf '%s' "$got"
}

# Closes the window as a window manager's close button would and checks the exit code.
close_and_check_exit() {
    "$closer" "$1" || fail "could not send the close request"
    check_exit
}

# Waits for the program to end and checks its exit code.
check_exit() {
    await_exit "$(now_ms)" 10000
    ((status != 137)) || fail "the program did not end within 10 s"
    ((status == 0)) || fail "exit code $status, expected 0"
}

# ---- 1: look-ups with a data file ----
run1="$work/with-data"
mkdir "$run1"
cp "$program" "$run1/dicttest"
printf 'cat\tNoun\ta small feline\ncat\tVerb\tto hoist an anchor\nCat\tNoun\ta tractor\ndog\tNoun\ta canine\n' >"$run1/en.dat"
start_from_terminal "$run1"
window=$(wait_for_windows 1)
xdotool windowfocus --sync "$window"
xdotool type --delay 40 cat
xdotool key Tab # to the results area
expected=$'Noun: a small feline\nVerb: to hoist an anchor'
got=$(copy_and_read true "$expected")
[[ "$got" == "$expected" ]] || fail "results for 'cat': '$got'"
passed "typed 'cat', results read back"

# Back into the search box by Backtab, which selects its text: the next word replaces it.
xdotool key shift+Tab
xdotool type --delay 40 dog
xdotool key Tab
got=$(copy_and_read true "Noun: a canine")
[[ "$got" == "Noun: a canine" ]] || fail "results for 'dog': '$got'"
passed "typed 'dog' over the selected text, results read back"

# The middle button pastes the selection's first line only: a triple-clicked line with its LF.
xdotool key shift+Tab BackSpace
printf 'cat\nsecond line\n' | xclip -selection primary -i
xdotool mousemove --window "$window" 334 18 click 2
xdotool key Tab
got=$(copy_and_read true "$expected")
[[ "$got" == "$expected" ]] || fail "results after a middle-button paste: '$got'"
passed "middle-button paste of 'cat' and a second line looked up 'cat'"

close_and_check_exit "$window"
passed "closed, exit code 0"

# ---- 2: no data file: the error box first ----
run2="$work/without-data"
mkdir "$run2"
cp "$program" "$run2/dicttest"
start_from_terminal "$run2"
box=$(wait_for_windows 1) # the box alone: the main window is not shown yet
xdotool windowfocus --sync "$box"
box_text=$(copy_and_read false "")
grep -qx 'Lexorin' <<<"$box_text" || fail "box caption not Lexorin: '$box_text'"
grep -qx 'File not found\.' <<<"$box_text" || fail "box text: '$box_text'"
grep -qx 'OK *' <<<"$box_text" || fail "box buttons: '$box_text'"
[[ $(grep -c -- '---' <<<"$box_text") -eq 4 ]] || fail "box layout: '$box_text'"
passed "error box with 'File not found.' shown first, alone"

# A dialog to the window manager: its type, and no minimise or maximise function (the Motif
# hints' functions word holds neither bit 8 nor bit 16).
xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' ||
    fail "box type: $(xprop -id "$box" _NET_WM_WINDOW_TYPE)"
motif=$(xprop -id "$box" _MOTIF_WM_HINTS)
functions=$(sed -E 's/.*= *[^,]+, *([^,]+),.*/\1/' <<<"$motif")
(( (functions & 0x18) == 0 && (functions & 0x1) == 0 )) || fail "box functions: $motif"
passed "the box is a dialog without minimise and maximise"

xdotool key Return # OK
main_window_after_box() { windows_visible 1 && [[ "$windows" != "$box" ]]; }
wait_until 10 main_window_after_box || fail "no main window after OK (visible: $(lexorin_windows | tr '\n' ' '))"
window=$windows
passed "main window shown after OK"
close_and_check_exit "$window"
passed "closed, exit code 0"

# ---- 3: the session ends ----
for signal in TERM HUP INT; do
    start_from_terminal "$run1"
    wait_for_windows 1 >/dev/null
    kill -s "$signal" "$app_pid"
    check_exit
    passed "SIG$signal with the window open, exit code 0"
done
start_from_terminal "$run2"
wait_for_windows 1 >/dev/null # the start-up box
kill -s TERM "$app_pid"
check_exit
passed "SIGTERM with the start-up box open, exit code 0"

# ---- 4: the start-up box under a window manager ----
in_background openbox >"$work/openbox.log" 2>&1
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 10 wm_running || fail "openbox did not start"
start_from_terminal "$run2"
box=$(wait_for_windows 1)
# The box's WM_STATE as the window manager changes it: Iconic once minimised, Normal again once
# the program has brought it back.
in_background xprop -spy -id "$box" WM_STATE >"$work/box-state.log" 2>&1
wait_until 10 grep -q 'window state: Normal' "$work/box-state.log" || fail "the start-up box is not managed"
xdotool windowminimize "$box"
came_back() { awk '/window state: Iconic/ { i = 1 } i && /window state: Normal/ { back = 1 } END { exit !back }' "$work/box-state.log"; }
wait_until 10 came_back || fail "the minimised start-up box did not come back: $(tr -s '\n\t' ' ' <"$work/box-state.log")"
[[ "$(lexorin_windows)" == "$box" ]] || fail "the start-up box is not the one visible window"
kill -s TERM "$app_pid"
check_exit
kill "${background_pids[@]}" 2>/dev/null || true
await_background
passed "the start-up box, minimised, comes back"
summary
