"""The light twin's two panels, written for make_twin.py: the front panel (data/zyltwin.pnl)
and the one above it (data/zyltwin2.pnl, reached with the cockpit camera's pan up).

The front panel takes the trainer's flight instruments, switches and radio stack, moved to
the twin's places, and adds the weather radar, the traffic display, the FMS, the engine
monitor, the marker lamps, oxygen, ELT, wiper and door switches, the cabin temperature knob,
both engines' gauges and the gear knob. The panel above holds the rest of the twin's
instruments. Both are 1024 x 440, along the bottom of the screen."""

BEGIN = "<bgno> ========== BEGIN OBJECT =========="
END = "<endo> ========== END OBJECT =========="
W, H = 1024, 440


def obj(lines):
    return [BEGIN] + list(lines) + [END]


def msg(group, dtag=None, unit=None, ident=None, hardware=None, fields=(), real=False):
    lines = []
    if ident:
        lines += ["<id__>", "'%s'" % ident]
    lines += ["<grou>", "'%s'" % group]
    if dtag:
        lines += ["<dtag>", "'%s'" % dtag]
    if unit:
        lines += ["<user>", "UNIT,%d" % unit]
    if hardware:
        lines += ["<user>", "HARDWARE,%s" % hardware]
    for field in fields:
        lines += ["<user>", field]
    if real:
        lines += ["<type>", "REAL"]
    return obj(lines)


def rect(left, top, right, bottom):
    return ["<rect>", str(left), str(top), str(right), str(bottom)]


def area(tag, box, bmap=None, help_text=None):
    lines = rect(*box)
    if bmap:
        lines += ["<bmap>", bmap]
    if help_text:
        lines += ["<help>", help_text]
    return ["<%s>" % tag] + obj(lines)


def gauge(cls, comment, uid, box, body, help_text=None):
    x, y, w, h = box
    lines = ["<unid>", uid, "<size>", str(x), str(y), str(w), str(h)] + list(body)
    if help_text:
        lines += ["<help>", help_text]
    return ["<gage> -- %s --" % comment, cls] + obj(lines)


def image(name, tag="bmap"):
    return ["<%s>" % tag, name, "0", "0"]


def needle(tag, base, gmin, gmax, message, angles=(225, 135)):
    return (["<mesg>"] + message + ["<gmin>", str(gmin), "<gmax>", str(gmax), "<rang>", str(angles[0]),
                                     str(angles[1]), "<nedl>", tag] + obj(["<base>", base, "<shar>"]))


def header(comment, art, homes):
    lines = [BEGIN, "-- %s --" % comment, "<panl> -- panel art --", art, "<isiz> -- panel size --", str(W), str(H),
             "<3Dxy> -- 3D window: from the screen top down to the glare shield --", "0", "-768", "<3Dsz>", "1024",
             "814"]
    for rows, top in homes:
        lines += ["<home> -- home at %d rows: the panel along the bottom --" % rows, str(rows), "0", str(top)]
    return lines


HOMES = [(480, 40), (600, 160), (768, 328), (1024, 584)]


# ---- the trainer's panel, taken apart ----

def trainer_blocks(text):
    """The trainer's panel: its header lines (up to the first gauge) and its gauge entries by
    their comment."""
    lines = text.replace("\r\n", "\n").split("\n")
    starts = [i for i, line in enumerate(lines) if line.startswith("<gage>")]
    end = max(i for i, line in enumerate(lines) if line.startswith("<endo>"))
    blocks = []
    for k, start in enumerate(starts):
        stop = starts[k + 1] if k + 1 < len(starts) else end
        blocks.append(lines[start:stop])
    return lines[:starts[0]], blocks


def find_block(blocks, comment):
    for block in blocks:
        if block[0] == "<gage> -- %s --" % comment:
            return block
    raise KeyError(comment)


# The radio heads that place their windows and knobs in panel positions, not the gauge's: the
# tag and how many x, y numbers follow it.
PANEL_PLACED = {"ky96": {"<use_>": 2, "<stby>": 2, "<swap>": 4, "<knob>": 4},
                "kn53": {"<use_>": 2, "<stby>": 2, "<swap>": 4, "<knob>": 4},
                "kt79": {"<alt_>": 2, "<iden>": 2, "<mode>": 2, "<knob>": 4}}


def moved(block, x, y):
    """The block with every panel position in it (its own, those of gauges nested in it and a
    head's panel-placed windows) moved by the offset that takes its own to (x, y)."""
    out = list(block)
    sizes = [i for i, line in enumerate(out) if line == "<size>"]
    dx, dy = x - int(out[sizes[0] + 1]), y - int(out[sizes[0] + 2])
    for i in sizes:
        out[i + 1] = str(int(out[i + 1]) + dx)
        out[i + 2] = str(int(out[i + 2]) + dy)
    placed = PANEL_PLACED.get(out[1], {})
    for i, line in enumerate(out):
        for k in range(placed.get(line, 0)):
            out[i + 1 + k] = str(int(out[i + 1 + k]) + (dx if k % 2 == 0 else dy))
    return out


def replaced(block, old, new):
    return [new if line == old else line for line in block]


