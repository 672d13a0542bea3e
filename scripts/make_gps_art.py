#!/usr/bin/env python3
"""Writes the GPS window's two pictures of the receiver's face into <program folder>/art:
"gps_off.pbm" (the unit switched off) and "gps_on.pbm" (switched on: the button legends
lit), each with its .ACT palette.

The face is 530 x 166 pixels. The screen glass is black and leaves the receiver's screen
(322 x 78 at (102, 24)) clear for the receiver to draw on. The buttons sit on the rectangles
the window clicks on: the power knob, the eleven page buttons above the seven buttons under
the screen, the CRSR button and the concentric knob on the right. Legends use the screen
font's 5 x 7 patterns, one pixel a dot."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from make_gps_font import PATTERNS  # noqa: E402
from packed_bitmaps import pack, palette, write  # noqa: E402

WIDTH, HEIGHT = 530, 166
SCREEN = (102, 24, 102 + 322, 24 + 78)

# Palette indices.
GLASS, BEZEL, BEZEL_LIGHT, BEZEL_DARK, CAP, CAP_LIGHT, CAP_DARK, LEGEND, LIT, METAL, METAL_DARK, GROOVE = range(12)
COLOURS = {
    GLASS: (0, 0, 0),
    BEZEL: (46, 48, 52),
    BEZEL_LIGHT: (78, 80, 86),
    BEZEL_DARK: (22, 23, 26),
    CAP: (64, 66, 72),
    CAP_LIGHT: (104, 106, 114),
    CAP_DARK: (30, 31, 34),
    LEGEND: (196, 198, 204),
    LIT: (236, 240, 214),
    METAL: (120, 122, 128),
    METAL_DARK: (70, 72, 78),
    GROOVE: (36, 37, 40),
}

PAGE_KEYS = ["APT", "VOR", "NDB", "INT", "USR", "ACT", "NAV", "FPL", "CAL", "SET", "OTH"]
BOTTOM_KEYS = [
    ("MSG", 106, 145),
    ("OBS", 152, 189),
    ("ALT", 197, 234),
    ("NRST", 241, 279),
    ("D>", 285, 323),
    ("CLR", 330, 368),
    ("ENT", 376, 414),
]
POWER = (52, 96, 89, 153)
CRSR = (452, 37, 492, 60)
KNOB = (443, 76, 505, 153)


def page_key_rect(i):
    return (107 + 28 * i, 108, 135 + 28 * i, 125)


def blank():
    rows = [[BEZEL] * WIDTH for _ in range(HEIGHT)]
    # The case's edge: light above and left, dark below and right.
    for x in range(WIDTH):
        rows[0][x] = rows[1][x] = BEZEL_LIGHT
        rows[HEIGHT - 1][x] = rows[HEIGHT - 2][x] = BEZEL_DARK
    for y in range(HEIGHT):
        rows[y][0] = rows[y][1] = BEZEL_LIGHT
        rows[y][WIDTH - 1] = rows[y][WIDTH - 2] = BEZEL_DARK
    return rows


def fill(rows, left, top, right, bottom, colour):
    for y in range(max(top, 0), min(bottom, HEIGHT)):
        for x in range(max(left, 0), min(right, WIDTH)):
            rows[y][x] = colour


def text_width(text):
    return 6 * len(text) - 1


def draw_text(rows, left, top, text, colour):
    x = left
    for char in text:
        pattern = PATTERNS.get(char)
        if pattern:
            for dy, line in enumerate(pattern):
                for dx, bit in enumerate(line):
                    if bit == "1" and 0 <= top + dy < HEIGHT and 0 <= x + dx < WIDTH:
                        rows[top + dy][x + dx] = colour
        x += 6


def direct_to(rows, left, top, colour):
    """The direct-to legend: a D crossed by an arrow."""
    draw_text(rows, left, top, "D", colour)
    for dx in range(-3, 9):
        rows[top + 3][left + dx] = colour
    for d in (1, 2):
        rows[top + 3 - d][left + 8 - d] = colour
        rows[top + 3 + d][left + 8 - d] = colour


def button(rows, rect, legend, colour):
    left, top, right, bottom = rect
    fill(rows, left, top, right, bottom, CAP)
    for x in range(left, right):
        rows[top][x] = CAP_LIGHT
        rows[bottom - 1][x] = CAP_DARK
    for y in range(top, bottom):
        rows[y][left] = CAP_LIGHT
        rows[y][right - 1] = CAP_DARK
    tx = left + (right - left - (11 if legend == "D>" else text_width(legend))) // 2
    ty = top + (bottom - top - 7) // 2
    if legend == "D>":
        direct_to(rows, tx + 3, ty, colour)
    else:
        draw_text(rows, tx, ty, legend, colour)


def disc(rows, cx, cy, radius, colour, rim=None, rim_dark=None):
    for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
        for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if d2 > radius * radius or not (0 <= x < WIDTH and 0 <= y < HEIGHT):
                continue
            shade = colour
            if rim is not None and d2 > (radius - 2) ** 2:
                shade = rim if (x - cx) + (y - cy) < 0 else rim_dark
            rows[y][x] = shade


def knurl(rows, cx, cy, radius, colour, spokes):
    """Grip lines round a knob's edge."""
    for k in range(spokes):
        a = 2 * math.pi * k / spokes
        for r in (radius - 3, radius - 2):
            x, y = int(round(cx + r * math.cos(a))), int(round(cy + r * math.sin(a)))
            if 0 <= x < WIDTH and 0 <= y < HEIGHT:
                rows[y][x] = colour


