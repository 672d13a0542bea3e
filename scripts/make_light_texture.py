#!/usr/bin/env python3
"""Writes the projected light pool data/art/light22.raw (64 x 64 indexed pixels) with its palette
light22.act: a soft round pool, brightest at the centre and fading smoothly to black at the
edge, the index the brightness and the palette a warm white ramp."""
import math
import os

SIZE = 64


def main():
    art = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "art")
    os.makedirs(art, exist_ok=True)
    pixels = bytearray()
    centre = (SIZE - 1) / 2.0
    for y in range(SIZE):
        for x in range(SIZE):
            r = math.hypot(x - centre, y - centre) / (SIZE / 2.0)
            level = max(0.0, 1.0 - r)
            pixels.append(int(round(255 * level * level * (3 - 2 * level))))
    palette = bytearray()
    for i in range(256):
        palette += bytes([i, int(i * 0.96), int(i * 0.86)])
    with open(os.path.join(art, "light22.raw"), "wb") as f:
        f.write(pixels)
    with open(os.path.join(art, "light22.act"), "wb") as f:
        f.write(palette)


if __name__ == "__main__":
    main()
