#!/usr/bin/env python3
"""The damage report's all-clear icon, data/UI/icons/Zyl.PBM with its palette Zyl.ACT: a
green disc, 32 x 32, with a white tick and a dark edge, transparent around it, the size and
look of the stop, warning and note icons beside it."""
import os

from packed_bitmaps import pack, palette, write

HERE = os.path.dirname(os.path.abspath(__file__))
ICONS = os.path.join(HERE, "..", "data", "UI", "icons")
SIZE = 32
EDGE, WHITE, GREEN = 1, 2, 3
INKS = [(0, 0, 0), (24, 24, 28), (250, 250, 250), (40, 150, 70)]


def inside(x, y):
    return (x - 15.5) ** 2 + (y - 15.5) ** 2 <= 15 ** 2


def on_tick(x, y):
    """Two strokes three pixels thick: down-right from (8, 16) to (13, 21), then up to (24, 10)."""
    if 8 <= x <= 13 and abs((y - 16) - (x - 8)) <= 1:
        return True
    return 13 <= x <= 24 and abs((y - 21) + (x - 13)) <= 1


def icon_rows():
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if not inside(x, y):
                row.append(None)
            elif any(not inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                row.append(EDGE)
            else:
                row.append(WHITE if on_tick(x, y) else GREEN)
        rows.append(row)
    return rows


def main():
    write(os.path.join(ICONS, "Zyl.PBM"), pack(icon_rows()))
    write(os.path.join(ICONS, "Zyl.ACT"), palette(INKS))


if __name__ == "__main__":
    main()
