#!/usr/bin/env python3
"""Writes the sample helicopter's 3D model, models/zylrotor.acm, in the trainer's texture and palette.

    make_rotor_model.py [data folder]      (default: the repository's data/)

A light helicopter in feet (x right, y up, z forward) whose skids rest at y -3.5 (the contact
points its skid file names): cabin, engine deck, tail boom and fin, skids on two cross tubes,
the two-bladed main rotor on its mast at (0, 6.5, 0) and the tail rotor at (-1, 3.5, -19.5)
(the hubs of its rotor file). The two rotor heads are child parts whose keyframes turn them
once round their shafts; the main rotor's blades are child parts of its head whose keyframes
feather them through the rotor file's pitch range. The output is the same on every run, byte
for byte.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_zylhawk_model import GREY, GLASS, RED, TYRE, WHITE, Mesh, Part, acm_text  # noqa: E402

SKID_Y, SKID_X = -3.5, 3.5
MAIN_HUB = (0.0, 6.5, 0.0)
TAIL_HUB = (-1.0, 3.5, -19.5)


def build_parts():
    body = Mesh()
    body.box((-2.4, -1.8, -3.0), (2.4, 3.0, 2.0), RED, top=WHITE)  # cabin
    body.box((-2.2, -1.4, 2.0), (2.2, 2.2, 4.4), GLASS, top=GLASS)  # windscreen nose
    body.box((-1.8, 3.0, -4.0), (1.8, 4.6, 1.0), GREY)  # engine deck and cowl
    body.box((-0.3, 4.6, -0.3), (0.3, 6.5, 0.3), GREY)  # mast
    body.beam((0.0, 2.0, -3.0), (0.0, 3.5, -19.0), 0.45, RED)  # tail boom
    body.box((-0.15, 3.0, -20.5), (0.15, 7.0, -18.8), WHITE)  # fin
    body.box((-2.5, 3.3, -17.5), (2.5, 3.5, -16.5), WHITE)  # stabiliser
    for side in (-1, 1):
        x = side * SKID_X
        body.beam((x, SKID_Y + 0.15, -5.0), (x, SKID_Y + 0.15, 5.0), 0.15, GREY)  # skid tube
        body.beam((x, SKID_Y + 0.15, 5.0), (x, SKID_Y + 0.8, 6.0), 0.15, GREY)  # upturned toe
    for z in (-2.0, 1.5):
        body.beam((-SKID_X, SKID_Y + 0.3, z), (0.0, -1.8, z), 0.15, GREY)  # cross tubes
        body.beam((SKID_X, SKID_Y + 0.3, z), (0.0, -1.8, z), 0.15, GREY)
    # The rotor heads turn with their blades in frames of their own, the hub at the origin:
    # keys 0 to 1 make one whole turn about the shaft (the key the rotor file's head parts take).
    main = Mesh()
    main.box((-0.5, -0.2, -0.5), (0.5, 0.3, 0.5), GREY)  # hub
    # Each blade feathers about its own span: key 0 the least pitch less the cyclic, key 1 the
    # greatest plus it (0 - 8 to 12 + 8 degrees in the rotor file), key 0.5 at 10 degrees.
    blades = []
    for side in (1, -1):
        blade = Mesh()
        blade.box((min(side * 0.5, side * 16.5), 0.0, -0.42), (max(side * 0.5, side * 16.5), 0.15, 0.42), TYRE)
        blades.append(blade)
    tail = Mesh()
    tail.box((-0.1, -2.5, -0.21), (0.1, 2.5, 0.21), TYRE)  # tail blades
    return [
        Part("Zylrotor", -1, body),
        Part("MainRotorHead", 0, main, MAIN_HUB, ("heading", 180.0)),
        Part("TailRotorHead", 0, tail, TAIL_HUB, ("pitch", 180.0)),
        Part("MainBlade1", 1, blades[0], (0.0, 0.0, 0.0), ("pitch", 14.0)),
        Part("MainBlade2", 1, blades[1], (0.0, 0.0, 0.0), ("pitch", 14.0)),
    ]


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    os.makedirs(os.path.join(data, "models"), exist_ok=True)
    with open(os.path.join(data, "models", "zylrotor.acm"), "w", newline="\n") as f:
        f.write(acm_text(build_parts()))


if __name__ == "__main__":
    main()
