// The aircraft selection window on the program's own data: the trainer, its glass twin and the
// light twin in the default flight.
#include "ui/windows/setupaircraft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "app/partmakers.h"
#include "app/testing/program_data_testing.h"
#include "core/models/camera.h"
#include "core/navdb/flightplan.h"
#include "core/object/testing/alert_log.h"
#include "core/propulsion/enginemanager.h"
#include "core/sim/flightplanpart.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/sim/vehicleinfo.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

// The helpers tie two views of the same list together: `rows[r]` is the description behind table
// row r, so an index from rowOf can go straight to selectRow.
class SetupAircraft : public DefaultFlightWithParts {
protected:
    void TearDown() override {
        // The flag is global and one test sets it to 1. Resetting it here also covers a test that
        // an ASSERT ends early, so the next one starts from 0.
        alwaysCreateVehicle = 0;
        DefaultFlightWithParts::TearDown();
    }

    static CTableList* table(CUISetupAircraft& window) {
        // The cast gives null when the control is missing or is not a table. The first test
        // asserts this; the other helpers and tests use the result directly.
        return dynamic_cast<CTableList*>(window.findById(makeTag("crft")));
    }
    static std::string rowTexts(CUISetupAircraft& window) {
        std::string texts;
        for (int r = 0; r < table(window)->rowCount(); ++r)
            texts += std::string(table(window)->getCellText(r, 0)) + "|";
        return texts;
    }
    // The descriptions are counted from 1, so the loop runs up to and including count(). The make
    // must match exactly, and null comes back when none does, which callers check before use.
    static CVehicleInfo* infoNamed(const char* make) {
        for (std::uint32_t i = 1; i <= situation->vehicleInfos->count(); ++i)
            if (std::string(situation->vehicleInfos->at(i)->make().text()) == make)
                return situation->vehicleInfos->at(i);
        return nullptr;
    }
    // Gives -1 when the description is not listed, for instance when the class filter leaves it
    // out.
    static int rowOf(CUISetupAircraft& window, const CVehicleInfo* info) {
        for (std::size_t r = 0; r < window.rows.size(); ++r)
            if (window.rows[r] == info) return static_cast<int>(r);
        return -1;
    }
    // The window's passes until it goes; how many it took.
    static int passesUntilGone(CUISetupAircraft* window) {
        // The window goes during one of its own idle() calls, so a raw pointer could not tell when
        // to stop.
        SafePtr<CComponent> alive(window);
        int passes = 0;
        // The cap ends the loop for a window that never goes; a result of 20 can therefore mean it
        // is still there.
        while (alive && passes < 20) {
            window->idle();
            ++passes;
        }
        return passes;
    }
    // A description of another class whose make is empty.
    static void addUnnamedGlider() {
        std::ifstream in("world/zylhawk.nfo", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The line end is part of the search text, so a longer make that merely begins the same
        // way, such as the glass one's, does not match. Both line end styles are tried.
        const std::string make = "Zylvane Zylhawk\r\n", plainMake = "Zylvane Zylhawk\n";
        std::size_t at = text.find(make);
        const std::string& found = at != std::string::npos ? make : plainMake;
        if (at == std::string::npos) at = text.find(plainMake);
        // Only the name is cut and its line end stays, so the lines below keep their places. With
        // "\r\n" that is 17 - 2 = 15 characters, with "\n" 16 - 1 = 15.
        text.replace(at, found.size() - (found == make ? 2 : 1), "");
        const std::string clas = "<CLAS> -- Classification --";
        const std::size_t value = text.find_first_not_of("\r\n", text.find(clas) + clas.size());
        // One character is replaced, which expects a one-digit class: a value of 1 becomes 64.
        text.replace(value, 1, "64");
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the next line has it read by name.
        std::ofstream("world/glider.nfo", std::ios::binary) << text;
        situation->addVehicleInfo("glider.nfo");
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the desktop outlives
    // each window a test makes.
    ScopedDesktop screen_{640, 480};
};

TEST_F(SetupAircraft, TheFlownAircraftIsSelectedAndItsFileNamesAnAircraftWithoutMake) {
    addUnnamedGlider();
    auto* window = new CUISetupAircraft;
    ASSERT_NE(table(*window), nullptr);
    const int flown = rowOf(*window, userVehicle()->vehicleInfo());
    // Must stop the test here: -1 turned into size_t below would index far outside `rows`.
    ASSERT_GE(flown, 0);
    EXPECT_EQ(table(*window)->selectedRow(0), flown);
    EXPECT_TRUE(window->findById(makeTag("doit"))->isEnabled());
    EXPECT_NE(rowTexts(*window).find("zylhawk.nfo|"), std::string::npos) << rowTexts(*window);
    EXPECT_EQ(vehicleIconFile(*window->rows[static_cast<std::size_t>(flown)]).text(),
              std::string("ui\\vehicons\\zylhawk.pbm"));

    // The glider's class shows the glider alone; "All Types" shows them all again.
    auto* types = dynamic_cast<CPBGPopupMenu*>(window->findById(makeTag("type")));
    ASSERT_NE(types, nullptr);
    // Taken before the filter is touched, as the count that "All Types" has to bring back.
    const std::size_t all = window->rows.size();
    const std::int32_t gliderClass = static_cast<std::int32_t>(situation->vehicleInfos->count());
    types->setValue(gliderClass);
    window->eventNotice(types, kNoticeSelect, 0);
    ASSERT_EQ(window->rows.size(), 1u);
    EXPECT_EQ(rowTexts(*window), "zylhawk.nfo|");
    types->setValue(0);
    window->eventNotice(types, kNoticeSelect, 0);
    EXPECT_EQ(window->rows.size(), all);
    // Nothing was chosen in this test, so the window does not go by itself and is deleted here.
    delete window;
}

TEST_F(SetupAircraft, ChoosingTheFlownAircraftWaitsItsPassesAndChangesNothing) {
    CVehicle* flown = userVehicle();
    auto* window = new CUISetupAircraft;
    window->eventNotice(window->findById(makeTag("doit")), kNoticeAction, 0);
    EXPECT_FALSE(window->isVisible());
    ASSERT_NE(window->alert, nullptr);
    // The window hides at once but lives on for exactly this many idle() calls, with its alert up
    // meanwhile.
    EXPECT_EQ(passesUntilGone(window), CUISetupAircraft::kSwitchPasses);
    EXPECT_EQ(userVehicle(), flown);
}

TEST_F(SetupAircraft, TheNewAircraftKeepsTheCameraPlanPlaceAttitudeAndSpeed) {
    CVehicle* old = userVehicle();
    ASSERT_NE(old->getCameraManager(), nullptr);
    old->getCameraManager()->selectCameraByTag(makeTag("spot"));
    // Read, changed in y alone and written back, so the other two angles stay as the flight had
    // them.
    SVector angles = old->getAngularPosition();
    angles.y = 1.0;
    old->setOrientation(angles);
    old->setForwardSpeed(120.0);
    CVehiclePart* plan = old->flightPlanPart();
    // A copy, since the old vehicle may be gone by the time the places are compared.
    const SPosition place = old->position();

    CVehicleInfo* glass = infoNamed("Zylvane Zylhawk Glass");
    ASSERT_NE(glass, nullptr);
    auto* window = new CUISetupAircraft;
    table(*window)->selectRow(rowOf(*window, glass), false, false);
    // The action notice comes from the table here, not from the button as in the other tests, so
    // both ways of choosing are covered.
    window->eventNotice(table(*window), kNoticeAction, 0);
    passesUntilGone(window);
    // Runs the deletions still queued. After this `old` serves only as an address to compare and
    // must not be dereferenced.
    situation->deleteQueuedObjects(true);

    CVehicle* user = userVehicle();
    ASSERT_NE(user, nullptr);
    ASSERT_NE(user, old);
    EXPECT_EQ(user->vehicleInfo(), glass);
    EXPECT_EQ(user->getCameraManager()->currentCameraTag(), makeTag("spot"));
    EXPECT_EQ(user->flightPlanPart(), plan);
    EXPECT_LT(greatCircleDistance(user->position(), place), 1.0);
    EXPECT_NEAR(user->getAngularPosition().y, 1.0, 1e-6);
    // Compares the length of the velocity alone; its direction is not checked here.
    EXPECT_NEAR(user->velocityWorld().length(), 120.0, 1.0);
}

// The switch writes the trainer's history as it leaves it; the twin, an airframe of its own,
// reads none of it and starts its two engines as the default flight starts the trainer's:
// stopped.
TEST_F(SetupAircraft, TheTwinStartsItsOwnTwoEnginesWithoutTheTrainersHistory) {
    CVehicleInfo* twin = infoNamed("Zylvane Zyltwin");
    ASSERT_NE(twin, nullptr);
    // Made before the window, so that an alert raised anywhere in the switch is caught; the list
    // must stay empty.
    ScopedAlertLog alerts;
    auto* window = new CUISetupAircraft;
    table(*window)->selectRow(rowOf(*window, twin), false, false);
    window->eventNotice(window->findById(makeTag("doit")), kNoticeAction, 0);
    passesUntilGone(window);
    situation->deleteQueuedObjects(true);
    CVehicle* user = userVehicle();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->vehicleInfo(), twin);
    EXPECT_EQ(alerts.alerts(), std::vector<std::string>{});
    auto* engines = dynamic_cast<CEngineManager*>(user->engineManager());
    ASSERT_NE(engines, nullptr);
    ASSERT_EQ(engines->getEngineCount(), 2);
    // Engines are numbered from 1.
    for (int n : {1, 2}) EXPECT_TRUE(engines->isEngineOff(n)) << n;
}

TEST_F(SetupAircraft, AlwaysCreatingBuildsTheVehicleAnewEvenWhenTheDescriptionHoldsOne) {
    CVehicleInfo* glass = infoNamed("Zylvane Zylhawk Glass");
    ASSERT_NE(glass, nullptr);
    for (const int always : {0, 1}) {
        SCOPED_TRACE(always);
        // Each round starts from a new default flight, so the second does not begin in the
        // aircraft the first one chose.
        flyDefaultSituation();
        alwaysCreateVehicle = always;
        if (!glass->mainVehicle()) glass->createVehicle(false);
        ASSERT_NE(glass->mainVehicle(), nullptr);
        glass->mainVehicle()->setAircraftId("N000HD");  // marks the one held
        auto* window = new CUISetupAircraft;
        table(*window)->selectRow(rowOf(*window, glass), false, false);
        window->eventNotice(window->findById(makeTag("doit")), kNoticeAction, 0);
        passesUntilGone(window);
        ASSERT_NE(userVehicle(), nullptr);
        // With the flag at 0 the marked vehicle itself must be flown, so the ID is found again.
        // With 1 a new one is built and the mark must be missing.
        EXPECT_EQ(std::string(userVehicle()->getAircraftId().text()) == "N000HD", always == 0);
    }
}

}  // namespace
