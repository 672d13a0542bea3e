#!/usr/bin/env python3
"""Writes the chrome of the floating windows into data/art/, each with its .ACT palette:
titlebar.pbm (a strip the windows tile along their top edge, each copy overlapping the last
by one pixel, so the strip is the same in every column), sizebox.pbm (the grip in the
lower-right corner) and closebox.pbg (two frames: normal and pressed). And the pointer
cursors of the flight's windows, data/data/mp*.csr, with their images data/art/mp*.pbm:
the arrow, the hand, the pointing finger, the four-way move arrow, the horizontal,
vertical and diagonal resize arrows, and the plug-ins' page-flip arrows, knob-turning arrows
and slide grip. Cursor images are white outlined in black (palette
entries 255 and 0), transparent around the shape. And the flight's message and status bars,
msgwinl.pbm, msgwinc.pbm and msgwinr.pbm: a left cap, a middle piece the bar repeats, and a
right cap, 18 high, the caps rounded. And popmenu.pbm, the button of a window's popup menu: a
bevelled square with a downward triangle."""
import os

from make_loading_screens import ARROW
from make_theme_art import diagonal, double_arrow, horizontal
from packed_bitmaps import pack, pack_set, palette, write

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, "..", "data", "art")
CURSORS = os.path.join(HERE, "..", "data", "data")

# The chrome's palette.
BLACK, DARK, SHADOW, FACE, LIGHT, CROSS, WHITE = 0, 1, 2, 3, 4, 5, 255
TITLE_HEIGHT = 14
TITLE_FIRST = 16  # the title's gradient, top to bottom


def chrome_palette():
    entries = [(0, 0, 0)] * 256
    entries[DARK] = (48, 52, 64)
    entries[SHADOW] = (112, 118, 132)
    entries[FACE] = (196, 200, 210)
    entries[LIGHT] = (236, 238, 244)
    entries[CROSS] = (180, 50, 40)
    entries[WHITE] = (255, 255, 255)
    for i in range(TITLE_HEIGHT):
        t = i / (TITLE_HEIGHT - 1)
        entries[TITLE_FIRST + i] = tuple(int(a + (b - a) * t) for a, b in zip((88, 132, 204), (30, 62, 136)))
    return palette(entries)


def title_bar():
    """8 columns of the gradient, a light line on top and a dark one below."""
    rows = [[TITLE_FIRST + y] * 8 for y in range(TITLE_HEIGHT)]
    rows[0] = [LIGHT] * 8
    rows[-1] = [DARK] * 8
    return rows


def close_box(pressed):
    """10 x 10: a bevelled button with a cross, the bevel reversed while pressed."""
    size = 10
    lit, shade = (SHADOW, LIGHT) if pressed else (LIGHT, SHADOW)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if x == 0 or y == 0:
                row.append(lit)
            elif x == size - 1 or y == size - 1:
                row.append(shade)
            elif 2 <= x <= 7 and 2 <= y <= 7 and (x == y or x + y == 9):
                row.append(CROSS)
            else:
                row.append(FACE)
        rows.append(row)
    return rows


def popup_button():
    """12 x 12: a bevelled button with a dark triangle pointing down."""
    size = 12
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            if x == 0 or y == 0:
                row.append(LIGHT)
            elif x == size - 1 or y == size - 1:
                row.append(SHADOW)
            elif 4 <= y <= 7 and 2 + (y - 4) <= x <= 9 - (y - 4):
                row.append(DARK)
            else:
                row.append(FACE)
        rows.append(row)
    return rows


def size_box():
    """12 x 12: three diagonal ridges, light over shadow, toward the corner; transparent above."""
    size = 12
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = x + y - (size - 1)  # 0 on the diagonal, growing toward the corner
            if d < 0:
                row.append(None)
            elif d % 4 == 1:
                row.append(LIGHT)
            elif d % 4 == 2:
                row.append(SHADOW)
            else:
                row.append(FACE)
        rows.append(row)
    return rows


BAR_HEIGHT = 18
BAR_CAP = 6
BAR_PIECE = 8


def bar_pixel(y, inset):
    """A dark panel under a light top line and over a black bottom line; `inset` cuts the
    rounded corner of a cap (transparent outside it)."""
    if inset is not None and (y < inset or y > BAR_HEIGHT - 1 - inset):
        return None
    if y == 0 or (inset is not None and y == inset):
        return SHADOW
    if y == BAR_HEIGHT - 1 or (inset is not None and y == BAR_HEIGHT - 1 - inset):
        return BLACK
    return DARK


def bar_cap(left):
    """The rounded end of a bar: the outermost columns start lower and end higher."""
    rows = []
    for y in range(BAR_HEIGHT):
        row = []
        for x in range(BAR_CAP):
            edge = x if left else BAR_CAP - 1 - x
            inset = max(0, 3 - edge) if edge < 3 else None
            row.append(bar_pixel(y, inset))
        rows.append(row)
    return rows


def bar_piece():
    return [[bar_pixel(y, None)] * BAR_PIECE for y in range(BAR_HEIGHT)]


def outlined(width, height, inside):
    return double_arrow(width, height, inside)


