#!/usr/bin/env python3
"""Writes the aircraft selection icons into UI/vehicons/ of the program folder: the trainer
seen from above (zylhawk.pbm), drawn from the parts of its 3D model.

    make_vehicle_icons.py <program folder>

The icon is 64 x 64 palette indices of the sample palette (art/vga.act), nose up, the model
scaled so its span fits with a pixel to spare; where parts overlap the highest one shows.
The output is the same on every run, byte for byte."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_palette import palette  # noqa: E402
from make_zylhawk_model import PALETTE, build_parts  # noqa: E402
from packed_bitmaps import pack, write  # noqa: E402

SIZE = 64


def nearest(colour, entries):
    return min(range(1, 255), key=lambda i: sum((a - b) ** 2 for a, b in zip(colour, entries[i])))


def part_offset(parts, index):
    """A part's hinge offsets up its chain of parents: where its own frame sits in the model."""
    x = y = z = 0.0
    while index >= 0:
        hinge = parts[index].hinge
        x, y, z = x + hinge[0], y + hinge[1], z + hinge[2]
        index = parts[index].parent
    return x, y, z


def triangles(parts):
    """Every face as (three (x, z) corners, height, colour) in model feet."""
    out = []
    for i, part in enumerate(parts):
        ox, oy, oz = part_offset(parts, i)
        mesh = part.mesh
        for face in mesh.faces:
            corners = [mesh.vertices[k] for k in face]
            u, v = corners[0][6], corners[0][7]
            colour = int(v * 4) * 4 + int(u * 4)
            height = max(c[1] for c in corners) + oy
            out.append(([(c[0] + ox, c[2] + oz) for c in corners], height, colour))
    return out


def inside(p, a, b, c):
    def side(p0, p1, q):
        return (p1[0] - p0[0]) * (q[1] - p0[1]) - (p1[1] - p0[1]) * (q[0] - p0[0])
    d0, d1, d2 = side(a, b, p), side(b, c, p), side(c, a, p)
    return (d0 >= 0 and d1 >= 0 and d2 >= 0) or (d0 <= 0 and d1 <= 0 and d2 <= 0)


def icon_rows():
    faces = triangles(build_parts())
    xs = [x for corners, _, _ in faces for x, _ in corners]
    zs = [z for corners, _, _ in faces for _, z in corners]
    extent = max(max(xs) - min(xs), max(zs) - min(zs))
    scale = (SIZE - 2) / extent
    cx, cz = (max(xs) + min(xs)) / 2.0, (max(zs) + min(zs)) / 2.0
    entries = palette()
    indices = [nearest(c, entries) for c in PALETTE]
    rows = []
    for row in range(SIZE):
        line = []
        for col in range(SIZE):
            # pixel centre in feet: x to the right, z (forward) up the image
            p = ((col + 0.5 - SIZE / 2.0) / scale + cx, (SIZE / 2.0 - row - 0.5) / scale + cz)
            best = None
            for corners, height, colour in faces:
                if (best is None or height > best[0]) and inside(p, *corners):
                    best = (height, colour)
            line.append(None if best is None else indices[best[1]])
        rows.append(line)
    return rows


def main():
    folder = sys.argv[1]
    write(os.path.join(folder, "UI", "vehicons", "zylhawk.pbm"), pack(icon_rows()))


if __name__ == "__main__":
    main()
