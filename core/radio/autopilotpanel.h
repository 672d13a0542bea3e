// The autopilot panel as the flight-director horizon reads it: whether it is working, whether
// its flight director is on, and the bank and pitch the command bars show. The modes, the
// couplings and the panel's messages join this class later.
#pragma once

#include <cstdint>

#include "core/subsystems/dependent.h"

class CAutopilotPanel : public CDependent {
public:
    static const SClassInfo classRecord;

    CAutopilotPanel();
    const SClassInfo* classInfo() const override { return &classRecord; }
    CAutopilotPanel* clone() const override;

    // 'fdOn'.
    virtual bool isFlightDirectorOn() const { return flightDirectorOn_ != 0; }
    // The commanded bank and pitch, degrees.
    virtual float bankCommand() const { return bankCommand_; }
    virtual float pitchCommand() const { return pitchCommand_; }

    void setFlightDirector(bool on) { flightDirectorOn_ = on ? 1 : 0; }
    void setCommands(float bank, float pitch) {
        bankCommand_ = bank;
        pitchCommand_ = pitch;
    }

private:
    std::int32_t flightDirectorOn_ = 0;
    float bankCommand_ = 0.0f;
    float pitchCommand_ = 0.0f;
};
