#!/usr/bin/env python3
"""Writes the Zylhawk's cockpit panel art into <program folder>/art, each image with its .ACT
palette:

- zylhawk_panel.pbm, 1024 x 330: the instrument panel under a curved glare shield. Above the
  shield's curve the image is transparent, so the 3D view shows through. The face is
  (40, 56, 80); lighter bezels ring the places where the instruments go: the six flight
  instruments in two rows of three, the two course indicators beside them, the suction gauge
  and the clock at the far left, the tachometer, the ADF and the engine gauges on the right.
  Between them the radio stack's rack, a dark recess the heads fill, and below the ADF the
  DME's window. zylhawk_panel.AAI holds the one edge list along the curve.
- zylhawk_panel_n.pbm: the same panel at night, lit red (darker than the day art).
- zylhawkg_panel.pbm and zylhawkg_panel_n.pbm: the glass trainer's panel, the same but for
  two square screens (GLASS_SCREENS) in place of the attitude indicator's and the directional
  gyro's round bezels, for the primary flight and navigation displays.
- minipanl.pbm, 345 x 125: the mini panel's face in the trainer's colours, with the bezels of
  the airspeed indicator, the altimeter and the tachometer in a row (MINI_GAUGES).
- divileft.pbm, divirght.pbm: the handles at either end of a scrolling panel's divider.
- arrowul.pbm, arrowll.pbm, arrowur.pbm, arrowlr.pbm: the arrows that point at an indicated
  gauge from its upper-left, lower-left, upper-right and lower-right.

The panel's gauge places (FLIGHT_GAUGES, ENGINE_GAUGES, RADIO_STACK, DME_WINDOW) are the ones
the panel file and the window tests use."""
import math
import os
import struct
import sys

from packed_bitmaps import edge, edge_list, pack, palette, write

WIDTH, HEIGHT = 1024, 330

# Palette entries of the panel art.
TRANSPARENT = None
BLACK, FACE, SHIELD, BEZEL, HOLE, SCREW, WHITE = 0, 1, 2, 3, 4, 5, 255

DAY = {FACE: (40, 56, 80), SHIELD: (18, 20, 26), BEZEL: (104, 114, 132), HOLE: (14, 16, 20),
       SCREW: (150, 156, 168), WHITE: (255, 255, 255)}
# Red flood light: dimmer than the day art throughout.
NIGHT = {FACE: (46, 10, 8), SHIELD: (10, 2, 2), BEZEL: (96, 22, 16), HOLE: (8, 2, 2),
         SCREW: (120, 30, 22), WHITE: (255, 255, 255)}

# (centre x, centre y, radius) of each instrument's bezel, in panel pixels: the six flight
# instruments and the two course indicators; the tachometer, the ADF, the six engine and fuel
# dials, the suction gauge and the clock.
FLIGHT_GAUGES = [(140 + 124 * i, 130 + 124 * j, 56) for j in range(2) for i in range(3)]
FLIGHT_GAUGES += [(502, 130, 56), (502, 254, 56)]
ENGINE_GAUGES = [(809, 122, 56), (809, 246, 56), (906, 106, 38), (984, 106, 38), (906, 184, 38),
                 (984, 184, 38), (906, 262, 38), (984, 262, 38), (42, 172, 38), (42, 250, 38)]
# The radio stack's recess (left, top, right, bottom; the heads stand in it) and the DME's window.
RADIO_STACK = (560, 40, 752, 228)
DME_WINDOW = (759, 304, 949, 328)
# The glass trainer's screens (left, top, side) where the second flight instrument of each row
# stands on the trainer, and the round bezels they replace.
GLASS_SCREENS = [(210, 76, 108), (210, 200, 108)]
GLASS_REPLACED = [FLIGHT_GAUGES[1], FLIGHT_GAUGES[4]]
BEZEL_WIDTH = 6
# The mini panel (data\minipanl.pnl): its size and its three bezels, the gauges 101 wide
# at x 10, 122 and 234, y 12.
MINI_WIDTH, MINI_HEIGHT = 345, 125
MINI_GAUGES = [(60 + 112 * i, 62, 56) for i in range(3)]
SHIELD_DEPTH = 26


def shield_top(x):
    """The first opaque row of column x: the glare shield arches from row 46 at the sides to
    row 8 in the middle."""
    t = (x - (WIDTH - 1) / 2.0) / ((WIDTH - 1) / 2.0)
    return int(round(8 + 38 * t * t))


