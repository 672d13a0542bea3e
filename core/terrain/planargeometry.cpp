/*
 * Solves intersections in the x-z plane by slopes dz/dx, with lines of constant x treated apart
 * because their slope would divide by zero. The distance and the offset corner both build a
 * perpendicular and hand it to the line intersection; the first gives up when no point comes back,
 * the second falls back to a plain shift. Clipping stands apart: it works in 3-D, from a bit code
 * per end that tells which box faces the end lies beyond.
 */
#include "core/terrain/planargeometry.h"

#include <algorithm>
#include <cmath>

#include "support/gtfo.h"

namespace {

// Place of p along a-b, measured on the coordinate in which a-b runs farther; a segment as
// long in x as in z gives 0.
double planarParameterAlong(const SVector& a, const SVector& b, const SVector& p) {
    // Dividing by the larger extent keeps the divisor from being zero; a segment shrunk to a point
    // has two extents of 0 and takes the equal case.
    const double dx = std::fabs(b.x - a.x), dz = std::fabs(b.z - a.z);
    if (dz > dx) return (p.z - a.z) / (b.z - a.z);
    if (dz == dx) return 0.0;
    return (p.x - a.x) / (b.x - a.x);
}

bool planarWithinSlack(double parameter) { return parameter >= -0.01 && parameter <= 1.01; }

constexpr SVector kPlanarUp{0.0f, 1.0f, 0.0f};

// One bit for each box face the point lies beyond. The comparisons are strict, so a point on a
// face counts as inside. The bit order must match the face table in clipSegmentToBox.
int planarOutcode(const SVector& p, const SVector& lo, const SVector& hi) {
    int code = 0;
    if (p.z > hi.z) code |= 1;
    if (p.z < lo.z) code |= 2;
    if (p.x > hi.x) code |= 4;
    if (p.x < lo.x) code |= 8;
    if (p.y < lo.y) code |= 16;
    if (p.y > hi.y) code |= 32;
    return code;
}

}  // namespace

bool intersectSegments(const SVector& a, const SVector& b, const SVector& c, const SVector& d, double& parameter,
                       SVector& point) {
    parameter = -1.0;
    // The ranges are compared without slack: if a-b ends at x = 10, a c-d standing at x = 10.05 is
    // refused here, although its parameter would be 1.005.
    if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::min(a.x, b.x) > std::max(c.x, d.x)) return false;
    if (std::max(a.z, b.z) < std::min(c.z, d.z) || std::min(a.z, b.z) > std::max(c.z, d.z)) return false;
    // This asks whether c and d lie on different sides of a-b, with 0 counting as a touch. Whether
    // the point also falls within a-b is left to the parameter at the end.
    const double f = orientation(a, b, c), g = orientation(a, b, d);
    if (f != 0.0 && g != 0.0 && (f > 0.0) == (g > 0.0)) return false;

    const bool abAlongZ = a.x == b.x, cdAlongZ = c.x == d.x;
    const double m1 = abAlongZ ? 0.0 : (b.z - a.z) / (b.x - a.x);
    const double m2 = cdAlongZ ? 0.0 : (d.z - c.z) / (d.x - c.x);
    if (!abAlongZ && cdAlongZ) {
        point.x = d.x;
        point.z = a.z + (d.x - a.x) * m1;
    } else if (!abAlongZ && m1 != m2) {
        // Equates the two line equations. With a = (0, 0), m1 = 0.4, d = (10, 0) and m2 = -0.4, x
        // = 4 / 0.8 = 5 and z = 2.
        point.x = (d.z - a.z + m1 * a.x - m2 * d.x) / (m1 - m2);
        point.z = a.z + m1 * (point.x - a.x);
    } else if (!abAlongZ) {
        // Collinear: the overlap starts at whichever end of c-d comes first along a-b.
        point = planarParameterAlong(a, b, c) <= planarParameterAlong(a, b, d) ? c : d;
    } else if (!cdAlongZ) {
        point.x = a.x;
        point.z = d.z + m2 * (a.x - d.x);
    } else {
        // Both along z: z stays as the caller left it.
        point.x = std::min(c.x, d.x);
        point.y = a.y;
    }
    parameter = planarParameterAlong(a, b, point);
    return planarWithinSlack(parameter);
}

