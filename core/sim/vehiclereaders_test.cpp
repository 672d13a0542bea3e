// The vehicle's instrument readers as the flight-data bar reads them, and the checklist's
// cockpit message that brings a panel's gauge into view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/models/exteriorcamera.h"
#include "core/models/interiorcamera.h"
#include "core/models/testing/model_testing.h"
#include "core/object/eventmsg.h"
#include "core/sim/overlayreadings.h"
#include "core/sim/testing/cockpit_testing.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleparts.h"
#include "support/tag.h"

namespace {

// Engine 1 turns at 2,350 rpm.
class TurningEngines : public CVehiclePart {
public:
    int engineCount() const override { return 1; }
    // Any index but 1 gives 0, so the 2350 expected below also shows that the reader asks for
    // engine 1.
    double engineSpeed(int n) const override { return n == 1 ? 2350.0 : 0.0; }
};

// The gauge the cockpit was asked to bring into view.
class CentringCockpit : public CQuietCockpit {
public:
    void centreOnGauge(const char* gaugeId, int highlight) override {
        // The mark becomes part of the recorded text, so one string comparison covers both
        // arguments: "aspd" with a nonzero highlight is kept as "aspd marked".
        centred.push_back(std::string(gaugeId) + (highlight ? " marked" : ""));
    }
    std::vector<std::string> centred;
};

// Set by makeTestParts whenever a cockpit is made. The vehicle owns the part, so this pointer is
// good only while that vehicle lives.
CentringCockpit* madeCockpit = nullptr;

// A cockpit camera's panel entry with no neighbours.
std::string panelEntry(const char* id, bool main) {
    return std::string("<panl>\n<bgno>\n<id__>\n") + id + "\n<pnls>\nNONE\nNONE\nNONE\nNONE\n" + (main ? "<main>\n" : "") +
           "<endo>\n";
}

CVehiclePart* makeTestParts(std::uint32_t tag, CVehicle&) {
    if (tag == makeTag("engm")) return new TurningEngines;
    if (tag == makeTag("ckmg")) return madeCockpit = new CentringCockpit;
    return nullptr;
}

TEST(VehicleReaders, WithoutInstrumentsTheBarShowsTheVehiclesOwnStateAndEngineOnesSpeed) {
    ScopedVehiclePartMaker maker(makeTestParts);
    CVehicle turning("plan");
    readFromText(turning, "<bgno>\n<engm>\n<bgno>\n<endo>\n<endo>\n", "sveh");
    CVehicle bare("plan");
    // Starts from the vehicle's present position so that only the altitude changes.
    SPosition high = turning.position();
    high.altitude = 4500.0;
    turning.setPosition(high);
    // The bar labels the speed in knots: 168.9 ft/s ahead and 10 ft/s up is 100.18 kt and 600 ft/min.
    turning.setVelocityWorld(SVector{0.0, 10.0, 168.9});
    // With no instrument messages in the description, each reading falls back to the vehicle's
    // state. The speed is the length of the whole velocity, climb included: (0, 10, 168.9) is
    // about 169.2 ft/s before conversion. The vertical speed is 10 ft/s times 60.
    const SFlightDataReadings turningReadings = flightDataOf(&turning);
    EXPECT_DOUBLE_EQ(turningReadings.engineSpeed, 2350.0);
    EXPECT_DOUBLE_EQ(turningReadings.altitude, 4500.0);
    EXPECT_NEAR(turningReadings.speed, 100.18, 0.01);
    EXPECT_DOUBLE_EQ(turningReadings.verticalSpeed, 600.0);
    // No engine manager was read for this vehicle, so the fallback ends at 0 rather than at an
    // engine's speed.
    EXPECT_DOUBLE_EQ(flightDataOf(&bare).engineSpeed, 0.0);
    CWorldObject notAVehicle;
    EXPECT_DOUBLE_EQ(flightDataOf(&notAVehicle).altitude, 0.0);
}

// The systems' tachometer, which answers the vehicle's `mRpm` message.
class Tachometer : public CEventHandler {
public:
    // Any other id or group returns 0 before the count, so asked counts only the questions that
    // were answered.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        if (id != makeTag("getd") || group != makeTag("tach")) return 0;
        ++asked;
        // Passing itself with the answer is what lets a later read without refresh go straight to
        // this instrument.
        message.answerReal(this, 1800.0);
        return 1;
    }
    int asked = 0;
};

class TachometerSystems : public CVehiclePart {
public:
    // The handler is a member of the part, so its address stays valid exactly as long as the part
    // does.
    CEventHandler* eventHandler() override { return &tachometer; }
    Tachometer tachometer;
};

