// The three-component double vector: offsets and velocities in feet and feet per second,
// forces, directions, and also attitude angles (x pitch, y heading, z bank, radians).
//
// Axes: world (local frame at a position) x east, y up, z north; body x right, y up,
// z forward. Heading turns the nose from north toward east, positive pitch lowers the nose,
// positive bank turns the body's right axis upward.
#pragma once
#include <cstdint>

#include "core/math/units.h"

struct SMatrix3x3;
struct SPolar;

struct SVector {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr SVector() = default;
    constexpr SVector(double ax, double ay, double az) : x(ax), y(ay), z(az) {}

    SVector operator+(const SVector& o) const { return {x + o.x, y + o.y, z + o.z}; }
    SVector operator-(const SVector& o) const { return {x - o.x, y - o.y, z - o.z}; }
    SVector operator*(double s) const { return {x * s, y * s, z * s}; }
    void addInPlace(const SVector& o) {
        x += o.x;
        y += o.y;
        z += o.z;
    }
    double dot(const SVector& o) const { return x * o.x + y * o.y + z * o.z; }

    void setFromPolar(const SPolar& polar);
    void normalize();
    SVector normalized() const;
    double length() const { return safeSqrt(x * x + y * y + z * z); }
    double lengthSquared() const { return x * x + y * y + z * z; }
    void setLength(double newLength);
    SVector zero() {
        x = y = z = 0.0;
        return *this;
    }
    SVector multiplyComponents(const SVector& o) const { return {x * o.x, y * o.y, z * o.z}; }
    SVector divideComponents(const SVector& o) const;
    void clearSmall(double threshold);
    SVector projectOnto(const SVector& unit) const { return unit * dot(unit); }
    SVector removeComponent(const SVector& unit) const { return *this - unit * dot(unit); }
    void splitAlong(const SVector& unit, SVector& along, SVector& across) const;
    SVector transformedBy(const SMatrix3x3& m) const;
    SVector transformedByTranspose(const SMatrix3x3& m) const;
    // This becomes (pitch, heading, bank) of an object-to-world rotation matrix.
    void setAnglesFromMatrix(const SMatrix3x3& m);
    // Fixed point of the older drawing layers: 1/256 ft, truncated toward zero.
    void toFixed(std::int32_t out[3]) const;
    void setFromFixed(const std::int32_t in[3]);
};

// The cross product a × b.
inline SVector crossProduct(const SVector& a, const SVector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline constexpr SVector ZERO_VECTOR{};

// The pitch and heading that point the forward axis along a direction; bank 0.
void anglesFromDirection(SVector& angles, const SVector& direction);
