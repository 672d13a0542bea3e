#!/usr/bin/env python3
"""Writes the flight planner's maps into a program folder: "map/world.fpm" with its
1296 x 648 world image "map/world.bmp" (sea, and the sample region drawn from its tile
types) and "map/zylvane.fpm" with "map/zylvane.bmp", a square of pixels a detail cell of the sample
world, so that the zoomed-in chart is larger than the planner's map area. The images are uncompressed 24-bit BMP files.

Also the planner's symbols, as 16 x 16 uncompressed 24-bit BMP files on the magenta key colour
the planner leaves out: Icons/Fp-Ico*.bmp for the waypoint kinds the map art does not make
(W1 named, W2 NDB, W3 other waypoints, WU the user's), Icons/Fp-Sel*.bmp (selected: a yellow
frame) and Icons/Fp-Rte*.bmp (in the route: a red frame) for every kind, the directory lists'
UI/AD-*, UI/ND-* and UI/WD-* icons (on white), the weather and aircraft symbols of
UI/FlightPlanner, and the ten edit mode cursors UI/Cursors/cursor_*.PBM with their palettes
(.ACT: 0 black, 255 white), the select cursor's arrow under a sign for add and remove.

    make_planner_art.py PROGRAM_FOLDER
"""
import importlib.util
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location('sample_world', os.path.join(HERE, 'make_sample_world.py'))
world = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(world)
sys.path.insert(0, HERE)
_map_spec = importlib.util.spec_from_file_location('map_art', os.path.join(HERE, 'make_map_art.py'))
map_art = importlib.util.module_from_spec(_map_spec)
_map_spec.loader.exec_module(map_art)
_screens_spec = importlib.util.spec_from_file_location('loading_screens', os.path.join(HERE, 'make_loading_screens.py'))
screens = importlib.util.module_from_spec(_screens_spec)
_screens_spec.loader.exec_module(screens)
from packed_bitmaps import pack, write  # noqa: E402

SEA = (28, 62, 118)
# The colours of the tile types, from the sample world's own ground art.
KIND_COLOUR = {kind: art[0] for kind, art in world.GROUND_ART.items()}

# Detail cells: columns are 360 / 16,384 degrees wide from Greenwich; the rows are placed by
# the two sample airports, whose cells and positions the sample world gives.
DEG_PER_COLUMN = 360.0 / 16384.0
(_ac, _ar, _), (_bc, _br, _) = world.AIRPORTS
_LAT_A, _LAT_B = 47.05, 46.55  # XZVA 47 03'N, XZKR 46 33'N
DEG_PER_ROW = (_LAT_A - _LAT_B) / (_ar - _br)


# The detail map's least width and height in pixels, larger than the planner's map area.
DETAIL_MIN_PIXELS = 1024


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


KEY = map_art.KEY
WHITE = (255, 255, 255)


def waypoint_triangle(colour):
    def draw(x, y):
        # A triangle standing on its base, outlined, with a dot in the middle.
        if -5.5 <= y <= 5.0 and abs(x) <= (y + 5.5) * 0.55:
            edge = y > 4.0 or abs(x) > (y + 5.5) * 0.55 - 1.2
            return colour if edge or (abs(x) < 1.0 and abs(y - 1.5) < 1.0) else None
        return None
    return draw


def waypoint_icons():
    colours = {'W1': (230, 60, 60), 'W2': (240, 150, 40), 'W3': (240, 230, 60), 'WU': (80, 140, 255)}
    return {code: map_art.icon(waypoint_triangle(colour)) for code, colour in colours.items()}


def framed(rows, colour, width):
    out = [list(r) for r in rows]
    n = len(out)
    for y in range(n):
        for x in range(n):
            if min(x, y, n - 1 - x, n - 1 - y) < width:
                out[y][x] = colour
    return out


def on_white(rows):
    return [[WHITE if c == KEY else c for c in r] for r in rows]


