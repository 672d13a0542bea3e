#!/usr/bin/env python3
"""Writes the map viewer's raster charts of the sample world into a program folder:

- maps/zylvane.map with zylvane1.raw .. zylvane4.raw and zylvane.act: a 512 x 512 chart
  round Zylvane Valley (XZVA), 0.75 degrees of longitude by 0.5 of latitude, in four tiles of
  256 x 256 palette indices (tile n = row x 2 + column + 1), tied to the earth by a 3 x 3 grid
  of control points, plotted;
- maps/zylvalley.map with zylvalley1.raw and zylvalley.act: a 256 x 256 chart of the valley
  inside it, a quarter of its span each way.

Each chart shows the sample world's ground from its tile types, a graticule every tenth of a
degree and the two airports as rings. The map viewer's aircraft icons are made by
make_map_art.py.

    make_sample_maps.py PROGRAM_FOLDER
"""
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location('planner_art', os.path.join(HERE, 'make_planner_art.py'))
planner = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(planner)
world = planner.world

TILE = 256
GRATICULE = (40, 40, 120)
AIRPORT_RING = (160, 0, 160)
# XZVA and XZKR, degrees north and east.
AIRPORTS = [(47.05, 8.15), (46.55, 7.45)]


def ground(lat, lon):
    if not (planner.WEST <= lon < planner.EAST and planner.SOUTH <= lat < planner.NORTH):
        return planner.SEA
    c = int(lon / planner.DEG_PER_COLUMN)
    r = world.ROW0 + int((lat - planner.SOUTH) / planner.DEG_PER_ROW)
    return planner.cell_colour(c, min(r, world.ROW1))


class Chart:
    def __init__(self, name, prefix, chart_type, size, north, south, west, east):
        self.name, self.prefix, self.type, self.size = name, prefix, chart_type, size
        self.north, self.south, self.west, self.east = north, south, west, east

    def place(self, x, y):
        """The latitude and longitude of pixel (x, y)'s top-left corner."""
        return (self.north - (self.north - self.south) * y / self.size,
                self.west + (self.east - self.west) * x / self.size)

    def colour(self, x, y):
        lat, lon = self.place(x + 0.5, y + 0.5)
        step_x = (self.east - self.west) / self.size
        step_y = (self.north - self.south) / self.size
        for a_lat, a_lon in AIRPORTS:
            dx, dy = (lon - a_lon) / step_x, (lat - a_lat) / step_y
            if 36 <= dx * dx + dy * dy <= 81:
                return AIRPORT_RING
        if abs(lon * 10 - round(lon * 10)) < step_x * 5 or abs(lat * 10 - round(lat * 10)) < step_y * 5:
            return GRATICULE
        return ground(lat, lon)


def palette_of(colours):
    """At most 256 colours: every distinct one while they fit, index 0 black."""
    table = [(0, 0, 0)]
    for c in colours:
        if c not in table:
            table.append(c)
    if len(table) > 256:
        sys.exit('too many colours for one palette')
    return table


def dms(value, positive, negative):
    """The spaced form: degrees, minutes, seconds, the hemisphere letter."""
    letter = positive if value >= 0 else negative
    seconds = int(round(abs(value) * 3600))
    return "%d %02d'%02d\"%s" % (seconds // 3600, seconds // 60 % 60, seconds % 60, letter)


def latitude_text(value):
    return '%02d' % int(abs(value)) + dms(value, 'N', 'S')[len(str(int(abs(value)))):]


def write_chart(folder, chart):
    pixels = [[chart.colour(x, y) for x in range(chart.size)] for y in range(chart.size)]
    table = palette_of(sorted({c for row in pixels for c in row}))
    index = {c: i for i, c in enumerate(table)}
    tiles = chart.size // TILE
    for r in range(tiles):
        for c in range(tiles):
            data = bytes(index[pixels[r * TILE + y][c * TILE + x]] for y in range(TILE) for x in range(TILE))
            with open(os.path.join(folder, '%s%d.raw' % (chart.prefix, r * tiles + c + 1)), 'wb') as f:
                f.write(data)
    with open(os.path.join(folder, chart.prefix + '.act'), 'wb') as f:
        f.write(b''.join(bytes(c) for c in table) + bytes(3 * (256 - len(table))))

    lines = ['<bgno>', '<name>', chart.name, '<type>', str(chart.type), '<prfx>', chart.prefix,
             '<tile>', str(TILE), '<size>', str(chart.size), str(chart.size), '<plot>', '1', '<area>',
             latitude_text(chart.south), dms(chart.west, 'E', 'W'),
             latitude_text(chart.north), dms(chart.east, 'E', 'W'), '<grid>', '3', '3']
    for y in (0, chart.size // 2, chart.size):
        for x in (0, chart.size // 2, chart.size):
            lat, lon = chart.place(x, y)
            lines += ['<bgno>', '<mpll>', latitude_text(lat), dms(lon, 'E', 'W'), '<mpxy>', str(x), str(y), '<endo>']
    lines.append('<endo>')
    with open(os.path.join(folder, chart.prefix + '.map'), 'w', newline='\r\n') as f:
        f.write('\n'.join(lines) + '\n')


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.join(sys.argv[1], 'maps')
    os.makedirs(folder, exist_ok=True)
    lat, lon = AIRPORTS[0]
    write_chart(folder, Chart('Zylvane Sectional', 'zylvane', 1, 512, lat + 0.25, lat - 0.25, lon - 0.375, lon + 0.375))
    write_chart(folder, Chart('Zylvane Valley Terminal', 'zylvalley', 2, 256, lat + 0.0625, lat - 0.0625,
                              lon - 0.09375, lon + 0.09375))


if __name__ == '__main__':
    main()
