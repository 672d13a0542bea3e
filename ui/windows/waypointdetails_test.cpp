// The detail windows: what they show of the database record, the identifier in Morse code and
// the kind names, the waypoint they own, how a window of a plan waypoint follows the plan,
// takes its leg, runway and layover edits, and tunes the user's radios.
#include "ui/windows/waypointdetails.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "core/base/testing/streamtext.h"
#include "core/input/testing/input_testing.h"
#include "core/navdb/dbwriter.h"
#include "core/navdb/flightplan.h"
#include "core/navdb/fpwaypoint.h"
#include "core/navdb/navaid.h"
#include "core/navdb/testing/navdb_fixture.h"
#include "core/radio/testing/radio_testing.h"
#include "core/radio/testing/radio_vehicle.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/situation.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"
#include "ui/toolkit/latloncanvas.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/windows/planmanager.h"
#include "wincore/testing/joystick_manager.h"
#include "wincore/testing/window_state.h"
#include "wincore/winmain.h"

namespace {

// Fixture for windows opened straight from the database, with no vehicle or plan. By the time the
// constructor body runs, the members below have already set up the draw state and an 800 by 600
// desktop, so a test need only write its own records and open a window.
class DetailWindows : public NavDBTest {
protected:
    DetailWindows() {
        std::error_code ignored;
        // The layouts are copied beside the test's own database because the target path is
        // relative to the working directory. Files already there are kept, and a failed copy goes
        // into the ignored error code instead of throwing, so a missing layout first shows as a
        // child that cannot be found.
        std::filesystem::copy(std::filesystem::path(ZYL_PROGRAM_DIR) / "UI", "UI",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                              ignored);
        const SDBSchema& c = countrySchema();
        // Every region text in these tests comes from these two records. A state's key is the
        // country code followed by the state code, so an airport with country XZ and state HL
        // finds XZHL and shows "HIGHLANDS, ZYLVANIA".
        writeDb(c, {recordWith(c, {{"ccod", "XZ"}, {"cnam", "ZYLVANIA"}})});
        const SDBSchema& s = stateSchema();
        writeDb(s, {recordWith(s, {{"skey", "XZHL"}, {"snam", "HIGHLANDS"}})});
    }
    // The one detail window open; null for none or several.
    static CUIGeneralDetail* onlyWindow() {
        // A stray second window also gives null, so a test's ASSERT_NE fails instead of looking at
        // the wrong window.
        return openDetailWindows().count() == 1 ? openDetailWindows().first() : nullptr;
    }
    static std::string text(CComponent& window, const char* id) { return textOf(window.findById(makeTag(id))); }

    // Declared before the desktop, so it is built first and destroyed last.
    ScopedDrawState drawState_;
    ScopedDesktop screen_{800, 600};
};

TEST_F(DetailWindows, AnAirportShowsItsNameWithItsIdentifierItsElevationAndRegion) {
    const SDBSchema& a = airportSchema();
    DBRecord r =
        recordWith(a, {{"akey", "XZAPT"}, {"anam", "ZYL FIELD"}, {"afaa", "ZYL"}, {"actr", "XZ"}, {"asta", "HL"}});
    // Number fields are written one by one, because recordWith takes only text values.
    setRecordInt(a, r, "aelv", 1234);
    writeDb(a, {r});

    // The empty key is tried while no window is open, so a count of 0 proves that nothing was
    // made.
    openAirportDetail("");
    EXPECT_TRUE((openDetailWindows().count() == 0)) << "a record without a key opens nothing";
    openAirportDetail("XZAPT");
    CUIGeneralDetail* window = onlyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(dynamic_cast<CUIAirportDetail*>(window));
    EXPECT_EQ(text(*window, "name"), "ZYL FIELD (ZYL)");
    EXPECT_STREQ(window->getTitleText(), "ZYL FIELD (ZYL)");
    EXPECT_EQ(text(*window, "high"), "1234 ft.");
    EXPECT_EQ(text(*window, "cnty"), "HIGHLANDS, ZYLVANIA");
    // The record sets no position, so this asks only that some latitude text is written, not
    // which.
    EXPECT_NE(text(*window, "latv"), "");
    EXPECT_TRUE(window->ownsWaypoints);
    EXPECT_FALSE(window->inPlan);
    // The window takes itself off the open list as it is destroyed, which is why the count falls
    // back to 0.
    delete window;  // with the waypoint it owns
    EXPECT_TRUE((openDetailWindows().count() == 0));
}

TEST_F(DetailWindows, ANavaidShowsItsIdentifierInMorseItsKindsAndFrequency) {
    const SDBSchema& n = navaidSchema();
    // There is no state code here, so the region is the country's name alone, without a comma.
    DBRecord r = recordWith(n, {{"nkey", "XZNAV"}, {"naid", "ZV"}, {"nnam", "ZYLVOR"}, {"ncty", "XZ"}});
    // Two bits are set, so two kind names appear, joined by one backslash.
    setRecordInt(n, r, "ntyp", 0x11);
    setRecordInt(n, r, "nelv", 812);
    setRecordDouble(n, r, "nfrq", 113.5);
    writeDb(n, {r});

    // Only the key is filled in. The name, identifier, kinds and frequency that the window shows
    // must therefore come from the database record, not from the object passed in.
    CNavaid navaid;
    navaid.key = "XZNAV";
    openNavaidDetail(&navaid);
    CUIGeneralDetail* window = onlyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(text(*window, "name"), "ZYLVOR") << "a navaid's name stands alone";
    EXPECT_EQ(text(*window, "nvid"), "ZV (--.. ...-)");
    EXPECT_EQ(text(*window, "type"), "VOR\\DME");
    EXPECT_EQ(text(*window, "freq"), "113.50 KHz");
    EXPECT_EQ(text(*window, "high"), "812 ft.");
    EXPECT_EQ(text(*window, "cnty"), "ZYLVANIA");
    delete window;
}

TEST(NavaidDetailTexts, TheIdentifierIsFollowedByTheMorseOfItsLettersAndDigits) {
    // A character without a Morse code adds nothing, but the space between characters stays: "A-B"
    // gives ".-", a space, nothing, a space and "-...", hence the two spaces, and "A-" ends in
    // one. Small letters use the codes of the capitals while the identifier keeps its own case. An
    // empty identifier gets no brackets at all.
    const std::pair<const char*, const char*> cases[] = {
        {"ABC", "ABC (.- -... -.-.)"}, {"X1", "X1 (-..- .----)"}, {"ab", "ab (.- -...)"},
        {"A-B", "A-B (.-  -...)"},     {"A-", "A- (.- )"},        {"", ""},
    };
    for (const auto& [identifier, text] : cases) EXPECT_STREQ(morseIdentifierText(identifier).text(), text);
}

TEST(NavaidDetailTexts, TheKindsAreNamedInTheirOwnOrderBetweenBackslashes) {
    // 0x100 is a bit without a name: it adds neither text nor a backslash, so the result is as
    // empty as for 0.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0x11, "VOR\\DME"}, {0x2000 | 0x80 | 0x40, "LOC\\GS\\VOT"}, {0x8, "NDB"}, {0x100, ""}, {0, ""},
    };
    for (const auto& [bits, text] : cases) EXPECT_STREQ(navaidKindText(bits).text(), text) << std::hex << bits;
}

