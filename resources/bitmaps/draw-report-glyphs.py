#!/usr/bin/env python3
"""Draws bitmap 75, the trade grids' glyphs: six 12 x 12 cells side by side on magenta (their
mask colour): an empty check box, a ticked check box, a collapsed tree sign (plus), an expanded
one (minus), and the empty and the ticked check box of a cell that takes no click (greyed).

usage: resources/bitmaps/draw-report-glyphs.py [FOLDER]
  FOLDER  where 75.png goes (default: the folder of this script)
"""
import os
import struct
import sys
import zlib

CELL = 12
MASK = (255, 0, 255)
FRAME = (112, 112, 112)
FACE = (255, 255, 255)
INK = (0, 0, 0)
DISABLED_FACE = (224, 224, 224)
DISABLED_INK = (128, 128, 128)
SIGN_FRAME = (128, 128, 128)


def check_box(ticked, enabled=True):
    face, ink = (FACE, INK) if enabled else (DISABLED_FACE, DISABLED_INK)
    px = [[MASK] * CELL for _ in range(CELL)]
    for y in range(CELL):
        for x in range(CELL):
            edge = x in (0, CELL - 1) or y in (0, CELL - 1)
            px[y][x] = FRAME if edge else face
    if ticked:
        # Down from the left third, then up to the top right, two pixels thick.
        for x, y in ((3, 5), (4, 6), (5, 7), (6, 6), (7, 5), (8, 4), (9, 3)):
            px[y][x] = px[y + 1][x] = ink
    return px


def tree_sign(plus):
    px = [[MASK] * CELL for _ in range(CELL)]
    lo, hi = 1, 10  # a 9 x 9 box in the middle of the cell
    for y in range(lo, hi + 1):
        for x in range(lo, hi + 1):
            edge = x in (lo, hi) or y in (lo, hi)
            px[y][x] = SIGN_FRAME if edge else FACE
    mid = (lo + hi) // 2
    for i in range(lo + 2, hi - 1):
        px[mid][i] = INK
        if plus:
            px[i][mid] = INK
    return px


def png(rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    cells = [check_box(False), check_box(True), tree_sign(True), tree_sign(False),
             check_box(False, False), check_box(True, False)]
    rows = [sum((cell[y] for cell in cells), []) for y in range(CELL)]
    with open(os.path.join(folder, "75.png"), "wb") as f:
        f.write(png(rows))


if __name__ == "__main__":
    main()
