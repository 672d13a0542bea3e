#!/usr/bin/env python3
"""Writes the planar shadow's texture art/shadow.raw: 32 x 32 pixels of 32 bits (blue, green,
red, alpha), black at three quarters opacity, so the ground shows through the shadow. The
shadow samples its middle only."""
import os
import sys

EDGE = 32


def main():
    art = os.path.join(sys.argv[1], "art")
    os.makedirs(art, exist_ok=True)
    with open(os.path.join(art, "shadow.raw"), "wb") as f:
        f.write(bytes((0, 0, 0, 191)) * (EDGE * EDGE))


if __name__ == "__main__":
    main()