// ---- windows of the user's flight plan ----

// A test radio that keeps what it was tuned to and with which selector.
class CTuneRecorder : public CTestRadio {
public:
    using CTestRadio::CTestRadio;
    // Notes the call, reports success and does not pass it on to the base class, so a frequency
    // set this way is read from 'tuned'. The airport test reads activeCopy() instead.
    int setFrequencyChecked(const CFreq& frequency, int which) override {
        tuned = frequency.toMHz();
        selector = which;
        return 1;
    }
    // 0.0 here and 0 in the selector mean "never tuned". The window passes 1, or 2 with Alt held,
    // so a recorded call cannot be mistaken for none.
    double tuned = 0.0;
    int selector = 0;
};

// The registry makes each radio through a plain function without arguments, so each class needs
// its own. This one leaves the class tag to the constructor's default, while the next two pass the
// tag they are registered under.
CStreamableObject* newDetailCom() { return static_cast<CSubsystem*>(new CTuneRecorder(radiokind::kCom)); }
CStreamableObject* newDetailNav() {
    return static_cast<CSubsystem*>(new CTuneRecorder(radiokind::kNav, makeTag("tnav")));
}
CStreamableObject* newDetailAdf() {
    return static_cast<CSubsystem*>(new CTuneRecorder(radiokind::kADF, makeTag("tadf")));
}

// One radio as it stands in the vehicle's text. The tag picks the factory from the registry, so it
// must be one of those registered in startWith; the unit id and number are the ones the vehicle's
// radio entries refer to.
std::string detailRadio(const char* tag, const char* unitId, int unit) {
    return std::string("<subs>\n") + tag + "\n<bgno>\n<unId>\n" + unitId + "\n<uNum>\n" + std::to_string(unit) +
           "\n<endo>\n";
}

