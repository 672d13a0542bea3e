#!/usr/bin/env python3
"""Writes the light twin's own files into the program folder, made from the trainer's so that
what can be is shared with it (zyltwin.nfo names the trainer's other files):

- world/zyltwin.ngn: the turboprop of the engine tests' design point, with its propeller; the
  engine file places it twice, one under each wing.
- world/zyltwin.svh: the trainer's main file with the twin's own tail number (so its own history
  file) and radio list, with the second ADF and transponder.
- world/zyltwin.amp: the trainer's subsystem list, its second engine's entry added and the
  piston engine's magnetos left out, with the twin's own systems: weather radar on a 115 V
  inverter, traffic display, flight management system, oxygen, emergency locator, wipers,
  cabin heat, keyed door and wipers, the avionics delay, audio panel, marker panel, engine
  monitor, clock and outside-air thermometer, air-data display and pressurisation, all on the
  bus the master switch powers; for the upper panel's last controls the crossfeed switches, a
  right generator, the
  ammeter's two load meters and meter switches, a second transponder and locator, and the
  aileron and rudder trims and the right engine's reverser; for the upper panel's buttons and
  knobs the engines' N1 gauges (the dials' speed settings), the master caution over the
  trainer's cautions and the electric elevator trim the rocker works.
- data/zyltwin.pnl and data/zyltwin2.pnl: the twin's front panel and the one above it
  (scripts/twin_panels.py), and world/zyltwin.cam: the trainer's cameras with the cockpit's
  two panels, the upper one reached by panning up.
- world/zyltwin.gas: the fuel network the fuel computer reads, a cell in each wing and a shut
  crossfeed valve from each to the other engine.
- world/zyltwin.whl: the trainer's gear, retractable, worked by the gear handle of the amp.
- world/zyltwin.sit: the twin on runway 24 of Zylvane Valley at 10:00, engines running, in the
  cockpit, the trainer parked on the apron.

    make_twin.py <source folder> <program folder>"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import twin_panels  # noqa: E402

BEGIN = "<bgno> ========== BEGIN OBJECT =========="
END = "<endo> ========== END OBJECT =========="


def read(path):
    with open(path, newline="") as f:
        return f.read()


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="") as f:
        f.write(text)


def wire(tag, hardware):
    return ["\t\t<wire> -- Independent Info --", "\t\t" + BEGIN,
            "\t\t\t<wrId> -- Tag of Independent System --", "\t\t\t" + tag,
            "\t\t\t<wrHw> -- Hardware Type of Independent System --", "\t\t\t" + hardware,
            "\t\t" + END]


def announcer_info(tag, unit, hardware_code):
    """An annunciator's request for the announcer `tag` of the subsystem `unit`: its address is
    the publisher's own (unit 1, its hardware kind)."""
    return ["\t\t<info> -- Announcer Info --", "\t\t" + BEGIN, "\t\t\t<anId> -- Announciator Info --",
            "\t\t\t" + tag, "\t\t\t" + BEGIN, "\t\t\t\t<grou> -- message group --", "\t\t\t\t'%s'" % unit,
            "\t\t\t\t<type> -- data type --", "\t\t\t\t'    '", "\t\t\t\t<user> -- user data --",
            "\t\t\t\tUNIT,1", "\t\t\t\t<user> -- user data --", "\t\t\t\tHARDWARE,%d" % hardware_code,
            "\t\t\t" + END, "\t\t" + END]


