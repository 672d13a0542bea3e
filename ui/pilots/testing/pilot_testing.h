// Test support for the AI pilots: a scripted goal, a class registry that makes the pilot goals
// by tag, and a small world: two airports with ATC sites (XZVA with runway 09/27, XZKR 60 nm
// east), an airplane with COM 1 and its autopilot command set, and a frame step.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/airport/runway.h"
#include "core/base/testing/streamtext.h"
#include "core/flight/airplane.h"
#include "core/navdb/comm.h"
#include "core/navdb/navdata.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/radio/airplanecontrol.h"
#include "core/radio/airwaves.h"
#include "core/radio/commradio.h"
#include "core/radio/radiomanager.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/testing/situation_testing.h"
#include "support/stringsb.h"
#include "support/tag.h"
#include "ui/atc/atcmanager.h"
#include "ui/atc/atcsite.h"
#include "ui/pilots/aipilot.h"
#include "ui/pilots/approachgoals.h"
#include "ui/pilots/arrivegoal.h"
#include "ui/pilots/cruisegoals.h"
#include "ui/pilots/departgoals.h"
#include "ui/pilots/landonactive.h"
#include "ui/pilots/pilotlanding.h"
#include "ui/pilots/pilotradio.h"
#include "ui/pilots/taxigoals.h"

