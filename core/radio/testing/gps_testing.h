// Test support: a GPS radio with its own power switch whose leg a test sets.
#pragma once

#include <memory>

#include "core/radio/gpsradio.h"
#include "support/tag.h"

class CTestGPSRadio : public CGPSRadio {
public:
    CTestGPSRadio() : CGPSRadio(nullptr, makeTag("gpsR")) {}
    bool isPowerOn() const override { return switchedOn; }
    void steer(const SPosition& from, const SPosition& to) { setActiveLeg(std::make_unique<CSegment>(from, to)); }

    bool switchedOn = false;
};