def face(lit):
    legend = LIT if lit else LEGEND
    rows = blank()
    # The screen's recess and glass.
    left, top, right, bottom = SCREEN
    fill(rows, left - 4, top - 4, right + 4, bottom + 4, BEZEL_DARK)
    fill(rows, left - 2, top - 2, right + 2, bottom + 2, GROOVE)
    fill(rows, left, top, right, bottom, GLASS)
    draw_text(rows, 14, 10, "KLN 89", legend)
    draw_text(rows, 14, 20, "GPS", legend)
    # The power and brightness knob.
    pl, pt, pr, pb = POWER
    cx, cy = (pl + pr) / 2, (pt + pb) / 2 + 6
    draw_text(rows, pl + (pr - pl - text_width("PWR")) // 2, pt - 10, "PWR", legend)
    disc(rows, cx, cy, 17, METAL_DARK, METAL, GROOVE)
    disc(rows, cx, cy, 12, METAL, CAP_LIGHT, METAL_DARK)
    knurl(rows, cx, cy, 17, GROOVE, 24)
    rows[int(cy) - 10][int(cx)] = rows[int(cy) - 9][int(cx)] = rows[int(cy) - 8][int(cx)] = LIT if lit else GROOVE
    for i, name in enumerate(PAGE_KEYS):
        rect = page_key_rect(i)
        button(rows, (rect[0] + 1, rect[1], rect[2] - 1, rect[3]), name, legend)
    for name, bl, br in BOTTOM_KEYS:
        button(rows, (bl, 130, br, 153), name, legend)
    button(rows, CRSR, "CRSR", legend)
    # The concentric knob: the large outer ring, the small inner knob.
    kl, kt, kr, kb = KNOB
    cx, cy = (kl + kr) / 2, (kt + kb) / 2
    disc(rows, cx, cy, 30, METAL_DARK, METAL, GROOVE)
    knurl(rows, cx, cy, 30, GROOVE, 40)
    disc(rows, cx, cy, 17, METAL, CAP_LIGHT, METAL_DARK)
    knurl(rows, cx, cy, 17, METAL_DARK, 24)
    disc(rows, cx, cy, 5, CAP_LIGHT)
    return rows


def face_palette():
    return palette([COLOURS[i] for i in range(len(COLOURS))])


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_gps_art.py <program folder>")
    art = os.path.join(sys.argv[1], "art")
    os.makedirs(art, exist_ok=True)
    for name, lit in (("gps_off", False), ("gps_on", True)):
        write(os.path.join(art, name + ".pbm"), pack(face(lit)))
        write(os.path.join(art, name + ".ACT"), face_palette())


if __name__ == "__main__":
    main()
