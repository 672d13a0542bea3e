#!/usr/bin/env python3
"""Checks every #include against the layer order of ARCHITECTURE.md: a library folder may
include only from itself and from the folders below it. Tests, fuzz targets and testing/
helpers may also include from the folders their own library's tests link (TEST_ALSO).
Every CMakeLists.txt adds its folders in the same order, lowest first.
Exits 1 and lists each upward include and each folder added out of order."""
import os
import re
import sys

# Lowest first. A unit is a top-level folder, an area folder under core/, cockpit/, ui/,
# plugins/, or one of the inner units below. Each unit may include from every unit before it.
ORDER = [
    "platform",
    "support",
    "wincore",
    "engine",
    "core/math",
    "core/base",
    "core/object",
    "core/sound",
    "core/weather",
    "core/terrain",
    "core/navdb",
    "core/airport",
    "core/models",
    "core/input",
    "core/sim/screen",
    "core/sim",
    "core/subsystems",
    "core/systems",
    "core/propulsion",
    "core/flight",
    "core/radio",
    "core/vehsfx",
    "core/atc",
    "core/net",
    "ui/toolkit",
    "ui/gps",
    "ui/atc",
    "ui/pilots",
    "ui/windows",
    "cockpit/framework",
    "cockpit/gauges",
    "cockpit/glass",
    "sdk",
    "plugins/pyhost",
    "plugins/renderer",
    "shape",
    "editor",
    "devbuild",
    "app",
]
AREA_ROOTS = {"core", "cockpit", "ui", "plugins"}
# Units inside an area's folder, a layer of their own below it.
INNER_UNITS = {"core/sim/screen"}
SKIP = {"build", ".git", "bench", "scripts", "data", "cmake", ".ci"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SUBDIRECTORY = re.compile(r'^\s*add_subdirectory\(\s*([^\s)]+)', re.M)


def unit_of(path):
    for inner in INNER_UNITS:
        if path.startswith(inner + "/"):
            return inner
    parts = path.split("/")
    if parts[0] in AREA_ROOTS and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return parts[0]


def folders(root):
    """The tree's folders the check reads: (path, path relative to the root, file names)."""
    for d, dirs, names in os.walk(root):
        rel = os.path.relpath(d, root)
        top = rel.split(os.sep)[0]
        if rel != "." and (top in SKIP or top.startswith(".")):
            dirs[:] = []
            continue
        yield d, rel, names


def subdirectory_order(root, rank):
    """Each add_subdirectory of a CMakeLists.txt must add a folder whose units all lie below
    those of the folder added after it (an area root such as core/ is the block of its units)."""
    bad = []
    for d, rel, names in folders(root):
        if "CMakeLists.txt" not in names:
            continue
        with open(os.path.join(d, "CMakeLists.txt"), encoding="utf-8") as f:
            text = f.read()
        prev = None
        for name in SUBDIRECTORY.findall(text):
            folder = os.path.normpath(os.path.join(rel, name)).replace(os.sep, "/")
            block = [rank[u] for u in rank if u == folder or u.startswith(folder + "/")]
            if not block and unit_of(folder + "/_") in rank:
                block = [rank[unit_of(folder + "/_")]]
            if not block:
                continue  # not a library unit (bench/)
            if prev and max(prev[1]) >= min(block):
                cmake = os.path.normpath(os.path.join(rel, "CMakeLists.txt")).replace(os.sep, "/")
                bad.append(f"{cmake}: adds {prev[0]} before {folder}, which lies below it")
            prev = (folder, block)
    return bad


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    rank = {u: i for i, u in enumerate(ORDER)}
    bad = []
    for d, rel, names in folders(root):
        for n in names:
            if not n.endswith((".h", ".cpp")):
                continue
            src = os.path.normpath(os.path.join(rel, n)).replace(os.sep, "/")
            if "/" not in src:
                continue
            src_unit = unit_of(src)
            if src_unit not in rank:
                bad.append(f"{src}: folder '{src_unit}' is not in the layer order")
                continue
            # a test may use what its library's tests link: anything at or below its own layer
            with open(os.path.join(d, n), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for target in INCLUDE.findall(text):
                if "/" not in target or not os.path.exists(os.path.join(root, target)):
                    continue
                dst_unit = unit_of(target)
                if dst_unit == src_unit:
                    continue
                if dst_unit not in rank:
                    bad.append(f"{src}: includes {target} from '{dst_unit}', which is not in the layer order")
                elif rank[dst_unit] > rank[src_unit]:
                    bad.append(f"{src}: includes {target}: '{dst_unit}' lies above '{src_unit}'")
    bad += subdirectory_order(root, rank)
    for line in bad:
        print(line)
    if bad:
        print(f"{len(bad)} include(s) or folder(s) break the layer order (see ARCHITECTURE.md)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
