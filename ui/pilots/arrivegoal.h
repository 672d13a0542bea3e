// Arriving at the destination: approach, landing and the taxi to parking.
#pragma once
#include "support/tag.h"
#include "ui/pilots/pilotgoal.h"

class CPilotArrive : public CPilotGoal {
public:
    // The numbers do not follow the order of flight, which is cruise, choose approach, one of the
    // two approaches, land, landed, contact ground, wait for reply, taxi, done taxiing, wait for
    // handoff, done.
    enum : std::int32_t {
        kCruise = 0,
        kTaxiToParking = 12,
        kIFRApproach = 13,
        kLand = 10,
        kLanded = 15,
        kWaitForReply = 17,
        kDone = 18,
        kWaitForHandoff = 19,
        kContactGround = 20,
        kDoneTaxiing = 21,
        kVFRApproach = 22,
        kChooseApproach = 23,
    };

    std::uint32_t getTag() const override { return makeTag("arrv"); }
    const char* getName() const override { return "Arrive"; }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    // Also makes the destination the current site and clears `handedToGround`.
    void init(CFlightInfo* info) override;
    void update() override;

    // Set to 1 by "cgnd"; kLanded then goes on to ground even if the aircraft reads as airborne.
    std::int32_t handedToGround = 0;
    // 1 for a visual arrival, 0 for an instrument one. It stays 1 when cruise leads directly to
    // landing.
    std::int32_t vfr = 1;

protected:
    const char* phaseWord(int phaseValue) const override;

private:
    void listen();
    void cruise();
    void chooseApproach();
    void startLanding();
    void contactGround();
    void startTaxi();
    void freeRunway();
};
