#!/usr/bin/env bash
# lexorin-lookup.exe on a console under wine: tests/windows_console_driver.cpp runs it on console
# screen buffers and with its streams in files, and compares both with the expected text.
#   windows_console_test.sh PATH/TO/windows_console_driver.exe PATH/TO/lexorin-lookup.exe
# Wine's consoles keep screen buffers only with a display: uses $DISPLAY when set, else starts
# Xvfb. Wine runs in $WINEPREFIX as given.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/xvfb.sh"

driver=$(realpath "$1")
tool=$(realpath "$2")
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
    start_xvfb "$work" || { echo "console test: Xvfb did not start" >&2; exit 1; }
fi
mkdir "$work/files"
timeout 240 "$wine" "$driver" "$(winepath -w "$tool" 2>/dev/null)" "$(winepath -w "$work/files" 2>/dev/null)"
