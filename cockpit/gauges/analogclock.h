// The panel clock: a two-needle dial whose hands the simulation's time of day sets, the minute
// hand (needle 1) and the hour hand (needle 2), each in degrees from 0 up to 360 and mapped
// through the member's own range and angles. A hand given a 'conn' of its own shows that
// subsystem's value instead.
#pragma once

#include "cockpit/gauges/twoneedlegauge.h"

struct SClockHands {
    double hour = 0.0;    // degrees
    double minute = 0.0;  // degrees
};

// The hands at a time of day; hours of 12 and more lose 12.
SClockHands analogClockHands(int hours, int minutes, int seconds);

class CAnalogClockGauge : public CTwoNeedleGauge {
public:
    static const SClassInfo classRecord;

    const SClassInfo* classInfo() const override { return &classRecord; }
    // Hour hand, then minute hand, each only with needle art.
    void drawNeedles() override;
};
