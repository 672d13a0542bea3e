#!/usr/bin/env python3
"""Writes the sample airplane's 3D model: models/zylhawk.acm, the same model as an S3D text
model for the model tools' imports (models/zylhawk.s3d: world geometry in 31 frames, the part
tree and each part's world pose per frame), and its texture art/zylhawk.raw (256 x 256
palette indices) with its palette art/zylhawk.act (256 RGB triples), and the same texture as
art/zylhawk.tga, the source the aircraft model import crams from.

    make_zylhawk_model.py [data folder]      (default: the repository's data/)

A simple high-wing trainer in the flight model's axes and origin (feet; x right, y up, z
forward): fuselage and cabin, a 36 ft wing of 4.9 ft chord on the cabin roof, struts,
tailplane, fin and fixed tricycle gear. Ailerons, flaps, elevator and rudder are child parts
posed about their hinges through 31 keyframes; key 0.5 is neutral, except for the flaps, which
only go down: key 0 is up, key 1 full down. The output is the same on
every run, byte for byte.
"""
import math
import os
import struct
import sys

# The wheels' hubs (right, up, forward) and tyre radii, as the wheel file mounts them.
MAIN_WHEEL = ((4.15, -3.6, -1.6), 0.67)  # and its mirror at -x
NOSE_WHEEL = ((0.0, -3.6, 4.6), 0.57)

# Texture blocks: the 256 x 256 image is 4 x 4 blocks of 64 x 64 pixels, block n of palette index n.
WHITE, BLUE, GLASS, TYRE, GREY, RED = range(6)
PALETTE = [
    (236, 236, 230),  # white paint
    (30, 70, 160),  # blue trim
    (40, 55, 70),  # cabin glass
    (20, 20, 20),  # tyres
    (140, 140, 145),  # struts and legs
    (190, 30, 30),  # red tips
]

KEYFRAMES = 31


