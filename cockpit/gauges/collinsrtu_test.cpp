/*
 * Builds a gauge from panel text made in code, points it at radios the fixture owns, then clicks,
 * holds and draws at fixed panel points and checks the effect on the unit, the radios, the DME
 * panels or the pixels. Two tests take the other route: they connect a gauge to a vehicle and call
 * update(), which finds the radios and units itself. The geometry of rtuBody() is shared, so
 * moving an area there also moves the click points and the pixel columns expected further down.
 * The drawing tests add a test font and a small mapped frame to the same fixture.
 */
#include "cockpit/gauges/collinsrtu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/framework/testing/offering_vehicle.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/pixel_fonts.h"
#include "cockpit/gauges/testing/radio_heads.h"
#include "core/base/testing/framestep_testing.h"
#include "core/base/testing/streamtext.h"
#include "core/input/testing/input_testing.h"
#include "core/object/eventmsg.h"
#include "core/radio/adf.h"
#include "core/radio/commradio.h"
#include "core/radio/dmepanel.h"
#include "core/radio/kx155radio.h"
#include "core/radio/navradio.h"
#include "core/radio/testing/radio_vehicle.h"
#include "core/radio/transponder.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"

namespace {

// The unit's display: line L's box at x 4..60, y 4 + 10 (L - 1), its button at x 80..90;
// knob fields over the main page's texts; the function areas below. The gauge sits at
// (10, 5), so panel points are gauge points plus (10, 5).
std::string rtuArea(const char* name, int left, int top, int right, int bottom) {
    return std::string("<") + name + ">\n<bgno>\n<rect>\n" + std::to_string(left) + "\n" + std::to_string(top) + "\n" +
           std::to_string(right) + "\n" + std::to_string(bottom) + "\n<endo>\n";
}

// Returns the tags alone, without an opening <bgno> or closing <endo>; a caller that reads the
// text directly must add both, as the help test does. The first two sizes, 10 and 5, are the
// gauge's place, which the areas later carry as their offset. The extra text goes last, after all
// the areas.
std::string rtuBody(const std::string& extra = "") {
    std::string body = "<size>\n10\n5\n100\n80\n";
    for (int line = 1; line <= 5; ++line) {
        const int top = 4 + 10 * (line - 1);
        body += rtuArea(("lin" + std::to_string(line)).c_str(), 4, top, 60, top + 8);
        body += rtuArea(("btn" + std::to_string(line)).c_str(), 80, top, 90, top + 8);
    }
    // Whole and fraction fields end at x 16, so they overlap the left part of the line boxes but
    // stay clear of x 30, where key() clicks.
    const char* pairs[3][2] = {{"cmaw", "cmaf"}, {"cmsw", "cmsf"}, {"nvaw", "nvaf"}};
    for (int line = 1; line <= 3; ++line) {
        const int top = 4 + 10 * (line - 1);
        body += rtuArea(pairs[line - 1][0], 4, top, 9, top + 8);
        body += rtuArea(pairs[line - 1][1], 10, top, 16, top + 8);
    }
    for (int k = 1; k <= 5; ++k) body += rtuArea(("adf" + std::to_string(k)).c_str(), 2 + 2 * k, 34, 3 + 2 * k, 42);
    for (int k = 1; k <= 4; ++k) body += rtuArea(("xpd" + std::to_string(k)).c_str(), 2 + 2 * k, 44, 3 + 2 * k, 52);
    body += rtuArea("atci", 4, 60, 13, 69) + rtuArea("atcs", 14, 60, 23, 69) + rtuArea("dmeh", 24, 60, 33, 69) +
            rtuArea("1/2_", 34, 60, 43, 69);
    return body + extra;
}

// Panel points: the middle of line L's box and of its button, and of a knob field.
struct SRtuPoint {
    int x, y;
};
SRtuPoint rtuLinePoint(int line) { return {10 + 30, 5 + 8 + 10 * (line - 1)}; }
SRtuPoint rtuButtonPoint(int line) { return {10 + 85, 5 + 8 + 10 * (line - 1)}; }
constexpr SRtuPoint kRtuActiveWhole{10 + 6, 5 + 8}, kRtuActiveFraction{10 + 13, 5 + 8};
// On the main page these two fields belong to the COM standby and the NAV active frequency; on the
// NAV page the same places tune the NAV active and standby.
constexpr SRtuPoint kRtuNavLine2Whole{10 + 6, 5 + 18}, kRtuNavLine3Whole{10 + 6, 5 + 28};
constexpr SRtuPoint kRtuAtcStandby{10 + 18, 5 + 64}, kRtuDmeHold{10 + 28, 5 + 64}, kRtuSideSwitch{10 + 38, 5 + 64};

// Bits of the button mask, so both can be set at once (3), and 0 means that neither is held.
constexpr int kRtuUp = 2, kRtuDown = 1;

template <class Radio>
class CLiveRtuRadio : public Radio {
public:
    // The base depends on the template argument, so setActive is found only through this->.
    CLiveRtuRadio() { this->setActive(1); }
};

// The gauge is declared last and so destroyed first, while the radios its raw pointers name still
// exist. It is not connected to a vehicle, and the tests on it do not call update(), so the
// pointers set here stay until a click changes them.
class CollinsRTUTest : public ::testing::Test {
protected:
    CollinsRTUTest() {
        unit.setActive(1);
        // Without this poll the first elapse() of a test would see the unit as newly powered and
        // put a page the test had set back to the main one.
        elapse(0.0f);  // the unit has seen its power come
        gauge = gaugeFromBody<CCollinsRTUGauge>(rtuBody());
        gauge->rtu = &unit;
        // Both pointers are needed: knobs and keys work on com, while the side switch and key 5
        // choose between com1 and com2.
        gauge->com = gauge->com1 = &com1;
        gauge->com2 = &com2;
        gauge->nav = gauge->nav1 = &nav1;
        gauge->nav2 = &nav2;
        gauge->xpdr = gauge->xpdr1 = &xpdr1;
        gauge->xpdr2 = &xpdr2;
        // There is no second ADF, so adf2 stays null and side 2 has none to select.
        gauge->adf = gauge->adf1 = &adf1;
        gauge->dme = gauge->dme1 = &dme1;
        gauge->dme2 = &dme2;
        // Index 0 is the active frequency and 1 the standby.
        com1.setFrequency(CFreq(118.0), 0);
        com1.setFrequency(CFreq(121.5), 1);
        nav1.setFrequency(CFreq(110.5), 0);
        nav1.setFrequency(CFreq(113.9), 1);
    }
    // A press on a knob merely marks it as held; the frequency moves with the mouseHold() calls
    // that follow. The return value is dropped, so tests that need it call mouseDown() themselves.
    void press(SRtuPoint at, int buttons = kRtuDown) {
        CEventHandler* target = nullptr;
        gauge->mouseDown(at.x, at.y, buttons, &target);
    }
    void key(int line) { press(rtuLinePoint(line)); }
    // poll() takes its time by reference, so the by-value parameter gives it a variable to bind
    // to.
    void elapse(float seconds) { unit.poll(seconds); }
    // Adding a half before the cast rounds to the nearest kHz, so 121499.9999 becomes 121500 and
    // not 121499.
    long khz(const CFreq& frequency) const { return static_cast<long>(frequency.toKHz() + 0.5); }

