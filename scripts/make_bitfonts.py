#!/usr/bin/env python3
"""Writes the UI bitmap fonts: for each font a description (.fnt) in data/art and its 8-bit
bitmap (.raw) and palette (.act), drawn from the built-in 2D font's glyphs
(engine/font2d_glyphs.txt) scaled to each font's size. Every glyph sits below a run of marker
pixels in a marker row; bands of glyphs follow each other down the bitmap and a last marker
row closes the last band. The output depends on nothing but the glyph file, so running the
script again gives the same bytes.

    python3 scripts/make_bitfonts.py [--preview NAME]
"""
import os
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_font import parse  # noqa: E402  the built-in glyphs' reader

INK = 15
MARKER = 4
# The rows of the built-in glyphs that hold ink (its first two rows are empty in every glyph).
SOURCE_TOP, SOURCE_ROWS = 2, 9


class Font:
    def __init__(self, name, raw, size, codes, transparent, space, shadow, rows, xscale, bold=False, cell=None,
                 thin=False):
        self.name = name            # the description's name, without ".fnt"
        self.raw = raw              # the bitmap's name as the description gives it
        self.width, self.height = size
        self.first, self.last = codes
        self.transparent = transparent
        self.space = space
        self.shadow = shadow
        self.rows = rows            # glyph rows between two marker rows
        self.xscale = xscale        # glyph width against the built-in glyph's
        self.bold = bold            # strokes one pixel wider
        self.cell = cell            # every glyph this wide (a monospaced font)
        self.thin = thin            # one-pixel strokes at any size


FONTS = [
    Font("ftmno14b", "ftmno14b.raw", (193, 97), (33, 126), 255, 11, (1, 1), 14, 1.4, bold=True, cell=10),
    Font("ftmono12", "ftmono12.raw", (222, 79), (33, 126), 255, 6, (1, 1), 12, 1.3, cell=9),
    Font("ftasci10", "ftasci10.raw", (272, 188), (33, 255), 255, 4, (1, 1), 9, 1.0),
    Font("ftmicro5", "ftmicro5.raw", (100, 100), (33, 126), 255, 1, (0, 0), 6, 0.7),
    Font("fttiny7", "fttiny7.raw", (126, 68), (33, 126), 255, 2, (0, 0), 8, 0.8),
    Font("ftdigi9", "ftdigi9.raw", (72, 110), (33, 133), 255, 5, (0, 0), 9, 1.0),
    Font("ftdigi13", "ftdigi13.raw", (97, 130), (33, 133), 255, 7, (0, 0), 13, 1.2),
    Font("ftthin24", "ftthin24.raw", (215, 151), (33, 126), 255, 4, (1, 1), 24, 1.7, thin=True),
    Font("boldarial10", "ui\\fonts\\boldarial10.raw", (250, 575), (33, 126), 0, 4, (1, 1), 10, 1.0, bold=True),
]


def source_glyph(glyphs, code):
    """The built-in glyph's inked rows as lists of booleans."""
    return [[c == "#" for c in row] for row in glyphs[code][SOURCE_TOP:SOURCE_TOP + SOURCE_ROWS]]


