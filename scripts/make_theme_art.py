#!/usr/bin/env python3
"""Writes the art of the default theme (data/UI/Themes/default.sch names it) into
data/UI/Themes/Default/, each picture with its .ACT palette, and the desktop's resize cursors
data/UI/Cursors/cursor_resize.PBM, cursor_resizeX.PBM and cursor_resizeY.PBM, and the
placeholder icon data/UI/icons/plachold.pbm.

The theme is flat grey-blue with bevelled edges. Frames are cut from one drawn rectangle:
its four corners, the one-pixel strips between them (tiled along the edges) and, where a
widget has one, its middle. Multi-frame pieces (.PBG) hold a widget's states: buttons 0
normal, 1 pressed, 2 disabled; the window title 0 without and 1 with the focus."""
import os

from packed_bitmaps import pack, pack_set, palette, write

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data", "UI")
ART = os.path.join(DATA, "Themes", "Default")

# The theme's palette: the indices every piece draws with.
INK = {
    "black": (0, (0, 0, 0)),
    "dark": (1, (52, 56, 66)),
    "shadow": (2, (112, 118, 132)),
    "face": (3, (198, 202, 212)),
    "light": (4, (234, 236, 242)),
    "pressed": (5, (168, 174, 188)),
    "flat": (6, (214, 216, 222)),
    "glyph": (7, (40, 44, 52)),
    "greyglyph": (8, (150, 154, 164)),
    "close": (9, (196, 70, 60)),
    "checker1": (10, (72, 76, 86)),
    "checker2": (11, (96, 100, 112)),
    "etch": (12, (168, 176, 160)),
    "etchlight": (13, (236, 240, 230)),
    "white": (255, (255, 255, 255)),
}
# Title bar gradients, top to bottom: 18 entries from 20 (without focus) and 40 (with it).
TITLE_HEIGHT = 18
TITLE_IDLE, TITLE_FOCUS = 20, 40


def ink(name):
    return INK[name][0]


def theme_palette():
    entries = [(0, 0, 0)] * 256
    for index, rgb in INK.values():
        entries[index] = rgb
    for i in range(TITLE_HEIGHT):
        t = i / (TITLE_HEIGHT - 1)
        entries[TITLE_IDLE + i] = tuple(int(a + (b - a) * t) for a, b in zip((150, 156, 172), (112, 118, 134)))
        entries[TITLE_FOCUS + i] = tuple(int(a + (b - a) * t) for a, b in zip((78, 120, 196), (34, 70, 148)))
    return palette(entries)