# (class tag, unit id, comment, hardware, hardware code, wired to, extra lines)
# The fuel computer (fMat) reads the twin's fuel network (world/zyltwin.gas). The clock and the
# ELT are the trainer's.
TWIN_SYSTEMS = [
    ("nvrt", "nvrt", "inverter: 115 V for the radar", "OTHER", 7, ("bus1", "BUS"), ["\t\t<volt> -- output (volts) --", "\t\t115."]),
    ("wrdr", "wrdr", "weather radar", "OTHER", 7, ("nvrt", "OTHER"), []),
    ("tdla", "tdla", "avionics on 2 s after the master", "OTHER", 7, ("bus1", "BUS"), ["\t\t<dlay> -- delay (s) --", "\t\t2."]),
    # Without a view range the display shows no traffic at all.
    ("tcas", "tcas", "traffic display", "OTHER", 7, ("radi", "RADIO"), ["\t\t<vRng> -- View Range (nmi) --", "\t\t6"]),
    ("ufms", "ufms", "flight management system", "OTHER", 7, ("radi", "RADIO"), []),
    ("oxyg", "oxyg", "oxygen", "OTHER", 7, ("bus1", "BUS"), []),
    ("wipe", "wipe", "windscreen wipers", "OTHER", 7, ("bus1", "BUS"), []),
    ("temp", "temp", "cabin temperature", "OTHER", 7, ("bus1", "BUS"), []),
    ("keyd", "door", "cabin door", "OTHER", 7, ("bus1", "BUS"), ["\t\t<part> -- keyed part --", "\t\tDoor"]),
    ("keyd", "wipr", "wiper arms", "OTHER", 7, ("bus1", "BUS"), ["\t\t<part> -- keyed part --", "\t\tWiperLeft",
                                                                "\t\t<part> -- keyed part --", "\t\tWiperRight"]),
    ("AUDP", "AUDP", "audio panel", "RADIO", 9, ("radi", "RADIO"), []),
    ("mark", "mark", "marker panel", "OTHER", 7, ("radi", "RADIO"), []),
    ("eMnr", "eMnr", "engine monitor", "OTHER", 7, ("bus1", "BUS"), []),
    ("tasd", "tasd", "air-data display", "OTHER", 7, ("bus1", "BUS"), []),
    ("pzat", "pzat", "pressurisation", "OTHER", 7, ("bus1", "BUS"), []),
    ("fMat", "fMat", "fuel computer", "OTHER", 7, ("bus1", "BUS"), []),
    # What the instruments of the panels read.
    ("hifr", "hifr", "HF radio", "RADIO", 9, ("radi", "RADIO"), []),
    ("cnvd", "cnvd", "navigation display", "OTHER", 7, ("radi", "RADIO"), []),
    ("ppfd", "ppfd", "primary flight display the EFIS panel sets", "OTHER", 7, ("radi", "RADIO"), []),
    ("sync", "sync", "propeller synchroniser", "OTHER", 7, ("bus1", "BUS"), []),
    ("fosm", "fosm", "fast/slow meter", "OTHER", 7, ("bus1", "BUS"), ["\t\t<wing> -- Wing Name --",
                                                                      "\t\tLeft Inner Wing"]),
    ("genI", "bsup", "brake supply pressure", "OTHER", 7, ("bus1", "BUS"), []),
    # Any caution on: the trainer's caution annunciators under one OR, its activity announced.
    ("dpnd", "caut", "any caution", "STATE", 5, ("lqlo", "ANNUNCIATOR"),
     wire("rqlo", "ANNUNCIATOR") + wire("oplo", "ANNUNCIATOR") + wire("vtlo", "ANNUNCIATOR")
     + ["\t\t<annA> -- Enable Circuit State Announcement --"]),
    # The master caution lights when a caution comes on; the button's press and release set it
    # back to 0, so it stays out until the next caution. Out at first (a kind other than SWITCH
    # starts on).
    ("annr", "mcau", "master caution", "OTHER", 7, ("bus1", "BUS"),
     ["\t\t<st8t> -- hardware state --", "\t\t0"] + announcer_info("actv", "caut", 5)),
    ("lsst", "pnll", "panel light switch", "OTHER", 7, ("bus1", "BUS"), []),
    # The upper panel's light switch steps this set: off, then the panel and flood lights on.
    ("swst", "plsw", "panel and flood light selector", "SWITCH", 2, ("bus1", "BUS"),
     ["\t\t<zero> -- Enable Zero Based Indexing --", "\t\t<sync> -- Sync Switch States --"]
     + [line for unit in ("pnll", "flod") for line in
        ["\t\t<smsg> -- Subsystem Message Data --", "\t\t" + BEGIN, "\t\t\t<grou>", "\t\t\t'%s'" % unit,
         "\t\t\t<dtag>", "\t\t\t'stat'", "\t\t" + END]]),
    ("gear", "gear", "gear handle", "OTHER", 7, ("bus1", "BUS"), []),
]
# The electric elevator trim: each half of the rocker holds a switch, and while it is held a
# flasher behind it pulses the trim a step nose down (incr) or nose up (decr) each time it
# comes on, 10 steps a second.
ELECTRIC_TRIM = [system for direction, step in (("D", "incr"), ("U", "decr")) for system in (
    ("dpnd", "ets" + direction, "electric trim switch, nose " + ("down" if direction == "D" else "up"), "SWITCH",
     2, ("bus1", "BUS"), []),
    ("flsh", "etf" + direction, "electric trim pulses, nose " + ("down" if direction == "D" else "up"), "FLASHER",
     19, ("ets" + direction, "SWITCH"),
     ["\t\t<time> -- Flash Interval (sec) --", "\t\t0.05", "\t\t<pxy1> -- trim step on each pulse --",
      "\t\t" + BEGIN, "\t\t\t<grou>", "\t\t\t'etrm'", "\t\t\t<dtag>", "\t\t\t'%s'" % step, "\t\t" + END]))]
