#!/usr/bin/env python3
"""Writes the ATC window's art and template: data/art/atcdigits.pbg (eight frames, frame f
showing the number f + 1 in a small key cap) with its palette, and
data/UI/Templates/atcservices.win, eight rows of a label 'lab0'-'lab7' beside a digit picture
'num0'-'num7'."""
import os

from packed_bitmaps import pack_set, palette, write

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(HERE, "..", "data", "art")
TEMPLATES = os.path.join(HERE, "..", "data", "UI", "Templates")

ROWS = 8
CAP = 12            # key cap width and height
ROW_HEIGHT = 14
LEFT, TOP = 4, 4
LABEL_X, LABEL_WIDTH = 20, 236

INK, EDGE, FACE = 1, 2, 3

# Our 3 x 5 digit shapes, '#' inked.
GLYPHS = {
    1: [".#.", "##.", ".#.", ".#.", "###"],
    2: ["##.", "..#", ".#.", "#..", "###"],
    3: ["##.", "..#", ".#.", "..#", "##."],
    4: ["#.#", "#.#", "###", "..#", "..#"],
    5: ["###", "#..", "##.", "..#", "##."],
    6: [".##", "#..", "###", "#.#", "###"],
    7: ["###", "..#", ".#.", ".#.", ".#."],
    8: ["###", "#.#", "###", "#.#", "###"],
}


def key_cap(number):
    rows = [[EDGE if x in (0, CAP - 1) or y in (0, CAP - 1) else FACE for x in range(CAP)] for y in range(CAP)]
    ox, oy = (CAP - 3) // 2, (CAP - 5) // 2
    for y, line in enumerate(GLYPHS[number]):
        for x, ch in enumerate(line):
            if ch == "#":
                rows[oy + y][ox + x] = INK
    return rows


def template():
    lines = ["<bgno>", "\t<ID  >", "\tatcw", "\t<text>", "\tATC", "\t<wsiz>",
             "\t%d" % (LABEL_X + LABEL_WIDTH + LEFT), "\t%d" % (TOP + ROWS * ROW_HEIGHT + TOP),
             "\t<ipos>", "\t1", "\t0", "\t2", "\t0"]
    for row in range(ROWS):
        y = TOP + row * ROW_HEIGHT
        lines += ["\t<pict>", "\t<bgno>", "\t\t<ID  >", "\t\tnum%d" % row, "\t\t<loc >", "\t\t%d" % LEFT,
                  "\t\t%d" % y, "\t\t<size>", "\t\t%d" % CAP, "\t\t%d" % CAP, "\t\t<pfil>", "\t\tatcdigits.pbg",
                  "\t\t<fram>", "\t\t0", "\t<endo>"]
        lines += ["\t<labl>", "\t<bgno>", "\t\t<ID  >", "\t\tlab%d" % row, "\t\t<loc >", "\t\t%d" % LABEL_X,
                  "\t\t%d" % y, "\t\t<size>", "\t\t%d" % LABEL_WIDTH, "\t\t%d" % CAP, "\t<endo>"]
    lines.append("<endo>")
    return "\r\n".join(lines) + "\r\n"


def main():
    entries = [(0, 0, 0)] * 256
    entries[INK] = (20, 24, 36)
    entries[EDGE] = (96, 102, 118)
    entries[FACE] = (226, 228, 236)
    write(os.path.join(ART, "atcdigits.pbg"), pack_set([key_cap(n) for n in range(1, ROWS + 1)]))
    write(os.path.join(ART, "atcdigits.ACT"), palette(entries))
    write(os.path.join(TEMPLATES, "atcservices.win"), template().encode())


if __name__ == "__main__":
    main()
