// The push-pull knob, as far as the gauges built on it need it so far: its record on the
// gauge base. Its knob behaviour comes with the knobs and sliders.
#pragma once

#include "cockpit/framework/gauge.h"

class CPushPullKnobGauge : public CGauge {
public:
    static const SClassInfo classRecord;
    const SClassInfo* classInfo() const override { return &classRecord; }
};
