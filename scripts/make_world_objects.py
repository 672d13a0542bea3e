#!/usr/bin/env python3
"""Writes the airport objects' models and lights into a program folder: the windsock's pole
and its four socks (models/wind00h.bin .. wind04h.bin), the towers (models/tb30.bin ..
tp2000.bin: the 500 ft radio tower and the obstruction towers, each as tall as its name says),
the towers' white and red obstruction light glows (art/WHTANTN.RAW,
art/REDANTN.RAW) and the solid colours the models are painted with (art/wsock*.raw), all
32 x 32, 32-bit BGRA. Models are MRGL lists in 1/256 ft, y up, one part per colour, each face
a polygon given both ways round so the thin shapes show from either side; the socks hang from
the pole top along -x (the side away from the wind once the sock is turned), from taut
(wind01h) to limp (wind04h)."""
import math
import os
import struct
import sys

SIZE = 32


# The colours, as the solid textures that paint them.
COLOURS = {"wsockgry.raw": (150, 150, 155), "wsockorg.raw": (255, 110, 10), "wsockwht.raw": (245, 245, 245),
           "wsockred.raw": (220, 30, 25)}
GREY, ORANGE, WHITE, RED = "wsockgry.raw", "wsockorg.raw", "wsockwht.raw", "wsockred.raw"


class Mesh:
    def __init__(self):
        self.verts = []
        self.faces = []  # (colour, [indices])

    def quad(self, corners, colour):
        base = len(self.verts)
        self.verts += corners
        self.faces.append((colour, [base, base + 1, base + 2, base + 3]))

    def tube(self, rings, colour):
        """Four-sided tube through square rings [(centre, half-size across, axis frame)]."""
        for (c0, h0), (c1, h1) in zip(rings, rings[1:]):
            for side in range(4):
                a = side * math.pi / 2 + math.pi / 4
                b = a + math.pi / 2
                def at(c, h, ang):
                    u, v = math.cos(ang) * h, math.sin(ang) * h
                    return add(c, add(scale(c[3], u), scale(c[4], v)))
                self.quad([at(c0, h0, a), at(c1, h1, a), at(c1, h1, b), at(c0, h0, b)],
                          colour(side) if callable(colour) else colour)

    def normal(self, idx):
        a, b, c = (self.verts[i] for i in idx[:3])
        u = [b[k] - a[k] for k in range(3)]
        v = [c[k] - a[k] for k in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        length = math.sqrt(sum(p * p for p in n)) or 1.0
        return [int(round(p / length * 65536)) for p in n]

    def bytes(self):
        """Magnify, the vertex list, then per colour its texture and its polygons, the end."""
        out = struct.pack("<ii", 20, 65536)
        out += struct.pack("<iii", 2, 0, len(self.verts))
        for x, y, z in self.verts:
            out += struct.pack("<iii", int(round(x * 256)), int(round(y * 256)), int(round(z * 256)))
        for texture in sorted({colour for colour, _ in self.faces}):
            out += struct.pack("<ii16s", 13, 0, texture.encode())
            for colour, idx in self.faces:
                if colour != texture:
                    continue
                for turn in (idx, idx[::-1]):
                    out += struct.pack("<iiiiii", 25, len(turn), *self.normal(turn), 0)
                    out += struct.pack("<" + "i" * len(turn), *turn)
        out += struct.pack("<i", 0)
        return out


def add(a, b):
    return tuple(p + q for p, q in zip(a[:3], b[:3]))


def scale(v, s):
    return tuple(p * s for p in v)


def ring(centre, axis, half):
    """A ring record: the centre, then two unit vectors across the axis."""
    ax = axis
    side = (0.0, 0.0, 1.0)
    # across1 = axis x side, across2 = side (the axis always lies in the x-y plane here)
    a1 = (ax[1] * side[2] - ax[2] * side[1], ax[2] * side[0] - ax[0] * side[2], ax[0] * side[1] - ax[1] * side[0])
    n = math.sqrt(sum(p * p for p in a1)) or 1.0
    a1 = tuple(p / n for p in a1)
    return (centre[0], centre[1], centre[2], a1, side), half


def pole():
    m = Mesh()
    m.tube([ring((0, 0, 0), (0, 1, 0), 0.25), ring((0, 12, 0), (0, 1, 0), 0.2)], GREY)
    return m


def sock(droop_degrees):
    """An 8 ft sock from the pole top (the model origin, which the sock is drawn at), tapering
    from 1 ft across to 0.5, bent down by the droop; orange and white bands."""
    m = Mesh()
    d = math.radians(droop_degrees)
    axis = (-math.cos(d), -math.sin(d), 0.0)
    rings = []
    for k in range(6):
        t = k / 5.0
        length = 8.0 * t
        centre = (axis[0] * length, axis[1] * length, 0.0)
        rings.append(ring(centre, axis, 0.5 - 0.25 * t))
    for k in range(5):
        m.tube(rings[k:k + 2], ORANGE if k % 2 == 0 else WHITE)
    return m


TOWERS = {
    "tb30.bin": 30, "tb60.bin": 60, "t100.bin": 100, "t200.bin": 200, "t300.bin": 300, "tp400.bin": 400,
    "tp500.bin": 500, "tp750.bin": 750, "tp1000.bin": 1000, "tp1500.bin": 1500, "tp2000.bin": 2000,
}


def tower(height):
    """A tapering mast in seven red and white bands; the 500 ft one is 20 ft across at the foot."""
    m = Mesh()
    bands = 7
    foot = max(2.0, height / 50.0)
    for k in range(bands):
        y0, y1 = height * k / bands, height * (k + 1) / bands
        h0, h1 = foot * (1.0 - 0.8 * k / bands), foot * (1.0 - 0.8 * (k + 1) / bands)
        m.tube([ring((0, y0, 0), (0, 1, 0), h0 * math.sqrt(2)), ring((0, y1, 0), (0, 1, 0), h1 * math.sqrt(2))],
               RED if k % 2 == 0 else WHITE)
    return m


def solid(colour):
    r, g, b = colour
    return bytes((b, g, r, 255)) * (SIZE * SIZE)


def glow(colour):
    r, g, b = colour
    data = bytearray()
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2) / (SIZE / 2)
            a = max(0.0, 1.0 - d) ** 1.2
            data += bytes((b, g, r, int(round(255 * a))))
    return bytes(data)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_world_objects.py <program folder>")
    root = sys.argv[1]
    models = os.path.join(root, "models")
    art = os.path.join(root, "art")
    os.makedirs(models, exist_ok=True)
    os.makedirs(art, exist_ok=True)
    files = {"wind00h.bin": pole(), "wind01h.bin": sock(0), "wind02h.bin": sock(20), "wind03h.bin": sock(45),
             "wind04h.bin": sock(78)}
    files.update({name: tower(height) for name, height in TOWERS.items()})
    for name, mesh in files.items():
        with open(os.path.join(models, name), "wb") as f:
            f.write(mesh.bytes())
    for name, colour in COLOURS.items():
        with open(os.path.join(art, name), "wb") as f:
            f.write(solid(colour))
    for name, colour in {"WHTANTN.RAW": (255, 255, 255), "REDANTN.RAW": (255, 30, 20)}.items():
        with open(os.path.join(art, name), "wb") as f:
            f.write(glow(colour))


if __name__ == "__main__":
    main()
