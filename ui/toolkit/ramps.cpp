#include "ui/toolkit/ramps.h"

#include <cstdint>
#include <cstring>

float fastSquareRoot(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits = (bits >> 1) + (0x3F800000u >> 1);
    float out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

float lengthRamp(float x, float y, float near, float far) {
    const float length = fastSquareRoot(x * x + y * y);
    if (length < near) return 0.0f;
    if (length > far) return 1.0f;
    if (near == far) return 0.0f;
    return (length - near) / (far - near);
}