# (comment in the trainer's panel, x, y): what the twin keeps of it.
TRAINER_FRONT = [
    ("airspeed", 8, 8), ("artificial horizon", 114, 8), ("altimeter", 220, 8),
    ("turn coordinator", 8, 114), ("directional gyro", 114, 114), ("vertical speed", 220, 114),
    ("NAV 1 course deviation indicator", 8, 220), ("NAV 2 course deviation indicator", 114, 220),
    ("ADF bearing indicator", 220, 220),
    ("magnetic compass on the glare shield", 574, 232),
    ("master switch", 8, 360), ("beacon switch", 40, 360), ("navigation lights switch", 72, 360),
    ("flood light switch", 104, 360),
    ("audio panel", 330, 268), ("COM 1", 330, 287), ("NAV 1", 330, 314), ("NAV 2", 330, 341),
    ("ADF receiver", 330, 368), ("transponder", 330, 399),
    ("throttle", 530, 300), ("flap lever: up, 10, 20 and full", 556, 300),
    ("flap position indicator beside the flap lever", 580, 300),
    ("elevator trim wheel and its position", 530, 370),
    ("digital clock with outside air temperature, under the flight instruments", 8, 326),
    ("ELT switch, beside the clock", 214, 326),
    ("left fuel", 950, 316), ("right fuel", 950, 384),
]
# Kept whole: they hold no place of their own.
TRAINER_GROUPS = ["the two course indicators", "radio heads picked by keys"]


# ---- the front panel's own instruments ----

def radar():
    x, y = 330, 8
    body = image("t_radar.pbm") + ["<mesg>"] + msg("wrdr") + area("scrn", (10, 10, 190, 150))
    keys = [("wx__", "t_wxwx.pbg", "Weather"), ("vp__", "t_wxvp.pbg", "Vertical profile"),
            ("map_", "t_wxmap.pbg", "Ground map"), ("nav_", "t_wxnav.pbg", "Navigation overlay"),
            ("rng+", "t_wxrup.pbg", "Range up"), ("rng-", "t_wxrdn.pbg", "Range down"),
            ("trk-", "t_wxtkl.pbg", "Track left"), ("trk+", "t_wxtkr.pbg", "Track right"),
            ("powr", "t_wxpwr.pbg", "Radar power")]
    for k, (tag, art, text) in enumerate(keys):
        top = 8 + k * 16
        body += area(tag, (195, top, 216, top + 13), art, text)
    body += area("tilt", (10, 156, 25, 171), "t_wxknob.pbg", "Tilt: left down, right up")
    body += area("brit", (34, 156, 49, 171), "t_wxknob.pbg", "Brightness")
    body += area("gain", (58, 156, 73, 171), "t_wxknob.pbg", "Gain")
    body += area("mode", (170, 156, 185, 171), "t_wxmode.pbg", "Mode")
    return gauge("wrad", "weather radar", "wrad", (x, y, 220, 180), body, "Weather radar")


def traffic():
    body = image("t_tcas.pbm") + ["<mesg>"] + msg("tcas") + ["<hiCZ>", "12", "<loCZ>", "2", "<inCZ>", "2"]
    return gauge("tcag", "traffic display", "tcag", (560, 8, 120, 120), body, "Traffic")


FMS_LINES = ["l%d__" % i for i in range(1, 6)] + ["r%d__" % i for i in range(1, 6)]
FMS_FUNCTIONS = ["data", "nav_", "vnav", "dto_", "list", "prev", "fuel", "fpl_", "perf", "tune", "menu", "next",
                 "back", "msg_", "dim_", "+-__", "entr"]
FMS_DIGITS = ["%d___" % d for d in range(1, 10)] + ["0___"]
FMS_LETTERS = ["%s___" % chr(ord("A") + i) for i in range(26)]
FMS_SCREEN = (38, 8, 288, 128)  # 250 x 120: cells of 10 x 10, centred


def fms_key_boxes():
    """Every key's rectangle, by its tag: the line keys beside the screen, the function keys in
    two rows under it, then digits and letters."""
    boxes = {}
    for i in range(5):
        top = 12 + i * 23
        boxes[FMS_LINES[i]] = (6, top, 29, top + 13)
        boxes[FMS_LINES[5 + i]] = (296, top, 319, top + 13)
    for i, tag in enumerate(FMS_FUNCTIONS):
        row, col = divmod(i, 9)
        left = 6 + col * 35
        top = 140 + row * 20
        boxes[tag] = (left, top, left + 31, top + 15)
    for i, tag in enumerate(FMS_DIGITS + FMS_LETTERS):
        row, col = divmod(i, 12)
        left = 6 + col * 26
        top = 184 + row * 20
        boxes[tag] = (left, top, left + 23, top + 15)
    return boxes


def fms():
    # The FMS answers only messages that name its hardware kind.
    body = image("t_fms.pbm") + ["<mesg>"] + msg("ufms", hardware="OTHER") + area("scrn", FMS_SCREEN)
    boxes = fms_key_boxes()
    for tag in FMS_LINES:
        body += area(tag, boxes[tag], "t_fmsline.pbg")
    for tag in FMS_FUNCTIONS + FMS_DIGITS + FMS_LETTERS:
        body += area(tag, boxes[tag], "t_fmskey.pbg")
    return gauge("ufms", "flight management system", "ufms", (690, 8, 326, 300), body, "UNS-1 FMS")


MONITOR_BUTTONS = ["fuel", "inst", "blk_", "fill", "pwr_", "set_", "MAP_", "RPM_", "TIT_", "FF__", "OT__", "OP__",
                   "CHT_", "VAC_", "LQTY", "RQTY"]