namespace pilottesting {

// A goal whose next status the test sets; it counts its updates (streamed under `upds`, so a
// reloaded tree shows which goal it was).
class CScriptedPilotGoal : public CPilotGoal {
public:
    std::uint32_t getTag() const override { return makeTag("scpg"); }
    const char* getName() const override { return "Scripted"; }
    void update() override {
        CPilotGoal::update();
        ++updates;
        if (status == kRunning) status = nextStatus;
    }
    int handleTag(const char* tagText, CStream& stream) override {
        if (makeTag(tagText) == makeTag("upds")) {
            stream.readInt(updates);
            return kHandled;
        }
        return CPilotGoal::handleTag(tagText, stream);
    }
    void writeBody(CStream& stream) override {
        CPilotGoal::writeBody(stream);
        stream.writeTag("upds", "");
        stream.writeInt(updates);
    }
    std::int32_t nextStatus = kRunning;
    std::int32_t updates = 0;
};

// Every pilot goal class the program writes, in family `plgl`, plus the scripted goal.
inline void registerPilotGoals(CZylInstance& registry) {
    registry.registerClass(category::plgl, makeTag("scpg"), &newObjectAs<CPilotGoal, CScriptedPilotGoal>);
    registry.registerClass(category::plgl, makeTag("tran"), &newObjectAs<CPilotGoal, CPilotTransmitWaitAck>);
    registry.registerClass(category::plgl, makeTag("arrv"), &newObjectAs<CPilotGoal, CPilotArrive>);
    registry.registerClass(category::plgl, makeTag("vfrl"), &newObjectAs<CPilotGoal, CPilotVFRLand>);
    registry.registerClass(category::plgl, makeTag("ifrl"), &newObjectAs<CPilotGoal, CPilotIFRLand>);
    registry.registerClass(category::plgl, makeTag("ifra"), &newObjectAs<CPilotGoal, CPilotIFRApproach>);
    registry.registerClass(category::plgl, makeTag("vfra"), &newObjectAs<CPilotGoal, CPilotVFRApproach>);
    registry.registerClass(category::plgl, makeTag("flyt"), &newObjectAs<CPilotGoal, CPilotFlyTo>);
    registry.registerClass(category::plgl, makeTag("dprt"), &newObjectAs<CPilotGoal, CPilotDepart>);
    registry.registerClass(category::plgl, makeTag("tkof"), &newObjectAs<CPilotGoal, CPilotTakeoff>);
    registry.registerClass(category::plgl, makeTag("txtk"), &newObjectAs<CPilotGoal, CPilotTaxiToTakeoff>);
    registry.registerClass(category::plgl, makeTag("txpk"), &newObjectAs<CPilotGoal, CPilotTaxiToParking>);
    registry.registerClass(category::plgl, makeTag("txsg"), &newObjectAs<CPilotGoal, CPilotTaxiViaSegments>);
    registry.registerClass(category::plgl, makeTag("dead"), &newObjectAs<CPilotGoal, CPilotDeadReckon>);
    registry.registerClass(category::plgl, makeTag("seng"), &newObjectAs<CPilotGoal, CPilotStartEngines>);
    registry.registerClass(category::plgl, makeTag("txoc"), &newObjectAs<CPilotGoal, CPilotTaxiOnCourse>);
    registry.registerClass(category::plgl, makeTag("txtc"), &newObjectAs<CPilotGoal, CPilotTaxiToCourse>);
    registry.registerClass(category::plgl, makeTag("land"), &newObjectAs<CPilotGoal, CPilotLandOnActive>);
}

class ScopedPilotRegistry {
public:
    ScopedPilotRegistry() : previous_(gZylInstance) {
        registerPilotGoals(registry_);
        gZylInstance = &registry_;
    }
    ~ScopedPilotRegistry() { gZylInstance = previous_; }
    ScopedPilotRegistry(const ScopedPilotRegistry&) = delete;
    ScopedPilotRegistry& operator=(const ScopedPilotRegistry&) = delete;

private:
    CZylInstance registry_;
    CZylInstance* previous_;
};

// An airplane whose ground contact the test sets.
class CPilotTestPlane : public CAirplane {
public:
    bool isOnGround() const override { return onGround; }
    void setAIFlown(bool on) { aiPilotOn_ = on ? 1 : 0; }
    bool onGround = true;
};

inline constexpr float kPilotFrame = 0.5f;
inline constexpr double kFeetPerMile = 6076.0;
inline const SPosition kDepartureField = makePosition(36000.0, 0.0, 0.0);

// A point east and north of XZVA's runway threshold 09, in feet, at a height.
inline SPosition fieldPoint(double east, double north, double up = 0.0) {
    return addVector(kDepartureField, SVector(east, up, north));
}

// The world every pilot test flies in, with the pilot goals' registry. The airplane has COM 1
// (on, unit 1) and `apAI`; the vehicle makes `pilt` as the program does.
class PilotWorld {
    ScopedSituation world_;
    CNavDataManager navData_;
    CNavDataManager* previousData_ = gDBCache;
    CATCManager manager_;
    CATCManager* previousManager_ = atcManager;
    CATCRadioLink radioLink_;
    CRadioATCLink* previousLink_ = setRadioATCLink(&radioLink_);
    // After the situation, which brings a registry of its own.
    ScopedPilotRegistry registry_;

public:
    PilotWorld() {
        world_.world().frameSeconds = kPilotFrame;
        gDBCache = &navData_;
        atcManager = &manager_;
        departure = makeAirport("XZVA", kDepartureField);
        destination = makeAirport("XZKR", fieldPoint(60.0 * kFeetPerMile, 0.0));
        departureSite = addSite(*departure);
        destinationSite = addSite(*destination);
        ScopedVehiclePartMaker maker([](std::uint32_t tag, CVehicle& v) -> CVehiclePart* {
            if (tag == makeTag("rdmn")) return makeRadioManagerPart(tag, v);
            if (tag == makeTag("apAI")) return new CAirplaneControl;
            return makeAIPilotPart(tag, v);
        });
        readFromText(plane, "<bgno>\n<rdmn>\n<bgno>\n<endo>\n<apAI>\n<bgno>\n<endo>\n<endo>\n", "sveh");
        plane.setAircraftId("ZYL2");
        plane.setPosition(fieldPoint(500.0, -300.0));
        plane.setAnimatedMode();
        com1 = std::make_unique<CCommRadio>(&plane, makeTag("comm"));
        readFromText(*com1, "<bgno>\n<uNum>\n1\n<endo>\n", "sveh");
        com1->setActive(1);
        radioManagerOf(&plane)->addRadio(com1.get());
    }
    ~PilotWorld() {
        plane.releaseAIPilot();
        com1.reset();
        manager_.sites.clear();
        setRadioATCLink(previousLink_);
        atcManager = previousManager_;
        gDBCache = previousData_;
        clearFrequencySpectrum();
    }
    PilotWorld(const PilotWorld&) = delete;
    PilotWorld& operator=(const PilotWorld&) = delete;

