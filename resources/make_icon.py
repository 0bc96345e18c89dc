#!/usr/bin/env python3
"""Draws the application icon: an open book under an amber magnifying glass on a rounded
teal square. Writes lexorin-16/32/48/128.png (RGBA) and lexorin.ico (the four sizes, largest
first, 32-bit with alpha) beside this script. Standard library only; rerun after a change to the
drawing and commit the results."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = (128, 48, 32, 16)
SAMPLES = 4  # per axis, for antialiasing


def rounded_rect(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_polygon(x, y, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy))


LEFT_PAGE = [(0.15, 0.40), (0.49, 0.46), (0.49, 0.84), (0.15, 0.78)]
RIGHT_PAGE = [(0.51, 0.46), (0.85, 0.40), (0.85, 0.78), (0.51, 0.84)]
LENS = (0.62, 0.33)


def colour_at(x, y):
    """The colour (r, g, b, a), 0..1, of one sample point in the unit square."""
    if not rounded_rect(x, y, 0.04, 0.04, 0.96, 0.96, 0.2):
        return (0.0, 0.0, 0.0, 0.0)
    t = (y - 0.04) / 0.92
    colour = (0.13 + 0.02 * t, 0.47 - 0.18 * t, 0.56 - 0.2 * t, 1.0)
    on_left = in_polygon(x, y, LEFT_PAGE)
    on_right = in_polygon(x, y, RIGHT_PAGE)
    if on_left or on_right:
        colour = (0.97, 0.95, 0.90, 1.0)
        # ruled lines of text on the pages, following the pages' slant
        x0 = 0.19 if on_left else 0.55
        if x0 <= x <= x0 + 0.26:
            slope = 0.06 / 0.34 * (1 if on_left else -1)
            base = 0.47 + (x - 0.15) * slope if on_left else 0.53 + (x - 0.51) * slope
            for k in range(4):
                if abs(y - (base + 0.07 * k)) < 0.012:
                    colour = (0.55, 0.58, 0.62, 1.0)
    lx, ly = LENS
    d = math.hypot(x - lx, y - ly)
    if d < 0.125:
        colour = tuple(c * 0.55 + 0.45 for c in colour[:3]) + (1.0,)
    handle = segment_distance(x, y, lx + 0.12, ly + 0.12, lx + 0.27, ly + 0.27)
    if 0.125 <= d <= 0.175 or (handle < 0.045 and d > 0.15):
        colour = (1.0, 0.76, 0.22, 1.0)
    return colour


def render(size):
    rows = []
    step = 1.0 / (size * SAMPLES)
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = colour_at((px * SAMPLES + sx + 0.5) * step,
                                           (py * SAMPLES + sy + 0.5) * step)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                rgb = [min(255, round(c / acc[3] * 255)) for c in acc[:3]]
            else:
                rgb = [0, 0, 0]
            row += bytes(rgb + [round(alpha * 255)])
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dib(size, rows):
    """A 32-bit BGRA bitmap with its AND mask, as an icon image stores it (bottom-up)."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):
        for i in range(0, len(row), 4):
            r, g, b, a = row[i:i + 4]
            pixels += bytes((b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_row)
        for px in range(size):
            if row[px * 4 + 3] == 0:
                bits[px // 8] |= 0x80 >> (px % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def main():
    images = []
    for size in SIZES:
        rows = render(size)
        data = png(size, rows)
        with open(os.path.join(HERE, "lexorin-%d.png" % size), "wb") as f:
            f.write(data)
        images.append((size, data if size >= 128 else dib(size, rows)))
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for size, data in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        body += data
    with open(os.path.join(HERE, "lexorin.ico"), "wb") as f:
        f.write(directory + body)


if __name__ == "__main__":
    main()
