#!/usr/bin/env python3
"""Writes the loading screens data/UI/Loading Screen/opening.pbm and leaving.pbm with their
palettes (.ACT): a 320 x 200 horizon, sky above and ground below, with a runway strip. The
pictures are packed bitmaps: one opaque run per row. Also the desktop's selection cursor
data/UI/Cursors/cursor_select.PBM with its .ACT: a white arrow outlined in black (palette
entries 0 and 255, as in the program's palette), its hot spot at the tip (0, 0), transparent
around it. And the cockpit camera's arrows data/art/eyearrow.pbg with its .ACT: four frames
pointing up, down, right and left, yellow outlined in black, transparent around them. And the
flight's loading screen: loading.pbm (the horizon in colour) and loadingGS.pbm (the same in
grey), and the percentage pictures Load_0%.pbm ... Load_100%.pbm, a framed bar filled a tenth
further in each."""
import os

from packed_bitmaps import pack, pack_set

WIDTH, HEIGHT = 320, 200
HORIZON = 120


def palette(sky_top, sky_low, ground_near, ground_far):
    def blend(a, b, t):
        return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))
    entries = [blend(sky_top, sky_low, i / 127) for i in range(128)]
    entries += [blend(ground_far, ground_near, i / 125) for i in range(126)]
    entries += [(60, 60, 64), (240, 240, 240)]  # runway, its centre line
    return b"".join(bytes(e) for e in entries)


def picture():
    rows = []
    for y in range(HEIGHT):
        if y < HORIZON:
            row = [y * 127 // (HORIZON - 1)] * WIDTH
        else:
            t = (y - HORIZON) / (HEIGHT - HORIZON - 1)
            row = [128 + int(t * 125)] * WIDTH
            half = 4 + int(t * 70)  # the runway widens toward the viewer
            for x in range(WIDTH // 2 - half, WIDTH // 2 + half):
                row[x] = 254
            if (y // 6) % 2 == 0:
                row[WIDTH // 2 - 1] = row[WIDTH // 2] = 255
        rows.append(row)
    return pack(rows)


# The arrow: '#' outline, '.' fill, ' ' transparent.
ARROW = [
    "#",
    "##",
    "#.#",
    "#..#",
    "#...#",
    "#....#",
    "#.....#",
    "#......#",
    "#.......#",
    "#........#",
    "#.....#####",
    "#..#..#",
    "#.# #..#",
    "##  #..#",
    "#    #..#",
    "     #..#",
    "      ##",
]


def cursor():
    return pack([[None if c == " " else 0 if c == "#" else 255 for c in text] for text in ARROW])


def cursor_palette():
    entries = [(0, 0, 0)] + [(128, 128, 128)] * 254 + [(255, 255, 255)]
    return b"".join(bytes(e) for e in entries)


EYE_ARROW = 16  # each arrow is 16 x 16 pixels


def eye_arrows():
    """The arrows up, down, right, left: a head of 8 rows over a shaft 6 wide, each pixel on
    the shape's edge black (index 0), the inside yellow (index 254)."""
    n = EYE_ARROW
    half = n // 2

    def inside(x, y):
        if y < half:
            return half - 1 - y <= x <= half + y
        return half - 3 <= x <= half + 2

    def up(x, y):
        if not inside(x, y):
            return None
        edge = any(not (0 <= x + dx < n and 0 <= y + dy < n) or not inside(x + dx, y + dy)
                   for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        return 0 if edge else 254

    shapes = [
        lambda x, y: up(x, y),
        lambda x, y: up(x, n - 1 - y),
        lambda x, y: up(y, n - 1 - x),
        lambda x, y: up(y, x),
    ]
    frames = [[[shape(x, y) for x in range(n)] for y in range(n)] for shape in shapes]
    return pack_set(frames)


def eye_arrow_palette():
    entries = [(0, 0, 0)] + [(128, 128, 128)] * 253 + [(255, 220, 0), (255, 255, 255)]
    return b"".join(bytes(e) for e in entries)


PERCENT_WIDTH, PERCENT_HEIGHT = 64, 14


def percent_picture(tenths):
    """A white frame (255) round a dark bar (1) filled green (2) for `tenths` tenths."""
    rows = []
    filled = 2 + (PERCENT_WIDTH - 4) * tenths // 10
    for y in range(PERCENT_HEIGHT):
        if y in (0, PERCENT_HEIGHT - 1):
            rows.append([255] * PERCENT_WIDTH)
            continue
        row = [255] + [1] * (PERCENT_WIDTH - 2) + [255]
        if 2 <= y <= PERCENT_HEIGHT - 3:
            for x in range(2, filled):
                row[x] = 2
        rows.append(row)
    return pack(rows)


def percent_palette():
    entries = [(0, 0, 0), (30, 30, 36), (60, 200, 60)] + [(128, 128, 128)] * 252 + [(255, 255, 255)]
    return b"".join(bytes(e) for e in entries)


def grey_of(act):
    """The palette with each entry turned to its grey of the same brightness."""
    out = bytearray()
    for i in range(0, len(act), 3):
        r, g, b = act[i], act[i + 1], act[i + 2]
        level = (r * 30 + g * 59 + b * 11) // 100
        out += bytes((level, level, level))
    return bytes(out)


def main():
    folder = os.path.join(os.path.dirname(__file__), "..", "data", "UI", "Loading Screen")
    os.makedirs(folder, exist_ok=True)
    screens = {
        "opening": palette((20, 60, 140), (150, 190, 230), (40, 110, 40), (90, 140, 80)),
        "leaving": palette((40, 20, 80), (240, 140, 60), (30, 60, 30), (80, 80, 50)),
    }
    for name, act in screens.items():
        with open(os.path.join(folder, name + ".pbm"), "wb") as out:
            out.write(picture())
        with open(os.path.join(folder, name + ".ACT"), "wb") as out:
            out.write(act)
    flight = screens["opening"]
    for name, act in (("loading", flight), ("loadingGS", grey_of(flight))):
        with open(os.path.join(folder, name + ".pbm"), "wb") as out:
            out.write(picture())
        with open(os.path.join(folder, name + ".ACT"), "wb") as out:
            out.write(act)
    for tenths in range(11):
        name = "Load_%d%%" % (tenths * 10)
        with open(os.path.join(folder, name + ".pbm"), "wb") as out:
            out.write(percent_picture(tenths))
        with open(os.path.join(folder, name + ".ACT"), "wb") as out:
            out.write(percent_palette())
    cursors = os.path.join(os.path.dirname(__file__), "..", "data", "UI", "Cursors")
    os.makedirs(cursors, exist_ok=True)
    with open(os.path.join(cursors, "cursor_select.PBM"), "wb") as out:
        out.write(cursor())
    with open(os.path.join(cursors, "cursor_select.ACT"), "wb") as out:
        out.write(cursor_palette())
    art = os.path.join(os.path.dirname(__file__), "..", "data", "art")
    os.makedirs(art, exist_ok=True)
    with open(os.path.join(art, "eyearrow.pbg"), "wb") as out:
        out.write(eye_arrows())
    with open(os.path.join(art, "eyearrow.ACT"), "wb") as out:
        out.write(eye_arrow_palette())


if __name__ == "__main__":
    main()
