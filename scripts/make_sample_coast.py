#!/usr/bin/env python3
"""Writes the shoreline of the sample world's river and lake, "coast/zylvane.b", into a
program folder, in the GSHHS binary form the coastline tool reads.

The water is the one make_sample_world.py paints into the tile-type image: a strip four cells
wide running SW-NE and ending in a circle of radius 7.5 cells. Coastline cells hold land
polygons (the reader takes everything outside them for water), so the file holds land: a
frame of cells round the water, minus the water, cut in two along the river's centre line so
that each half is one simple ring. Both are level 1, counter-clockwise.

Cell (c, r) is water in the image when its index passes the test; the outline is drawn round
cell centres, so it lies half a cell up and right of the test's lattice.

    make_sample_coast.py PROGRAM_FOLDER
"""
import math
import os
import struct
import sys

# Kept equal to make_sample_world.py: XZVA's cell, the strip and the lake.
XZVA_C, XZVA_R = 371, 10613
STRIP_ALONG = (-150, 60)  # dc + dr
STRIP_HALF_WIDTH = 2.0  # cells, across the centre line
STRIP_OFFSET = 10  # the centre line is dc - dr = 10
LAKE_DC, LAKE_DR, LAKE_RADIUS = 35, 25, 7.5
MARGIN = 3  # cells of land round the water
ARC_STEP = 6  # degrees between the lake's outline points


def latitude_band_edges():
    """One hemisphere's band edges in arc-seconds, as the terrain's tiling builds them."""
    circumference = 131241600.0
    s, q = circumference / 256.0, circumference / 4.0
    edges, a = [0.0], s
    for _ in range(128):
        theta = (a / q) * math.pi / 2.0
        edges.append(theta * 206264.806)
        a += s * math.cos(theta)
    return edges


EDGES = latitude_band_edges()


def row_south(g):
    return EDGES[g - 128] if g >= 128 else -EDGES[128 - g]


def row_latitude(v):
    """Latitude, arc-seconds, of a place v rows from the south (linear within a globe row)."""
    g = int(v // 64)
    south = row_south(g)
    return south + ((v - 64 * g) / 64.0) * (row_south(g + 1) - south)


def to_micro_degrees(u, v):
    return round(u * 360.0 / 16384 * 1e6), round(row_latitude(v) / 3600.0 * 1e6)


# The river's frame: s along the centre line (toward NE), t across it (toward SE), in cells.
AXIS = (1 / math.sqrt(2), 1 / math.sqrt(2))
ACROSS = (1 / math.sqrt(2), -1 / math.sqrt(2))
ORIGIN = (XZVA_C + 0.5 + STRIP_OFFSET / 2, XZVA_R + 0.5 - STRIP_OFFSET / 2)  # s = 0, t = 0


def cell_point(s, t):
    return (ORIGIN[0] + s * AXIS[0] + t * ACROSS[0], ORIGIN[1] + s * AXIS[1] + t * ACROSS[1])


def water_edge(side):
    """The water's outline on one side of the centre line (side -1 NW, +1 SE), from the strip's
    SW end to the lake's far end on the line."""
    s0 = STRIP_ALONG[0] / math.sqrt(2)
    centre = STRIP_ALONG[1] / math.sqrt(2)
    entry = centre - math.sqrt(LAKE_RADIUS ** 2 - STRIP_HALF_WIDTH ** 2)
    points = [(s0, 0.0), (s0, side * STRIP_HALF_WIDTH), (entry, side * STRIP_HALF_WIDTH)]
    start = math.degrees(math.atan2(side * STRIP_HALF_WIDTH, entry - centre))
    end = 0.0
    steps = max(1, int(abs(end - start) // ARC_STEP))
    for k in range(1, steps + 1):
        a = math.radians(start + (end - start) * k / steps)
        points.append((centre + LAKE_RADIUS * math.cos(a), LAKE_RADIUS * math.sin(a)))
    points[-1] = (centre + LAKE_RADIUS, 0.0)
    return [cell_point(s, t) for s, t in points]


def frame():
    pts = water_edge(-1) + water_edge(1)
    u0 = math.floor(min(p[0] for p in pts)) - MARGIN
    u1 = math.ceil(max(p[0] for p in pts)) + MARGIN
    v0 = math.floor(min(p[1] for p in pts)) - MARGIN
    v1 = math.ceil(max(p[1] for p in pts)) + MARGIN
    return u0, v0, u1, v1


def line_meets_frame(box, forward):
    """Where the centre line leaves the frame, forward (NE) or backward (SW)."""
    u0, v0, u1, v1 = box
    d = AXIS if forward else (-AXIS[0], -AXIS[1])
    limits = [((u1 if d[0] > 0 else u0) - ORIGIN[0]) / d[0], ((v1 if d[1] > 0 else v0) - ORIGIN[1]) / d[1]]
    k = min(limits)
    if limits[0] <= limits[1]:
        return (u1 if d[0] > 0 else u0, ORIGIN[1] + k * d[1])
    return (ORIGIN[0] + k * d[0], v1 if d[1] > 0 else v0)


def perimeter_place(box, p):
    """Counter-clockwise distance round the frame from its SW corner."""
    u0, v0, u1, v1 = box
    w, h = u1 - u0, v1 - v0
    x, y = p
    if y == v0 and x < u1:
        return x - u0
    if x == u1 and y < v1:
        return w + (y - v0)
    if y == v1 and x > u0:
        return w + h + (u1 - x)
    return 2 * w + h + (v1 - y)


def frame_corners_between(box, a, b):
    """The frame's corners met going counter-clockwise from a to b."""
    u0, v0, u1, v1 = box
    w, h = u1 - u0, v1 - v0
    total = 2 * (w + h)
    corners = [(0, (u0, v0)), (w, (u1, v0)), (w + h, (u1, v1)), (2 * w + h, (u0, v1))]
    pa, pb = perimeter_place(box, a), perimeter_place(box, b)
    span = (pb - pa) % total
    met = [((c - pa) % total, p) for c, p in corners if 0 < (c - pa) % total < span]
    return [p for _, p in sorted(met)]


def land_rings():
    box = frame()
    sw, ne = line_meets_frame(box, False), line_meets_frame(box, True)
    north_west = [sw] + water_edge(-1) + [ne] + frame_corners_between(box, ne, sw)
    south_east = [ne] + list(reversed(water_edge(1))) + [sw] + frame_corners_between(box, sw, ne)
    return [north_west, south_east]


def gshhs_polygon(ident, ring, level):
    points = [to_micro_degrees(u, v) for u, v in ring]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    header = struct.pack('>8i2h', ident, len(points), level, min(xs), max(xs), min(ys), max(ys), 0, 0, 0)
    return header + b''.join(struct.pack('>2i', x, y) for x, y in points)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.join(sys.argv[1], 'coast')
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'zylvane.b'), 'wb') as f:
        for i, ring in enumerate(land_rings()):
            f.write(gshhs_polygon(i, ring, 1))


if __name__ == '__main__':
    main()
