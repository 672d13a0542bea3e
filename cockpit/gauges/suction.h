// The suction gauge: a needle gauge in every respect, with a class and tag of its own.
#pragma once

#include "cockpit/gauges/needlegauge.h"

class CSuctionGauge : public CNeedleGauge {
public:
    static const SClassInfo classRecord;

    const SClassInfo* classInfo() const override { return &classRecord; }
    CGauge* clone() const override;
};
