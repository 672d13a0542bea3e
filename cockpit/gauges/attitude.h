// Two small gauges that draw part of themselves with the software 3D layer inside their
// rectangle: a plain artificial horizon (a face and a ground plane turned by pitch and bank)
// and a needle gauge whose dial is generated (ticks and labels around the needle model).
// Both draw their 3D part in drawModel; the panel's model pass does not take them, so on a
// panel only their 2D passes show.
#pragma once

#include <cstdint>

#include "cockpit/gauges/bitmapgauge.h"
#include "cockpit/gauges/needlegauge.h"

// 'atti': the face fill in the needle pass; the ground plane, 255 units below the eye, in
// drawModel.
class CAttitudeGauge : public CBitmapGauge {
public:
    static const SClassInfo classRecord;

    CAttitudeGauge() = default;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void drawModel() override;
    CGauge* clone() const override;
    bool canPopOut() const override { return true; }
    void drawNeedles() override;
};

// 'ghst': 'ghst' gives the value step between ticks, the tick count and the divisor of the
// tick labels.
class CGhostGauge : public CNeedleGauge {
public:
    static const SClassInfo classRecord;

    CGhostGauge() = default;
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    void drawModel() override;

    std::int32_t tickStep = 0;
    std::int32_t tickCount = 0;
    // A divisor of 0 (the default) means the ticks carry no labels.
    std::int32_t labelDivisor = 0;
};

// 3D-layer angles: 65536 a turn, kept to 16 bits (180 degrees is 0x8000, -90 is 0xC000).
std::int32_t attitudeAngle(double degrees);
