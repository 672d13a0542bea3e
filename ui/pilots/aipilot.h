// The root goal of one AI aircraft: it flies between two airports without end (start engines,
// depart, fly to the destination, arrive, wait on the ground, swap the airports, depart).
#pragma once
#include "support/stringsb.h"
#include "ui/pilots/pilotgoal.h"

class CAIPilot : public CPilotGoal {
public:
    CAIPilot() = default;
    ~CAIPilot() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    std::uint32_t getTag() const override;
    void update() override;
    const char* getName() const override;
    void describe(StringList& list, int depth) const override;

    // The description path: a new flight info for the vehicle; the airports come from
    // resolveRoute.
    virtual void attachToVehicle(CVehicle* vehicle);
    // The traffic path: the vehicle flies from one airport to the other.
    virtual void setRoute(CVehicle* vehicle, CAirport* departure, CAirport* destination);
    // Writes the pilot's lines through debugPrintf.
    virtual void dump() const;
    // Turns the stream's airport keys into airports and sites; finds COM 1 again.
    virtual void resolveRoute();

    float delayTimer = 60.0f;
    StringSB originKey;
    StringSB destinationKey;
};
