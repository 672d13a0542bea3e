#!/usr/bin/env python3
"""Writes the UI editor's window templates into data/UI/Templates: the editor with its menus
and palette ("UIEditor.win") and the property window's common page ("Edt-Std.win")."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "UI", "Templates")


def child(kind, ident, x, y, w, h, text=None, extra=()):
    lines = ["\t<%s>" % kind, "\t<bgno>", "\t\t<ID  >", "\t\t" + ident,
             "\t\t<loc >", "\t\t%d" % x, "\t\t%d" % y, "\t\t<size>", "\t\t%d" % w, "\t\t%d" % h]
    if text is not None:
        lines += ["\t\t<text>", "\t\t" + text]
    for tag, value in extra:
        lines += ["\t\t<%s>" % tag, "\t\t%s" % value]
    return lines + ["\t<endo>"]


def check(ident, x, y, w, text):
    return child("chkb", ident, x, y, w, 14, text, [("stat", 0)])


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
    for ident, label in [("text", "Text:"), ("id  ", "Id:"), ("xpos", "X:"), ("ypos", "Y:"),
                         ("widt", "Width:"), ("heig", "Height:")]:
        body += child("labl", "?lbl", 8, y + 2, 56, 12, label)
        body += child("edit", ident, 66, y, 140, 16)
        y += 20
    body += child("labl", "?lbl", 8, y + 2, 56, 12, "Anchors:")
    for i, (ident, text) in enumerate([("btop", "Top"), ("bvct", "Middle"), ("bbot", "Bottom"),
                                       ("blft", "Left"), ("bhct", "Centre"), ("brgt", "Right")]):
        body += check(ident, 66 + (i % 3) * 62, y + (i // 3) * 18, 60, text)
    y += 40
    body += check("visi", 66, y, 60, "Visible")
    body += check("enab", 128, y, 60, "Enabled")
    y += 22
    for ident, label in [("back", "Look:"), ("font", "Font:"), ("colr", "Colour:")]:
        body += child("labl", "?lbl", 8, y + 2, 56, 12, label)
        body += child("popu", ident, 66, y, 140, 17, label[:-1])
        y += 22
    write("Edt-Std.win", window("uinf", "Properties", 216, y + 10 + PAGE_ROOM, body))
    return y


# Room under the common fields for the fields of one kind.
PAGE_ROOM = 66


def page(name, top, body):
    # Only children: the page goes on top of the common one, which keeps the window's own tags.
    write(name, ["<bgno>"] + body(top) + ["<endo>"])


def pages(top):
    page("Edt-butn.win", top, lambda y: check("defb", 66, y, 70, "Default")
         + check("canc", 138, y, 70, "Cancel")
         + check("rept", 66, y + 20, 70, "Repeat")
         + child("labl", "?lbl", 8, y + 42, 56, 12, "Interval:")
         + child("edit", "rate", 66, y + 40, 60, 16))
    page("Edt-edit.win", top, lambda y: child("labl", "?lbl", 8, y + 2, 56, 12, "Length:")
         + child("edit", "maxc", 66, y, 60, 16))
    page("Edt-fwin.win", top, lambda y: check("clos", 8, y, 64, "Close")
         + check("mini", 74, y, 64, "Minimise")
         + check("zoom", 140, y, 64, "Zoom")
         + check("drag", 8, y + 18, 64, "Movable")
         + check("rsiz", 74, y + 18, 64, "Resizable")
         + check("tran", 140, y + 18, 64, "Clear")
         + child("labl", "?lbl", 8, y + 40, 40, 12, "Offset:")
         + child("edit", "hoff", 66, y + 38, 60, 16)
         + child("edit", "voff", 130, y + 38, 60, 16))
    page("Edt-tabs.win", top, lambda y: child("butn", "ntab", 66, y, 80, 17, "Add Tab"))


if __name__ == "__main__":
    editor()
    pages(properties())
