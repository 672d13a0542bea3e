/*
 * Builds rigid transforms from elements or from angles and a position, composes and inverts them,
 * and reads angles and positions back out. The set methods keep two flags in step with the
 * numbers, and multiply picks its path from those flags alone. Point transforms ignore the flags
 * and use the full matrix and translation, so a part flagged as trivial must still hold a real
 * identity or zero. The inverse read-outs, getViewFixed among them, go through getInverse and then
 * decompose.
 */
#include "core/math/affine.h"

#include <cmath>

#include "core/math/matrix.h"

namespace {

using Rot = double[3][3];

void setIdentityRotation(Rot& r) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = i == j ? 1.0 : 0.0;
}

void copyRotation(Rot& dst, const Rot& src) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) dst[i][j] = src[i][j];
}

// p x R
void rowTimes(double out[3], const double p[3], const Rot& r) {
    // The input is copied first so that out may be the same array as p; out must not be a row of
    // r, which is still being read while out is written.
    const double p0 = p[0], p1 = p[1], p2 = p[2];
    for (int j = 0; j < 3; ++j) out[j] = p0 * r[0][j] + p1 * r[1][j] + p2 * r[2][j];
}

}  // namespace

void SAffineTransform::setIdentity() {
    setIdentityRotation(rotation);
    translation[0] = translation[1] = translation[2] = 0.0;
    hasRotation = 0;
    hasTranslation = 0;
}

void SAffineTransform::setElements(const double r[9], const double t[3]) {
    // The flag starts clear and one element that differs from the identity sets it. The comparison
    // is exact, so 0.9999999 on the diagonal counts as a rotation.
    hasRotation = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            rotation[i][j] = r[i * 3 + j];
            if (rotation[i][j] != (i == j ? 1.0 : 0.0)) hasRotation = 1;
        }
    }
    setTranslation(t[0], t[1], t[2]);
}

void SAffineTransform::set(double pitch, double bank, double heading, double x, double y, double z, bool object) {
    if (pitch == 0.0 && bank == 0.0 && heading == 0.0) {
        setIdentityRotation(rotation);
        hasRotation = 0;
    } else {
        hasRotation = 1;
        const double sp = std::sin(pitch), cp = std::cos(pitch);
        const double sh = std::sin(heading), ch = std::cos(heading);
        const double sb = std::sin(bank), cb = std::cos(bank);
        // m turns object axes into world axes for column vectors. Row vectors need its transpose,
        // so the object transform stores m[j][i], while the view transform, the inverse rotation,
        // stores m as it stands. With a heading of pi/2 alone m[0][2] is 1, so the object's (0, 0,
        // 1) goes to (1, 0, 0).
        const double m[3][3] = {{ch * cb + sh * sp * sb, sh * sp * cb - ch * sb, sh * cp},
                                {cp * sb, cp * cb, -sp},
                                {ch * sp * sb - sh * cb, ch * sp * cb + sh * sb, ch * cp}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) rotation[i][j] = object ? m[j][i] : m[i][j];
    }
    if (object) {
        translation[0] = x;
        translation[1] = y;
        translation[2] = z;
    } else if (hasRotation) {
        // The view maps p to (p - position) x R, so its translation is -(position x R) and needs
        // the rotation filled in above.
        const double p[3] = {x, y, z};
        rowTimes(translation, p, rotation);
        for (double& v : translation) v = -v;
    } else {
        translation[0] = -x;
        translation[1] = -y;
        translation[2] = -z;
    }
    // A rotation cannot turn a nonzero position into zero, so testing the position serves the view
    // case too.
    hasTranslation = (x != 0.0 || y != 0.0 || z != 0.0) ? 1 : 0;
}

// The vector holds pitch, heading and bank as x, y and z, while set takes bank before heading,
// hence z is passed before y.
void SAffineTransform::setFromVectors(const SVector& angles, const SVector& position, bool object) {
    set(angles.x, angles.z, angles.y, position.x, position.y, position.z, object);
}

