#!/usr/bin/env python3
"""Writes the sky's and the cloud decks' art into a program folder.

art/: the cloud textures PNL1-3.RAW, panl1-3.raw, BRKN1-3.RAW, OVERCAST.RAW, FOG.RAW and
LTNING1-3.RAW (256 x 256 or 128 x 128 pixels of 32 bits: blue, green, red, alpha), the
cloud noise flutter.raw and the decks' opacity maps brkn1.opa .. brkn10.opa and overcast.opa
(256 x 256 bytes each, 255 opaque), the sun suncram.raw (64 x 64; the disc and its glow fill
the texel square 1..31), the dark disc moonbgnd.raw, the moon's phases moon0000.raw ..
moon0016.raw (64 x 64) and woksky.raw. The star and light glows whtlite.raw and ylwlite.raw
come with the runway art. All noise is seeded, so every build writes the same bytes."""
import math
import os
import random
import sys


def write(path, data):
    with open(path, "wb") as f:
        f.write(bytes(data))


class Noise:
    """Tileable value noise over a square of `period` cells."""

    def __init__(self, seed, period):
        rng = random.Random(seed)
        self.period = period
        self.values = [rng.random() for _ in range(period * period)]

    def at(self, x, y):
        p = self.period
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        v = self.values
        a = v[(y0 % p) * p + x0 % p]
        b = v[(y0 % p) * p + (x0 + 1) % p]
        c = v[((y0 + 1) % p) * p + x0 % p]
        d = v[((y0 + 1) % p) * p + (x0 + 1) % p]
        return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy


def fractal(seed, size, octaves=4, base=4):
    """size x size values 0..1 that tile, from octaves of value noise."""
    layers = [Noise(seed * 31 + o, base << o) for o in range(octaves)]
    total = sum(0.5 ** o for o in range(octaves))
    # Noise.at written out an octave at a time, its column terms worked out once a column:
    # the same sums in the same order, several times faster.
    sums = [0.0] * (size * size)
    for o, n in enumerate(layers):
        p, v = n.period, n.values
        scale = (base << o) / size
        weight = 0.5 ** o
        columns = []
        for column in range(size):
            x = column * scale
            x0 = int(math.floor(x))
            fx = x - x0
            fx = fx * fx * (3 - 2 * fx)
            columns.append((x0 % p, (x0 + 1) % p, fx, 1 - fx))
        for row in range(size):
            y = row * scale
            y0 = int(math.floor(y))
            fy = y - y0
            fy = fy * fy * (3 - 2 * fy)
            gy = 1 - fy
            r0, r1 = (y0 % p) * p, ((y0 + 1) % p) * p
            at = row * size
            for c0, c1, fx, gx in columns:
                sums[at] += ((v[r0 + c0] * gx + v[r0 + c1] * fx) * gy + (v[r1 + c0] * gx + v[r1 + c1] * fx) * fy) * weight
                at += 1
    out = [s / total for s in sums]
    lo, hi = min(out), max(out)
    return [(v - lo) / (hi - lo) for v in out]


def bgra(pixels):
    data = bytearray()
    for r, g, b, a in pixels:
        data += bytes((max(0, min(255, int(b))), max(0, min(255, int(g))), max(0, min(255, int(r))),
                       max(0, min(255, int(a)))))
    return data