def monitor():
    body = image("t_monitor.pbm") + ["<mesg>"] + msg("eMnr") + ["<oatM>"] + msg("doat")
    for name, art in (("rlit", "t_lampr.pbm"), ("glit", "t_lampg.pbm"), ("ylit", "t_lampy.pbm")):
        body += ["<%s>" % name, art]
    for i, tag in enumerate(MONITOR_BUTTONS):
        left = 4 + (i % 8) * 27
        top = 44 if i < 8 else 54
        body += area(tag, (left, top, left + 19, top + 8))
    return gauge("pmem", "engine monitor", "pmem", (330, 196, 220, 64), body, "Engine monitor")


def marker_lamps():
    out = []
    for k, (dtag, art, text) in enumerate((("outr", "t_mkro.pbg", "Outer marker"),
                                            ("midl", "t_mkrm.pbg", "Middle marker"),
                                            ("innr", "t_mkri.pbg", "Inner marker"))):
        out += gauge("annc", "marker lamp: " + text.lower(), "mkr%d" % (k + 1), (560 + k * 22, 134, 20, 18),
                     ["<mesg>"] + msg("mark", dtag) + ["<bmap>", art], text)
    return out


def oxygen_gauge():
    body = image("t_oxygen.pbm") + needle("smal", "gndl_small", 0, 2000, msg("oxyg", "gage"))
    return gauge("oilp", "oxygen pressure", "oxyp", (626, 160, 65, 65), body, "Oxygen pressure")


def switch(comment, uid, x, group, dtag, labels, help_text, art="t_toggle.pbg", unit=None):
    body = ["<bmap>", art, "<mesg>"] + msg(group, dtag, unit) + ["<sstr>", str(len(labels))] + labels
    return gauge("swit", comment, uid, (x, 370, 20, 30), body, help_text)


def cabin_switches():
    return (switch("oxygen valve switch", "oxyv", 140, "oxyg", "valv", ["Closed", "Open"], "Oxygen valve")
            + switch("wiper switch", "wipr", 166, "wipe", "stat", ["Off", "On"], "Wipers")
            + switch("cabin door switch", "dorv", 192, "door", "st8t", ["Closed", "Open"], "Cabin door"))


def temperature_knob():
    body = ["<bmap>", "t_tempknob.pbg", "<mesg>"] + msg("temp", "tpct") + ["<incr>", "0.1", "<decr>", "-0.1"]
    return gauge("tknb", "cabin temperature knob", "tmpk", (222, 372, 24, 24), body, "Cabin temperature")


def engine_gauges():
    out = []
    for engine, y in ((1, 316), (2, 384)):
        side = "left" if engine == 1 else "right"
        for k, (cls, face, group, dtag, low, high, text) in enumerate((
                ("tach", "t_rpm.pbm", "TACH", "Indn", 0, 2400, "propeller speed"),
                ("egtg", "t_itt.pbm", "eEGT", None, 0, 1000, "turbine temperature"),
                ("oilt", "g_oilt.pbm", "oilT", "oilT", 75, 250, "oil temperature"),
                ("oilp", "g_oilp.pbm", "oilP", "oilP", 0, 115, "oil pressure"))):
            body = image(face) + needle("smal", "gndl_small", low, high, msg(group, dtag, engine))
            out += gauge(cls, "%s engine %s" % (side, text), "%s%d" % (cls[:3], engine), (684 + k * 66, y, 65, 65),
                         body, "%s engine %s" % (side.capitalize(), text))
    return out


def gear_knob():
    body = ["<mesg>"] + msg("gear", "gear") + ["<bmap>", "t_gearknob.pbg", "<ytop>", "0", "<ybtm>", "39", "<lowv>",
                                              "0", "<high>", "1"]
    return gauge("llgr", "gear knob", "gear", (610, 300, 20, 40), body, "Landing gear")


def front_panel(trainer_text):
    head, blocks = trainer_blocks(trainer_text)
    lines = header("Zyltwin front panel: 1024 x 440 under the 3D view: flight instruments at the left, the radar, "
                   "traffic and radio stack in the middle, the FMS and the engines at the right",
                   "t_front.pbm", HOMES)
    # The trainer's panel lights, kept as they are.
    start = next(i for i, line in enumerate(head) if line.startswith("<dlid>"))
    lines += head[start:]
    for comment, x, y in TRAINER_FRONT:
        lines += moved(find_block(blocks, comment), x, y)
    for comment in TRAINER_GROUPS:
        lines += find_block(blocks, comment)
    lines += radar() + traffic() + fms() + monitor() + marker_lamps() + oxygen_gauge()
    lines += cabin_switches() + temperature_knob() + engine_gauges() + gear_knob()
    return lines + [END, ""]


# ---- the panel above ----

def needle_object(base, gmin, gmax, message, angles=(225, 135), box=None):
    """A needle gauge nested in another, read whole by its owner."""
    lines = ["<size>"] + [str(v) for v in box] if box else []
    return obj(lines + needle("smal", base, gmin, gmax, message, angles))


def radio_address(tag, unit):
    return ["<radi>", tag, str(unit)]


def digit_areas(prefix, count):
    """A head's digit places, two rows of `count`: prefix + 'a' and 'b' and the place number."""
    out = []
    for row, top in (("a", 4), ("b", 22)):
        for k in range(count):
            left = 8 + k * 14
            out += area("%s%s%d" % (prefix, row, k + 1), (left, top, left + 11, top + 14))
    return out


