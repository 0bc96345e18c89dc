#!/usr/bin/env bash
# Checks the portable Windows ZIP: both programs and en.dat in one folder, and the papers that go
# with them: a README, the licence texts themselves (the GPL's whole text, for GCIDE's text in
# en.dat), a copyright file written for this layout, all with Windows' CR LF line ends.
#   windows_zip_test.sh PATH/TO/Lexorin-VERSION-win64.zip
set -euo pipefail

zip=$(realpath "$1")
top=$(basename "$zip" .zip)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $(basename "$zip"): $*" >&2; status=1; }

(cd "$work" && cmake -E tar xf "$zip") || { fail "cannot unpack"; exit 1; }
dir=$work/$top
[[ -d "$dir" ]] || { fail "no folder $top inside"; exit 1; }

files=(dicttest.exe lexorin-lookup.exe en.dat README.txt COPYRIGHT.txt LICENSE.txt GPL-3.txt GFDL-1.3.txt)
for name in "${files[@]}"; do
    [[ -s "$dir/$name" ]] || fail "lacks $name"
done
extra=$(cd "$dir" && find . -mindepth 1 | sed 's|^\./||' | grep -vxF -f <(printf '%s\n' "${files[@]}") || true)
[[ -z "$extra" ]] || fail "holds more than its files: $extra"

# Text files: every line ends in CR LF, the last one too.
for text in "$dir"/*.txt; do
    [[ -f "$text" ]] || continue
    if grep -qv $'\r$' "$text" || [[ "$(tail -c 2 "$text" | od -An -c | tr -d ' ')" != '\r\n' ]]; then
        fail "$(basename "$text") has line ends other than CR LF"
    fi
done

# Each paper, by what it must say (grep -F, line by line: the CR does not matter).
expect() { # expect FILE TEXT WHY
    grep -qF -- "$2" "$dir/$1" 2>/dev/null || fail "$1 lacks \"$2\" ($3)"
}
expect GPL-3.txt "GNU GENERAL PUBLIC LICENSE" "the GPL's own text"
expect GPL-3.txt "Version 3, 29 June 2007" "version 3"
expect GPL-3.txt "END OF TERMS AND CONDITIONS" "the whole text, not a notice"
expect LICENSE.txt "Permission is hereby granted" "the MIT licence of the programs"
expect COPYRIGHT.txt "GPL-3.txt" "points to the GPL's text in the ZIP"
expect COPYRIGHT.txt "LICENSE.txt" "points to the programs' licence in the ZIP"
expect COPYRIGHT.txt "WordNet 3.0 Copyright 2006 by Princeton University" "WordNet's notice goes with every copy"
expect COPYRIGHT.txt "GCIDE" "names the dictionary's second source"
expect COPYRIGHT.txt "Copyright 2000-2011 by Kevin Atkinson" "SCOWL's notice goes with every copy"
expect README.txt "dicttest.exe" "says which program is Lexorin"
expect README.txt "en.dat" "says where the dictionary must lie"
expect README.txt "lexorin-lookup.exe" "says how to look up from the command line"
expect README.txt "F2" "says how to reach the options from the keyboard"
# A Windows user has no Debian paths.
for debian in /usr/share share/lexorin common-licenses; do
    if grep -qF -- "$debian" "$dir"/*.txt; then
        fail "$(grep -lF -- "$debian" "$dir"/*.txt | xargs -n1 basename | tr '\n' ' ')names the Debian path $debian"
    fi
done

((status == 0)) && echo "$(basename "$zip"): files and papers ok"
exit $status
