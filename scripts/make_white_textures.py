#!/usr/bin/env python3
"""Writes the plain white textures data/art/white.raw and data/art/BBWHITE.RAW (32 x 32
indexed pixels, all index 255) with their palettes white.act and BBWHITE.ACT (every entry
white, so the texture stays white whatever palette index a tool writes)."""
import os

def main():
    art = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "art")
    os.makedirs(art, exist_ok=True)
    for stem, raw, act in (("white", ".raw", ".act"), ("BBWHITE", ".RAW", ".ACT")):
        with open(os.path.join(art, stem + raw), "wb") as f:
            f.write(bytes([255]) * (32 * 32))
        with open(os.path.join(art, stem + act), "wb") as f:
            f.write(bytes([255]) * 768)

if __name__ == "__main__":
    main()