def transponder(unit=1, uid="xpdr", box=(8, 8, 190, 40), name="transponder", help_text="Transponder"):
    body = image("t_xpdr.pbm") + radio_address("xpdr", unit) + digit_areas("id", 4)
    body += area("vfr_", (80, 4, 99, 15), "t_xpbtn.pbg", "VFR code")
    body += area("idnt", (104, 4, 123, 15), "t_xpbtn.pbg", "Ident")
    body += area("test", (128, 4, 147, 15), "t_xpbtn.pbg", "Test")
    body += area("mode", (150, 20, 167, 37), "t_xpmode.pbg", "Mode: left down, right up")
    body += area("tune", (170, 20, 187, 37), "t_xptune.pbg", "Code: left down, right up")
    body += area("rply", (80, 20, 95, 30)) + area("alt_", (100, 20, 120, 30)) + area("stby", (80, 20, 95, 30))
    return gauge("xpdr", name, uid, box, body, help_text)


def adf_head(unit, y):
    body = image("t_adf.pbm") + radio_address("adfr", unit) + digit_areas("dg", 5)
    body += area("xfer", (96, 4, 117, 15), "t_xpbtn.pbg", "Transfer")
    body += area("test", (120, 4, 141, 15), "t_xpbtn.pbg", "Test")
    body += area("stor", (144, 4, 165, 15), "t_xpbtn.pbg", "Store")
    body += area("mode", (150, 20, 167, 37), "t_xpmode.pbg", "Mode")
    body += area("tune", (170, 20, 187, 37), "t_xptune.pbg", "Frequency: left down, right up")
    return gauge("adf_", "ADF %d head" % unit, "adf%d" % unit, (8, y, 190, 40), body, "ADF %d" % unit)


def hf_head():
    body = image("t_khfr.pbm") + ["<mesg>"] + msg("hifr")
    knobs = [("chan", 6, 24), ("mhz_", 60, 24), ("khz_", 100, 24), ("tx__", 124, 4), ("dash", 124, 24),
             ("volu", 144, 24), ("lsb_", 144, 4), ("usb_", 164, 4), ("am__", 164, 24), ("tel_", 184, 4),
             ("tune", 184, 24), ("stor", 40, 24)]
    for tag, left, top in knobs:
        body += area(tag, (left, top, left + 15, top + 13), "t_xpbtn.pbg")
    return gauge("khfr", "HF radio head", "khfr", (8, 140, 200, 40), body, "HF radio")


def rmi():
    body = (image("t_rmi.pbm") + ["<mesg>"] + msg("GYRO", "yaw_")
            + ["<adf1>", "adfr", "1", "<adf2>", "adfr", "2", "<nav1>", "navi", "1", "<nav2>", "navi", "2"]
            + ["<adfn>", "adfn"] + obj(["<base>", "gndl_long", "<shar>"]) + ["<anxy>", "5", "5"]
            + ["<rmin>", "rmin"] + obj(["<base>", "gndl_short", "<shar>"]) + ["<rnxy>", "5", "5"]
            + ["<adfa>", "t_rmiann.pbg", "4", "88", "<vora>", "t_rmivor.pbg", "72", "88"]
            + area("lbtn", (2, 2, 15, 15), "t_rmibtn.pbg", "Needle 1 source")
            + area("rbtn", (85, 2, 98, 15), "t_rmibtn.pbg", "Needle 2 source"))
    return gauge("rmig", "radio magnetic indicator", "rmig", (214, 8, 101, 101), body, "RMI")


def gyro_slaving():
    body = image("t_gslv.pbm") + ["<mesg>"] + msg("GYRO")
    for tag, box, text in (("err_", (8, 6, 64, 16), "Slaving error"), ("slav", (6, 22, 31, 31), "Slave"),
                           ("free", (34, 22, 59, 31), "Free"), ("ccw_", (6, 36, 31, 45), "Slew left"),
                           ("cw__", (34, 36, 59, 45), "Slew right"), ("mode", (64, 22, 86, 45), "Mode")):
        body += area(tag, box, None, text)
    body += ["<slvb>", "t_gslvann.pbg", "64", "4", "<ccwb>", "t_gslvslew.pbg", "6", "48", "<lrgb>", "240", "240",
             "236", "<nedl>", "t_gslvmeter.pbg", "8", "6"]
    return gauge("gslv", "gyro slaving", "gslv", (326, 8, 90, 60), body, "Gyro slaving")


AUTOPILOT = "afc1"


def vertical_rate():
    body = image("t_vert.pbm") + ["<mesg>"] + msg(AUTOPILOT)
    body += area("eng_", (114, 4, 131, 15), "t_vertbtn.pbg", "Engage")
    body += area("arm_", (114, 20, 131, 31), "t_vertbtn.pbg", "Arm")
    body += area("knob", (132, 4, 147, 31), None, "Vertical speed: left down, right up")
    body += area("led_", (4, 4, 110, 30))
    body += ["<chev>", "t_vertchev.pbg"]
    return gauge("vert", "vertical speed and altitude selector", "vert", (430, 8, 150, 50), body,
                 "Vertical speed select")