    // A new pilot of the test's own flying the plane from XZVA to XZKR.
    std::unique_ptr<CAIPilot> routedPilot() {
        auto pilot = std::make_unique<CAIPilot>();
        pilot->setRoute(&plane, departure, destination);
        return pilot;
    }
    // The vehicle's own pilot read from a description, as a `pilt` part.
    CAIPilot* describedPilot(const std::string& body = "<bgno>\n<strt>\nXZVA\n<end_>\nXZKR\n<endo>\n") {
        ScopedVehiclePartMaker maker([](std::uint32_t tag, CVehicle& v) -> CVehiclePart* {
            return makeAIPilotPart(tag, v);
        });
        readFromText(plane, "<bgno>\n<pilt>\n" + body + "<endo>\n", "sveh");
        auto* part = dynamic_cast<CAIPilotPart*>(plane.aiPilotPart());
        return part ? &part->pilot() : nullptr;
    }
    // One frame of the given length for the pilot: the spectrum moves on after it.
    void frame(CPilotGoal& goal, float seconds = kPilotFrame) {
        world_.world().frameSeconds = seconds;
        goal.update();
        advanceTransmissions(seconds);
    }
    // A comm record of XZVA's (type bits, frequency in MHz), owned by the airport.
    CComm& addComm(std::uint32_t type, double mhz) {
        auto* comm = new CComm;
        comm->flags = type;
        comm->airportKey = departure->key;
        comm->frequencies[0].setMHz(mhz);
        comm->position = departure->position();
        departure->comms.append(comm);
        return *comm;
    }

    CSituation& situation() { return world_.world(); }
    CATCManager& atc() { return manager_; }

    CAirport* departure = nullptr;    // in the navigation data
    CAirport* destination = nullptr;  // in the navigation data
    CATCSite* departureSite = nullptr;
    CATCSite* destinationSite = nullptr;
    CPilotTestPlane plane;
    std::unique_ptr<CCommRadio> com1;
    ScopedFlightEvents events;

private:
    CAirport* makeAirport(const char* key, const SPosition& at) {
        auto* airport = new CAirport;
        airport->key = key;
        airport->facilityId = key;
        airport->setPosition(at);
        // The box: 1,000 ft around the runway.
        const SPosition sw = addVector(at, SVector(-1000.0, 0.0, -1000.0));
        airport->southWest = sw;
        airport->northEast = sw;
        airport->extendBounds(sw, addVector(at, SVector(5000.0, 0.0, 1000.0)));
        auto* runway = new CRunway(airport);
        runway->base.id = "09";
        runway->base.trueHeading = 90.0;
        runway->recip.id = "27";
        runway->recip.trueHeading = 270.0;
        runway->base.pos = at;
        runway->recip.pos = addVector(at, SVector(4000.0, 0.0, 0.0));
        runway->length = 4000.0f;
        runway->width = 100.0f;
        runway->afterRead();
        airport->addRunway(runway);
        navData_.airports.append(airport);
        return airport;
    }
    CATCSite* addSite(CAirport& airport) {
        auto site = std::make_unique<CATCSite>();
        site->airportKey = airport.key;
        site->airport = airport.retain();
        site->activeRunway = airport.runways.at(1);
        site->activeEnd = &site->activeRunway->base;
        site->manager = &manager_;
        manager_.sites.push_back(std::move(site));
        return manager_.sites.back().get();
    }
};

}  // namespace pilottesting