// The user's vehicle in a running situation, with COM 1 and 2, NAV 1 and ADF 1 unless told
// otherwise; the windows reach its plan through the program's plan manager.
class PlanDetails : public DetailWindows {
protected:
    void SetUp() override { startWith(true); }
    // The order matters: the situation is started, the radio classes are registered, and only then
    // is the vehicle read, since reading its text creates the radios through that registry. The
    // bands are set last, when there are radios to find.
    void startWith(bool withNav) {
        startSituation();
        ASSERT_NE(situation, nullptr);
        // After the start, which brings its own class registry.
        registry_ = std::make_unique<ScopedSubsystemRegistry>(std::initializer_list<STestClass>{
            {"trad", &newDetailCom}, {"tnav", &newDetailNav}, {"tadf", &newDetailAdf}});
        std::string radios =
            detailRadio("trad", "comm", 1) + detailRadio("trad", "comm", 2) + detailRadio("tadf", "adf ", 1);
        // Each radio is named twice, as a subsystem above and as an entry here. Leaving NAV out
        // must therefore change both strings together.
        std::string entries = "<rdio>\ncomm\n1\n<rdio>\ncomm\n2\n<rdio>\nadf \n1\n";
        if (withNav) {
            radios += detailRadio("tnav", "navi", 1);
            entries += "<rdio>\nnavi\n1\n";
        }
        vehicle = new CVehicle("zylh");
        readFromText(
            *vehicle,
            "<bgno>\n<elec>\nzylh\n<bgno>\n" + radios + "<endo>\n<rdmn>\n<bgno>\n" + entries + "<endo>\n<endo>\n",
            "sveh");
        situation->addObject(vehicle);
        // This makes the vehicle the user's own, and so its plan the one that the windows search
        // for neighbours.
        gCurrentObject = vehicle;
        // The bands decide the navaid tests: 113.5 lies only in the NAV band, 350 only in the ADF
        // band, 2500 in neither. The null check is for the fixture that has no NAV radio.
        if (CTuneRecorder* nav = radio(radiokind::kNav, 1)) nav->setRange(108.0, 117.95);
        if (CTuneRecorder* adf = radio(radiokind::kADF, 1)) adf->setRange(190.0, 1750.0);
    }
    // Windows go first, because those of plan waypoints point at objects the plan holds. Each
    // deletion shortens the list, so taking the first until none is left never steps over one. The
    // rest is undone in the reverse order of startWith.
    void TearDown() override {
        while (openDetailWindows().count() > 0) delete openDetailWindows().first();
        gCurrentObject = nullptr;
        registry_.reset();
        stopSituation();
    }
    // Null when the vehicle has no such radio, which startWith relies on when NAV is left out.
    CTuneRecorder* radio(std::uint32_t kind, int unit) const {
        return dynamic_cast<CTuneRecorder*>(findRadioByKind(vehicle, kind, unit));
    }
    CFlightPlan* plan() { return uiPlanManager->getFlightPlan(); }
    // A plan of user waypoints a minute of latitude apart.
    std::vector<CFPWaypoint*> planOf(int n) {
        std::vector<CFPWaypoint*> added;
        for (int i = 0; i < n; ++i) {
            // Positions are in seconds of arc: 47.0 * 3600 is 47 degrees, and 60 * i adds i
            // minutes, so U1, U2 and U3 lie at 47°00', 47°01' and 47°02' north on the same
            // meridian.
            auto* w = new CFPUserWaypoint(makePosition(47.0 * 3600 + 60 * i, 8.0 * 3600, 0));
            w->setName(StringSB(("U" + std::to_string(i + 1)).c_str()));
            plan()->waypoints.append(w);
            added.push_back(w);
        }
        // Run once after the last append, so the legs are worked out from the complete list. It
        // does not stand for the broadcast to the windows, which a test sends with notifyChanged.
        plan()->refresh();
        return added;
    }
    // Compares addresses, not places, so a clone at the same position is a different waypoint.
    // Null means that no window shows this object. Tests ask again after a plan change, because a
    // window may have deleted itself and an old pointer to it would dangle.
    static CUIGeneralDetail* windowOf(const CFPWaypoint* w) {
        // The list counts from 1, unlike the table rows and the runway indices, which count from
        // 0.
        for (std::uint32_t i = 1; i <= openDetailWindows().count(); ++i)
            if (openDetailWindows().at(i)->waypoint == w) return openDetailWindows().at(i);
        return nullptr;
    }
    // Types the text into a leg box and enters it.
    static void enterLeg(CUIGeneralDetail& window, const char* group, const char* box, const char* text) {
        // The group is looked up first because the two legs use the same box ids: 'odep' and
        // 'oarr' each have an 'ospd' and an 'oalt'.
        CComponent* field = window.findById(makeTag(group))->findById(makeTag(box));
        ASSERT_NE(field, nullptr) << group << "/" << box;
        field->setText(text);
        // The text must be in the box before this notice, since the window reads it from there. A
        // failed assertion above leaves only this helper, and the calling test goes on.
        window.eventNotice(field, makeTag("tent"), 0);
    }
    // Hands the notice straight to the window as if the child had sent it. The child's own state
    // is not touched, so a test that depends on a text or a selected row sets that first.
    static void notice(CUIGeneralDetail& window, const char* id, const char* what, std::intptr_t data = 0) {
        CComponent* child = window.findById(makeTag(id));
        ASSERT_NE(child, nullptr) << id;
        window.eventNotice(child, makeTag(what), data);
    }

    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
    ScopedWindowState keyTable_;
    std::unique_ptr<ScopedSubsystemRegistry> registry_;
    ScopedVehiclePartMaker maker_{&makeRadioTestPart};
    CVehicle* vehicle = nullptr;
};

TEST_F(PlanDetails, TheSameWaypointRaisesItsWindowAndACopyOpensAnother) {
    const std::vector<CFPWaypoint*> w = planOf(3);
    // The middle of three is opened, so both neighbours must be found, and they are the plan's own
    // objects rather than copies.
    openWaypointDetail(w[1], false, true);
    CUIGeneralDetail* first = windowOf(w[1]);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(dynamic_cast<CUIUserWaypointDetail*>(first));
    EXPECT_EQ(first->previous, w[0]);
    EXPECT_EQ(first->next, w[2]);
    EXPECT_TRUE(first->inPlan);

    openWaypointDetail(w[2], false, true);
    int position = 0;
    // Which end of the desktop's child list is the front is not assumed. The newest window must be
    // at one end, and that same end is looked at again after the first window has been raised.
    CComponent* lastOnDesktop = desktop->lastChild(position);
    CComponent* front = lastOnDesktop == windowOf(w[2]) ? lastOnDesktop : desktop->firstChild(position);
    ASSERT_EQ(front, windowOf(w[2])) << "a new window comes first";
    EXPECT_EQ(windowOf(w[2])->next, nullptr);

    openWaypointDetail(w[1], false, true);
    EXPECT_EQ(openDetailWindows().count(), 2u) << "no second window for the same object";
    CComponent* nowFront = front == lastOnDesktop ? desktop->lastChild(position) : desktop->firstChild(position);
    EXPECT_EQ(nowFront, first);

    // The clone belongs to its window, as the second argument says, so the test does not delete
    // it. Being outside the plan it gets no next waypoint, although its original has one.
    auto* copy = static_cast<CFPUserWaypoint*>(w[1]->clone());
    openWaypointDetail(copy, true, false);
    EXPECT_EQ(openDetailWindows().count(), 3u) << "the same place through another object";
    EXPECT_EQ(windowOf(copy)->next, nullptr);
}