def cabin_pressure():
    knob = (image("t_cprk.pbm", "imag") + ["<mesg>"] + msg("pzat") + ["<alti>", "0", "10000", "<rate>", "100",
                                                                      "2000", "<spac>", "1000"]
            + ["<bmap>", "t_cabalt.pbg", "<ofxy>", "10", "10"]
            + area("cabn", (10, 10, 39, 39), None, "Cabin altitude")
            + area("knob", (60, 20, 79, 39), "t_cabrate.pbg", "Cabin rate"))
    box = (600, 8, 101, 101)  # the dial's, and its needles'
    dial = (image("t_cprs.pbm") + ["<mesg>"] + msg("pzat")
            + ["<alti>"] + needle_object("gndl_long", 0, 20000, msg("pzat", "cAlt"), box=box)
            + ["<rate>"] + needle_object("gndl_short", -2000, 2000, msg("pzat", "cRat"), box=box)
            + ["<diff>"] + needle_object("gndl_thin", 0, 10, msg("pzat", "difP"), box=box))
    return (gauge("cprk", "cabin pressure knobs", "cprk", (430, 66, 120, 60), knob, "Cabin pressure controller")
            + gauge("cprs", "cabin altitude, rate and differential", "cprs", box, dial, "Cabin pressure"))


def readouts():
    digital = (image("t_dgrg.pbm") + ["<mesg>"] + msg("oxyg", "gage")
               + ["<wdig>", "t_digday.pbg", "<fdig>", "t_digdec.pbg", "<digX>", "5", "66", "56", "46", "36", "26",
                  "<digY>", "6", "<maxd>", "5", "<whol>", "<padz>"])
    hot = (["<mesg>"] + msg("test", "st8t") + ["<bmap>", "t_hspt.pbm", "0", "0", "<on__>", "1", "<off_>", "0"])
    # The fan set first: a gauge that reads 'bmap' as its main picture takes 'imag' after it.
    fan = (["<mesg>"] + msg("sync") + ["<bmap>", "t_syncfan.pbg", "13", "4"] + image("t_sync.pbm", "imag"))
    brake_box = (830, 8, 101, 101)
    brake = (image("t_brake.pbm")
             + ["<ndl1>"] + needle_object("gndl_short", 0, 1, msg("brak", "left"), box=brake_box)
             + ["<ndl2>"] + needle_object("gndl_short", 0, 1, msg("brak", "righ"), box=brake_box)
             + area("left", (10, 30, 45, 70), None, "Left brake pressure")
             + area("rght", (56, 30, 91, 70), None, "Right brake pressure")
             + area("supp", (47, 80, 53, 95), "t_brakesupp.pbg", "Brake supply pressure")
             + ["<mnmx>", "0", "4000", "<smsg>"] + msg("bsup", "indn"))
    digits = (image("t_drog.pbm") + ["<mesg>"] + msg("SPED", "ktas") + ["<bmap>", "t_digday.pbg", "<nbmp>",
                                                                         "t_dignight.pbg", "<nbak>",
                                                                         "t_dignbak.pbm", "0", "0",
                                                                         "<just>", "RIGHT", "<dfmt>", "%3.0f"])
    return (gauge("dgrg", "oxygen pressure readout", "dgrg", (716, 8, 80, 24), digital, "Oxygen pressure, psi")
            + gauge("hspt", "annunciator test button", "hspt", (716, 40, 36, 16), hot, "Annunciator test")
            + gauge("sync", "propeller synchroniser", "sync", (760, 40, 50, 40), fan, "Propeller sync")
            + gauge("brpg", "brake pressure", "brpg", brake_box, brake, "Brake pressure")
            + gauge("drog", "true airspeed readout", "drog", (716, 88, 80, 24), digits, "True airspeed"))


def nav_gps_panels():
    roveraz = image("t_mngp.pbm") + ["<mesg>"] + msg(AUTOPILOT)
    for k, tag in enumerate(("xnav", "xgps", "xapr", "xarm", "xact", "xcrs", "xobs", "xleg", "xmsg", "xwpt",
                             "xyaw")):
        roveraz += ["<%s>" % tag, str(4 + (k % 6) * 26), str(2 if k < 6 else 16)]
    for k, tag in enumerate(("cnav", "capr", "ccrs", "cmsg", "cyaw")):
        roveraz += area(tag, (4 + k * 30, 2, 28 + k * 30, 28), None, tag[1:].upper())
    zylhawk = image("t_sngp.pbm") + ["<mesg>"] + msg(AUTOPILOT)
    for k, tag in enumerate(("xnav", "xgps", "xarm", "xmsg", "xwpt")):
        zylhawk += ["<%s>" % tag, str(2 + k * 23), "2"]
    zylhawk += area("cnav", (2, 16, 40, 28), None, "NAV/GPS") + area("capr", (44, 16, 80, 28), None, "Approach")
    cht = image("t_mcht.pbm") + ["<mesg>"] + msg("eMnr") + ["<xoff>", "4", "18", "32", "46", "60", "74",
                                                            "<yoff>", "2"]
    button = ["<mesg>"] + msg("eMnr") + image("t_mchb.pbm")
    return (gauge("mngp", "NAV/GPS panel with yaw damper", "mngp", (8, 190, 160, 40), roveraz, "NAV/GPS")
            + gauge("sngp", "NAV/GPS annunciators", "sngp", (176, 190, 120, 30), zylhawk, "NAV/GPS")
            + gauge("mcht", "cylinder head temperature marker", "mcht", (304, 190, 90, 20), cht, "CHT cylinder")
            + gauge("mchb", "cylinder select button", "mchb", (398, 190, 30, 14), button, "CHT select"))


