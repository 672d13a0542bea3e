// The sample airplane's control subsystems reach the airplane when its systems connect.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/partmakers.h"
#include "app/registrations.h"
#include "core/base/testing/streamtext.h"
#include "core/flight/airplane.h"
#include "core/input/testing/input_testing.h"
#include "core/object/eventmsg.h"
#include "core/sim/flightevents.h"
#include "core/sim/sim.h"
#include "core/radio/autopilotpanel.h"
#include "core/sim/testing/object_testing.h"
#include "core/subsystems/aerocontrol.h"
#include "core/flight/wing.h"
#include "core/subsystems/flapcontrol.h"
#include "core/subsystems/lights.h"
#include "core/subsystems/monitors.h"
#include "core/subsystems/subsystem.h"
#include "core/weather/testing/star_testing.h"
#include "platform/random.h"
#include "app/testing/program_data_testing.h"
#include "wincore/testing/joystick_manager.h"

namespace {

class SampleControls : public ::testing::Test {
protected:
    ScopedTempCurrentFolder folder_;
    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
    CEventManager events_;
    CEventManager* previousEvents_ = nullptr;
    CAirplane* plane = nullptr;

    void SetUp() override {
        namespace fs = std::filesystem;
        for (const char* folder : {"world", "models", "art"})
            fs::copy(fs::path(ZYL_PROGRAM_DIR) / folder, folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        placeStarCatalogue();
        platform::seedRandom(1);
        previousEvents_ = eventManager;
        eventManager = &events_;
        installVehicleParts();
        installRegistrations();
        startSituation();
        ASSERT_NE(situation, nullptr);
        flyDefaultSituation();
        plane = dynamic_cast<CAirplane*>(userVehicle());
        ASSERT_NE(plane, nullptr);
    }
    void TearDown() override {
        stopSituation();
        removeVehicleParts();
        eventManager = previousEvents_;
    }
};

TEST_F(SampleControls, EachControlOfTheSampleIsKeptInTheSlotOfItsClass) {
    using R = CAeroControlAccess;
    EXPECT_NE(dynamic_cast<CElevatorControl*>(plane->control(R::kElevator)), nullptr);
    EXPECT_NE(dynamic_cast<CAileronControl*>(plane->control(R::kAileron)), nullptr);
    EXPECT_NE(dynamic_cast<CRudderControl*>(plane->control(R::kRudder)), nullptr);
    EXPECT_NE(dynamic_cast<CElevatorTrimControl*>(plane->control(R::kElevatorTrim)), nullptr);
    EXPECT_NE(dynamic_cast<CFlapControl*>(plane->control(R::kFlap)), nullptr);
    EXPECT_NE(dynamic_cast<CStallWarning*>(plane->control(R::kStallWarning)), nullptr);
    ASSERT_NE(plane->control(R::kLandingLight), nullptr);
    EXPECT_EQ(plane->control(R::kLandingLight)->unitId(), makeTag("lndl"));
    // The sample has no such controls: their slots stay empty rather than taking another.
    for (int role : {R::kAileronTrim, R::kRudderTrim, R::kHighLift, R::kGear, R::kGearWarning})
        EXPECT_EQ(plane->control(role), nullptr) << role;
}

// The trainer's stall warning reads its left inner wing, and its exterior lights reach the
// trainer's light manager.
TEST_F(SampleControls, TheStallWarningReadsTheWingAndTheBulbsTheLightManager) {
    CAeroBase* wing = plane->findWingSection("Left Inner Wing");
    ASSERT_NE(wing, nullptr);
    plane->setForwardSpeed(100.0);
    float level = -1.0f;
    wing->angleOfAttack = 0.0f;
    EXPECT_FALSE(plane->stallWarningLevel(level));
    EXPECT_EQ(level, 0.0f);
    wing->angleOfAttack = 0.85f * wing->stallAngle();  // halfway from 0.7 of the stall angle to it
    EXPECT_TRUE(plane->stallWarningLevel(level));
    EXPECT_NEAR(level, 0.5f, 1e-3f);
    ASSERT_NE(plane->lightManager(), nullptr);
    for (const char* id : {"NAVL", "NAVR", "NAVT", "BCON", "LAND"}) {
        EventMessage m;
        m.group = makeTag(id);
        m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("st8t")));
        plane->forwardMessage(kMessageGetData, m.group, m);
        auto* bulb = dynamic_cast<CExteriorLight*>(m.responder);
        ASSERT_NE(bulb, nullptr) << id;
        EXPECT_EQ(bulb->lightManager, plane->lightManager()) << id;
    }
}

// The manager's object that follows the panel's `atop` tag, its lines without indentation.
std::string autopilotSection(const std::string& text) {
    std::istringstream in(text.substr(text.find("<atop>")));
    std::string out, line;
    int depth = 0;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line.erase(0, line.find_first_not_of('\t'));
        out += line + '\n';
        if (line.rfind("<bgno>", 0) == 0) ++depth;
        if (line.rfind("<endo>", 0) == 0 && --depth == 0) break;
    }
    return out;
}

// The trainer's autopilot panel is the airplane's, with the modes it enables and the modules
// its manager flies, which it writes back as it read them.
TEST_F(SampleControls, TheAutopilotPanelTakesItsSlotWithItsModesAndModules) {
    auto* panel = dynamic_cast<CAutopilotPanel*>(plane->control(CAeroControlAccess::kAutopilotPanel));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->unitNumber(), 1);
    for (const char* tag : {"hMod", "vMod"}) {
        EventMessage m;
        m.group = makeTag("AXIS");
        m.dataType = msgtype::intType;
        m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(tag)));
        ASSERT_EQ(panel->receiveMessage(kMessageGetData, m.group, m), 1) << tag;
        EXPECT_EQ(m.intValue(), 1) << tag;
    }
    for (const char* tag : {"ayaw", "ahdg", "apit", "avrh", "aalt", "albs", "avbs", "aspd"})
        EXPECT_TRUE(panel->manager().findModule(makeTag(tag))) << tag;
    std::ifstream file(std::string(ZYL_PROGRAM_DIR) + "/world/zylhawk.amp", std::ios::binary);
    const std::string amp((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_NE(amp.find("<atop>"), std::string::npos);
    EXPECT_EQ(autopilotSection(writeToText(*panel)), autopilotSection(amp));
}

// The program's access puts the autopilot panel at unit 1 in the airplane's panel slot; a
// panel at another unit is no control of the airplane, and the first panel offered stays.
TEST(ProgramControlAccess, OnlyTheAutopilotPanelAtUnitOneTakesTheAirplanesPanelSlot) {
    installVehicleParts();
    CAutopilotPanel second, first, again;
    readFromText(second, "<bgno>\n<uNum>\n2\n<endo>\n");
    ASSERT_EQ(second.unitNumber(), 2);
    CAirplane plane;
    plane.associateSubsystem(&second);
    EXPECT_EQ(plane.control(CAeroControlAccess::kAutopilotPanel), nullptr);
    plane.associateSubsystem(&first);
    plane.associateSubsystem(&again);
    EXPECT_EQ(plane.control(CAeroControlAccess::kAutopilotPanel), &first);
    removeVehicleParts();
}

}  // namespace