TEST_F(PlanDetails, AWaypointTheyPlanDoesNotHoldHasNoNeighboursAndIgnoresThePlan) {
    planOf(2);
    auto* stranger = new CFPUserWaypoint(makePosition(46.0 * 3600, 8.0 * 3600, 0));
    // The caller claims the waypoint is in the plan, but the search of the plan decides: it is not
    // found, so the window's own flag ends up false.
    openWaypointDetail(stranger, true, true);
    CUIGeneralDetail* window = windowOf(stranger);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->inPlan);
    EXPECT_EQ(window->previous, nullptr);
    EXPECT_EQ(window->next, nullptr);
    // A window's height includes border and title, while the two stored heights are for the client
    // area, so the frame is taken off before comparing.
    EXPECT_EQ(window->height - window->frameHeight(), window->compactHeight);
    EXPECT_LT(window->compactHeight, window->fullHeight) << "the layout's separator cuts the window";
    // Only windows in the plan react to this. One that did would not find its waypoint and would
    // delete itself.
    plan()->notifyChanged();
    EXPECT_EQ(windowOf(stranger), window) << "a window outside the plan stays";

    keyDown[0x2A] = 1;  // left Shift
    // The key is looked at during a refresh, so pressing or releasing it changes nothing until the
    // next one.
    window->refresh();
    EXPECT_EQ(window->height - window->frameHeight(), window->fullHeight);
    keyDown[0x2A] = 0;
    window->refresh();
    EXPECT_EQ(window->height - window->frameHeight(), window->compactHeight);
}

TEST_F(PlanDetails, AWindowGoesWithItsWaypointAndEveryPlanWindowWithThePlan) {
    const std::vector<CFPWaypoint*> w = planOf(3);
    for (CFPWaypoint* each : w) openWaypointDetail(each, false, true);
    auto* outside = new CFPUserWaypoint(makePosition(46.0 * 3600, 8.0 * 3600, 0));
    openWaypointDetail(outside, true, false);
    ASSERT_EQ(openDetailWindows().count(), 4u);

    // remove gives the waypoint back and the test deletes it, while its window still points at it
    // until the broadcast. From here on w[1] serves only as an address to compare.
    delete plan()->waypoints.remove(w[1]);
    plan()->refresh();
    plan()->notifyChanged();  // the windows hear it in the middle of the plan's broadcast
    EXPECT_EQ(windowOf(w[1]), nullptr);
    ASSERT_NE(windowOf(w[0]), nullptr);
    // With U2 gone, U1 and U3 become neighbours: four windows are now three.
    EXPECT_EQ(windowOf(w[0])->next, w[2]) << "the neighbours follow the plan";
    EXPECT_EQ(windowOf(w[2])->previous, w[0]);

    // The windows of U1 and U3 go with the plan, so three become one, the window outside it.
    vehicle->setFlightPlanPart(nullptr);  // the plan goes: 'gone'
    EXPECT_EQ(openDetailWindows().count(), 1u);
    EXPECT_EQ(windowOf(outside) != nullptr, true);
}

TEST_F(PlanDetails, LegEditsStoreFeetPerSecondAndFeetAndShowWhatTheRecomputationCarries) {
    const std::vector<CFPWaypoint*> w = planOf(3);
    openWaypointDetail(w[1], false, true);
    CUIGeneralDetail* window = windowOf(w[1]);
    ASSERT_NE(window, nullptr);
    struct SCase {
        const char* typed;
        double stored;
        const char* shown;
    };
    // Knots become feet per second by 6076 / 3600, so 120 is stored as 202.5333. A leading blank
    // or sign and trailing text are accepted, and text without a number counts as 0, not as
    // "none". For 5 the full 8.4389 is stored yet the box shows 4, so the text is not rounded to
    // the nearest knot.
    const SCase speeds[] = {{"120", 120 * 6076.0 / 3600, "120"},
                            {"5", 5 * 6076.0 / 3600, "4"},
                            {" +7 kt", 7 * 6076.0 / 3600, "7"},
                            {"fast", 0.0, "0"}};
    for (const SCase& c : speeds) {
        // 'odep' is the leg that leaves the window's own waypoint, so w[1] takes the speed; 'oarr'
        // below edits w[0], the previous one.
        enterLeg(*window, "odep", "ospd", c.typed);
        // Entering a value recomputes the plan and its windows hear of it, so the window is looked
        // up afresh and checked before it is used.
        window = windowOf(w[1]);
        ASSERT_NE(window, nullptr);
        EXPECT_DOUBLE_EQ(w[1]->speed, c.stored) << c.typed;
        EXPECT_EQ(textOf(window->findById(makeTag("odep"))->findById(makeTag("ospd"))), c.shown) << c.typed;
    }
    EXPECT_NEAR(120 * 6076.0 / 3600, 202.5333, 1e-4);

    // Altitudes are kept in feet just as typed, and may be negative.
    const SCase altitudes[] = {{"4500", 4500, "4500"}, {"  -300ft", -300, "-300"}};
    for (const SCase& c : altitudes) {
        enterLeg(*window, "oarr", "oalt", c.typed);  // the leg from the previous waypoint
        EXPECT_DOUBLE_EQ(w[0]->altitude, c.stored) << c.typed;
    }

    // Cleared boxes mean "none"; the leg then shows what an earlier leg carries, or nothing.
    enterLeg(*window, "oarr", "ospd", "150");
    // An empty box stores -1 for "none", unlike "fast" above, which stores 0. w[1] then has no
    // speed of its own, so its box shows the 150 just entered for w[0].
    enterLeg(*window, "odep", "ospd", "");
    EXPECT_EQ(w[1]->speed, -1.0);
    EXPECT_EQ(textOf(window->findById(makeTag("odep"))->findById(makeTag("ospd"))), "150");
    enterLeg(*window, "oarr", "ospd", "");
    EXPECT_EQ(w[0]->speed, -1.0);
    enterLeg(*window, "oarr", "oalt", "");
    // "None" is -99999 here because -1 would be a valid altitude. w[0] is the first waypoint, so
    // there is no earlier leg to carry a value from and the box stays empty.
    EXPECT_EQ(w[0]->altitude, -99999.0);
    EXPECT_EQ(textOf(window->findById(makeTag("oarr"))->findById(makeTag("oalt"))), "");
}