# Systems of a unit number or engine of their own (class tag, unit id, comment, hardware,
# hardware code, wired to, extra lines, unit number, engine).
TWIN_UNITS = [
    ("adfr", "adfr", "ADF 2", "RADIO", 9, ("radi", "RADIO"), [], 2, 0),
    ("fire", "fire", "left engine fire", "OTHER", 7, ("bus1", "BUS"), [], 1, 1),
    ("fire", "fire", "right engine fire", "OTHER", 7, ("bus1", "BUS"), [], 2, 2),
    # The N1 dials and the speed settings their knobs set.
    ("_N1_", "_N1_", "left engine N1", "GAUGE", 6, ("bus1", "BUS"), [], 1, 1),
    ("_N1_", "_N1_", "right engine N1", "GAUGE", 6, ("bus1", "BUS"), [], 2, 2),
]


def monitored(unit):
    """The lines of a meter watching the dependent `unit`."""
    return ["\t\t<mMon> -- Monitor System --", "\t\t" + BEGIN, "\t\t\t<grou> -- message group --",
            "\t\t\t'%s'" % unit, "\t\t" + END]


# What the upper panel's last controls read: the crossfeed switches, the ammeter's two
# generator loads and its meter switches, the right generator, the second transponder and the
# cabin's second locator.
TWIN_PANEL_UNITS = [
    ("genr", "gen2", "right generator", "ALTERNATOR", 14, ("bus1", "BUS"),
     ["\t\t<volt> -- Voltage Supply (volts) --", "\t\t28.", "\t\t<mxld> -- Max Current Supply (amps) --",
      "\t\t60.", "\t\t<hiRg> -- greatest N1 that can be regulated --", "\t\t110.",
      "\t\t<loRg> -- lowest N1 that can be regulated --", "\t\t1."], 1, 2),
    ("amps", "amps", "left alternator load", "GAUGE", 6, ("bus1", "BUS"),
     monitored("natr") + ["\t\t<lodm> -- Use as Load Meter --"], 2, 0),
    ("amps", "amps", "right generator load", "GAUGE", 6, ("bus1", "BUS"),
     monitored("gen2") + ["\t\t<lodm> -- Use as Load Meter --"], 3, 0),
    ("dpnd", "xfsL", "crossfeed from the left cell", "SWITCH", 2, ("bus1", "BUS"), [], 1, 0),
    ("dpnd", "xfsR", "crossfeed from the right cell", "SWITCH", 2, ("bus1", "BUS"), [], 1, 0),
    ("dpnd", "lmsw", "ammeter's left meter switch", "SWITCH", 2, ("bus1", "BUS"), [], 1, 0),
    ("dpnd", "rmsw", "ammeter's right meter switch", "SWITCH", 2, ("bus1", "BUS"), [], 1, 0),
    ("xpdr", "xpdr", "transponder 2", "RADIO", 9, ("radi", "RADIO"),
     ["\t\t<load> -- Circuit Requirement (amps) --", "\t\t1.5"], 2, 0),
    # Set off by a deceleration of 5 g, not by the bumps of the runway.
    ("elts", "elts", "the cabin's second locator", "SWITCH", 2, ("bus1", "BUS"),
     ["\t\t<st8t> -- hardware state --", "\t\t1", "\t\t<gLim> -- G Limit --", "\t\t5."], 2, 0),
]