    ScopedCockpitWorld world;
    CCollinsRTU unit;
    CLiveRtuRadio<CCommRadio> com1, com2;
    CLiveRtuRadio<CNavRadio> nav1, nav2;
    CLiveRtuRadio<CTransponder> xpdr1, xpdr2;
    CLiveRtuRadio<CAutoDirectionFinder> adf1;
    CDMEPanel dme1, dme2;
    std::unique_ptr<CCollinsRTUGauge> gauge;
};

}  // namespace

// ---- the unit ----

TEST(CollinsRTUUnit, AnswersItsAddressedDataTagsOnly) {
    CCollinsRTU unit;
    unit.setUnitId(makeTag("rtu1"));
    // Sends the value 4 with each message and returns the message along with the answer, because a
    // reply is written into the message itself.
    const auto send = [&](std::uint32_t id, const char* dataTag, std::int32_t hardware, std::uint32_t group) {
        EventMessage message;
        message.group = group;
        message.setAddressPart(kAddressHardware, hardware);
        message.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
        message.setIntValue(4);
        const int answered = unit.receiveMessage(id, group, message);
        return std::make_pair(answered, message);
    };
    EXPECT_EQ(send(kMessageSetData, "mode", 7, makeTag("rtu1")).first, 1);
    EXPECT_EQ(unit.page, 4);
    EXPECT_EQ(unit.pageTimer, 0.0f) << "a page set by message starts no timer";
    unit.line = 3;
    // The message went out holding 4, so reading 3 back proves that the unit wrote its line into
    // it.
    auto [answered, reply] = send(kMessageGetData, "line", 7, makeTag("rtu1"));
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(reply.intValue(), 3);
    EXPECT_EQ(reply.responder, &unit);
    // Both refused messages carry a 4, so the line still being 3 afterwards shows that nothing was
    // stored.
    EXPECT_EQ(send(kMessageSetData, "line", 5, makeTag("rtu1")).first, 0) << "another hardware kind";
    EXPECT_EQ(send(kMessageSetData, "line", 7, makeTag("rtu2")).first, 0) << "another unit";
    EXPECT_EQ(unit.line, 3);

    // No hardware part is set here, and the unit is still expected to answer.
    EventMessage brightness;
    brightness.group = makeTag("rtu1");
    brightness.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("brgt")));
    brightness.setRealValue(0.25);
    EXPECT_EQ(unit.receiveMessage(kMessageSetData, brightness.group, brightness), 1);
    EXPECT_FLOAT_EQ(unit.brightness, 0.25f);
}

TEST(CollinsRTUUnit, ComesBackOnTheMainPageWhenPowerReturns) {
    CCollinsRTU unit;
    unit.setActive(1);
    float step = 0.1f;
    unit.poll(step);
    unit.page = 2;
    unit.line = 3;
    unit.pageTimer = 10.0f;
    unit.setActive(0);
    // The unit has to be polled while off, so that the next poll sees a change from off to on. The
    // 10 second timer cannot run out in steps of 0.1, so the return to page 0 comes from the power
    // alone.
    unit.poll(step);
    EXPECT_EQ(unit.page, 2) << "losing power keeps the page";
    unit.setActive(1);
    unit.poll(step);
    EXPECT_EQ(unit.page, 0);
    EXPECT_EQ(unit.line, 0);
    EXPECT_EQ(unit.pageTimer, 0.0f);
}