def bevel(width, height, rings):
    """A rectangle of rings from the outside in; each ring is (top-left ink, bottom-right
    ink). The inside of the last ring is left None (the widget's background shows)."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            d = min(x, y, width - 1 - x, height - 1 - y)
            if d >= len(rings):
                row.append(None)
                continue
            top_left = (y == d and x < width - 1 - d) or (x == d and y < height - 1 - d)
            row.append(rings[d][0 if top_left else 1])
        rows.append(row)
    return rows


def cut(rows, left, top, right, bottom):
    return [row[left:right] for row in rows[top:bottom]]


def frame_pieces(rings):
    """The eight border pieces of a frame of len(rings) pixels: name -> rows."""
    n = len(rings)
    size = 2 * n + 1
    whole = bevel(size, size, rings)
    return {
        "TOPLEFT": cut(whole, 0, 0, n, n),
        "TOPRIGHT": cut(whole, n + 1, 0, size, n),
        "BOTLEFT": cut(whole, 0, n + 1, n, size),
        "BOTRIGHT": cut(whole, n + 1, n + 1, size, size),
        "TOP": cut(whole, n, 0, n + 1, n),
        "BOTTOM": cut(whole, n, n + 1, n + 1, size),
        "LEFT": cut(whole, 0, n, n, n + 1),
        "RIGHT": cut(whole, n + 1, n, size, n + 1),
    }


RAISED = [("dark", "dark"), ("light", "shadow"), ("face", "face"), ("face", "shadow")]
SUNKEN = [("shadow", "light"), ("dark", "face")]
MENU = [("face", "dark"), ("light", "shadow")]
ETCHED = [("etch", "etchlight")]


def inked(rows):
    return [[None if c is None else ink(c) for c in row] for row in rows]


def button_column(height, state, ring=1):
    """One column of a push button's face: a bevel at the top and bottom, by state, inside
    `ring` dark rows (the default button has two)."""
    top, face, bottom = {0: ("light", "face", "shadow"), 1: ("shadow", "pressed", "light"),
                         2: ("flat", "flat", "flat")}[state]
    return ["dark"] * ring + [top] + [face] * (height - 2 - 2 * ring) + [bottom] + ["dark"] * ring


def button_cap(height, state, right, ring=1):
    """The end of a push button: its edge, `ring` - 1 more dark columns, its side's bevel and
    the face."""
    face = button_column(height, state, ring)
    lit, shade = {0: ("light", "shadow"), 1: ("shadow", "light"), 2: ("flat", "flat")}[state]
    side = ["dark"] * ring + [shade if right else lit] * (height - 2 * ring) + ["dark"] * ring
    edge = [None] + ["dark"] * (height - 2) + [None]
    inner = [["dark"] * height for _ in range(ring - 1)]
    columns = [edge] + inner + [side, face]
    if right:
        columns.reverse()
    return [[columns[x][y] for x in range(len(columns))] for y in range(height)]


# Check box and radio button marks, 7 x 7 inside the box: '#' the mark.
CHECK_MARK = [
    "......#",
    ".....##",
    "#...##.",
    "##.##..",
    ".###...",
    "..#....",
    ".......",
]
THIRD_MARK = ["......."] * 2 + [".#####."] * 3 + ["......."] * 2
RADIO_DOT = [
    ".......",
    "..###..",
    ".#####.",
    ".#####.",
    ".#####.",
    "..###..",
    ".......",
]
NO_MARK = ["......."] * 7


def mark_box(state, look, round_box):
    """A 13 x 13 check box (or, round, a radio button) of frame 3 * look + state: look 0
    normal, 1 pressed with the pointer over it, 2 disabled; state 0 unchecked, 1 checked,
    2 third state."""
    size = 13
    face = {0: "light", 1: "pressed", 2: "flat"}[look]
    mark_ink = "greyglyph" if look == 2 else "glyph"
    mark = [NO_MARK, RADIO_DOT if round_box else CHECK_MARK, THIRD_MARK][state]
    rows = bevel(size, size, SUNKEN)
    for y in range(2, size - 2):
        for x in range(2, size - 2):
            inside = 0 <= y - 3 < 7 and 0 <= x - 3 < 7 and mark[y - 3][x - 3] == "#"
            rows[y][x] = mark_ink if inside else face
    if round_box:
        # Cut the corners round: transparent outside the circle, its edge the bevel's.
        c = (size - 1) / 2
        for y in range(size):
            for x in range(size):
                d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
                if d > c + 0.5:
                    rows[y][x] = None
                elif d > c - 0.7:
                    rows[y][x] = "shadow" if x + y < size - 1 else "light"
                elif d > c - 1.7:
                    rows[y][x] = "dark" if x + y < size - 1 else "face"
    return rows


def title_button(glyph, state):
    """A 14 x 14 title button with its glyph: '#' ink, the rest the button's face."""
    size = 14
    rings = [("dark", "dark"), ("light", "shadow")] if state != 1 else [("dark", "dark"), ("shadow", "light")]
    rows = bevel(size, size, rings)
    face = "pressed" if state == 1 else "flat" if state == 2 else "face"
    mark = "greyglyph" if state == 2 else ("close" if glyph == CLOSE else "glyph")
    for y in range(2, size - 2):
        for x in range(2, size - 2):
            rows[y][x] = mark if glyph[y - 2][x - 2] == "#" else face
    return rows


CLOSE = [
    "..........",
    ".##....##.",
    "..##..##..",
    "...####...",
    "....##....",
    "...####...",
    "..##..##..",
    ".##....##.",
    "..........",
    "..........",
]
MINIMIZE = ["." * 10] * 7 + [".########.", ".########.", "." * 10]
ZOOM = [
    "..........",
    ".########.",
    ".########.",
    ".#......#.",
    ".#......#.",
    ".#......#.",
    ".#......#.",
    ".########.",
    "..........",
    "..........",
]


def title_piece(width, focus, edge):
    """A strip of the window title, `width` columns; `edge` 'left' or 'right' darkens that side."""
    first = TITLE_FOCUS if focus else TITLE_IDLE
    rows = [[first + y] * width for y in range(TITLE_HEIGHT)]
    for y in range(TITLE_HEIGHT):
        if edge == "left":
            rows[y][0] = ink("light")
        elif edge == "right":
            rows[y][-1] = ink("dark")
    return rows


