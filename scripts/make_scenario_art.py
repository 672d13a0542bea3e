#!/usr/bin/env python3
"""Draws the scenario pictures into Adventures/ of the program folder: one small scene per
sample scenario (a trainer over its field, a helicopter hovering, a low overcast, showers).

    make_scenario_art.py <program folder>

Each picture is 166 x 124 palette indices of the sample palette (art/vga.act: the colour cube
starts at index 10, six levels a channel). The output is the same on every run, byte for byte."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from packed_bitmaps import pack, write  # noqa: E402

WIDTH, HEIGHT = 166, 124
HORIZON = 78


def cube(r, g, b):
    """The palette index of a colour cube entry, each level 0..5."""
    return 10 + r * 36 + g * 6 + b


def scene(sky_top, sky_low, ground):
    rows = []
    for y in range(HEIGHT):
        if y < HORIZON:
            colour = sky_top if y < HORIZON // 2 else sky_low
        else:
            colour = ground
        rows.append([colour] * WIDTH)
    return rows


def fill_ellipse(rows, cx, cy, rx, ry, colour):
    for y in range(max(0, cy - ry), min(HEIGHT, cy + ry + 1)):
        for x in range(max(0, cx - rx), min(WIDTH, cx + rx + 1)):
            if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                rows[y][x] = colour


def fill_box(rows, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(HEIGHT, y1)):
        for x in range(max(0, x0), min(WIDTH, x1)):
            rows[y][x] = colour


def runway(rows):
    # A strip seen from the approach: wide at the bottom, narrow at the horizon.
    for y in range(HORIZON + 4, HEIGHT):
        half = 4 + (y - HORIZON) // 2
        fill_box(rows, WIDTH // 2 - half, y, WIDTH // 2 + half, y + 1, cube(1, 1, 1))
        if (y // 6) % 2 == 0:
            fill_box(rows, WIDTH // 2 - 1, y, WIDTH // 2 + 1, y + 1, cube(5, 5, 5))


def airplane(rows, cx, cy):
    white, red = cube(5, 5, 5), cube(5, 0, 0)
    fill_box(rows, cx - 30, cy - 2, cx + 30, cy + 2, white)  # wing
    fill_box(rows, cx - 3, cy - 8, cx + 3, cy + 14, white)  # fuselage
    fill_box(rows, cx - 10, cy + 12, cx + 10, cy + 14, red)  # tail plane
    fill_box(rows, cx - 30, cy - 2, cx - 26, cy + 2, red)
    fill_box(rows, cx + 26, cy - 2, cx + 30, cy + 2, red)


def helicopter(rows, cx, cy):
    body, dark = cube(5, 4, 0), cube(1, 1, 1)
    fill_ellipse(rows, cx, cy, 16, 9, body)
    fill_box(rows, cx + 12, cy - 3, cx + 44, cy + 1, body)  # tail boom
    fill_box(rows, cx + 42, cy - 9, cx + 46, cy + 1, body)  # fin
    fill_box(rows, cx - 40, cy - 14, cx + 40, cy - 12, dark)  # rotor
    fill_box(rows, cx - 1, cy - 12, cx + 1, cy - 9, dark)
    fill_box(rows, cx - 14, cy + 12, cx + 14, cy + 13, dark)  # skids
    fill_box(rows, cx - 8, cy + 8, cx - 7, cy + 12, dark)
    fill_box(rows, cx + 7, cy + 8, cx + 8, cy + 12, dark)


def clouds(rows, top, bottom, colour):
    fill_box(rows, 0, top, WIDTH, bottom, colour)
    for i, x in enumerate(range(0, WIDTH, 22)):
        fill_ellipse(rows, x + 11, bottom, 14, 4 + (i % 3), colour)


def rain(rows, x0, x1, top, colour):
    for x in range(x0, x1, 4):
        for y in range(top + (x % 3), HEIGHT, 7):
            fill_box(rows, x, y, x + 1, y + 4, colour)


def pictures():
    pattern = scene(cube(1, 3, 5), cube(2, 4, 5), cube(1, 3, 1))
    runway(pattern)
    airplane(pattern, 60, 36)

    hover = scene(cube(1, 3, 5), cube(3, 4, 5), cube(2, 3, 1))
    fill_ellipse(hover, 83, 104, 30, 8, cube(1, 2, 1))  # its shadow on the pad
    helicopter(hover, 80, 60)

    overcast = scene(cube(3, 3, 3), cube(3, 3, 3), cube(1, 2, 1))
    clouds(overcast, 0, 34, cube(4, 4, 4))
    runway(overcast)

    showers = scene(cube(2, 2, 3), cube(3, 3, 4), cube(1, 2, 1))
    clouds(showers, 0, 26, cube(2, 2, 2))
    rain(showers, 20, 70, 30, cube(3, 3, 5))
    rain(showers, 110, 150, 30, cube(3, 3, 5))
    airplane(showers, 92, 50)
    return {"pattern": pattern, "hover": hover, "overcast": overcast, "showers": showers}


def main():
    folder = sys.argv[1]
    for name, rows in pictures().items():
        write(os.path.join(folder, "Adventures", name + ".pbm"), pack(rows))


if __name__ == "__main__":
    main()