TEST(CollinsRTUUnit, CloneCopiesTheDisplayStateAndBrightness) {
    CCollinsRTU unit;
    // Each value differs from a new unit's default (brightness 1, the rest 0), so a field left out
    // of the copy would show.
    readPanelObject(unit, "<bgno>\n<brgt>\n0.75\n<endo>\n");
    unit.page = 3;
    unit.line = 4;
    unit.pageTimer = 7.0f;
    std::unique_ptr<CCollinsRTU> copy(unit.clone());
    EXPECT_FLOAT_EQ(copy->brightness, 0.75f);
    EXPECT_EQ(copy->page, 3);
    EXPECT_EQ(copy->line, 4);
    EXPECT_FLOAT_EQ(copy->pageTimer, 7.0f);
}

// ---- line keys and pages ----

TEST_F(CollinsRTUTest, KeyOneTwiceOpensTheComPageUntilFifteenSecondsPass) {
    // The first press selects the line and the second acts on it; that is the pattern of most line
    // keys.
    key(1);
    EXPECT_EQ(unit.page, 0);
    EXPECT_EQ(unit.line, 1);
    key(1);
    EXPECT_EQ(unit.page, 1);
    EXPECT_FLOAT_EQ(unit.pageTimer, 15.0f);
    elapse(14.9f);
    EXPECT_EQ(unit.page, 1);
    // 14.9 seconds leave 0.1, and 0.2 more takes the timer past zero; it must then read exactly 0
    // and not a negative rest.
    elapse(0.2f);
    EXPECT_EQ(unit.page, 0);
    EXPECT_EQ(unit.line, 1) << "the timer leaves the line";
    EXPECT_EQ(unit.pageTimer, 0.0f);

    key(1);  // line 1 still selected: a second press
    EXPECT_EQ(unit.page, 1);
    elapse(5.0f);
    key(1);
    EXPECT_EQ(unit.page, 0) << "a third press returns at once";
    EXPECT_EQ(unit.pageTimer, 0.0f);
}

TEST_F(CollinsRTUTest, AnyKeyOnAPageRearmsTheTimer) {
    // Setting the page directly leaves the timer at 0, so the 15 seconds expected below can only
    // come from the key.
    unit.page = 1;
    unit.line = 1;
    key(3);  // nothing on the COM page, but the timer starts again
    EXPECT_EQ(unit.page, 1);
    EXPECT_FLOAT_EQ(unit.pageTimer, 15.0f);
    elapse(10.0f);
    key(3);
    // 20 seconds have passed since the first key, more than one page time; the page is still up
    // because the second key started the count again at 10.
    elapse(10.0f);
    EXPECT_EQ(unit.page, 1);
}

TEST_F(CollinsRTUTest, KeyTwoTwiceSwapsTheComFrequencies) {
    key(2);
    EXPECT_EQ(khz(com1.activeCopy()), 118000);
    key(2);
    EXPECT_EQ(khz(com1.activeCopy()), 121500);
    EXPECT_EQ(khz(com1.standbyCopy()), 118000);
    EXPECT_EQ(unit.line, 2);
    EXPECT_EQ(unit.page, 0);
    key(2);
    EXPECT_EQ(khz(com1.activeCopy()), 118000) << "each further press swaps again";
}

TEST_F(CollinsRTUTest, ButtonsActAsTheirLineKeys) {
    // The button lies at x 80 to 90, outside the line box, so this reaches the key action through
    // a different area.
    press(rtuButtonPoint(3));
    press(rtuButtonPoint(3));
    EXPECT_EQ(unit.page, 2);
    EXPECT_EQ(unit.line, 3);
}

TEST_F(CollinsRTUTest, PagesMoveByTheirKeyTable) {
    const struct {
        int page, line, key;
        int wantPage, wantLine;
    } cases[] = {
        {0, 3, 3, 2, 3}, {0, 4, 4, 3, 4}, {0, 0, 5, 0, 5}, {1, 2, 4, 1, 4}, {2, 0, 1, 2, 0}, {2, 3, 3, 0, 3},
        {3, 4, 4, 0, 4}, {3, 1, 2, 3, 1}, {4, 4, 4, 4, 4}, {4, 0, 2, 4, 0}, {9, 2, 1, 9, 2}, {9, 2, 5, 9, 5},
    };
    for (const auto& c : cases) {
        unit.page = c.page;
        unit.line = c.line;
        key(c.key);
        EXPECT_EQ(unit.page, c.wantPage) << "page " << c.page << " key " << c.key;
        EXPECT_EQ(unit.line, c.wantLine) << "page " << c.page << " key " << c.key;
    }
}

TEST_F(CollinsRTUTest, KeyFiveTwiceTunesTheOtherUnitUntilTheNextUpdate) {
    unit.page = 1;
    key(5);
    EXPECT_EQ(gauge->com, &com1);
    key(5);
    EXPECT_EQ(gauge->com, &com2);
    key(5);
    EXPECT_EQ(gauge->com, &com1);
    unit.page = 2;
    key(5);
    EXPECT_EQ(gauge->nav, &nav2);
    unit.page = 0;
    key(5);
    key(5);
    EXPECT_EQ(gauge->com, &com1) << "no swap on the main page";
}