void SAffineTransform::multiply(SAffineTransform& result, const SAffineTransform& b) const {
    const SAffineTransform& a = *this;
    // The product is built in a local because result may be this transform, as in multiplyInPlace,
    // or b. Its rotation starts as the identity, which case 5 relies on.
    SAffineTransform r;
    // The flags serve as bits here and must be exactly 0 or 1. A translation (4) followed by a
    // rotation with translation (2 + 1) gives 7.
    const int code = a.hasRotation * 8 + a.hasTranslation * 4 + b.hasRotation * 2 + b.hasTranslation;
    switch (code) {
        case 0:
        case 4:
        case 8:
        case 12:  // b is the identity
            result = a;
            return;
        case 1:
        case 2:
        case 3:  // a is the identity
            result = b;
            return;
        case 5:
            for (int j = 0; j < 3; ++j) r.translation[j] = a.translation[j] + b.translation[j];
            r.hasRotation = 0;
            // Opposite shifts such as (1, 0, 0) and (-1, 0, 0) sum to zero with the flag still 1;
            // that costs a later shortcut, not a wrong result.
            r.hasTranslation = 1;
            break;
        // a only shifts, so b's matrix is the product's and turns a's translation. In code 6 b has
        // no translation to add.
        case 6:
        case 7:
            copyRotation(r.rotation, b.rotation);
            rowTimes(r.translation, a.translation, b.rotation);
            if (code == 7)
                for (int j = 0; j < 3; ++j) r.translation[j] += b.translation[j];
            r.hasRotation = 1;
            r.hasTranslation = 1;
            break;
        // b only shifts, after a has turned the point, so its translation is taken unturned.
        case 9:
            copyRotation(r.rotation, a.rotation);
            for (int j = 0; j < 3; ++j) r.translation[j] = b.translation[j];
            r.hasRotation = 1;
            r.hasTranslation = 1;
            break;
        case 13:
            copyRotation(r.rotation, a.rotation);
            for (int j = 0; j < 3; ++j) r.translation[j] = a.translation[j] + b.translation[j];
            r.hasRotation = 1;
            r.hasTranslation = 1;
            break;
        default:  // 10, 11, 14, 15: both rotate
            // Each row of a's matrix is turned by b like a point, which gives the matrix product
            // row by row.
            for (int i = 0; i < 3; ++i) rowTimes(r.rotation[i], a.rotation[i], b.rotation);
            if (code == 10) {
                r.hasTranslation = 0;
            } else {
                rowTimes(r.translation, a.translation, b.rotation);
                // For code 14 b's translation is zero and the sum changes nothing.
                for (int j = 0; j < 3; ++j) r.translation[j] += b.translation[j];
                r.hasTranslation = 1;
            }
            r.hasRotation = 1;
            break;
    }
    result = r;
}

SVector SAffineTransform::transformPoint(const SVector& p) const {
    SVector r = rotatePoint(p);
    return {r.x + translation[0], r.y + translation[1], r.z + translation[2]};
}

SVector SAffineTransform::rotatePoint(const SVector& p) const {
    const double in[3] = {p.x, p.y, p.z};
    double out[3];
    rowTimes(out, in, rotation);
    return {out[0], out[1], out[2]};
}

void SAffineTransform::transformFixed(std::int32_t& x, std::int32_t& y, std::int32_t& z) const {
    // 0.00390625 is 1/256. All three coordinates are read before the first is overwritten.
    SVector p = transformPoint({x * 0.00390625, y * 0.00390625, z * 0.00390625});
    x = truncToInt32(p.x * 256.0);
    y = truncToInt32(p.y * 256.0);
    z = truncToInt32(p.z * 256.0);
}

void SAffineTransform::getInverse(SAffineTransform& result) const {
    // Built in a local so that result may be this transform, as in inverse.
    SAffineTransform r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r.rotation[i][j] = rotation[j][i];
        // This is -(t x transpose of R): element i is the negated dot product of row i of R with
        // t.
        r.translation[i] =
            -(rotation[i][0] * translation[0] + rotation[i][1] * translation[1] + rotation[i][2] * translation[2]);
    }
    r.hasRotation = hasRotation;
    r.hasTranslation = hasTranslation;
    result = r;
}

void SAffineTransform::decompose(SVector& angles, SVector& position) const {
    position = {translation[0], translation[1], translation[2]};
    if (!hasRotation) {
        angles = {0.0, 0.0, 0.0};
        return;
    }
    SMatrix3x3 m;  // the object-to-world matrix is the transpose of R
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m.m[i][j] = rotation[j][i];
    angles.setAnglesFromMatrix(m);
}

void SAffineTransform::decomposeInverse(SVector& angles, SVector& position) const {
    SAffineTransform inv;
    getInverse(inv);
    inv.decompose(angles, position);
}

void SAffineTransform::decomposeInverseValues(double& pitch, double& bank, double& heading, double& x, double& y,
                                              double& z) const {
    SVector angles, position;
    decomposeInverse(angles, position);
    pitch = angles.x;
    heading = angles.y;
    bank = angles.z;
    x = position.x;
    y = position.y;
    z = position.z;
}

void SAffineTransform::getViewFixed(std::int32_t& pitch, std::int32_t& bank, std::int32_t& heading, std::int32_t& x,
                                    std::int32_t& y, std::int32_t& z) const {
    // The stored scales (32768 / 3.1415 for pitch and bank), not 65536 / 2 pi.
    SVector angles, position;
    decomposeInverse(angles, position);
    // Pitch keeps its low 16 bits as a signed value, while bank and heading stay full integers. A
    // pitch of pi/2 scales to about 16384.48 and gives 16384; a heading of pi scales to about
    // 32767.97 and gives 32767.
    pitch = static_cast<std::int16_t>(truncToInt32(angles.x * 10430.68597803597));
    bank = truncToInt32(angles.z * 10430.68597803597);
    heading = truncToInt32(angles.y * 10430.367658761737);
    x = truncToInt32(position.x * 256.0);
    y = truncToInt32(position.y * 256.0);
    z = truncToInt32(position.z * 256.0);
}

void SAffineTransform::setTranslation(double x, double y, double z) {
    translation[0] = x;
    translation[1] = y;
    translation[2] = z;
    hasTranslation = (x != 0.0 || y != 0.0 || z != 0.0) ? 1 : 0;
}

void SAffineTransform::scaleTranslation(double s) {
    // hasTranslation is not recomputed: a scale of 0 leaves it at 1 over a zero translation, which
    // multiply still handles correctly by a longer path.
    for (double& v : translation) v *= s;
}
