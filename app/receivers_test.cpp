// The trainer's radios on the program's own data: powered and tuned from the default flight
// to the valley's stations, and the audio panel's marker lamps down the IZVA 24 approach.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/partmakers.h"
#include "app/testing/program_data_testing.h"
#include "core/base/framestep.h"
#include "core/flight/airplane.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/object/eventmsg.h"
#include "core/radio/adf.h"
#include "core/radio/audiopanel.h"
#include "core/radio/navradio.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/airport.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globe.h"

namespace {

class TrainerReceivers : public ProgramDataFlight {
protected:
    TrainerReceivers() : ProgramDataFlight({"world", "database", "models", "art"}) {}
    // The vehicle makes its systems and its radio manager as the program has it do.
    void SetUp() override {
        installVehicleParts();
        previousFrameStep_ = frameStep;
        frameStep = 65536 / 60;  // the systems' step: the fixed 1/60 s frame
        ProgramDataFlight::SetUp();
    }
    void TearDown() override {
        ProgramDataFlight::TearDown();
        removeVehicleParts();
        frameStep = previousFrameStep_;
    }

    void fly() {
        flyDefaultSituationWithNavigation();
        user = userVehicle();
        auto* plane = dynamic_cast<CAirplane*>(user);
        if (!plane) return;
        // The pilot switches the master on: the radio bus hangs on the master's bus.
        EventMessage master(plane);
        master.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("st8t")));
        master.setIntValue(1);
        master.send(kMessageSetData, makeTag("mstr"), 0);
        for (int i = 0; i < 60; ++i) {
            plane->readControls();
            plane->beforeSimulate();
            plane->simulateFrameFor(1.0 / 60.0);
            plane->afterSimulate();
        }
    }

    // The identifier of the station a radio answers to `getd navd`.
    static std::string stationOf(CRadio& radio) {
        EventMessage get;
        get.group = radio.unitId();
        get.setAddressPart(kAddressUnit, radio.unitNumber());
        get.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("navd")));
        radio.receiveMessage(kMessageGetData, get.group, get);
        void* answer = nullptr;
        if (!get.getVoidPointer(answer) || !answer) return "";
        const auto* station = static_cast<const CBasicNavaid*>(answer);
        if (const auto* navaid = dynamic_cast<const CNavaid*>(station)) return navaid->identifier.text();
        if (const auto* ils = dynamic_cast<const CILS*>(station)) return ils->identifier.text();
        return station->key.text();
    }

    CVehicle* user = nullptr;
    std::int32_t previousFrameStep_ = 0;
};

TEST_F(TrainerReceivers, ArePoweredAndTunedToTheValleysStationsFromTheDefaultFlight) {
    fly();
    ASSERT_NE(user, nullptr);
    // The tuning itself is the default flight's (TrainerRadios); here the master powers them.
    struct {
        std::uint32_t kind;
        int unit;
        const char* station;  // in the air, where each can be received
    } cases[] = {
        {radiokind::kCom, 1, nullptr},        {radiokind::kCom, 2, nullptr}, {radiokind::kNav, 1, "IZVA"},
        {radiokind::kNav, 2, "ZLV"},          {radiokind::kADF, 1, "ZV"},    {radiokind::kTransponder, 1, nullptr},
        {radiokind::kAudioPanel, 1, nullptr},
    };
    for (const auto& c : cases) {
        CRadio* radio = findRadioByKind(user, c.kind, c.unit);
        ASSERT_NE(radio, nullptr) << c.kind << " " << c.unit;
        EXPECT_TRUE(radio->isPowered()) << c.kind << " " << c.unit;
    }
    // ZLV stands above the field 8 nm away, out of sight on the runway: up the approach, 2 nm
    // from where the radios last looked, at 3,000 ft, every station is received.
    auto* plane = dynamic_cast<CAirplane*>(user);
    ASSERT_NE(plane, nullptr);
    SPosition up = plane->position();
    up.setFromCourseDistance(plane->position(), 2.0 * 6076.0, 62.0 * M_PI / 180.0);
    up.altitude = 3000.0;
    plane->setPosition(up);
    // The KX 155 (COM 2 and NAV 2) looks again at its half-second update.
    for (int frame = 0; frame < 40; ++frame) {
        plane->readControls();
        plane->beforeSimulate();
        plane->simulateFrameFor(1.0 / 60.0);
        plane->afterSimulate();
    }
    for (const auto& c : cases)
        if (c.station) {
            EXPECT_EQ(stationOf(*findRadioByKind(user, c.kind, c.unit)), c.station);
        }
}

TEST_F(TrainerReceivers, TheAudioPanelReceivesTheOuterThenTheMiddleMarkerDownTheApproach) {
    fly();
    ASSERT_NE(user, nullptr);
    auto* panel = dynamic_cast<CAudioPanelRadio*>(findRadioByKind(user, radiokind::kAudioPanel, 1));
    ASSERT_NE(panel, nullptr);
    CAirport* valley = gDBCache->findAirportByKey("XZVA", 0);
    ASSERT_NE(valley, nullptr);
    const CRunway* runway = valley->longestRunway;
    ASSERT_NE(runway, nullptr);
    ASSERT_STREQ(runway->recip.id.text(), "24");
    const SPosition threshold = runway->recip.lineUpPosition();
    const double inbound = runway->recip.trueHeading * M_PI / 180.0;
    valley->release();

    // From 6 nm out to the threshold on a 3-degree path, a step of 300 ft.
    std::vector<std::string> heard;
    for (double out = 6.0 * 6076.0; out > 0.0; out -= 300.0) {
        SPosition at;
        at.setFromCourseDistance(threshold, out, inbound + M_PI);
        at.altitude = globeGroundAltitude(at) + 50.0 + out * std::tan(3.0 * M_PI / 180.0);
        user->setPosition(at);
        panel->updateMarkers();
        const char* lamp = panel->light(CAudioPanelRadio::kOuterMarker)    ? "outer"
                           : panel->light(CAudioPanelRadio::kMiddleMarker) ? "middle"
                           : panel->light(CAudioPanelRadio::kInnerMarker)  ? "inner"
                                                                           : "";
        if (*lamp && (heard.empty() || heard.back() != lamp)) heard.push_back(lamp);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"outer", "middle"}));
}

}  // namespace
