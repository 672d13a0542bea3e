#!/usr/bin/env python3
"""Writes the weather's and the effects' textures into <program folder>/art, all square
pixels of 32 bits (blue, green, red, alpha) with no palette:

- the cumulus puffs 12cldd, 12clde, 12cldf, 13clda, 12cldg, 12cldh, 12cldi, 11clda and
  11cldb.raw (128 x 128): white billows, each of its own shape, drawn tall because the sky
  stretches them two or three times wider than high; the cirrus streaks hwisp2 and
  hwisp3.raw (256 x 256);
- the snowflakes snoflaks.raw and the windshield drops RainDrops2.raw (atlases of 4 x 4
  cells) and the rain drops NDROP1..3.RAW (32 x 32);
- the rotor wash's spray disc RAD00.RAW and its animation RAD01.RAW .. RAD011.RAW (128 x 128),
  the splashes splash00..15.raw, the explosion xplo0001..0041.raw and the smoke puff
  smokec.raw (64 x 64);
- the sun's lens-flare layers flare1.raw and flare3..6.raw (256 x 256) and the planar shadow
  shadow.raw.

Textures drawn additively (flares, snow, spray) are light on black and opaque; the others
carry their shape in the alpha. All noise is seeded, so every build writes the same bytes."""
import functools
import math
import os
import random
import sys

from make_sky_art import fractal, smooth


def pack(pixels):
    """(red, green, blue, alpha) tuples to the file's blue, green, red, alpha bytes."""
    flat = []
    extend = flat.extend
    for r, g, b, a in pixels:
        extend((b, g, r, a))
    return bytes([0 if v <= 0 else 255 if v >= 255 else int(v) for v in flat])


def write(art, name, pixels):
    with open(os.path.join(art, name), "wb") as f:
        f.write(pack(pixels))


@functools.lru_cache(maxsize=None)
def centred(size):
    """(x, y) of every texel centre in -1..1, row by row from the top."""
    return [((c + 0.5) / size * 2 - 1, (r + 0.5) / size * 2 - 1) for r in range(size) for c in range(size)]


@functools.lru_cache(maxsize=None)
def border_fades(size, width):
    """Per texel, 1 inside, falling to 0 at the square's edge: a quad's outline never shows."""
    return [smooth(0.0, width, 1 - abs(x)) * smooth(0.0, width, 1 - abs(y)) for x, y in centred(size)]


# ---- cumulus and cirrus ----

# Per puff texture: its name, seed, billows heaped on the base row, the part of the width
# they spread over, how tall the heap rises, the stretch (the quad's width over its height)
# and how flat the base is.
CUMULUS = [
    ("12cldd.raw", 1, 14, 0.85, 0.75, 2.0, 0.7),
    ("12clde.raw", 2, 9, 0.6, 0.55, 2.0, 0.5),
    ("12cldf.raw", 3, 10, 0.7, 0.95, 2.0, 0.4),
    ("13clda.raw", 4, 16, 0.9, 0.25, 3.0, 0.9),
    ("12cldg.raw", 5, 13, 0.55, 1.1, 2.0, 0.3),
    ("12cldh.raw", 6, 8, 0.5, 0.6, 2.0, 0.6),
    ("12cldi.raw", 7, 12, 0.8, 0.5, 2.0, 0.8),
    ("11clda.raw", 8, 15, 0.75, 0.85, 2.0, 0.5),
    ("11cldb.raw", 9, 9, 0.7, 0.4, 2.0, 0.7),
]