bool intersectLines(const SVector& p0, const SVector& p1, const SVector& q0, const SVector& q1, SVector& point) {
    // The absolute value makes opposite directions parallel too; the limit is an angle of about
    // 0.8 degrees, measured with y included.
    if (std::fabs((p1 - p0).normalized().dot((q1 - q0).normalized())) > 0.9999) return false;
    const bool pAlongZ = p0.x == p1.x, qAlongZ = q0.x == q1.x;
    const double m1 = pAlongZ ? 0.0 : (p1.z - p0.z) / (p1.x - p0.x);
    const double m2 = qAlongZ ? 0.0 : (q1.z - q0.z) / (q1.x - q0.x);
    // Reached when the directions differ in y, as for an upright line against one along z; neither
    // has a slope to solve with.
    if (pAlongZ && qAlongZ) return false;
    if (pAlongZ) {
        point = {p0.x, 0.0, q1.z + m2 * (p0.x - q1.x)};
    } else if (qAlongZ) {
        point = {q1.x, 0.0, p0.z + m1 * (q1.x - p0.x)};
    } else {
        point = {(q1.z + m1 * p0.x - m2 * q1.x - p0.z) / (m1 - m2), 0.0,
                 (m1 * (m2 * p0.x + q1.z) - m2 * p0.z - m1 * m2 * q1.x) / (m1 - m2)};
    }
    return true;
}

bool distanceToSegment(const SVector& a, const SVector& b, const SVector& p, float& distance) {
    if (a.x == b.x && a.y == b.y && a.z == b.z) return false;
    const SVector along = a - b;
    // A horizontal unit vector square to a-b, so its dot product with a - p is the distance itself
    // and heights drop out.
    const SVector n = SVector(-along.z, 0.0, along.x).normalized();
    SVector foot;
    if (!intersectLines(p, p + n, a, b, foot)) {
        GTFO("Intersection expected");
        return false;
    }
    if (!planarWithinSlack(planarParameterAlong(a, b, foot))) return false;
    distance = static_cast<float>(std::fabs(n.dot(a - p)));
    return true;
}

double turnAngle(const SVector& p0, const SVector& p1, const SVector& p2) {
    const SVector u = p1 - p0, w = p2 - p1;
    const double lu = u.length(), lw = w.length();
    // Both lengths are tested before they serve as divisors below.
    if (lu == 0.0) return 3.1415927f;
    if (lw == 0.0) return 0.0;
    return std::atan2((u.x * w.z - u.z * w.x) / (lu * lw), u.dot(w) / (lu * lw));
}

SVector& horizontalPerpendicular(SVector& out, const SVector& p0, const SVector& p1, float length) {
    out = crossProduct(p1 - p0, kPlanarUp);
    out.setLength(length);
    return out;
}

SVector& offsetCorner(SVector& out, const SVector& p1, const SVector& p2, const SVector& p3, float width1,
                      float width2) {
    SVector e1, e2;
    horizontalPerpendicular(e1, p1, p2, width1);
    const SVector s1 = p1 + e1, s2 = p2 + e1;
    // On a straight run the two offset lines coincide or run parallel, so the first leg's shift
    // decides and width2 has no effect.
    if (std::fabs(orientation(p1, p2, p3)) < kCollinearTolerance) return out = s2;
    horizontalPerpendicular(e2, p2, p3, width2);
    if (!intersectLines(s1, s2, p3 + e2, p2 + e2, out)) out = s2;
    return out;
}

bool clipSegmentToBox(SVector& a, SVector& b, const SVector& boxMin, const SVector& boxMax) {
    int codeA = planarOutcode(a, boxMin, boxMax), codeB = planarOutcode(b, boxMin, boxMax);
    // Each round moves one end, a before b, onto one face. Ends already cut stay cut even when a
    // later round finds the segment outside.
    for (int round = 0; round < 16; ++round) {
        if ((codeA | codeB) == 0) return true;
        if (codeA & codeB) return false;
        const bool moveA = codeA != 0;
        SVector& end = moveA ? a : b;
        const SVector& other = moveA ? b : a;
        const int code = moveA ? codeA : codeB;
        // Faces in the order their bits are tried: the lowest set bit of the code decides.
        const struct {
            double SVector::*axis;
            double boundary;
        } faces[6] = {{&SVector::z, boxMax.z}, {&SVector::z, boxMin.z}, {&SVector::x, boxMax.x},
                      {&SVector::x, boxMin.x}, {&SVector::y, boxMin.y}, {&SVector::y, boxMax.y}};
        int face = 0;
        while (!(code & (1 << face))) ++face;
        const auto [axis, boundary] = faces[face];
        // The other end is not beyond this face, or the shared bit would have ended the loop, so
        // the divisor is not zero and the factor lies between 0 and 1.
        const double factor = std::fabs((boundary - other.*axis) / (end.*axis - other.*axis));
        for (double SVector::*c : {&SVector::x, &SVector::y, &SVector::z})
            if (c != axis) end.*c = other.*c + (end.*c - other.*c) * factor;
        // Set to the boundary exactly: a rounded product could land just outside and leave the bit
        // set.
        end.*axis = boundary;
        (moveA ? codeA : codeB) = planarOutcode(end, boxMin, boxMax);
    }
    GTFO("3d line clipping exceeded max iterations");
    return false;
}