def control_entry(tag, comment, lines, engine=0):
    """A control of the flight model or an engine, without hardware or wires."""
    body = list(lines) + (numbers(1, engine) if engine else [])
    return (["\t<subs> -- Subsystem Entry: %s --" % comment, "\t%s %s.1.0.%d.0.0.0.0.0" % (tag, tag, engine),
             "\t" + BEGIN] + body + ["\t" + END])


def trim_lines(scale, step):
    return ["\t\t<scal> -- Max Deflection --", "\t\t%s" % scale, "\t\t<step> -- Increment per key stroke --",
            "\t\t%s" % step]


def twin_controls():
    """The aileron and rudder trims the upper panel's wheels work, and the right engine's
    reverser, deployed in 2 s once armed."""
    # A command of the rudder trim wheel, every 1/8 s, moves its position a step of its picture.
    return (control_entry("atrm", "aileron trim", trim_lines("10.", "0.125"))
            + control_entry("rtrm", "rudder trim", trim_lines("10.", "0.25"))
            + control_entry("trev", "right engine reverser", ["\t\t<dTim> -- Deployment Period (sec) --", "\t\t2."],
                            2))


def numbers(unit, engine):
    """The description lines that give a subsystem its unit and engine numbers: the entry's
    name only identifies it, and without these it is unit 1 on engine 1."""
    lines = []
    if unit > 1:
        lines += ["\t\t<uNum> -- Unit Number --", "\t\t%d" % unit]
    if engine > 1:
        lines += ["\t\t<eNum> -- engine number --", "\t\t%d" % engine]
    return lines


def system_entry(tag, unit, comment, hardware, code, wired, extra, number=1, engine=0):
    lines = ["\t<subs> -- Subsystem Entry: %s --" % comment,
             "\t%s %s.%d.%d.%d.0.0.0.0.0" % (tag, unit, number, code, engine),
             "\t" + BEGIN, "\t\t<unId> -- Unit Id --", "\t\t" + unit, "\t\t<hwId> -- Hardware Type --",
             "\t\t" + hardware]
    return lines + numbers(number, engine) + extra + wire(*wired) + ["\t" + END]


def entries(text):
    """The subsystem list's entries: (first line index, end index) of each."""
    lines = text.split("\n")
    starts = [i for i, line in enumerate(lines) if line.strip().startswith("<subs>")]
    return lines, starts


ENGINE_GAUGES = ("TACH", "oilT", "oilP", "eEGT")


def autopilots(lines, starts):
    """The two flight control panels under one master panel: the trainer's autopilot's entry
    as each side's, under its own unit id."""
    for start in starts:
        if lines[start + 1].split()[0] == "K140":
            end = next(i for i in range(start + 2, len(lines)) if lines[i].startswith("\t<endo>")) + 1
            block = lines[start:end]
            break
    out = []
    for side, unit in (("left", "afc1"), ("right", "afc2")):
        panel = [l.replace("K140 appl.", "C085 %s." % unit).replace("\t\tappl", "\t\t" + unit) for l in block]
        panel[0] = "\t<subs> -- Subsystem Entry: %s flight control panel --" % side
        out += panel
    master = ["\t<subs> -- Subsystem Entry: autopilot master panel --", "\tMrAp MrAp.1.7.0.0.0.0.0.0", "\t" + BEGIN,
              "\t\t<unId> -- Unit Id --", "\t\tMrAp", "\t\t<hwId> -- Hardware Type --", "\t\tOTHER"]
    for tag, unit in (("mAP1", "afc1"), ("mAP2", "afc2")):
        master += ["\t\t<%s> -- flight control panel --" % tag, "\t\t" + BEGIN, "\t\t\t<grou>", "\t\t\t'%s'" % unit,
                   "\t\t" + END]
    return out + master + wire("radi", "RADIO") + ["\t" + END]


def right_engine(block, name, renamed, unit):
    """A copy of the entry for engine 2: its name line renamed and the numbers added last."""
    second = list(block)
    second[1] = second[1].replace(name, renamed)
    last = max(i for i, l in enumerate(second) if l.startswith("\t<endo>"))
    second[last:last] = numbers(unit, 2)
    return second


# The trainer's second COM and NAV are one KX 155; the twin's heads work a COM 2 and a NAV 2 of
# their own: (class tag, load in amps).
SECOND_RADIOS = (("comm", "1.5"), ("navi", "1."))


