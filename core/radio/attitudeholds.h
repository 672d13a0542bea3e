// The innermost full autopilot laws: every lateral law ends in a bank hold on the aileron
// channel, every vertical law in a pitch hold on the elevator, whose inner pitch trim runs the
// elevator trim so that a steady pitch error is trimmed out.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/radio/airplaneap.h"
#include "core/radio/dampers.h"

// x kept within ±limit.
inline double apLimit(double x, double limit) { return std::min(std::max(x, -limit), limit); }

// 'ayaw': commands the aileron toward `target`, a bank angle in radians.
class CABankHold : public CAirplaneAp {
public:
    CABankHold();
    CAirplaneAp* clone() const override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    double bankCommand() const override { return target; }
};

// 'apit': commands the elevator toward `target`, a pitch angle in radians, nose down positive.
class CAPitchHold : public CAirplaneAp {
public:
    CAPitchHold();
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void setOwner(CVehicle* vehicle) override;
    CAirplaneAp* clone() const override;
    void linkInner() override;
    void update() override;
    void drawDebugText(int x, int* y) override;
    void reset() override;
    double pitchCommand() const override { return target; }
    void assign(const CAirplaneAp& other) override;

    CAPitchTrim trim;
};