TEST_F(CollinsRTUTest, AdfPageTogglesBfoAndModeByItsKeys) {
    unit.page = 3;
    const bool adfMode = (adf1.adfFlags() & CAutoDirectionFinder::kAdfMode) != 0;
    // Key 2 chooses the ADF mode and key 3 the other one. The starting mode is read from the
    // radio, so the test holds whichever mode a new radio has.
    key(adfMode ? 2 : 3);  // the selected mode's own key changes nothing
    EXPECT_EQ((adf1.adfFlags() & CAutoDirectionFinder::kAdfMode) != 0, adfMode);
    key(adfMode ? 3 : 2);
    EXPECT_NE((adf1.adfFlags() & CAutoDirectionFinder::kAdfMode) != 0, adfMode);
    EXPECT_EQ(unit.line, 0) << "the mode keys select no line";
    const bool bfo = (adf1.adfFlags() & CAutoDirectionFinder::kBfo) != 0;
    // Unlike the mode keys, which act at the first press, BFO follows the select-then-act pattern:
    // the first press leaves the flag as it was.
    key(1);
    EXPECT_EQ((adf1.adfFlags() & CAutoDirectionFinder::kBfo) != 0, bfo);
    key(1);
    EXPECT_NE((adf1.adfFlags() & CAutoDirectionFinder::kBfo) != 0, bfo);
}

TEST_F(CollinsRTUTest, TransponderPageKeyOneTogglesAltitudeReportingAndSilencesTheOther) {
    unit.page = 4;
    xpdr1.setOperatingMode(CTransponder::kOn);
    // The other transponder starts switched on, so that its change to off can be seen.
    xpdr2.setOperatingMode(CTransponder::kOn);
    key(1);
    key(1);
    EXPECT_EQ(xpdr1.operatingMode(), CTransponder::kAltitude);
    EXPECT_EQ(xpdr2.operatingMode(), CTransponder::kOff);
    key(1);
    EXPECT_EQ(xpdr1.operatingMode(), CTransponder::kOn);
    EXPECT_EQ(unit.page, 4);
}

// ---- function areas ----

TEST_F(CollinsRTUTest, StandbySwitchTakesTheOtherTransponderToStandby) {
    // The other switch stands at 5 before each case. When this side leaves 5, the other is left
    // alone; when this side goes to 5, from 3 or from 0, the other is taken down to 3, so the two
    // do not both end at 5.
    const struct { std::int32_t before, after, otherAfter; } cases[] = {{5, 3, 5}, {3, 5, 3}, {0, 5, 3}};
    for (const auto& c : cases) {
        xpdr1.setModeSwitch(c.before);
        xpdr2.setModeSwitch(5);
        press(kRtuAtcStandby);
        EXPECT_EQ(xpdr1.modeSwitchSetting(), c.after) << c.before;
        EXPECT_EQ(xpdr2.modeSwitchSetting(), c.otherAfter) << c.before;
    }
}

TEST_F(CollinsRTUTest, DmeHoldReturnsToTheCurrentNavRadio) {
    press(kRtuDmeHold);
    EXPECT_EQ(dme1.getMode(), CDMEPanel::kHold);
    press(kRtuDmeHold);
    EXPECT_EQ(dme1.getMode(), CDMEPanel::kNav1);
    // Only the current NAV radio changes, not the side, so the same DME panel must come out of
    // hold on the NAV 2 setting. The first of the two presses enters hold again and the second
    // leaves it.
    gauge->nav = &nav2;
    press(kRtuDmeHold);
    press(kRtuDmeHold);
    EXPECT_EQ(dme1.getMode(), CDMEPanel::kNav2);
}

TEST_F(CollinsRTUTest, SideSwitchTunesTheUnitTwoSetAndBack) {
    press(kRtuSideSwitch);
    EXPECT_EQ(gauge->side, 2);
    EXPECT_EQ(gauge->com, &com2);
    EXPECT_EQ(gauge->nav, &nav2);
    EXPECT_EQ(gauge->xpdr, &xpdr2);
    EXPECT_EQ(gauge->adf, nullptr);
    EXPECT_EQ(gauge->dme, &dme2);
    // The hold switch follows the side: dme2 changes and dme1 keeps its setting.
    press(kRtuDmeHold);
    EXPECT_EQ(dme2.getMode(), CDMEPanel::kHold);
    EXPECT_EQ(dme1.getMode(), CDMEPanel::kNav1);
    press(kRtuSideSwitch);
    EXPECT_EQ(gauge->side, 1);
    EXPECT_EQ(gauge->com, &com1);
    EXPECT_EQ(gauge->dme, &dme1);
}

// A null unit disables the whole panel for clicks, even the side switch, which would change
// nothing in the unit itself.
TEST_F(CollinsRTUTest, WithoutAUnitClicksDoNothing) {
    gauge->rtu = nullptr;
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge->mouseDown(kRtuActiveWhole.x, kRtuActiveWhole.y, kRtuUp, &target), 0);
    press(rtuButtonPoint(1));
    press(kRtuSideSwitch);
    EXPECT_EQ(gauge->side, 1);
    EXPECT_EQ(gauge->heldArea, nullptr);
}

// ---- knobs ----

