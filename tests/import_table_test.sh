#!/usr/bin/env bash
# Checks that Windows executables import only Windows' own DLLs, so that each runs on its own
# without a run-time DLL beside it (libstdc++, libgcc, libwinpthread would show up here).
#   import_table_test.sh OBJDUMP EXE...
set -euo pipefail

objdump=$1
shift
# Windows' own libraries, in lower case; the api-ms-win-* sets are matched by prefix.
allowed=" kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll dwmapi.dll uxtheme.dll"
allowed+=" msvcrt.dll ucrtbase.dll advapi32.dll shell32.dll ole32.dll oleaut32.dll shlwapi.dll"
allowed+=" ws2_32.dll bcrypt.dll ntdll.dll version.dll imm32.dll oleacc.dll "
status=0
for exe in "$@"; do
    dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | tr -d '\r')
    [[ -n "$dlls" ]] || { echo "FAIL: $exe: no import table found" >&2; status=1; continue; }
    for dll in $dlls; do
        if [[ "$allowed" != *" $dll "* && "$dll" != api-ms-win-* ]]; then
            echo "FAIL: $(basename "$exe") imports $dll, which is not part of Windows" >&2
            status=1
        fi
    done
    echo "$(basename "$exe"): $(tr '\n' ' ' <<<"$dlls")"
done
exit $status
