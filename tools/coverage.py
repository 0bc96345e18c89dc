#!/usr/bin/env python3
"""How many running words of English text an en.dat answers.

    tools/coverage.py EN_DAT [TEXT ...] [--misses N]

Every run of letters A-Z/a-z in the text is a word; it is lower-cased, as a reader types it,
and counts as answered when some line of EN_DAT has exactly that headword (the window's
default search: case-sensitive, every class checked). Prints the share of answered words and
the most frequent misses.

Without TEXT, the text is the mix below: licences, manuals and READMEs that Debian ships
and that nobody in this project wrote. "man:NAME" is the manual page NAME rendered by
man(1); a path ending in .gz is read through gzip. A text that is not installed is named on
stderr and left out, so figures are comparable only when the same texts were read.
"""

import argparse
import collections
import gzip
import os
import re
import subprocess
import sys

TEXT_MIX = [
    "/usr/share/common-licenses/GPL-3",
    "/usr/share/common-licenses/LGPL-2.1",
    "/usr/share/common-licenses/Apache-2.0",
    "/usr/share/common-licenses/MPL-2.0",
    "/usr/share/common-licenses/Artistic",
    "/usr/share/doc/bash/README.gz",
    "/usr/share/doc/bash/INTRO.gz",
    "/usr/share/doc/apt/README.md.gz",
    "/usr/share/doc/git/README.md",
    "man:ls",
    "man:cp",
    "man:grep",
    "man:find",
    "man:tar",
    "man:sed",
    "man:apt-get",
    "man:dpkg",
]

WORD = re.compile(r"[A-Za-z]+")


def read_text(name):
    if name.startswith("man:"):
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
        result = subprocess.run(["man", "--nh", "--nj", "-P", "cat", name[4:]], env=env, capture_output=True, text=True)
        if result.returncode != 0:
            return None
        return result.stdout
    if not os.path.exists(name):
        return None
    opener = gzip.open if name.endswith(".gz") else open
    with opener(name, "rt", encoding="utf-8", errors="replace") as text:
        return text.read()


def headwords(dat_path):
    words = set()
    with open(dat_path, "rb") as dat:
        for line in dat:
            fields = line.rstrip(b"\r\n").split(b"\t")
            if len(fields) == 3:
                words.add(fields[0].decode("utf-8", errors="replace"))
    return words


def main():
    parser = argparse.ArgumentParser(description="Share of running words that an en.dat answers.")
    parser.add_argument("dat", help="the data file")
    parser.add_argument("texts", nargs="*", help="text files (default: the built-in mix)")
    parser.add_argument("--misses", type=int, default=40, help="how many of the most frequent misses to list")
    args = parser.parse_args()

    known = headwords(args.dat)
    counts = collections.Counter()
    read = 0
    for name in args.texts or TEXT_MIX:
        text = read_text(name)
        if text is None:
            print(f"coverage.py: not installed, left out: {name}", file=sys.stderr)
            continue
        read += 1
        counts.update(word.lower() for word in WORD.findall(text))
    total = sum(counts.values())
    if total == 0:
        sys.exit("coverage.py: no words read")
    answered = sum(n for word, n in counts.items() if word in known)
    misses = [(n, word) for word, n in counts.items() if word not in known]
    misses.sort(key=lambda item: (-item[0], item[1]))
    print(f"{read} texts, {total} running words, {len(counts)} distinct")
    print(f"answered: {answered} of {total} = {100.0 * answered / total:.1f} %")
    print(f"distinct words answered: {len(counts) - len(misses)} of {len(counts)}")
    print("most frequent misses: " + ", ".join(f"{word} {n}" for n, word in misses[: args.misses]))


if __name__ == "__main__":
    main()
