#!/usr/bin/env python3
"""Writes the UI editor's window templates into data/UI/Templates: the editor with its menus
and palette ("UIEditor.win"), the property window's common page ("Edt-Std.win") and the page
of each kind of control that has fields of its own ("Edt-<kind>.win")."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "UI", "Templates")


def child(kind, ident, x, y, w, h, text=None, extra=(), items=()):
    lines = ["\t<%s>" % kind, "\t<bgno>", "\t\t<ID  >", "\t\t" + ident,
             "\t\t<loc >", "\t\t%d" % x, "\t\t%d" % y, "\t\t<size>", "\t\t%d" % w, "\t\t%d" % h]
    if text is not None:
        lines += ["\t\t<text>", "\t\t" + text]
    for tag, value in extra:
        lines += ["\t\t<%s>" % tag, "\t\t%s" % value]
    for code, item in items:
        lines += ["\t\t<item>", "\t\t%s" % code, "\t\t" + item]
    return lines + ["\t<endo>"]


def check(ident, x, y, w, text):
    return child("chkb", ident, x, y, w, 14, text, [("stat", 0)])


def label(x, y, w, text):
    return child("labl", "?lbl", x, y + 2, w, 12, text)


def field(ident, x, y, w=60):
    return child("edit", ident, x, y, w, 16)


def row(y, text, *idents):
    # A label and one or two number fields side by side.
    lines = label(8, y, 56, text)
    for i, ident in enumerate(idents):
        lines += field(ident, 66 + i * 64, y)
    return lines


def popup(ident, x, y, w, text, items=()):
    return child("popu", ident, x, y, w, 17, text, items=items)


def window(ident, title, w, h, body):
    head = ["<bgno>", "\t<ID  >", "\t" + ident, "\t<text>", "\t" + title, "\t<wsiz>", "\t%d" % w, "\t%d" % h,
            "\t<ipos>", "\t2", "\t10", "\t1", "\t0", "\t<clos>", "\t1"]
    return head + body + ["<endo>"]


def write(name, lines):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))


PALETTE = [("butn", "Button"), ("labl", "Label"), ("chkb", "Check"), ("radb", "Radio"), ("edit", "Field"),
           ("popu", "Popup"), ("list", "List"), ("slid", "Slider"), ("prog", "Progress"), ("grbx", "Group"),
           ("tabs", "Tabs"), ("pict", "Picture"), ("boxx", "Box"), ("line", "Line"), ("txta", "Text"),
           ("scrb", "Scroll")]


def editor():
    menu = ["\t<mbar>", "\t<bgno>", "\t\t<ID  >", "\t\tmenu",
            "\t\t<menu>", "\t\tfile", "\t\tFile",
            "\t\t<item>", "\t\tneww", "\t\tNew Window",
            "\t\t<item>", "\t\tload", "\t\tOpen...",
            "\t\t<item>", "\t\tsave", "\t\tSave",
            "\t\t<item>", "\t\tsava", "\t\tSave As...",
            "\t\t<menu>", "\t\tactn", "\t\tActions",
            "\t\t<item>", "\t\tcpal", "\t\tPalette",
            "\t\t<item>", "\t\tmove", "\t\tBring to Front",
            "\t\t<item>", "\t\ttest", "\t\tTest Mode",
            "\t\t<menu>", "\t\tinst", "\t\tInsert"]
    for tag, text in PALETTE:
        menu += ["\t\t<item>", "\t\t" + tag, "\t\t" + text]
    menu += ["\t\t<menu>", "\t\twins", "\t\tWindows", "\t<endo>"]
    body = menu + child("labl", "?lbl", 8, 30, 200, 12, "Drag a control onto a window:")
    for i, (tag, text) in enumerate(PALETTE):
        x, y = 8 + (i % 4) * 62, 48 + (i // 4) * 22
        body += child("butn", tag, x, y, 58, 18, text)
    write("UIEditor.win", window("uedt", "UI Editor", 260, 48 + 4 * 22 + 10, body))


def properties():
    body = []
    y = 10
    for ident, text in [("text", "Text:"), ("id  ", "Id:"), ("xpos", "X:"), ("ypos", "Y:"),
                        ("widt", "Width:"), ("heig", "Height:")]:
        body += label(8, y, 56, text) + field(ident, 66, y, 140)
        y += 20
    body += label(8, y, 56, "Anchors:")
    for i, (ident, text) in enumerate([("btop", "Top"), ("bvct", "Middle"), ("bbot", "Bottom"),
                                       ("blft", "Left"), ("bhct", "Centre"), ("brgt", "Right")]):
        body += check(ident, 66 + (i % 3) * 62, y + (i // 3) * 18, 60, text)
    y += 40
    body += check("visi", 66, y, 60, "Visible")
    body += check("enab", 128, y, 60, "Enabled")
    y += 22
    for ident, text, items in [("back", "Look:", ()), ("font", "Font:", ()), ("colr", "Colour:", [("blck", "Black")])]:
        body += label(8, y, 56, text) + popup(ident, 66, y, 140, text[:-1], items)
        y += 22
    write("Edt-Std.win", window("uinf", "Properties", 260, y + 10 + PAGE_ROOM, body))
    return y


# The window popups' items: their codes are the values they set.
LAYERS = [(0, "Behind"), (1, "Normal"), (2, "Floating"), (3, "Front"), (4, "Menus")]
ACROSS = [(0, "Kept"), (1, "Centred"), (2, "Middle"), (3, "From left"), (4, "From right")]
DOWN = [(0, "Kept"), (1, "High"), (2, "Centred"), (3, "From top"), (4, "From bottom")]

# Room under the common fields for the fields of one kind.
PAGE_ROOM = 110


def page(name, top, body):
    # Only children: the page goes on top of the common one, which keeps the window's own tags.
    write(name, ["<bgno>"] + body(top) + ["<endo>"])


def pages(top):
    page("Edt-butn.win", top, lambda y: check("defb", 66, y, 70, "Default")
         + check("canc", 138, y, 70, "Cancel")
         + check("rept", 66, y + 20, 70, "Repeat")
         + row(y + 40, "Interval:", "rate")
         + label(8, y + 62, 56, "Preset:") + popup("pres", 66, y + 62, 140, "Size"))
    page("Edt-edit.win", top, lambda y: row(y, "Length:", "maxc"))
    page("Edt-fwin.win", top, lambda y: check("clos", 8, y, 64, "Close")
         + check("mini", 74, y, 64, "Minimise")
         + check("zoom", 140, y, 64, "Zoom")
         + check("drag", 8, y + 18, 64, "Movable")
         + check("rsiz", 74, y + 18, 64, "Resizable")
         + check("tran", 140, y + 18, 64, "Clear")
         + label(8, y + 38, 56, "Layer:") + popup("layr", 66, y + 38, 140, "Layer", LAYERS)
         + label(8, y + 58, 56, "Across:") + popup("hpos", 66, y + 58, 76, "Across", ACROSS)
         + field("hoff", 146, y + 58)
         + label(8, y + 78, 56, "Down:") + popup("vpos", 66, y + 78, 76, "Down", DOWN)
         + field("voff", 146, y + 78))
    page("Edt-tabs.win", top, lambda y: child("butn", "ntab", 66, y, 80, 17, "Add Tab"))
    page("Edt-grph.win", top, lambda y: row(y, "X range:", "minx", "maxx")
         + row(y + 20, "Y range:", "miny", "maxy")
         + row(y + 40, "Steps:", "stpx", "stpy")
         + check("grid", 66, y + 62, 80, "Grid"))
    page("Edt-labl.win", top, lambda y: label(8, y, 56, "Down:")
         + check("vtop", 66, y, 60, "Top") + check("vctr", 128, y, 60, "Middle") + check("vbot", 190, y, 60, "Bottom")
         + label(8, y + 18, 56, "Across:")
         + check("hlft", 66, y + 18, 60, "Left") + check("hctr", 128, y + 18, 60, "Centre")
         + check("hrgt", 190, y + 18, 60, "Right")
         + check("wrap", 66, y + 36, 80, "Wrap words"))
    page("Edt-list.win", top, lambda y: check("ctit", 8, y, 64, "Titles")
         + check("msel", 74, y, 64, "Many")
         + check("cres", 140, y, 64, "Reserved")
         + check("vscr", 8, y + 18, 64, "Up-down")
         + check("hscr", 74, y + 18, 64, "Sideways")
         + row(y + 38, "Column:", "cwid")
         + row(y + 58, "Row:", "rhgt"))
    page("Edt-popu.win", top, lambda y: label(8, y, 56, "Preset:") + popup("pres", 66, y, 140, "Size")
         + label(8, y + 20, 56, "Label:")
         + check("inln", 66, y + 20, 60, "Beside") + check("abov", 128, y + 20, 60, "Above")
         + row(y + 40, "Room:", "lwid", "lhgt")
         + row(y + 60, "Art:", "bwid", "bhgt"))
    page("Edt-prog.win", top, lambda y: row(y, "Range:", "minv", "maxv")
         + row(y + 20, "Value:", "curv")
         + check("indt", 66, y + 42, 90, "Indeterminate"))
    page("Edt-slid.win", top, lambda y: check("snap", 8, y, 64, "Snap")
         + check("umjt", 74, y, 64, "Major")
         + check("umnt", 140, y, 64, "Minor")
         + row(y + 18, "Ticks:", "majt", "mint")
         + row(y + 38, "Range:", "minv", "maxv")
         + row(y + 58, "Value:", "curv")
         + row(y + 78, "Shown in:", "link"))

if __name__ == "__main__":
    editor()
    pages(properties())
