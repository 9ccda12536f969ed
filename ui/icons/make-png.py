#!/usr/bin/env python3
"""Draws klichkoplet-32.png: the program's icon at 32 x 32 in 16 colours,
the same picture as klichkoplet.svg, written as a 4-bit palette PNG."""
import math
import struct
import sys
import zlib

# The 16 colours of the classic palette.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, TEAL, RED, YELLOW, WHITE, TRANSPARENT = 0, 6, 9, 11, 15, 8
SIZE = 32


def dist_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def inside_rounded(x, y, lo, hi, r):
    cx = min(max(x, lo + r), hi - r)
    cy = min(max(y, lo + r), hi - r)
    return math.hypot(x - cx, y - cy) <= r


def pixel(x, y):
    px, py = x + 0.5, y + 0.5
    if not inside_rounded(px, py, 0.5, 31.5, 5):
        return TRANSPARENT
    if not inside_rounded(px, py, 1.5, 30.5, 4):
        return BLACK
    letter = [((8, 5), (8, 21)), ((8, 13), (18, 5)), ((8, 13), (18, 21))]
    if any(dist_to_segment(px, py, *a, *b) <= 1.75 for a, b in letter):
        return WHITE
    if math.hypot(px - 24, py - 9) <= 2.5:
        return YELLOW
    if math.hypot(px - 24, py - 9) <= 3.5:
        return BLACK
    wave = 26 - 2.5 * math.sin((px - 4) * math.pi / 8)
    if 4 <= px <= 28 and abs(py - wave) <= 1.2:
        return YELLOW
    wave = 26 + 2.5 * math.sin((px - 4) * math.pi / 8)
    if 4 <= px <= 28 and abs(py - wave) <= 1.0:
        return RED
    return TEAL


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main(path):
    rows = b""
    for y in range(SIZE):
        line = bytearray([0])
        for x in range(0, SIZE, 2):
            line.append(pixel(x, y) << 4 | pixel(x + 1, y))
        rows += bytes(line)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 4, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
    png += chunk(b"tRNS", bytes([255] * TRANSPARENT + [0]))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "klichkoplet-32.png")
