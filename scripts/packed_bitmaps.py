"""Writers of the program's packed bitmap formats, shared by the art scripts.

A packed bitmap (.PBM) holds rows of 8-bit palette indices as runs of opaque pixels: a header
of seven little-endian words (magic "PBM\\x1A", width, height, 0, 0, width - 1, height - 1),
a table of height + 1 offsets into the run data, and per row its runs, each an x and a count
(16 bits each) followed by the indices, padded to four bytes. A frame set (.PBG) is the magic
"PBG\\x1A", the frame count, then one PBM record per frame. A palette (.ACT) is 256 red, green,
blue triples. An edge list (.AAI) is a count of lists, then per list its edge count and
records: the upper end, the lower end's column, and its row in 15 bits under the side bit."""
import os
import struct

PBM_MAGIC = 0x1A4D4250
PBG_MAGIC = 0x1A474250


def pack(rows):
    """A PBM record of rows of palette indices, None for a transparent pixel. Rows may be
    shorter than the widest one; the missing pixels are transparent."""
    width, height = max(len(r) for r in rows), len(rows)
    table, runs = [], bytearray()
    for row in rows:
        table.append(len(runs))
        x, n = 0, len(row)
        while x < n:
            if row[x] is None:
                x += 1
                continue
            start = x
            while x < n and row[x] is not None:
                x += 1
            runs += struct.pack("<HH", start, x - start)
            runs += bytes(row[start:x])
            runs += b"\0" * ((start - x) % 4)
    table.append(len(runs))
    header = struct.pack("<7I", PBM_MAGIC, width, height, 0, 0, width - 1, height - 1)
    return header + struct.pack("<%dI" % len(table), *table) + bytes(runs)


def pack_set(frames):
    """A PBG frame set of frames given as rows, as for pack."""
    return struct.pack("<2I", PBG_MAGIC, len(frames)) + b"".join(pack(f) for f in frames)


def palette(entries):
    """A .ACT palette of up to 256 (red, green, blue) entries; the rest are black."""
    entries = list(entries) + [(0, 0, 0)] * (256 - len(entries))
    return b"".join(bytes(e) for e in entries[:256])


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def edge(x0, y0, x1, y1, side=0):
    """One edge record, drawn from its upper end (x0, y0) down to (x1, y1)."""
    return struct.pack("<hhhH", x0, y0, x1, (y1 & 0x7FFF) | (side << 15))


def edge_list(records):
    """One list of an edge-list file: its count, then its records."""
    return struct.pack("<i", len(records)) + b"".join(records)