def duvudo():
    ap = ["<mesg>"] + msg("MrAp")
    for k, tag in enumerate(("left", "rght", "up__", "down", "xfer", "turb", "ydon", "ydof", "apon", "apof")):
        left = 4 + (k % 5) * 40
        top = 4 if k < 5 else 24
        ap += area(tag, (left, top, left + 21, top + 11), "t_happbtn.pbg")
    ap += ["<enga>", "t_happeng.pbg", "t_happap.pbg", "<knob>", "t_happroll.pbg", "t_happpitch.pbg"]
    tat = ["<mesg>"] + msg("tasd")
    tat += area("tat_", (74, 2, 106, 10), None, "Total air temperature")
    tat += area("sat_", (74, 12, 106, 20), None, "Static air temperature")
    tat += area("tas_", (74, 22, 106, 28), None, "True airspeed")
    return (gauge("happ", "autopilot controller", "happ", (440, 190, 200, 50), ap, "Autopilot")
            + gauge("hsat", "temperature and airspeed display", "hsat", (650, 190, 110, 30), tat,
                    "Temperatures and airspeed"))


def caution_and_fire():
    caution = (["<bmap>", "t_mcwb.pbg", "<lmsg>"] + msg("mcau", "st8t") + ["<swch>"] + msg("mcau", "st8t"))
    out = gauge("mcwb", "master caution", "mcwb", (780, 190, 56, 20), caution, "Master caution")
    for engine in (1, 2):
        body = (image("t_kafe.pbm") + ["<mesg>"] + msg("fire", unit=engine)
                + ["<fire>", "t_kafefire.pbg", "5", "2", "<ok__>", "t_kafeok.pbg", "5", "16", "<d___>",
                   "t_kafed.pbg", "5", "30"])
        out += gauge("kafe", "engine %d fire button" % engine, "kaf%d" % engine, (846 + (engine - 1) * 46, 190, 40,
                                                                                  44), body,
                     "Engine %d fire" % engine)
    return out


def ball_and_needles():
    ball = image("t_hbal.pbm")
    n1 = []
    for engine in (1, 2):
        box = (8 + (engine - 1) * 110, 250, 101, 101)
        # The long needle the engine's N1, the thin one the speed setting the knob steps.
        body = (image("t_n1.pbm") + ["<mesg>"] + msg("_N1_", "refr", engine, real=True)
                + ["<ndl1>"] + needle_object("gndl_long", 0, 110, msg("_N1_", "Indn", engine), box=box)
                + ["<ndl2>"] + needle_object("gndl_thin", 0, 110, msg("_N1_", "refr", engine), box=box)
                + area("knob", (80, 80, 97, 97), "t_n1knob.pbg", "Speed setting: left down, right up"))
        n1 += gauge("n1ng", "engine %d N1" % engine, "n1g%d" % engine, box, body, "Engine %d N1" % engine)
    aoa_box = (230, 250, 101, 101)
    aoa = (image("t_aoa.pbm") + ["<mesg>"] + msg("fosm")
           + ["<ndl1>"] + needle_object("gndl_long", -1, 1, msg("fosm", "lftR"), box=aoa_box)
           + ["<ndl2>"] + needle_object("gndl_thin", -1, 1, msg("fosm", "spdR"), box=aoa_box)
           + area("knob", (80, 80, 97, 97), "t_n1knob.pbg", "Reference speed"))
    return (gauge("hbal", "horizon ball", "hbal", (340, 250, 120, 120), ball, "Attitude")
            + n1 + gauge("aoan", "angle of attack", "aoan", aoa_box, aoa, "Angle of attack"))


def switches_and_fire_panel():
    light = (["<mesg>"] + msg("plsw", "incr") + ["<lmsg>"] + msg("plsw", "indx")
             + ["<bmap>", "t_lssg.pbg", "0", "0"])
    # Each half holds its switch of the electric trim while pressed.
    rocker = (["<msg1>"] + msg("etsD", "st8t") + ["<msg2>"] + msg("etsU", "st8t") + ["<bmap>", "t_rock.pbg"]
              + area("one_", (0, 0, 15, 14), None, "Trim nose down") + area("two_", (0, 15, 15, 29), None,
                                                                            "Trim nose up"))
    fire = image("t_rhfp.pbm")
    for tag, box, art in (("ext1", (6, 6, 35, 33), "t_rhfpext.pbg"), ("ext2", (40, 6, 69, 33), "t_rhfpext.pbg"),
                          ("bel1", (80, 6, 109, 19), "t_rhfpbell.pbg"), ("bel2", (114, 6, 143, 19), "t_rhfpbell.pbg"),
                          ("ef1_", (80, 24, 109, 37), "t_rhfplight.pbg"), ("ef2_", (114, 24, 143, 37),
                                                                            "t_rhfplight.pbg"),
                          ("ann1", (150, 6, 179, 19), "t_rhfpann.pbg"), ("ann2", (184, 6, 213, 19), "t_rhfpann.pbg")):
        fire += area(tag, box, art)
    fire += ["<fir1>"] + msg("fire", unit=1) + ["<fir2>"] + msg("fire", unit=2)
    return (gauge("lssg", "panel light switch", "lssg", (480, 250, 20, 30), light, "Panel lights")
            + gauge("rock", "elevator trim rocker", "rock", (510, 250, 16, 30), rocker, "Elevator trim")
            + gauge("rhfp", "engine fire panel", "rhfp", (540, 250, 220, 60), fire, "Engine fire panel"))


