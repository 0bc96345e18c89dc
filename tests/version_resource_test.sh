#!/usr/bin/env bash
# Checks the version information that Explorer's properties sheet and installers read from
# dicttest.exe: the fixed versions and every string of its string block, as windres decompiles
# them from the linked executable. The program's papers keep InternalName, LegalTrademarks,
# OriginalFilename and Comments present and empty.
#   version_resource_test.sh WINDRES PATH/TO/dicttest.exe
set -euo pipefail

windres=$1
exe=$2
rc=$("$windres" -i "$exe" -O rc) || { echo "FAIL: windres cannot read $exe" >&2; exit 1; }
rc=$(sed 's/^ *VALUE/VALUE/' <<<"$rc")

# Each line that the decompiled script must hold, as windres writes it.
expected=(
    ' FILEVERSION 1, 0, 0, 0'
    ' PRODUCTVERSION 1, 0, 0, 0'
    ' FILEOS 0x4'
    ' FILETYPE 0x1'
    'VALUE "Comments", ""'
    'VALUE "FileDescription", "Lexorin"'
    'VALUE "FileVersion", "1.0.0.0"'
    'VALUE "InternalName", ""'
    'VALUE "LegalTrademarks", ""'
    'VALUE "OriginalFilename", ""'
    'VALUE "ProductName", "Lexorin"'
    'VALUE "ProductVersion", "1.0.0.0"'
    'VALUE "Translation", 0x409, 1252'
)
status=0
for line in "${expected[@]}"; do
    if ! grep -qxF -- "$line" <<<"$rc"; then
        echo "FAIL: $(basename "$exe")'s version resource lacks: $line" >&2
        status=1
    fi
done
((status == 0)) && echo "$(basename "$exe"): version resource ok"
exit $status
