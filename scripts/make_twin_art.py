#!/usr/bin/env python3
"""Writes the light twin's panel art into <program folder>/art, in the trainer's gauge palette:

- the two panel pictures: the front panel (t_front.pbm) and the one above it (t_upper.pbm);
- faces (.pbm) of the radar, the traffic display, the FMS (its keys' legends printed under their
  clear caps), the engine monitor, the oxygen and engine dials and the second panel's
  instruments, each a plate with its name;
- frame sets (.pbg): buttons, switches, knobs, lamps and annunciators, frame 0 dark and the
  others lit or turned;
- the digit sets of the readouts, 11 frames ('0' to '9' and a blank) with their night sets,
  and the drum bitmaps of the altitude preselector, 11 cells of '0' to '9' and '0' again
  stacked so the drums roll past 9;
- the fixed names of the NAV/GPS panels: "pmngp*.pbm/.pbg" (11) and "csngp*.pbm" (5);
- art/sphere.raw: the horizon ball's 511 x 511 texture, three bytes a texel, sky above the
  equator and ground below it, with a white horizon and pitch marks every 10 degrees.

The output depends only on this script, make_gauge_art.py and the built-in glyphs.

    python3 scripts/make_twin_art.py <program folder>
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_gauge_art import COLOUR, LAMP, Canvas, nearest, pushpull_frame, put_picture, put_set  # noqa: E402
from packed_bitmaps import write  # noqa: E402
import twin_panels  # noqa: E402  the FMS keys' places

PLATE = (52, 54, 60)
BEZEL = (30, 31, 34)
INK = (200, 200, 204)
DARK_LAMP = (40, 40, 46)
LED = (215, 90, 0)

FRONT_W, FRONT_H = 1024, 440
UPPER_W, UPPER_H = 1024, 440


def plate(w, h, label=None, fill=PLATE, rim=BEZEL):
    c = Canvas(w, h, rim)
    c.rect(1, 1, w - 1, h - 1, fill)
    if label:
        c.text(w / 2.0, h - 7, label, INK)
    return c


def screen_face(w, h, screen, label):
    """A plate with a black screen at (left, top, right, bottom)."""
    c = plate(w, h, label)
    left, top, right, bottom = screen
    c.rect(left - 2, top - 2, right + 3, bottom + 3, BEZEL)
    c.rect(left, top, right + 1, bottom + 1, (0, 0, 0))
    return c


def button(label, lit, w, h, lamp=LAMP["green"]):
    c = Canvas(w, h, (70, 72, 80))
    c.rect(1, 1, w - 1, h - 1, (34, 35, 40))
    c.text(w / 2.0, h / 2.0 + 0.5, label, lamp if lit else (150, 150, 156))
    return c.rows()


def buttons(label, w, h, frames=2, lamp=LAMP["green"]):
    return [button(label, k > 0, w, h, lamp) for k in range(frames)]


def lamp(colour, lit, size):
    c = Canvas(size, size, (20, 20, 22))
    c.disc((size - 1) / 2.0, (size - 1) / 2.0, size / 2.0 - 1.0, colour if lit else DARK_LAMP)
    return c.rows()


def knob(k, frames, size):
    """A knob turned k of frames steps over 300 degrees, its pointer white."""
    c = Canvas(size, size)
    mid = (size - 1) / 2.0
    c.disc(mid, mid, size / 2.0 - 0.5, COLOUR["metal"])
    c.disc(mid, mid, size / 2.0 - 2.5, COLOUR["dark"])
    a = math.radians(-150.0 + 300.0 * k / max(1, frames - 1))
    c.segment(mid, mid, mid + (size / 2.0 - 3) * math.sin(a), mid - (size / 2.0 - 3) * math.cos(a), 2.0,
              COLOUR["white"])
    return c.rows()


def knobs(frames, size):
    """A knob's set, turned from its first step to its last."""
    return [knob(k, frames, size) for k in range(frames)]


def toggle(on, w=20, h=30):
    c = Canvas(w, h, COLOUR["dark"])
    mid = (w - 1) / 2.0
    c.disc(mid, h / 2.0, 5.0, COLOUR["metal"])
    tip = 4.0 if on else h - 5.0
    c.segment(mid, h / 2.0, mid, tip, 3.0, COLOUR["white"])
    return c.rows()


