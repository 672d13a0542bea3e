#!/usr/bin/env python3
"""Writes the loading screens data/UI/Loading Screen/opening.pbm and leaving.pbm with their
palettes (.ACT): a 320 x 200 horizon, sky above and ground below, with a runway strip. The
pictures are packed bitmaps: one opaque run per row."""
import os
import struct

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
    table, runs = [], b""
    for row in rows:
        table.append(len(runs))
        runs += struct.pack("<HH", 0, WIDTH) + bytes(row) + b"\0" * ((-WIDTH) % 4)
    table.append(len(runs))
    header = struct.pack("<7I", 0x1A4D4250, WIDTH, HEIGHT, 0, 0, WIDTH - 1, HEIGHT - 1)
    return header + struct.pack("<%dI" % len(table), *table) + runs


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


if __name__ == "__main__":
    main()
