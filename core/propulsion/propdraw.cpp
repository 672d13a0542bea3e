/*
 * Holds the one binding through which propeller and rotor discs are drawn, and clips a disc
 * polygon against a plane across one axis.
 */
#include "core/propulsion/propdraw.h"

namespace {
CPropDrawServices* drawServices = nullptr;

float discCoordinate(const SDiscVertex& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

SDiscVertex discBetween(const SDiscVertex& a, const SDiscVertex& b, float t) {
    SDiscVertex r;
    r.x = a.x + (b.x - a.x) * t;
    r.y = a.y + (b.y - a.y) * t;
    r.z = a.z + (b.z - a.z) * t;
    r.u = a.u + (b.u - a.u) * t;
    r.v = a.v + (b.v - a.v) * t;
    return r;
}
}  // namespace

CPropDrawServices* setPropDrawServices(CPropDrawServices* services) {
    CPropDrawServices* previous = drawServices;
    // The old pointer goes back to the caller, who can restore it later; neither object is deleted
    // here.
    drawServices = services;
    return previous;
}

CPropDrawServices* propDrawServices() { return drawServices; }

int clipDiscPolygon(const SDiscVertex* polygon, int count, int axis, float offset, bool below, SDiscVertex* out) {
    auto inside = [&](const SDiscVertex& v) {
        const float c = discCoordinate(v, axis);
        return below ? c <= offset : c >= offset;
    };
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const SDiscVertex& a = polygon[i];
        // The index wraps so that the last edge closes the polygon. The output must be a separate
        // array, since writing can run ahead of reading.
        const SDiscVertex& b = polygon[(i + 1) % count];
        const bool aIn = inside(a), bIn = inside(b);
        if (aIn) out[written++] = a;
        if (aIn != bIn) {
            const float ca = discCoordinate(a, axis), cb = discCoordinate(b, axis);
            // The two ends lie on different sides, so cb - ca is never 0. From 0 to 4 with offset
            // 1, t is 0.25.
            out[written++] = discBetween(a, b, (offset - ca) / (cb - ca));
        }
    }
    return written;
}