def rocker(pressed, w=16, h=30):
    """A spring-loaded rocker: its upper (0) or lower (1) half pressed into the shadow, or none."""
    c = Canvas(w, h, COLOUR["dark"])
    half = h // 2
    for k, (top, bottom, label) in enumerate(((1, half, "^"), (half, h - 1, "v"))):
        sunk = pressed == k
        c.rect(1, top, w - 1, bottom, COLOUR["dark"] if sunk else COLOUR["metal"])
        c.text(w / 2.0, (top + bottom) / 2.0, label, COLOUR["white"] if sunk else (0, 0, 0))
    return c.rows()


def digit(ch, ink, paper, w=9, h=13):
    c = Canvas(w, h, paper)
    if ch != " ":
        c.text((w - 1) / 2.0, (h - 1) / 2.0, ch, ink)
    return c.rows()


DIGITS = "0123456789 "


def digit_set(ink, paper):
    return [digit(ch, ink, paper) for ch in DIGITS]


def drum(w=10, cell=14):
    """Eleven cells '0' to '9' and '0' again, one above the other."""
    c = Canvas(w, cell * 11, (16, 16, 18))
    for i, ch in enumerate("01234567890"):
        c.text((w - 1) / 2.0, i * cell + (cell - 1) / 2.0, ch, COLOUR["white"])
    return c


def needle_dial(size, label, marks=9):
    c = Canvas(size, size)
    mid = (size - 1) / 2.0
    c.disc(mid, mid, size / 2.0 - 0.5, COLOUR["dark"])
    c.disc(mid, mid, size / 2.0 - 2.5, COLOUR["face"])
    for i in range(marks):
        a = math.radians(225.0 + 270.0 * i / (marks - 1))
        r0, r1 = size / 2.0 - 9, size / 2.0 - 4
        c.segment(mid + r0 * math.sin(a), mid - r0 * math.cos(a), mid + r1 * math.sin(a), mid - r1 * math.cos(a),
                  1.5, COLOUR["white"])
    c.text(mid, mid + size / 5.0, label, INK)
    return c


def annunciator(label, lit, w=30, h=13, colour=LAMP["amber"]):
    c = Canvas(w, h, (20, 20, 22))
    c.rect(1, 1, w - 1, h - 1, colour if lit else DARK_LAMP)
    c.text(w / 2.0, h / 2.0 + 0.5, label, (0, 0, 0) if lit else (110, 110, 116))
    return c.rows()


def annunciators(label, w=30, h=13, colour=LAMP["amber"], frames=2):
    """An annunciator's set: dark, then lit."""
    return [annunciator(label, k > 0, w, h, colour) for k in range(frames)]


def panel_picture(w, h, wells):
    """A panel's plate with darker wells where its instruments sit."""
    row = [nearest(PLATE)] * w
    rows = [list(row) for _ in range(h)]
    well = nearest(BEZEL)
    for x, y, ww, hh in wells:
        for yy in range(max(0, y - 2), min(h, y + hh + 2)):
            r = rows[yy]
            for xx in range(max(0, x - 2), min(w, x + ww + 2)):
                r[xx] = well
    return rows


def sphere():
    """The ball's texture: U along the heading, V along the pitch (top +90, bottom -90)."""
    size = 511
    sky, ground, white = (58, 128, 204), (140, 88, 44), (240, 240, 236)
    out = bytearray()
    for v in range(size):
        pitch = 90.0 - 180.0 * v / (size - 1)
        base = sky if pitch > 0.0 else ground
        near = abs(pitch)
        for u in range(size):
            colour = base
            if near < 0.4:
                colour = white
            else:
                tens = round(pitch / 10.0) * 10.0
                if tens != 0 and abs(pitch - tens) < 0.3 and abs(tens) < 90:
                    # The pitch mark's width narrows every other ten degrees.
                    half = 40 if int(abs(tens)) % 20 == 0 else 24
                    if (u % 128) < half or (u % 128) > 128 - half:
                        colour = white
            out += bytes(colour)
    assert len(out) == size * size * 3
    return bytes(out)


# ---- the front panel ----

# The FMS keys' legends that are not their tags' letters and digits in capitals.
FMS_LEGENDS = {"+-__": "+/-"}
FMS_KEY_RIM, FMS_KEY_BODY = (70, 72, 80), (34, 35, 40)


def fms_legend(tag):
    return FMS_LEGENDS.get(tag, tag.rstrip("_").upper())


