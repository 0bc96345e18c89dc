#!/usr/bin/env bash
# The Windows installer under wine, as a user without administrator rights meets it: its version
# and icon, its pages (the footer, the licence page), a silent install, the installed program
# started from its folder (no error box with its en.dat, WORD lists something, exit code 0 after
# WM_CLOSE), a silent uninstall, and then nothing left: no install folder, no Start-menu link, no
# uninstall entry. In between, the installer and the uninstaller meet a running Lexorin and a
# running lexorin-lookup.exe: silent, they end with exit code 2 and a line in the setup log and
# change nothing; interactive, they ask for Lexorin to be closed (Retry, Cancel) and go on once it
# is. The program still starts afterwards, and a reinstall after it ended works as ever.
#   windows_installer_test.sh PATH/TO/Lexorin-VERSION-win64.exe PATH/TO/win32_driver.exe [WORD]
# windows_installer_driver.exe is taken from beside win32_driver.exe.
# Uses $DISPLAY when set, else starts Xvfb; $WINEPREFIX when set, else a fresh prefix of its own.
# Exit status 77 when wine cannot start there: nothing was tried.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/xvfb.sh"

installer=$(realpath "$1")
driver=$(realpath "$2")
setup_driver=$(dirname "$driver")/windows_installer_driver.exe
word=${3:-cat}
version=$(basename "$installer" | sed -n 's/^Lexorin-\(.*\)-win64\.exe$/\1/p')
work=$(mktemp -d)
xvfb_pid=""
own_prefix=""
holders=()
cleanup() {
    for pid in "${holders[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    if [[ -n "$own_prefix" ]]; then
        wineserver -k >/dev/null 2>&1 || true
        rm -rf "$own_prefix"
    fi
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export WINEDEBUG=${WINEDEBUG:--all}
# Wine would copy each Start-menu link into the desktop's menus of the account running the test.
export WINEDLLOVERRIDES="winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
status=0
fail() { echo "FAIL: installer: $*" >&2; status=1; }
step() { echo "installer: $* ($((SECONDS - start)) s)"; }
start=$SECONDS

# The installer file itself: version 1.0.0.0 and Lexorin's icon, all four images, in 32 bits.
windres=${WINDRES:-x86_64-w64-mingw32-windres}
if resources=$("$windres" -i "$installer" -O rc 2>/dev/null); then
    for line in ' FILEVERSION 1, 0, 0, 0' ' PRODUCTVERSION 1, 0, 0, 0' '      VALUE "ProductVersion", "1.0.0.0"' \
        '      VALUE "ProductName", "Lexorin"'; do
        grep -qxF -- "$line" <<<"$resources" || fail "the installer's version information lacks:$line"
    done
    for size in '\200\200' '\060\060' '\040\040' '\020\020'; do # 128, 48, 32, 16 pixels
        grep -qF -- "\"$size\000\000\", 1, 32," <<<"$resources" || fail "the installer's icon lacks the image $size"
    done
else
    fail "$windres cannot read the installer's resources"
fi

if [[ -z "${DISPLAY:-}" ]]; then
    start_xvfb "$work" || { echo "installer: Xvfb did not start" >&2; exit 1; }
fi
if [[ -z "${WINEPREFIX:-}" ]]; then
    own_prefix=$(mktemp -d "${TMPDIR:-/tmp}/lexorin-installer-wine.XXXXXX")
    export WINEPREFIX=$own_prefix
    timeout 300 wine cmd /c exit >/dev/null 2>&1 || { echo "installer: wine cannot start" >&2; exit 77; }
    step "fresh wine prefix"
fi

# The current user's folders, as the installer sees them.
folders=$(timeout 60 wine cmd /c 'echo %LOCALAPPDATA%& echo %APPDATA%' 2>/dev/null | tr -d '\r')
local_app_data=$(sed -n 1p <<<"$folders")
app_data=$(sed -n 2p <<<"$folders")
install_dir=$(winepath -u "$local_app_data\\Programs\\Lexorin" 2>/dev/null)
link=$(winepath -u "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Lexorin.lnk" 2>/dev/null)
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lexorin'
[[ -n "$install_dir" && -n "$link" ]] || { echo "installer: cannot find the user's folders" >&2; exit 1; }
if [[ -e "$install_dir" || -e "$link" ]] || wine reg query "$key" >/dev/null 2>&1; then
    echo "installer: the prefix already holds an installed Lexorin" >&2
    exit 1
fi

# The pages a user reads: the footer names Lexorin and its version, the licence page its terms.
timeout 120 wine "$setup_driver" pages "$(winepath -w "$installer")" "$version" || fail "the installer's pages"
step "the installer's pages"
if [[ -e "$install_dir" ]]; then
    fail "the installer cancelled on its pages left $install_dir"
fi

# Install. The installer asks for no elevation, so it runs to its end with the user's rights.
timeout 120 wine "$installer" /S || fail "the silent install ended with status $?"
step "installed"
for name in dicttest.exe lexorin-lookup.exe en.dat README.txt COPYRIGHT.txt LICENSE.txt GPL-3.txt GFDL-1.3.txt Uninstall.exe; do
    [[ -s "$install_dir/$name" ]] || fail "no $name in $install_dir"
done
[[ -s "$link" ]] || fail "no Start-menu link $link"
strings -el "$link" | grep -qi 'Lexorin\\dicttest.exe' || strings "$link" | grep -qi 'Lexorin\\dicttest.exe' ||
    fail "the Start-menu link does not lead to the installed dicttest.exe"
entry=$(wine reg query "$key" 2>/dev/null | tr -d '\r') || fail "no uninstall entry $key"
for value in 'DisplayName +REG_SZ +Lexorin$' 'DisplayVersion +REG_SZ +1\.0\.0\.0$' \
    'DisplayIcon +REG_SZ +.*\\Lexorin\\dicttest\.exe,0$' 'UninstallString +REG_SZ +".*\\Lexorin\\Uninstall\.exe"$' \
    'QuietUninstallString +REG_SZ +".*\\Lexorin\\Uninstall\.exe" /S$'; do
    grep -qE "^ +$value" <<<"$entry" || fail "the uninstall entry lacks $value"
done
# The installed program, by its own en.dat.
if [[ -s "$install_dir/dicttest.exe" ]]; then
    timeout 90 wine "$driver" opens "$(winepath -w "$install_dir/dicttest.exe" 2>/dev/null)" "$word" ||
        fail "the installed program did not open cleanly"
    step "the installed program opened and closed"
fi

# While Lexorin runs. Each silent run must end with exit code 2, leave every file as it was and
# say why in the setup log; Uninstall.exe runs in place (_?=) to give its exit code, and as a user
# starts it (a copy in the temporary folder that it does not wait for).
win_install_dir=$(winepath -w "$install_dir" 2>/dev/null)
temp_dir=$(winepath -u "$(timeout 60 wine cmd /c 'echo %TEMP%' 2>/dev/null | tr -d '\r')" 2>/dev/null)
setup_log=$temp_dir/Lexorin-setup.log
snapshot() { # every file below the install folder, the link and the uninstall entry
    (cd "$install_dir" && find . -type f -exec md5sum {} + | sort -k 2) 2>/dev/null
    md5sum "$link" 2>/dev/null
    wine reg query "$key" 2>/dev/null | tr -d '\r'
}
log_lines() { [[ -f "$setup_log" ]] && wc -l <"$setup_log" || echo 0; }
refused() { # refused WHAT WANT-LOG-LINE COMMAND...: a silent run that must change nothing
    local what=$1 pattern=$2 before lines code=0
    shift 2
    before=$(snapshot)
    lines=$(log_lines)
    "$@" || code=$?
    ((code == 2)) || fail "$what ended with status $code, expected 2"
    for _ in $(seq 300); do # the uninstaller's copy in the temporary folder ends on its own time
        (($(log_lines) > lines)) && break
        sleep 0.1
    done
    (($(log_lines) == lines + 1)) || fail "$what wrote $(($(log_lines) - lines)) lines into $setup_log, expected 1"
    tail -n 1 "$setup_log" 2>/dev/null | grep -q "$pattern" ||
        fail "$what: the log's last line lacks \"$pattern\": $(tail -n 1 "$setup_log" 2>/dev/null)"
    [[ "$(snapshot)" == "$before" ]] || fail "$what changed the installed files, the link or the entry"
}
uninstaller=$(winepath -w "$install_dir/Uninstall.exe" 2>/dev/null)
if [[ -s "$install_dir/dicttest.exe" && -x "$setup_driver" ]]; then
    exe=$(winepath -w "$install_dir/dicttest.exe" 2>/dev/null)
    wine "$setup_driver" hold "$exe" >"$work/hold.out" 2>&1 &
    holder=$!
    holders+=("$holder")
    for _ in $(seq 600); do
        grep -q running "$work/hold.out" 2>/dev/null && break
        sleep 0.1
    done
    grep -q running "$work/hold.out" || fail "Lexorin did not start to be held: $(cat "$work/hold.out")"
    refused "the silent reinstall while Lexorin runs" "Lexorin is running" timeout 120 wine "$installer" /S
    refused "the silent uninstall while Lexorin runs" "Lexorin is running" \
        timeout 120 wine "$install_dir/Uninstall.exe" /S "_?=$win_install_dir"
    # As a user runs it: the first process ends at once with 0 (taken as 2 here), its copy later.
    refused "the uninstaller's copy while Lexorin runs" "Lexorin is running" \
        timeout 120 bash -c 'wine "$0" /S && exit 2' "$install_dir/Uninstall.exe"
    timeout 60 wine "$setup_driver" release || fail "cannot release the held Lexorin"
    wait "$holder" || fail "the held Lexorin did not end cleanly: $(cat "$work/hold.out")"
    step "silent runs while Lexorin runs changed nothing"

    # lexorin-lookup.exe waiting for words on standard input: its file is in use too.
    # (A pipe that stays open until this script closes its end.)
    mkfifo "$work/words"
    wine "$install_dir/lexorin-lookup.exe" <"$work/words" >/dev/null 2>&1 &
    holders+=($!)
    exec 7>"$work/words"
    sleep 3
    refused "the silent reinstall while lexorin-lookup.exe runs" "lexorin-lookup.exe is running" \
        timeout 120 wine "$installer" /S
    exec 7>&-
    lookup_status=0
    wait "${holders[-1]}" || lookup_status=$?
    ((lookup_status == 1)) || fail "lexorin-lookup.exe ended with $lookup_status at the end of no words, expected 1"
    step "a silent reinstall while lexorin-lookup.exe runs changed nothing"

    # Interactive: the request to close Lexorin, Retry while it runs, Retry after it ended.
    timeout 240 wine "$setup_driver" retry "$(winepath -w "$installer")" "$exe" ||
        fail "the installer's request to close Lexorin"
    timeout 240 wine "$setup_driver" retry "$uninstaller" "$exe" "_?=$win_install_dir" ||
        fail "the uninstaller's request to close Lexorin"
    step "the requests to close Lexorin"
    [[ -s "$install_dir/dicttest.exe" ]] || fail "dicttest.exe is gone after the cancelled runs"
    timeout 90 wine "$driver" opens "$exe" "$word" || fail "the program did not start after the refused runs"

    # After it ended: a silent reinstall goes through.
    timeout 120 wine "$installer" /S || fail "the silent reinstall after Lexorin ended, status $?"
    step "reinstalled"
fi

# Uninstall. Uninstall.exe copies itself to the temporary folder and ends at once; its copy goes
# on in the background and removes the program's files, the folder and the entry. The checks wait
# until all three are gone (or a minute has passed), so that none runs while the copy still works.
if [[ -s "$install_dir/Uninstall.exe" ]]; then
    timeout 60 wine "$install_dir/Uninstall.exe" /S || fail "the silent uninstall ended with status $?"
    uninstalled() { [[ ! -e "$install_dir" && ! -e "$link" ]] && ! wine reg query "$key" >/dev/null 2>&1; }
    for _ in $(seq 120); do
        uninstalled && break
        sleep 0.5
    done
fi
step "uninstalled"
if [[ -e "$install_dir" ]]; then
    fail "the install folder is left, with: $(cd "$install_dir" && find . -mindepth 1 | tr '\n' ' ')"
fi
[[ ! -e "$link" ]] || fail "the Start-menu link is left"
if wine reg query "$key" >/dev/null 2>&1; then
    fail "the uninstall entry is left"
fi

((status == 0)) && echo "installer: $(basename "$installer"): install, start, uninstall ok"
exit $status