def second_com_and_nav(kx155):
    """The COM 2 and NAV 2 entries made from the KX 155's."""
    out = []
    for tag, load in SECOND_RADIOS:
        block = [l.replace("kx15 kx15.", "%s %s." % (tag, tag)) for l in kx155]
        at = next(i for i, l in enumerate(block) if "<load>" in l) + 1
        block[at] = "\t" * block[at].count("\t") + load
        out.append(block)
    return out


def twin_amp(trainer):
    nl = "\r\n" if "\r\n" in trainer else "\n"
    lines, starts = entries(trainer.replace("\r\n", "\n"))
    out = lines[:starts[0]]
    second_nav = []
    for k, start in enumerate(starts):
        end = starts[k + 1] if k + 1 < len(starts) else max(i for i, l in enumerate(lines) if l.startswith("<endo>"))
        block = lines[start:end]
        head = block[1].split()
        if head[0] == "rign":
            continue  # the piston engine's magnetos
        if head[0] == "kx15":
            second_com, second_nav = second_com_and_nav(block)
            out += second_com
            continue
        out += block
        if head[0] == "navi":
            out += second_nav
        if head[0] in ENGINE_GAUGES:
            # The right engine's gauge: unit 2 of the same class, on engine 2.
            out += right_engine(block, "%s.1.6.1." % head[0], "%s.2.6.2." % head[0], 2)
        if head[0] == "ngns":
            second = [l.replace("eng1", "eng2") for l in block]
            second[1] = second[1].replace(".1.0.1.", ".1.0.2.")
            out += second
        if head[0] == "THRO":
            # Each engine takes its throttle from the control of its own number.
            out += right_engine(block, ".1.7.1.", ".1.7.2.", 1)
    for system in TWIN_SYSTEMS + TWIN_UNITS + TWIN_PANEL_UNITS + ELECTRIC_TRIM:
        out += system_entry(*system)
    out += twin_controls()
    out += autopilots(lines, starts)
    last = max(i for i, l in enumerate(lines) if l.startswith("<endo>"))
    out += lines[last:]
    return nl.join(out)


def twin_engine(fixture):
    text = fixture.replace("Zyl-PT6 free-turbine turboprop, 10:1 gas generator",
                           "Zyltwin turboprop: the design point of the engine tests, with its propeller")
    # A light twin's engines: the design point's air flow scaled to a quarter.
    return text.replace("\t<amfD> -- design air flow (lbm/s) --\n\t8\n", "\t<amfD> -- design air flow (lbm/s) --\n\t2\n")


# Both engines running at flight idle, the condition levers at low idle.
ENGINES_RUNNING = "".join("<engn>\nTprp %s\n<bgno>\n<drpm>\n1000\n<igni>\n<ignr>\n3\n<stat>\n2\n<_n1_>\n0.5\n"
                          "<_n2_>\n0.5\n<pCon>\n0.3\n<endo>\n" % side for side in ("Left", "Right"))
ENGINES_RUNNING = "<engm>\n<bgno>\n" + ENGINES_RUNNING + "<endo>\n"
# The master switch on: the saved state of that one system, the rest as their files make them.
MASTER_ON = "<elec>\nplan\n<bgno>\n<subs>\ndpnd mstr.1.2.0.0.0.0.0.0\n<bgno>\n<st8t>\n1\n<endo>\n<endo>\n"


def panel_with_second_nav(trainer):
    """The trainer's panel as the twin takes its heads from it: a NAV 2 head made from the NAV 1
    head on the twin's own NAV 2, and the NAV 2 course indicator on that receiver in place of
    the trainer's KX 155."""
    lines = trainer.replace("\r\n", "\n").split("\n")
    start = lines.index("<gage> -- NAV 1 --")
    end = next(i for i in range(start + 1, len(lines)) if lines[i].startswith("<gage>"))
    second = ["<gage> -- NAV 2 --"] + lines[start + 1:end]
    second = ["nav2" if l == "nav1" else "NAV 2" if l == "NAV 1" else l for l in second]
    at = second.index("<conn>") + 2
    second[at:at] = ["<user>", "UNIT,2"]
    cdi = lines.index("<gage> -- NAV 2 course deviation indicator --")
    radio = lines.index("<radi>", cdi)
    assert lines[radio + 1:radio + 3] == ["kx15", "2"]
    lines[radio + 1] = "navi"
    return "\n".join(lines[:end] + second + lines[end:])