def fms_face():
    """The FMS's plate and screen, each key of the panel's layout printed on it with its legend:
    the caps the gauge draws over them are clear but for their lit edge."""
    c = screen_face(326, 300, twin_panels.FMS_SCREEN, "UNS-1")
    boxes = twin_panels.fms_key_boxes()
    for tag in twin_panels.FMS_FUNCTIONS + twin_panels.FMS_DIGITS + twin_panels.FMS_LETTERS:
        left, top, right, bottom = boxes[tag]
        c.rect(left, top, right + 1, bottom + 1, FMS_KEY_RIM)
        c.rect(left + 1, top + 1, right, bottom, FMS_KEY_BODY)
        c.text((left + right) / 2.0, (top + bottom) / 2.0 + 0.5, fms_legend(tag), INK)
    return c


def fms_cap(w, h, lit):
    """A key cap: clear, so the legend printed under it shows, with its top edge lit when lit."""
    c = Canvas(w, h)
    if lit:
        c.rect(1, 0, w - 1, 1, LAMP["green"])
    return c.rows()


def front_art(art):
    put_picture(art, "t_radar", screen_face(220, 180, (10, 10, 190, 150), "WX RADAR"))
    for name, label in (("t_wxwx", "WX"), ("t_wxvp", "VP"), ("t_wxmap", "MAP"), ("t_wxnav", "NAV"),
                        ("t_wxrup", "R+"), ("t_wxrdn", "R-"), ("t_wxtkl", "<"), ("t_wxtkr", ">"),
                        ("t_wxpwr", "PWR")):
        put_set(art, name, buttons(label, 22, 14))
    put_set(art, "t_wxmode", knobs(5, 16))
    put_set(art, "t_wxknob", knobs(8, 16))
    put_picture(art, "t_tcas", screen_face(120, 120, (4, 4, 115, 105), "TCAS"))
    put_picture(art, "t_fms", fms_face())
    put_set(art, "t_fmsline", buttons("-", 24, 14))
    put_set(art, "t_fmskey", [fms_cap(24, 16, False), fms_cap(24, 16, True)])
    put_picture(art, "t_monitor", screen_face(220, 64, (4, 4, 215, 40), None))
    put_set(art, "t_monbtn", buttons("", 20, 14))
    for name, colour in (("t_lampr", (230, 40, 30)), ("t_lampg", (60, 220, 80)), ("t_lampy", (250, 210, 40))):
        put_picture(art, name, lamp(colour, True, 6))
    for name, label, colour in (("t_mkro", "O", LAMP["blue"]), ("t_mkrm", "M", LAMP["amber"]),
                                ("t_mkri", "I", LAMP["white"])):
        put_set(art, name, annunciators(label, 20, 18, colour))
    put_picture(art, "t_oxygen", needle_dial(65, "O2"))
    put_picture(art, "t_rpm", needle_dial(65, "RPM"))
    put_picture(art, "t_itt", needle_dial(65, "ITT"))
    put_set(art, "t_toggle", [toggle(False), toggle(True)])
    put_set(art, "t_eltsw", [toggle(False), toggle(True), toggle(True)])
    put_set(art, "t_tempknob", knobs(12, 24))
    put_set(art, "t_gearknob", [annunciator(label, True, 20, 40, colour)
                                for label, colour in (("UP", DARK_LAMP), ("DN", LAMP["green"]),
                                                      ("UP", LAMP["amber"]), ("DN", LAMP["amber"]))])


# ---- the panel above ----

