#!/usr/bin/env python3
"""Writes the text of the installer's licence page: what a user agrees to by installing. It is
made from the papers the source tree keeps, so that it says what they say: the copyright file
(resources/copyright, Debian's machine-readable format) paragraph by paragraph, with who holds
the rights to which files and under which licence, then the full text of every licence kept in
resources/licenses/. Paths of a Debian system mean nothing on Windows: a part of a paragraph
that points to a licence's text under /usr/share/common-licenses is left out (the full texts
follow), and another Debian package's copyright file is named by its package.
    make_licence_page.py SOURCE-FOLDER VERSION OUTPUT"""
import os
import re
import sys

WIDTH = 72


def paragraphs(text):
    """The copyright file's paragraphs, each a list of (field, value lines)."""
    result = []
    for block in text.strip().split("\n\n"):
        fields = []
        for line in block.split("\n"):
            if line.startswith((" ", "\t")) and fields:
                fields[-1][1].append(line[1:])
            else:
                name, _, value = line.partition(":")
                fields.append((name.strip(), [value.strip()] if value.strip() else []))
        result.append(fields)
    return result


def windows_line(line):
    return re.sub(r"/usr/share/doc/([^/\s]+)/copyright", r"the copyright file of Debian's package \1", line)


def parts(lines):
    """A field's continuation lines as parts: " ." on a line of its own separates them."""
    chunks, chunk = [], []
    for line in map(windows_line, lines):
        if line.strip() == ".":
            chunks.append(chunk)
            chunk = []
        else:
            chunk.append(line)
    chunks.append(chunk)
    return [c for c in chunks if c and not any("/usr/share/common-licenses" in line for line in c)]


def heading(text, underline):
    return [text, underline * len(text), ""]


def page(source, version):
    with open(os.path.join(source, "resources", "copyright"), encoding="utf-8") as f:
        copyright_text = f.read()
    out = heading("Lexorin %s: the licences you agree to" % version, "=")
    out += ["Lexorin's programs, dicttest.exe and lexorin-lookup.exe, are under the MIT",
            "licence. The dictionary en.dat holds text from other works and carries",
            "their terms. Who holds the rights to which files, and under which licence,",
            "is set out below; the full text of each licence follows.", ""]
    for fields in paragraphs(copyright_text):
        names = [name for name, _ in fields]
        if "Format" in names:
            continue  # the file's own header: where a Linux system installs what
        if "Files" in names:
            for name, lines in fields:
                if name == "Comment":
                    for chunk in parts(lines):
                        out += chunk + [""]
                else:
                    lines = list(map(windows_line, lines))
                    out += ["%s: %s" % (name, lines[0] if lines else "")] + ["  " + line for line in lines[1:]]
            out.append("")
            continue
        # A licence's own paragraph: its name, then its text.
        name = dict(fields).get("License", [""])[0]
        out += heading("Licence: %s" % name, "-")
        for _, lines in fields:
            for chunk in parts(lines[1:] if _ == "License" else lines):
                out += chunk + [""]
    licences = os.path.join(source, "resources", "licenses")
    for name in sorted(os.listdir(licences)):
        with open(os.path.join(licences, name), encoding="utf-8") as f:
            text = f.read().rstrip("\n")
        out += heading("The full text: %s" % os.path.splitext(name)[0], "-") + text.split("\n") + [""]
    return "\r\n".join(line.rstrip() for line in out) + "\r\n"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    text = page(sys.argv[1], sys.argv[2])
    # Plain ASCII goes as it is; anything else as UTF-8 with its byte-order mark, by which the
    # installer's page knows the encoding.
    data = text.encode("ascii") if text.isascii() else b"\xef\xbb\xbf" + text.encode("utf-8")
    with open(sys.argv[3], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