TEST_F(CollinsRTUTest, FirstHoldStepsAtOnceThenEveryRepeatTime) {
    ScopedFrameStep step(1024);  // 1/64 s
    CEventHandler* target = nullptr;
    // The press returns 1 and names the gauge as target, so that the held frames come back to it.
    // It is an ASSERT because without a held knob the rest of the test would mean nothing.
    ASSERT_EQ(gauge->mouseDown(kRtuActiveWhole.x, kRtuActiveWhole.y, kRtuUp, &target), 1);
    EXPECT_EQ(target, static_cast<CEventHandler*>(gauge.get()));
    // The position (0, 0) lies off the knob: a hold steps the area that was pressed, wherever the
    // pointer has moved to since.
    gauge->mouseHold(0, 0, kRtuUp);
    EXPECT_EQ(khz(com1.activeCopy()), 119000) << "the first hold steps at once";
    // 20,480 / 1,024 = 20 frames leave the timer at 0, which is not yet past.
    for (int frame = 0; frame < 20; ++frame) gauge->mouseHold(0, 0, kRtuUp);
    EXPECT_EQ(khz(com1.activeCopy()), 119000);
    // This frame takes the timer below 0, so the knob steps and the repeat time is loaded again.
    gauge->mouseHold(0, 0, kRtuUp);
    EXPECT_EQ(khz(com1.activeCopy()), 120000);

    // Released after 5 frames: the next press waits out the 15 frames left.
    for (int frame = 0; frame < 5; ++frame) gauge->mouseHold(0, 0, kRtuUp);
    // The press moves the hold to the fraction knob but leaves the timer at 20480 - 5 * 1024 =
    // 15360, which is 15 frames.
    press(kRtuActiveFraction, kRtuUp);
    for (int frame = 0; frame < 15; ++frame) gauge->mouseHold(0, 0, kRtuUp);
    EXPECT_EQ(khz(com1.activeCopy()), 120000) << "the time left carries over";
    gauge->mouseHold(0, 0, kRtuUp);
    // One step of the fraction knob is 25 kHz.
    EXPECT_EQ(khz(com1.activeCopy()), 120025);
}

TEST_F(CollinsRTUTest, KnobBitsChooseTheDirectionAndUpWins) {
    // 30000 is more than the repeat time of 20480, so each hold takes the timer below 0 and steps.
    ScopedFrameStep step(30000);  // every frame steps
    const struct {
        int buttons;
        long wantKHz;
    } cases[] = {{kRtuUp, 122500}, {kRtuDown, 120500}, {kRtuUp | kRtuDown, 122500}, {0, 121500}};
    press({10 + 6, 5 + 18});  // 'cmsw', the standby's MHz
    for (const auto& c : cases) {
        // Set again for each case so that the steps do not add up. The knob was pressed with the
        // down button, yet the buttons of the held frame decide the direction.
        com1.setFrequency(CFreq(121.5), 1);
        gauge->mouseHold(0, 0, c.buttons);
        EXPECT_EQ(khz(com1.standbyCopy()), c.wantKHz) << c.buttons;
        EXPECT_EQ(khz(com1.activeCopy()), 118000);
    }
}

TEST_F(CollinsRTUTest, KnobsFollowThePageShown) {
    ScopedFrameStep step(30000);
    unit.page = 3;  // the ADF page has no COM knob
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge->mouseDown(kRtuActiveWhole.x, kRtuActiveWhole.y, kRtuUp, &target), 0);
    unit.page = 7;
    EXPECT_EQ(gauge->mouseDown(kRtuActiveWhole.x, kRtuActiveWhole.y, kRtuUp, &target), 0)
        << "an unknown page has no knobs";
    unit.page = 1;
    EXPECT_EQ(gauge->mouseDown(kRtuActiveWhole.x, kRtuActiveWhole.y, kRtuUp, &target), 1);
    // The held area is the COM page's own copy, number 34, and not the main page's number 19,
    // though both cover the same place.
    EXPECT_EQ(gauge->heldArea, &gauge->area(CCollinsRTUGauge::kComPage));
}

TEST_F(CollinsRTUTest, NavPageKnobsTuneTheLineTheyLieOver) {
    ScopedFrameStep step(30000);
    unit.page = 2;
    press(kRtuNavLine2Whole, kRtuUp);
    gauge->mouseHold(0, 0, kRtuUp);
    // One step of the whole knob is 1 MHz: 110.5 becomes 111.5 while the standby keeps its 113.9.
    EXPECT_EQ(khz(nav1.activeCopy()), 111500) << "line 2 shows and tunes the active frequency";
    EXPECT_EQ(khz(nav1.standbyCopy()), 113900);
    press(kRtuNavLine3Whole, kRtuUp);
    gauge->mouseHold(0, 0, kRtuUp);
    EXPECT_EQ(khz(nav1.standbyCopy()), 114900) << "line 3 shows and tunes the standby";
    // The panel text has no areas of these names; the gauge names them itself when it makes the
    // NAV page's copies.
    EXPECT_EQ(gauge->area(40).name, std::string("nvsw"));
    EXPECT_EQ(gauge->area(41).name, std::string("nvsf"));
}

TEST_F(CollinsRTUTest, TransponderAndAdfKnobsTurnOneDigitEach) {
    ScopedFrameStep step(30000);
    xpdr1.setCode(1200);
    press({10 + 4, 5 + 48}, kRtuUp);  // 'xpd1', the leftmost digit
    gauge->mouseHold(0, 0, kRtuUp);
    EXPECT_EQ(xpdr1.code(), 2200);
    press({10 + 10, 5 + 48}, kRtuUp);  // 'xpd4'
    // Down from 0 gives 7 without borrowing from the digit to its left, so 2200 becomes 2207.
    gauge->mouseHold(0, 0, kRtuDown);
    EXPECT_EQ(xpdr1.code(), 2207) << "the units digit wraps within octal";
    press({10 + 8, 5 + 38}, kRtuUp);  // 'adf3', the tens of kHz
    // The test sets no ADF frequency, so it compares the change and not the result.
    const auto before = adf1.activeCopy().whole;
    gauge->mouseHold(0, 0, kRtuUp);
    EXPECT_EQ(adf1.activeCopy().whole - before, 10);
}

