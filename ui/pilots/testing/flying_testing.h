// Test support for the goals that fly: an airplane the test places and whose figures it
// chooses, with an autopilot command set that records what the goals ask of it, on a runway
// of an ATC site.
#pragma once

#include <string>
#include <vector>

#include "core/airport/runway.h"
#include "core/flight/airplane.h"
#include "core/math/units.h"
#include "core/navdb/comm.h"
#include "core/radio/airplanecontrol.h"
#include "core/radio/commradio.h"
#include "core/sim/airport.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicleparts.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/pilots/pilotgoal.h"

namespace flyingtesting {

// The last target of every hold, and which holds were asked for, in order.
class CRecordingControl : public CAirplaneControl {
public:
    void holdSpeed(double v) override { note("speed"), speed = v; }
    void holdAngleOfAttack(double a) override { note("aoa"), angleOfAttack = a; }
    void holdVerticalRate(double r) override { note("vertical"), verticalRate = r; }
    void holdHeading(double h) override { note("heading"), heading = h; }
    void holdAltitude(double a) override { note("altitude"), altitude = a; }
    void followSegment(const CSegment& s) override { note("beam"), beamCourse = s.polar.heading; }
    void steerGroundSegment(const CSegment& s) override { note("taxi"), taxiCourse = s.polar.heading; }
    void steerLateralBeam(const CSegment& s) override { note("lateral"), lateralCourse = s.polar.heading; }
    bool asked(const char* hold) const {
        for (const std::string& h : holds)
            if (h == hold) return true;
        return false;
    }

    std::vector<std::string> holds;
    double speed = -1.0, angleOfAttack = -1.0, verticalRate = -1.0, heading = -1.0, altitude = -1.0;
    double beamCourse = -1.0, taxiCourse = -1.0, lateralCourse = -1.0;

private:
    void note(const char* hold) { holds.emplace_back(hold); }
};

// Systems that record the procedures they are asked to run, and engines the test starts.
class CRecordingSystems : public CVehiclePart {
public:
    void runProcedure(const char* type) override { procedures.emplace_back(type); }
    std::vector<std::string> procedures;
};
// Struts that record the ground holds they are given.
class CRecordingStruts : public CVehiclePart {
public:
    void setGroundHold(int flag) override { holds.push_back(flag); }
    std::vector<int> holds;
};
class CTestEngines : public CVehiclePart {
public:
    bool allEnginesRunning() const override { return running; }
    bool running = false;
};

class CFlyingPlane : public CAirplane {
public:
    CFlyingPlane() {
        control = new CRecordingControl;
        airplaneControl_ = control;
        // 48 kt stall, 65 kt approach, 122 kt cruise, 720 ft/min, 8 degrees landing angle.
        stallSpeed_ = 48.0 * 1.689;
        approachSpeed_ = 65.0 * 1.689;
        maxCruiseSpeed_ = 122.0 * 1.689;
        bestClimbRate_ = 12.0;
        landingAoa_ = 8.0 * RADIANS_PER_DEGREE;
        struts = new CRecordingStruts;
        suspensionManager_ = struts;
    }
    bool isOnGround() const override { return onGround; }
    double groundElevation() override { return ground; }
    void configure(int code) override { configurations.push_back(code); }
    // Heading in radians from true north.
    void place(const SPosition& at, double heading) {
        position_ = at;
        angularPosition_.y = heading;
    }
    void setAirspeed(double v) { airspeed_ = v; }
    void giveSystems(CVehiclePart* systems) { systems_ = systems; }
    void giveEngines(CVehiclePart* engines) { engineManager_ = engines; }

    CRecordingControl* control;  // owned by the airplane
    CRecordingStruts* struts;    // owned by the airplane
    bool onGround = true;
    double ground = 0.0;
    std::vector<int> configurations;
};

class CFlyingSite : public CATCSite {
public:
    ~CFlyingSite() override { subscriptions.clear(); }
};

// A runway pointing north, 4000 by 100 ft, its active end the south one, at an airport 0 ft
// high; the airplane on it, COM 1 in it, the flight info over both.
class FlyingWorld {
public:
    FlyingWorld() {
        world.world().frameSeconds = 0.5f;
        runway.base.pos = makePosition(36000.0, 0.0, 0.0);
        runway.recip.pos = addVector(runway.base.pos, SVector(0.0, 0.0, 4000.0));
        runway.alongVector = SVector(0.0, 0.0, 1.0);
        runway.acrossUnit = SVector(1.0, 0.0, 0.0);
        runway.length = 4000.0f;
        runway.width = 100.0f;
        site.airport = new CAirport;
        site.airport->facilityId = "XZVA";
        site.activeRunway = &runway;
        site.activeEnd = &runway.base;
        info.vehicle = &plane;
        info.departureSite = &site;
        info.currentSite = &site;
        info.comRadio = &radio;
        subscription.subscribedRadio = &radio;  // COM 1's: readbacks go out on it
        placeAt(0.0, 0.0, 0.0, 0.0);
    }
    ~FlyingWorld() { site.runwayUser = nullptr; }

    void addComm(std::uint32_t flags, double mhz) {
        auto* comm = new CComm;
        comm->flags = flags;
        comm->frequencies[0].setMHz(mhz);
        site.airport->comms.append(comm);
    }
    // Feet east, up and north of the active threshold, heading in degrees.
    void placeAt(double east, double up, double north, double headingDegrees) {
        plane.place(addVector(runway.base.pos, SVector(east, up, north)), headingDegrees * RADIANS_PER_DEGREE);
    }
    // A controller's message to COM 1 with the phrases' tags; with `readback` the first one
    // wants an answer.
    void hear(std::vector<const char*> tags, bool readback = false) {
        CRadioTransmission message;
        for (const char* tag : tags) {
            SRadioPhrase& p = message.phrases[message.phraseCount++];
            p.phrase = 1;
            p.readbackPhrase = -1;
            std::snprintf(p.tag, sizeof p.tag, "%s", tag);
        }
        if (readback) message.phrases[0].readbackPhrase = 2;
        radio.incomingQueue().push(message);
    }

    ScopedSituation world;
    CRunway runway{nullptr};
    CFlyingSite site;
    CFlyingPlane plane;
    CCommRadio radio;
    CATCSubscription subscription;
    CFlightInfo info;
};

}  // namespace flyingtesting
