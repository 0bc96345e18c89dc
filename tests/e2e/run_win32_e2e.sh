#!/usr/bin/env bash
# End-to-end test of the Windows dicttest.exe under wine: a Win32 driver starts it and reads its
# windows through messages.
#   run_win32_e2e.sh PATH/TO/win32_driver.exe PATH/TO/dicttest.exe
# Uses $DISPLAY when set, else starts Xvfb. Wine runs in $WINEPREFIX as given (CI makes a fresh
# one per run).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

driver=$(realpath "$1")
program=$(realpath "$2")
wine=${LEXORIN_WINE:-wine}
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export WINEDEBUG=${WINEDEBUG:--all}

if [[ -z "${DISPLAY:-}" ]]; then
    start_xvfb "$work" || { echo "win32 e2e: Xvfb did not start" >&2; exit 1; }
fi

# The program in a folder of its own, since it reads en.dat beside itself.
mkdir "$work/app"
cp "$program" "$work/app/dicttest.exe"
exe=$(winepath -w "$work/app/dicttest.exe" 2>/dev/null)

echo "win32 e2e: without en.dat"
timeout 90 "$wine" "$driver" missing "$exe"

printf 'cat\tNoun\ta small feline\ncat\tVerb\tto hoist an anchor\ndog\tNoun\ta canine\n' >"$work/app/en.dat"
echo "win32 e2e: with a small en.dat"
timeout 90 "$wine" "$driver" loaded "$exe"
echo "win32 e2e: started maximised"
timeout 90 "$wine" "$driver" maximised "$exe"
