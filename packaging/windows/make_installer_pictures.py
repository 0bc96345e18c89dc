#!/usr/bin/env python3
"""Draws the installer's pictures from Lexorin's icon (resources/make_icon.py draws it):
welcome.bmp, 164 by 314 pixels, the side picture of the first and last pages, and header.bmp,
150 by 57, the picture at the right of every other page's header. Both are 24-bit BMP files, as
the installer's pages take them.
    make_installer_pictures.py OUTPUT-FOLDER"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources"))
import make_icon  # noqa: E402

TEAL = (0.13, 0.47, 0.56)   # the icon's square at its top
PAPER = (0.97, 0.95, 0.90)  # the icon's pages
WHITE = (1.0, 1.0, 1.0)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def canvas(width, height, background):
    """Rows of (r, g, b) in 0..1, top row first; background(x, y) gives each pixel."""
    return [[background(x, y) for x in range(width)] for y in range(height)]


def put_icon(pixels, size, left, top):
    """Lays the icon, drawn at size pixels, over the canvas by its alpha."""
    for y, row in enumerate(make_icon.render(size)):
        for x in range(size):
            r, g, b, a = (c / 255 for c in row[4 * x:4 * x + 4])
            pixels[top + y][left + x] = mix(pixels[top + y][left + x], (r, g, b), a)


def bmp(pixels):
    """A 24-bit bottom-up BMP file of the rows."""
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) // 4 * 4
    body = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes(min(255, round(c * 255)) for c in (b, g, r))
        body += line + bytes(stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(body), 0, 0, 14 + len(header)) + header + bytes(body)


def welcome():
    # Paper fading into the icon's teal towards the foot, the icon large near the top.
    width, height = 164, 314
    pixels = canvas(width, height, lambda x, y: mix(PAPER, TEAL, max(0.0, (y - 170) / (height - 170)) ** 1.5))
    put_icon(pixels, 128, (width - 128) // 2, 28)
    return pixels


def header():
    # White as the header is, the icon at its right end.
    width, height = 150, 57
    pixels = canvas(width, height, lambda x, y: WHITE)
    put_icon(pixels, 48, width - 48 - 6, (height - 48) // 2)
    return pixels


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, draw in (("welcome.bmp", welcome), ("header.bmp", header)):
        with open(os.path.join(sys.argv[1], name), "wb") as f:
            f.write(bmp(draw()))


if __name__ == "__main__":
    main()
