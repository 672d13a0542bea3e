/*
 * Turns distances into fade amounts. lengthRamp does the scaling for both callers: eyeDistanceRamp
 * hands it world offsets from the current eye, while vertexFade hands it offsets along two view
 * axes and widens the result to 16 bits. The globe, view matrix and vertex list are shared state
 * that is only read here.
 */
#include "ui/toolkit/ramps.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/math/position.h"
#include "core/math/viewpoint.h"
#include "core/terrain/globe.h"
#include "engine/fixmatrix.h"

float fastSquareRoot(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // Halving the bits halves the exponent, and the added half of 1.0 restores its bias. 25 gives
    // 5.125; 0 gives 2^-64, not 0.
    bits = (bits >> 1) + (0x3F800000u >> 1);
    float out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

float lengthRamp(float x, float y, float near, float far) {
    const float length = fastSquareRoot(x * x + y * y);
    if (length < near) return 0.0f;
    if (length > far) return 1.0f;
    // Equal limits leave a length equal to both, which would divide 0 by 0 below.
    if (near == far) return 0.0f;
    return (length - near) / (far - near);
}

float eyeDistanceRamp(const SPosition& position, float near, float far) {
    SPosition eye;
    SViewPoint::getEye(eye);
    const SVector apart = subtractPosition(position, eye);
    return lengthRamp(static_cast<float>(apart.x), static_cast<float>(apart.z), near, far);
}

int vertexFade(int vertexIndex) {
    if (!globe || globe->getVisibility() == 0.0f) return 65535;
    if (vertexIndex < 0 || vertexIndex >= kVertexListSize) return 65535;
    const SPolygonVertex& v = vertexList3D[vertexIndex];
    // The horizontal and depth axes of the view rotation.
    const std::int32_t* m = viewMatrix16;
    const auto axis = [&](int row) {
        // The products need 64 bits until the matrix's 16 fraction bits are shifted out.
        const std::int64_t sum = (static_cast<std::int64_t>(v.x) * m[row * 3] >> 16) +
                                 (static_cast<std::int64_t>(v.y) * m[row * 3 + 1] >> 16) +
                                 (static_cast<std::int64_t>(v.z) * m[row * 3 + 2] >> 16);
        return static_cast<float>(sum) * (1.0f / 256.0f);
    };
    const float ramp = lengthRamp(axis(0), axis(2), globe->mediumDetailFadeStart, globe->mediumDetailFadeEnd);
    if (ramp <= 0.0f) return 0;
    if (ramp >= 1.0f) return 65535;
    return static_cast<int>(std::lround(ramp * 65535.0f));
}
