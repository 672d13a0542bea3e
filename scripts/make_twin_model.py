#!/usr/bin/env python3
"""Writes the light twin's 3D model, models/zyltwin.acm, in the trainer's texture and palette.

    make_twin_model.py [data folder]      (default: the repository's data/)

A low-wing twin in feet (x right, y up, z forward), its wheels where the trainer's wheel file
mounts them: fuselage and cabin, a 40 ft wing with the trainer's control surface names, two
nacelles whose propellers are child parts turning once round their shafts through the
keyframes, gear legs that fold forward into the nacelles and the nose (key 0 down, key 1 up),
a cabin door that swings open (key 1 open) and two windscreen wipers that sweep their arc. The
output is the same on every run, byte for byte.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_zylhawk_model import (BLUE, GLASS, GREY, KEYFRAMES, MAIN_WHEEL, NOSE_WHEEL, RED, TYRE,  # noqa: E402
                                WHITE, Mesh, Part, acm_text, fmt_f, surface)

NACELLE_X = 6.0
PROP_HUB_Y, PROP_HUB_Z = -0.4, 5.6


class BankPart(Part):
    """A part turning about its forward axis: a whole turn (propellers) or an arc from key 0
    to key 1 (wipers)."""

    def __init__(self, name, parent, mesh, hinge, degrees=None):
        super().__init__(name, parent, mesh, hinge)
        self.degrees = degrees

    def keyframe_lines(self):
        lines = []
        for k in range(KEYFRAMES):
            if self.degrees is None:
                bank = math.radians(180.0) * (k / 15.0 - 1.0)
            else:
                bank = math.radians(self.degrees) * (k / 30.0)
            values = (self.hinge[0], self.hinge[1], self.hinge[2], 0.0, bank, 0.0)
            lines.append(",".join(fmt_f(v) for v in values))
        return "\n".join(lines) + "\n"


def build_parts():
    parts = []

    def part(p):
        parts.append(p)
        return len(parts) - 1

    fuselage = Mesh()
    fuselage.box((-2.0, -2.4, -4.5), (2.0, 1.8, 4.0), WHITE)  # cabin section
    fuselage.box((-1.4, -1.8, 4.0), (1.4, 1.0, 7.0), WHITE, top=BLUE)  # nose
    fuselage.box((-1.1, -1.4, -18.0), (1.1, 1.2, -4.5), WHITE, top=BLUE)  # tail cone
    body = part(Part("Fuselage", -1, fuselage))

    cabin = Mesh()
    cabin.box((-1.9, 1.8, -3.5), (1.9, 3.0, 2.5), GLASS, top=WHITE)
    part(Part("Cabin", body, cabin))

    wing = Mesh()
    wing.box((-20.0, -2.0, -1.1), (20.0, -1.6, 3.0), WHITE)
    wing.box((-20.0, -2.0, -2.3), (-19.0, -1.6, -1.1), RED)
    wing.box((19.0, -2.0, -2.3), (20.0, -1.6, -1.1), RED)
    wing.box((-2.0, -2.0, -2.3), (2.0, -1.6, -1.1), WHITE)
    wing_part = part(Part("Wing", body, wing))

    for side, name, prop in ((-1, "NacelleLeft", "PropLeft"), (1, "NacelleRight", "PropRight")):
        x = side * NACELLE_X
        nacelle = Mesh()
        nacelle.box((x - 1.0, -1.6, -2.5), (x + 1.0, 0.4, 5.2), WHITE, top=BLUE)
        nacelle.box((x - 0.4, -0.8, 5.2), (x + 0.4, 0.0, 5.6), RED)  # spinner
        n = part(Part(name, wing_part, nacelle))
        blades = Mesh()
        # Four blades of 2.8 ft, their tips clear of the ground with the gear down.
        blades.box((-0.3, -2.8, -0.1), (0.3, 2.8, 0.1), TYRE)
        blades.box((-2.8, -0.3, -0.1), (2.8, 0.3, 0.1), TYRE)
        part(BankPart(prop, n, blades, (x, PROP_HUB_Y, PROP_HUB_Z)))

    tail = Mesh()
    tail.box((-6.5, 0.3, -17.5), (6.5, 0.55, -15.6), WHITE)
    tailplane = part(Part("Tailplane", body, tail))
    fin_mesh = Mesh()
    fin_mesh.box((-0.15, 1.2, -18.0), (0.15, 6.0, -15.9), WHITE)
    fin = part(Part("Fin", body, fin_mesh))

    # Gear legs in frames of their own, the leg's top at the origin: key 1 folds them forward.
    def gear(name, wheel):
        (x, axle, z), radius = wheel
        top = (x, -1.8, z)
        mesh = Mesh()
        mesh.beam((0.0, 0.0, 0.0), (0.0, axle - top[1], 0.0), 0.12, GREY)
        mesh.box((-0.3, axle - top[1] - radius, -radius), (0.3, axle - top[1] + radius, radius), TYRE)
        part(Part(name, body, mesh, top, ("pitch", 90.0, "down")))

    (hub, radius) = MAIN_WHEEL
    gear("MainGearLeft", ((-hub[0], hub[1], hub[2]), radius))
    gear("MainGearRight", MAIN_WHEEL)
    gear("NoseGear", NOSE_WHEEL)

    hinge = (0.0, -1.8, -1.1)
    part(Part("AileronLeft", wing_part, surface(-19.0, -12.0, 1.2, 0.3, WHITE), hinge, ("pitch", 20.0)))
    part(Part("AileronRight", wing_part, surface(12.0, 19.0, 1.2, 0.3, WHITE), hinge, ("pitch", 20.0)))
    part(Part("FlapLeft", wing_part, surface(-12.0, -2.0, 1.2, 0.3, WHITE), hinge, ("pitch", 30.0, "down")))
    part(Part("FlapRight", wing_part, surface(2.0, 12.0, 1.2, 0.3, WHITE), hinge, ("pitch", 30.0, "down")))
    part(Part("Elevator", tailplane, surface(-6.5, 6.5, 1.5, 0.2, BLUE), (0.0, 0.42, -17.5), ("pitch", 25.0)))
    rudder = Mesh()
    rudder.box((-0.12, 1.2, -1.6), (0.12, 6.0, 0.0), BLUE)
    part(Part("Rudder", fin, rudder, (0.0, 0.0, -18.0), ("heading", 25.0)))

    # The cabin door on the left, hinged at its front edge; the wipers at the windscreen's foot.
    door = Mesh()
    door.box((0.0, -1.8, -3.0), (0.1, 1.6, 0.0), WHITE)
    part(Part("Door", body, door, (-2.05, 0.0, 0.5), ("heading", 80.0, "down")))
    for side, name in ((-1, "WiperLeft"), (1, "WiperRight")):
        wiper = Mesh()
        wiper.box((-0.04, 0.0, -0.04), (0.04, 1.3, 0.04), GREY)
        part(BankPart(name, body, wiper, (side * 0.9, 1.9, 2.6), 70.0 * side))
    return parts


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    os.makedirs(os.path.join(data, "models"), exist_ok=True)
    with open(os.path.join(data, "models", "zyltwin.acm"), "w", newline="\n") as f:
        f.write(acm_text(build_parts()))


if __name__ == "__main__":
    main()