def cumulus(seed, blobs, spread, rise, stretch, flat, lumps):
    """A heap of merging billows on a flattened base; tops lit, the underside grey. Shapes are
    laid out as the sky shows them, `stretch` times wider than high, and drawn narrowed."""
    size = 128
    rng = random.Random(300 + seed)
    base = 0.5 + 0.1 * flat  # texture y of the base, downward
    reach = stretch * spread
    heap = []
    # A row of billows along the base, then a heap of smaller ones on it: a dome.
    row = max(3, int(2 * reach / 0.5) + 1)
    for k in range(row):
        radius = rng.uniform(0.38, 0.5)
        across = (k / (row - 1) * 2 - 1) * max(0.0, min(reach, stretch * 0.9 - radius)) + rng.uniform(-0.1, 0.1)
        heap.append((across, base - radius * 0.5, radius))
    for _ in range(blobs):
        radius = rng.uniform(0.26, 0.42)
        across = rng.uniform(-1.0, 1.0) * max(0.0, min(reach * 0.8, stretch * 0.9 - radius))
        height = rise * max(0.0, 1 - (across / max(reach, 1e-6)) ** 2) * rng.uniform(0.3, 1.0)
        top = max(base - radius * 0.5 - height, radius - 0.92)
        heap.append((across, top, radius))
        # Something under every billow, so the heap has no holes.
        heap.append((across, (top + base - radius * 0.5) / 2, radius * 1.1))
    edge = border_fades(size, 0.1)
    pixels = []
    for i, (x, y) in enumerate(centred(size)):
        wide = x * stretch
        density = lit = 0.0
        for bx, by, radius in heap:
            d2 = ((wide - bx) ** 2 + (y - by) ** 2) / (radius * radius)
            if d2 < 1:
                w = (1 - d2) ** 2
                density += w
                lit += w * (0.5 - 0.5 * (y - by) / radius)
        n = lumps[i]
        shade = lit / density if density else 0.0
        density *= 1 - smooth(base - 0.1, base + 0.04, y + 0.06 * (n - 0.5) * (1 - flat))
        a = 255 * smooth(0.12, 0.5, density * (0.7 + 0.6 * n)) * edge[i]
        light = 196 + 50 * shade + 12 * n - 30 * smooth(base - 0.5, base, y)
        pixels.append((light, light, light + 5, a))
    return pixels