def upper_art(art):
    put_picture(art, "t_xpdr", screen_face(190, 40, (6, 4, 70, 20), "XPDR"))
    put_set(art, "t_xpmode", knobs(5, 18))
    put_set(art, "t_xpbtn", buttons("", 20, 12, 2, LAMP["amber"]))
    put_set(art, "t_xptune", knobs(8, 18))
    put_picture(art, "t_adf", screen_face(190, 40, (6, 4, 80, 20), "ADF"))
    put_picture(art, "t_rmi", needle_dial(101, "RMI", 13))
    put_set(art, "t_rmiann", annunciators("ADF", 24, 10))
    put_set(art, "t_rmivor", annunciators("VOR", 24, 10))
    put_set(art, "t_rmibtn", knobs(2, 14))
    put_picture(art, "t_gslv", plate(90, 60, "SLAVE"))
    put_set(art, "t_gslvann", [annunciator(t, True, 26, 10) for t in ("SLV", "FREE")])
    put_set(art, "t_gslvslew", [annunciator(t, True, 26, 10, LAMP["white"]) for t in ("-", "CCW", "CW")])
    put_set(art, "t_gslvmeter", [annunciator("|", k % 2 == 0, 8, 10, LAMP["white"]) for k in range(7)])
    put_picture(art, "t_vert", screen_face(150, 50, (4, 4, 110, 30), "VS/ALT"))
    put_set(art, "t_vertbtn", buttons("", 18, 12, 2, LAMP["amber"]))
    put_set(art, "t_vertchev", [annunciator("^", True, 10, 10)])
    put_picture(art, "t_cprk", plate(120, 60, "CABIN"))
    put_set(art, "t_cabalt", knobs(11, 30))
    put_set(art, "t_cabrate", knobs(8, 20))
    put_picture(art, "t_cprs", needle_dial(101, "CABIN"))
    put_picture(art, "t_dgrg", plate(80, 24, None))
    put_set(art, "t_digday", digit_set(LED, (0, 0, 0)))
    put_set(art, "t_digdec", digit_set((255, 127, 52), (0, 0, 0)))
    put_set(art, "t_dignight", digit_set((180, 64, 0), (0, 0, 0)))
    put_picture(art, "t_dignbak", plate(80, 24, None, (10, 10, 12)))
    put_picture(art, "t_hspt", button("TEST", False, 36, 16))
    put_set(art, "t_syncfan", knobs(8, 24))
    put_picture(art, "t_sync", plate(50, 40, "SYNC"))
    put_picture(art, "t_brake", needle_dial(101, "BRAKE"))
    put_set(art, "t_brakesupp", [annunciator("|", True, 6, 6 + 3 * k, LAMP["white"]) for k in range(10)])
    put_picture(art, "t_mngp", plate(160, 40, "NAV/GPS"))
    put_picture(art, "t_sngp", plate(120, 30, None))
    put_picture(art, "t_mcht", plate(90, 20, "CHT"))
    put_set(art, "t_mchtmark", [annunciator("^", True, 8, 8, LAMP["white"])])
    put_picture(art, "t_mchb", button("CHT", False, 30, 14))
    put_picture(art, "t_happ", plate(200, 50, "AP"))
    put_set(art, "t_happeng", annunciators("YD", 26, 12, LAMP["green"]))
    put_set(art, "t_happap", annunciators("AP", 26, 12, LAMP["green"]))
    put_set(art, "t_happroll", knobs(9, 24))
    put_set(art, "t_happpitch", [annunciator(str(k), True, 12, 28, COLOUR["metal"]) for k in range(9)])
    put_set(art, "t_happbtn", buttons("", 22, 12))
    put_picture(art, "t_hsat", screen_face(110, 30, (4, 4, 70, 20), None))
    put_set(art, "t_mcwb", annunciators("CAUTION", 56, 20, (250, 190, 30), frames=3))
    for name, label, colour in (("t_kafefire", "FIRE", (230, 40, 30)), ("t_kafeok", "OK", LAMP["green"]),
                                ("t_kafed", "D", LAMP["amber"])):
        put_set(art, name, annunciators(label, 30, 12, colour))
    put_picture(art, "t_kafe", plate(40, 44, None))
    put_picture(art, "t_hbal", plate(120, 120, None, (0, 0, 0)))
    put_picture(art, "t_n1", needle_dial(101, "N1"))
    put_set(art, "t_n1knob", knobs(12, 18))
    put_picture(art, "t_aoa", needle_dial(101, "AOA"))
    put_set(art, "t_lssg", [toggle(k == 1) for k in range(2)] + [toggle(True)])
    # The upper half pressed, at rest, the lower half pressed.
    put_set(art, "t_rock", [rocker(k) for k in (0, None, 1)])
    put_picture(art, "t_rhfp", plate(220, 60, "FIRE"))
    put_set(art, "t_rhfpext", [annunciator(t, True, 30, 28, (230, 40, 30)) for t in ("v", "-", "^")])
    put_set(art, "t_rhfpbell", buttons("BELL", 30, 14, 2, (230, 40, 30)))
    put_set(art, "t_rhfplight", annunciators("FIRE", 30, 14, (230, 40, 30)))
    put_set(art, "t_rhfpann", annunciators("EXT", 30, 14, frames=3))
    put_picture(art, "t_apre", plate(130, 40, "ALT SEL"))
    put_picture(art, "t_drumzero", drum())
    put_picture(art, "t_drumdigit", drum())
    put_picture(art, "t_drumfirst", drum())
    put_set(art, "t_apreknob", knobs(8, 24))
    put_set(art, "t_aprealer", annunciators("ALT", 24, 10))
    put_picture(art, "t_drog", plate(80, 24, None, (0, 0, 0)))
    put_picture(art, "t_pefs", plate(300, 50, "EFIS"))
    put_set(art, "t_pefsbtn", buttons("", 22, 14))
    put_set(art, "t_pefsknob", knobs(8, 20))
    put_picture(art, "t_khfr", screen_face(190, 40, (6, 4, 120, 20), "HF"))
    # The NAV/GPS panels' fixed names.
    for name, label in (("nav", "NAV"), ("gps", "GPS"), ("arm", "ARM"), ("act", "ACT"), ("obs", "OBS"),
                        ("leg", "LEG"), ("msg", "MSG"), ("wpt", "WPT")):
        put_picture(art, "pmngp" + name, annunciator(label, True, 26, 12))
    for name, label in (("apr", "APR"), ("crs", "CRS"), ("yaw", "YAW")):
        put_set(art, "pmngp" + name, annunciators(label, 26, 12))
    for name, label in (("nav", "NAV"), ("gps", "GPS"), ("arm", "ARM"), ("msg", "MSG"), ("wpt", "WPT")):
        put_picture(art, "csngp" + name, annunciator(label, True, 22, 12, LAMP["green"]))