TEST_F(PlanDetails, TheWarpBoxSetsTheFlagAndUserWaypointsAreRenamedAsTyped) {
    const std::vector<CFPWaypoint*> w = planOf(2);
    openWaypointDetail(w[0], false, true);
    CUIGeneralDetail* window = windowOf(w[0]);
    ASSERT_NE(window, nullptr);
    // The flag follows which notice arrives, 'chek' or 'uchk', since the box itself is not changed
    // by this helper.
    notice(*window, "warp", "chek");
    EXPECT_TRUE(w[0]->warpGate);
    notice(*window, "warp", "uchk");
    EXPECT_FALSE(w[0]->warpGate);

    // Taken after the two warp notices, so that only the rename is measured.
    const int changes = plan()->changeCount;
    CComponent* name = window->findById(makeTag("name"));
    ASSERT_NE(name, nullptr);
    name->setText("HOME");
    window->eventNotice(name, makeTag("delt"), 0);
    EXPECT_STREQ(w[0]->getName().text(), "HOME");
    EXPECT_STREQ(window->getTitleText(), "HOME");
    EXPECT_EQ(plan()->changeCount, changes) << "a rename does not tell the plan";
}

TEST_F(PlanDetails, ADatabaseWaypointShowsItsRegionAndNoneWithoutACountry) {
    const SDBSchema& s = waypointSchema();
    writeDb(s, {recordWith(s, {{"wkey", "XZW1"}, {"wnam", "ZYLFX"}, {"wcty", "XZ"}, {"wsta", "HL"}}),
                recordWith(s, {{"wkey", "XZW2"}, {"wnam", "NOWHR"}})});
    for (const auto& [key, region] : {std::pair{"XZW1", "HIGHLANDS, ZYLVANIA"}, std::pair{"XZW2", ""}}) {
        // The waypoint is given only a key, so its records must be loaded before the window reads
        // the region from them.
        auto* fix = new CFPWaypointWaypoint(key);
        // Both windows stay open until TearDown, so each is found by its waypoint rather than by
        // its place in the list.
        fix->loadRecords();
        openWaypointDetail(fix, true, false);
        CUIGeneralDetail* window = windowOf(fix);
        ASSERT_NE(window, nullptr) << key;
        EXPECT_TRUE(dynamic_cast<CUIWaypointDetail*>(window));
        EXPECT_EQ(text(*window, "cnty"), region) << key;
        EXPECT_EQ(text(*window, "high"), "");
    }
}

TEST_F(PlanDetails, ANavaidTunesTheNavRadioElseTheAdfWhoseBandHoldsIt) {
    const SDBSchema& n = navaidSchema();
    std::vector<DBRecord> records;
    for (const auto& [key, frequency] :
         {std::pair{"XZVOR", 113.5}, std::pair{"XZNDB", 350.0}, std::pair{"XZODD", 2500.0}}) {
        // key + 2 skips the "XZ", so XZVOR gets the identifier VOR.
        DBRecord r = recordWith(n, {{"nkey", key}, {"naid", key + 2}});
        setRecordDouble(n, r, "nfrq", frequency);
        records.push_back(r);
    }
    writeDb(n, records);
    struct SCase {
        const char* key;
        bool alt;
        double nav, adf;
        int selector;
    };
    // The third case shows what Alt does: the same ADF radio is tuned, but with selector 2 instead
    // of 1. The last frequency fits neither band, so both recorders stay at 0.
    const SCase cases[] = {{"XZVOR", false, 113.5, 0.0, 1},
                           {"XZNDB", false, 0.0, 350.0, 1},
                           {"XZNDB", true, 0.0, 350.0, 2},
                           {"XZODD", false, 0.0, 0.0, 0}};
    for (const SCase& c : cases) {
        // The radios outlive a case, so the last one's values are cleared; otherwise an untuned
        // radio would seem tuned.
        radio(radiokind::kNav, 1)->tuned = radio(radiokind::kADF, 1)->tuned = 0.0;
        radio(radiokind::kNav, 1)->selector = radio(radiokind::kADF, 1)->selector = 0;
        keyDown[0x138] = c.alt ? 1 : 0;  // right Alt
        CNavaid navaid;
        navaid.key = c.key;
        openNavaidDetail(&navaid);
        // The list is in the order of making, so the last window is the one just opened.
        CUIGeneralDetail* window = openDetailWindows().last();
        ASSERT_NE(window, nullptr);
        notice(*window, "tune", "actn");
        EXPECT_NEAR(radio(radiokind::kNav, 1)->tuned, c.nav, 1e-6) << c.key;
        EXPECT_NEAR(radio(radiokind::kADF, 1)->tuned, c.adf, 1e-6) << c.key;
        // At most one radio is tuned in a case and the other's selector stays 0, so the sum is the
        // selector that was passed.
        EXPECT_EQ(radio(radiokind::kNav, 1)->selector + radio(radiokind::kADF, 1)->selector, c.selector) << c.key;
        delete window;
    }
}

