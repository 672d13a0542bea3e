#!/usr/bin/env python3
"""Writes the apron tug's 3D model, models/zyltug.acm, in the trainer's texture and palette.

    make_tug_model.py [data folder]      (default: the repository's data/)

A low tow tractor in feet (x right, y up, z forward) standing on its wheels at y 0: body,
driver's seat and roll bar, bumper and tow bar, four wheels on axles at z 3 and z -3 (the
axles its description names). One part, no keyframes that move. The output is the same on
every run, byte for byte.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_zylhawk_model import GREY, GLASS, RED, TYRE, WHITE, Mesh, Part, acm_text  # noqa: E402

FRONT_AXLE, REAR_AXLE, WHEEL_RADIUS = 3.0, -3.0, 0.9


def build_parts():
    body = Mesh()
    body.box((-2.6, 0.9, -4.6), (2.6, 2.6, 4.6), RED, top=WHITE)  # chassis and bonnet
    body.box((-2.2, 2.6, -4.2), (2.2, 3.4, -1.4), GREY)  # seat box
    body.box((-2.0, 3.4, -4.0), (-1.7, 6.2, -3.7), GREY)  # roll bar posts and top
    body.box((1.7, 3.4, -4.0), (2.0, 6.2, -3.7), GREY)
    body.box((-2.0, 6.2, -4.0), (2.0, 6.5, -3.7), GREY)
    body.box((-1.6, 2.6, 1.0), (1.6, 3.2, 3.6), GLASS, top=GREY)  # engine grille
    body.box((-2.8, 0.6, 4.6), (2.8, 1.4, 5.0), GREY)  # front bumper
    body.box((-0.2, 0.9, 5.0), (0.2, 1.2, 8.5), GREY)  # tow bar
    for z in (FRONT_AXLE, REAR_AXLE):
        for side in (-1, 1):
            x0, x1 = sorted((side * 2.0, side * 2.9))
            body.box((x0, 0.0, z - WHEEL_RADIUS), (x1, 2 * WHEEL_RADIUS, z + WHEEL_RADIUS), TYRE)
    return [Part("Tug", -1, body)]


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    os.makedirs(os.path.join(data, "models"), exist_ok=True)
    with open(os.path.join(data, "models", "zyltug.acm"), "w", newline="\n") as f:
        f.write(acm_text(build_parts()))


if __name__ == "__main__":
    main()