# ---- the upper panel's last controls ----

def slider_frame(position, w=99, h=24):
    """The fuel slider at OFF, LEFT or RIGHT: the knob in its third, the three names above."""
    c = Canvas(w, h, (20, 20, 22))
    c.rect(4, 15, w - 4, 18, COLOUR["metal"])
    third = w / 3.0
    for k, label in enumerate(("OFF", "L", "R")):
        c.text(third * (k + 0.5), 6, label, LAMP["white"] if k == position else INK)
    mid = int(third * (position + 0.5))
    c.rect(mid - 5, 12, mid + 5, 22, COLOUR["white"])
    return c.rows()


def wheel_across(k, frames=6, w=46, h=20):
    """A trim wheel seen edge on, lying across: its ribs moved k of `frames` steps."""
    c = Canvas(w, h, (30, 30, 32))
    c.rect(0, 3, w, h - 3, (70, 70, 76))
    for x in range(-8, w + 8, 6):
        col = x + k * 6 // frames
        c.rect(col, 3, col + 2, h - 3, (150, 150, 158))
    return c.rows()


def pointer_across(k, frames=9, w=45, h=20):
    """A scale across with its pointer at step k, from the left end."""
    c = Canvas(w, h, COLOUR["dark"])
    for i in range(frames):
        x = 4 + i * (w - 9) / (frames - 1)
        c.segment(x, 12, x, 8 if i % 4 == 0 else 10, 1.0, COLOUR["white"])
    x = 4 + k * (w - 9) / (frames - 1)
    c.polygon([(x - 3, 18), (x, 13), (x + 3, 18)], COLOUR["white"])
    return c.rows()


def wheel_with_position(k, frames=9, w=20, h=44):
    """An upright trim wheel whose white notch stands at the trim position, top to bottom."""
    c = Canvas(w, h, (30, 30, 32))
    c.rect(2, 0, w - 2, h, (70, 70, 76))
    for y in range(2, h, 6):
        c.rect(2, y, w - 2, y + 1, (110, 110, 118))
    y = 3 + k * (h - 8) // (frames - 1)
    c.rect(2, y, w - 2, y + 3, COLOUR["white"])
    return c.rows()


