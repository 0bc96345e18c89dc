#!/usr/bin/env python3
"""Writes the hand-made seeds of the fuzz targets into fuzz/corpus/. The committed corpus holds
them merged with what campaigns found and minimised (fuzz/run.sh --merge), under hashed names."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def load(name, body, chunking=7, read_fails=False, close_fails=False, fail_at=0):
    header = bytes([chunking, (1 if read_fails else 0) | (2 if close_fails else 0)]) + struct.pack("<H", fail_at)
    write("load_dictionary", name, header + body)


entry = b"apple\tNoun\ta fruit\n"
load("entry", entry)
load("entry-bytewise", entry, chunking=0)
load("crlf", b"apple\tNoun\ta fruit\r\npear\tNoun\tanother\r\n", chunking=2)
load("cr-inside", b"ap\rple\tNoun\tx\n\r\r", chunking=3)
load("empty-lines", b"a\tb\tc\n\n\nd\te\tf", chunking=4)
load("tab-counts", b"none\none\ttab\nthree\t\t\ttabs\n\t\t\na\t\t\n", chunking=5)
load("bom", b"\xef\xbb\xbfapple\tNoun\tx\n", chunking=1)
load("eof-mark", b"a\tb\tc\nd\te\x1af\tg\th\n", chunking=6)
load("nul", b"a\x00b\tN\x00\td\x00\n\x00\x00\x00\n")
load("four-byte", "\U0001F600\tNoun\t\U00010000\U0010FFFF\n".encode(), chunking=1)
load("ill-formed", b"\x80\xbf\tN\t\xc0\xaf\xe0\x80\xbf\xed\xa0\x80\xf4\x90\x80\x80\xfe\xff\n"
                   b"a\xf1\x80\x80\xe1\x80\xc2b\x80c\x80\xbfd\t\xe2\x82\tx\xf0\x9f\x98\n\xc3\r\xa9\t\t\xc3", chunking=2)
load("read-fails", b"one\tN\td\ntwo\tN\td\nthree\tN\td\n", chunking=3, read_fails=True, fail_at=20)
load("close-fails", entry * 3, chunking=5, close_fails=True)
load("long-line", b"w\tN\t" + ("d\u00e9f\u20ac " * 600).encode() + b"\n" + entry, chunking=6)


def split(name, delimiter, text):
    write("split_at_char", name, struct.pack("<H", delimiter) + text.encode("utf-16-le"))


split("tabs", 9, "a\tb\tc")
split("empty", 9, "")
split("only-tab", 9, "\t")
split("edges", 9, "\ta\t\tb\t")
split("case", ord("A"), "aAa")
split("controls", 9, "x\r\n\x00y\tz")
split("surrogate-delimiter", 0xD83D, "\U0001F600a\U0001F600")


def direct(name, body, queries, ignore_case=False, classes=0x7FF, filler=None, read_fails=False,
           close_fails=False, fail_at=0, chunk=7, first_line=0, damaged=False):
    """queries: (mode, a, b) triples, see fuzz/direct_lookup_fuzz.cpp. damaged: the index image
    is damaged at fail_at."""
    flags = (1 if ignore_case else 0) | (2 if read_fails else 0) | (4 if close_fails else 0) | (8 if damaged else 0)
    flags |= chunk << 4
    header = bytes([flags]) + struct.pack("<H", classes) + bytes([first_line])
    header += struct.pack("<H", fail_at) + bytes([len(queries) - 1, filler or 0])
    target = "direct_lookup" if filler is None else "direct_lookup_capacity"
    write(target, name, header + b"".join(bytes(q) for q in queries) + body)


words = b"cat\tNoun\ta small feline\r\nCat\tNoun\ta tractor\ncat\tverb\tto hoist\n\tInterjection\tempty\n"
direct("headwords", words, [(0, 0, 0), (0, 1, 0)])
direct("ignore-case", words, [(1, 0, 0x05), (0, 3, 0)], ignore_case=True)
direct("one-class", words, [(0, 0, 0)], classes=1 << 10)
direct("cr-inside", b"ap\rple\tNoun\tjoined\n\rapple\tNoun\tled by CR\napple\r\tNoun\tbefore TAB\n",
       [(0, 0, 0), (1, 0, 0xFF)])
direct("bom", b"\xef\xbb\xbfbom\tNoun\tmarked\nbom\tNoun\tplain\n", [(0, 0, 0), (0, 1, 0), (2, 3, 3)])
direct("eof-mark", b"end\tNoun\tcut\x1a here\nend\tNoun\tafter\n", [(0, 0, 0)])
direct("nul", b"a\x00b\tNoun\td\x00\n\x00\tVerb\tx\n", [(0, 0, 0), (0, 1, 0)])
direct("ill-formed", b"bad\xff\tNoun\tx\nbad\xef\xbf\xbd\tNoun\ty\n\xed\xa0\x80\tNoun\tz\n", [(2, 0, 4), (0, 2, 0), (3, 0, 2)])
direct("hostile-queries", words, [(4, 0, 0), (4, 1, 0), (4, 3, 0), (4, 4, 0)])
direct("many-tabs", b"a\tNoun\tb\tc\na\t\t\na\tNoun\t\n", [(2, 0, 1)])
direct("read-fails", words * 3, [(0, 0, 0)], read_fails=True, fail_at=40, chunk=3)
direct("close-fails", words, [(0, 0, 0)], close_fails=True)
direct("last-slot", b"last\tNoun\tthe last slot\n", [(0, 0, 0)], filler=6)
direct("past-the-table", b"in\tNoun\tlast slot\nout\tNoun\tpast\n", [(2, 0, 2), (2, 18, 3)], filler=6)
direct("past-the-table-close-fails", b"in\tNoun\tx\nout\tNoun\ty", [(2, 0, 2)], filler=6, close_fails=True)
direct("read-fails-past-the-table", b"in\tNoun\tx\nout\tNoun\ty\n", [(2, 0, 2)], filler=6, read_fails=True, fail_at=11, chunk=0)
# The filler's 383,735 lines end with the last byte of the readers' second full read.
direct("past-the-table-at-a-full-read", b"out\tNoun\tpast\n", [(2, 0, 3)], filler=7, first_line=1)
direct("last-slot-at-a-full-read", b"in\tNoun\tx\nout\tNoun\ty\n", [(2, 0, 2)], filler=6, first_line=19)
# A damaged index image: its header, its buckets, an entry's start and an entry's tag.
for name, at in (("damaged-header", 20), ("damaged-buckets", 100), ("damaged-entry-start", 96 + 72 + 16),
                 ("damaged-entry-tag", 96 + 72 + 12)):
    direct(name, words * 2, [(0, 0, 0), (1, 1, 0x0F)], damaged=True, fail_at=at)
