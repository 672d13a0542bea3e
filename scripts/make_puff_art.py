#!/usr/bin/env python3
"""Writes the smoke and dust puff textures art/puff00.RAW to art/puff30.RAW (even numbers):
64 x 64 pixels of 32 bits (blue, green, red, alpha), white, with a soft round cloud in the
alpha. The later textures are the older, larger puffs: wider, lumpier and thinner, so a puff
fades as it grows."""
import math
import os
import random
import sys

EDGE = 64


def puff(index):
    rng = random.Random(1000 + index)
    age = index / 15.0
    # A few overlapping blobs make the cloud lumpy; more of them as it spreads.
    blobs = [(0.0, 0.0, 0.55)]
    for _ in range(3 + index // 3):
        angle = rng.uniform(0, 2 * math.pi)
        reach = rng.uniform(0.1, 0.25 + 0.15 * age)
        blobs.append((reach * math.cos(angle), reach * math.sin(angle), rng.uniform(0.25, 0.4)))
    peak = 255 * (1.0 - 0.6 * age)
    out = bytearray()
    for row in range(EDGE):
        y = (row + 0.5) / EDGE * 2 - 1
        for column in range(EDGE):
            x = (column + 0.5) / EDGE * 2 - 1
            density = 0.0
            for bx, by, radius in blobs:
                d = math.hypot(x - bx, y - by) / radius
                if d < 1:
                    density = max(density, (1 - d * d) ** 2)
            # Nothing reaches the border, whatever the blobs: the square never shows.
            edge = min(1.0, max(0.0, (1 - math.hypot(x, y)) * 4))
            alpha = int(round(peak * density * edge))
            out += bytes((255, 255, 255, alpha))
    return bytes(out)


def main():
    art = os.path.join(sys.argv[1], "art")
    os.makedirs(art, exist_ok=True)
    for index in range(16):
        with open(os.path.join(art, "puff%02d.RAW" % (index * 2)), "wb") as f:
            f.write(puff(index))


if __name__ == "__main__":
    main()
