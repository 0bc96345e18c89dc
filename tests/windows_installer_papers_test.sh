#!/usr/bin/env bash
# The installer's papers as the build makes them: the licence page holds the terms of every
# paragraph of resources/copyright and the full text of every licence in resources/licenses (a
# licence added there shows up with no other change), and no Debian path; the pictures are 24-bit
# BMP files of the sizes the installer's pages take, drawn with the icon's colours.
#   windows_installer_papers_test.sh PYTHON SOURCE-FOLDER BUILT-PAPERS-FOLDER
set -euo pipefail

python=$1
source=$(realpath "$2")
built=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: installer papers: $*" >&2; status=1; }

# holds PAGE FILE: the page holds the file's whole text, line for line (CR LF on the page).
holds() {
    "$python" - "$1" "$2" <<'PY' || return 1
import sys
page = open(sys.argv[1], encoding="utf-8-sig").read().replace("\r\n", "\n")
text = "\n".join(line.rstrip() for line in open(sys.argv[2], encoding="utf-8").read().strip("\n").split("\n"))
sys.exit(0 if text in page else 1)
PY
}

check_page() { # check_page PAGE SOURCE-TREE
    local page=$1 tree=$2 name
    grep -q $'\r$' "$page" || fail "$(basename "$page") has no CR LF line ends"
    for licence in "$tree"/resources/licenses/*; do
        holds "$page" "$licence" || fail "$(basename "$page") lacks the full text of $(basename "$licence")"
    done
    while read -r name; do
        grep -qF "Licence: $name" "$page" || fail "$(basename "$page") lacks the licence $name of the copyright file"
    done < <(sed -n 's/^License: \([^ ]*\)$/\1/p' "$tree/resources/copyright")
    grep -qF "Permission is hereby granted" "$page" || fail "$(basename "$page") lacks the programs' MIT terms"
    grep -qF "WordNet 3.0 Copyright 2006 by Princeton University" "$page" || fail "$(basename "$page") lacks WordNet's notice"
    if grep -q "/usr/share" "$page"; then
        fail "$(basename "$page") names a Debian path: $(grep -m1 "/usr/share" "$page")"
    fi
}

check_page "$built/licence.txt" "$source"

# A licence text added beside the others, with its paragraph in the copyright file: on the page.
mkdir -p "$work/tree/resources"
cp -r "$source/resources/licenses" "$work/tree/resources/"
cp "$source/resources/copyright" "$work/tree/resources/"
printf 'EXAMPLE FREE DOCUMENTATION LICENSE\nVersion 1.3, an example\n\nAny text, kept whole.\n' \
    >"$work/tree/resources/licenses/Example-1.3.txt"
printf '\nLicense: Example-1.3+\n Text of the example notice.\n .\n On Debian systems, see /usr/share/common-licenses/Example-1.3.\n' \
    >>"$work/tree/resources/copyright"
"$python" "$source/packaging/windows/make_licence_page.py" "$work/tree" 9.9 "$work/page.txt" ||
    fail "make_licence_page.py failed on a tree with one more licence"
check_page "$work/page.txt" "$work/tree"
grep -qF "Text of the example notice." "$work/page.txt" || fail "the added licence's notice is not on the page"

# The pictures: size, depth, and the icon's amber lens among their pixels.
"$python" - "$built/welcome.bmp" 164 314 "$built/header.bmp" 150 57 <<'PY' || status=1
import struct, sys
ok = True
for path, width, height in zip(sys.argv[1::3], sys.argv[2::3], sys.argv[3::3]):
    data = open(path, "rb").read()
    w, h, _, bits = struct.unpack_from("<iiHH", data, 18)
    if data[:2] != b"BM" or (w, h, bits) != (int(width), int(height), 24):
        print("FAIL: installer papers: %s is %sx%s, %s bits; expected %sx%s, 24" % (path, w, h, bits, width, height))
        ok = False
        continue
    offset = struct.unpack_from("<I", data, 10)[0]
    stride = (w * 3 + 3) // 4 * 4
    amber = sum(1 for y in range(h) for x in range(w)
                if (lambda b, g, r: r > 230 and 160 < g < 215 and b < 90)(*data[offset + y * stride + 3 * x:offset + y * stride + 3 * x + 3]))
    if amber < 20:
        print("FAIL: installer papers: %s shows no icon (%d amber pixels)" % (path, amber))
        ok = False
sys.exit(0 if ok else 1)
PY

((status == 0)) && echo "installer papers: licence page and pictures ok"
exit $status
