#!/usr/bin/env python3
"""Writes the runway art into a program folder: the light glows, the indicator box and the
solid textures (32 x 32, 32-bit BGRA .raw files in art/), and the designator glyphs
(rwy*.bin models in models/): flat white block figures on the ground, x across from the left
edge of the glyph's box, z along the runway from its near edge, so a pilot on the approach
reads them the right way up. It also writes the obstruction towers (tb30.bin .. tp2000.bin):
tapering four-sided masts standing on their origin, as tall as their name says."""
import math
import os
import struct
import sys

SIZE = 32


def write_raw(path, pixel):
    """pixel(x, y) gives (r, g, b, a); stored as B, G, R, A bytes."""
    data = bytearray()
    for y in range(SIZE):
        for x in range(SIZE):
            r, g, b, a = pixel(x, y)
            data += bytes((b, g, r, a))
    with open(path, "wb") as f:
        f.write(data)


def glow(colour):
    r, g, b = colour

    def pixel(x, y):
        d = math.hypot(x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2) / (SIZE / 2)
        a = max(0.0, 1.0 - d) ** 1.5
        return r, g, b, int(round(255 * a))

    return pixel


def vasibox(x, y):
    # Left half the grey body, right half the dark face the lamps sit in.
    return (96, 96, 96, 255) if x < SIZE // 2 else (40, 40, 40, 255)


# The glyph boxes: width across, length along.
GLYPHS = {
    "rwy0.bin": ("0", 20, 60), "rwy1.bin": ("1", 7, 60), "rwy2.bin": ("2", 20, 60), "rwy3.bin": ("3", 20, 60),
    "rwy4.bin": ("4", 20, 60), "rwy5.bin": ("5", 20, 60), "rwy6.bin": ("6", 20, 63), "rwy7.bin": ("7", 23, 60),
    "rwy8.bin": ("8", 20, 60), "rwy9.bin": ("9", 20, 60), "rwyleft.bin": ("L", 20, 60),
    "rwyright.bin": ("R", 20, 60), "rwycent.bin": ("C", 20, 60), "rwy1b.bin": ("1b", 20, 60),
}

# Seven segments: a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle.
SEGMENTS = {
    "0": "abcdef", "2": "abdeg", "3": "abcdg", "4": "bcfg", "5": "acdfg", "6": "acdefg", "7": "abc", "8": "abcdefg",
    "9": "abcdfg", "C": "adef",
}


def glyph_rects(ch, w, l):
    """Rectangles (x0, z0, x1, z1) of the figure; its top is the far end (large z)."""
    t = 4.0
    if ch == "1":
        return [(0, 0, w, l)]
    if ch == "1b":
        return [((w - 7) / 2, 0, (w + 7) / 2, l), (2, 0, w - 2, t)]
    if ch == "L":
        return [(0, 0, t, l), (0, 0, w, t)]
    if ch == "R":
        return [(0, 0, t, l), (0, l - t, w, l), (w - t, l / 2, w, l), (0, l / 2 - t / 2, w, l / 2 + t / 2),
                (w - t, 0, w, l / 2)]
    m = l / 2
    seg = {
        "a": (0, l - t, w, l), "b": (w - t, m, w, l), "c": (w - t, 0, w, m), "d": (0, 0, w, t),
        "e": (0, 0, t, m), "f": (0, m, t, l), "g": (0, m - t / 2, w, m + t / 2),
    }
    return [seg[s] for s in SEGMENTS[ch]]


