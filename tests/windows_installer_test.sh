#!/usr/bin/env bash
# The Windows installer under wine, as a user without administrator rights meets it: its version
# and icon, a silent install, the installed program started from its folder (no error box with
# its en.dat, WORD lists something, exit code 0 after WM_CLOSE), a silent uninstall, and then
# nothing left: no install folder, no Start-menu link, no uninstall entry.
#   windows_installer_test.sh PATH/TO/Lexorin-VERSION-win64.exe PATH/TO/win32_driver.exe [WORD]
# Uses $DISPLAY when set, else starts Xvfb; $WINEPREFIX when set, else a fresh prefix of its own.
# Exit status 77 when wine cannot start there: nothing was tried.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/xvfb.sh"

installer=$(realpath "$1")
driver=$(realpath "$2")
word=${3:-cat}
work=$(mktemp -d)
xvfb_pid=""
own_prefix=""
cleanup() {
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

# Uninstall. Uninstall.exe copies itself to the temporary folder and ends at once; its copy
# removes Uninstall.exe as one of its last steps, and the folder and the entry right after.
if [[ -s "$install_dir/Uninstall.exe" ]]; then
    timeout 60 wine "$install_dir/Uninstall.exe" /S || fail "the silent uninstall ended with status $?"
    for _ in $(seq 600); do
        [[ -e "$install_dir/Uninstall.exe" ]] || break
        sleep 0.1
    done
    for _ in $(seq 30); do
        [[ -e "$install_dir" ]] || break
        sleep 0.1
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