TEST(VehicleReaders, AnInstrumentMessageIsAnsweredByTheSystemsAndThenByTheInstrumentAlone) {
    // The return type is spelled out because the conditional alone would make the lambda return
    // TachometerSystems*.
    ScopedVehiclePartMaker maker([](std::uint32_t tag, CVehicle&) -> CVehiclePart* {
        return tag == makeTag("elec") ? new TachometerSystems : nullptr;
    });
    CVehicle vehicle("plan");
    // The description makes the systems and then the message, whose id 'getd' and group 'tach' are
    // the pair the tachometer accepts.
    readFromText(vehicle,
                 "<bgno>\n<elec>\n<bgno>\n<endo>\n<mRpm>\n<bgno>\n<id__>\n'getd'\n<grou>\n'tach'\n<type>\nVOID\n"
                 "<endo>\n<endo>\n",
                 "sveh");
    auto* systems = dynamic_cast<TachometerSystems*>(vehicle.systems());
    ASSERT_NE(systems, nullptr);
    // A refresh clears the responder, so the question goes through the vehicle's receiveMessage to
    // its systems.
    EXPECT_DOUBLE_EQ(vehicle.indicatedEngineSpeed(true), 1800.0);
    // Without a refresh the responder from the first read is kept and the message is sent directly
    // to it.
    EXPECT_DOUBLE_EQ(vehicle.indicatedEngineSpeed(false), 1800.0);
    // Two reads make two questions: the responder is remembered, the value is not.
    EXPECT_EQ(systems->tachometer.asked, 2);
    // The bar reads the instrument, not the engines.
    EXPECT_DOUBLE_EQ(flightDataOf(&vehicle).engineSpeed, 1800.0);
}

TEST(VehicleReaders, ACheckItemsCockpitMessageCentresItsGaugeOnlyInTheCockpitView) {
    // The camera classes have to be registered before the description is read, since its camera
    // entries name them by tag.
    ScopedModelRegistry registry;
    registry.add(category::came, makeTag("cock"), &newObject<CCockpitCam>);
    registry.add(category::came, makeTag("spot"), &newObject<CSpotCam>);
    ScopedVehiclePartMaker maker(makeTestParts);
    // Cleared first so that the check after reading proves this description made the cockpit.
    madeCockpit = nullptr;
    CVehicle vehicle("plan");
    readFromText(vehicle,
                 "<bgno>\n<cmgr>\n<bgno>\n<came>\ncock\n<bgno>\n" +
                     panelEntry("frnt", true) + panelEntry("left", false) +
                     "<endo>\n<came>\nspot\n<bgno>\n<endo>\n<endo>\n<ckmg>\n<bgno>\n<endo>\n<endo>\n",
                 "sveh");
    ASSERT_NE(madeCockpit, nullptr);
    auto* camera = dynamic_cast<CCockpitCam*>(vehicle.findCamera(makeTag("cock"), 0));
    ASSERT_NE(camera, nullptr);
    // With value 0 in the cockpit view, the panel moves from 'frnt' to 'left' and the gauge is
    // marked. Value 1 is still answered with 1 but moves nothing. From the spot camera the answer
    // is 0 and the cockpit camera keeps 'frnt'.
    const struct {
        const char* camera;
        int value;
        int answer;
        std::uint32_t panel;
        std::vector<std::string> centred;
    } cases[] = {
        {"cock", 0, 1, makeTag("left"), {"aspd marked"}},
        {"cock", 1, 1, makeTag("frnt"), {}},  // the end of a run: nothing to show
        {"spot", 0, 0, makeTag("frnt"), {}},
    };
    for (const auto& c : cases) {
        // All cases share one vehicle, so the view, the panel and the record are set anew each
        // time; otherwise the 'left' of the first case would carry into the second.
        vehicle.getCameraManager()->selectCameraByTag(makeTag(c.camera));
        camera->selectPanel(makeTag("frnt"));
        madeCockpit->centred.clear();
        EventMessage message(&vehicle);
        message.setIntValue(c.value);
        // The data tag carries the panel to turn to and the unit carries the gauge to centre.
        message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("left")));
        message.setAddressPart(kAddressUnit, static_cast<std::int32_t>(makeTag("aspd")));
        EXPECT_EQ(vehicle.receiveMessage(makeTag("aCam"), makeTag("cock"), message), c.answer) << c.camera;
        EXPECT_EQ(madeCockpit->centred, c.centred) << c.camera << " " << c.value;
        // Stops the test before the next line would dereference a null entry.
        ASSERT_NE(camera->currentEntry(), nullptr);
        EXPECT_EQ(camera->currentEntry()->panelId, c.panel) << c.camera << " " << c.value;
    }
}

}  // namespace