def guard_frame(state, w=24, h=36, lit=None, label=None):
    """A switch or button under a hinged guard: state None with the red guard closed over it,
    else the guard lifted and the lever up (1) or down (0), or the button lit or dark."""
    c = Canvas(w, h, (20, 20, 22))
    if state is None:
        c.rect(2, 4, w - 2, h - 2, COLOUR["red"])
        c.rect(5, 8, w - 5, h - 6, (150, 30, 24))
        return c.rows()
    c.rect(2, 0, w - 2, 4, COLOUR["red"])
    mid = (w - 1) / 2.0
    if label is None:
        c.disc(mid, h / 2.0 + 2, 5.0, COLOUR["metal"])
        tip = 8.0 if state else h - 4.0
        c.segment(mid, h / 2.0 + 2, mid, tip, 3.0, COLOUR["white"])
    else:
        c.rect(4, 8, w - 4, h - 4, lit if lit else DARK_LAMP)
        c.text(mid, h / 2.0 + 2, label, (0, 0, 0) if lit else (150, 150, 156))
    return c.rows()


def radar_altimeter_bug(angle, size=101):
    """The decision-height bug on the rim at `angle` degrees clockwise from the top."""
    c = Canvas(size, size)
    mid = (size - 1) / 2.0
    a = math.radians(angle)
    x, y = mid + (size / 2.0 - 5) * math.sin(a), mid - (size / 2.0 - 5) * math.cos(a)
    c.disc(x, y, 3.5, LAMP["amber"])
    return c.rows()


def scale_dial(size, label, sweep, marks):
    """A dial whose marks run `sweep` degrees clockwise from the top."""
    c = Canvas(size, size)
    mid = (size - 1) / 2.0
    c.disc(mid, mid, size / 2.0 - 0.5, COLOUR["dark"])
    c.disc(mid, mid, size / 2.0 - 2.5, COLOUR["face"])
    for i in range(marks):
        a = math.radians(sweep * i / (marks - 1))
        r0, r1 = size / 2.0 - 11, size / 2.0 - 4
        c.segment(mid + r0 * math.sin(a), mid - r0 * math.cos(a), mid + r1 * math.sin(a), mid - r1 * math.cos(a),
                  1.5, COLOUR["white"])
    c.text(mid, mid + size / 5.0, label, INK)
    return c


def remaining_art(art):
    put_set(art, "t_fslide", [slider_frame(k) for k in range(3)])
    put_set(art, "t_trimwhlh", [wheel_across(k) for k in range(6)])
    put_set(art, "t_trimind", [pointer_across(k) for k in range(9)])
    put_set(art, "t_trimwhli", [wheel_with_position(k) for k in range(9)])
    put_set(art, "t_revlever", [pushpull_frame(k, 10, (20, 20, 20)) for k in range(10)])
    put_set(art, "t_revrev", [pushpull_frame(k, 4, (230, 40, 30)) for k in range(4)])
    put_set(art, "t_revarm", [guard_frame(None), guard_frame(0), guard_frame(1)])
    put_set(art, "t_gtest", [guard_frame(None), guard_frame(0, lit=None, label="T"), guard_frame(1, lit=None,
                                                                                                label="T")])
    put_set(art, "t_gtestlit", [guard_frame(None), guard_frame(0, lit=LAMP["amber"], label="T"),
                                guard_frame(1, lit=LAMP["amber"], label="T")])
    put_set(art, "t_elt2", [toggle(False), toggle(True)])
    put_set(art, "t_eltlamp", annunciators("ELT", 30, 14, (230, 40, 30)))
    put_picture(art, "t_amps", scale_dial(101, "AMPS", 270, 7))
    put_set(art, "t_ampbtn", buttons("", 30, 15, 2, LAMP["amber"]))
    put_picture(art, "t_ralt", scale_dial(101, "RAD ALT", 270, 11))
    put_set(art, "t_raltdh", annunciators("DH", 20, 10))
    put_set(art, "t_raltbug", [radar_altimeter_bug(a) for a in range(271)])


FRONT_WELLS = [(330, 8, 220, 180), (560, 8, 120, 120), (690, 8, 326, 300), (330, 196, 220, 64)]
UPPER_WELLS = [(340, 250, 120, 120)]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_twin_art.py <program folder>")
    art = os.path.join(sys.argv[1], "art")
    os.makedirs(art, exist_ok=True)
    front_art(art)
    upper_art(art)
    remaining_art(art)
    put_picture(art, "t_front", panel_picture(FRONT_W, FRONT_H, FRONT_WELLS))
    put_picture(art, "t_upper", panel_picture(UPPER_W, UPPER_H, UPPER_WELLS))
    write(os.path.join(art, "sphere.raw"), sphere())


if __name__ == "__main__":
    main()
