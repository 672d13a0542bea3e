#!/usr/bin/env python3
"""Writes the contrail texture art/con00.raw: 64 x 64 pixels of 32 bits (blue, green, red,
alpha), white, its alpha a soft band across (u) that is densest in the middle and clear at
both edges, with lumps along the trail (v) that repeat every 64 rows so the texture can slide."""
import math
import os
import random
import sys

EDGE = 64


def lumps():
    # A few sine waves whose periods divide the texture's height keep the rows seamless.
    rng = random.Random(117)
    return [(rng.uniform(0.05, 0.12), k, rng.uniform(0, 2 * math.pi), rng.uniform(-0.15, 0.15)) for k in (1, 2, 3, 5)]


def texture():
    waves = lumps()
    out = bytearray()
    for row in range(EDGE):
        v = (row + 0.5) / EDGE
        density = 1.0
        shift = 0.0
        for amplitude, k, phase, drift in waves:
            density -= amplitude * (1 + math.sin(2 * math.pi * k * v + phase))
            shift += drift * amplitude * math.sin(2 * math.pi * k * v + phase * 0.7)
        for column in range(EDGE):
            u = (column + 0.5) / EDGE * 2 - 1 - shift
            across = max(0.0, 1 - u * u) ** 1.5
            alpha = int(round(255 * max(0.0, min(1.0, density)) * across))
            out += bytes((255, 255, 255, alpha))
    return bytes(out)


def main():
    art = os.path.join(sys.argv[1], "art")
    os.makedirs(art, exist_ok=True)
    with open(os.path.join(art, "con00.raw"), "wb") as f:
        f.write(texture())


if __name__ == "__main__":
    main()