def resample(grid, rows, cols):
    """Scales a glyph along each axis: larger takes the nearest source pixel; smaller keeps a
    pixel where ink covers at least a third of the source area under it, so thin strokes
    survive without every diagonal merging into a block."""
    src_rows, src_cols = len(grid), len(grid[0])

    def cover(i, n, src):
        # (source index, share of the output pixel it covers) along one axis
        if n >= src:
            return [((2 * i + 1) * src // (2 * n), Fraction(1))]
        lo, hi = Fraction(i * src, n), Fraction((i + 1) * src, n)
        out = []
        for k in range(int(lo), min(src, -(-hi.numerator // hi.denominator))):
            share = min(hi, k + 1) - max(lo, k)
            if share > 0:
                out.append((k, share / (hi - lo)))
        return out

    return [[sum(a * b for r, a in cover(i, rows, src_rows) for c, b in cover(j, cols, src_cols) if grid[r][c])
             >= Fraction(1, 3) for j in range(cols)] for i in range(rows)]


def embolden(grid):
    return [[(j < len(row) and row[j]) or (j > 0 and row[j - 1]) for j in range(len(row) + 1)] for row in grid]


def strokes(grid, rows, cols):
    """Scales a glyph up as line art: each ink pixel becomes a point at its scaled centre and
    neighbouring ink pixels are joined by one-pixel lines, so the strokes stay thin."""
    src_rows, src_cols = len(grid), len(grid[0])
    out = [[False] * cols for _ in range(rows)]

    def centre(r, c):
        return (2 * r + 1) * rows // (2 * src_rows), (2 * c + 1) * cols // (2 * src_cols)

    def line(a, b):
        (r0, c0), (r1, c1) = a, b
        steps = max(abs(r1 - r0), abs(c1 - c0), 1)
        for k in range(steps + 1):
            out[r0 + ((r1 - r0) * k * 2 + steps) // (2 * steps)][c0 + ((c1 - c0) * k * 2 + steps) // (2 * steps)] = True

    def ink(r, c):
        return 0 <= r < src_rows and 0 <= c < src_cols and grid[r][c]

    for r in range(src_rows):
        for c in range(src_cols):
            if not ink(r, c):
                continue
            line(centre(r, c), centre(r, c))
            for dr, dc in ((0, 1), (1, 0), (1, 1), (1, -1)):
                if not ink(r + dr, c + dc):
                    continue
                # a diagonal already joined through a corner pixel needs no line of its own
                if dr and dc and (ink(r, c + dc) or ink(r + dr, c)):
                    continue
                line(centre(r, c), centre(r + dr, c + dc))
    return out


def glyph_for(font, glyphs, code):
    grid = source_glyph(glyphs, code)
    width = max(1, int(len(grid[0]) * font.xscale + 0.5))
    if font.cell:
        width = min(width, font.cell - (1 if font.bold else 0))
    grid = (strokes if font.thin else resample)(grid, font.rows, width)
    if font.bold:
        grid = embolden(grid)
    if font.cell:
        left = (font.cell - len(grid[0])) // 2
        grid = [[False] * left + row + [False] * (font.cell - len(row) - left) for row in grid]
    return grid


def layout(font, glyphs):
    """The bitmap's pixels: bands of glyphs, each under its marker row, packed left to right."""
    w, h = font.width, font.height
    pixels = bytearray([font.transparent]) * (w * h)
    top = 0
    x = 0
    for code in range(font.first, font.last + 1):
        grid = glyph_for(font, glyphs, code)
        gw = len(grid[0])
        if x + gw > w:
            top += font.rows + 1
            x = 0
        if top + font.rows + 2 > h:
            sys.exit("%s: the glyphs do not fit %d x %d" % (font.name, w, h))
        for c in range(gw):
            pixels[top * w + x + c] = MARKER
        for r, row in enumerate(grid):
            for c, ink in enumerate(row):
                if ink:
                    pixels[(top + 1 + r) * w + x + c] = INK
        x += gw + 1
    last = top + font.rows + 1
    for c in range(w):
        pixels[last * w + c] = MARKER
    return bytes(pixels)


def palette(font):
    """A grey ramp with white ink, a red marker and a magenta or black background."""
    entries = [(i, i, i) for i in range(256)]
    entries[INK] = (255, 255, 255)
    entries[MARKER] = (255, 0, 0)
    entries[font.transparent] = (255, 0, 255) if font.transparent else (0, 0, 0)
    return bytes(v for e in entries for v in e)


def description(font):
    lines = [
        "Font bitmap", font.raw,
        "Bitmap width, height", "%d,%d" % (font.width, font.height),
        "First, last character", "%d,%d" % (font.first, font.last),
        "Transparent colour index", "%d" % font.transparent,
        "Space width", "%d" % font.space,
        "Shadow offset x, y", "%d,%d" % font.shadow,
    ]
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def bitmap_path(root, font):
    # A name holding a folder lies below the program folder (the data tree's "UI" folder).
    if "\\" in font.raw:
        parts = font.raw.split("\\")
        parts[0] = "UI" if parts[0].lower() == "ui" else parts[0]
        return os.path.join(root, "data", *parts)
    return os.path.join(root, "data", "art", font.raw)


def preview(font, glyphs):
    for code in range(font.first, min(font.last, 126) + 1):
        print(code, chr(code) if code < 127 else "")
        for row in glyph_for(font, glyphs, code):
            print("".join("#" if c else "." for c in row))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    glyphs = parse(os.path.join(root, "engine", "font2d_glyphs.txt"))
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview(next(f for f in FONTS if f.name == sys.argv[2]), glyphs)
        return
    for font in FONTS:
        raw = bitmap_path(root, font)
        os.makedirs(os.path.dirname(raw), exist_ok=True)
        with open(raw, "wb") as f:
            f.write(layout(font, glyphs))
        with open(os.path.splitext(raw)[0] + ".act", "wb") as f:
            f.write(palette(font))
        with open(os.path.join(root, "data", "art", font.name + ".fnt"), "wb") as f:
            f.write(description(font))


if __name__ == "__main__":
    main()