// ---- the units it finds ----

namespace {

// The radio class is fixed by the template argument, so each instance is a plain function whose
// address can stand in the registry's table. The caller owns the new radio.
template <class Radio>
CStreamableObject* newRtuRadio() {
    return static_cast<CSubsystem*>(new Radio);
}

// Unit 1 of NAV and COM is a KX 155 (a NAV receiver that also tunes COM); unit 2 of each its
// own radio; transponder and ADF 1.
const std::string kRtuAircraft =
    "<bgno>\n<elec>\nzylh\n<bgno>\n"
    "<subs>\nkx15\n<bgno>\n<unId>\nkx01\n<uNum>\n1\n<endo>\n"
    "<subs>\ncomm\n<bgno>\n<unId>\ncom2\n<uNum>\n2\n<endo>\n"
    "<subs>\nnavi\n<bgno>\n<unId>\nnav2\n<uNum>\n2\n<endo>\n"
    "<subs>\nxpdr\n<bgno>\n<unId>\nxpd1\n<uNum>\n1\n<endo>\n"
    "<subs>\nadfr\n<bgno>\n<unId>\nadf1\n<uNum>\n1\n<endo>\n"
    "<endo>\n<rdmn>\n<bgno>\n<rdio>\nkx01\n1\n<rdio>\ncom2\n2\n<rdio>\nnav2\n2\n"
    "<rdio>\nxpd1\n1\n<rdio>\nadf1\n1\n<endo>\n<endo>\n";

}  // namespace

TEST(CollinsRTUGaugeRadios, UpdateFindsEachKindByUnitAndTakesOnlyItsClass) {
    ScopedKeyManager keys{true};
    ScopedControlState controls;
    CControlEventManager events;
    ScopedCockpitWorld world;
    // Ties each <subs> tag of the aircraft text to a radio class. It must be in place before the
    // vehicle is read, and being declared first it also outlives the vehicle.
    ScopedSubsystemRegistry registry{{"kx15", &newRtuRadio<CBKNavCommKX155Radio>},
                                     {"comm", &newRtuRadio<CCommRadio>},
                                     {"navi", &newRtuRadio<CNavRadio>},
                                     {"xpdr", &newRtuRadio<CTransponder>},
                                     {"adfr", &newRtuRadio<CAutoDirectionFinder>}};
    ScopedVehiclePartMaker maker{&makeRadioTestPart};
    auto vehicle = std::make_unique<CVehicle>("zylh");
    readFromText(*vehicle, kRtuAircraft, "sveh");
    CRadio* kx155 = findRadio(vehicle.get(), makeTag("kx01"), 0, 1);
    ASSERT_NE(kx155, nullptr);

    // All units are looked up whichever side is set; the side only decides which of them become
    // com, nav and adf.
    for (const int side : {1, 2}) {
        auto gauge = gaugeFromBody<CCollinsRTUGauge>(rtuBody("<side>\n" + std::to_string(side) + "\n"));
        gauge->connect(vehicle.get(), nullptr);
        gauge->update();
        // The unit answers to COM 1 in the aircraft but is not a CCommRadio, so the gauge must
        // leave the pointer null; side 1 therefore has no COM radio at all here.
        EXPECT_EQ(gauge->com1, nullptr) << "a KX 155 is no COM radio";
        EXPECT_EQ(gauge->nav1, kx155);
        EXPECT_EQ(gauge->com2, findRadio(vehicle.get(), makeTag("com2"), 0, 2));
        EXPECT_EQ(gauge->nav2, findRadio(vehicle.get(), makeTag("nav2"), 0, 2));
        EXPECT_EQ(gauge->xpdr1, findRadio(vehicle.get(), makeTag("xpd1"), 0, 1));
        EXPECT_EQ(gauge->adf1, findRadio(vehicle.get(), makeTag("adf1"), 0, 1));
        EXPECT_EQ(gauge->xpdr2, nullptr);
        EXPECT_EQ(gauge->com, side == 1 ? gauge->com1 : gauge->com2) << side;
        EXPECT_EQ(gauge->nav, side == 1 ? gauge->nav1 : gauge->nav2) << side;
        EXPECT_EQ(gauge->adf, side == 1 ? gauge->adf1 : nullptr) << side;
    }
}

TEST_F(CollinsRTUTest, UnitsAreTheRespondersOfTheirMessagesWhenOfTheirClass) {
    CCollinsRTU left;
    left.setUnitId(makeTag("rtu1"));
    CDMEPanel panel;
    panel.setUnitId(makeTag("dme1"));
    COfferingVehicle vehicle;
    vehicle.below = {&left, &panel};
    // 'xrtu' is addressed to the DME panel on purpose: somebody answers, but of the wrong class.
    // 'dme2' names a group that nobody has, so the two ways of ending with null are both covered.
    auto found =
        gaugeFromBody<CCollinsRTUGauge>(rtuBody("<rtu_>\n<bgno>\n<grou>\nrtu1\n<dtag>\nmode\n<endo>\n"
                                                "<xrtu>\n<bgno>\n<grou>\ndme1\n<dtag>\nmode\n<endo>\n"
                                                "<dme1>\n<bgno>\n<grou>\ndme1\n<dtag>\nmode\n<endo>\n"
                                                "<dme2>\n<bgno>\n<grou>\nnone\n<dtag>\nmode\n<endo>\n"));
    found->connect(&vehicle, nullptr);
    found->update();
    EXPECT_EQ(found->rtu, &left);
    EXPECT_EQ(found->crossRtu, nullptr) << "a DME panel is no tuning unit";
    EXPECT_EQ(found->dme1, &panel);
    EXPECT_EQ(found->dme2, nullptr) << "nobody answered";
    EXPECT_EQ(found->dme, &panel);
}