def checker(size, square):
    return [["checker1" if (x // square + y // square) % 2 == 0 else "checker2" for x in range(size)]
            for y in range(size)]


def write_piece(name, data, act):
    write(os.path.join(ART, name), data)
    write(os.path.join(ART, os.path.splitext(name)[0] + ".ACT"), act)


def theme_art():
    act = theme_palette()
    frames = {"win": RAISED, "list": SUNKEN, "menu": MENU, "label": ETCHED}
    for prefix, rings in frames.items():
        for piece, rows in frame_pieces(rings).items():
            write_piece("%s_%s.PBM" % (prefix, piece.lower()), pack(inked(rows)), act)
    # The menu bar: a light line above, a shadow and a dark line below.
    write_piece("bar_top.PBM", pack(inked([["light"]])), act)
    write_piece("bar_bottom.PBM", pack(inked([["shadow"], ["dark"]])), act)
    # Push buttons, 20 high: a face to tile and two caps, three states each.
    height = 20
    write_piece("btn_back.PBG", pack_set([inked([[c] for c in button_column(height, s)]) for s in range(3)]), act)
    write_piece("btn_left.PBG", pack_set([inked(button_cap(height, s, False)) for s in range(3)]), act)
    write_piece("btn_right.PBG", pack_set([inked(button_cap(height, s, True)) for s in range(3)]), act)
    # The default button: the same face inside a second dark ring.
    write_piece("dbtn_back.PBG", pack_set([inked([[c] for c in button_column(height, s, 2)]) for s in range(3)]), act)
    write_piece("dbtn_left.PBG", pack_set([inked(button_cap(height, s, False, 2)) for s in range(3)]), act)
    write_piece("dbtn_right.PBG", pack_set([inked(button_cap(height, s, True, 2)) for s in range(3)]), act)
    # Check boxes and radio buttons: nine frames, unchecked, checked and third state, each
    # normal, pressed and disabled.
    for name, round_box in (("check", False), ("radio", True)):
        frames = [inked(mark_box(state, look, round_box)) for look in range(3) for state in range(3)]
        write_piece(name + ".PBG", pack_set(frames), act)
    # Lines: one etched pixel along the top (or down the left) edge.
    write_piece("line_top.PBM", pack(inked([["etch"]])), act)
    write_piece("line_left.PBM", pack(inked([["etch"]])), act)
    # The window title: without and with the focus.
    for name, width, edge in (("title_back", 1, None), ("title_left", 4, "left"), ("title_right", 4, "right")):
        write_piece(name + ".PBG", pack_set([title_piece(width, focus, edge) for focus in (False, True)]), act)
    for name, glyph in (("close", CLOSE), ("minimize", MINIMIZE), ("zoom", ZOOM)):
        write_piece(name + ".PBG", pack_set([inked(title_button(glyph, s)) for s in range(3)]), act)
    # A picture without its own image shows a checker board.
    write_piece("pict_back.PBM", pack(inked(checker(8, 4))), act)


def double_arrow(width, height, inside):
    """A cursor shape: black on its edge, white inside, transparent around it."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if not inside(x, y):
                row.append(None)
                continue
            edge = any(not (0 <= x + dx < width and 0 <= y + dy < height) or not inside(x + dx, y + dy)
                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            row.append(0 if edge else 255)
        rows.append(row)
    return rows


def horizontal(x, y):
    """A left-right double arrow, 21 x 11: heads of six columns, a shaft three rows high."""
    d = abs(y - 5)
    return (x <= 5 and d <= x) or (x >= 15 and d <= 20 - x) or (5 < x < 15 and d <= 1)


def diagonal(x, y):
    """A double arrow from the top-left to the bottom-right corner, 15 x 15."""
    return x + y <= 6 or (14 - x) + (14 - y) <= 6 or abs(x - y) <= 1


def cursors():
    act = palette([(0, 0, 0)] + [(128, 128, 128)] * 254 + [(255, 255, 255)])
    shapes = {
        "cursor_resize": double_arrow(15, 15, diagonal),
        "cursor_resizeX": double_arrow(21, 11, horizontal),
        "cursor_resizeY": double_arrow(11, 21, lambda x, y: horizontal(y, x)),
    }
    folder = os.path.join(DATA, "Cursors")
    for name, rows in shapes.items():
        write(os.path.join(folder, name + ".PBM"), pack(rows))
        write(os.path.join(folder, name + ".ACT"), act)


# ---- Scroll bars, sliders, progress bars and the placeholder icon ----

SCROLL = 16  # the thickness of a scroll bar


RIGHT_ARROW = [
    "........",
    "...#....",
    "...##...",
    "...###..",
    "...###..",
    "...##...",
    "...#....",
    "........",
]


def arrow_glyph(direction):
    """The 8 x 8 arrow pointing `direction` ('left', 'right', 'up', 'down'): True where inked."""
    right = [[c == "#" for c in row] for row in RIGHT_ARROW]
    left = [row[::-1] for row in right]
    return {"right": right, "left": left, "down": transposed(right), "up": transposed(left)}[direction]


def arrow_button(direction, state):
    """A 16 x 16 arrow of a scroll bar: 0 raised, 1 held (sunken, the glyph one pixel down and
    right), 2 disabled (flat, a grey glyph)."""
    rings = {0: [("dark", "dark"), ("light", "shadow")], 1: [("dark", "dark"), ("shadow", "light")],
             2: [("shadow", "shadow"), ("flat", "flat")]}[state]
    rows = bevel(SCROLL, SCROLL, rings)
    face = {0: "face", 1: "pressed", 2: "flat"}[state]
    glyph = arrow_glyph(direction)
    shift = 1 if state == 1 else 0
    for y in range(2, SCROLL - 2):
        for x in range(2, SCROLL - 2):
            gy, gx = y - 4 - shift, x - 4 - shift
            inked_here = 0 <= gy < 8 and 0 <= gx < 8 and glyph[gy][gx]
            rows[y][x] = ("greyglyph" if state == 2 else "glyph") if inked_here else face
    return rows


def scroll_track(state, horizontal):
    """One slice of a scroll bar's track across the bar: dark edges, a sunken middle."""
    middle = "pressed" if state == 0 else "flat"
    slice_ = ["shadow"] + [middle] * (SCROLL - 2) + ["light"]
    return [[c] for c in slice_] if horizontal else [slice_]


def raised_block(width, height, state):
    """A thumb: 0 raised, 1 while dragged (a pressed face), 2 disabled (flat)."""
    rings = {0: [("dark", "dark"), ("light", "shadow")], 1: [("dark", "dark"), ("light", "shadow")],
             2: [("shadow", "shadow"), ("flat", "flat")]}[state]
    rows = bevel(width, height, rings)
    face = {0: "face", 1: "pressed", 2: "flat"}[state]
    return [[face if c is None else c for c in row] for row in rows]


def transposed(rows):
    return [list(column) for column in zip(*rows)]


def placeholder_icon(size=32):
    """The icon of a component with nothing of its own to show: a grey card crossed
    corner to corner."""
    rows = bevel(size, size, [("dark", "dark"), ("light", "shadow")])
    for y in range(size):
        for x in range(size):
            if rows[y][x] is None:
                rows[y][x] = "glyph" if abs(x - y) <= 0 or abs(x - (size - 1 - y)) <= 0 else "face"
    return rows


def scroll_art():
    act = theme_palette()
    for name, direction in (("sb_left", "left"), ("sb_right", "right"), ("sb_top", "up"), ("sb_bottom", "down")):
        write_piece(name + ".PBG", pack_set([inked(arrow_button(direction, s)) for s in range(3)]), act)
    write_piece("sb_hback.PBG", pack_set([inked(scroll_track(s, True)) for s in range(2)]), act)
    write_piece("sb_vback.PBG", pack_set([inked(scroll_track(s, False)) for s in range(2)]), act)
    # Thumbs 12 x 12, drawn 2 pixels in from the bar's edge.
    thumbs = [inked(raised_block(12, 12, s)) for s in range(3)]
    write_piece("sb_hthumb.PBG", pack_set(thumbs), act)
    write_piece("sb_vthumb.PBG", pack_set(thumbs), act)
    # Sliders: a thumb 11 x 16 (16 x 11 upright) over a sunken groove 4 deep, ticks below it.
    write_piece("sl_hthumb.PBG", pack_set([inked(raised_block(11, 16, s)) for s in range(3)]), act)
    write_piece("sl_vthumb.PBG", pack_set([inked(transposed(raised_block(11, 16, s))) for s in range(3)]), act)
    groove = [["shadow", "dark", "pressed", "light"], ["shadow", "flat", "flat", "light"]]
    write_piece("sl_hback.PBG", pack_set([inked([[c] for c in g]) for g in groove]), act)
    write_piece("sl_vback.PBG", pack_set([inked([g]) for g in groove]), act)
    write_piece("sl_hltick.PBM", pack(inked([["glyph"]] * 5)), act)
    write_piece("sl_hstick.PBM", pack(inked([["shadow"]] * 3)), act)
    write_piece("sl_vltick.PBM", pack(inked([["glyph"] * 5])), act)
    write_piece("sl_vstick.PBM", pack(inked([["shadow"] * 3])), act)
    # Progress bars: a column of the focused title's blue to tile across the filled part,
    # and four frames of stripes moving right for the bar that shows no value.
    write_piece("prog_bar.PBM", pack([[TITLE_FOCUS + y] for y in range(SCROLL)]), act)
    stripes = []
    for step in range(4):
        stripes.append([[TITLE_FOCUS + y if (x - step * 4 + y) % 16 < 8 else ink("light") for x in range(16)]
                        for y in range(SCROLL)])
    write_piece("prog_anim.PBG", pack_set(stripes), act)
    icons = os.path.join(DATA, "icons")
    write(os.path.join(icons, "plachold.pbm"), pack(inked(placeholder_icon())))
    write(os.path.join(icons, "plachold.ACT"), act)


# ---- Popup menu buttons and tabs ----

DOWN_ARROW = [
    ".......",
    "#######",
    ".#####.",
    "..###..",
    "...#...",
    ".......",
]


def popup_right(height, state):
    """The right end of a popup menu button: a down arrow on the face, then the push
    button's right cap."""
    face = button_column(height, state)
    glyph = "greyglyph" if state == 2 else "glyph"
    top = (height - len(DOWN_ARROW)) // 2 + (1 if state == 1 else 0)
    columns = []
    for x in range(len(DOWN_ARROW[0]) + 4):
        column = list(face)
        gx = x - 2
        for y in range(height):
            gy = y - top
            if 0 <= gx < len(DOWN_ARROW[0]) and 0 <= gy < len(DOWN_ARROW) and DOWN_ARROW[gy][gx] == "#":
                column[y] = glyph
        columns.append(column)
    cap = button_cap(height, state, True)
    return [[columns[x][y] for x in range(len(columns))] + cap[y] for y in range(height)]


def tab_column(height, state):
    """A column of a tab's face: a dark edge and a light line on top, the face, and at the
    bottom a shadow line, which the current tab (state 2) leaves open to its page."""
    face = {0: "face", 1: "pressed", 2: "light"}[state]
    return ["dark", "light"] + [face] * (height - 3) + ["light" if state == 2 else "shadow"]


def tab_cap(height, state, right):
    """The end of a tab: a corner cut off, a dark edge, a lit (left) or shaded (right) side."""
    face = tab_column(height, state)
    bottom = face[-1]
    edge = [None, None] + ["dark"] * (height - 3) + [bottom]
    side = [None, "dark"] + ["shadow" if right else "light"] * (height - 3) + [bottom]
    columns = [edge, side, face]
    if right:
        columns.reverse()
    return [[columns[x][y] for x in range(len(columns))] for y in range(height)]


def menu_tab_art():
    act = theme_palette()
    height = 20
    write_piece("pop_right.PBG", pack_set([inked(popup_right(height, s)) for s in range(3)]), act)
    write_piece("tab_back.PBG", pack_set([inked([[c] for c in tab_column(height, s)]) for s in range(3)]), act)
    write_piece("tab_left.PBG", pack_set([inked(tab_cap(height, s, False)) for s in range(3)]), act)
    write_piece("tab_right.PBG", pack_set([inked(tab_cap(height, s, True)) for s in range(3)]), act)


RECORD_SIZE = (24, 17)


def record_button(state, recording):
    """The replay's movie button: a red disc on the button's face, on a dark face while a
    movie is recorded; three states as a push button's."""
    width, height = RECORD_SIZE
    rings = [("dark", "dark"), ("light", "shadow")] if state != 1 else [("dark", "dark"), ("shadow", "light")]
    rows = bevel(width, height, rings)
    face = "glyph" if recording else "pressed" if state == 1 else "flat" if state == 2 else "face"
    disc_ink = "greyglyph" if state == 2 else "close"
    cx, cy, r = (width - 1) / 2, (height - 1) / 2, 4.5
    for y in range(2, height - 2):
        for x in range(2, width - 2):
            rows[y][x] = disc_ink if (x - cx) ** 2 + (y - cy) ** 2 <= r * r else face
    return rows


def record_art():
    act = theme_palette()
    for name, recording in (("rec_idle", False), ("rec_on", True)):
        write_piece(name + ".PBG", pack_set([inked(record_button(s, recording)) for s in range(3)]), act)


def main():
    theme_art()
    cursors()
    scroll_art()
    menu_tab_art()
    record_art()


if __name__ == "__main__":
    main()


# The alert icons, 32 x 32, in data/UI/icons (the dialogs name them "ui\icons\<name>.pbm"):
# a red octagon with a bar for stop, a yellow triangle with "!" for warning, a blue disc with
# "i" for a note; each shape has a dark edge and is transparent around it.
ICON_SIZE = 32
ICON_INKS = {"edge": (1, (24, 24, 28)), "white": (2, (250, 250, 250)), "stop": (3, (200, 40, 36)),
             "warn": (4, (240, 200, 40)), "note": (5, (52, 96, 200))}


def icon_shape(inside, mark, fill):
    rows = []
    for y in range(ICON_SIZE):
        row = []
        for x in range(ICON_SIZE):
            if not inside(x, y):
                row.append(None)
            elif any(not inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                row.append(ICON_INKS["edge"][0])
            elif mark(x, y):
                row.append(ICON_INKS["white" if fill != "warn" else "edge"][0])
            else:
                row.append(ICON_INKS[fill][0])
        rows.append(row)
    return rows


def octagon(x, y):
    c = (ICON_SIZE - 1) / 2
    return abs(x - c) <= 15 and abs(y - c) <= 15 and abs(x - c) + abs(y - c) <= 22


def triangle(x, y):
    return 2 <= y <= 29 and abs(x - 15.5) <= (y - 2) * 0.56 + 0.5


def disc(x, y):
    return (x - 15.5) ** 2 + (y - 15.5) ** 2 <= 15 ** 2


def alert_icons():
    act = palette([(0, 0, 0)] + [rgb for _, rgb in sorted(ICON_INKS.values())])
    folder = os.path.join(DATA, "icons")
    shapes = {
        "StopIcon": (octagon, lambda x, y: 7 <= x <= 24 and 13 <= y <= 18, "stop"),
        "WarnIcon": (triangle, lambda x, y: 14 <= x <= 17 and (10 <= y <= 21 or 24 <= y <= 26), "warn"),
        "NoteIcon": (disc, lambda x, y: 14 <= x <= 17 and (6 <= y <= 9 or 12 <= y <= 25), "note"),
    }
    for name, (inside, mark, fill) in shapes.items():
        write(os.path.join(folder, name + ".pbm"), pack(icon_shape(inside, mark, fill)))
        write(os.path.join(folder, name + ".ACT"), act)


if __name__ == "__main__":
    alert_icons()


# ---- Text fields and the text cursor ----
# The fields' frame, data/UI/Themes/Default/edit_*.PBM: a sunken ring of one pixel inside a
# dark one, as the lists have, so the text drawn from x 2 sits just inside it. The text
# cursor data/UI/Cursors/cursor_ibeam.PBM: an I-beam 9 x 17 pointing at its middle (4, 8),
# white outlined in black.
def ibeam(x, y):
    """The I-beam, 9 x 17: a serif three rows high across the top and the bottom, a shaft three
    columns wide between them."""
    return y <= 2 or y >= 14 or 3 <= x <= 5


def text_field_art():
    act = theme_palette()
    for piece, rows in frame_pieces([("shadow", "light"), ("dark", "flat")]).items():
        write_piece("edit_%s.PBM" % piece.lower(), pack(inked(rows)), act)
    folder = os.path.join(DATA, "Cursors")
    write(os.path.join(folder, "cursor_ibeam.PBM"), pack(double_arrow(9, 17, ibeam)))
    write(os.path.join(folder, "cursor_ibeam.ACT"), palette([(0, 0, 0)] + [(128, 128, 128)] * 254 + [(255, 255, 255)]))


if __name__ == "__main__":
    text_field_art()
