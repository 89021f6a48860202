#!/usr/bin/env python3
"""Writes the program's pictures as 16-colour PNG files beside this script.

go.png        Go! button: two 18 x 19 images side by side (normal, disabled)
portrait.png  Portrait button: two 18 x 18 images side by side (normal, disabled)
icon.png      window icon, 32 x 32
and the same icon at every size of the desktop's icon theme, as
data/icons/hicolor/<size>x<size>/apps/<desktop id>.png

Run it again after changing a drawing; the PNG files are kept in the repository.
"""
import math
import os
import struct
import zlib

# The sixteen colours; index 13 is the see-through background of the button images.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
CLEAR, BLACK, GREEN, GREY, SILVER, RED, LIME, BLUE, WHITE, NAVY = 13, 0, 2, 8, 7, 9, 10, 12, 15, 4

DESKTOP_ID = 'org.quorvane.Quorvane'
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

KEY = {'.': CLEAR, 'K': BLACK, 'G': GREEN, 'L': LIME, 'W': WHITE, 'R': RED, 'B': BLUE,
       'S': SILVER, 'D': GREY}

GO = """
..................
..................
.........K........
.........KK.......
.........KLK......
.........KLGK.....
.KKKKKKKKKLGGK....
.KLLLLLLLLLGGGK...
.KLGGGGGGGGGGGGK..
.KLGGGGGGGGGGGGGK.
.KLGGGGGGGGGGGGK..
.KGGGGGGGGGGGGK...
.KKKKKKKKKGGGK....
.........KGGK.....
.........KGK......
.........KK.......
.........K........
..................
..................
"""

PORTRAIT = """
..................
.KKKKKKKKKKKKKKKK.
.KWWWWWWWWWWWWWWK.
.KWWWWWRRRRWWWWWK.
.KWWWRRWWWWRRWWWK.
.KWWRWWWWWWWWRWWK.
.KWRWWWWBBWWWWRWK.
.KWRWWWBWWBWWWRWK.
.KWRWWBWWWWBWWRWK.
.KWRWWBWWWWBWWRWK.
.KWRWWWBWWBWWWRWK.
.KWRWWWWBBWWWWRWK.
.KWWRWWWWWWWWRWWK.
.KWWWRRWWWWRRWWWK.
.KWWWWWRRRRWWWWWK.
.KWWWWWWWWWWWWWWK.
.KKKKKKKKKKKKKKKK.
..................
"""


def parse(art, width, height):
    rows = [line for line in art.strip('\n').split('\n')]
    assert len(rows) == height and all(len(r) == width for r in rows), (len(rows), width)
    return [[KEY[c] for c in row] for row in rows]


def disabled(image):
    """The usual look of a disabled picture: the dark parts in grey over a white shadow."""
    h, w = len(image), len(image[0])
    out = [[CLEAR] * w for _ in range(h)]
    dark = [[image[y][x] not in (CLEAR, WHITE, LIME, SILVER) for x in range(w)] for y in range(h)]
    for y in range(h):
        for x in range(w):
            if dark[y][x] and x + 1 < w and y + 1 < h:
                out[y + 1][x + 1] = WHITE
    for y in range(h):
        for x in range(w):
            if dark[y][x]:
                out[y][x] = GREY
    return out


def side_by_side(a, b):
    return [ra + rb for ra, rb in zip(a, b)]


def icon(size=32):
    """The program's icon at size x size; the 32 px drawing is the design, other sizes scale
    it with strokes about as thick as one design pixel."""
    k = size / 32
    pen = max(1, round(k))
    img = [[SILVER] * size for _ in range(size)]

    def dot(cx, cy, colour):
        # A pen-wide square whose top left pixel is where the design pixel would be.
        for y in range(cy, cy + pen):
            for x in range(cx, cx + pen):
                if 0 <= x < size and 0 <= y < size:
                    img[y][x] = colour

    for i in range(size):
        for j in range(pen):
            img[j][i] = img[size - 1 - j][i] = img[i][j] = img[i][size - 1 - j] = NAVY
    centre = size // 2
    for i in range(2 * pen, size - 2 * pen):
        for j in range(pen):
            img[centre + j - pen // 2][i] = GREY
            img[i][centre + j - pen // 2] = GREY
    # A spiral winding in towards a closed loop, like the portrait's trajectories.
    t = 0.0
    while t < 6 * math.pi:
        r = k * (5 + 8 * math.exp(-0.12 * t))
        x = round(centre + r * math.cos(t))
        y = round(centre + r * math.sin(t) * 0.8)
        dot(x - pen // 2, y - pen // 2, RED if t < 3 * math.pi else BLUE)
        t += 0.02 / k
    return img


def write_png(path, image, transparent):
    h, w = len(image), len(image[0])
    raw = bytearray()
    for row in image:
        raw.append(0)
        for x in range(0, w, 2):
            hi = row[x]
            lo = row[x + 1] if x + 1 < w else 0
            raw.append((hi << 4) | lo)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 4, 3, 0, 0, 0))
    png += chunk(b'PLTE', b''.join(bytes(c) for c in PALETTE))
    if transparent:
        png += chunk(b'tRNS', bytes(0 if i == CLEAR else 255 for i in range(16)))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9))
    png += chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    go = parse(GO, 18, 19)
    portrait = parse(PORTRAIT, 18, 18)
    write_png(os.path.join(here, 'go.png'), side_by_side(go, disabled(go)), True)
    write_png(os.path.join(here, 'portrait.png'), side_by_side(portrait, disabled(portrait)), True)
    write_png(os.path.join(here, 'icon.png'), icon(), False)
    themes = os.path.join(here, '..', '..', '..', 'data', 'icons', 'hicolor')
    for size in ICON_SIZES:
        folder = os.path.join(themes, f'{size}x{size}', 'apps')
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, DESKTOP_ID + '.png'), icon(size), False)


if __name__ == '__main__':
    main()