def symbol(draw, size=16):
    rows = [[KEY] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            colour = draw(x - (size - 1) / 2.0, y - (size - 1) / 2.0)
            if colour:
                rows[y][x] = colour
    return rows


def drops(count, colour, flake):
    spots = [(-3.5, -3.5), (3.5, 3.5), (3.5, -3.5), (-3.5, 3.5)][:count]

    def draw(x, y):
        for cx, cy in spots:
            dx, dy = x - cx, y - cy
            if flake:
                if (abs(dx) < 0.6 or abs(dy) < 0.6 or abs(abs(dx) - abs(dy)) < 0.6) and max(abs(dx), abs(dy)) < 2.6:
                    return colour
            elif math.hypot(dx, dy * 0.8) < 1.9 or (dy < -1.0 and abs(dx) < (dy + 3.6) * 0.5):
                return colour
        return None
    return draw


def cloud_cover(quarters):
    grey, white = (90, 90, 90), (250, 250, 250)

    def draw(x, y):
        r = math.hypot(x, y)
        if r > 6.5:
            return None
        if r > 5.3:
            return grey
        # The filled share of the disc, clockwise from north.
        angle = (math.atan2(x, -y) + 2 * math.pi) % (2 * math.pi)
        return white if angle < quarters * math.pi / 2 else (60, 60, 60)
    return draw


def user_aircraft():
    frame = map_art.plane_frame(16, 0.0)
    return [[(255, 150, 30) if c else KEY for c in row] for row in frame]


def cursor_rows(mask):
    """Rows of a cursor from text: '#' black, '.' white, ' ' transparent."""
    return [[None if c == ' ' else 0 if c == '#' else 255 for c in text] for text in mask]


def arrow_with(sign):
    rows = [line.ljust(16) for line in screens.ARROW]
    sign_rows = {'+': ["  ###  ", "  #.#  ", "###.###", "#.....#", "###.###", "  #.#  ", "  ###  "],
                 '-': ["       ", "       ", "#######", "#.....#", "#######", "       ", "       "]}[sign]
    out = [list(r) for r in rows]
    for dy, line in enumerate(sign_rows):
        for dx, c in enumerate(line):
            if c != ' ':
                out[9 + dy][9 + dx] = c
    return [''.join(r).rstrip() for r in out]


def magnifier(sign):
    """A lens centred on (9, 9) with a handle to the lower right, the sign inside."""
    rows = []
    for y in range(22):
        line = ''
        for x in range(22):
            r = math.hypot(x - 9, y - 9)
            if 5.0 <= r < 6.5:
                c = '#'
            elif r < 5.0:
                c = '.'
                if abs(y - 9) < 1 and abs(x - 9) < 3.5:
                    c = '#'
                if sign == '+' and abs(x - 9) < 1 and abs(y - 9) < 3.5:
                    c = '#'
            elif x > 12 and y > 12 and abs(x - y) < 2.0 and x < 20:
                c = '#'
            else:
                c = ' '
            line += c
        rows.append(line.rstrip())
    return rows


def shape_cursor(inside, outline_width=1.0, size=13):
    """A white shape outlined in black: inside(x, y) over the cursor's pixels."""
    rows = []
    for y in range(size):
        line = ''
        for x in range(size):
            if inside(x, y):
                edge = any(not inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                line += '#' if edge else '.'
            else:
                line += ' '
        rows.append(line.rstrip())
    return rows


def cursors():
    def drop(x, y):
        return math.hypot(x - 6, (y - 7) * 0.9) < 4.5 or (y < 7 and abs(x - 6) < (y - 0.5) * 0.7)

    def flake(x, y):
        dx, dy = x - 5, y - 5
        return (abs(dx) < 1 or abs(dy) < 1 or abs(abs(dx) - abs(dy)) < 1) and max(abs(dx), abs(dy)) <= 5

    def cloud(x, y):
        return (math.hypot(x - 4, y - 6) < 3.6 or math.hypot(x - 8, y - 5) < 4.2 or
                (3 <= x <= 11 and 6 <= y <= 9))

    def thermometer(x, y):
        return math.hypot(x - 6, y - 9) < 3.2 or (4.5 <= x <= 7.5 and 0 <= y <= 9)

    def wind(x, y):
        return (0 <= x <= 12 and 5 <= y <= 7) or (8 <= x <= 12 and abs(y - 6) <= 12 - x)

    return {
        'cursor_add': arrow_with('+'),
        'cursor_remove': arrow_with('-'),
        'cursor_zoom_in': magnifier('+'),
        'cursor_zoom_out': magnifier('-'),
        'cursor_rain': shape_cursor(drop),
        'cursor_snow': shape_cursor(flake, size=11),
        'cursor_clouds': shape_cursor(cloud),
        'cursor_temp': shape_cursor(thermometer),
        'cursor_wind': shape_cursor(wind),
    }


# The directory lists' icon of each planner icon code.
LIST_ICONS = {'09': 'AD-icon1', '11': 'AD-icon2', '13': 'AD-icon3', '12': 'AD-icon4', '10': 'AD-icon5',
              '07': 'AD-icon6', '08': 'AD-icon7', '06': 'AD-icon8', '15': 'AD-icon9', '14': 'AD-ico10',
              '01': 'ND-Icon2', '02': 'ND-Icon3', '04': 'ND-Icon4', '05': 'ND-Icon5',
              'W1': 'WD-IconR', 'W2': 'WD-IconO', 'W3': 'WD-IconY', 'WU': 'WD-IconB'}


def write_symbols(program):
    icons = {'%02d' % n: rows for n, rows in map_art.icons().items()}
    extra = waypoint_icons()
    for code, rows in extra.items():
        write(os.path.join(program, 'Icons', 'Fp-Ico%s.bmp' % code), map_art.bmp(rows))
    icons.update(extra)
    for code, rows in icons.items():
        write(os.path.join(program, 'Icons', 'Fp-Sel%s.bmp' % code), map_art.bmp(framed(rows, (255, 230, 40), 2)))
        write(os.path.join(program, 'Icons', 'Fp-Rte%s.bmp' % code), map_art.bmp(framed(rows, (230, 40, 40), 1)))
        if code in LIST_ICONS:
            write(os.path.join(program, 'UI', LIST_ICONS[code] + '.bmp'), map_art.bmp(on_white(rows)))
    planner = os.path.join(program, 'UI', 'FlightPlanner')
    blue, white = (70, 130, 255), (245, 245, 255)
    for n, strength in enumerate(('vlite', 'lite', 'mod', 'heavy')):
        write(os.path.join(planner, 'Rain-%s.bmp' % strength), map_art.bmp(symbol(drops(n + 1, blue, False))))
        write(os.path.join(planner, 'Snow-%s.bmp' % strength), map_art.bmp(symbol(drops(n + 1, white, True))))
    for n, cover in enumerate(('few', 'scattered', 'broken', 'overcast')):
        write(os.path.join(planner, 'Clouds-%s.bmp' % cover), map_art.bmp(symbol(cloud_cover(n + 1))))
    write(os.path.join(planner, 'icon_userscraft2.bmp'), map_art.bmp(user_aircraft()))
    for name, mask in cursors().items():
        folder = os.path.join(program, 'UI', 'Cursors')
        write(os.path.join(folder, name + '.PBM'), pack(cursor_rows(mask)))
        write(os.path.join(folder, name + '.ACT'), screens.cursor_palette())


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write_symbols(sys.argv[1])
    folder = os.path.join(sys.argv[1], 'map')
    os.makedirs(folder, exist_ok=True)
    write_bmp(os.path.join(folder, 'world.bmp'), 1296, 648, world_colour)
    write_fpm(os.path.join(folder, 'world.fpm'), 'World', 'map\\world.bmp', 1, 0.0, 1296000.0, 324000.0, -324000.0)
    columns = world.COL1 - world.COL0 + 1
    rows = world.ROW1 - world.ROW0 + 1
    # The planner shows a map image at its own pixel size: at one pixel a cell the valley
    # would fill only a corner of the map area.
    scale = -(-DETAIL_MIN_PIXELS // min(columns, rows))
    cells = {}

    def detail_colour(x, y):
        cell = (world.COL0 + x // scale, world.ROW1 - y // scale)
        if cell not in cells:
            cells[cell] = cell_colour(*cell)
        return cells[cell]

    write_bmp(os.path.join(folder, 'zylvane.bmp'), columns * scale, rows * scale, detail_colour)
    write_fpm(os.path.join(folder, 'zylvane.fpm'), 'Zylvane Valley', 'map\\zylvane.bmp', 0, WEST, EAST, NORTH, SOUTH)


if __name__ == '__main__':
    main()