class PlanDetailsWithoutNav : public PlanDetails {
protected:
    // Replaces the base SetUp instead of calling it, because that would already have started a
    // situation with a NAV radio.
    void SetUp() override { startWith(false); }
};

TEST_F(PlanDetailsWithoutNav, ANavaidTunesNothingWithoutANavRadioEvenWithAnAdf) {
    const SDBSchema& n = navaidSchema();
    DBRecord r = recordWith(n, {{"nkey", "XZNDB"}, {"naid", "NDB"}});
    // 350 lies inside the ADF's band of 190 to 1750, so only the lack of a NAV radio can explain
    // that nothing is tuned.
    setRecordDouble(n, r, "nfrq", 350.0);
    writeDb(n, {r});
    CNavaid navaid;
    navaid.key = "XZNDB";
    openNavaidDetail(&navaid);
    ASSERT_EQ(openDetailWindows().count(), 1u);
    notice(*openDetailWindows().first(), "tune", "actn");
    EXPECT_EQ(radio(radiokind::kADF, 1)->tuned, 0.0);
}

// ---- the airport window ----

class AirportDetails : public PlanDetails {
protected:
    void SetUp() override {
        // Must come first: the plan that the airports are appended to below belongs to the vehicle
        // made here.
        PlanDetails::SetUp();
        const SDBSchema& a = airportSchema();
        std::vector<DBRecord> airports;
        // All three airports lie at one place. Only the middle one, XZA2, gets runways,
        // frequencies and localizers, and it has a neighbour on each side.
        for (const char* key : {"XZA1", "XZA2", "XZA3"}) {
            DBRecord r = recordWith(a, {{"akey", key}, {"anam", std::string("FIELD ") + key}, {"afaa", key + 2}});
            setRecordDouble(a, r, "alat", 47.0 * 3600);
            setRecordDouble(a, r, "alon", 8.0 * 3600);
            airports.push_back(r);
        }
        writeDb(a, airports);
        const SDBSchema& rw = runwaySchema();
        std::vector<DBRecord> runways;
        // The fields of a runway's ends are reached by offset. Name, latitude and longitude are at
        // 59, 63 and 71 for the first end and 96 further on, at 155, 159 and 167, for the second,
        // which is put 30 seconds of arc north and east of the first.
        const auto runway = [&](const char* key, const char* end1, const char* end2, int length, bool closed,
                                double lat) {
            DBRecord r = recordWith(rw, {{"rkey", key}, {"rapt", "XZA2"}, {"rcls", closed ? "Y" : ""}});
            setRecordInt(rw, r, "rlen", length);
            setRecordInt(rw, r, "rwid", 100);
            setRecordText(rw, r, fieldTagAt(rw, 59), end1);
            setRecordText(rw, r, fieldTagAt(rw, 155), end2);
            setRecordDouble(rw, r, fieldTagAt(rw, 63), lat);
            setRecordDouble(rw, r, fieldTagAt(rw, 71), 8.0 * 3600);
            setRecordDouble(rw, r, fieldTagAt(rw, 159), lat + 30);
            setRecordDouble(rw, r, fieldTagAt(rw, 167), 8.0 * 3600 + 30);
            runways.push_back(r);
        };
        runway("XZR1", "06", "24", 5000, false, 47.0 * 3600);
        runway("XZR2", "18", "36", 3000, true, 47.0 * 3600 + 40);
        writeDb(rw, runways);
        const SDBSchema& c = commSchema();
        // Two type bits and two frequencies: the row text is built from the bits, "TOWER\GROUND",
        // instead of the name VALLEY, and each frequency gets its own row.
        DBRecord tower = recordWith(c, {{"ckey", "XZC1"}, {"capt", "XZA2"}, {"cnam", "VALLEY"}});
        setRecordInt(c, tower, "ctyp", 0x1 | 0x4);
        setRecordDouble(c, tower, "cfq1", 119.45);
        setRecordDouble(c, tower, "cfq2", 121.8);
        // Without type bits the record's own name is shown, and with only the first frequency set
        // it gives a single row.
        DBRecord unnamed = recordWith(c, {{"ckey", "XZC2"}, {"capt", "XZA2"}, {"cnam", "UNICOM"}});
        setRecordDouble(c, unnamed, "cfq1", 122.95);
        writeDb(c, {tower, unnamed});
        const SDBSchema& i = ilsSchema();
        // Runway 24 is the second end of XZR1, so the localizer must be found through that end's
        // designator.
        DBRecord loc = recordWith(i, {{"ikey", "XZI1"}, {"iapt", "XZA2"}, {"irwy", "24"}});
        setRecordInt(i, loc, "ityp", 0x40 | 0x10);
        setRecordDouble(i, loc, "ifrq", 110.3);
        // Same runway and frequency as the localizer, but of a type that gets no row, so the list
        // must still show 110.30 only once.
        DBRecord slope = recordWith(i, {{"ikey", "XZI2"}, {"iapt", "XZA2"}, {"irwy", "24"}});
        setRecordInt(i, slope, "ityp", 0x80);
        setRecordDouble(i, slope, "ifrq", 110.3);
        writeDb(i, {loc, slope});

        // Made after the records are written, with nothing but the key, so the names shown have to
        // come from the database.
        for (const char* key : {"XZA1", "XZA2", "XZA3"}) {
            auto* w = new CFPAirportWaypoint(key, "", "", "", "");
            plan()->waypoints.append(w);
            airports_.push_back(w);
        }
        plan()->refresh();
    }
    static const char* fieldTagAt(const SDBSchema& schema, int offset) {
        for (const auto& field : schema.fields)
            if (field.offset == offset) return field.tag;
        // No field starts at that offset.
        return "";
    }
    // The index counts from 0 along the plan. Null when no window opened or it is of another
    // class, which the tests assert before using it.
    CUIAirportDetail* open(int i) {
        openWaypointDetail(airports_[i], false, true);
        return dynamic_cast<CUIAirportDetail*>(windowOf(airports_[i]));
    }
    static std::vector<std::string> rows(CUIAirportDetail& window, const char* id) {
        std::vector<std::string> out;
        auto* list = dynamic_cast<CTableList*>(window.findById(makeTag(id)));
        // A missing list gives no rows, so the comparison with the expected rows fails instead of
        // the test crashing.
        if (!list) return out;
        for (int r = 0; r < list->rowCount(); ++r) {
            const char* first = list->getCellText(r, 0);
            const char* second = list->getCellText(r, 1);
            out.push_back(std::string(first ? first : "") + " | " + (second ? second : ""));
        }
        return out;
    }
    static bool enabled(CComponent& window, const char* id) { return window.findById(makeTag(id))->isEnabled(); }
    // The value is the chosen entry's id, not its place in the menu: -2 is "don't land", -1 no
    // runway, and from 0 on the runway's index.
    static int menuValue(CComponent& window, const char* id) {
        return dynamic_cast<CPBGPopupMenu*>(window.findById(makeTag(id)))->getValue();
    }
    std::vector<CFPAirportWaypoint*> airports_;
};

