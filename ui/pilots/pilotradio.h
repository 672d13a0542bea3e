// The goal that says one transmission: it waits for a clear frequency, transmits, and waits
// until the transmission has been spoken out.
#pragma once
#include "support/tag.h"
#include "ui/pilots/pilotgoal.h"

class CPilotTransmitWaitAck : public CPilotGoal {
public:
    enum : std::int32_t { kWaitForChannel = 0, kHaveChannel = 1, kSayMessage = 2 };

    CPilotTransmitWaitAck() = default;
    CPilotTransmitWaitAck(CFlightInfo* info, const CRadioTransmission& message);

    std::uint32_t getTag() const override { return makeTag("tran"); }
    const char* getName() const override { return "Transmit Wait Ack"; }
    void init(CFlightInfo* info) override;
    void update() override;
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    // "(name,word) " for its own phases, else the goal's line; then the sub-goal's.
    virtual void describeState(StringList& list, int depth) const;

    CRadioTransmission transmission;
    float sayTimer = 0.0f;
    float transmissionTime = 0.0f;
};

// The facility word of a comm record's type: "tower", "clearance", ... "???".
const char* facilityWord(std::uint32_t type);

// The aircraft's readback of the oldest transmission on the radio's inbound queue: a pilot
// message of the subscription whose one phrase is 'rogr', in the words the controller prepared
// for it; the transmission taken, and the 'cpy?' ones after it, leave the queue. Nothing is
// made (`out` untouched, false) with nothing received or no room to send.
bool acknowledgeTransmission(CATCSubscription& subscription, CRadio& radio, CRadioTransmission& out);
// Every transmission waiting on the radio's inbound queue answered in turn, each readback
// pushed onto the outbound queue, until nothing is left to answer or no room to send.
void acknowledgeTransmissions(CATCSubscription& subscription, CRadio& radio);
