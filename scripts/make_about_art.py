#!/usr/bin/env python3
"""Writes the About window's logo: data/art/zyllogo.pbg (one 64 x 64 frame: a blue disc with
a white Z whose middle stroke is a swept wing) and its palette data/art/zyllogo.ACT. Pixels
outside the disc are transparent."""
import os

from packed_bitmaps import pack_set, palette, write

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, "..", "data", "art")

SIZE = 64
SKY, RIM, INK, SHADE = 1, 2, 3, 4


def logo():
    centre = (SIZE - 1) / 2.0
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5
            if d > SIZE / 2.0:
                row.append(None)
            elif d > SIZE / 2.0 - 3:
                row.append(RIM)
            else:
                row.append(SHADE if y > x + 8 else SKY)
        rows.append(row)
    left, right, top, bottom, stroke = 16, 47, 16, 47, 5
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            bar = y < top + stroke or y > bottom - stroke
            # The diagonal from the top right to the bottom left, as wide as the bars.
            diagonal = abs((x - left) - (right - left) * (bottom - y) / float(bottom - top)) < stroke * 0.8
            if bar or diagonal:
                rows[y][x] = INK
    return rows


def main():
    entries = [(0, 0, 0)] * 256
    entries[SKY] = (64, 120, 200)
    entries[RIM] = (24, 48, 96)
    entries[INK] = (248, 248, 252)
    entries[SHADE] = (44, 92, 168)
    write(os.path.join(ART, "zyllogo.pbg"), pack_set([logo()]))
    write(os.path.join(ART, "zyllogo.ACT"), palette(entries))


if __name__ == "__main__":
    main()
