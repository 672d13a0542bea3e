#!/usr/bin/env python3
"""Writes the sample world into a program folder: the elevation quad round the sample
airports ("data/160.qtr" and the empty "data/000.qtr"), the tile-type image
("data/tileType.img", sparse), the world tile list, the blend masks, the day ground
textures of the three tile types the image uses and the day texture files of the cells of
type 0 only.

Everything comes from hashed integers and + - * / sqrt on doubles, so every machine writes
the same bytes.

    make_sample_world.py PROGRAM_FOLDER
"""
import os
import shutil
import struct
import sys

# Detail cells of the quad (column 0, row 11) that hold land.
COL0, COL1 = 227, 483
ROW0, ROW1 = 10468, 10724
FADE = 32
# Vertices nearest the airports' reference points and the whole metres under their elevations.
AIRPORTS = [(371, 10613, 451),  # XZVA 47 03'00"N 8 09'00"E, 1,480 ft
            (339, 10580, 649)]  # XZKR 46 33'00"N 7 27'00"E, 2,130 ft
XZVA = AIRPORTS[0]
WATER_M = 430
TYPE_WATER, TYPE_PLATEAU = 12, 5
QUAD_COLUMN, QUAD_ROW = 0, 11
LEAF = 16


def hash2(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return h ^ (h >> 16)


def lattice(x, y, spacing, seed):
    gx, gy = x // spacing, y // spacing
    fx = (x - gx * spacing) / spacing
    fy = (y - gy * spacing) / spacing
    sx = fx * fx * (3.0 - 2.0 * fx)
    sy = fy * fy * (3.0 - 2.0 * fy)

    def v(i, j):
        return (hash2(gx + i, gy + j, seed) % 10000) / 10000.0

    top = v(0, 0) + (v(1, 0) - v(0, 0)) * sx
    bottom = v(0, 1) + (v(1, 1) - v(0, 1)) * sx
    return top + (bottom - top) * sy


def hills(c, r):
    h = 520.0 + 520.0 * lattice(c, r, 32, 1) + 70.0 * lattice(c, r, 8, 2)
    d = min(c - COL0, COL1 - c, r - ROW0, ROW1 - r)
    if d < FADE:
        h = h * d / FADE
    return h


# Cells over which the hills fall to an airport's elevation: the climb-out of a trainer at
# its best rate clears them, where a cliff at the plateau's edge would not.
SLOPE_FROM, SLOPE_TO = 2.5, 12.0


def towards_airports(c, r, h):
    for ac, ar, metres in AIRPORTS:
        d = ((c - ac) * (c - ac) + (r - ar) * (r - ar)) ** 0.5
        if d < SLOPE_TO:
            t = max(0.0, (d - SLOPE_FROM) / (SLOPE_TO - SLOPE_FROM))
            h = metres + (h - metres) * t * t * (3.0 - 2.0 * t)
    return h


def is_water(c, r):
    """A river SW-NE about seven cells south-east of XZVA, widening into a lake."""
    dc, dr = c - XZVA[0], r - XZVA[1]
    across = (dc - dr - 10) / 1.4142135623730951  # from the river's centre line
    along = dc + dr
    if -150 <= along <= 60 and -2.0 <= across <= 2.0:
        return True
    lc, lr = dc - 35, dr - 25  # the lake's centre
    return (lc * lc + lr * lr) ** 0.5 <= 7.5


def plateau(c, r):
    for ac, ar, metres in AIRPORTS:
        if abs(c - ac) <= 2 and abs(r - ar) <= 2:
            return metres
    return None


def elevation_and_type(c, r):
    if not (COL0 <= c <= COL1 and ROW0 <= r <= ROW1):
        return 0, 0
    p = plateau(c, r)
    if p is not None:
        return p, TYPE_PLATEAU
    if is_water(c, r):
        return WATER_M, TYPE_WATER
    return int(towards_airports(c, r, hills(c, r))), 0


class Tree:
    def __init__(self):
        self.nodes = []
        self.data = bytearray()

    def node(self):
        self.nodes.append(None)
        return len(self.nodes) - 1

    def build(self, samples, x, y, size):
        """Nodes of the square at quad-local (x, y), children after their parent."""
        root = self.node()
        queue = [(root, x, y, size)]
        while queue:
            index, x, y, size = queue.pop(0)
            block = [samples.get((x + i, y + j), 0) for j in range(size) for i in range(size)]
            lo, hi = min(block), max(block)
            if hi == 0 and lo == 0:
                self.nodes[index] = struct.pack('<Bh4h', 1, 0, 0, 0, 0, 0)
            elif size > LEAF:
                half = size // 2
                kids = [self.node() for _ in range(4)]
                self.nodes[index] = struct.pack('<Bh4H', 0, 0, *kids)
                for k, (i, j) in zip(kids, [(0, 0), (half, 0), (0, half), (half, half)]):
                    queue.append((k, x + i, y + j, half))
            elif hi - lo <= 255:
                offset = len(self.data)
                self.data += struct.pack('<h', lo) + bytes(v - lo for v in block)
                self.nodes[index] = struct.pack('<Bhii', 1 | 4, 0, offset, 0)
            else:
                offset = len(self.data)
                self.data += struct.pack('<%dh' % len(block), *block)
                self.nodes[index] = struct.pack('<Bhii', 1 | 2, 0, offset, 0)

    def write(self, path, size):
        with open(path, 'wb') as f:
            f.write(struct.pack('<Hiiii4h', len(self.nodes), 0, size, size, len(self.data), 0, 0, 0, 0))
            for n in self.nodes:
                f.write(n)
            f.write(self.data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    data = os.path.join(root, 'data')
    masks = os.path.join(root, 'system', 'globe')
    os.makedirs(data, exist_ok=True)
    os.makedirs(masks, exist_ok=True)

    samples = {}
    types = {}
    counts = {0: 0, TYPE_PLATEAU: 0, TYPE_WATER: 0}
    top = 16383 - QUAD_ROW * 512 - 511  # the quad's southern detail row
    for r in range(ROW0, ROW1 + 1):
        for c in range(COL0, COL1 + 1):
            metres, kind = elevation_and_type(c, r)
            local = (c - QUAD_COLUMN * 512, (16383 - r) - QUAD_ROW * 512)
            if metres:
                samples[local] = metres
            if kind:
                types[(c, 16383 - r)] = kind
            counts[kind] += 1
    assert top <= ROW0

    tree = Tree()
    tree.build(samples, 0, 0, 512)
    tree.write(os.path.join(data, '%03x.qtr' % (QUAD_ROW * 32 + QUAD_COLUMN)), 512)
    empty = Tree()
    empty.build({}, 0, 0, 512)
    empty.write(os.path.join(data, '000.qtr'), 512)

    # The tile-type image: 16,384 x 16,384 bytes, written only where it is not 0.
    rows = {}
    for (x, y), kind in types.items():
        rows.setdefault(y, {})[x] = kind
    with open(os.path.join(data, 'tileType.img'), 'wb') as f:
        f.truncate(16384 * 16384)
        for y in sorted(rows):
            xs = rows[y]
            x0, x1 = min(xs), max(xs)
            f.seek(y * 16384 + x0)
            f.write(bytes(xs.get(x, 0) for x in range(x0, x1 + 1)))

    with open(os.path.join(data, 'gentiles.txt'), 'w', newline='\r\n') as f:
        f.write('<bgno>\n<schm>\n<<1>><<2>><<3>>s<<4>>.raw\n')
        for index, kind in enumerate(sorted(counts)):
            f.write('<tile>\n<bgno>\n<pixl>\n%d\n<txti>\n%d\n<tilc>\n%d\n<endo>\n' % (kind, index, counts[kind]))
        f.write('<endo>\n')

    # The blend masks, at 256, 128 and 16 pixels: the side mask lays its type over the south
    # half, the corner mask over the east half and the top mask over the south-east quarter,
    # each edge wavy by the mask number.
    for name, laid in (('blendsid.msk', lambda x, y, e, m: y >= e // 2 + wave(x, e, m)),
                       ('blendcnr.msk', lambda x, y, e, m: x >= e // 2 + wave(y, e, m)),
                       ('blendtop.msk', lambda x, y, e, m: y >= e // 2 + wave(x, e, m) and
                        x >= e // 2 + wave(y, e, m + 7))):
        with open(os.path.join(masks, name), 'wb') as f:
            f.write(struct.pack('<3i', 32, 3, 0))
            for m in range(32):
                for edge in (256, 128, 16):
                    runs = mask_runs([laid(x, y, edge, m) for y in range(edge) for x in range(edge)])
                    f.write(struct.pack('<%di' % (len(runs) + 1), len(runs), *runs))

    write_ground_textures(masks)
    art = os.path.join(root, 'art')
    os.makedirs(art, exist_ok=True)
    write_day_textures(art)


def wave(p, edge, m):
    """A triangle wave along a mask's edge, up to edge / 16 either side, its phase by mask."""
    phase = (p + m * edge // 32) % edge
    return (abs(2 * phase - edge) - edge // 2) * (edge // 8) // edge


def mask_runs(copied):
    """A mask's run list over the pixels in buffer order: a skip count, then alternately copy
    and skip counts, covering every pixel."""
    runs, state, count = [], False, 0
    for c in copied:
        if c != state:
            runs.append(count)
            state, count = c, 0
        count += 1
    runs.append(count)
    return runs


# Day ground art per tile type: a colour and how far the noise strays from it.
GROUND_ART = {0: ((76, 128, 56), 18),  # lowland green
              TYPE_PLATEAU: ((124, 118, 96), 24),  # rock with grass
              TYPE_WATER: ((40, 78, 140), 8)}  # water blue


def ground_texture(kind, edge):
    """An indexed texture of the type's art and its palette; only the first 64 entries are
    used, as a layer of a blended tile gets one quarter of its palette."""
    (red, green, blue), spread = GROUND_ART[kind]
    palette = bytearray(768)
    for i in range(64):
        shade = (i - 32) * spread // 32
        palette[3 * i:3 * i + 3] = bytes(max(0, min(255, v + shade)) for v in (red, green, blue))
    pixels = bytes(hash2(x, y, 1000 + kind) % 64 for y in range(edge) for x in range(edge))
    return pixels, bytes(palette)


def write_same(paths, data):
    """Writes data once and links the other names to it (copies where links are refused):
    the sub-blocks share their art, so they share their disk."""
    first = paths[0]
    with open(first, 'wb') as f:
        f.write(data)
    for path in paths[1:]:
        if os.path.lexists(path):
            os.remove(path)
        try:
            os.link(first, path)
        except OSError:
            shutil.copyfile(first, path)


def write_ground_textures(folder):
    """"<type><b><3 - a><r>D.RAW" with its ".ACT" for the 16 sub-blocks at 128 (r 4) and
    256 (r 5) pixels, and the 64-pixel "<type>FF1.RAW" that holds every sub-block at 16."""
    for kind in sorted(GROUND_ART):
        name = '%.2X' % kind
        for edge, code in ((128, 4), (256, 5)):
            pixels, palette = ground_texture(kind, edge)
            bases = [os.path.join(folder, '%s%d%d%dD' % (name, b, row, code)) for b in range(4) for row in range(4)]
            write_same([base + '.RAW' for base in bases], pixels)
            write_same([base + '.ACT' for base in bases], palette)
        pixels, palette = ground_texture(kind, 64)
        base = os.path.join(folder, '%sFF1' % name)
        write_same([base + '.RAW'], pixels)
        write_same([base + '.ACT'], palette)



def write_day_textures(folder):
    """The cells whose four corners are all type 0 name their day textures as files:
    "00000000<r><c><s>.RAW" with its ".ACT" for row and column 0 to 3 at 128 (s 4) and 256
    (s 5) pixels, the lowland art of type 0."""
    for edge, code in ((128, 4), (256, 5)):
        pixels, palette = ground_texture(0, edge)
        bases = [os.path.join(folder, '00000000%d%d%d' % (row, column, code)) for row in range(4)
                 for column in range(4)]
        write_same([base + '.RAW' for base in bases], pixels)
        write_same([base + '.ACT' for base in bases], palette)


if __name__ == '__main__':
    main()
