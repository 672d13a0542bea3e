#!/usr/bin/env python3
"""Writes the glass trainer's own files into the program folder, made from the trainer's so
that everything else stays shared with it (zylhawkg.nfo names the trainer's other files):

- world/zylhawkg.amp: the trainer's subsystem list with a primary flight display ('cpfd') and a
  navigation display ('cnvd') added, both on the avionics bus. Each reads the altimeter, the
  airspeed and vertical speed indicators and the autopilot panel; the PFD also links the ND (the
  course it shows) and the autopilot panel on its side, the ND the NAV 1 course selector.
- data/zylhawkg.pnl: the trainer's panel on the glass panel art (zylhawkg_panel.pbm, made by
  make_panel_art.py) with the PFD and ND gauges on its two screens in place of the attitude
  indicator and the directional gyro.

    make_glass_trainer.py <source data folder> <program folder>"""
import os
import sys

from make_panel_art import GLASS_SCREENS

# The screens of the glass panel art (left, top, side).
PFD_SCREEN, ND_SCREEN = GLASS_SCREENS

BEGIN = "<bgno> ========== BEGIN OBJECT =========="
END = "<endo> ========== END OBJECT =========="


def link(tag, comment, group):
    return ["\t\t<%s> -- %s --" % (tag, comment), "\t\t" + BEGIN,
            "\t\t\t<id__> -- message ID --", "\t\t\t'getd'",
            "\t\t\t<grou> -- message group --", "\t\t\t'%s'" % group,
            "\t\t" + END]


def display_entry(tag, extra_links):
    lines = ["\t<subs> -- Subsystem Entry --", "\t%s %s.1.7.0.0.0.0.0.0" % (tag, tag), "\t" + BEGIN,
             "\t\t<unId> -- Unit Id --", "\t\t" + tag,
             "\t\t<hwId> -- Hardware Type --", "\t\tOTHER",
             "\t\t<wire> -- Independent Info --", "\t\t" + BEGIN,
             "\t\t\t<wrId> -- Tag of Independent System --", "\t\t\tradi",
             "\t\t\t<wrHw> -- Hardware Type of Independent System --", "\t\t\tRADIO",
             "\t\t" + END]
    lines += link("alti", "Altimeter", "alti")
    lines += link("aspd", "Airspeed Indicator", "sped")
    lines += link("ap__", "Autopilot Panel", "appl")
    lines += link("vs__", "Vertical Speed Indicator", "vsi_")
    for tag_, comment, group in extra_links:
        lines += link(tag_, comment, group)
    return lines + ["\t" + END]


def glass_subsystems(amp_lines):
    """The list with the two displays added before its closing line."""
    last = max(i for i, line in enumerate(amp_lines) if line.strip().startswith("<endo>"))
    added = display_entry("cnvd", [("obs_", "Course Selector", "nav1")])
    added += display_entry("cpfd", [("cnvd", "Navigation Display", "cnvd"),
                                    ("ap1_", "Autopilot Panel 1", "appl")])
    return amp_lines[:last] + added + amp_lines[last:]


def gauge(tag, comment, screen, help_text):
    left, top, side = screen
    return ["<gage> -- %s --" % comment, tag, BEGIN, "<unid>", tag,
            "<size>", str(left), str(top), str(side), str(side),
            "<mesg>", BEGIN, "<grou>", "'%s'" % tag, END,
            "<help>", help_text, END]


def replace_gauge(panel_lines, tag, new_lines):
    """The panel with the gauge object of type tag swapped for new_lines; the trainer's panel
    must hold exactly one such gauge."""
    starts = [i for i in range(len(panel_lines) - 1)
              if panel_lines[i].startswith("<gage>") and panel_lines[i + 1].strip() == tag]
    if len(starts) != 1:
        sys.exit("make_glass_trainer.py: the trainer's panel has %d '%s' gauges" % (len(starts), tag))
    depth, end = 0, None
    for i in range(starts[0] + 2, len(panel_lines)):
        word = panel_lines[i].strip()
        if word.startswith("<bgno>"):
            depth += 1
        elif word.startswith("<endo>"):
            depth -= 1
            if depth == 0:
                end = i
                break
    if end is None:
        sys.exit("make_glass_trainer.py: the '%s' gauge does not end" % tag)
    return panel_lines[:starts[0]] + new_lines + panel_lines[end + 1:]


def glass_panel(panel_lines):
    lines = list(panel_lines)
    art = [i for i in range(len(lines) - 1) if lines[i].startswith("<panl>")]
    if len(art) != 1 or lines[art[0] + 1].strip() != "zylhawk_panel.pbm":
        sys.exit("make_glass_trainer.py: the trainer's panel art is not where it was")
    lines[art[0] + 1] = "zylhawkg_panel.pbm"
    lines = replace_gauge(lines, "hori", gauge("cpfd", "primary flight display", PFD_SCREEN, "Primary flight display"))
    return replace_gauge(lines, "gyro", gauge("cnvd", "navigation display", ND_SCREEN, "Navigation display"))


def read_lines(path):
    with open(path, newline="") as f:
        return f.read().splitlines()


def write_lines(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_glass_trainer.py <source data folder> <program folder>")
    source, program = sys.argv[1], sys.argv[2]
    write_lines(os.path.join(program, "world", "zylhawkg.amp"),
                glass_subsystems(read_lines(os.path.join(source, "world", "zylhawk.amp"))))
    write_lines(os.path.join(program, "data", "zylhawkg.pnl"),
                glass_panel(read_lines(os.path.join(source, "data", "zylhawk.pnl"))))


if __name__ == "__main__":
    main()