# The trainer's KX 155 tune entry becomes the twin's COM 2 and NAV 2 entries.
KX155_TUNE = "<tune>\nkx15\n2\n<bgno>\n<coma>\n127.35\n<nava>\n114.85\n<endo>\n"
SECOND_COM_TUNE = "<tune>\ncomm\n2\n<bgno>\n<tune>\n127.35\n<endo>\n"
FIRST_NAV_TUNE = "<tune>\nnavi\n1\n<bgno>\n<tune>\n110.30\n<endo>\n"
SECOND_NAV_TUNE = "<tune>\nnavi\n2\n<bgno>\n<tune>\n114.85\n<endo>\n"


def twin_situation(default, traffic):
    text = default.replace("Zylhawk trainer at Zylvane Valley, runway 24, planned to Kestrel Ridge",
                           "Zylvane Zyltwin at Zylvane Valley, runway 24, the trainer parked on the apron")
    text = text.replace(KX155_TUNE, SECOND_COM_TUNE).replace(FIRST_NAV_TUNE, FIRST_NAV_TUNE + SECOND_NAV_TUNE)
    user = text.index("<_NFO>\nzylhawk.nfo\n<user>")
    text = text[:user] + text[user:].replace("zylhawk.nfo\n<user>\n", "zyltwin.nfo\n<user>\n" + ENGINES_RUNNING + MASTER_ON, 1)
    # The tug stands by the trainer's start; the twin rolls out alone. The helicopter parked by
    # the sling load goes too: the traffic around the twin is the trainer alone.
    for kind in ("gvew", "heli"):
        start = text.index("<wobj>\n%s\n" % kind)
        text = text[:start] + text[text.index("<endo>\n", start) + len("<endo>\n"):]
    # The trainer of the traffic situation's apron, parked: no pilot, no plan.
    start = traffic.index("<wobj>\nplan\n<bgno>\n<_NFO>\nzylhawk.nfo\n<acid>")
    block = traffic[start:traffic.index("<plan>", start)]
    block = block.replace("<aion>\n", "") + "<endo>\n"
    last = text.rindex("<endo>")
    return text[:last] + block + text[last:]


# The twin's fuel network: a cell in each wing, each feeding the engine on its side, and a
# crossfeed valve from each cell to the other side's engine, which follows its switch in the
# subsystem list (shut at the start; the upper panel's crossfeed slider sets them: off, from
# the left cell, from the right cell).
FUEL_CELLS = (("celL", "Left", "-6.0,2.6,-0.2", 1), ("celR", "Right", "6.0,2.6,-0.2", 2))
CROSSFEEDS = (("xfdL", "celL", "xfsL"), ("xfdR", "celR", "xfsR"))
CELL_GALLONS = 70


def twin_fuel():
    lines = ["<bgno> ========== Zyltwin fuel network: a cell in each wing ==========", "<grad>", "JET_A"]
    for cell, name, place, _ in FUEL_CELLS:
        lines += ["<fsub>", "fCel " + cell, "<bgno>", "<name>", name, "<bPos>", place, "<fcap>", str(CELL_GALLONS),
                  "<fqty>", str(CELL_GALLONS), "<nUse>", "1", "<endo>"]
    for valve, cell, switch in CROSSFEEDS:
        lines += ["<fsub>", "fSub " + valve, "<bgno>", "<pipe>", cell, "<st8t>", "0", "<mPol>", "<bgno>", "<grou>",
                  "'%s'" % switch, "<dtag>", "'st8t'", "<endo>", "<endo>"]
    # Each tap takes its own cell first, the other side's through its crossfeed valve.
    for (cell, _, _, engine), (valve, _, _) in zip(FUEL_CELLS, reversed(CROSSFEEDS)):
        lines += ["<fsub>", "fTap tap%d" % engine, "<bgno>", "<pipe>", cell, "<pipe>", valve, "<eNum>", str(engine),
                  "<endo>"]
    return "\n".join(lines + ["<endo>", ""])


GEAR_TRANSIT = "6.0"  # seconds up or down