TEST_F(AirportDetails, ListsTheFrequenciesLocalizersAndRunways) {
    CUIAirportDetail* window = open(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(text(*window, "name"), "FIELD XZA2 (A2)");
    // The tower's two frequencies, the unnamed record's one and the localizer's one make four
    // rows, communications before localizers.
    EXPECT_EQ(rows(*window, "freq"), (std::vector<std::string>{"TOWER\\GROUND | 119.45", "TOWER\\GROUND | 121.80",
                                                               "UNICOM | 122.95", "Runway 24 (loc/dme) | 110.30"}));
    EXPECT_EQ(rows(*window, "runs"), (std::vector<std::string>{"06-24 | 5000 x 100", "18-36 | closed"}));
    ASSERT_EQ(window->frequencyRows.count(), 4u);
    // These lists count from 1, so at(4) is table row 3, the localizer. Kind 1 is tuned on COM and
    // kind 2 on NAV.
    EXPECT_EQ(window->frequencyRows.at(1)->kind, 1);
    EXPECT_EQ(window->frequencyRows.at(4)->kind, 2);
    EXPECT_STREQ(window->runwayRows.at(2)->key.text(), "XZR2");
}

TEST_F(AirportDetails, DontLandMidPlanDisablesBothMenusAndARunwayEnablesDepartureAgain) {
    // Set before the window opens, so its first fill must already show "don't land".
    airports_[1]->stopFlag = 0;
    CUIAirportDetail* window = open(1);
    ASSERT_NE(window, nullptr);
    // The second pass checks that a refresh neither resets the choice nor enables a menu again.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(menuValue(*window, "rarr"), -2);
        EXPECT_FALSE(enabled(*window, "rarr"));
        EXPECT_FALSE(enabled(*window, "rdep"));
        window->refresh();
    }
    struct SCase {
        int id;
        int lands;
        bool departure;
    };
    // The steps build on each other. Choosing no runway (-1) still means landing and enables
    // departure again, -2 takes both back, and index 1 lands on the second runway, XZR2.
    for (const SCase& c : {SCase{-1, 1, true}, SCase{-2, 0, false}, SCase{1, 1, true}}) {
        notice(*window, "rarr", "slct", c.id);
        EXPECT_EQ(airports_[1]->stopFlag, c.lands) << c.id;
        EXPECT_EQ(enabled(*window, "rdep"), c.departure) << c.id;
    }
    EXPECT_STREQ(airports_[1]->arrivalRunwayKey.text(), "XZR2");

    // On the plan's first airport the departure menu stays whatever is chosen.
    CUIAirportDetail* first = open(0);
    ASSERT_NE(first, nullptr);
    notice(*first, "rarr", "slct", -2);
    EXPECT_TRUE(enabled(*first, "rdep"));
}

TEST_F(AirportDetails, TheLayoverShowsInMinutesAndIsEnteredInMinutes) {
    struct SCase {
        SDuration layover;
        const char* shown;
    };
    // One hour and 30 minutes show as 1 * 60 + 30 = 90. Only hours and minutes count, so the
    // second duration shows "0", while an unset one leaves the box blank.
    const SCase cases[] = {
        {SDuration(0, 0, 0, 1, 30, 0, 0), "90"}, {SDuration(0, 0, 1, 0, 0, 0, 0), "0"}, {SDuration(), ""}};
    CUIAirportDetail* window = open(1);
    ASSERT_NE(window, nullptr);
    for (const SCase& c : cases) {
        airports_[1]->stopOver = c.layover;
        window->refresh();
        EXPECT_EQ(text(*window, "layo"), c.shown);
    }
    EXPECT_TRUE(enabled(*window, "layo"));
    window->findById(makeTag("layo"))->setText("90");
    const int changes = plan()->changeCount;
    notice(*window, "layo", "tent");
    // The entry is stored as typed, 90 minutes and 0 hours, not carried over into 1 hour 30. Shown
    // again it is 0 * 60 + 90 = 90.
    EXPECT_EQ(airports_[1]->stopOver.minutes, 90);
    EXPECT_EQ(airports_[1]->stopOver.hours, 0);
    EXPECT_GT(plan()->changeCount, changes);
    EXPECT_EQ(text(*window, "layo"), "90");
}