def block_uv(colour):
    return ((colour % 4) * 4 + 2) / 16.0, ((colour // 4) * 4 + 2) / 16.0


class Mesh:
    def __init__(self):
        self.vertices = []  # (x, y, z, nx, ny, nz, u, v)
        self.faces = []

    def quad(self, corners, normal, colour):
        u, v = block_uv(colour)
        base = len(self.vertices)
        for x, y, z in corners:
            self.vertices.append((x, y, z, normal[0], normal[1], normal[2], u, v))
        self.faces.append((base, base + 1, base + 2))
        self.faces.append((base, base + 2, base + 3))

    def box(self, low, high, colour, top=None):
        """An axis-aligned box; `top` colours its upper face when given."""
        (x0, y0, z0), (x1, y1, z1) = low, high
        self.quad([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], (1, 0, 0), colour)
        self.quad([(x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0)], (-1, 0, 0), colour)
        self.quad([(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)], (0, 1, 0),
                  colour if top is None else top)
        self.quad([(x0, y0, z1), (x0, y0, z0), (x1, y0, z0), (x1, y0, z1)], (0, -1, 0), colour)
        self.quad([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], (0, 0, 1), colour)
        self.quad([(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)], (0, 0, -1), colour)

    def beam(self, start, end, half, colour):
        """A square beam of half-width `half` from start to end."""
        d = [e - s for s, e in zip(start, end)]
        length = math.sqrt(sum(c * c for c in d))
        axis = [c / length for c in d]
        helper = (0.0, 0.0, 1.0) if abs(axis[2]) < 0.9 else (1.0, 0.0, 0.0)
        side = cross(axis, helper)
        side = [c / math.sqrt(sum(s * s for s in side)) for c in side]
        up = cross(side, axis)
        ring = []
        for a, b in ((1, 1), (-1, 1), (-1, -1), (1, -1)):
            ring.append([side[i] * a * half + up[i] * b * half for i in range(3)])
        for k in range(4):
            p, q = ring[k], ring[(k + 1) % 4]
            normal = [(p[i] + q[i]) for i in range(3)]
            n = math.sqrt(sum(c * c for c in normal))
            normal = [c / n for c in normal]
            self.quad([add(start, q), add(start, p), add(end, p), add(end, q)], normal, colour)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def fmt_g(value):
    text = "%g" % value
    return "0" if text == "-0" else text


def mesh_record(mesh):
    lines = ["1", "%d,%d,%d,%d" % (len(mesh.vertices), 1, len(mesh.faces), 0), "v1",
             "%s,%s,%s,%d,%d,%s" % (fmt_g(1.0), fmt_g(0.5), fmt_g(16.0), 0, 0, "zylhawk.raw"), '""']
    for vertex in mesh.vertices:
        lines.append(",".join(fmt_g(c) for c in vertex))
    for face in mesh.faces:
        lines.append("%d,%d,%d" % face)
    return "\n".join(lines) + "\n"


def fmt_f(value):
    text = "%f" % value
    return "0.000000" if text == "-0.000000" else text


class Part:
    def __init__(self, name, parent, mesh, hinge=(0.0, 0.0, 0.0), swing=None):
        """`swing` is (axis, largest angle in degrees[, "down"]): 'pitch' or 'heading', key 0.5
        neutral, key 1 the trailing edge down (a rudder's to the right, as a positive deflection
        pushes the tail left); a swing that only goes down is neutral at key 0."""
        self.name, self.parent, self.mesh, self.hinge, self.swing = name, parent, mesh, hinge, swing

    def keyframe_lines(self):
        lines = []
        for k in range(KEYFRAMES):
            pitch = heading = 0.0
            if self.swing:
                axis, degrees = self.swing[:2]
                if self.swing[2:] == ("down",):
                    angle = math.radians(degrees) * (k / 30.0)
                else:
                    angle = math.radians(degrees) * (k / 15.0 - 1.0)
                # The part turns nose up (or left) for its trailing edge to go down (or right).
                if axis == "pitch":
                    pitch = -angle
                else:
                    heading = -angle
            # position x, y, z; orientation pitch, bank, heading
            values = (self.hinge[0], self.hinge[1], self.hinge[2], pitch, 0.0, heading)
            lines.append(",".join(fmt_f(v) for v in values))
        return "\n".join(lines) + "\n"


def surface(x0, x1, chord, depth, colour):
    """A control surface spanning x0..x1 ahead of its hinge line at the origin."""
    mesh = Mesh()
    mesh.box((x0, -depth / 2.0, -chord), (x1, depth / 2.0, 0.0), colour)
    return mesh


def build_parts():
    parts = []

    def part(name, parent, mesh, hinge=(0.0, 0.0, 0.0), swing=None):
        parts.append(Part(name, parent, mesh, hinge, swing))
        return len(parts) - 1

    fuselage = Mesh()
    fuselage.box((-1.8, -2.6, -4.0), (1.8, 1.6, 5.5), WHITE)  # cabin section and engine
    fuselage.box((-1.1, -1.6, -16.5), (1.1, 1.2, -4.0), WHITE, top=BLUE)  # tail cone
    fuselage.box((-0.6, -0.6, 5.5), (0.6, 0.6, 6.4), RED)  # spinner
    body = part("Fuselage", -1, fuselage)

    cabin = Mesh()
    cabin.box((-1.7, 1.6, -2.4), (1.7, 3.0, 2.6), GLASS, top=WHITE)
    part("Cabin", body, cabin)

    # The wing sits on the cabin roof: 36 ft span, chord 4.9 ft from z -2.3 to 2.6.
    wing = Mesh()
    wing.box((-18.0, 3.0, -1.1), (18.0, 3.45, 2.6), WHITE)
    wing.box((-18.0, 3.0, -2.3), (-17.0, 3.45, -1.1), RED)  # tips behind the ailerons
    wing.box((17.0, 3.0, -2.3), (18.0, 3.45, -1.1), RED)
    wing.box((-1.7, 3.0, -2.3), (1.7, 3.45, -1.1), WHITE)  # between the flaps
    wing_part = part("Wing", body, wing)

    for side, name in ((-1, "StrutLeft"), (1, "StrutRight")):
        strut = Mesh()
        strut.beam((side * 1.8, -1.0, 0.6), (side * 8.5, 3.0, 0.6), 0.12, GREY)
        part(name, body, strut)

    tail = Mesh()
    tail.box((-5.5, 0.3, -15.5), (5.5, 0.55, -13.6), WHITE)
    tailplane = part("Tailplane", body, tail)

    fin_mesh = Mesh()
    fin_mesh.box((-0.15, 1.2, -16.0), (0.15, 5.2, -13.9), WHITE)
    fin = part("Fin", body, fin_mesh)

    def gear(name, wheel):
        mesh = Mesh()
        (x, axle, z), radius = wheel
        mesh.beam((x * 0.45, -2.4, z), (x, axle, z), 0.1, GREY)
        mesh.box((x - 0.3, axle - radius, z - radius), (x + 0.3, axle + radius, z + radius), TYRE)
        part(name, body, mesh)

    (hub, radius) = MAIN_WHEEL
    gear("MainGearLeft", ((-hub[0], hub[1], hub[2]), radius))
    gear("MainGearRight", MAIN_WHEEL)
    gear("NoseGear", NOSE_WHEEL)

    # Control surfaces, each in its own frame with its hinge line at the origin.
    part("AileronLeft", wing_part, surface(-17.0, -10.5, 1.2, 0.3, WHITE), (0.0, 3.22, -1.1), ("pitch", 20.0))
    part("AileronRight", wing_part, surface(10.5, 17.0, 1.2, 0.3, WHITE), (0.0, 3.22, -1.1), ("pitch", 20.0))
    part("FlapLeft", wing_part, surface(-10.5, -1.7, 1.2, 0.3, WHITE), (0.0, 3.22, -1.1), ("pitch", 30.0, "down"))
    part("FlapRight", wing_part, surface(1.7, 10.5, 1.2, 0.3, WHITE), (0.0, 3.22, -1.1), ("pitch", 30.0, "down"))
    part("Elevator", tailplane, surface(-5.5, 5.5, 1.5, 0.2, BLUE), (0.0, 0.42, -15.5), ("pitch", 25.0))
    rudder = Mesh()
    rudder.box((-0.12, 1.2, -1.6), (0.12, 5.2, 0.0), BLUE)
    part("Rudder", fin, rudder, (0.0, 0.0, -16.0), ("heading", 25.0))
    return parts


def acm_text(parts):
    out = ["CAircraftModel\n", "%d\n" % 1, "%d\n" % len(parts)]
    for p in parts:
        out.append("%s\n%s\n%d\n" % (p.name, fmt_f(1.0), p.parent))
        out.append(mesh_record(p.mesh))
        out.append(p.keyframe_lines())
    return "".join(out)


def rotation(pitch, heading, bank):
    """The rows of the part-to-parent turn the models read from a pose's angles."""
    sp, cp = math.sin(pitch), math.cos(pitch)
    sh, ch = math.sin(heading), math.cos(heading)
    sb, cb = math.sin(bank), math.cos(bank)
    col1 = (sh * sp * cb - ch * sb, cp * cb, ch * sp * cb + sh * sb)
    col2 = (sh * cp, -sp, ch * cp)
    col0 = cross(col1, col2)
    return [(col0[i], col1[i], col2[i]) for i in range(3)]


def pose(part, frame):
    """Position and (pitch, heading, bank) of a part's keyframe, as the .acm line gives them."""
    values = [float(v) for v in part.keyframe_lines().splitlines()[frame].split(",")]
    return tuple(values[:3]), (values[3], values[5], values[4])


def world_pose(parts, index, frame):
    """The part's turn and place in the model's frame: its own pose, then its parents'."""
    turn = [(1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0)]
    place = (0.0, 0.0, 0.0)
    while index >= 0:
        position, (pitch, heading, bank) = pose(parts[index], frame)
        r = rotation(pitch, heading, bank)
        turn = [tuple(sum(r[i][k] * turn[k][j] for k in range(3)) for j in range(3)) for i in range(3)]
        place = tuple(sum(r[i][k] * place[k] for k in range(3)) + position[i] for i in range(3))
        index = parts[index].parent
    return turn, place


def angles_of(turn):
    """(pitch, heading, bank) whose turn is this one."""
    pitch = math.asin(max(-1.0, min(1.0, -turn[1][2])))
    heading = math.atan2(turn[0][2], turn[2][2])
    bank = math.atan2(turn[1][0], turn[1][1])
    return pitch, heading, bank


def s3d_name(index, part):
    return "body" if index == 0 else part.name.lower()


def s3d_text(parts):
    """The model as an S3D text model: version 103, one texture, 31 frames."""
    vertex_count = sum(len(p.mesh.vertices) for p in parts)
    face_count = sum(len(p.mesh.faces) for p in parts)
    out = ["// Zylhawk trainer\n", "103\n", "// textures,triangles,vertices,parts,frames,origins,lights\n",
           "%d,%d,%d,%d,%d,%d,%d\n" % (1, face_count, vertex_count, len(parts), KEYFRAMES, 0, 0),
           "// parts: first vertex, vertices, first triangle, triangles, name\n"]
    first_vertex = first_face = 0
    for i, p in enumerate(parts):
        out.append('%d,%d,%d,%d,"%s"\n' % (first_vertex, len(p.mesh.vertices), first_face, len(p.mesh.faces),
                                            s3d_name(i, p)))
        first_vertex += len(p.mesh.vertices)
        first_face += len(p.mesh.faces)
    out.append("// textures\n")
    out.append("zylhawk.raw\n")
    out.append("// triangles: texture, then vertex, u, v of each corner\n")
    first_vertex = 0
    for p in parts:
        for face in p.mesh.faces:
            fields = ["0"]
            for corner in face:
                vertex = p.mesh.vertices[corner]
                fields += ["%d" % (first_vertex + corner), fmt_g(vertex[6] * 256), fmt_g(vertex[7] * 256)]
            out.append(",".join(fields) + "\n")
        first_vertex += len(p.mesh.vertices)
    out.append("// vertices, frame by frame\n")
    for frame in range(KEYFRAMES):
        for i, p in enumerate(parts):
            turn, place = world_pose(parts, i, frame)
            for vertex in p.mesh.vertices:
                world = [sum(turn[r][k] * vertex[k] for k in range(3)) + place[r] for r in range(3)]
                out.append(",".join(fmt_g(round(c, 6)) for c in world) + "\n")
    out.append("// origins\n")
    out.append("// lights\n")
    out.append("partTree %d\n" % len(parts))
    for p in parts:
        out.append("%d\n" % p.parent)
    out.append("posOrientList %d\n" % (len(parts) * KEYFRAMES))
    for frame in range(KEYFRAMES):
        for i in range(len(parts)):
            turn, place = world_pose(parts, i, frame)
            pitch, heading, bank = angles_of(turn)
            out.append(",".join(fmt_f(v) for v in (place[0], place[1], place[2], pitch, bank, heading)) + "\n")
    out.append("matProp2 10\n")
    out.append("// diffuse\n// specular, power\n// height map\n// detail texture\n// detail transform\n")
    out.append("1.000000,1.000000,1.000000\n0.500000,0.500000,0.500000,16.000000\n\"\"\n\"\"\n")
    out.append("1.000000,0.000000,0.000000,1.000000,0.000000,0.000000\n")
    return "".join(out)


def texture_bytes():
    pixels = bytearray()
    for y in range(256):
        for x in range(256):
            block = (y // 64) * 4 + x // 64
            pixels.append(block if block < len(PALETTE) else 0)
    palette = bytearray()
    for i in range(256):
        r, g, b = PALETTE[i] if i < len(PALETTE) else (0, 0, 0)
        palette += bytes((r, g, b))
    return bytes(pixels), bytes(palette)


def targa_bytes(pixels, palette):
    """The texture as an 8-bit colour-mapped TGA, rows from the top: the source the aircraft
    model import crams from."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 1, 1, 0, 256, 24, 0, 0, 256, 256, 8, 0x20)
    colour_map = bytearray()
    for i in range(256):
        r, g, b = palette[i * 3:i * 3 + 3]
        colour_map += bytes((b, g, r))
    return header + bytes(colour_map) + pixels


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    os.makedirs(os.path.join(data, "models"), exist_ok=True)
    os.makedirs(os.path.join(data, "art"), exist_ok=True)
    with open(os.path.join(data, "models", "zylhawk.acm"), "w", newline="\n") as f:
        f.write(acm_text(build_parts()))
    with open(os.path.join(data, "models", "zylhawk.s3d"), "w", newline="\n") as f:
        f.write(s3d_text(build_parts()))
    pixels, palette = texture_bytes()
    with open(os.path.join(data, "art", "zylhawk.raw"), "wb") as f:
        f.write(pixels)
    with open(os.path.join(data, "art", "zylhawk.act"), "wb") as f:
        f.write(palette)
    with open(os.path.join(data, "art", "zylhawk.tga"), "wb") as f:
        f.write(targa_bytes(pixels, palette))


if __name__ == "__main__":
    main()