def twin_wheels(trainer):
    """The trainer's gear made retractable: each wheel travels up and down in its transit time,
    starting down."""
    lines = trainer.replace("\r\n", "\n").split("\n")
    out = []
    for i, line in enumerate(lines):
        out.append(line.replace("Zylhawk fixed tricycle gear", "Zyltwin retractable tricycle gear"))
        if line.strip() == "<bgno>" and i > 0 and lines[i - 1].strip().startswith("whel "):
            out += ["\t\t<time> -- gear transit time (s) --", "\t\t" + GEAR_TRANSIT,
                    "\t\t<stat> -- gear state: down --", "\t\t2"]
    return "\n".join(out)


def twin_cameras(trainer):
    """The trainer's cameras, the cockpit with the twin's two panels: the front one, the main,
    and the one above it."""
    text = trainer.replace("\r\n", "\n")
    entry = "<panl> ---- panel entry ----\n%s<id__>\nfrnt\n<main>\n%s" % (BEGIN + "\n", END + "\n")
    assert entry in text
    front = "<panl> ---- panel entry ----\n%s<id__>\nfrnt\n<main>\n<pnls>\nNONE\nNONE\nupup\nNONE\n%s" % (
        BEGIN + "\n", END + "\n")
    upper = "<panl> ---- panel entry ----\n%s<id__>\nupup\n<ptch>\n30.0\n<pnls>\nNONE\nNONE\nNONE\nfrnt\n%s" % (
        BEGIN + "\n", END + "\n")
    return text.replace(entry, front + upper)


# The twin is an airframe of its own: its tail number names its own history file, so the
# trainer's engine and wear history never reach it.
TWIN_TAIL_NUMBER = "N462ZT"


def twin_vehicle(trainer):
    """The trainer's main file with the twin's tail number and its radio list: the trainer's
    KX 155 is the twin's own COM 2 and NAV 2, and the twin has a second ADF and transponder."""
    text = trainer.replace("\r\n", "\n")
    tail = "<acid> -- Tail Number --\n"
    at = text.index(tail) + len(tail)
    text = text[:at] + TWIN_TAIL_NUMBER + text[text.index("\n", at):]
    text = text.replace("-- Zylhawk: four-seat single-engine piston trainer --",
                        "-- Zyltwin: the trainer's airframe with two turboprops --")
    entry = "<rdio> ---- radio entry ----\n%s\n%d\n"
    assert entry % ("kx15", 2) in text and entry % ("navi", 1) in text
    text = text.replace(entry % ("kx15", 2), entry % ("comm", 2))
    text = text.replace(entry % ("navi", 1), entry % ("navi", 1) + entry % ("navi", 2))
    # the second ADF and transponder too: a head finds its radio in this list
    assert entry % ("xpdr", 1) in text
    return text.replace(entry % ("xpdr", 1), entry % ("xpdr", 1) + entry % ("adfr", 2) + entry % ("xpdr", 2), 1)


def main():
    source, program = sys.argv[1], sys.argv[2]
    data = os.path.join(source, "data")
    write(os.path.join(program, "world", "zyltwin.ngn"),
          twin_engine(read(os.path.join(source, "core", "propulsion", "testing", "turbines", "turboprop.ngn"))))
    write(os.path.join(program, "world", "zyltwin.amp"), twin_amp(read(os.path.join(data, "world", "zylhawk.amp"))))
    write(os.path.join(program, "world", "zyltwin.svh"), twin_vehicle(read(os.path.join(data, "world", "zylhawk.svh"))))
    trainer_panel = panel_with_second_nav(read(os.path.join(data, "data", "zylhawk.pnl")))
    write(os.path.join(program, "data", "zyltwin.pnl"), "\n".join(twin_panels.front_panel(trainer_panel)))
    write(os.path.join(program, "data", "zyltwin2.pnl"), "\n".join(twin_panels.upper_panel()))
    write(os.path.join(program, "world", "zyltwin.gas"), twin_fuel())
    write(os.path.join(program, "world", "zyltwin.whl"), twin_wheels(read(os.path.join(data, "world", "zylhawk.whl"))))
    write(os.path.join(program, "world", "zyltwin.cam"), twin_cameras(read(os.path.join(data, "world", "zylhawk.cam"))))
    write(os.path.join(program, "world", "zyltwin.sit"),
          twin_situation(read(os.path.join(data, "world", "default.sit")), read(os.path.join(data, "world", "traffic.sit"))))


if __name__ == "__main__":
    main()
