#!/usr/bin/env python3
"""Writes the sample 256-colour palettes data/art/vga.act and data/art/designer.act (768 bytes
each, red, green, blue).

0 is black and 255 white; 1..9 and 230..254 are greys; 10..229 spread over the colour
space (a 6 x 6 x 6 cube and four extra greys) so the inverse palette has every hue to
choose from; 248 is the built-in font's ink, a pale yellow."""
import os

def colour_cube(entries, first):
    """A 6 x 6 x 6 cube of colours from entry `first`; answers the entry after it."""
    levels = [0, 51, 102, 153, 204, 255]
    index = first
    for r in levels:
        for g in levels:
            for b in levels:
                entries[index] = (r, g, b)
                index += 1
    return index

def palette():
    entries = [(0, 0, 0)] * 256
    for i in range(1, 10):
        v = i * 255 // 10
        entries[i] = (v, v, v)
    index = colour_cube(entries, 10)
    for v in (32, 96, 160, 224):
        entries[index] = (v, v, v)
        index += 1
    assert index == 230
    for i in range(230, 255):
        v = (i - 229) * 255 // 26
        entries[i] = (v, v, v)
    entries[248] = (255, 255, 160)
    entries[255] = (255, 255, 255)
    return entries

def designer_palette():
    """The command-line editors' screen: 1..31 a ramp of greens (the pulsing cross-hair takes
    one step of 8 levels from each), 32..247 a 6 x 6 x 6 cube for the models' colours, the
    font's ink at 248, greys up to white at 255."""
    entries = [(0, 0, 0)] * 256
    for i in range(1, 32):
        entries[i] = (0, i * 255 // 31, 0)
    assert colour_cube(entries, 32) == 248
    entries[248] = (255, 255, 160)
    for i in range(249, 255):
        v = (i - 248) * 255 // 7
        entries[i] = (v, v, v)
    entries[255] = (255, 255, 255)
    return entries

def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "data", "art", "vga.act")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(bytes(c for e in palette() for c in e))
    with open(os.path.join(os.path.dirname(path), "designer.act"), "wb") as f:
        f.write(bytes(c for e in designer_palette() for c in e))

if __name__ == "__main__":
    main()
