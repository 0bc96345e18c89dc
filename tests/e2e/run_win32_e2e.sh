#!/usr/bin/env bash
# End-to-end test of the Windows dicttest.exe under wine: a Win32 driver starts it and reads its
# windows through messages.
#   run_win32_e2e.sh PATH/TO/win32_driver.exe PATH/TO/dicttest.exe
# Uses $DISPLAY when set, else starts Xvfb. Wine runs in $WINEPREFIX as given (CI makes a fresh
# one per run).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

driver=$(realpath "$1")
program=$(realpath "$2")
wine=${LEXORIN_WINE:-wine}
e2e_begin "win32 e2e"
export WINEDEBUG=${WINEDEBUG:--all}

if [[ -z "${DISPLAY:-}" ]]; then
    start_xvfb "$work" || fail "Xvfb did not start"
fi

# The program in a folder of its own, since it reads en.dat beside itself.
mkdir "$work/app"
cp "$program" "$work/app/dicttest.exe"
exe=$(winepath -w "$work/app/dicttest.exe" 2>/dev/null)

# drive MODE WHAT: one run of the driver, which starts the program, checks it and closes it.
drive() {
    timeout 90 "$wine" "$driver" "$1" "$exe" || fail "$2"
    passed "$2"
}

drive missing "without en.dat: the box first, then the window"
printf 'cat\tNoun\ta small feline\ncat\tVerb\tto hoist an anchor\ndog\tNoun\ta canine\n' >"$work/app/en.dat"
drive loaded "with a small en.dat: look-ups"
drive maximised "started maximised"
summary
