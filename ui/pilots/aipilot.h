// The root goal of one AI aircraft: it flies between two airports without end (start engines,
// depart, fly to the destination, arrive, wait on the ground, swap the airports, depart).
#pragma once
#include <memory>

#include "core/sim/vehicleparts.h"
#include "support/stringsb.h"
#include "ui/pilots/pilotgoal.h"

class CDebugTextTarget;

class CAIPilot : public CPilotGoal {
public:
    enum : std::int32_t {
        kPhaseDepart = 10,
        kPhaseFlyTo = 11,
        kPhaseArrive = 12,
        kPhaseDelay = 13,
        kPhaseStart = 14,
        kPhaseRadioCheck = 15,
        kPhaseDecide = 16,
    };
    static constexpr float kDelaySeconds = 60.0f;

    CAIPilot() = default;
    // Gives both sites back, then deletes the flight info (releasing both airports).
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

    // The same lines into a debug text writer.
    void dump(CDebugTextTarget& target) const;
    // The lines dump writes: who flies where, the flight plan's waypoints, the goal chain.
    void dumpLines(StringList& lines) const;

    float delayTimer = kDelaySeconds;
    StringSB originKey;
    StringSB destinationKey;

protected:
    int restartPhase() const override { return kPhaseStart; }

private:
    // COM 1 of the vehicle into the flight info; false (the pilot given up) without one.
    bool findComRadio();
    void releaseSites();
    void reverseFlight();
    void decide();
    void delayBeforeDeparture();
    void startDeparture();
};

// The vehicle's `pilt` part: it owns the pilot, reads and writes it, resolves its route when
// the vehicle is prepared, and runs it once a frame.
class CAIPilotPart : public CVehiclePart {
public:
    CAIPilotPart() = default;

    void readFrom(CStream& stream, int callHooks) override;
    int writeTo(CStream& stream, const char* beginComment, const char* endComment) override;
    void setVehicle(CVehicle* vehicle) override;
    void prepare() override;
    void step(double) override;
    // False once the pilot has ended (success or failure): the vehicle then deletes it.
    bool isKept() const override;
    void debugDump(CDebugTextTarget& target) override;

    CAIPilot& pilot() { return pilot_; }

private:
    CAIPilot pilot_;
};

// The maker's row for `pilt`: a new pilot part, null for any other tag.
CVehiclePart* makeAIPilotPart(std::uint32_t tag, CVehicle& vehicle);
