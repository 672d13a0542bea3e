#!/usr/bin/env python3
"""Writes the models of the moving world objects as multi-part text models (.smf) in models/:
bird.smf (a small bird whose wings beat through 8 frames), truck.smf (an apron truck),
cargo.smf (a sling load, a crate on a pallet), and the scenery editor's sample models:
hangar.smf (with a plain box for far away, hangar-l.smf, and a night form, hangarn.smf) and
mast.smf (a radio mast, a tall thin box). All are white-textured; the output is the same on
every run, byte for byte.

    make_world_anim_models.py [data folder]      (default: the repository's data/)

Axes are the models' own: feet, x right, y up, z forward.
"""
import math
import os
import sys

FRAMES = 8


class Mesh:
    def __init__(self):
        self.vertices = []  # per frame: (x, y, z, nx, ny, nz, u, v)
        self.faces = []

    def quad(self, corners, normal):
        base = len(self.vertices)
        for (x, y, z), (u, v) in zip(corners, ((0, 0), (1, 0), (1, 1), (0, 1))):
            self.vertices.append((x, y, z) + tuple(normal) + (u, v))
        self.faces.append((base, base + 1, base + 2))
        self.faces.append((base, base + 2, base + 3))

    def box(self, low, high):
        (x0, y0, z0), (x1, y1, z1) = low, high
        self.quad([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], (1, 0, 0))
        self.quad([(x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0)], (-1, 0, 0))
        self.quad([(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)], (0, 1, 0))
        self.quad([(x0, y0, z1), (x0, y0, z0), (x1, y0, z0), (x1, y0, z1)], (0, -1, 0))
        self.quad([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], (0, 0, 1))
        self.quad([(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)], (0, 0, -1))


def number(value):
    text = "%.4f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def model_text(name, frames):
    """frames: a list of Mesh with the same faces; one part."""
    first = frames[0]
    lines = ["C3DModel", "4", "1", "0,50", name, "1", "1",
             "%d,%d,%d,0" % (len(first.vertices), len(frames), len(first.faces)), "v1",
             "1,0,1,0,0, white.raw", '""']
    for mesh in frames:
        for vertex in mesh.vertices:
            lines.append(",".join(number(c) for c in vertex))
    for a, b, c in first.faces:
        lines.append("%d,%d,%d" % (a, b, c))
    return "\n".join(lines) + "\n"


def bird_frame(frame):
    """Body 0.8 ft long; wings of 0.7 ft each, beating from 40 degrees up to 30 down."""
    mesh = Mesh()
    mesh.box((-0.08, -0.08, -0.4), (0.08, 0.08, 0.4))
    angle = math.radians(40.0 - 70.0 * frame / (FRAMES - 1))
    span, chord = 0.7, 0.3
    for side in (1, -1):
        tip_x = side * (0.08 + span * math.cos(angle))
        tip_y = span * math.sin(angle)
        root = [(side * 0.08, 0.0, chord / 2), (side * 0.08, 0.0, -chord / 2)]
        tip = [(tip_x, tip_y, -chord / 2), (tip_x, tip_y, chord / 2)]
        normal = (-side * math.sin(angle), math.cos(angle), 0.0)
        corners = [root[0], root[1], tip[0], tip[1]] if side > 0 else [root[1], root[0], tip[1], tip[0]]
        mesh.quad(corners, normal)
    return mesh


def truck():
    mesh = Mesh()
    mesh.box((-3.5, 0.8, -9.0), (3.5, 3.2, 5.0))   # bed and tank
    mesh.box((-3.5, 0.8, 5.0), (3.5, 7.0, 9.0))    # cab
    for x in (-3.6, 2.8):
        for z in (-6.0, 6.5):
            mesh.box((x, 0.0, z - 1.4), (x + 0.8, 2.8, z + 1.4))  # wheels
    return mesh


def cargo():
    mesh = Mesh()
    mesh.box((-2.5, 0.0, -2.5), (2.5, 0.5, 2.5))   # pallet
    mesh.box((-2.0, 0.5, -2.0), (2.0, 3.5, 2.0))   # crate
    mesh.box((-0.2, 3.5, -0.2), (0.2, 4.0, 0.2))   # sling ring
    return mesh


def hangar(doors=True):
    """60 ft wide, 50 ft deep, walls 20 ft with a 6 ft ridge; the far form is the walls alone."""
    mesh = Mesh()
    mesh.box((-30.0, 0.0, -25.0), (30.0, 20.0, 25.0))
    if doors:
        mesh.box((-31.0, 20.0, -26.0), (31.0, 23.0, 26.0))   # eaves
        mesh.box((-15.0, 23.0, -26.0), (15.0, 26.0, 26.0))   # ridge
        mesh.box((-20.0, 0.0, 25.0), (20.0, 17.0, 25.5))     # door panel
    return mesh


def mast():
    mesh = Mesh()
    mesh.box((-1.0, 0.0, -1.0), (1.0, 80.0, 1.0))
    return mesh


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    models = os.path.join(data, "models")
    os.makedirs(models, exist_ok=True)
    outputs = {
        "bird.smf": model_text("bird", [bird_frame(f) for f in range(FRAMES)]),
        "truck.smf": model_text("truck", [truck()]),
        "cargo.smf": model_text("cargo", [cargo()]),
        "hangar.smf": model_text("hangar", [hangar()]),
        "hangar-l.smf": model_text("hangar-l", [hangar(doors=False)]),
        "hangarn.smf": model_text("hangarn", [hangar()]),
        "mast.smf": model_text("mast", [mast()]),
    }
    for name, text in outputs.items():
        with open(os.path.join(models, name), "w", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
