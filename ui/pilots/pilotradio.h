// The goal that says one transmission: it waits for a clear frequency, transmits, and waits
// until the transmission has been spoken out.
#pragma once
#include "support/tag.h"
#include "ui/pilots/pilotgoal.h"

class CPilotTransmitWaitAck : public CPilotGoal {
public:
    CPilotTransmitWaitAck() = default;
    CPilotTransmitWaitAck(CFlightInfo* info, const CRadioTransmission& message);

    std::uint32_t getTag() const override { return makeTag("tran"); }
    const char* getName() const override { return "Transmit Wait Ack"; }

    CRadioTransmission transmission;
    float sayTimer = 0.0f;
    float transmissionTime = 0.0f;
};
