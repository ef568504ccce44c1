#!/usr/bin/env python3
"""Draws the pictures of the page dialogs' places and of the common pages list, on grey
RGB(192, 192, 192), their mask colour:

  52.png    five 32 x 32 cells: 0 the user's layouts (a page split into cells), 1 the layouts
            that come with the program (the same, with a seal), 2 the recent pages and the pane
            modes (a clock before a page), 3 the user's pages (a page with lines), 4 the
            favourites (a star)
  1001.png  five 16 x 16 cells for the chosen common pages: 0 a page, 1 a page selected,
            2 a folder closed, 3 a folder open, 4 a page with a star
  1055.png  the pane modes 1..16 of the new page dialog, 32 x 32 each: the settings wizard's
            20 x 20 mode pictures (8438.png, magenta their mask colour) scaled up

usage: python3 resources/bitmaps/draw-place-pictures.py [FOLDER]
  FOLDER  where the two files go (default: the folder of this script)
"""
import math
import os
import struct
import sys
import zlib

MASK = (192, 192, 192)
INK = (64, 64, 64)
PAPER = (255, 255, 255)
FOLD = (210, 210, 210)
LINE = (110, 110, 110)
BLUE = (40, 90, 200)
LIGHTBLUE = (160, 195, 240)
GREEN = (30, 140, 60)
RED = (200, 40, 40)
STAR = (245, 190, 30)
STAR_EDGE = (170, 110, 10)
FOLDER = (236, 196, 80)
FOLDER_EDGE = (150, 110, 20)
FOLDER_OPEN = (250, 220, 120)


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[MASK] * width for _ in range(height)]

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def rect(self, x0, y0, x1, y1, edge, inside=None):
        if inside is not None:
            self.fill(x0, y0, x1, y1, inside)
        self.fill(x0, y0, x1, y0, edge)
        self.fill(x0, y1, x1, y1, edge)
        self.fill(x0, y0, x0, y1, edge)
        self.fill(x1, y0, x1, y1, edge)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.dot(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.dot(x, y, c)

    def polygon(self, pts, c):
        # Even-odd fill at pixel centres.
        for y in range(self.h):
            yc = y + 0.5
            xs = []
            for (xa, ya), (xb, yb) in zip(pts, pts[1:] + pts[:1]):
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(self.w):
                    if a <= x + 0.5 <= b:
                        self.dot(x, y, c)

    def outline(self, pts, c):
        for (xa, ya), (xb, yb) in zip(pts, pts[1:] + pts[:1]):
            self.line(round(xa), round(ya), round(xb), round(yb), c)


def page(cv, x0, y0, x1, y1, fold):
    """A sheet with its top-right corner folded over."""
    cv.fill(x0, y0, x1 - fold, y1, PAPER)
    cv.fill(x0, y0 + fold, x1, y1, PAPER)
    for i in range(fold + 1):
        cv.fill(x1 - fold + i, y0 + i, x1 - fold + i, y0 + i, INK)
    cv.fill(x1 - fold, y0, x1 - fold, y0 + fold, INK)
    cv.fill(x1 - fold, y0 + fold, x1, y0 + fold, INK)
    for i in range(1, fold):
        cv.fill(x1 - fold + 1, y0 + i, x1 - fold + i - 1, y0 + i, FOLD)
    cv.fill(x0, y0, x1 - fold, y0, INK)
    cv.fill(x0, y1, x1, y1, INK)
    cv.fill(x0, y0, x0, y1, INK)
    cv.fill(x1, y0 + fold, x1, y1, INK)


def star(cv, cx, cy, outer, inner, fill=STAR, edge=STAR_EDGE):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    cv.polygon(pts, fill)
    cv.outline(pts, edge)


def layout(cv, ox):
    cv.rect(ox + 3, 5, ox + 28, 26, INK, PAPER)
    cv.fill(ox + 4, 6, ox + 27, 9, BLUE)
    cv.fill(ox + 15, 10, ox + 15, 25, INK)
    cv.fill(ox + 16, 17, ox + 27, 17, INK)
    cv.fill(ox + 5, 12, ox + 13, 23, LIGHTBLUE)
    for x in range(ox + 6, ox + 13, 2):
        cv.fill(x, 23 - (x * 7) % 9, x, 23, BLUE)
    cv.line(ox + 17, 15, ox + 21, 12, GREEN)
    cv.line(ox + 21, 12, ox + 26, 14, GREEN)
    for y in (19, 21, 23):
        cv.fill(ox + 17, y, ox + 26, y, LINE)


def draw_large(folder):
    cell, cells = 32, 5
    cv = Canvas(cell * cells, cell)
    # 0: the user's layouts.
    layout(cv, 0)
    # 1: the program's layouts, sealed.
    layout(cv, cell)
    cv.disc(cell + 24, 24, 6, RED)
    cv.disc(cell + 24, 24, 3, (240, 120, 120))
    cv.fill(cell + 21, 29, cell + 22, 31, RED)
    cv.fill(cell + 26, 29, cell + 27, 31, RED)
    # 2: recent: a clock over a page.
    ox = 2 * cell
    page(cv, ox + 10, 3, ox + 28, 28, 5)
    for y in (12, 16, 20, 24):
        cv.fill(ox + 13, y, ox + 25, y, LINE)
    cv.disc(ox + 10, 20, 9, INK)
    cv.disc(ox + 10, 20, 7, PAPER)
    cv.line(ox + 10, 20, ox + 10, 15, INK)
    cv.line(ox + 10, 20, ox + 14, 22, BLUE)
    # 3: the user's pages: a page with lines and a chart.
    ox = 3 * cell
    page(cv, ox + 6, 2, ox + 25, 29, 6)
    cv.fill(ox + 9, 11, ox + 22, 11, BLUE)
    for y in (14, 17, 20):
        cv.fill(ox + 9, y, ox + 22, y, LINE)
    cv.line(ox + 9, 26, ox + 13, 23, GREEN)
    cv.line(ox + 13, 23, ox + 17, 25, GREEN)
    cv.line(ox + 17, 25, ox + 22, 22, GREEN)
    # 4: the favourites.
    star(cv, 4 * cell + 16, 16.5, 14, 6)
    write_png(os.path.join(folder, "52.png"), cv.px)


def draw_small(folder):
    cell, cells = 16, 5
    cv = Canvas(cell * cells, cell)

    def small_page(ox, selected):
        page(cv, ox + 3, 1, ox + 12, 14, 3)
        if selected:
            cv.fill(ox + 4, 5, ox + 11, 13, LIGHTBLUE)
        for y in (6, 8, 10, 12):
            cv.fill(ox + 5, y, ox + 10, y, BLUE if selected else LINE)

    small_page(0, False)
    small_page(cell, True)
    ox = 2 * cell
    cv.fill(ox + 1, 3, ox + 6, 3, FOLDER_EDGE)
    cv.rect(ox + 1, 4, ox + 14, 13, FOLDER_EDGE, FOLDER)
    ox = 3 * cell
    cv.fill(ox + 1, 3, ox + 6, 3, FOLDER_EDGE)
    cv.rect(ox + 1, 4, ox + 13, 13, FOLDER_EDGE, FOLDER)
    cv.polygon([(ox + 3.5, 7.5), (ox + 15.5, 7.5), (ox + 13.5, 13.5), (ox + 1.5, 13.5)], FOLDER_OPEN)
    cv.outline([(ox + 3, 7), (ox + 15, 7), (ox + 13, 13), (ox + 1, 13)], FOLDER_EDGE)
    small_page(4 * cell, False)
    star(cv, 4 * cell + 11, 10.5, 5, 2.2)
    write_png(os.path.join(folder, "1001.png"), cv.px)


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"draw-place-pictures: {path} is not a PNG file")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 2 or interlace != 0:
                sys.exit(f"draw-place-pictures: {path} is not an 8-bit RGB picture")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * 3:x * 3 + 3]) for x in range(width)])
        prev = line
    return rows


def draw_modes(folder):
    src, size, modes = 20, 32, 16
    old = read_png(os.path.join(folder, "8438.png"))
    if len(old) != src or len(old[0]) < modes * src:
        sys.exit("draw-place-pictures: 8438.png must hold sixteen 20 x 20 pictures")
    px = [[MASK] * (modes * size) for _ in range(size)]
    for m in range(modes):
        for y in range(size):
            for x in range(size):
                c = old[y * src // size][m * src + x * src // size]
                px[y][m * size + x] = MASK if c == (255, 0, 255) else c
    write_png(os.path.join(folder, "1055.png"), px)


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) > 2 or (len(sys.argv) == 2 and sys.argv[1] in ("-h", "--help")):
        print(__doc__.strip())
        sys.exit(0 if len(sys.argv) == 2 else 2)
    folder = sys.argv[1] if len(sys.argv) == 2 else os.path.dirname(os.path.abspath(__file__))
    draw_large(folder)
    draw_small(folder)
    draw_modes(folder)


if __name__ == "__main__":
    main()