def preselector_and_efis():
    pre = (image("t_apre.pbm") + ["<mesg>"] + msg(AUTOPILOT)
           + area("aler", (100, 4, 123, 13), "t_aprealer.pbg", "Altitude alert")
           + area("knob", (100, 14, 123, 37), "t_apreknob.pbg", "Preselected altitude: left down, right up")
           + ["<ceil>", "40000", "<zero>", "t_drumzero.pbm", "<digi>", "t_drumdigit.pbm", "<fdig>",
              "t_drumfirst.pbm", "<thou>", "18", "4", "<hund>", "30", "4", "<ones>", "42", "4", "<dspc>", "12",
              "<zspc>", "12"])
    efis = image("t_pefs.pbm") + ["<pfdm>"] + msg("ppfd") + ["<navm>"] + msg("cnvd")
    for k, tag in enumerate(("dh__", "brt_", "crs_", "hdg_", "hsi_", "arc_", "nav_", "rgup", "rgdn", "nav1",
                             "nav2", "1-2_")):
        left = 4 + k * 24
        knob = tag in ("dh__", "brt_", "crs_", "hdg_")
        body_art = "t_pefsknob.pbg" if knob else "t_pefsbtn.pbg"
        efis += area(tag, (left, 6, left + 21, 6 + (19 if knob else 13)), body_art)
    return (gauge("apre", "altitude preselector", "apre", (780, 250, 130, 40), pre, "Altitude preselector")
            + gauge("pefs", "EFIS control panel", "pefs", (480, 330, 300, 50), efis, "EFIS control"))


def upper_panel():
    lines = header("Zyltwin upper panel, above the front one: radios, navigation, cabin, fire and autopilot "
                   "controls", "t_upper.pbm", HOMES)
    lines += transponder() + adf_head(1, 56) + adf_head(2, 98) + hf_head() + rmi() + gyro_slaving()
    lines += vertical_rate() + cabin_pressure() + readouts() + nav_gps_panels() + duvudo() + caution_and_fire()
    lines += ball_and_needles() + switches_and_fire_panel() + preselector_and_efis()
    lines += remaining_controls()
    return lines + [END, ""]


# ---- the upper panel's remaining controls, along its bottom and at its right ----

def fuel_slider():
    # The crossfeed: off, the left cell feeding the right engine too, or the right cell the left
    # engine: the switches the fuel network's crossfeed valves follow.
    body = (["<bmap>", "t_fslide.pbg", "<left>"] + msg("xfsL", "st8t") + ["<rght>"] + msg("xfsR", "st8t"))
    return gauge("mfss", "crossfeed slider: off, from the left cell, from the right cell", "fsld",
                 (8, 392, 99, 24), body, "Crossfeed")


def copilot_clock():
    # The trainer's clock face and clock, its time left-aligned and the mode ticks under it.
    body = (image("g_dclock.pbm") + ["<mesg>"] + msg("doat") + ["<oatd>", "3", "3", "40", "15", "<clkd>", "43", "1",
                                                                "137", "23", "<frgb>", "20", "24", "16"]
            + area("bupp", (140, 1, 168, 12), None, "OAT: Celsius or Fahrenheit")
            + area("bsel", (170, 1, 198, 12), None, "Select: the time shown")
            + area("bcon", (140, 13, 168, 24), None, "Control: start, stop or reset the timer")
            + area("bbot", (170, 13, 198, 24), None, "Both")
            + ["<tkut>", "46", "<tklt>", "68", "<tkft>", "90", "<tket>", "112", "<tick>", "22", "12"])
    return gauge("bdcg", "copilot's digital clock", "bclk", (8, 358, 200, 25), body, "Clock")


def trims():
    aileron = (["<mesg>"] + msg("atrm", "unit", real=True) + ["<bmap>", "t_trimwhlh.pbg", "<LDIR>"]
               + ["<left>"] + obj(rect(0, 0, 22, 19) + ["<help>", "Aileron trim: left"])
               + ["<rght>"] + obj(rect(23, 0, 45, 19) + ["<help>", "Aileron trim: right"]))
    position = (["<mesg>"] + msg("atrm", "unit", real=True) + ["<bmap>", "t_trimind.pbg", "<lval>", "-1", "<hval>",
                                                              "1"])
    rudder = (["<mesg>"] + msg("rtrm", "unit", real=True) + ["<bmap>", "t_trimwhli.pbg"]
              + ["<up  >"] + obj(rect(0, 0, 19, 21) + ["<help>", "Rudder trim: nose left"])
              + ["<down>"] + obj(rect(0, 22, 19, 43) + ["<help>", "Rudder trim: nose right"]))
    return (gauge("twhl", "aileron trim wheel", "atwh", (216, 360, 46, 20), aileron, "Aileron trim")
            + gauge("indi", "aileron trim position", "atpi", (268, 360, 45, 20), position, "Aileron trim position")
            + gauge("twhi", "rudder trim wheel, its picture the trim position", "rtwh", (216, 388, 20, 44), rudder,
                    "Rudder trim"))