def cirrus(seed):
    """Thin fibres along u that curl gently; the fibres thin out toward the borders."""
    size = 256
    rng = random.Random(500 + seed)
    fine = fractal(510 + seed, size // 2, octaves=3, base=8)
    coarse = fractal(520 + seed, size // 4, octaves=2, base=2)
    strands = [(rng.uniform(-0.75, 0.75), rng.uniform(0.02, 0.06), rng.uniform(0.5, 1.0), rng.uniform(0, 6.28))
               for _ in range(7)]
    edge = border_fades(size, 0.3)
    pixels = []
    for i, (x, y) in enumerate(centred(size)):
        row, column = divmod(i, size)
        # Hair-like streaks: the fine noise stretched sixteen times along u.
        fibre = fine[(row // 2) * (size // 2) + column // 16]
        v = 0.0
        for centre, width, strength, phase in strands:
            bend = centre + 0.08 * math.sin(2.2 * x + phase)
            d = (y - bend) / width
            if d * d < 100:
                # A sharp fibre in a thin veil four times as wide.
                v = max(v, strength * (math.exp(-d * d) + 0.3 * math.exp(-d * d / 16)))
        v *= 0.35 + 0.9 * fibre
        v *= 0.4 + 0.8 * coarse[(row // 4) * (size // 4) + column // 4]
        a = 230 * min(1.0, v) * edge[i]
        pixels.append((250, 252, 255, a))
    return pixels


# ---- precipitation ----

def snowflakes():
    """4 x 4 cells of 32 texels, a six-armed flake inside texels 4..28 of each cell."""
    size, cell = 128, 32
    light = [0.0] * (size * size)
    rng = random.Random(600)
    for k in range(16):
        ox, oy = (k % 4) * cell + 16, (k // 4) * cell + 16
        arms, reach = 6, rng.uniform(7.5, 11.5)
        twist = rng.uniform(0, math.pi / 3)
        side = rng.uniform(0.3, 0.6)
        for py in range(oy - 12, oy + 12):
            for px in range(ox - 12, ox + 12):
                dx, dy = px + 0.5 - ox, py + 0.5 - oy
                r = math.hypot(dx, dy)
                if r > reach + 1:
                    continue
                angle = (math.atan2(dy, dx) - twist) % (2 * math.pi / arms)
                off = min(angle, 2 * math.pi / arms - angle) * r  # texels from the nearest arm
                v = max(0.0, 1 - off / 0.9) * (1 - r / (reach + 1))
                # Side branches half-way out.
                if abs(r - reach * side) < 1.2 and off < reach * 0.15:
                    v = max(v, 0.7 * (1 - abs(r - reach * side) / 1.2))
                v = max(v, math.exp(-r * r / 6.0))
                light[py * size + px] = max(light[py * size + px], min(1.0, v))
    return [(255 * v, 255 * v, 255 * v, 255) for v in light]


def windshield_drops():
    """4 x 4 cells of 64 texels: clear drops with a dark rim and a bright glint, some
    running with a tail."""
    size, cell = 256, 64
    pixels = [(255, 255, 255, 0)] * (size * size)
    rng = random.Random(700)
    for k in range(16):
        cx, cy = (k % 4) * cell + 32, (k // 4) * cell + 32
        radius = rng.uniform(17, 26)
        squash = rng.uniform(0.8, 1.15)
        tail = rng.uniform(0, 18) if k % 3 == 0 else 0.0
        for py in range(cy - 31, cy + 31):
            for px in range(cx - 31, cx + 31):
                dx, dy = (px + 0.5 - cx) / squash, py + 0.5 - cy
                # A running drop is drawn out upward, the way it came.
                if tail and dy < 0:
                    dy = min(0.0, dy + tail * smooth(0, radius, -dy))
                d = math.hypot(dx, dy) / radius
                if d >= 1:
                    continue
                rim = smooth(0.65, 0.95, d) * (1 - smooth(0.95, 1.0, d))
                glint = math.exp(-((dx + radius * 0.35) ** 2 + (dy + radius * 0.35) ** 2) / (radius * 0.18) ** 2)
                shade = 200 - 110 * rim + 55 * glint
                alpha = 70 + 150 * rim + 35 * glint
                pixels[py * size + px] = (shade, shade, shade + 10, alpha * (1 - smooth(0.96, 1.0, d)))
    return pixels


def rain_drop(length):
    """A falling streak, brighter at its head, down the middle of 32 x 32 texels."""
    size = 32
    pixels = []
    for x, y in centred(size):
        along = smooth(-length, -length + 0.3, y) * (1 - smooth(0.7, 0.9, y))
        across = math.exp(-(x / 0.12) ** 2)
        a = 220 * along * across * (0.5 + 0.5 * smooth(-length, 0.8, y))
        pixels.append((215, 230, 255, a))
    return pixels


# ---- rotor wash ----

def spray_disc():
    """A ring of whipped-up spray round a calmer eye, streaked outward; nothing past 0.95."""
    size = 128
    rng = random.Random(900)
    streaks = [rng.uniform(0.4, 1.0) for _ in range(48)]
    grain = fractal(901, size, octaves=4, base=8)
    pixels = []
    for i, (x, y) in enumerate(centred(size)):
        r = math.hypot(x, y)
        turn = (math.atan2(y, x) + math.pi) / (2 * math.pi) * 48
        k, f = int(turn) % 48, turn - int(turn)
        f = f * f * (3 - 2 * f)
        spoke = streaks[k] * (1 - f) + streaks[(k + 1) % 48] * f
        ring = math.exp(-((r - 0.55) / 0.25) ** 2)
        v = (0.25 + 0.75 * ring) * (0.6 + 0.4 * spoke) * (0.55 + 0.6 * grain[i])
        v *= 1 - smooth(0.8, 0.95, r)
        g = 235 * min(1.0, v)
        pixels.append((g, g, g, 255))
    return pixels


def spray_frame(k, frames, grain):
    """Frame k of a repeating cycle: three rings of spray moving outward, fading as they go."""
    size = 128
    pixels = []
    for i, (x, y) in enumerate(centred(size)):
        r = math.hypot(x, y)
        turn = (math.atan2(y, x) / (2 * math.pi) + k / frames * 0.25) % 1.0
        v = 0.0
        for j in range(3):
            radius = ((k / frames + j / 3.0) % 1.0) * 0.9
            v += (1 - radius / 0.9) * math.exp(-((r - radius) / 0.06) ** 2)
        v *= 0.5 + 0.8 * grain[(i + int(turn * size) * 3) % (size * size)]
        v *= 1 - smooth(0.82, 0.95, r)
        g = 220 * min(1.0, v)
        pixels.append((g, g, g, 255))
    return pixels


# ---- impact puffs ----

def splash(k):
    """Frame k of 16: a crown of droplets thrown up from the bottom middle, falling back
    and thinning; the billboard's bottom edge is the water."""
    size = 64
    t = k / 15.0
    rng = random.Random(1100)
    drops = []
    for _ in range(20):
        across = rng.uniform(0.0, 0.9)
        # A crown: every drop has a twin thrown the other way.
        for side in (-1, 1):
            drops.append((side * across + rng.uniform(-0.05, 0.05), rng.uniform(1.4, 2.6), rng.uniform(0.05, 0.12)))
    pixels = []
    fade = 1 - 0.85 * t
    spots = []
    for vx, vy, radius in drops:
        px = vx * t * 1.1
        py = 1.0 - (vy * t - 1.9 * t * t) * 1.1  # texture y runs down
        spots.append((px, min(py, 1.0), radius * (1 + 0.6 * t)))
    edge = border_fades(size, 0.06)
    for i, (x, y) in enumerate(centred(size)):
        v = 0.0
        for px, py, radius in spots:
            d2 = ((x - px) ** 2 + (y - py) ** 2) / (radius * radius)
            if d2 < 1:
                v = max(v, 1 - d2)
        # Foam spreading on the water at the bottom.
        foam = math.exp(-((x / (0.3 + 0.6 * t)) ** 2) - ((1 - y) / 0.12) ** 2) * (1 - t)
        v = min(1.0, v + foam)
        a = 255 * v * fade * edge[i]
        pixels.append((235, 245, 255, a))
    return pixels


def explosion_step(number):
    """The time step of xplo file `number` in the played sequence: odd numbers 1..31 are
    steps 0..15, 33..41 steps 16..24; even numbers fall half-way between."""
    if number <= 32:
        return (number - 1) / 2.0
    return 16 + (number - 33)


def explosion(number, grain):
    """A lumpy fireball that swells and cools into drifting grey smoke."""
    size = 64
    t = explosion_step(number) / 24.0
    grow = math.sqrt(t)
    heat = max(0.0, 1 - t * 1.8)
    fade = 1 - smooth(0.55, 1.0, t)
    rng = random.Random(1210)
    lumps = [(0.0, -0.2 * t, 0.5 * (0.55 + 0.6 * grow))]
    for k in range(10):
        angle = (k + rng.uniform(-0.3, 0.3)) * math.pi / 5
        speed, radius = rng.uniform(0.45, 0.95), rng.uniform(0.18, 0.3)
        reach = speed * (0.1 + 0.45 * grow)
        # The cloud rises a little as it cools.
        lumps.append((reach * math.cos(angle), reach * math.sin(angle) - 0.2 * t, radius * (0.55 + 0.6 * grow)))
    shift = int(t * 20) * (size + 1)
    edge = border_fades(size, 0.08)
    pixels = []
    for i, (x, y) in enumerate(centred(size)):
        density = 0.0
        for lx, ly, radius in lumps:
            d2 = ((x - lx) ** 2 + (y - ly) ** 2) / (radius * radius)
            if d2 < 1:
                density += (1 - d2) ** 2
        n = grain[(i + shift) % (size * size)]
        body = smooth(0.1, 0.6, density * (0.6 + 0.8 * n))
        core = heat * smooth(0.3, 1.5, density) * (0.5 + 0.7 * n)
        glow = min(1.0, (heat + core) * (0.7 + 0.5 * n))
        smoke = 70 + 40 * n
        red = smoke + (255 - smoke) * glow
        green = smoke + (220 * core + 130 * heat - smoke) * glow
        blue = smoke + (120 * core - smoke) * glow
        a = 255 * body * fade * edge[i]
        pixels.append((red, green, blue, a))
    return pixels


# ---- the sun's lens flare ----

def mirrored(size, value):
    """A texture symmetric about both middle lines, from its top-left quarter: value(x, y)
    with x, y in -1..0 gives (red, green, blue) in 0..1; opaque, light on black."""
    half = size // 2
    quarter = [[value((c + 0.5) / half - 1, (r + 0.5) / half - 1) for c in range(half)] for r in range(half)]
    pixels = []
    for row in range(size):
        q = quarter[row if row < half else size - 1 - row]
        for column in range(size):
            r, g, b = q[column if column < half else size - 1 - column]
            pixels.append((255 * min(1.0, r), 255 * min(1.0, g), 255 * min(1.0, b), 255))
    return pixels


def core_glow(x, y):
    r = math.hypot(x, y)
    v = math.exp(-r * r * 30) + 0.45 * math.exp(-r * r * 5) - 0.0075
    v = max(0.0, v) * (1 - smooth(0.85, 1.0, r))
    return (v, v * 0.97, v * 0.85)


def hexagon(x, y):
    # The distance to the nearest of six edges whose corners point up and down.
    ax, ay = abs(x), abs(y)
    d = max(ax, ax * 0.5 + ay * 0.8660254) / 0.8
    body = 1 - smooth(0.92, 1.0, d)
    v = 0.35 * body + 0.25 * body * smooth(0.7, 0.97, d)
    return (v * 0.6, v * 0.85, v)


def soft_disc(x, y):
    r = math.hypot(x, y)
    v = 0.7 * (1 - smooth(0.25, 0.5, r))
    return (v * 0.9, v, v * 0.7)


def wide_halo(x, y):
    r = math.hypot(x, y)
    v = 0.4 * math.exp(-r * r * 2.5) * (1 - smooth(0.7, 1.0, r))
    return (v, v * 0.9, v * 0.75)


def starburst():
    size = 256
    rng = random.Random(1300)
    rays = [(rng.uniform(0, 2 * math.pi), rng.uniform(0.4, 1.0), rng.uniform(0.01, 0.03)) for _ in range(16)]
    pixels = []
    for x, y in centred(size):
        r = math.hypot(x, y)
        angle = math.atan2(y, x)
        v = 0.9 * math.exp(-r * r * 60)
        for direction, length, width in rays:
            off = abs((angle - direction + math.pi) % (2 * math.pi) - math.pi)
            if off < 0.2:
                v += math.exp(-(off / width) ** 2) * max(0.0, 1 - r / length)
        v = min(1.0, v) * (1 - smooth(0.9, 1.0, r))
        pixels.append((255 * v, 255 * v * 0.97, 255 * v * 0.88, 255))
    return pixels


def smoke(grain):
    """A soft grey smoke puff, lumpy, fading to nothing before the border."""
    pixels = []
    for i, (x, y) in enumerate(centred(64)):
        body = (1 - smooth(0.3, 0.95, math.hypot(x, y) + 0.25 * (grain[i] - 0.5))) * (0.6 + 0.5 * grain[i])
        g = 150 + 50 * grain[i]
        pixels.append((g, g, g, 220 * min(1.0, body)))
    return pixels


def shadow():
    """One dark, translucent grey: the planar shadow only samples its middle."""
    return [(24, 24, 28, 150)] * (32 * 32)


def main():
    art = os.path.join(sys.argv[1], "art")
    os.makedirs(art, exist_ok=True)
    lumps = fractal(310, 128, octaves=4, base=4)
    for name, seed, blobs, spread, rise, stretch, flat in CUMULUS:
        # Each puff reads the one noise field from its own corner.
        shift = seed * 4133
        own = lumps[shift:] + lumps[:shift]
        write(art, name, cumulus(seed, blobs, spread, rise, stretch, flat, own))
    write(art, "hwisp2.raw", cirrus(2))
    write(art, "hwisp3.raw", cirrus(3))
    write(art, "snoflaks.raw", snowflakes())
    write(art, "RainDrops2.raw", windshield_drops())
    for i, length in enumerate((0.9, 0.6, 0.3)):
        write(art, "NDROP%d.RAW" % (i + 1), rain_drop(length))
    write(art, "RAD00.RAW", spray_disc())
    grain = fractal(910, 128, octaves=3, base=8)
    for k in range(1, 12):
        write(art, "RAD0%d.RAW" % k, spray_frame(k - 1, 11, grain))
    for k in range(16):
        write(art, "splash%02d.raw" % k, splash(k))
    grain = fractal(1200, 64, octaves=3, base=8)
    for number in range(1, 42):
        write(art, "xplo%04d.raw" % number, explosion(number, grain))
    write(art, "smokec.raw", smoke(grain))
    # The second layer's flare2.raw is the vehicle lights' FLARE2.RAW: names match whatever
    # their case, so it is made with the light art and not again here.
    for name, layer in (("flare1.raw", core_glow), ("flare3.raw", hexagon), ("flare4.raw", soft_disc),
                        ("flare5.raw", wide_halo)):
        write(art, name, mirrored(256, layer))
    write(art, "flare6.raw", starburst())
    write(art, "shadow.raw", shadow())


if __name__ == "__main__":
    main()