def smooth(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def cloud_texture(seed, size, cover, softness, shade):
    """White cloud with a lumpy alpha: `cover` of the texels are cloud."""
    field = fractal(seed, size)
    ranked = sorted(field)
    threshold = ranked[int((1 - cover) * (len(ranked) - 1))]
    pixels = []
    for v in field:
        a = 255 * smooth(threshold - softness, threshold + softness, v)
        light = 255 - shade * (1 - v)
        pixels.append((light, light, min(255, light + 6), a))
    return bgra(pixels)


def puff_texture(seed, size):
    """A round, lumpy cloud puff fading to nothing at the border."""
    field = fractal(seed, size, octaves=3, base=4)
    pixels = []
    for row in range(size):
        y = (row + 0.5) / size * 2 - 1
        for column in range(size):
            x = (column + 0.5) / size * 2 - 1
            r = math.hypot(x, y * 1.4)
            body = max(0.0, 1 - r) * (0.6 + 0.8 * field[row * size + column])
            a = 255 * min(1.0, body * 1.6)
            light = 235 + 20 * field[row * size + column]
            pixels.append((light, light, light, a))
    return bgra(pixels)


def lightning_texture(seed, size):
    """A branching bolt glowing on a clear background."""
    rng = random.Random(seed)
    glow = [0.0] * (size * size)

    def bolt(x, y, angle, length, width):
        steps = int(length)
        for _ in range(steps):
            angle += rng.uniform(-0.5, 0.5)
            x += math.sin(angle)
            y += math.cos(angle)
            if not (0 <= x < size and 0 <= y < size):
                return
            reach = int(width * 3) + 1
            for dy in range(-reach, reach + 1):
                for dx in range(-reach, reach + 1):
                    px, py = int(x) + dx, int(y) + dy
                    if 0 <= px < size and 0 <= py < size:
                        d = math.hypot(dx, dy) / width
                        glow[py * size + px] = max(glow[py * size + px], math.exp(-d * d))
            if rng.random() < 0.04 and width > 0.6:
                bolt(x, y, angle + rng.choice((-0.8, 0.8)), length * 0.4, width * 0.6)

    bolt(size / 2 + rng.uniform(-10, 10), 0, rng.uniform(-0.2, 0.2), size * 1.2, 1.6)
    return bgra([(230 + 25 * g, 230 + 25 * g, 255, 255 * g) for g in glow])


def opacity_map(seed, cover):
    field = fractal(seed, 256)
    ranked = sorted(field)
    threshold = ranked[int((1 - cover) * (len(ranked) - 1))]
    return bytes(int(255 * smooth(threshold - 0.05, threshold + 0.05, v)) for v in field)


def sun_texture():
    """The disc and its glow in texels 1..31 of a 64 x 64 texture; the rest black."""
    size = 64
    pixels = []
    for row in range(size):
        for column in range(size):
            if 1 <= row <= 31 and 1 <= column <= 31:
                d = math.hypot(column - 16, row - 16) / 15.0
                core = 1.0 if d < 0.18 else 0.0
                halo = math.exp(-d * d * 6) * 0.8
                v = min(1.0, core + halo)
                pixels.append((255 * v, 245 * v, 215 * v + 30 * core, 255 * v))
            else:
                pixels.append((0, 0, 0, 0))
    return bgra(pixels)


def moon_texture(lit_fraction, lit_right, seed=77):
    """The moon lit to a fraction on its right or left side; its night side black."""
    size = 64
    maria = fractal(seed, size, octaves=3, base=4)
    pixels = []
    t = 1 - 2 * lit_fraction
    for row in range(size):
        y = (row + 0.5) / size * 2 - 1
        for column in range(size):
            x = (column + 0.5) / size * 2 - 1
            if x * x + y * y > 0.9:
                pixels.append((0, 0, 0, 0))
                continue
            across = x if lit_right else -x
            edge = t * math.sqrt(max(0.0, 1 - y * y))
            lit = lit_fraction > 0 and across >= edge
            v = 200 + 55 * maria[row * size + column] if lit else 0
            pixels.append((v, v, v * 0.97, 255))
    return bgra(pixels)


def moon_background():
    size = 64
    pixels = []
    for row in range(size):
        y = (row + 0.5) / size * 2 - 1
        for column in range(size):
            x = (column + 0.5) / size * 2 - 1
            inside = x * x + y * y <= 0.9
            pixels.append((0, 0, 0, 255 if inside else 0))
    return bgra(pixels)


def sky_swatch():
    size = 64
    return bgra([(90 + row, 140 + row, 235, 255) for row in range(size) for _ in range(size)])


# The lit fraction and the lit side of each phase image: 0 full, 1..7 waxing thinner, 8 and 9
# new, 10..16 the other side growing.
PHASES = [(1.0, True), (0.8, True), (0.62, True), (0.47, True), (0.31, True), (0.16, True), (0.07, True),
          (0.02, True), (0.0, True), (0.0, True), (0.015, False), (0.03, False), (0.08, False), (0.2, False),
          (0.4, False), (0.6, False), (0.8, False)]


def main():
    art = os.path.join(sys.argv[1], "art")
    os.makedirs(art, exist_ok=True)
    for i in range(3):
        write(os.path.join(art, "PNL%d.RAW" % (i + 1)), cloud_texture(10 + i, 256, 0.35, 0.06, 40))
        write(os.path.join(art, "panl%d.raw" % (i + 1)), puff_texture(20 + i, 128))
        write(os.path.join(art, "BRKN%d.RAW" % (i + 1)), cloud_texture(30 + i, 256, 0.7, 0.05, 60))
        write(os.path.join(art, "LTNING%d.RAW" % (i + 1)), lightning_texture(40 + i, 128))
    write(os.path.join(art, "OVERCAST.RAW"), cloud_texture(50, 256, 0.97, 0.1, 70))
    write(os.path.join(art, "FOG.RAW"), bgra([(200, 203, 208, 150 + 60 * v) for v in fractal(60, 256, 3, 2)]))
    write(os.path.join(art, "flutter.raw"), bytes(int(255 * v) for v in fractal(70, 256)))
    for i in range(10):
        write(os.path.join(art, "brkn%d.opa" % (i + 1)), opacity_map(80 + i, 0.55 + 0.04 * i))
    write(os.path.join(art, "overcast.opa"), opacity_map(95, 0.97))
    write(os.path.join(art, "suncram.raw"), sun_texture())
    write(os.path.join(art, "moonbgnd.raw"), moon_background())
    for i, (fraction, right) in enumerate(PHASES):
        write(os.path.join(art, "moon%04d.raw" % i), moon_texture(fraction, right))
    write(os.path.join(art, "woksky.raw"), sky_swatch())


if __name__ == "__main__":
    main()
