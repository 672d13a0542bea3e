#!/usr/bin/env python3
"""Writes the flight planner's maps into a program folder: "map/world.fpm" with its
1296 x 648 world image "map/world.bmp" (sea, and the sample region drawn from its tile
types) and "map/zylvane.fpm" with "map/zylvane.bmp", one pixel a detail cell of the sample
world. The images are uncompressed 24-bit BMP files.

    make_planner_art.py PROGRAM_FOLDER
"""
import importlib.util
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location('sample_world', os.path.join(HERE, 'make_sample_world.py'))
world = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(world)

SEA = (28, 62, 118)
# The colours of the tile types, from the sample world's own ground art.
KIND_COLOUR = {kind: art[0] for kind, art in world.GROUND_ART.items()}

# Detail cells: columns are 360 / 16,384 degrees wide from Greenwich; the rows are placed by
# the two sample airports, whose cells and positions the sample world gives.
DEG_PER_COLUMN = 360.0 / 16384.0
(_ac, _ar, _), (_bc, _br, _) = world.AIRPORTS
_LAT_A, _LAT_B = 47.05, 46.55  # XZVA 47 03'N, XZKR 46 33'N
DEG_PER_ROW = (_LAT_A - _LAT_B) / (_ar - _br)


def row_latitude(r):
    return _LAT_A + (r - _ar) * DEG_PER_ROW


WEST = world.COL0 * DEG_PER_COLUMN
EAST = (world.COL1 + 1) * DEG_PER_COLUMN
SOUTH = row_latitude(world.ROW0)
NORTH = row_latitude(world.ROW1 + 1)


def cell_colour(c, r):
    metres, kind = world.elevation_and_type(c, r)
    red, green, blue = KIND_COLOUR[kind]
    if kind == 0:
        # Higher ground lighter, so the hills show.
        shade = 0.75 + 0.5 * min(max((metres - 400) / 700.0, 0.0), 1.0)
        red, green, blue = (min(255, int(v * shade)) for v in (red, green, blue))
    return red, green, blue


def write_bmp(path, width, height, colour_at):
    """colour_at(x, y) with y = 0 the top row; rows are stored bottom-up."""
    row_bytes = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            red, green, blue = colour_at(x, y)
            row += bytes((blue, green, red))
        row += bytes(row_bytes - len(row))
        pixels += row
    header = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + pixels)


def write_fpm(path, title, image, units, west, east, north, south):
    lines = ['Map title', title, 'Image file', image, 'Units (0 degrees, 1 arc-seconds)', str(units),
             'West longitude', repr(west), 'East longitude', repr(east),
             'North latitude', repr(north), 'South latitude', repr(south)]
    with open(path, 'w', newline='\r\n') as f:
        f.write('\n'.join(lines) + '\n')


def world_colour(x, y):
    # 1,000 arc-seconds a pixel from Greenwich eastwards and from 90 degrees north.
    lon = (x + 0.5) * 1000.0 / 3600.0
    lat = 90.0 - (y + 0.5) * 1000.0 / 3600.0
    if not (WEST <= lon < EAST and SOUTH <= lat < NORTH):
        return SEA
    c = int(lon / DEG_PER_COLUMN)
    r = world.ROW0 + int((lat - SOUTH) / DEG_PER_ROW)
    return cell_colour(c, min(r, world.ROW1))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.join(sys.argv[1], 'map')
    os.makedirs(folder, exist_ok=True)
    write_bmp(os.path.join(folder, 'world.bmp'), 1296, 648, world_colour)
    write_fpm(os.path.join(folder, 'world.fpm'), 'World', 'map\\world.bmp', 1, 0.0, 1296000.0, 324000.0, -324000.0)
    columns = world.COL1 - world.COL0 + 1
    rows = world.ROW1 - world.ROW0 + 1
    write_bmp(os.path.join(folder, 'zylvane.bmp'), columns, rows,
              lambda x, y: cell_colour(world.COL0 + x, world.ROW1 - y))
    write_fpm(os.path.join(folder, 'zylvane.fpm'), 'Zylvane Valley', 'map\\zylvane.bmp', 0, WEST, EAST, NORTH, SOUTH)


if __name__ == '__main__':
    main()