def model_bytes(rects):
    """Magnify, the vertex list, one four-point polygon per rectangle facing up, the end."""
    verts = []
    polys = []
    for x0, z0, x1, z1 in rects:
        base = len(verts)
        verts += [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
        polys.append([base, base + 3, base + 2, base + 1])
    out = struct.pack("<ii", 20, 65536)
    out += struct.pack("<iii", 2, 0, len(verts))
    for x, z in verts:
        out += struct.pack("<iii", int(round(x * 256)), 0, int(round(z * 256)))
    for p in polys:
        out += struct.pack("<iiiiii", 5, len(p), 0, 65536, 0, 0)
        out += struct.pack("<" + "i" * len(p), *p)
    out += struct.pack("<i", 0)
    return out


TOWERS = {
    "tb30.bin": 30, "tb60.bin": 60, "t100.bin": 100, "t200.bin": 200, "t300.bin": 300, "tp400.bin": 400,
    "tp500.bin": 500, "tp750.bin": 750, "tp1000.bin": 1000, "tp1500.bin": 1500, "tp2000.bin": 2000,
}


def tower_bytes(height):
    """A mast of four faces narrowing to a quarter of its base, y up; each face is written
    both ways round so it shows from inside the lattice too."""
    base = max(6.0, height / 40.0) / 2
    top = base / 4
    corners = [(-1, -1), (1, -1), (1, 1), (-1, 1)]
    verts = [(x * base, 0.0, z * base) for x, z in corners] + [(x * top, height, z * top) for x, z in corners]
    polys = []
    for i in range(4):
        j = (i + 1) % 4
        face = [i, j, 4 + j, 4 + i]
        polys += [face, face[::-1]]
    out = struct.pack("<ii", 20, 65536)
    out += struct.pack("<iii", 2, 0, len(verts))
    for x, y, z in verts:
        out += struct.pack("<iii", int(round(x * 256)), int(round(y * 256)), int(round(z * 256)))
    for p in polys:
        out += struct.pack("<iiiiii", 5, len(p), 0, 65536, 0, 0)
        out += struct.pack("<" + "i" * len(p), *p)
    out += struct.pack("<i", 0)
    return out


def write_towers(models):
    for name, height in TOWERS.items():
        with open(os.path.join(models, name), "wb") as f:
            f.write(tower_bytes(height))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_runway_art.py <program folder>")
    root = sys.argv[1]
    art = os.path.join(root, "art")
    models = os.path.join(root, "models")
    os.makedirs(art, exist_ok=True)
    os.makedirs(models, exist_ok=True)
    glows = {
        "redlite.raw": (255, 40, 30), "ylwlite.raw": (255, 220, 60), "grnlite.raw": (40, 255, 80),
        "whtlite.raw": (255, 255, 235), "blulite.raw": (60, 90, 255),
    }
    for name, colour in glows.items():
        write_raw(os.path.join(art, name), glow(colour))
    write_raw(os.path.join(art, "vasibox.raw"), vasibox)
    write_raw(os.path.join(art, "solidred.raw"), lambda x, y: (255, 0, 0, 255))
    write_raw(os.path.join(art, "solidwht.raw"), lambda x, y: (255, 255, 255, 255))
    write_raw(os.path.join(art, "apacgry4.raw"), lambda x, y: (88 + (x * 7 + y * 13) % 9, 88, 90, 255))
    # Pavement: the repeated texture and three threshold stretches of each surface runway.txt names.
    pavements = {"conc": (168, 166, 160), "asph": (72, 72, 76), "turf": (70, 120, 50)}
    for base, (r, g, b) in pavements.items():
        for suffix, grain in (("", 0), ("1", 5), ("2", 9), ("3", 13)):
            def pavement(x, y, r=r, g=g, b=b, grain=grain):
                d = (x * 7 + y * 13 + grain) % 11 - 5
                return (max(0, min(255, r + d)), max(0, min(255, g + d)), max(0, min(255, b + d)), 255)
            write_raw(os.path.join(art, base + suffix + ".raw"), pavement)
    for name, (ch, w, l) in GLYPHS.items():
        with open(os.path.join(models, name), "wb") as f:
            f.write(model_bytes(glyph_rects(ch, w, l)))
    write_towers(models)


if __name__ == "__main__":
    main()
