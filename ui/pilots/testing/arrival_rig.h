// Test support for the arrival goals: an airplane whose place, heading and speed the test sets
// and whose command set keeps the last target of each hold, a destination site with a
// north-facing runway, a COM 1 radio and a subscription, all joined in one flight info.
#pragma once
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/airport/runway.h"
#include "core/base/testing/streamtext.h"
#include "core/math/units.h"
#include "core/navdb/comm.h"
#include "core/radio/airplanecontrol.h"
#include "core/radio/commradio.h"
#include "core/radio/testing/ap_airplane.h"
#include "core/sim/airport.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicleinfo.h"
#include "ui/atc/atcsite.h"
#include "ui/atc/atcsubscription.h"
#include "ui/pilots/pilotgoal.h"

namespace arrivaltesting {

constexpr double kNm = 6076.0;
constexpr double kElevation = 500.0;
constexpr double kRunwayLength = 5000.0;
constexpr double kFeetPerArcsecond = 6076.0 / 60.0;

class RecordingControl : public CAirplaneControl {
public:
    void holdSpeed(double v) override { speed = v; }
    void holdHeading(double v) override { heading = v; }
    void holdAltitude(double v) override {
        altitude = v;
        verticalRate.reset();
    }
    void holdVerticalRate(double v) override {
        verticalRate = v;
        altitude.reset();
    }
    void steerLateralBeam(const CSegment& segment) override { beamHeading = segment.polar.heading; }
    void disengageAll() override { released = true; }
    double indicatedFromTrue(double v) const override { return v; }

    std::optional<double> speed, heading, altitude, verticalRate, beamHeading;
    bool released = false;
};

class ArrivalPlane : public CApTestAirplane {
public:
    ArrivalPlane() {
        control = new RecordingControl;
        airplaneControl_ = control;  // the airplane deletes it
        setSpeeds(80.0, 110.0, 200.0);
    }
    void configure(int preset) override { configurations.push_back(preset); }
    void setTrueAirspeed(double v) { airspeed_ = v; }
    void setGroundHold(int flag) override { groundHold = flag; }
    double groundElevation() override { return groundHeight_; }

    RecordingControl* control;
    std::vector<int> configurations;
    int groundHold = 0;
};

class ArrivalSite : public CATCSite {
public:
    ~ArrivalSite() override { subscriptions.clear(); }
};

class ArrivalRig {
public:
    ArrivalRig() {
        world.world().frameSeconds = 1.0f;
        auto* airport = new CAirport;  // released by the site
        airport->key = "XZKR";
        airport->elevation = static_cast<std::int32_t>(kElevation);
        threshold = makePosition(36000.0, 0.0, kElevation);
        airport->setPosition(threshold);
        runway = new CRunway(airport);  // owned by the airport
        runway->length = static_cast<float>(kRunwayLength);
        runway->width = 100.0f;
        runway->elevation = static_cast<float>(kElevation);
        runway->base.id = "36";
        runway->base.trueHeading = 0.0;
        runway->base.pos = threshold;
        runway->recip.id = "18";
        runway->recip.trueHeading = 180.0;
        runway->recip.pos = makePosition(36000.0 + kRunwayLength / kFeetPerArcsecond, 0.0, kElevation);
        airport->runways.append(runway);
        site.airport = airport;
        site.airportKey = "XZKR";
        site.activeRunway = runway;
        site.activeEnd = &runway->base;

        subscription.site = &site;
        subscription.subscriber = &plane;
        site.subscriptions.push_back(&subscription);

        info.vehicle = &plane;
        info.comRadio = &radio;
        info.subscription = &subscription;
        info.destinationSite = info.currentSite = &site;
        info.destinationAirport = airport;
        info.departureAirport = airport;
        placeAt(20.0, 0.0, 3000.0);
    }
    ~ArrivalRig() {
        // The airports belong to the site here, not to the flight info.
        info.departureAirport = info.destinationAirport = nullptr;
        subscription.subscriber = nullptr;
        plane.setVehicleInfo(nullptr);
    }
    ArrivalRig(const ArrivalRig&) = delete;
    ArrivalRig& operator=(const ArrivalRig&) = delete;

    // Nautical miles south of the threshold (on the final's side) and east of the centreline.
    void placeAt(double southNm, double eastNm, double altitude) {
        SPosition at = makePosition(threshold.latitude - southNm * kNm / kFeetPerArcsecond,
                                    eastNm * kNm / kFeetPerArcsecond, altitude);
        plane.setPlace(at);
    }
    void addComm(std::uint32_t type, double mhz) {
        auto* comm = new CComm;
        comm->flags = type;
        comm->frequencies[0] = CFreq(mhz, 1);
        site.airport->comms.append(comm);
    }
    void setClassification(int value) {
        readFromText(vehicleInfo, "<bgno>\n<CLAS>\n" + std::to_string(value) + "\n<endo>\n");
        plane.setVehicleInfo(&vehicleInfo);
    }
    // A controller message received on COM 1; a readback id of -1 asks for none.
    void hear(std::initializer_list<const char*> tags, int readback = -1) {
        CRadioTransmission message;
        for (const char* tag : tags) {
            SRadioPhrase& phrase = message.phrases[message.phraseCount++];
            std::memcpy(phrase.tag, tag, 4);
            phrase.readbackPhrase = readback;
        }
        radio.incomingQueue().push(message);
    }
    // The first phrases of what COM 1 has queued to say, oldest first, the queue emptied.
    std::vector<int> said() {
        std::vector<int> ids;
        CRadioTransmission message;
        while (!radio.outgoingQueue().isEmpty()) {
            radio.outgoingQueue().pop(message);
            if (message.phraseCount > 0) ids.push_back(message.phrases[0].phrase);
        }
        return ids;
    }
    void run(CPilotGoal& goal, int frames) {
        for (int i = 0; i < frames && goal.status == CPilotGoal::kRunning; ++i) goal.update();
    }

    ScopedSituation world;
    SPosition threshold;
    CRunway* runway = nullptr;
    ArrivalSite site;
    ArrivalPlane plane;
    CCommRadio radio;
    CATCSubscription subscription;
    CVehicleInfo vehicleInfo;
    CFlightInfo info;
};

}  // namespace arrivaltesting
