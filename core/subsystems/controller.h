// The base of the control subsystems (aileron, elevator, rudder, trims, flaps, cyclics,
// collective) as far as control mixing needs it: the answer to a mixer's `getd` and the
// three values a mixer reads. The controls fill them in.
#pragma once

#include <cstdint>

#include "core/input/mixer.h"
#include "core/subsystems/dependent.h"

class CController : public CDependent, public CMixerControlSource {
public:
    explicit CController(std::uint32_t classTag) : CDependent(classTag) {}

    // A `getd` addressed to this unit is answered with the normal value, so a mixer's
    // message finds the controller as its responder.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    double scaledValue() override { return 0.0; }
    double normalValue() override { return 0.0; }
    int isBipolar() override { return 0; }
};
