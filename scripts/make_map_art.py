#!/usr/bin/env python3
"""Writes the moving map's art into the program folder:

- art/mapicon.pbg, mapiconx.pbg (32 x 32) and art/mapsmall.pbg, mapsmalx.pbg (16 x 16), each
  with its .ACT palette: 36 frames of an aircraft seen from above, frame i turned clockwise by
  i/36 of a full turn from nose-up. The "x" sets are the user's own aircraft (orange), the
  others white; everything around the aircraft is transparent.
- Icons/Fp-Ico01.bmp .. Fp-Ico15.bmp: the planner's and the map's 16 x 16 waypoint icons, as
  uncompressed 24-bit BMP files. The map reads them as 1-5-5-5 pixels and leaves out every
  pixel without green, so the background is the magenta key colour and every drawn colour
  carries some green. 01 NDB with DME, 02 VOR with DME, 04 NDB, 05 VOR; 06 to 15 the airport
  kinds (rings and runway bars in different colours)."""
import math
import os
import struct
import sys

from packed_bitmaps import pack_set, palette, write

FRAMES = 36
KEY = (255, 0, 255)

# The aircraft outline, nose up, in units of the frame's half size: fuselage, wings, tail.
PLANE = [
    [(0.0, -0.95), (0.12, -0.75), (0.12, 0.7), (-0.12, 0.7), (-0.12, -0.75)],
    [(-0.9, -0.05), (0.9, -0.05), (0.9, 0.15), (-0.9, 0.15)],
    [(-0.4, 0.6), (0.4, 0.6), (0.4, 0.78), (-0.4, 0.78)],
]


def inside(poly, x, y):
    hit = False
    for i in range(len(poly)):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % len(poly)]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            hit = not hit
    return hit


def plane_frame(size, turn):
    """Rows of palette indices: 1 the body, None around it."""
    half = size / 2.0
    c, s = math.cos(-turn), math.sin(-turn)
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            # Back into the nose-up outline: undo the clockwise turn.
            dx, dy = (px + 0.5 - half) / half, (py + 0.5 - half) / half
            ux, uy = dx * c - dy * s, dx * s + dy * c
            row.append(1 if any(inside(p, ux, uy) for p in PLANE) else None)
        rows.append(row)
    return rows


def plane_set(size):
    return pack_set([plane_frame(size, 2.0 * math.pi * i / FRAMES) for i in range(FRAMES)])


def bmp(rows):
    """An uncompressed 24-bit BMP of rows of (r, g, b), top row first."""
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    data = b""
    for row in reversed(rows):
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        data += line + b"\0" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


def icon(draw):
    rows = [[KEY] * 16 for _ in range(16)]
    for y in range(16):
        for x in range(16):
            colour = draw(x - 7.5, y - 7.5)
            if colour:
                rows[y][x] = colour
    return rows


def ring(colour, radius=6.5, width=1.6):
    return lambda x, y: colour if abs(math.hypot(x, y) - radius) < width / 2 else None


def vor(colour, dme):
    def draw(x, y):
        r = math.hypot(x, y)
        if dme and max(abs(x), abs(y)) > 6.0:
            return colour
        # A hexagon's rim and its centre dot.
        a = math.atan2(y, x)
        edge = 5.0 * math.cos(math.pi / 6) / math.cos((a % (math.pi / 3)) - math.pi / 6)
        if abs(r - edge) < 0.8 or r < 1.2:
            return colour
        return None
    return draw


def ndb(colour, dme):
    def draw(x, y):
        r = math.hypot(x, y)
        if dme and max(abs(x), abs(y)) > 6.0:
            return colour
        if r < 1.8:
            return colour
        for ring_radius in (3.5, 5.5):
            if abs(r - ring_radius) < 0.5 and int((math.atan2(y, x) + math.pi) * 4) % 2 == 0:
                return colour
        return None
    return draw


def airport(ring_colour, bar_colour, angle):
    outer = ring(ring_colour)
    c, s = math.cos(angle), math.sin(angle)

    def draw(x, y):
        along, across = x * c + y * s, -x * s + y * c
        if abs(across) < 1.1 and abs(along) < 5.0:
            return bar_colour
        return outer(x, y)
    return draw


def icons():
    green, cyan, brown = (40, 220, 80), (60, 200, 230), (170, 110, 40)
    out = {
        1: icon(ndb(brown, True)),
        2: icon(vor(green, True)),
        3: icon(ring((200, 200, 200))),
        4: icon(ndb(brown, False)),
        5: icon(vor(green, False)),
    }
    kinds = [((120, 180, 255), (240, 240, 240)), ((230, 80, 200), (240, 240, 240)), (cyan, (255, 255, 80)),
             ((255, 200, 40), (240, 240, 240)), ((120, 120, 120), (200, 200, 200))]
    for n in range(6, 16):
        ring_colour, bar_colour = kinds[(n - 6) % len(kinds)]
        out[n] = icon(airport(ring_colour, bar_colour, math.pi / 4 * ((n - 6) // len(kinds) + 1)))
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_map_art.py <program folder>")
    art = os.path.join(sys.argv[1], "art")
    white = palette([(0, 0, 0), (255, 255, 255)])
    orange = palette([(0, 0, 0), (255, 150, 30)])
    for name, size, colours in (("mapicon", 32, white), ("mapiconx", 32, orange),
                                ("mapsmall", 16, white), ("mapsmalx", 16, orange)):
        write(os.path.join(art, name + ".pbg"), plane_set(size))
        write(os.path.join(art, name + ".ACT"), colours)
    folder = os.path.join(sys.argv[1], "Icons")
    for number, rows in icons().items():
        write(os.path.join(folder, "Fp-Ico%02d.bmp" % number), bmp(rows))


if __name__ == "__main__":
    main()