TEST_F(AirportDetails, TuningARowSetsComOneOrWithAltComTwoAndALocalizerTheNav) {
    CUIAirportDetail* window = open(1);
    ASSERT_NE(window, nullptr);
    auto* list = dynamic_cast<CTableList*>(window->findById(makeTag("freq")));
    ASSERT_NE(list, nullptr);
    struct SCase {
        int row;
        int altKey;
        std::uint32_t kind;
        int unit;
        double mhz;
    };
    // Rows count from 0 in the list checked above: 0 and 1 are the tower's frequencies and 3 is
    // the localizer. An altKey of 0 means that no key is held.
    for (const SCase& c : {SCase{0, 0, radiokind::kCom, 1, 119.45}, SCase{1, 0x38, radiokind::kCom, 2, 121.8},
                           SCase{3, 0, radiokind::kNav, 1, 110.3}}) {
        // Released before each case, so that the Alt of the second does not send the third to unit
        // 2.
        keyDown[0x38] = 0;
        if (c.altKey) keyDown[c.altKey] = 1;
        list->selectRow(c.row, false, false);
        notice(*window, "tune", "actn");
        EXPECT_NEAR(radio(c.kind, c.unit)->activeCopy().toMHz(), c.mhz, 1e-6) << c.row;
    }
    keyDown[0x38] = 0;
    EXPECT_NEAR(radio(radiokind::kCom, 1)->activeCopy().toMHz(), 119.45, 1e-6) << "COM 1 kept its row";
}

TEST_F(AirportDetails, TheHighlightFollowsTheRowsTheMenusAndTheDiagram) {
    // Both keys are set before the window opens, so the first fill has to pick the highlight and
    // both menu entries from them.
    airports_[1]->departureRunwayKey = "XZR2";
    airports_[1]->arrivalRunwayKey = "XZR2";
    CUIAirportDetail* window = open(1);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->highlightedRunway, 1) << "the runway that is both ends' choice, once";
    EXPECT_STREQ(window->highlightedRunwayKey.text(), "XZR2");
    EXPECT_EQ(menuValue(*window, "rdep"), 1);
    EXPECT_EQ(menuValue(*window, "rarr"), 1);
    auto* runs = dynamic_cast<CTableList*>(window->findById(makeTag("runs")));
    ASSERT_NE(runs, nullptr);
    EXPECT_TRUE(runs->isRowSelected(1));

    ASSERT_NE(window->canvas, nullptr);
    // Objects are drawn in list order, so a background anywhere but first would cover runways.
    EXPECT_EQ(window->canvas->objects().memberAt(0), window->background) << "the background is drawn first";
    EXPECT_GT(window->canvas->objects().memberCount(), 1u) << "the runways are drawn over it";

    runs->selectRow(0, false, false);  // the list tells the window
    // Should the selection have reached the window already, this repeats a row that is
    // highlighted, which changes nothing.
    window->eventNotice(runs, makeTag("slct"), 0);
    EXPECT_EQ(window->highlightedRunway, 0);
    EXPECT_STREQ(window->highlightedRunwayKey.text(), "XZR1");

    // -1 clears the stored key rather than naming a runway.
    notice(*window, "rdep", "slct", -1);
    EXPECT_TRUE(airports_[1]->departureRunwayKey.isEmpty());
}

TEST_F(AirportDetails, AnAirportOutsideThePlanStartsNarrowAndTheBoxWidensIt) {
    openAirportDetail("XZA2");
    auto* window = dynamic_cast<CUIAirportDetail*>(openDetailWindows().last());
    ASSERT_NE(window, nullptr);
    EXPECT_LT(window->narrowWidth, window->fullWidth);
    EXPECT_EQ(window->width, window->narrowWidth);
    EXPECT_TRUE(window->findById(makeTag("show"))->isVisible());
    EXPECT_FALSE(enabled(*window, "layo"));
    notice(*window, "show", "chek");
    EXPECT_EQ(window->width, window->fullWidth);
    // Outside a plan a refresh goes back to the narrow width, undoing the widening by the notice.
    window->refresh();
    EXPECT_EQ(window->width, window->narrowWidth);

    // The same airport as above, but the plan's waypoint is another object, so it gets its own
    // window, at full width and without the box.
    CUIAirportDetail* planned = open(1);
    ASSERT_NE(planned, nullptr);
    EXPECT_EQ(planned->width, planned->fullWidth);
    EXPECT_FALSE(planned->findById(makeTag("show"))->isVisible());
}

TEST_F(AirportDetails, TheNeighbourButtonsOpenThePlansNeighbours) {
    CUIAirportDetail* window = open(1);
    ASSERT_NE(window, nullptr);
    // The two buttons open the airports on either side, one each, so both windows are looked for
    // after both notices.
    notice(*window, "Idep", "actn");
    notice(*window, "Iarr", "actn");
    ASSERT_NE(windowOf(airports_[2]), nullptr);
    ASSERT_NE(windowOf(airports_[0]), nullptr);
    // A window opened by a button finds its neighbours in the plan too: the first airport's next
    // is the one we came from.
    EXPECT_EQ(windowOf(airports_[0])->next, airports_[1]);
    EXPECT_EQ(openDetailWindows().count(), 3u);
}

}  // namespace