def hand(x, y):
    """An open hand, 16 x 16: four fingers over a palm, the thumb to the left; the tallest
    finger's tip at the hot spot (6, 0)."""
    fingers = any(x0 <= x <= x0 + 1 and top <= y <= 8 for x0, top in ((5, 0), (8, 1), (11, 2)))
    index = 2 <= x <= 3 and 3 <= y <= 8
    thumb = 0 <= x <= 2 and 8 <= y <= 11 and x + 8 >= y - 1
    palm = 2 <= x <= 13 and 8 <= y <= 15
    return fingers or index or thumb or palm


def finger(x, y):
    """A pointing hand, 14 x 18: the index finger up, its tip at (5, 0)."""
    index = 4 <= x <= 7 and 0 <= y <= 9
    knuckles = 4 <= x <= 13 and 6 <= y <= 9
    palm = 1 <= x <= 13 and 9 <= y <= 17 and not (x < 3 and y < 11)
    return index or knuckles or palm


def four_way(x, y):
    """A move arrow, 21 x 21: four heads of six rows on a cross of shafts three wide."""
    dx, dy = abs(x - 10), abs(y - 10)
    heads = (y <= 5 and dx <= y) or (y >= 15 and dx <= 20 - y) or (x <= 5 and dy <= x) or (x >= 15 and dy <= 20 - x)
    return heads or dx <= 1 or dy <= 1


def single_arrow(x, y):
    """One arrow pointing up, 11 x 15: a head of six rows over a shaft three wide."""
    return (y <= 5 and abs(x - 5) <= y) or (y > 5 and abs(x - 5) <= 1)


def turning(x, y, clockwise):
    """A knob-turning arrow, 17 x 15: a half ring, thick 3, with a head at one end."""
    cx, cy = 8, 10
    d2 = (x - cx) ** 2 + (y - cy) ** 2
    ring = 25 <= d2 <= 64 and y <= cy
    hx = 13 if clockwise else 3
    head = y >= 9 and abs(x - hx) <= 14 - y
    return ring or head


def slider(x, y):
    """A slide grip, 11 x 21: up and down heads on a shaft with a bar across its middle."""
    d = abs(x - 5)
    heads = (y <= 5 and d <= y) or (y >= 15 and d <= 20 - y)
    return heads or d <= 1 or 8 <= y <= 12


def arrow_rows():
    return [[None if c == " " else 0 if c == "#" else 255 for c in text] for text in ARROW]


# name: (id, hot spot, rows)
CURSOR_SHAPES = {
    "mparrow": ("ARRW", (0, 0), arrow_rows()),
    "mphand": ("HAND", (6, 0), outlined(16, 16, hand)),
    "mpfinger": ("FNGR", (5, 0), outlined(14, 18, finger)),
    "mpmove": ("MOVE", (10, 10), outlined(21, 21, four_way)),
    "mpsizeh": ("SIZH", (10, 5), outlined(21, 11, horizontal)),
    "mpsizev": ("SIZV", (5, 10), outlined(11, 21, lambda x, y: horizontal(y, x))),
    "mpsizehv": ("SZHV", (7, 7), outlined(15, 15, diagonal)),
    "mpflipup": ("FLPU", (5, 0), outlined(11, 15, single_arrow)),
    "mpflipdn": ("FLPD", (5, 14), outlined(11, 15, lambda x, y: single_arrow(x, 14 - y))),
    "mpfliplt": ("FLPL", (0, 5), outlined(15, 11, lambda x, y: single_arrow(y, x))),
    "mpfliprt": ("FLPR", (14, 5), outlined(15, 11, lambda x, y: single_arrow(y, 14 - x))),
    "mptleft": ("TLFT", (8, 7), outlined(17, 15, lambda x, y: turning(x, y, False))),
    "mptright": ("TRGT", (8, 7), outlined(17, 15, lambda x, y: turning(x, y, True))),
    "mpslide": ("SLID", (5, 10), outlined(11, 21, slider)),
}


def cursor_file(cursor_id, hot, image):
    return ("<bgno> ========== BEGIN OBJECT ==========\n"
            "\t<csid> ---- cursor id ----\n\t%s\n"
            "\t<hots> ---- cursor hotspot ----\n\t%d\n\t%d\n"
            "\t<imag> ---- cursor image ----\n\t%s\n"
            "<endo> ========== END OBJECT ==========\n") % (cursor_id, hot[0], hot[1], image)


def main():
    act = chrome_palette()
    for name, data in (("titlebar.pbm", pack(title_bar())), ("sizebox.pbm", pack(size_box())),
                       ("closebox.pbg", pack_set([close_box(False), close_box(True)])),
                       ("msgwinl.pbm", pack(bar_cap(True))), ("msgwinc.pbm", pack(bar_piece())),
                       ("msgwinr.pbm", pack(bar_cap(False))), ("popmenu.pbm", pack(popup_button()))):
        write(os.path.join(ART, name), data)
        write(os.path.join(ART, os.path.splitext(name)[0] + ".ACT"), act)
    cursor_act = palette([(0, 0, 0)] + [(128, 128, 128)] * 254 + [(255, 255, 255)])
    for name, (cursor_id, hot, rows) in CURSOR_SHAPES.items():
        write(os.path.join(ART, name + ".pbm"), pack(rows))
        write(os.path.join(ART, name + ".ACT"), cursor_act)
        write(os.path.join(CURSORS, name + ".csr"), cursor_file(cursor_id, hot, name + ".pbm").encode())


if __name__ == "__main__":
    main()
