#!/usr/bin/env python3
"""Writes the night sky's star catalogue data/data/visfk5.txt: a header line, then 600 stars
of our own, one a line, in tab-separated fields: number, name (at most 9 characters),
catalogue zone, right ascension (hours), declination (degrees), visual magnitude, then
proper motion in right ascension and declination (arc-seconds a year), parallax
(arc-seconds) and colour index. The positions spread evenly over the sphere and most stars
are faint, as in the real sky; the generator is seeded, so every run writes the same bytes."""
import math
import os
import random

COUNT = 600
SYLLABLES = ["al", "ba", "cor", "den", "el", "far", "gar", "hel", "ir", "kas", "lum", "mer",
             "nor", "os", "pra", "quel", "ris", "sab", "tor", "ul", "vel", "wyn", "xan", "zor"]


def star_names(rng):
    seen = set()
    while len(seen) < COUNT:
        name = "".join(rng.choice(SYLLABLES) for _ in range(rng.randint(2, 3))).capitalize()[:9]
        if name not in seen:
            seen.add(name)
            yield name


def main():
    rng = random.Random(1972)
    lines = ["Number\tName\tZone\tRA\tDec\tVmag\tpmRA\tpmDec\tParallax\tB-V"]
    for number, name in enumerate(star_names(rng), start=1):
        hours = rng.uniform(0.0, 24.0)
        declination = math.degrees(math.asin(rng.uniform(-1.0, 1.0)))
        # Faint stars outnumber bright ones: magnitudes from -1 to 6, most near 6.
        magnitude = 6.0 - 7.0 * rng.random() ** 3
        lines.append("%d\t%s\t%d\t%.5f\t%.4f\t%.2f\t%.4f\t%.3f\t%.4f\t%.2f" % (
            number, name, rng.randint(1, 24), hours, declination, magnitude,
            rng.uniform(-0.05, 0.05), rng.uniform(-0.5, 0.5), rng.uniform(0.0, 0.2),
            rng.uniform(-0.3, 1.8)))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "data", "visfk5.txt")
    with open(out, "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
