#!/usr/bin/env python3
"""Writes the airport beacon's articulated model into a program folder: models/beach.arm, a
tree of a root, a 40 ft mast (models/beamast.bin) and the turning node "light" on its top
(models/bealamp.bin, the lamp housing), whose draw the beacon's beams follow. The meshes are
MRGL lists in 1/256 ft, y up, painted with the airport objects' solid colours; the .arm file
is the articulated model's text stream with CR LF line ends."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_world_objects import GREY, WHITE, Mesh, ring  # noqa: E402

MAST_HEIGHT = 40.0
LAMP_HALF = 1.5


def mast():
    mesh = Mesh()
    mesh.tube([ring((0, 0, 0), (0, 1, 0), 1.2), ring((0, MAST_HEIGHT, 0), (0, 1, 0), 0.6)], GREY)
    return mesh


def lamp():
    """A box round the node's origin, open to no side."""
    mesh = Mesh()
    h = LAMP_HALF
    corners = [(x, y, z) for x in (-h, h) for y in (0.0, 2 * h) for z in (-h, h)]

    def c(x, y, z):
        return corners[(x * 4) + (y * 2) + z]

    faces = [(c(0, 0, 0), c(0, 0, 1), c(0, 1, 1), c(0, 1, 0)), (c(1, 0, 0), c(1, 1, 0), c(1, 1, 1), c(1, 0, 1)),
             (c(0, 0, 0), c(1, 0, 0), c(1, 0, 1), c(0, 0, 1)), (c(0, 1, 0), c(0, 1, 1), c(1, 1, 1), c(1, 1, 0)),
             (c(0, 0, 0), c(0, 1, 0), c(1, 1, 0), c(1, 0, 0)), (c(0, 0, 1), c(1, 0, 1), c(1, 1, 1), c(0, 1, 1))]
    for face in faces:
        mesh.quad(list(face), WHITE)
    return mesh


def node(lines, name, index, parent, geometry=None, centre=None, children=()):
    lines += ["<bgno> ========== BEGIN OBJECT ==========", "<name> ---- model name ----", name]
    if geometry:
        lines += ["<mdnm> ---- model file name ----", geometry]
    lines += ["<indx> ---- index  ----", str(index), "<prnt> ---- parent index ----", str(parent)]
    if centre:
        lines += ["<cntr> ---- relative pos ----"] + [str(int(round(v * 256))) for v in centre]
    for child in children:
        lines.append("<chld> ---- child articulated model ----")
        child(lines)
    lines.append("<endo> ========== END OBJECT ==========")


def arm_text():
    lines = []
    light = lambda out: node(out, "light", 2, 1, "bealamp.bin", (0.0, MAST_HEIGHT, 0.0))  # noqa: E731
    mast_node = lambda out: node(out, "mast", 1, 0, "beamast.bin", children=[light])  # noqa: E731
    node(lines, "beacon", 0, -1, children=[mast_node])
    return "\r\n".join(lines) + "\r\n"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_beacon_model.py <program folder>")
    models = os.path.join(sys.argv[1], "models")
    os.makedirs(models, exist_ok=True)
    for name, mesh in {"beamast.bin": mast(), "bealamp.bin": lamp()}.items():
        with open(os.path.join(models, name), "wb") as f:
            f.write(mesh.bytes())
    with open(os.path.join(models, "beach.arm"), "wb") as f:
        f.write(arm_text().encode("ascii"))


if __name__ == "__main__":
    main()
