/*
 * Carries out the vector operations that need a guard, trigonometry, a matrix or fixed-point
 * conversion. A zero length or a zero divisor gives zeros instead of infinities or NaN. The polar,
 * matrix and direction conversions share one sign rule: positive pitch points below the horizon,
 * hence their minus signs.
 */
#include "core/math/vector.h"

#include <cmath>

#include "core/math/matrix.h"
#include "core/math/polar.h"

void SVector::setFromPolar(const SPolar& polar) {
    // Zero angles skip the trigonometry so that they give exact zeros and exact radii.
    double cp = 1.0;
    double sp = 0.0;
    if (polar.pitch != 0.0) {
        cp = std::cos(polar.pitch);
        sp = std::sin(polar.pitch);
    }
    double ch = 1.0;
    double sh = 0.0;
    if (polar.heading != 0.0) {
        ch = std::cos(polar.heading);
        sh = std::sin(polar.heading);
    }
    x = polar.radius * cp * sh;
    // With no pitch, -radius * 0 would be -0.0; the branch gives a positive zero.
    y = polar.pitch != 0.0 ? -polar.radius * sp : 0.0;
    z = polar.radius * cp * ch;
}

void SVector::normalize() {
    // length() goes through safeSqrt, which turns a NaN sum into 0, so a vector with a NaN
    // component also becomes zero.
    double len = length();
    if (len == 0.0) {
        x = y = z = 0.0;
        return;
    }
    x /= len;
    y /= len;
    z /= len;
}

SVector SVector::normalized() const {
    SVector v = *this;
    v.normalize();
    return v;
}

void SVector::setLength(double newLength) {
    double len = length();
    if (len == 0.0) {
        x = y = z = 0.0;
        return;
    }
    // A negative length reverses the direction.
    double s = newLength / len;
    x *= s;
    y *= s;
    z *= s;
}

SVector SVector::divideComponents(const SVector& o) const {
    return {o.x != 0.0 ? x / o.x : 0.0, o.y != 0.0 ? y / o.y : 0.0, o.z != 0.0 ? z / o.z : 0.0};
}

void SVector::clearSmall(double threshold) {
    if (std::fabs(x) <= threshold) x = 0.0;
    if (std::fabs(y) <= threshold) y = 0.0;
    if (std::fabs(z) <= threshold) z = 0.0;
}

void SVector::splitAlong(const SVector& unit, SVector& along, SVector& across) const {
    // The argument must have length 1; with length 2 the part along it comes out four times too
    // large. along must not be this vector, which is read again for across.
    along = unit * dot(unit);
    across = *this - along;
}

SVector SVector::transformedBy(const SMatrix3x3& m) const { return m.transform(*this); }

SVector SVector::transformedByTranspose(const SMatrix3x3& m) const { return m.transformTransposed(*this); }

void SVector::setAnglesFromMatrix(const SMatrix3x3& m) {
    // Rounding can push the matrix entry slightly past 1, where a plain asin would give NaN.
    x = -safeAsin(m.m[1][2]);
    y = fullAtan2(m.m[0][2], m.m[2][2]);
    z = fullAtan2(m.m[1][0], m.m[1][1]);
}

void SVector::toFixed(std::int32_t out[3]) const {
    out[0] = truncToInt32(x * 256.0);
    out[1] = truncToInt32(y * 256.0);
    out[2] = truncToInt32(z * 256.0);
}

void SVector::setFromFixed(const std::int32_t in[3]) {
    // Integer division first: the fraction of a foot is dropped, as the drawing layers expect.
    x = static_cast<double>(in[0] / 256);
    y = static_cast<double>(in[1] / 256);
    z = static_cast<double>(in[2] / 256);
}

void anglesFromDirection(SVector& angles, const SVector& d) {
    // Only ratios of the components matter, so the direction need not have length 1.
    if (d.x != 0.0 || d.z != 0.0) {
        angles.y = std::atan2(d.x, d.z);
        angles.x = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z));
        angles.z = 0.0;
        return;
    }
    // Straight up, straight down or no direction at all; the half turn is the float value.
    constexpr double halfPi = static_cast<double>(1.5707963705062866f);
    // A zero vector falls into the same branch as straight down.
    angles.x = d.y > 0.0 ? -halfPi : halfPi;
    angles.y = 0.0;
    angles.z = 0.0;
}