TEST_F(CollinsRTUTest, PageCopiesTakeTheirSourcesPlaceAndTheGaugeOffset) {
    // These 33 are the areas read from the panel text; the copies are checked below.
    for (int n = 1; n <= 33; ++n) {
        EXPECT_EQ(gauge->area(n).offsetX, 10) << n;
        EXPECT_EQ(gauge->area(n).offsetY, 5) << n;
    }
    const CClickArea& comCopy = gauge->area(CCollinsRTUGauge::kComPage + 1);
    EXPECT_EQ(std::string(comCopy.name), "cmaf");
    EXPECT_EQ(comCopy.left, gauge->area(20).left);
    // The offset must be 10 and not 20: a copy does not have the gauge's place added a second
    // time.
    EXPECT_EQ(comCopy.offsetX, 10);
    EXPECT_EQ(std::string(gauge->area(50).name), "xpd4");
    // Area 50 copies area 33, the last of each range, so a range that is off by one would show
    // here.
    EXPECT_EQ(gauge->area(50).top, gauge->area(33).top);
}

// ---- drawing ----

namespace {

class CollinsRTUDrawTest : public CollinsRTUTest {
protected:
    // The base class is built before the fonts member, but this body runs after it, so the test
    // font exists by now.
    CollinsRTUDrawTest() { gauge->font = uiFontDigi; }  // the gauge was made before the test font
    // Runs the colour through the font's own conversion, so the expected value matches the pixel
    // format of the mapped frame. It changes the font's current colour and belongs after draw().
    std::uint32_t colourOf(int red, int green, int blue) {
        CBitFont::setTrueColor(red, green, blue);
        return fontTextPixel();
    }
    // The lit columns of a display line's row.
    std::vector<std::pair<int, int>> lineTexts(int line) const {
        return ScopedPixelFonts::textsInRow(*frame, 5 + 4 + 10 * (line - 1), 120);
    }
    void draw() {
        // The old frame goes first; assigning directly would build the new one while the old was
        // still mapped. A new frame for each draw also keeps earlier texts out of the result.
        frame.reset();
        frame = std::make_unique<MappedFrame>(120, 90, 32);
        setClipWindow(0, 0, 119, 89);
        gauge->drawNeedles();
    }

    ScopedDrawState drawState;
    ScopedPixelFonts fonts;
    std::unique_ptr<MappedFrame> frame;
};

}  // namespace

TEST_F(CollinsRTUDrawTest, BrightnessScalesTheColoursTruncated) {
    unit.brightness = 0.5f;
    gauge->setCursor(kRtuActiveFraction.x, kRtuActiveFraction.y);
    draw();
    // Characters stand 2 pixels apart, so in 118.00 the '.' is at +6 and the last digit at +10. At
    // half brightness 180 gives 90, and 255 gives 127.5, cut to 127.
    const int left = 10 + 4, row = 5 + 4;
    EXPECT_EQ(frame->pixel(left, row), colourOf(90, 0, 0)) << "'1' of 118.00 in the normal colour";
    EXPECT_EQ(frame->pixel(left + 6, row), colourOf(127, 0, 0)) << "'.' of the hovered fraction";
    EXPECT_EQ(frame->pixel(left + 10, row), colourOf(127, 0, 0));
}

TEST_F(CollinsRTUDrawTest, HoverHighlightLastsOneFrame) {
    gauge->setCursor(kRtuActiveFraction.x, kRtuActiveFraction.y);
    draw();
    const int left = 10 + 4, row = 5 + 4;
    EXPECT_EQ(frame->pixel(left + 4, row), colourOf(180, 0, 0)) << "the MHz stay normal";
    EXPECT_EQ(frame->pixel(left + 6, row), colourOf(255, 0, 0));
    // No setCursor() comes between the two draws, so the first draw must have cleared the hover
    // mark.
    draw();
    EXPECT_EQ(frame->pixel(left + 6, row), colourOf(180, 0, 0));
}

TEST_F(CollinsRTUDrawTest, MainPageShowsEachRadioOnItsLine) {
    unit.line = 2;
    draw();
    EXPECT_EQ(lineTexts(1).front(), std::make_pair(14, 6)) << "118.00";
    EXPECT_EQ(lineTexts(2).front(), std::make_pair(14, 6));
    EXPECT_EQ(lineTexts(2).size(), 3u) << "frequency, selection mark, label";
    EXPECT_EQ(lineTexts(2)[1].first, 10 + 32) << "the mark at the box's middle";
    EXPECT_EQ(lineTexts(3).front(), std::make_pair(14, 6));
    EXPECT_EQ(lineTexts(4).front().second, 4) << "a four-digit ADF frequency draws four digits";
    EXPECT_EQ(lineTexts(5).size(), 2u) << "code and mode";

    gauge->com = nullptr;
    gauge->xpdr = nullptr;
    draw();
    EXPECT_TRUE(lineTexts(1).empty());
    EXPECT_EQ(lineTexts(2).size(), 1u) << "the main page keeps the mark without its radio";
    EXPECT_TRUE(lineTexts(5).empty());
}

