#!/usr/bin/env python3
"""Writes the primary flight display's rolling digits into <program folder>/art/pfdfont.raw:
the digits 0 to 9, each 8 x 14 pixels, side by side in one 80 x 14 image of one byte a pixel,
stored row by row (each row holds that row of all ten digits). 255 is ink, 0 is background:
the display draws only the ink.

The digits are a 5 x 7 pattern drawn two pixels tall and one pixel bold, so they read on the
airspeed window's drum at any brightness."""
import os
import sys

WIDTH, HEIGHT, FRAMES = 8, 14, 10
INK, PAPER = 255, 0

PATTERNS = {
    0: ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    1: ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    2: ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    3: ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    4: ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    5: ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    6: ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    7: ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    8: ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    9: ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}


def glyph(digit):
    """The digit's 8 x 14 pixels as rows of values."""
    rows = [[PAPER] * WIDTH for _ in range(HEIGHT)]
    for py, line in enumerate(PATTERNS[digit]):
        for px, bit in enumerate(line):
            if bit != "1":
                continue
            for dy in (0, 1):
                for dx in (0, 1):
                    rows[py * 2 + dy][px + 1 + dx] = INK
    return rows


def image():
    glyphs = [glyph(d) for d in range(FRAMES)]
    data = bytearray()
    for y in range(HEIGHT):
        for d in range(FRAMES):
            data += bytes(glyphs[d][y])
    return bytes(data)


def main():
    art = os.path.join(sys.argv[1], "art")
    os.makedirs(art, exist_ok=True)
    data = image()
    assert len(data) == WIDTH * HEIGHT * FRAMES
    with open(os.path.join(art, "pfdfont.raw"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
