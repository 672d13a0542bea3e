#!/usr/bin/env python3
"""Writes the trainer's instrument art into <program folder>/art, every picture with its .ACT
palette (one shared gauge palette):

- faces (.pbm): the dials of the airspeed, altimeter, vertical speed, tachometer, horizon, turn
  coordinator, directional gyro, the small engine, fuel, ammeter, suction and clock dials, the
  compass box and its lubber-line overlay, the horizon's rim, symbol and OFF flag, the gyro's
  airplane overlay;
- needles (.pbg with .AAI edge lists): long, short and thin needles of 360 frames, small needles
  of 36 frames and clock hands of 360 frames; frame k shows the needle turned k steps clockwise
  from straight up, pivot at the frame's centre;
- the horizon ball (360 frames, its .AAI), the bank scale (360 frames), the turn coordinator's
  airplane (21 frames) and ball (9 frames), the gyro's card (360 frames) and heading bug (361),
  the compass ribbon, knobs (8 frames), the DME selector knob (3 frames), the four panel switches
  (2 frames each), the Hobbs meter's digits (10 frames) and tenths strip, the push-pull knobs of
  throttle, mixture, carb heat, primer and flap lever (10 frames each, pulled full out to pushed
  full in) and the ignition key (5 frames, OFF to START);
- the radio stack and its instruments: the course deviation indicator's face, overlay, course
  ring (360 frames), localizer and glide-slope needles (21 frames each, centre frame 10) and
  TO, FR and OFF flags; the ADF's face and bearing needle (360 frames, its .AAI); the faces of
  the comm, nav, ADF and transponder heads, the audio panel and the autopilot, with the comm
  head's pressed swap button, the ADF head's five buttons and the audio panel's ten source
  buttons (2 frames each, dark and lit), its marker lamps (2 frames) and selector (5 frames),
  the autopilot's lit buttons and rocker (2 frames: upper, lower half pressed), the KAP 140
  head's face, its five buttons (2 frames: unlit, backlit) and engage lamp; the KLN 89 head's
  face, its eight buttons (2 frames: dark, lit) and power knob (2 frames: off, on); the KX 155
  head's face, its flip-flop, CHAN and MODE buttons (2 frames: dark, lit) and its two volume
  knobs (2 frames: dark, backlit); the carb heat
  knob pulled out at its high value and the four-detent flap lever (10 frames, 4 frames).

The dial geometry (angles of the scales) is the one data/data/zylhawk.pnl gives its gauges.
The output depends only on this script and the built-in glyphs (engine/font2d_glyphs.txt).

    python3 scripts/make_gauge_art.py <program folder>
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_font import parse  # noqa: E402  the built-in glyphs' reader
from packed_bitmaps import edge, edge_list, pack, pack_set, palette, write  # noqa: E402

# ---- the shared palette: a 6 x 6 x 6 colour cube, a grey ramp and exact instrument colours ----

CUBE = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
GREYS = [(int(round(i * 255 / 27)),) * 3 for i in range(28)]
EXACT = {
    "sky": (58, 128, 204), "ground": (140, 88, 44), "face": (22, 22, 24), "white": (240, 240, 236),
    "green": (30, 170, 60), "yellow": (236, 196, 30), "red": (214, 36, 28), "orange": (244, 140, 24),
    "metal": (112, 114, 122), "dark": (44, 45, 50), "tube": (200, 214, 180), "paper": (232, 228, 214),
}
ENTRIES = CUBE + GREYS + list(EXACT.values())
assert len(ENTRIES) <= 256
PALETTE = palette(ENTRIES)
EXACT_INDEX = {name: len(CUBE) + len(GREYS) + i for i, name in enumerate(EXACT)}
COLOUR = EXACT


def nearest(rgb, cache={}):
    """The palette index nearest to an (r, g, b) colour: its cube cell, its grey or an exact one."""
    key = (round(rgb[0]), round(rgb[1]), round(rgb[2]))
    found = cache.get(key)
    if found is not None:
        return found
    r, g, b = key
    best, best_d = 0, 1 << 30
    candidates = [36 * min(5, int(round(r / 51))) + 6 * min(5, int(round(g / 51))) + min(5, int(round(b / 51))),
                  len(CUBE) + min(27, int(round((r + g + b) / 3 * 27 / 255)))]
    candidates += [EXACT_INDEX[n] for n in EXACT]
    for i in candidates:
        e = ENTRIES[i]
        d = (e[0] - r) ** 2 + (e[1] - g) ** 2 + (e[2] - b) ** 2
        if d < best_d:
            best, best_d = i, d
    cache[key] = best
    return best


# ---- a small anti-aliased canvas: coverage-weighted colours, None where nothing is drawn ----

class Canvas:
    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]  # (r, g, b) or None

    def put(self, x, y, colour, cover):
        if cover <= 0.0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        cover = min(1.0, cover)
        old = self.px[y][x]
        if old is None:
            # Over nothing only the solid part shows: the edge lists smooth what lies outside.
            if cover >= 0.5:
                self.px[y][x] = colour
            return
        self.px[y][x] = tuple(o + (c - o) * cover for o, c in zip(old, colour))

    def disc(self, cx, cy, r, colour, inner=0.0):
        """A disc (or a ring from inner to r) centred on the pixel-centre point (cx, cy)."""
        for y in range(max(0, int(cy - r - 1)), min(self.h, int(cy + r + 2))):
            for x in range(max(0, int(cx - r - 1)), min(self.w, int(cx + r + 2))):
                d = math.hypot(x - cx, y - cy)
                cover = min(r - d + 0.5, 1.0)
                if inner > 0.0:
                    cover = min(cover, d - inner + 0.5)
                self.put(x, y, colour, cover)

    def segment(self, x0, y0, x1, y1, width, colour):
        """A straight stroke of that width between two points, square ends."""
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy) or 1e-9
        ux, uy = dx / length, dy / length
        half = width / 2.0
        for y in range(max(0, int(min(y0, y1) - half - 1)), min(self.h, int(max(y0, y1) + half + 2))):
            for x in range(max(0, int(min(x0, x1) - half - 1)), min(self.w, int(max(x0, x1) + half + 2))):
                px, py = x - x0, y - y0
                t = px * ux + py * uy
                d = abs(px * uy - py * ux)
                cover = min(half - d + 0.5, t + 0.5, length - t + 0.5, 1.0)
                self.put(x, y, colour, cover)

    def arc(self, cx, cy, r0, r1, a0, a1, colour):
        """The band between radii r0 and r1 from dial angle a0 to a1 (degrees clockwise from up)."""
        for y in range(max(0, int(cy - r1 - 1)), min(self.h, int(cy + r1 + 2))):
            for x in range(max(0, int(cx - r1 - 1)), min(self.w, int(cx + r1 + 2))):
                d = math.hypot(x - cx, y - cy)
                cover = min(r1 - d + 0.5, d - r0 + 0.5, 1.0)
                if cover <= 0.0:
                    continue
                a = math.degrees(math.atan2(x - cx, cy - y)) % 360.0
                if (a - a0) % 360.0 <= (a1 - a0) % 360.0:
                    self.put(x, y, colour, cover)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.put(x, y, colour, 1.0)

    def polygon(self, points, colour):
        """A filled polygon, sampled four times per pixel."""
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        for y in range(max(0, int(min(ys)) - 1), min(self.h, int(max(ys)) + 2)):
            for x in range(max(0, int(min(xs)) - 1), min(self.w, int(max(xs)) + 2)):
                inside = sum(point_in(points, x + ox, y + oy) for ox in (-0.25, 0.25) for oy in (-0.25, 0.25))
                self.put(x, y, colour, inside / 4.0)

    def text(self, cx, cy, text, colour, scale=1):
        """Text of the built-in glyphs centred on (cx, cy)."""
        glyphs = [glyph_rows(ch) for ch in text]
        width = sum(len(g[0]) for g in glyphs) * scale + (len(glyphs) - 1) * scale
        x = int(round(cx - width / 2.0))
        y = int(round(cy - GLYPH_ROWS * scale / 2.0))
        for g in glyphs:
            for row, line in enumerate(g):
                for col, ink in enumerate(line):
                    if ink:
                        for sy in range(scale):
                            for sx in range(scale):
                                self.put(x + col * scale + sx, y + row * scale + sy, colour, 1.0)
            x += (len(g[0]) + 1) * scale

    def rows(self):
        return [[None if p is None else nearest(p) for p in row] for row in self.px]


def point_in(points, x, y):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


GLYPHS = parse(os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "engine", "font2d_glyphs.txt"))
GLYPH_TOP, GLYPH_ROWS = 2, 9


def glyph_rows(ch):
    rows = GLYPHS[ord(ch)][GLYPH_TOP:GLYPH_TOP + GLYPH_ROWS]
    return [[c == "#" for c in r] for r in rows]


def polar(cx, cy, r, angle):
    """The point at radius r and dial angle (degrees clockwise from up)."""
    a = math.radians(angle)
    return cx + r * math.sin(a), cy - r * math.cos(a)


# ---- dial geometry shared with the panel file ----

def asi_angle(knots):  # 'gmin' 0 'gmax' 200 'rang' 10 340
    return 10.0 + 1.65 * knots


def vsi_angle(fpm):  # 'gmin' -2000 'gmax' 2000 'rang' 100 80 (across 0)
    return (100.0 + (fpm + 2000.0) * 0.085) % 360.0


def tach_angle(rpm):  # 'gmin' 0 'gmax' 3500 'rang' 225 135 (across 0)
    return (225.0 + rpm * 270.0 / 3500.0) % 360.0


def small_angle(value, low, high):  # 'rang' 225 135 (across 0): 270 degrees
    return (225.0 + (value - low) * 270.0 / (high - low)) % 360.0


# ---- faces ----

# Odd sizes: each dial is centred on a pixel, as the panel's bezels are.
BIG, SMALL = 101, 65


def dial(size):
    c = Canvas(size, size)
    mid = (size - 1) / 2.0
    c.disc(mid, mid, size / 2.0 - 0.5, COLOUR["dark"])
    c.disc(mid, mid, size / 2.0 - 2.5, COLOUR["face"])
    return c, mid


def ticks(c, mid, r_out, values, angle_of, length, width, colour=COLOUR["white"]):
    for v in values:
        a = angle_of(v)
        x0, y0 = polar(mid, mid, r_out - length, a)
        x1, y1 = polar(mid, mid, r_out, a)
        c.segment(x0, y0, x1, y1, width, colour)


def numbers(c, mid, r, labels, angle_of, colour=COLOUR["white"]):
    for v, text in labels:
        x, y = polar(mid, mid, r, angle_of(v))
        c.text(x, y, text, colour)


def asi_face():
    c, mid = dial(BIG)
    c.arc(mid, mid, 38, 41, asi_angle(33), asi_angle(85), COLOUR["white"])
    c.arc(mid, mid, 42, 46, asi_angle(44), asi_angle(129), COLOUR["green"])
    c.arc(mid, mid, 42, 46, asi_angle(129), asi_angle(163), COLOUR["yellow"])
    ticks(c, mid, 46.5, [163], asi_angle, 8, 2.0, COLOUR["red"])
    ticks(c, mid, 46, range(40, 201, 5), asi_angle, 4, 1.0)
    ticks(c, mid, 46, range(40, 201, 10), asi_angle, 7, 1.4)
    numbers(c, mid, 33, [(v, str(v)) for v in range(40, 201, 20)], asi_angle)
    c.text(mid, mid + 13, "KNOTS", COLOUR["white"])
    return c


def alt_face():
    c, mid = dial(BIG)
    ticks(c, mid, 46, range(0, 1000, 20), lambda v: v * 0.36, 4, 1.0)
    ticks(c, mid, 46, range(0, 1000, 100), lambda v: v * 0.36, 8, 1.6)
    numbers(c, mid, 32, [(v, str(v)) for v in range(10)], lambda v: v * 36.0)
    # The barometric setting window at three o'clock and the labels.
    c.rect(58, 45, 80, 55, COLOUR["paper"])
    c.text(mid, mid - 13, "ALT", COLOUR["white"])
    c.text(mid, mid + 13, "100 FT", COLOUR["white"])
    return c


def vsi_face():
    c, mid = dial(BIG)
    ticks(c, mid, 46, range(-2000, 2001, 100), vsi_angle, 4, 1.0)
    ticks(c, mid, 46, range(-2000, 2001, 500), vsi_angle, 8, 1.6)
    numbers(c, mid, 32, [(v, str(abs(v) // 100)) for v in (-2000, -1500, -1000, -500, 0, 500, 1000, 1500, 2000)],
            vsi_angle)
    c.text(mid - 14, mid - 14, "UP", COLOUR["white"])
    c.text(mid - 14, mid + 15, "DN", COLOUR["white"])
    c.text(mid + 8, mid, "VSI", COLOUR["white"])
    return c


def tach_face():
    c, mid = dial(BIG)
    c.arc(mid, mid, 42, 46, tach_angle(2100), tach_angle(2700), COLOUR["green"])
    ticks(c, mid, 46.5, [2700], tach_angle, 9, 2.0, COLOUR["red"])
    ticks(c, mid, 46, range(0, 3501, 100), tach_angle, 4, 1.0)
    ticks(c, mid, 46, range(0, 3501, 500), tach_angle, 8, 1.6)
    numbers(c, mid, 32, [(v, str(v // 100)) for v in range(0, 3501, 500)], tach_angle)
    c.text(mid, mid - 15, "RPM", COLOUR["white"])
    # The hour meter's window: the meter itself draws its digits into it.
    c.rect(31, 61, 69, 75, (0, 0, 0))
    return c


def small_face(label, unit, low, high, step, labels, bands=()):
    c, mid = dial(SMALL)
    angle = lambda v: small_angle(v, low, high)  # noqa: E731
    for v0, v1, colour in bands:
        c.arc(mid, mid, 25, 29, angle(v0), angle(v1), COLOUR[colour])
    ticks(c, mid, 29.5, [low + i * step for i in range(int(round((high - low) / step)) + 1)], angle, 5, 1.3)
    numbers(c, mid, 21, labels, angle)
    c.text(mid, mid - 11, label, COLOUR["white"])
    if unit:
        c.text(mid, mid + 21, unit, COLOUR["white"])
    return c


def clock_face():
    c, mid = dial(SMALL)
    ticks(c, mid, 29.5, range(60), lambda m: m * 6.0, 2, 1.0)
    ticks(c, mid, 29.5, range(0, 60, 5), lambda m: m * 6.0, 5, 1.6)
    numbers(c, mid, 20, [(12, "12"), (3, "3"), (6, "6"), (9, "9")], lambda h: (h % 12) * 30.0)
    return c


def horizon_face():
    c, mid = dial(BIG)
    return c


def horizon_rim():
    """The fixed outer rim with the bank marks and the index at the top; clear inside."""
    c = Canvas(BIG, BIG)
    mid = (BIG - 1) / 2.0
    c.disc(mid, mid, 50.0, COLOUR["dark"], inner=42.5)
    for a in (-90, -60, -30, -20, -10, 10, 20, 30, 60, 90):
        x0, y0 = polar(mid, mid, 42.5, a)
        x1, y1 = polar(mid, mid, 48.0 if abs(a) in (30, 60, 90) else 46.0, a)
        c.segment(x0, y0, x1, y1, 1.6 if abs(a) in (30, 60, 90) else 1.0, COLOUR["white"])
    c.polygon([(mid - 4, mid - 49), (mid + 4, mid - 49), (mid, mid - 42)], COLOUR["orange"])
    return c


def horizon_symbol():
    """The miniature airplane: wings either side of a centre dot, 61 x 12."""
    c = Canvas(61, 12)
    c.rect(4, 5, 23, 8, COLOUR["orange"])
    c.rect(38, 5, 57, 8, COLOUR["orange"])
    c.rect(21, 5, 24, 11, COLOUR["orange"])
    c.rect(37, 5, 40, 11, COLOUR["orange"])
    c.disc(30.0, 6.0, 2.6, COLOUR["orange"])
    return c


def horizon_flag():
    """A red OFF flag in the upper right of the face; the rest of the picture is clear."""
    c = Canvas(BIG, BIG)
    c.rect(62, 26, 82, 36, COLOUR["red"])
    c.text(72, 31, "OFF", COLOUR["white"])
    return c


def turn_face():
    c, mid = dial(BIG)
    # The level and standard-rate marks either side, where the wings point.
    for a in (90, 270, 90 + 21, 270 - 21):
        x0, y0 = polar(mid, mid + 2, 38, a)
        x1, y1 = polar(mid, mid + 2, 46, a)
        c.segment(x0, y0, x1, y1, 2.0, COLOUR["white"])
    c.text(12, 72, "L", COLOUR["white"])
    c.text(88, 72, "R", COLOUR["white"])
    c.text(mid, 22, "TURN", COLOUR["white"])
    c.text(mid, 88, "2 MIN", COLOUR["white"])
    return c


def gyro_face():
    c, mid = dial(BIG)
    return c


def gyro_overlay():
    """The lubber marks every 45 degrees and the fixed airplane over the card."""
    c = Canvas(BIG, BIG)
    mid = (BIG - 1) / 2.0
    for a in range(0, 360, 45):
        x0, y0 = polar(mid, mid, 45.0, a)
        x1, y1 = polar(mid, mid, 49.0, a)
        c.segment(x0, y0, x1, y1, 2.0 if a % 90 == 0 else 1.2, COLOUR["orange"])
    c.polygon([(mid, mid - 16), (mid + 2, mid - 6), (mid + 14, mid + 1), (mid + 14, mid + 4), (mid + 2, mid + 2),
               (mid + 2, mid + 10), (mid + 6, mid + 13), (mid + 6, mid + 15), (mid, mid + 14), (mid - 6, mid + 15),
               (mid - 6, mid + 13), (mid - 2, mid + 10), (mid - 2, mid + 2), (mid - 14, mid + 4), (mid - 14, mid + 1),
               (mid - 2, mid - 6)], COLOUR["orange"])
    return c


COMPASS_W, COMPASS_H, COMPASS_ORIGIN, COMPASS_TURN = 80, 30, 40, 720


def compass_face():
    c = Canvas(COMPASS_W, COMPASS_H, COLOUR["dark"])
    return c


def compass_overlay():
    """The box's frame and the lubber line; clear where the card shows."""
    c = Canvas(COMPASS_W, COMPASS_H)
    c.rect(0, 0, COMPASS_W, 3, COLOUR["metal"])
    c.rect(0, COMPASS_H - 3, COMPASS_W, COMPASS_H, COLOUR["metal"])
    c.rect(0, 0, 3, COMPASS_H, COLOUR["metal"])
    c.rect(COMPASS_W - 3, 0, COMPASS_W, COMPASS_H, COLOUR["metal"])
    c.rect(COMPASS_W // 2 - 1, 3, COMPASS_W // 2 + 1, COMPASS_H - 3, COLOUR["orange"])
    return c


def compass_ribbon():
    """The card unrolled: heading h at x = origin + turn - h * turn / 360 (and a turn further
    left), with half a window of margin either side of the two norths."""
    w = COMPASS_ORIGIN + COMPASS_TURN + COMPASS_W // 2 + 1
    c = Canvas(w, COMPASS_H, COLOUR["paper"])
    per_degree = COMPASS_TURN / 360.0
    names = {0: "N", 90: "E", 180: "S", 270: "W"}
    for h in range(-30, 400, 5):
        x = COMPASS_ORIGIN + COMPASS_TURN - h * per_degree
        if x < -4 or x > w + 4:
            continue
        hh = h % 360
        major = hh % 30 == 0
        c.segment(x, COMPASS_H - 4, x, COMPASS_H - (12 if major else 8), 1.6 if major else 1.0, (0, 0, 0))
        if major:
            c.text(x, 10, names.get(hh, str(hh // 10)), (0, 0, 0))
    return c


# ---- needles: frame k turned k steps clockwise from straight up ----

def needle_frame(size, shape, angle):
    """shape: (tail, tip, half width at the pivot, half width at the tip, colour). Returns the
    frame's rows and the points of its two long sides."""
    tail, tip, w0, w1, colour = shape
    c = Canvas(size, size)
    mid = (size - 1) / 2.0
    a = math.radians(angle)
    ux, uy = math.sin(a), -math.cos(a)  # along the needle
    nx, ny = -uy, ux  # across
    length = tip + tail
    reach = max(w0, w1) + 2
    ends = [(mid - ux * tail, mid - uy * tail), (mid + ux * tip, mid + uy * tip)]
    x_lo, x_hi = int(min(e[0] for e in ends) - reach), int(max(e[0] for e in ends) + reach) + 1
    y_lo, y_hi = int(min(e[1] for e in ends) - reach), int(max(e[1] for e in ends) + reach) + 1
    for y in range(max(0, y_lo), min(size, y_hi + 1)):
        for x in range(max(0, x_lo), min(size, x_hi + 1)):
            px, py = x - mid, y - mid
            t = px * ux + py * uy
            if t < -tail - 1 or t > tip + 1:
                continue
            f = (t + tail) / length
            half = w0 + (w1 - w0) * max(0.0, min(1.0, f))
            d = abs(px * nx + py * ny)
            cover = min(half - d + 0.5, t + tail + 0.5, tip - t + 0.5)
            c.put(x, y, colour, cover)
    c.disc(mid, mid, max(w0 + 1.5, 2.5), COLOUR["metal"])
    sides = []
    for s in (-1, 1):
        p0 = (mid - ux * tail + s * nx * (w0 - 0.5), mid - uy * tail + s * ny * (w0 - 0.5))
        p1 = (mid + ux * (tip - 1) + s * nx * max(w1 - 0.5, 0.0), mid + uy * (tip - 1) + s * ny * max(w1 - 0.5, 0.0))
        sides.append((p0, p1, 0 if s < 0 else 1))
    return c, sides


def needle_edges(rows, sides):
    """The needle's long sides as edges, written from their upper end down, both ends on
    opaque pixels; a side whose ends miss the picture is left out."""
    edges = []
    for p0, p1, side in sides:
        a = (int(round(p0[0])), int(round(p0[1])))
        b = (int(round(p1[0])), int(round(p1[1])))
        if a[1] > b[1]:
            a, b = b, a
        ok = all(0 <= p[1] < len(rows) and 0 <= p[0] < len(rows[0]) and rows[p[1]][p[0]] is not None for p in (a, b))
        if ok and a != b:
            edges.append(edge(a[0], a[1], b[0], b[1], side))
    return edge_list(edges)


def needle_set(size, shape, count):
    frames, lists = [], []
    for k in range(count):
        c, sides = needle_frame(size, shape, k * 360.0 / count)
        rows = c.rows()
        frames.append(rows)
        lists.append(needle_edges(rows, sides))
    return pack_set(frames), struct.pack("<i", count) + b"".join(lists)


NEEDLES = {
    # name: (frame size, (tail, tip, half width at pivot, at tip, colour), frames)
    "gndl_long": (91, (8, 43, 2.0, 0.8, COLOUR["white"]), 360),
    "gndl_short": (91, (6, 28, 3.2, 1.2, COLOUR["white"]), 360),
    "gndl_thin": (91, (0, 44, 0.7, 0.7, COLOUR["white"]), 36),
    "gndl_small": (59, (5, 26, 1.6, 0.7, COLOUR["white"]), 36),
    "gndl_minute": (59, (4, 27, 1.4, 0.7, COLOUR["white"]), 360),
    "gndl_hour": (59, (3, 17, 2.2, 1.0, COLOUR["white"]), 360),
    "g_adfndl": (91, (14, 40, 2.2, 0.9, COLOUR["yellow"]), 360),
}


# ---- frame sets of the flight instruments ----

# The ball's radius and its largest shift ('moff' 6) keep it inside the rim's outer edge.
BALL = 83
PIXELS_PER_DEGREE = 1.2


def ball_frame(k):
    """The horizon ball turned k degrees clockwise: sky above ground, the horizon line and the
    pitch lines every 5 degrees; clear outside its circle."""
    # 360 frames of 83 x 83: the blends are written out channel by channel, as the sums the
    # tuples made, for speed.
    rows = []
    mid = (BALL - 1) / 2.0
    a = math.radians(k)
    ca, sa = math.cos(a), math.sin(a)
    sky, ground, white = COLOUR["sky"], COLOUR["ground"], COLOUR["white"]
    sr, sg, sb = sky
    dr, dg, db = ground[0] - sr, ground[1] - sg, ground[2] - sb
    wr, wg, wb = white
    ladder = [(-p * PIXELS_PER_DEGREE, 6 if p % 10 else 11) for p in (-20, -15, -10, -5, 5, 10, 15, 20)]
    widest = max(half for _, half in ladder)
    inside = (mid + 0.5) ** 2
    for y in range(BALL):
        row = []
        py = y - mid
        for x in range(BALL):
            px = x - mid
            if px * px + py * py > inside:
                row.append(None)
                continue
            # Into the unturned ball: u across, v down.
            u = px * ca + py * sa
            v = -px * sa + py * ca
            cover = min(1.0, max(0.0, v + 0.5))
            r, g, b = sr + dr * cover, sg + dg * cover, sb + db * cover
            across = abs(u)
            line = 0.0 if across > 26 else max(0.0, min(1.0, 1.2 - abs(v)))
            if across <= widest:
                for lv, half in ladder:
                    if across <= half:
                        line = max(line, min(1.0, 1.0 - abs(v - lv) + 0.3))
            if line > 0:
                r, g, b = r + (wr - r) * line, g + (wg - g) * line, b + (wb - b) * line
            row.append(nearest((r, g, b)))
        rows.append(row)
    # One edge along the horizon line, from its upper end down.
    ends = []
    for s in (-1, 1):
        ex, ey = mid + s * 24 * ca, mid + s * 24 * sa
        ends.append((int(round(ex)), int(round(ey))))
    ends.sort(key=lambda p: p[1])
    (x0, y0), (x1, y1) = ends
    edges = edge_list([edge(x0, y0, x1, y1)])
    return rows, edges


def scale_frame(k):
    """The bank pointer on its ring, turned k degrees clockwise with the ball."""
    c = Canvas(BIG, BIG)
    mid = (BIG - 1) / 2.0
    x0, y0 = polar(mid, mid, 41.5, k)
    xl, yl = polar(mid, mid, 35.5, k - 7)
    xr, yr = polar(mid, mid, 35.5, k + 7)
    c.polygon([(x0, y0), (xr, yr), (xl, yl)], COLOUR["white"])
    return c.rows()


def card_frame(k, base):
    """The gyro card with heading k at the top: the card turned k degrees anticlockwise."""
    size = len(base)
    mid = (size - 1) / 2.0
    a = math.radians(k)
    ca, sa = math.cos(a), math.sin(a)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = x - mid, y - mid
            # The unturned card's pixel under this one.
            u = px * ca - py * sa
            v = px * sa + py * ca
            sx, sy = int(round(u + mid)), int(round(v + mid))
            row.append(base[sy][sx] if 0 <= sx < size and 0 <= sy < size else None)
        rows.append(row)
    return rows


def compass_rose(size, radius, ticks_at, long_tick, short_tick, names_at, inner=0.0):
    """A card of that size: a face disc (a ring from inner), ticks every 5 degrees reaching out
    to ticks_at (longer every 30) and the headings every 30 at names_at, north at the top."""
    c = Canvas(size, size)
    mid = (size - 1) / 2.0
    c.disc(mid, mid, radius, COLOUR["face"], inner=inner)
    for h in range(0, 360, 5):
        long = h % 30 == 0
        x0, y0 = polar(mid, mid, ticks_at - (long_tick if long else short_tick), h)
        x1, y1 = polar(mid, mid, ticks_at, h)
        c.segment(x0, y0, x1, y1, 1.4 if long else 1.0, COLOUR["white"])
    names = {0: "N", 90: "E", 180: "S", 270: "W"}
    for h in range(0, 360, 30):
        x, y = polar(mid, mid, names_at, h)
        c.text(x, y, names.get(h, str(h // 10)), COLOUR["white"])
    return c.rows()


def card_base():
    return compass_rose(89, 44.0, 43.0, 7, 4, 29.0)


def bug_frame(k):
    """The heading bug at dial angle k of the gyro's 100 x 100 face."""
    c = Canvas(BIG, BIG)
    mid = (BIG - 1) / 2.0
    pts = [polar(mid, mid, r, k + da) for r, da in ((49.0, -5), (49.0, 5), (45.0, 5), (43.0, 0), (45.0, -5))]
    c.polygon(pts, COLOUR["orange"])
    return c.rows()


def turn_plane(k, frames=21):
    """The turn coordinator's airplane banked (k - 10) x 3 degrees: frames 3 and 17 are the
    standard-rate turns the face marks."""
    c = Canvas(85, 45)
    mid_x, mid_y = 42.0, 22.0
    bank = (k - frames // 2) * 3.0
    a = math.radians(bank)
    ux, uy = math.cos(a), math.sin(a)
    c.segment(mid_x - 34 * ux, mid_y - 34 * uy, mid_x + 34 * ux, mid_y + 34 * uy, 3.0, COLOUR["white"])
    c.disc(mid_x, mid_y, 5.0, COLOUR["white"])
    tx, ty = mid_x + 7 * uy, mid_y - 7 * ux
    c.segment(mid_x, mid_y, tx, ty, 2.0, COLOUR["white"])
    return c.rows()


def turn_ball(k, frames=9):
    """The inclinometer tube with its ball at step k of 9, left to right."""
    w, h = 45, 12
    c = Canvas(w, h)
    c.rect(1, 2, w - 1, h - 2, COLOUR["tube"])
    c.rect(w // 2 - 6, 2, w // 2 - 5, h - 2, (0, 0, 0))
    c.rect(w // 2 + 5, 2, w // 2 + 6, h - 2, (0, 0, 0))
    x = 6 + k * (w - 12) / (frames - 1)
    c.disc(x - 0.5, h / 2.0 - 0.5, 4.0, (0, 0, 0))
    return c.rows()


def knob_frame(k, frames=8, size=16):
    c = Canvas(size, size)
    mid = (size - 1) / 2.0
    c.disc(mid, mid, size / 2.0 - 0.5, COLOUR["metal"])
    c.disc(mid, mid, size / 2.0 - 3.0, COLOUR["dark"])
    for i in range(6):
        x0, y0 = polar(mid, mid, size / 2.0 - 3.0, k * 360.0 / frames / 6 + i * 60)
        x1, y1 = polar(mid, mid, size / 2.0 - 0.5, k * 360.0 / frames / 6 + i * 60)
        c.segment(x0, y0, x1, y1, 1.0, COLOUR["dark"])
    x, y = polar(mid, mid, size / 2.0 - 4.0, k * 360.0 / frames)
    c.disc(x, y, 1.2, COLOUR["white"])
    return c.rows()


def pushpull_frame(k, frames, head):
    """A push-pull knob pulled out to step k of `frames`: frame 0 pulled full out (the low
    value, knob at the bottom), the last pushed full in; the shaft shows above the head."""
    w, h = 20, 48
    c = Canvas(w, h)
    mid = (w - 1) / 2.0
    y = 9.5 + (frames - 1 - k) * (h - 20) / (frames - 1)
    c.rect(w // 2 - 2, 0, w // 2 + 2, int(y), COLOUR["metal"])
    c.disc(mid, y, 9.0, head)
    c.disc(mid, y, 5.0, COLOUR["dark"], inner=4.0)
    return c.rows()


MAGNETO_LABELS = ("OFF", "R", "L", "BOTH", "START")


def magneto_frame(k):
    """The ignition key at position k (OFF, R, L, BOTH, START) on its plate, the label below."""
    w, h = 44, 54
    c = Canvas(w, h, COLOUR["dark"])
    mid = (w - 1) / 2.0
    c.disc(mid, 20.5, 15.5, COLOUR["metal"])
    x0, y0 = polar(mid, 20.5, 13.0, -60 + k * 30)
    x1, y1 = polar(mid, 20.5, 13.0, 120 + k * 30)
    c.segment(x0, y0, x1, y1, 5.0, COLOUR["white"])
    c.text(mid, h - 6, MAGNETO_LABELS[k], COLOUR["white"])
    return c.rows()


SWITCH_W, SWITCH_H = 28, 48


def switch_frame(on, label):
    """A toggle on its plate, up when on, and its label below."""
    c = Canvas(SWITCH_W, SWITCH_H, COLOUR["dark"])
    mid = (SWITCH_W - 1) / 2.0
    c.disc(mid, 19.5, 6.5, COLOUR["metal"])
    c.disc(mid, 19.5, 3.5, (30, 30, 30))
    tip = 5.0 if on else 34.0
    c.segment(mid, 19.5, mid, tip, 4.0, COLOUR["white"])
    c.disc(mid, tip, 3.0, COLOUR["white"])
    c.text(mid, SWITCH_H - 6, label, COLOUR["white"])
    return c.rows()


DIGIT_W, DIGIT_H = 7, 11


def digit_frame(d, ink, paper):
    c = Canvas(DIGIT_W, DIGIT_H, paper)
    c.text((DIGIT_W - 1) / 2.0 + 0.5, DIGIT_H / 2.0, str(d), ink)
    return c.rows()


# ---- course deviation indicator and ADF bearing indicator ----

CDI_STEP = 3  # pixels of needle travel per frame of 21 (ten frames either side of centre)


def cdi_face():
    """The CDI's dial: five dots either side across (localizer) and up and down (glide slope),
    the centre ring, and the lettering; the card ring turns over its edge."""
    c, mid = dial(BIG)
    for i in range(1, 6):
        for s in (-1, 1):
            c.disc(mid + s * i * 6, mid, 1.3, COLOUR["white"])
            c.disc(mid, mid + s * i * 6, 1.0, COLOUR["white"])
    c.disc(mid, mid, 4.5, COLOUR["white"], inner=3.2)
    c.text(mid - 17, mid + 15, "NAV", COLOUR["white"])
    return c


def cdi_card_base():
    """The course ring between radii 36.5 and 48, clear inside, so the needles show through."""
    return compass_rose(BIG, 48.0, 47.0, 6, 3, 36.0, inner=36.5)


def cdi_overlay():
    """The course index at the top and the reciprocal mark at the bottom, over the ring."""
    c = Canvas(BIG, BIG)
    mid = (BIG - 1) / 2.0
    c.polygon([(mid - 4, 1), (mid + 4, 1), (mid, 9)], COLOUR["orange"])
    c.rect(int(mid) - 1, BIG - 8, int(mid) + 2, BIG - 1, COLOUR["orange"])
    return c


def cdi_needle(k, vertical):
    """Frame k of 21: the localizer needle (vertical bar) moved (10 - k) steps right, or the
    glide-slope needle (horizontal bar) moved (10 - k) steps down; clear elsewhere. The gauge
    takes higher frames for a vehicle right of the course or below the glide path, where the
    needles show the course to the left and the path above."""
    c = Canvas(BIG, BIG)
    mid = (BIG - 1) / 2.0
    shift = (10 - k) * CDI_STEP
    if vertical:
        c.segment(mid + shift, mid - 27, mid + shift, mid + 27, 2.2, COLOUR["white"])
    else:
        c.segment(mid - 27, mid + shift, mid + 27, mid + shift, 2.2, COLOUR["white"])
    return c.rows()


def cdi_flag(text, colour, ink):
    c = Canvas(21, 11, colour)
    c.text(10.5, 5.5, text, ink)
    return c


def adf_face():
    c, mid = dial(BIG)
    return c


# ---- radio stack heads: faces with dark display windows; the heads draw their digits ----

HEAD_W = 190
HEAD_FACE, HEAD_WINDOW, HEAD_BUTTON = (52, 54, 60), (6, 6, 8), (30, 31, 35)
LAMP = {"green": (90, 230, 110), "amber": (250, 170, 40), "blue": (70, 130, 255), "white": (240, 240, 236)}


def head_plate(w, h):
    """A head's plate: lit metal along the top and left edges, shadow along the others."""
    c = Canvas(w, h, HEAD_FACE)
    c.rect(0, 0, w, 1, COLOUR["metal"])
    c.rect(0, h - 1, w, h, (24, 24, 28))
    c.rect(0, 0, 1, h, COLOUR["metal"])
    c.rect(w - 1, 0, w, h, (24, 24, 28))
    return c


def head_face(h, label, windows):
    """A head's face: a metal rim, the label at the left and its display windows."""
    c = head_plate(HEAD_W, h)
    for x0, y0, x1, y1 in windows:
        c.rect(x0, y0, x1, y1, HEAD_WINDOW)
    if label:
        c.text(15, 9, label, COLOUR["white"])
    return c


def head_knob(c, cx, cy, r):
    c.disc(cx, cy, r, COLOUR["metal"])
    c.disc(cx, cy, r - 2.5, COLOUR["dark"])
    c.disc(cx, cy - r + 4, 1.2, COLOUR["white"])


def tuner_face(label):
    """The comm and nav heads (190 x 26): active and standby windows, the swap button and the
    tuning knob."""
    c = head_face(26, label, [(30, 4, 150, 22)])
    c.rect(89, 6, 90, 20, (60, 60, 66))
    c.rect(153, 7, 168, 20, HEAD_BUTTON)
    c.text(160.5, 13.5, "<>", COLOUR["white"])
    head_knob(c, 178.5, 13.0, 8.5)
    return c


def swap_pressed():
    c = Canvas(15, 13, (90, 92, 100))
    c.text(7.5, 6.5, "<>", COLOUR["yellow"])
    return c


def kr87_face():
    """The ADF head (190 x 30): the two windows, the five buttons' places along the bottom
    (their frames draw them) and the tuning knob."""
    c = head_face(30, "", [(6, 2, 146, 20)])
    c.rect(76, 4, 77, 18, (60, 60, 66))
    head_knob(c, 171.0, 14.0, 10.5)
    return c


KR87_BUTTONS = ("ADF", "BFO", "FRQ", "FLT", "SET")


def small_button(label, lit, w=24, h=9, lamp=LAMP["amber"]):
    c = Canvas(w, h, HEAD_BUTTON)
    c.rect(0, 0, w, 1, (70, 72, 80))
    c.text(w / 2.0, h / 2.0 + 0.5, label, lamp if lit else (150, 150, 156))
    return c.rows()


def kt79_face():
    """The transponder head (190 x 26): the window and the mode knob (its right half turns the
    mode up, the left half down)."""
    c = head_face(26, "XPDR", [(30, 3, 150, 23)])
    head_knob(c, 172.0, 13.0, 10.0)
    return c


def kma2_face():
    """The audio panel (190 x 18): ten source buttons, three marker lamps and the selector
    are click areas drawn by their frames."""
    return head_face(18, "", [])


KMA2_SOURCES = ("C1", "C2", "C3", "N1", "N2", "MK", "DM", "AD", "HF", "SP")


def atop_face():
    """The autopilot head (190 x 24): six buttons with their names, unlit, and the rocker's
    slot; the lit buttons and the rocker's pressed halves are the head's own pictures."""
    c = head_face(24, "", [])
    for i, name in enumerate(ATOP_BUTTONS):
        x0 = 6 + i * 27
        c.rect(x0, 5, x0 + 24, 19, HEAD_BUTTON)
        c.text(x0 + 12, 12.5, name, (150, 150, 156))
    c.rect(170, 2, 184, 22, HEAD_BUTTON)
    c.text(177, 7, "^", COLOUR["white"])
    c.text(177, 17, "v", COLOUR["white"])
    return c


ATOP_BUTTONS = ("ALT", "HDG", "NAV", "APR", "BC", "AP")


def atop_lit(name):
    c = Canvas(24, 14, (40, 42, 30))
    c.text(12, 7.5, name, LAMP["green"])
    return c


def ka14_face():
    """The KAP 140 head (190 x 30): the mode window, where the head writes its lateral mode and
    the armed letters; the engage lamp and the five buttons are click areas drawn by their
    frames."""
    return head_face(30, "", [(36, 3, 76, 27)])


KA14_BUTTONS = ("AP", "HDG", "NAV", "APR", "REV")


def rocker_frame(upper):
    c = Canvas(14, 20, HEAD_BUTTON)
    if upper:
        c.rect(0, 0, 14, 10, (90, 92, 100))
    else:
        c.rect(0, 10, 14, 20, (90, 92, 100))
    c.text(7, 5, "^", COLOUR["white"])
    c.text(7, 15, "v", COLOUR["white"])
    return c.rows()


def lamp_frame(colour, lit, size=6):
    c = Canvas(size, size, (20, 20, 22))
    c.disc((size - 1) / 2.0, (size - 1) / 2.0, size / 2.0 - 0.5, colour if lit else (40, 40, 46))
    return c.rows()


# ---- the trainer's digital clock and ELT switch ----

CLOCK_W, CLOCK_H = 200, 25
CLOCK_BUTTONS = ("OAT", "SEL", "CTL", "BTH")
ELT_W, ELT_H = 26, 25


def digital_clock_face():
    """The clock with OAT (200 x 25) under the flight instruments: the temperature window at
    the left, the time window with room for its mode labels beside it, the four buttons in
    two rows at the right."""
    c = Canvas(CLOCK_W, CLOCK_H, COLOUR["dark"])
    c.rect(3, 1, 41, 15, (150, 160, 120))
    c.rect(43, 1, 137, 24, (150, 160, 120))
    for i, name in enumerate(CLOCK_BUTTONS):
        x0 = 140 + (i % 2) * 30
        y0 = 1 + (i // 2) * 12
        c.rect(x0, y0, x0 + 28, y0 + 11, HEAD_BUTTON)
        c.text(x0 + 14.0, y0 + 5.5, name, COLOUR["white"])
    return c


def elt_switch_frame(position, lit):
    """The ELT's three-position toggle (26 x 25) beside the clock: reset (0) down, auto (1)
    level, on (2) up; the lamp at its corner red while the locator transmits."""
    c = Canvas(ELT_W, ELT_H, COLOUR["dark"])
    c.disc(4.0, 4.0, 2.5, (230, 40, 30) if lit else (60, 30, 30))
    c.disc(14.0, 12.0, 5.5, COLOUR["metal"])
    c.disc(14.0, 12.0, 3.0, (30, 30, 30))
    tip = {0: (14.0, 21.5), 1: (22.5, 12.0), 2: (14.0, 2.5)}[position]
    c.segment(14.0, 12.0, tip[0], tip[1], 3.5, COLOUR["white"])
    c.disc(tip[0], tip[1], 2.5, COLOUR["white"])
    return c.rows()


def put_clock_and_elt_art(art):
    put_picture(art, "g_dclock", digital_clock_face())
    put_set(art, "g_eltoff", [elt_switch_frame(k, False) for k in range(3)])
    put_set(art, "g_elton", [elt_switch_frame(k, True) for k in range(3)])


# ---- the KLN 89 GPS head: its face with the screen's window, buttons and power knob ----

KL89_W, KL89_H = 256, 76
KL89_SCREEN = (36, 6, 220, 50)  # where the receiver draws its screen (the head's 36, 6, 184 x 44)
KL89_BUTTONS = ("MSG", "OBS", "ALT", "NRST", "D>", "CLR", "ENT", "CRSR")
KL89_PAGES = ("APT", "VOR", "NDB", "INT", "USR", "ACT", "NAV", "FPL", "SET", "CAL", "OTH")
KL89_BUTTON_W, KL89_BUTTON_H = 21, 11
KL89_PAGE_W = 21


def kl89_face():
    """The KLN 89 head (256 x 76): the screen's dark window, the page keys' labels along the
    bottom and the concentric knob at the right; the eight buttons under the screen and the
    power knob are click areas drawn by their frames."""
    c = head_plate(KL89_W, KL89_H)
    c.rect(*KL89_SCREEN, HEAD_WINDOW)
    c.text(18, 40, "GPS", COLOUR["white"])
    for i, label in enumerate(KL89_PAGES):
        x0 = 6 + i * 22
        c.rect(x0, 66, x0 + KL89_PAGE_W, 74, HEAD_BUTTON)
        c.text(x0 + KL89_PAGE_W / 2.0, 70.5, label, (150, 150, 156))
    head_knob(c, 238.0, 26.0, 13.0)
    c.disc(238.0, 26.0, 6.0, COLOUR["metal"])
    return c


def kl89_power_frame(on):
    """The power knob, turned off (frame 0) or on (1)."""
    c = Canvas(24, 24)
    c.disc(11.5, 11.5, 11.0, COLOUR["metal"])
    c.disc(11.5, 11.5, 8.5, COLOUR["dark"])
    x, y = polar(11.5, 11.5, 7.0, 45 if on else -45)
    c.segment(11.5, 11.5, x, y, 2.0, COLOUR["white"])
    return c.rows()


def put_kln89_art(art):
    put_picture(art, "g_kl89", kl89_face())
    for i, label in enumerate(KL89_BUTTONS):
        put_set(art, "g_kl89b%d" % (i + 1), [small_button(label, False, KL89_BUTTON_W, KL89_BUTTON_H),
                                             small_button(label, True, KL89_BUTTON_W, KL89_BUTTON_H)])
    put_set(art, "g_kl89pw", [kl89_power_frame(False), kl89_power_frame(True)])


K155_W, K155_H = 320, 40
K155_DISPLAY = (2, 5, 226, 39)  # the head's display: left 2, top 5, 223 x 33 and its right column
K155_BUTTON_W, K155_BUTTON_H = 22, 10
K155_VOLUME = 12


def k155_face():
    """The KX 155 head (320 x 40): the display's dark window across the left, the COM row of
    controls above the NAV row at the right and the two concentric tuning knobs; the flip-flops,
    the CHAN and MODE buttons and the volume knobs are click areas drawn by their frames."""
    c = head_plate(K155_W, K155_H)
    c.rect(*K155_DISPLAY, HEAD_WINDOW)
    c.text(262.5, 19.5, "KX155", (150, 150, 156))
    for cy in (10.5, 29.5):
        head_knob(c, 305.5, cy, 9.0)
        c.disc(305.5, cy, 4.0, COLOUR["metal"])
    return c


def k155_volume_frame(lit):
    """A volume knob, dark (frame 0) or backlit (1)."""
    c = Canvas(K155_VOLUME, K155_VOLUME)
    mid = (K155_VOLUME - 1) / 2.0
    c.disc(mid, mid, mid, COLOUR["metal"])
    c.disc(mid, mid, mid - 2.0, COLOUR["dark"])
    c.disc(mid, 2.5, 1.0, LAMP["amber"] if lit else COLOUR["white"])
    return c.rows()


def put_kx155_art(art):
    put_picture(art, "g_k155", k155_face())
    for name, label in (("g_k155swp", "<>"), ("g_k155chn", "CHN"), ("g_k155mod", "MOD")):
        put_set(art, name, [small_button(label, False, K155_BUTTON_W, K155_BUTTON_H),
                            small_button(label, True, K155_BUTTON_W, K155_BUTTON_H)])
    put_set(art, "g_k155vol", [k155_volume_frame(False), k155_volume_frame(True)])


# ---- writing ----

def put(art, name, data):
    write(os.path.join(art, name), data)


def put_picture(art, name, canvas_or_rows):
    rows = canvas_or_rows.rows() if isinstance(canvas_or_rows, Canvas) else canvas_or_rows
    put(art, name + ".pbm", pack(rows))
    put(art, name + ".ACT", PALETTE)


def put_set(art, name, frames, edges=None):
    put(art, name + ".pbg", pack_set(frames))
    put(art, name + ".ACT", PALETTE)
    if edges is not None:
        put(art, name + ".AAI", edges)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_gauge_art.py <program folder>")
    art = os.path.join(sys.argv[1], "art")
    os.makedirs(art, exist_ok=True)

    faces = {
        "g_asi": asi_face(), "g_alt": alt_face(), "g_vsi": vsi_face(), "g_tach": tach_face(),
        "g_hori": horizon_face(), "g_horirim": horizon_rim(), "g_horisym": horizon_symbol(),
        "g_horiflag": horizon_flag(), "g_turn": turn_face(), "g_gyro": gyro_face(), "g_gyroover": gyro_overlay(),
        "g_comp": compass_face(), "g_compover": compass_overlay(), "g_compcard": compass_ribbon(),
        "g_clock": clock_face(),
        "g_oilt": small_face("OIL", "F", 75, 250, 25, [],
                             [(100, 245, "green")]),
        "g_oilp": small_face("OIL", "PSI", 0, 115, 11.5, [],
                             [(60, 90, "green"), (0, 25, "red")]),
        "g_egt": small_face("EGT", "", 1000, 1700, 100, [], []),
        "g_fuell": small_face("L", "FUEL", 0, 26, 6.5, [(0, "E"), (26, "F")], [(0, 2, "red")]),
        "g_fuelr": small_face("R", "FUEL", 0, 26, 6.5, [(0, "E"), (26, "F")], [(0, 2, "red")]),
        "g_amps": small_face("AMPS", "", -60, 60, 30, [(-60, "-"), (60, "+")], []),
        "g_suct": small_face("VAC", "IN HG", 0, 10, 2, [], [(4.5, 5.5, "green")]),
    }
    for name, canvas in faces.items():
        put_picture(art, name, canvas)

    for name, (size, shape, count) in NEEDLES.items():
        frames, edges = needle_set(size, shape, count)
        put(art, name + ".pbg", frames)
        put(art, name + ".ACT", PALETTE)
        put(art, name + ".AAI", edges)

    balls = [ball_frame(k) for k in range(360)]
    put_set(art, "g_horiball", [b[0] for b in balls], struct.pack("<i", 360) + b"".join(b[1] for b in balls))
    put_set(art, "g_horiscale", [scale_frame(k) for k in range(360)])
    base = card_base()
    put_set(art, "g_gyrocard", [card_frame(k, base) for k in range(360)])
    put_set(art, "g_gyrobug", [bug_frame(k * 360.0 / 360) for k in range(361)])
    put_set(art, "g_turnplane", [turn_plane(k) for k in range(21)])
    put_set(art, "g_turnball", [turn_ball(k) for k in range(9)])
    put_set(art, "g_knob", [knob_frame(k) for k in range(8)])
    # The DME selector: NAV1, HOLD, NAV2 (the frames the indicator picks by the panel's mode).
    put_set(art, "g_dmeknob", [knob_frame(k) for k in (6, 0, 2)])
    for name, head in (("g_throttle", (20, 20, 20)), ("g_mixture", COLOUR["red"]), ("g_carbheat", COLOUR["white"]),
                       ("g_primer", COLOUR["metal"]), ("g_flaplever", COLOUR["white"])):
        put_set(art, name, [pushpull_frame(k, 10, head) for k in range(10)])
    put_set(art, "g_magneto", [magneto_frame(k) for k in range(5)])
    # The radio stack and its instruments.
    put_picture(art, "g_cdi", cdi_face())
    put_picture(art, "g_cdiover", cdi_overlay())
    ring = cdi_card_base()
    put_set(art, "g_cdicard", [card_frame(k, ring) for k in range(360)])
    put_set(art, "g_cdiloc", [cdi_needle(k, True) for k in range(21)])
    put_set(art, "g_cdigs", [cdi_needle(k, False) for k in range(21)])
    put_picture(art, "g_cdito", cdi_flag("TO", COLOUR["white"], (0, 0, 0)))
    put_picture(art, "g_cdifr", cdi_flag("FR", COLOUR["white"], (0, 0, 0)))
    put_picture(art, "g_cdioff", cdi_flag("OFF", COLOUR["red"], COLOUR["white"]))
    put_picture(art, "g_adf", adf_face())
    put_picture(art, "g_ky96", tuner_face("COM"))
    put_picture(art, "g_kn53", tuner_face("NAV"))
    put_picture(art, "g_swappr", swap_pressed())
    put_picture(art, "g_kr87", kr87_face())
    for label in KR87_BUTTONS:
        put_set(art, "g_kr87" + label.lower(), [small_button(label, False), small_button(label, True)])
    put_picture(art, "g_kt79", kt79_face())
    put_picture(art, "g_kma2", kma2_face())
    for i, label in enumerate(KMA2_SOURCES):
        put_set(art, "g_kma2b%d" % (i + 1),
                [small_button(label, False, 14, 11, LAMP["green"]), small_button(label, True, 14, 11, LAMP["green"])])
    for name, colour in (("g_kma2om", LAMP["blue"]), ("g_kma2mm", LAMP["amber"]), ("g_kma2im", LAMP["white"])):
        put_set(art, name, [lamp_frame(colour, False), lamp_frame(colour, True)])
    put_set(art, "g_kma2sel", [knob_frame(k, 8, 12) for k in (0, 1, 2, 3, 4)])
    put_picture(art, "g_atop", atop_face())
    for name in ATOP_BUTTONS:
        put_picture(art, "g_ap" + name.lower(), atop_lit(name))
    put_set(art, "g_aprock", [rocker_frame(True), rocker_frame(False)])
    put_picture(art, "g_ka14", ka14_face())
    for i, label in enumerate(KA14_BUTTONS):
        put_set(art, "g_ka14b%d" % (i + 1),
                [small_button(label, False, 21, 12, LAMP["green"]), small_button(label, True, 21, 12, LAMP["green"])])
    put_set(art, "g_ka14ap", [small_button("AP", False, 24, 12), small_button("AP", True, 24, 12)])
    put_kln89_art(art)
    put_kx155_art(art)
    # Carburettor heat pulled out is hot: the high value shows the knob out.
    put_set(art, "g_carbhot", [pushpull_frame(k, 10, COLOUR["white"]) for k in reversed(range(10))])
    # The flap lever: up, 10, 20 and full, from the top of its slot to the bottom.
    put_set(art, "g_flapsel", [pushpull_frame(k, 4, COLOUR["white"]) for k in (3, 2, 1, 0)])
    for name, label in (("g_swmstr", "MSTR"), ("g_swbcn", "BCN"), ("g_swnav", "NAV"), ("g_swflod", "FLD")):
        put_set(art, name, [switch_frame(False, label), switch_frame(True, label)])
    put_set(art, "g_hobbdig", [digit_frame(d, COLOUR["white"], (0, 0, 0)) for d in range(10)])
    strip = []
    for d in list(range(10)) + [0]:
        strip += digit_frame(d, (0, 0, 0), COLOUR["white"])
    put_picture(art, "g_hobbtenth", strip)
    put_clock_and_elt_art(art)
    write_trainer_controls(art)


# ---- the trainer's trim wheel, fuel selector, annunciator strip and flap indicator ----

TRIM_W, TRIM_H = 14, 40  # the wheel's edge seen through its slot
TRIM_IND_W = 20


def trim_wheel_frame(k, frames=8):
    """The wheel's ribbed edge turned by k of `frames` steps of one rib."""
    c = Canvas(TRIM_W, TRIM_H, (30, 30, 32))
    c.rect(2, 0, TRIM_W - 2, TRIM_H, (70, 70, 76))
    for y in range(-8, TRIM_H + 8, 6):
        row = y + k * 6 // frames
        c.rect(2, row, TRIM_W - 2, row + 2, (150, 150, 158))
    return c.rows()


def trim_indicator_frame(k, frames=11):
    """The position scale with its pointer at step k: frame 0 nose up at the top."""
    c = Canvas(TRIM_IND_W, TRIM_H, COLOUR["dark"])
    for i in range(frames):
        y = 4 + i * (TRIM_H - 9) / (frames - 1)
        c.segment(12, y, 17 if i % 5 == 0 else 15, y, 1.0, COLOUR["white"])
    y = 4 + k * (TRIM_H - 9) / (frames - 1)
    c.polygon([(3, y - 3), (10, y), (3, y + 3)], COLOUR["white"])
    return c.rows()


def trim_face():
    c = Canvas(40, 46, COLOUR["dark"])
    c.text(20, 42, "TRIM", COLOUR["white"])
    return c.rows()


def light_knob():
    """The panel-light knob: its inner dimmer on the radio lights' outer ring."""
    c = Canvas(24, 24)
    c.disc(11.5, 11.5, 11.5, COLOUR["metal"])
    c.disc(11.5, 11.5, 6.0, COLOUR["dark"])
    c.disc(11.5, 6.5, 1.2, COLOUR["white"])
    return c.rows()


FUEL_SEL_W, FUEL_SEL_H = 60, 26


def fuel_selector_frame(k):
    """The valve handle pointing at LEFT, BOTH or RIGHT (k 0, 1, 2) over its labels."""
    c = Canvas(FUEL_SEL_W, FUEL_SEL_H, COLOUR["dark"])
    for x, label in ((10, "L"), (30, "BOTH"), (50, "R")):
        c.text(x, 5, label, COLOUR["white"])
    mid = (FUEL_SEL_W - 1) / 2.0
    x, y = polar(mid, 20, 10.0, (-60, 0, 60)[k])
    c.disc(mid, 20, 5.0, COLOUR["metal"])
    c.segment(mid, 20, x, y, 3.0, COLOUR["red"])
    return c.rows()


ANN_LAMPS = {  # name: (width, height, caption, colour)
    "lowl": (4, 8, "", "amber"), "lowr": (4, 8, "", "amber"), "lowf": (30, 8, "LOW FUEL", "amber"),
    "oilp": (30, 8, "OIL", "red"), "vacl": (4, 8, "", "amber"), "vacr": (4, 8, "", "amber"),
    "lowv": (12, 8, "VAC", "amber"), "volt": (8, 8, "V", "red"),
}


def annunciator_face():
    c = Canvas(80, 26, (20, 20, 22))
    c.rect(0, 0, 80, 1, COLOUR["metal"])
    return c.rows()


def annunciator_lamp(name):
    w, h, caption, colour = ANN_LAMPS[name]
    c = Canvas(w, h, LAMP["amber"] if colour == "amber" else COLOUR["red"])
    if caption:
        c.text(w / 2.0, h / 2.0, caption, (0, 0, 0))
    return c.rows()


def annunciator_line():
    c = Canvas(80, 1, COLOUR["metal"])
    return c.rows()


def annunciator_test_frame(k):
    """The TEST / BRIGHT / DIM switch up, centred or down."""
    c = Canvas(14, 26, COLOUR["dark"])
    c.disc(6.5, 13, 4.0, COLOUR["metal"])
    tip = (3.0, 13.0, 23.0)[k]
    c.segment(6.5, 13, 6.5, tip, 3.0, COLOUR["white"])
    return c.rows()


def flap_indicator_frame(k, frames=4):
    """The flap position strip: UP, 10, 20, FULL, the pointer at detent k."""
    c = Canvas(36, 42, COLOUR["dark"])
    for i, label in enumerate(("UP", "10", "20", "F")):
        y = 5 + i * 10
        c.text(24, y, label, COLOUR["white"])
    y = 5 + k * 10
    c.polygon([(3, y - 3), (11, y), (3, y + 3)], COLOUR["white"])
    return c.rows()


def write_trainer_controls(art):
    put_set(art, "g_trimwhl", [trim_wheel_frame(k) for k in range(8)])
    put_set(art, "g_trimind", [trim_indicator_frame(k) for k in range(11)])
    put_picture(art, "g_trim", trim_face())
    put_picture(art, "g_liteknob", light_knob())
    put_set(art, "g_fuelsel", [fuel_selector_frame(k) for k in range(3)])
    put_picture(art, "g_annface", annunciator_face())
    for name in ANN_LAMPS:
        put_picture(art, "g_ann" + name, annunciator_lamp(name))
    put_picture(art, "g_annline", annunciator_line())
    put_set(art, "g_anntest", [annunciator_test_frame(k) for k in range(3)])
    put_set(art, "g_flapind", [flap_indicator_frame(k) for k in range(4)])


if __name__ == "__main__":
    main()
