// An offset by distance and direction: radius in feet, pitch (the negated elevation angle,
// positive below the horizon) and heading (true course, clockwise from north), in radians.
#pragma once

#include "core/math/vector.h"

struct SPosition;

struct SPolar {
    double radius = 0.0;
    double pitch = 0.0;
    double heading = 0.0;

    SPolar() = default;
    SPolar(double r, double p, double h) : radius(r), pitch(p), heading(h) {}
    explicit SPolar(const SVector& v) { setFromVector(v); }
    SPolar(const SPosition& from, const SPosition& to);

    void setFromVector(const SVector& v);
    SPolar reversed() const;
    void assign(const SPolar& other) { *this = other; }
};