TEST_F(CollinsRTUDrawTest, NavPageShowsActiveOverStandby) {
    unit.page = 2;
    unit.line = 2;
    draw();
    EXPECT_TRUE(lineTexts(1).empty());
    ASSERT_EQ(lineTexts(2).size(), 2u) << "frequency and mark";
    ASSERT_EQ(lineTexts(3).size(), 2u) << "frequency and RTN";
    EXPECT_EQ(lineTexts(3).front(), std::make_pair(14, 6)) << "the standby, not a zero";

    gauge->nav = nullptr;
    draw();
    EXPECT_TRUE(lineTexts(2).empty()) << "no page and no mark without the radio";
}

TEST_F(CollinsRTUDrawTest, NothingWithoutAnActiveUnit) {
    // The unit is not polled after this, so drawing must look at its present state.
    unit.setActive(0);
    draw();
    for (int line = 1; line <= 5; ++line) EXPECT_TRUE(lineTexts(line).empty()) << line;
}

TEST_F(CollinsRTUDrawTest, EachPageShowsItsTextsOnTheirLines) {
    // Characters lit left of the box's middle (from x 14) and right of it (to x 70), per line.
    struct SLineTexts {
        int left, right;
    };
    // Counts lit pixels in one row from `from` up to but not including `to`. The test font lights
    // one pixel per character there, blanks included: "PRE  " counts as 5.
    const auto countLit = [&](int line, int from, int to) {
        int lit = 0;
        for (int x = from; x < to; ++x) lit += frame->pixel(x, 5 + 4 + 10 * (line - 1)) != 0;
        return lit;
    };
    const bool adfMode = (adf1.adfFlags() & CAutoDirectionFinder::kAdfMode) != 0;
    StringSB adfText;
    adf1.frequencyText(adfText);
    const int adfChars = static_cast<int>(std::strlen(adfText.text()));
    xpdr1.setCode(4321);
    const struct {
        int page;
        SLineTexts lines[5];
    } cases[] = {
        {1, {{6, 4}, {6, 5}, {0, 2}, {0, 3}, {0, 4}}},  // COM: "COM1", "PRE  ", "SQ", "TST", "COM1"
        {2, {{0, 0}, {6, 0}, {6, 3}, {0, 3}, {0, 4}}},  // NAV: active, standby and "RTN", "TST", "VOR1"
        {3, {{3, 3}, {adfMode ? 1 : 0, 3}, {adfMode ? 0 : 1, 3}, {adfChars, 3}, {0, 4}}},  // "OFF BFO" ...
        {4, {{0, 7}, {0, 4}, {0, 0}, {0, 3}, {4, 3}}},  // "OFF ALT", "0 FT", -, "TST", code and "RTN"
    };
    for (const auto& c : cases) {
        unit.page = c.page;
        // With no line selected there is no mark to add to the counts.
        unit.line = 0;
        draw();
        for (int line = 1; line <= 5; ++line) {
            EXPECT_EQ(countLit(line, 14, 44), c.lines[line - 1].left) << "page " << c.page << " line " << line;
            EXPECT_EQ(countLit(line, 44, 71), c.lines[line - 1].right) << "page " << c.page << " line " << line;
        }
    }
}

TEST_F(CollinsRTUTest, HelpComesFromTheFirstFunctionAreaWithAText) {
    auto helped = std::make_unique<HelpLinesOf<CCollinsRTUGauge>>();
    // The second <btn2> block repeats the button's rectangle and adds a help text to it. The gauge
    // has no unit here, so help must work without one.
    readPanelObject(*helped, "<bgno>\n" + rtuBody("<help>\nTuning unit\n") +
                                 "<btn2>\n<bgno>\n<rect>\n80\n14\n90\n22\n<help>\nLine 2\n<endo>\n<endo>\n");
    helped->showHelp(rtuButtonPoint(2).x, rtuButtonPoint(2).y);
    ASSERT_FALSE(helped->lines.empty());
    EXPECT_EQ(helped->lines[0], "Line 2");
    helped->lines.clear();
    helped->showHelp(rtuLinePoint(1).x, rtuLinePoint(1).y);
    ASSERT_FALSE(helped->lines.empty()) << "a line key has no help of its own: the gauge's";
    EXPECT_EQ(helped->lines[0], "Tuning unit");
}

TEST_F(CollinsRTUTest, NavPageLineThreeReadsTheStandbyFrequency) {
    ScopedDrawState drawState;
    // Made before the gauge, so the gauge takes this font by itself. Its glyphs can be read back
    // as digits, which tells 113.90 from a row of zeros; a count of six characters cannot.
    ScopedHeightDigitFont digits;
    // Lines 20 apart, so that the tall glyphs of one line stay clear of the next.
    std::string body = "<size>\n10\n5\n100\n120\n";
    for (int line = 1; line <= 5; ++line)
        body += rtuArea(("lin" + std::to_string(line)).c_str(), 4, 20 * line, 60, 20 * line + 8);
    auto spaced = gaugeFromBody<CCollinsRTUGauge>(body);
    spaced->rtu = &unit;
    spaced->nav = spaced->nav1 = &nav1;
    unit.page = 2;
    MappedFrame frame(120, 140, 32);
    setClipWindow(0, 0, 119, 139);
    spaced->drawNeedles();
    EXPECT_EQ(ScopedHeightDigitFont::textAt(frame, 14, 5 + 40, 6), "110.50") << "line 2: the active frequency";
    EXPECT_EQ(ScopedHeightDigitFont::textAt(frame, 14, 5 + 60, 6), "113.90") << "line 3: the standby, not a zero";
}