def panel_rows(glass=False):
    """The panel's palette indices row by row; with glass set, the glass trainer's panel."""
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            top = shield_top(x)
            if y < top:
                row.append(TRANSPARENT)
            elif y < top + SHIELD_DEPTH:
                row.append(SHIELD)
            else:
                row.append(FACE)
        rows.append(row)
    for left, top, right, bottom in (RADIO_STACK, DME_WINDOW):
        for y in range(top, bottom):
            for x in range(left, right):
                edge = x in (left, right - 1) or y in (top, bottom - 1)
                rows[y][x] = BEZEL if edge else HOLE
    for cx, cy, r in FLIGHT_GAUGES + ENGINE_GAUGES:
        if glass and (cx, cy, r) in GLASS_REPLACED:
            continue
        draw_bezel(rows, cx, cy, r)
    if glass:
        for left, top, side in GLASS_SCREENS:
            for y in range(top - BEZEL_WIDTH, top + side + BEZEL_WIDTH):
                for x in range(left - BEZEL_WIDTH, left + side + BEZEL_WIDTH):
                    inside = left <= x < left + side and top <= y < top + side
                    rows[y][x] = HOLE if inside else BEZEL
            for px in (left - BEZEL_WIDTH // 2, left + side + BEZEL_WIDTH // 2 - 1):
                for py in (top - BEZEL_WIDTH // 2, top + side + BEZEL_WIDTH // 2 - 1):
                    rows[py][px] = SCREW
    return rows


def draw_bezel(rows, cx, cy, r):
    """A round instrument bezel with four screws on its diagonals."""
    for y in range(cy - r, cy + r + 1):
        for x in range(cx - r, cx + r + 1):
            d = math.hypot(x - cx, y - cy)
            if d <= r - BEZEL_WIDTH:
                rows[y][x] = HOLE
            elif d <= r:
                rows[y][x] = BEZEL
    for sx, sy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        px = int(round(cx + sx * (r - BEZEL_WIDTH / 2) * 0.7071))
        py = int(round(cy + sy * (r - BEZEL_WIDTH / 2) * 0.7071))
        rows[py][px] = SCREW


def mini_panel_rows():
    """The mini panel: the trainer's face, a bezel line around it, three instrument bezels."""
    rows = [[FACE] * MINI_WIDTH for _ in range(MINI_HEIGHT)]
    for y in range(MINI_HEIGHT):
        for x in (0, MINI_WIDTH - 1):
            rows[y][x] = BEZEL
    for x in range(MINI_WIDTH):
        for y in (0, MINI_HEIGHT - 1):
            rows[y][x] = BEZEL
    for cx, cy, r in MINI_GAUGES:
        draw_bezel(rows, cx, cy, r)
    return rows


def curve_edges():
    """The edge list along the shield's curve: segments every 32 columns, each written from
    its upper end down (the edge routine draws nothing upward), both ends opaque pixels."""
    edges = []
    for x0 in range(0, WIDTH - 1, 32):
        x1 = min(x0 + 32, WIDTH - 1)
        a, b = (x0, shield_top(x0)), (x1, shield_top(x1))
        if a[1] > b[1]:
            a, b = b, a
        edges.append(edge(a[0], a[1], b[0], b[1]))
    return struct.pack("<i", 1) + edge_list(edges)


def art_palette(colours):
    entries = [(0, 0, 0)] * 256
    for index, colour in colours.items():
        entries[index] = colour
    return palette(entries)


def handle(pointing_right):
    """A 12 x 9 handle: a grey wedge outlined in black pointing into the screen."""
    rows = []
    for y in range(9):
        reach = 12 - 2 * abs(y - 4)
        row = [TRANSPARENT] * 12
        for i in range(reach):
            x = i if pointing_right else 11 - i
            edge = i == reach - 1 or y in (0, 8) or i == 0
            row[x] = BLACK if edge else SCREW
        rows.append(row)
    return rows


def arrow(flip_x, flip_y):
    """A 16 x 16 arrow in yellow outlined in black pointing to the lower-right corner, flipped
    as asked: the ul arrow sits above-left of its gauge and points down-right to it."""
    size = 16
    rows = [[TRANSPARENT] * size for _ in range(size)]
    for i in range(2, size):
        for w in (-1, 0, 1):  # the shaft
            x, y = i, i + w
            if 0 <= y < size:
                rows[y][x] = 6
    for i in range(7):  # the head along the right and bottom edges
        rows[size - 1][size - 1 - i] = 6
        rows[size - 1 - i][size - 1] = 6
    rows = [[(BLACK if c is None and any(
        0 <= yy < size and 0 <= xx < size and rows[yy][xx] == 6
        for yy in (y - 1, y, y + 1) for xx in (x - 1, x, x + 1)) else c) for x, c in enumerate(row)]
        for y, row in enumerate(rows)]
    if flip_x:
        rows = [list(reversed(r)) for r in rows]
    if flip_y:
        rows = list(reversed(rows))
    return rows


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_panel_art.py <program folder>")
    art = os.path.join(sys.argv[1], "art")
    os.makedirs(art, exist_ok=True)
    rows = panel_rows()
    write(os.path.join(art, "zylhawk_panel.pbm"), pack(rows))
    write(os.path.join(art, "zylhawk_panel.ACT"), art_palette(DAY))
    write(os.path.join(art, "zylhawk_panel.AAI"), curve_edges())
    write(os.path.join(art, "zylhawk_panel_n.pbm"), pack(rows))
    write(os.path.join(art, "zylhawk_panel_n.ACT"), art_palette(NIGHT))
    write(os.path.join(art, "zylhawk_panel_n.AAI"), curve_edges())
    glass = panel_rows(glass=True)
    for name, colours in (("zylhawkg_panel", DAY), ("zylhawkg_panel_n", NIGHT)):
        write(os.path.join(art, name + ".pbm"), pack(glass))
        write(os.path.join(art, name + ".ACT"), art_palette(colours))
        write(os.path.join(art, name + ".AAI"), curve_edges())
    write(os.path.join(art, "minipanl.pbm"), pack(mini_panel_rows()))
    write(os.path.join(art, "minipanl.ACT"), art_palette(DAY))
    small = art_palette({SCREW: (176, 180, 190), 6: (255, 220, 40)})
    for name, rows_ in (("divileft", handle(True)), ("divirght", handle(False)),
                        ("arrowul", arrow(False, False)), ("arrowll", arrow(False, True)),
                        ("arrowur", arrow(True, False)), ("arrowlr", arrow(True, True))):
        write(os.path.join(art, name + ".pbm"), pack(rows_))
        write(os.path.join(art, name + ".ACT"), small)


if __name__ == "__main__":
    main()
