#!/usr/bin/env python3
"""Writes the vehicle light textures into <program folder>/art: round glows (64 x 64 pixels of
32 bits, blue, green, red, alpha) for the trainer's navigation, beacon and strobe lights, the
spot lamp (headlite.raw) and the keyframe flare (FLARE2.RAW), and the beams' soft cones
(litefuzz.raw, LGTCNEW1.RAW), bright along the middle and fading to the edges and the far end."""
import math
import os
import sys

SIZE = 64

GLOWS = {
    "navred.raw": (255, 40, 30),
    "navgreen.raw": (40, 255, 60),
    "navwhite.raw": (255, 255, 255),
    "beacon.raw": (255, 30, 20),
    "strobe.raw": (240, 245, 255),
    "headlite.raw": (255, 250, 230),
    "FLARE2.RAW": (255, 255, 255),
}


def glow(colour):
    r, g, b = colour
    data = bytearray()
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2) / (SIZE / 2)
            # A hot core with a soft halo; nothing reaches the border.
            a = max(0.0, 1.0 - d) ** 1.5 + 0.6 * max(0.0, 1.0 - 4 * d)
            data += bytes((b, g, r, min(255, int(round(255 * a)))))
    return bytes(data)


def cone():
    data = bytearray()
    for y in range(SIZE):
        along = (y + 0.5) / SIZE
        for x in range(SIZE):
            across = abs((x + 0.5) / SIZE * 2 - 1)
            a = (1.0 - across) ** 2 * along
            data += bytes((255, 255, 255, int(round(255 * a))))
    return bytes(data)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_light_art.py <program folder>")
    art = os.path.join(sys.argv[1], "art")
    os.makedirs(art, exist_ok=True)
    for name, colour in GLOWS.items():
        with open(os.path.join(art, name), "wb") as f:
            f.write(glow(colour))
    for name in ("litefuzz.raw", "LGTCNEW1.RAW"):
        with open(os.path.join(art, name), "wb") as f:
            f.write(cone())


if __name__ == "__main__":
    main()