def reverser_controls():
    # The right engine's throttle; with its reverser deployed the lever sets the reverse thrust
    # and shows the throttle the engine has.
    lever = (["<mesg>"] + msg("THRO", "thro", fields=["ENGINE,2"]) + ["<bmap>", "t_revlever.pbg", "<ytop>", "0",
                                                                       "<ybtm>", "47", "<lowv>", "0", "<high>", "1"]
             + ["<rbmp>", "t_revrev.pbg", "<rtop>", "0", "<rbtm>", "47", "<poll>", "<rvsr>"]
             + msg("trev", fields=["ENGINE,2"]))
    # The reverser's arming switch under its guard, which closes again at the disarmed position.
    arm = (["<bmap>", "t_revarm.pbg", "<mesg>"] + msg("trev", "_Arm", fields=["ENGINE,2"])
           + ["<stat>", "2", "0", "1", "<sstr>", "2", "Disarmed", "Armed", "<cndx>", "0"])
    return (gauge("revt", "right throttle and reverser lever", "rthr", (244, 388, 20, 48), lever,
                  "Right throttle")
            + gauge("cswi", "reverser arming switch under its guard", "rarm", (272, 392, 24, 36), arm,
                    "Right reverser arm"))


def test_button_and_elt():
    # The annunciator test under a guard, held in while pressed and lit while the test runs.
    test = (["<bmap>", "t_gtest.pbg", "<lbmp>", "t_gtestlit.pbg", "<mesg>"] + msg("test", "st8t")
            + ["<lmsg>"] + msg("test", "st8t") + ["<mmnt>"])
    # The cabin's second locator: its switch shows the transmitter's light, a lamp beside it.
    elt = ["<bmap>", "t_elt2.pbg", "<mesg>"] + msg("elts", unit=2) + ["<sstr>", "2", "Armed", "Transmitting"]
    lamp = ["<mesg>"] + msg("elts", "_lt_", unit=2) + ["<bmap>", "t_eltlamp.pbg"]
    return (gauge("cbtn", "annunciator test button under its guard", "gtst", (304, 392, 24, 36), test,
                  "Annunciator test")
            + gauge("elt_", "cabin locator switch", "elt2", (336, 396, 20, 30), elt, "Cabin ELT")
            + gauge("annc", "cabin locator lamp", "eltl", (362, 402, 30, 14), lamp, "ELT transmitting"))


def second_transponder():
    return transponder(2, "xpd2", (470, 392, 190, 40), "transponder 2", "Transponder 2")


def radio_groups():
    adf = ["<unid>", "agrp", "<adf1>", "adf1", "<adf2>", "adf2"]
    xpd = ["<unid>", "tgrp", "<xpd1>", "xpdr", "<xpd2>", "xpd2"]
    return (["<gage> -- the two ADF heads --", "agrp"] + obj(adf)
            + ["<gage> -- the two transponder heads --", "tgrp"] + obj(xpd))


AMMETER_BOX = (792, 298, 101, 101)
RADAR_ALTIMETER_BOX = (903, 298, 101, 101)


def ammeter():
    # The battery charge; held, LEFT shows the left alternator's load and RIGHT the right
    # generator's, and the meter switch of the side is set.
    body = (image("t_amps.pbm") + needle("smal", "gndl_small", -60, 60, msg("amps", "indn", unit=1, real=True))
            + area("ca01", (16, 78, 45, 92), "t_ampbtn.pbg", "Left generator load")
            + area("ca02", (56, 78, 85, 92), "t_ampbtn.pbg", "Right generator load")
            + ["<mChg>"] + msg("amps", "indn", unit=1, real=True)
            + ["<mLtM>"] + msg("amps", "indn", unit=2, real=True) + ["<mLtS>"] + msg("lmsw", "st8t")
            + ["<mRtM>"] + msg("amps", "indn", unit=3, real=True) + ["<mRtS>"] + msg("rmsw", "st8t"))
    return gauge("namp", "ammeter with the generator buttons", "namp", AMMETER_BOX, body, "Ammeter")


# The radar altimeter's scale: 0 to 2,500 ft over 270 degrees from the top, clockwise.
RADAR_ALTIMETER_FEET = 2500
RADAR_ALTIMETER_SWEEP = 270


def radar_altimeter():
    body = (image("t_ralt.pbm")
            + needle("smal", "gndl_small", 0, RADAR_ALTIMETER_FEET, msg("ALTI", "rAlt", real=True),
                     (0, RADAR_ALTIMETER_SWEEP))
            + ["<dhms>"] + msg("ALTI", "dh--") + ["<bMsg>"] + msg("ALTI", "dh__", real=True)
            + ["<plit>", "t_raltdh.pbg", "8", "8", "<bug >", "t_raltbug.pbg", "0", "0"]
            + ["<dhbt>"] + obj(["<fmt1>", "0 0", "%d %d" % (RADAR_ALTIMETER_SWEEP, RADAR_ALTIMETER_FEET), "<endf>"])
            + area("knob", (80, 80, 97, 97), "t_n1knob.pbg", "Decision height: left down, right up"))
    return gauge("nral", "radar altimeter with the decision height", "nral", RADAR_ALTIMETER_BOX, body,
                 "Radar altimeter")


def remaining_controls():
    return (fuel_slider() + copilot_clock() + trims() + reverser_controls() + test_button_and_elt()
            + second_transponder() + radio_groups() + ammeter() + radar_altimeter())
