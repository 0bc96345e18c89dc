#!/usr/bin/env bash
# Checks the version information that Explorer's properties sheet and installers read from a
# Windows program: the fixed versions and every string of its string block, as windres decompiles
# them from the linked executable. By default the strings are dicttest.exe's, whose papers keep
# InternalName, LegalTrademarks, OriginalFilename and Comments present and empty; KEY=VALUE
# arguments name another program's strings.
#   version_resource_test.sh WINDRES PATH/TO/PROGRAM.exe [KEY=VALUE...]
set -euo pipefail

windres=$1
exe=$2
shift 2
rc=$("$windres" -i "$exe" -O rc) || { echo "FAIL: windres cannot read $exe" >&2; exit 1; }
rc=$(sed 's/^ *VALUE/VALUE/' <<<"$rc")

declare -A strings=(
    [Comments]=""
    [FileDescription]="Lexorin"
    [FileVersion]="1.0.0.0"
    [InternalName]=""
    [LegalTrademarks]=""
    [OriginalFilename]=""
    [ProductName]="Lexorin"
    [ProductVersion]="1.0.0.0"
)
for setting in "$@"; do
    key=${setting%%=*}
    [[ -n "${strings[$key]+x}" ]] || { echo "version_resource_test.sh: no string $key" >&2; exit 2; }
    strings[$key]=${setting#*=}
done

# Each line that the decompiled script must hold, as windres writes it.
expected=(
    ' FILEVERSION 1, 0, 0, 0'
    ' PRODUCTVERSION 1, 0, 0, 0'
    ' FILEOS 0x4'
    ' FILETYPE 0x1'
    'VALUE "Translation", 0x409, 1252'
)
for key in "${!strings[@]}"; do
    expected+=("VALUE \"$key\", \"${strings[$key]}\"")
done
status=0
for line in "${expected[@]}"; do
    if ! grep -qxF -- "$line" <<<"$rc"; then
        echo "FAIL: $(basename "$exe")'s version resource lacks: $line" >&2
        status=1
    fi
done
# Nothing beyond the expected strings.
count=$(grep -c '^VALUE "[A-Za-z]*", "' <<<"$rc" || true)
if ((count != ${#strings[@]})); then
    echo "FAIL: $(basename "$exe")'s version resource holds $count strings, expected ${#strings[@]}" >&2
    status=1
fi
((status == 0)) && echo "$(basename "$exe"): version resource ok"
exit $status
