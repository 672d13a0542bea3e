/*
 * Drives the three Collins control heads with presses, holds and releases, and checks what reaches
 * fake displays or an HF transceiver. A test writes a gauge body as text, reads a gauge from it,
 * connects it to a vehicle offering the fakes and lets fetchValue find them; after that, pointer
 * calls change the fakes and drawings are read back from a mapped frame. Time comes from a fixed
 * frame step, so counted drags stand for held time. The last test reads the heads from a panel
 * file instead, through a factory that maps tags to classes.
 */
#include "cockpit/gauges/collinspanels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/cockpit.h"
#include "cockpit/framework/testing/offering_vehicle.h"
#include "cockpit/gauges/collinsgauges.h"
#include "cockpit/gauges/testing/fake_glass_displays.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/panel_fuzz_art.h"
#include "cockpit/gauges/testing/radio_heads.h"
#include "core/base/testing/framestep_testing.h"
#include "core/input/testing/input_testing.h"
#include "core/object/instance.h"
#include "core/radio/hfradio.h"
#include "engine/testing/draw_state.h"
#include "wincore/testing/window_state.h"
#include "wincore/winmain.h"
#include "core/object/testing/object_world.h"

namespace {

// The panels' areas lie in a row: area n from x = 30 n to 30 n + 20 of the gauge, rows 10 to
// 29; the gauge stands at (30, 40), so a point inside area n is (40 + 30 n, 60).
std::string panelArea(const char* name, int column, const std::string& extra = "") {
    // The rectangle is left, top, right, bottom relative to the gauge: column 3 gives 90, 10, 110,
    // 29. Extra goes inside the area's block, so it can carry help or a picture.
    const int left = column * 30;
    return "<" + std::string(name) + ">\n<bgno>\n<rect>\n" + std::to_string(left) + "\n10\n" +
           std::to_string(left + 20) + "\n29\n" + extra + "<endo>\n";
}
// The gauge's left edge at 30 plus 10 to reach the middle of an area: column 3 gives 130. It holds
// only for gauges placed by the fixture's gauge().
constexpr int panelAreaX(int column) { return 40 + column * 30; }
constexpr int kPanelAreaY = 60;

// A message of the panel file asking the subsystem of a group.
std::string panelMessage(const char* tag, const char* group) {
    // The group is quoted because the reader takes it as a four-character tag; a test passes the
    // bare letters.
    return "<" + std::string(tag) + ">\n<bgno>\n<grou>\n'" + group + "'\n<endo>\n";
}

// The vehicle holds plain pointers to the fakes, which are members of the same fixture. A test may
// therefore refill the list, but has to fetch again before a gauge sees the change.
class CollinsPanelTest : public ::testing::Test {
protected:
    CollinsPanelTest() { vehicle.below = {&pfd, &nd}; }
    template <class Gauge>
    std::unique_ptr<Gauge> gauge(const char* connection, const std::string& body) {
        // Places the gauge at (30, 40), 400 wide and 100 high, which the point helpers rely on.
        // Connecting alone does not fill the display pointers; the fetchValue below does, so the
        // vehicle's list must be ready before this call.
        auto g = gaugeFromBody<Gauge>("<size>\n30\n40\n400\n100\n<conn>\n" + std::string(connection) + "\n" + body);
        g->connect(&vehicle, nullptr);
        g->fetchValue();
        return g;
    }
    template <class Gauge>
    int press(Gauge& g, int column, int buttons, int holds = 0, int dy = 0) {
        // Leaves the area held: there is no mouseUp here, so a test that needs fresh step sizes
        // releases by itself. The result is mouseDown's, 1 when a knob is held for dragging and 0
        // when the press was dealt with at once. dy shifts the drags but not the press.
        CEventHandler* target = nullptr;
        const int result = g.mouseDown(panelAreaX(column), kPanelAreaY, buttons, &target);
        for (int i = 0; i < holds; ++i) g.mouseDrag(panelAreaX(column), kPanelAreaY + dy, buttons);
        return result;
    }

    ScopedCockpitWorld world;
    // 8192 of 65536 is an eighth of a second. A knob with that same period steps on the first drag
    // and then on every second one, which the counts in these tests depend on.
    ScopedFrameStep step{8192};  // 1/8 s a frame
    COfferingVehicle vehicle;
    CFakeCollinsPFD pfd;
    CFakeCollinsND nd;
};

// ---- EFIS selection panel ----

enum EfisColumn { kBrg, kBrgm, kBrgk, kDh, kForm, kWx, kCrs2, kNav, kCrs, kCrsm, kCrsk };

class EfisPanelTest : public CollinsPanelTest {
protected:
    // Without displays the two message blocks are left out, so both display pointers stay null
    // while the areas are the same. The art goes to the two source indicators and the format area,
    // the ones drawn with frames.
    std::unique_ptr<HelpLinesOf<CCollinsEFISSelectionPanel>> efis(bool withDisplays = true,
                                                                   const std::string& art = "") {
        std::string body = "<help>\nEFIS panel\n" + panelArea("brg_", kBrg, "<help>\nBearing\n") +
                           panelArea("brgm", kBrgm, "<help>\nBearing source\n") + panelArea("brgk", kBrgk, art) +
                           panelArea("dh__", kDh, "<help>\nDecision height\n") +
                           panelArea("form", kForm, art + "<help>\nFormat\n") + panelArea("wx__", kWx) +
                           panelArea("2crs", kCrs2) + panelArea("nav_", kNav) + panelArea("crs_", kCrs) +
                           panelArea("crsm", kCrsm, "<help>\nCourse source\n") + panelArea("crsk", kCrsk, art);
        if (withDisplays) body += panelMessage("pfdm", "cpfd") + panelMessage("ehim", "cnvd");
        return gauge<HelpLinesOf<CCollinsEFISSelectionPanel>>("none", body);
    }
};

TEST_F(EfisPanelTest, FindsItsDisplaysByItsMessages) {
    auto g = efis();
    // Compared as interface pointers, because the interface part of a fake need not start at the
    // fake's own address.
    EXPECT_EQ(g->pfd, static_cast<ICollinsPFD*>(&pfd));
    EXPECT_EQ(g->nd, static_cast<ICollinsND*>(&nd));
    EXPECT_EQ(g->mnd, nullptr);
    EXPECT_EQ(efis(false)->nd, nullptr);
}

TEST_F(EfisPanelTest, TheBearingKnobWrapsPast359AndItsStepGrowsToTen) {
    // Starting at 358 makes the first three steps cross the wrap: five drags step on the first,
    // third and fifth, giving 359, 0 and 1.
    nd.bearing = 358;
    auto g = efis();
    EXPECT_EQ(press(*g, kBrg, 2), 1);
    std::vector<int> bearings;
    for (int i = 0; i < 5; ++i) {
        g->mouseDrag(panelAreaX(kBrg), kPanelAreaY, 2);
        if (bearings.empty() || bearings.back() != nd.bearing) bearings.push_back(nd.bearing);
    }
    // At once, then every eighth of a second (every second frame here).
    EXPECT_EQ(bearings, (std::vector<int>{359, 0, 1}));
    // Continues the same hold, so the step size goes on from where the first five drags left it.
    // Only changes of size are noted, not how long each lasts.
    std::vector<int> sizes;
    for (int i = 0; i < 120; ++i) {
        const int before = nd.bearing;
        g->mouseDrag(panelAreaX(kBrg), kPanelAreaY, 2);
        // Adding 360 before the remainder keeps a step across north positive: from 355 to 5 is (5
        // - 355 + 360) % 360 = 10.
        const int size = (nd.bearing - before + 360) % 360;
        if (size != 0 && (sizes.empty() || sizes.back() != size)) sizes.push_back(size);
    }
    // The size grows by two and is capped, so 9 is followed by 10 and not 11.
    EXPECT_EQ(sizes, (std::vector<int>{1, 3, 5, 7, 9, 10}));
    // The release is made off the knob on purpose: it has to end the hold and reset the step size
    // wherever the pointer is.
    g->mouseUp(0, 0, 2);
    const int released = nd.bearing;
    press(*g, kBrg, 1, 1);
    EXPECT_EQ(nd.bearing, released - 1) << "down, and a degree again after the release";
}

TEST_F(EfisPanelTest, TheCourseKnobStepsTheCourseTheSameWayAndOnlyOverTheKnob) {
    nd.course = 1;
    auto g = efis();
    // Three drags make two steps down, on the first and third: 1 to 0, then 0 to 359.
    press(*g, kCrs, 1, 3);
    EXPECT_EQ(nd.course, 359);
    // The press lands on the knob, but the drags are at y 100, which is row 60 of the gauge and
    // outside rows 10 to 29, so the course stays.
    press(*g, kCrs, 1, 4, 40);  // the pointer below the knob
    EXPECT_EQ(nd.course, 359);
}

TEST_F(EfisPanelTest, TheDecisionHeightMovesTenFeetAStepHoweverLongItIsHeld) {
    auto g = efis();
    EXPECT_EQ(press(*g, kDh, 2, 40), 1);
    // 40 drags make 20 steps of ten feet, from 200 to 400. A step that grew as the bearing knob's
    // does would overshoot this.
    EXPECT_EQ(pfd.height, 200 + 20 * 10) << "40 frames of an eighth: a step every second frame";
    g->mouseUp(0, 0, 2);
    press(*g, kDh, 3, 1);
    EXPECT_EQ(pfd.height, 390) << "both buttons turn down";
}

TEST_F(EfisPanelTest, TheSourceButtonsStepThroughTheirSourcesAndStopAtTheEnds) {
    // Bearing sources run 0 to 4 without gaps, while the course button goes through 0, 1, 3 and 5.
    // Both buttons together count as down: bearing 2 goes to 1 and course 3 goes to 1.
    const struct {
        EfisColumn button;
        int from, buttons, to;
    } cases[] = {
        {kBrgm, 0, 1, 0}, {kBrgm, 2, 1, 1}, {kBrgm, 3, 2, 4}, {kBrgm, 4, 2, 4}, {kBrgm, 2, 3, 1},
        {kCrsm, 0, 2, 1}, {kCrsm, 1, 2, 3}, {kCrsm, 3, 2, 5}, {kCrsm, 5, 2, 5}, {kCrsm, 5, 1, 3},
        {kCrsm, 1, 1, 0}, {kCrsm, 0, 1, 0}, {kCrsm, 3, 3, 1},
        {kCrsm, 2, 2, 2}, {kBrgm, 7, 1, 7},  // a source the panel never selects stays
    };
    auto g = efis();
    for (const auto& c : cases) {
        // A reference into the fake, so the same field is set before the press and read after it.
        std::int32_t& source = c.button == kBrgm ? nd.bearingSource() : nd.courseSource();
        source = c.from;
        EXPECT_EQ(press(*g, c.button, c.buttons), 0);
        EXPECT_EQ(source, c.to) << c.button << " from " << c.from << " buttons " << c.buttons;
    }
}

TEST_F(EfisPanelTest, TheFormatStepsUpWithBothButtonsAndTheOverlayButtonsToggle) {
    auto g = efis();
    // The rows build on each other from format 0: up to 1, up to 2 with both buttons, down to 1.
    // Here both buttons mean up, unlike on the source buttons and the decision height knob.
    const struct {
        int buttons, format;
    } formats[] = {{2, 1}, {3, 2}, {1, 1}};
    for (const auto& c : formats) {
        press(*g, kForm, c.buttons);
        EXPECT_EQ(nd.displayFormat(), c.format) << c.buttons;
    }
    // The first round switches the three overlays on and the second off; which mouse button is
    // used makes no difference.
    for (int round : {1, 0}) {
        press(*g, kWx, 1);
        press(*g, kCrs2, 2);
        press(*g, kNav, 1);
        EXPECT_EQ(nd.weatherShown(), round);
        EXPECT_EQ(nd.pointerOn, round);
        EXPECT_EQ(nd.navaidsShown(), round);
    }
}

TEST_F(EfisPanelTest, WithoutItsDisplaysThePanelChangesNothingButStillHoldsItsKnobs) {
    auto g = efis(false);
    // The knob is still taken as held, with result 1, though there is no display to turn. The
    // drags then have to pass over the null pointers.
    EXPECT_EQ(press(*g, kBrg, 2, 3), 1);
    press(*g, kBrgm, 2);
    press(*g, kForm, 2);
    press(*g, kDh, 2, 3);
    EXPECT_EQ(nd.bearing, 0);
    EXPECT_EQ(nd.bearingSource(), 0);
    EXPECT_EQ(nd.displayFormat(), 0);
    EXPECT_EQ(pfd.height, 200);
}

TEST_F(EfisPanelTest, TheIndicatorsShowTheSourcesAndTheFormat) {
    ScopedGaugeArt art;
    // Five frames, where frame n is drawn in palette index n + 1, so 0 in the picture means
    // nothing was drawn.
    ScopedGaugeArt::writeNeedleFrames("efis", 5, 4);
    ScopedDrawState drawState;
    // The course indicator's frame is the source's place in 0, 1, 3, 5, not the source itself:
    // source 5 is frame 3, seen as index 4. Without displays the indicators fall back to frame 0,
    // seen as index 1, whatever the fakes hold.
    const struct {
        bool displays;
        int bearing, course, format;
        std::uint32_t brgk, crsk, form;  // the palette index of the frame drawn; 0 none
    } cases[] = {
        {true, 2, 5, 1, 3, 4, 2},
        {true, 4, 3, 2, 5, 3, 3},
        {true, 0, 2, 0, 1, 0, 1},  // a course source the panel never selects has no frame
        {false, 3, 3, 2, 1, 1, 1},
    };
    for (const auto& c : cases) {
        nd.bearingSource() = c.bearing;
        nd.courseSource() = c.course;
        nd.displayFormat() = c.format;
        auto g = efis(c.displays, "<bmap>\nefis.pbg\n");
        // Eight bits a pixel, so a pixel read back is the palette index itself. The clip window's
        // bounds are inclusive, hence 499 and 199.
        MappedFrame frame(500, 200, 8);
        setClipWindow(0, 0, 499, 199);
        g->drawNeedles();
        // Centre minus 9 is one pixel inside the area's left edge, and row 51 one inside its top:
        // column 2 is read at (91, 51).
        EXPECT_EQ(frame.pixel(panelAreaX(kBrgk) - 9, 51), c.brgk) << c.bearing;
        EXPECT_EQ(frame.pixel(panelAreaX(kCrsk) - 9, 51), c.crsk) << c.course;
        EXPECT_EQ(frame.pixel(panelAreaX(kForm) - 9, 51), c.form) << c.format;
    }
}

TEST_F(EfisPanelTest, TheHelpNamesTheSettingUnderThePointer) {
    nd.bearing = 45;
    nd.bearingSource() = 3;
    nd.courseSource() = 5;
    nd.displayFormat() = 1;
    auto g = efis();
    const struct {
        EfisColumn column;
        std::string second;
    } cases[] = {
        {kBrg, "45\xAF (Bearing)"},
        {kBrgm, "Bearing source (WPT)"},
        {kDh, "200 AGL (Decision height)"},
        {kCrsm, "Course source (MLS)"},
        {kForm, "Format (Approach)"},
    };
    for (const auto& c : cases) {
        g->showHelp(panelAreaX(c.column), kPanelAreaY);
        // Knobs put their value before the area's help text, source and format buttons put the
        // setting's name after it in brackets. A call leaves exactly four lines, the unused ones
        // empty.
        EXPECT_EQ(g->lines, (std::vector<std::string>{"EFIS panel", c.second, "", ""})) << c.column;
    }
    g->lines.clear();
    auto blind = efis(false);
    blind->showHelp(panelAreaX(kBrgm), kPanelAreaY);
    // With no display there is no source to name, so the area's own help is dropped as well.
    EXPECT_EQ(blind->lines, (std::vector<std::string>{"EFIS panel", "", "", ""})) << "the gauge's own help";
}

// ---- V-speed panel ----

class VSpeedPanelTest : public CollinsPanelTest {
protected:
    // This head finds its display through the gauge's connection and not through messages, so
    // changing the connection is how a test takes the display away.
    std::unique_ptr<CCollinsVSpeedPanel> vspeed(const char* connection = "cpfd") {
        return gauge<CCollinsVSpeedPanel>(connection, panelArea("sped", 0) + panelArea("vsel", 1));
    }
};

TEST_F(VSpeedPanelTest, TheKnobStepsTheSelectedVSpeedByAKnotMoreEveryFourthStep) {
    pfd.selected = 1;
    auto g = vspeed();
    EXPECT_EQ(press(*g, 0, 2), 1);
    std::vector<float> changes;
    for (int i = 0; i < 16; ++i) {
        const float before = pfd.vSpeedKnots;
        g->mouseDrag(0, 0, 2);  // the pointer may leave the knob
        if (pfd.vSpeedKnots != before) changes.push_back(pfd.vSpeedKnots - before);
    }
    // Sixteen drags make eight steps. The sizes match a count that starts at kFirstStepCount, goes
    // up before a step and is divided by 4: 5 to 7 give 1, 8 to 11 give 2, 12 gives 3.
    EXPECT_EQ(changes, (std::vector<float>{1, 1, 1, 2, 2, 2, 2, 3}));
    EXPECT_EQ(pfd.markerInits, 0);
    g->mouseUp(0, 0, 2);
    const float released = pfd.vSpeedKnots;
    press(*g, 0, 1, 1);
    EXPECT_EQ(pfd.vSpeedKnots, released - 1) << "a release starts the steps again";
}

TEST_F(VSpeedPanelTest, WithoutAVSpeedSelectedTheKnobStartsAndMovesTheSpeedMarker) {
    auto g = vspeed();
    press(*g, 0, 1, 1);
    // With no V-speed selected the knob works the speed marker instead, starting it once and
    // taking it from 150 to 149; the V-speed keeps its 100 knots.
    EXPECT_EQ(pfd.markerInits, 1);
    EXPECT_EQ(pfd.markerKnots, 149.0f);
    EXPECT_EQ(pfd.vSpeedKnots, 100.0f);
}

TEST_F(VSpeedPanelTest, AShiftedDoubleClickTogglesTheShownFlagAndAPlainOneHoldsAgain) {
    ScopedKeyManager keys;
    ScopedWindowState window;
    // Selected 0 is a V-speed and -1 is none, which decides whose shown flag is toggled. A
    // recognised double click returns 0, so it does not hold the knob; a missing shift or a gap of
    // 501 ms makes it an ordinary press with result 1.
    const struct {
        const char* name;
        bool shift;
        int selected;
        int secondAfterMs;
        int secondResult, vSpeedShown, markerShown;
    } cases[] = {
        {"shifted, a V-speed selected", true, 0, 200, 0, 1, 0},
        {"shifted, none selected", true, -1, 200, 0, 0, 1},
        {"without shift", false, 0, 200, 1, 0, 0},
        {"too late", true, 0, 501, 1, 0, 0},
    };
    for (const auto& c : cases) {
        // Assigning a fresh fake clears the flags of the case before while the address stays the
        // same. The gauge is also made anew below, so no earlier click is remembered.
        pfd = CFakeCollinsPFD();
        vehicle.below = {&pfd};
        pfd.selected = c.selected;
        keyDown[0x2A] = c.shift ? 1 : 0;  // left shift
        auto g = vspeed();
        situation->elapsedMs = 1000;
        EXPECT_EQ(press(*g, 0, 2), 1) << c.name;
        // The release must keep the time and area of the first click, or the second press could
        // not be matched with it.
        g->mouseUp(0, 0, 2);
        situation->elapsedMs = 1000 + c.secondAfterMs;
        EXPECT_EQ(press(*g, 0, 2), c.secondResult) << c.name;
        EXPECT_EQ(pfd.vSpeedShown, c.vSpeedShown) << c.name;
        EXPECT_EQ(pfd.markerShown, c.markerShown) << c.name;
    }
    // The key table is global, so the shift key is let go here for whatever runs next.
    keyDown[0x2A] = 0;
}

TEST_F(VSpeedPanelTest, TheSelectButtonSelectsTheNextVSpeedAndNothingWorksWithoutTheDisplay) {
    auto g = vspeed();
    EXPECT_EQ(press(*g, 1, 1), 0);
    EXPECT_EQ(pfd.nextCalls, 1);
    // The navigation display answers this connection, but it is not a primary flight display, so
    // the pointer stays null.
    auto blind = vspeed("cnvd");
    EXPECT_EQ(blind->pfd, nullptr);
    EXPECT_EQ(press(*blind, 1, 1), 0);
    // Unlike the EFIS panel's knobs, this one is not held without its display, hence 0 where that
    // panel gives 1.
    EXPECT_EQ(press(*blind, 0, 1, 3), 0);
    EXPECT_EQ(pfd.nextCalls, 1);
    EXPECT_EQ(pfd.markerKnots, 150.0f);
}

// ---- HF radio head ----

// The transceiver answering the head's value message ('hifr'), switched on.
class CTestHFRadio : public CHFCommRadio {
public:
    // Both are needed: a switched off radio shows no readout, and the unit id is the tag the
    // head's connection asks for.
    CTestHFRadio() {
        setActive(1);
        setUnitId(makeTag("hifr"));
    }
    // Answers a data request by the group inside the message, passing itself along with the value
    // 0; the tests expect the head's radio pointer to be this object. Other messages go on to the
    // real radio.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        if (id == kMessageGetData && message.group == makeTag("hifr")) {
            message.answerInt(this, 0);
            return 1;
        }
        return CHFCommRadio::receiveMessage(id, group, message);
    }
};

// The wide MHz and kHz knobs take up the row as far as x 150, so the areas from kTx on sit two
// columns further right than their number: kVolu is 5 and lies in column 7. Tests add that 2, but
// not for kChan.
enum EHFColumn { kChan, kMhz, kKhz, kTx, kDash, kVolu, kLsb, kUsb, kAm, kTel, kTune, kStor };

class HFRadioTest : public CollinsPanelTest {
protected:
    // Replaces the displays the base fixture put in the list, leaving the radio as the one thing
    // offered.
    HFRadioTest() { vehicle.below = {&radio}; }
    std::unique_ptr<CCollinsHFRadioGauge> hf(const std::string& art = "") {
        // The readouts: MHz in 'mhz_' (a knob 40 wide), kHz in 'khz_' (60 wide).
        return gauge<CCollinsHFRadioGauge>(
            "hifr", panelArea("chan", kChan) + "<mhz_>\n<bgno>\n<rect>\n40\n10\n80\n29\n<endo>\n" +
                        "<khz_>\n<bgno>\n<rect>\n90\n10\n150\n29\n<endo>\n" + panelArea("tx__", 5) +
                        panelArea("dash", 6) + panelArea("volu", 7, art) + panelArea("lsb_", 8) +
                        panelArea("usb_", 9) + panelArea("am__", 10) + panelArea("tel_", 11) +
                        panelArea("tune", 12, art) + panelArea("stor", 13));
    }
    // A panel point over the readout character `fromRight` places left of the MHz or kHz
    // readout's right edge (the font's glyphs 2 wide, advancing 3; room for the point).
    static std::pair<int, int> digitPoint(bool mhz, int fromRight) {
        // The gauge's left edge at 30 plus the readout's right edge: 110 for MHz and 180 for kHz.
        // Counting from the right, kHz place 2 is at 178 - 6 = 172; in 345.6 that is the 5, place
        // 1 being the point.
        const int right = 30 + (mhz ? 80 : 150);
        const int first = right - 2;  // the widest glyph
        return {first - 3 * fromRight, 55};
    }
    // Holds the knob at a point for one step.
    void turn(CCollinsHFRadioGauge& g, std::pair<int, int> at, int buttons) {
        CEventHandler* target = nullptr;
        // This assertion leaves only turn() when it fails, and it needs a function returning void.
        ASSERT_EQ(g.mouseDown(at.first, at.second, buttons, &target), 1);
        g.mouseDrag(at.first, at.second, buttons);
        g.mouseUp(at.first, at.second, buttons);
    }

    ScopedHeightDigitFont digits;
    CTestHFRadio radio;
};

TEST_F(HFRadioTest, TheReadoutDigitsTurnTheirDigitOfTheFrequency) {
    // One step up from 12345.6 on each digit, so a wrong place shows at once: the first MHz digit
    // adds 10000 kHz, the last kHz digit a tenth. The kHz places skip 1, where the point stands.
    const struct {
        bool mhz;
        int fromRight;  // the readout character under the pointer
        std::uint32_t whole, tenths;
    } cases[] = {
        {true, 1, 22345, 6},   // 'mhz1': digit 4
        {true, 0, 13345, 6},   // 'mhz2': digit 3
        {false, 4, 12445, 6},  // 'khz1': digit 2
        {false, 3, 12355, 6},  // 'khz2': digit 1
        {false, 2, 12346, 6},  // 'khz3': digit 0
        {false, 0, 12345, 7},  // 'khz4': the fraction step
    };
    auto g = hf();
    for (const auto& c : cases) {
        // Set again for each row, so the steps do not add up.
        radio.setActiveFrequency(CHFCommRadio::kilohertz(12345, 6));
        turn(*g, digitPoint(c.mhz, c.fromRight), 2);
        std::int32_t channel = 0;
        CFreq first, second;
        radio.currentChannel(channel, first, second);
        EXPECT_EQ(second, CHFCommRadio::kilohertz(c.whole, c.tenths)) << c.mhz << " " << c.fromRight;
    }
    radio.setActiveFrequency(CHFCommRadio::kilohertz(12345, 0));
    turn(*g, digitPoint(false, 0), 1);
    // One step down from 12345.0 gives 12345.9 and borrows nothing from the whole kilohertz.
    EXPECT_EQ(radio.activeCopy(), CHFCommRadio::kilohertz(12345, 9)) << "the tenth wraps within the kilohertz";
    turn(*g, digitPoint(false, 1), 2);  // the point turns nothing
    EXPECT_EQ(radio.activeCopy(), CHFCommRadio::kilohertz(12345, 9));
}

TEST_F(HFRadioTest, TheReadoutShowsChannelMHzAndKHzLitWhereThePointerWas) {
    ScopedDrawState drawState;
    radio.setActiveFrequency(CHFCommRadio::kilohertz(12345, 6));
    auto g = hf();
    MappedFrame frame(400, 200, 32);
    setClipWindow(0, 0, 399, 199);
    const auto [dx, dy] = digitPoint(false, 2);  // over 'khz3'
    // The pointer is set before drawing because the drawing uses up the highlight; the second
    // drawing further down has no setCursor and shows plain digits.
    g->setCursor(dx, dy);
    g->drawNeedles();
    EXPECT_EQ(ScopedHeightDigitFont::textAt(frame, digitPoint(true, 1).first, 50, 2), "12");
    EXPECT_EQ(ScopedHeightDigitFont::textAt(frame, digitPoint(false, 4).first, 50, 5), "345.6");
    EXPECT_EQ(ScopedHeightDigitFont::textAt(frame, 30 + 20 - 4, 50, 2), "01") << "the channel, ending on the area's right edge";
    const auto colour = [&frame](int fromRight) { return frame.pixel(digitPoint(false, fromRight).first, 51); };
    EXPECT_NE(colour(2), colour(0));
    EXPECT_EQ(colour(1), colour(2)) << "the point takes the colour of its left digit";
    EXPECT_EQ(colour(3), colour(0));
    EXPECT_EQ(colour(4), colour(0));

    // Wiped so that the second check cannot read the lit digit left by the first drawing.
    std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
    g->drawNeedles();
    EXPECT_EQ(colour(2), colour(0)) << "the pointer lights a digit for one drawing";
}

TEST_F(HFRadioTest, ARadioSwitchedOffShowsNoReadout) {
    ScopedDrawState drawState;
    radio.setActive(0);
    auto g = hf();
    MappedFrame frame(400, 200, 32);
    setClipWindow(0, 0, 399, 199);
    g->drawNeedles();
    // An empty text means no digit at the place where the kHz readout would begin.
    EXPECT_EQ(ScopedHeightDigitFont::textAt(frame, digitPoint(false, 4).first, 50, 5), "");
}

TEST_F(HFRadioTest, TheModeButtonsAndKnobSelectTheEmissionMode) {
    auto g = hf();
    // The four mode buttons set 0 to 3 in their order, whichever mouse button is used. The tune
    // knob moves one mode a press and stops at 0 and 3 without wrapping, and both buttons turn it
    // down.
    const struct {
        int column, buttons, from, to;
    } cases[] = {
        {kLsb + 2, 1, 3, 0}, {kUsb + 2, 1, 0, 1}, {kAm + 2, 2, 0, 2}, {kTel + 2, 1, 0, 3},
        {kTune + 2, 2, 2, 3}, {kTune + 2, 2, 3, 3}, {kTune + 2, 1, 1, 0}, {kTune + 2, 1, 0, 0},
        {kTune + 2, 3, 2, 1},  // both buttons: down
    };
    for (const auto& c : cases) {
        radio.setEmissionMode(c.from);
        EXPECT_EQ(press(*g, c.column, c.buttons), 0);
        EXPECT_EQ(radio.emissionMode(), c.to) << c.column << " " << c.buttons;
    }
}

TEST_F(HFRadioTest, TheVolumeKnobTurnsDownToNothingInTwentiethsEveryQuarterSecond) {
    // Replaces the fixture's eighth with 16384 of 65536, a quarter second, for this test. The
    // volume knob's period is then one frame, so it steps on the first drag and every second one
    // after.
    ScopedFrameStep quarter(16384);
    auto g = hf();
    press(*g, kVolu + 2, 1);
    std::vector<float> volumes;
    for (int i = 0; i < 50; ++i) {
        g->mouseDrag(panelAreaX(kVolu + 2), kPanelAreaY, 1);
        volumes.push_back(radio.volume());
    }
    EXPECT_NEAR(volumes[0], 0.95f, 1e-5f);
    EXPECT_NEAR(volumes[1], 0.95f, 1e-5f) << "a quarter second later";
    EXPECT_NEAR(volumes[2], 0.90f, 1e-5f);
    // Fifty drags make 25 steps of 0.05, or 1.25 in all, more than the full volume. The exact
    // comparison with zero holds because the volume is stopped there and not left at a rounding
    // remainder.
    EXPECT_EQ(volumes.back(), 0.0f);
}

TEST_F(HFRadioTest, TheChannelKnobWrapsAndTheHeadDoesNothingWithoutItsRadio) {
    auto g = hf();
    press(*g, kChan, 1, 1);
    std::int32_t channel = 0;
    CFreq first, second;
    radio.currentChannel(channel, first, second);
    // One step down from the first channel, index 0, wraps to the last, index 19.
    EXPECT_EQ(channel, 19);

    vehicle.below.clear();
    // The radio is looked up afresh on a fetch, so one that no longer answers leaves a null
    // pointer and not a stale one.
    g->fetchValue();
    EXPECT_EQ(g->radio, nullptr);
    EXPECT_EQ(press(*g, kChan, 2, 3), 0);
    radio.currentChannel(channel, first, second);
    EXPECT_EQ(channel, 19);
}

TEST_F(HFRadioTest, TheVolumeAndModeKnobsShowTheirFramesEvenWithTheRadioOff) {
    ScopedGaugeArt art;
    ScopedGaugeArt::writeNeedleFrames("hfknob", 5, 4);
    ScopedDrawState drawState;
    radio.setActive(0);
    // 0.74 tells cutting off from rounding: 2.96 must give frame 2, where rounding would give 3.
    // Pixels read one more than the frame, so 3 is expected for the volume and 4 for mode 3.
    radio.setVolume(0.74f);  // 0.74 x 4 = 2.96: frame 2
    radio.setEmissionMode(3);
    auto g = hf("<bmap>\nhfknob.pbg\n");
    MappedFrame frame(500, 200, 8);
    setClipWindow(0, 0, 499, 199);
    g->drawNeedles();
    EXPECT_EQ(frame.pixel(panelAreaX(kVolu + 2) - 9, 51), 3u);
    EXPECT_EQ(frame.pixel(panelAreaX(kTune + 2) - 9, 51), 4u);
}

// ---- a panel of them ----

// The panel makes gauges of the Collins tags (as the program's registrations do).
CStreamableObject* makeCollinsGauge(std::uint32_t category, std::uint32_t classTag) {
    // Other kinds of object are declined with null, as is a tag that matches none of the five
    // records below.
    if (category != makeTag("gage")) return nullptr;
    for (const SClassInfo* record :
         {&CCollinsADGauge::classRecord, &CCollinsMNDGauge::classRecord, &CCollinsEFISSelectionPanel::classRecord,
          &CCollinsVSpeedPanel::classRecord, &CCollinsHFRadioGauge::classRecord})
        if (record->tag == classTag) return record->creator();
    return nullptr;
}

class ScopedCollinsFactory {
public:
    // Installing a factory hands back the one before it, which the destructor puts back, so later
    // tests do not get Collins gauges by accident.
    ScopedCollinsFactory() : previous_(usePluginObjectFactory(&makeCollinsGauge)) {}
    ~ScopedCollinsFactory() { usePluginObjectFactory(previous_); }
    ScopedCollinsFactory(const ScopedCollinsFactory&) = delete;
    ScopedCollinsFactory& operator=(const ScopedCollinsFactory&) = delete;

private:
    PluginObjectFactory previous_;
};

// Writes one gauge block of the panel file, 280 wide and 40 high at x 0. The id is what findGauge
// looks for later, the tag what the factory matches.
std::string panelGauge(const char* tag, const char* id, const char* connection, int y, const std::string& body) {
    return "<gage>\n" + std::string(tag) + "\n<bgno>\n<unid>\n" + id + "\n<size>\n0\n" + std::to_string(y) +
           "\n280\n40\n<conn>\n" + connection + "\n" + body + "<endo>\n";
}

TEST_F(CollinsPanelTest, APanelMakesTheCollinsGaugesByTagAndTheyWorkTheVehiclesDisplaysAndRadio) {
    writePanelFuzzArt();
    CFakeCollinsAD ad;
    CFakeCollinsMND mnd;
    CTestHFRadio radio;
    vehicle.below = {&pfd, &nd, &ad, &mnd, &radio};
    // The five gauges are stacked 40 rows apart from 0 to 160 and so fill the panel's 200 rows
    // without overlapping.
    const std::string panelFile = std::string("<bgno>\n<panl>\nfzpanel.pbm\n<isiz>\n300\n200\n") +
            panelGauge("cadd", "altd", "cadd", 0, "<alt_>\n<bgno>\n<rect>\n0\n0\n20\n20\n<endo>\n") +
            panelGauge("cmnd", "mnd_", "cmnd", 40, "") +
            panelGauge("cesp", "efis", "none", 80,
                       "<brg_>\n<bgno>\n<rect>\n0\n0\n20\n20\n<endo>\n" + panelMessage("ehim", "cnvd") +
                           panelMessage("pfdm", "cpfd")) +
            panelGauge("cvsp", "vspd", "cpfd", 120, "") + panelGauge("khfr", "hf__", "hifr", 160, "") + "<endo>\n";
    pbmfiles::writeBytes("data/collins.PNL", std::vector<std::uint8_t>(panelFile.begin(), panelFile.end()));
    // Declared before the cockpit, so it is in force while the gauges are made and outlives the
    // cockpit at the end of the test.
    ScopedCollinsFactory factory;
    CCockpit cockpit;
    cockpit.setIdentity("collins.PNL", "frnt");
    cockpit.activate();
    cockpit.setVehicle(&vehicle);
    cockpit.update();

    auto* altitude = dynamic_cast<CCollinsADGauge*>(cockpit.findGauge("altd"));
    auto* multifunction = dynamic_cast<CCollinsMNDGauge*>(cockpit.findGauge("mnd_"));
    auto* efisPanel = dynamic_cast<CCollinsEFISSelectionPanel*>(cockpit.findGauge("efis"));
    auto* vspeedPanel = dynamic_cast<CCollinsVSpeedPanel*>(cockpit.findGauge("vspd"));
    auto* hfHead = dynamic_cast<CCollinsHFRadioGauge*>(cockpit.findGauge("hf__"));
    // The casts give null when a tag made another class or no gauge was found; stopping here keeps
    // the lines below from following a null pointer.
    ASSERT_TRUE(altitude && multifunction && efisPanel && vspeedPanel && hfHead);
    // What the panel has a gauge on screen do each frame.
    for (std::uint32_t i = 1; i <= cockpit.gauges.count(); ++i) cockpit.gauges.at(i)->update();
    EXPECT_EQ(altitude->display, static_cast<ICollinsAD*>(&ad));
    EXPECT_EQ(multifunction->display, static_cast<ICollinsMND*>(&mnd));
    EXPECT_EQ(efisPanel->nd, static_cast<ICollinsND*>(&nd));
    EXPECT_EQ(efisPanel->pfd, static_cast<ICollinsPFD*>(&pfd));
    EXPECT_EQ(vspeedPanel->pfd, static_cast<ICollinsPFD*>(&pfd));
    EXPECT_EQ(hfHead->radio, &radio);

    // The areas lie at the gauges' places on the panel.
    CEventHandler* target = nullptr;
    EXPECT_EQ(altitude->mouseDown(10, 10, 2, &target), 1);
    altitude->mouseDrag(10, 10, 2);
    EXPECT_EQ(ad.altitude, 5100);
    // The EFIS panel begins at row 80, so panel point (10, 90) is (10, 10) inside it and lands on
    // the bearing knob. The single drag then takes the bearing from 0 to 1.
    EXPECT_EQ(efisPanel->mouseDown(10, 90, 2, &target), 1);
    efisPanel->mouseDrag(10, 90, 2);
    EXPECT_EQ(nd.bearing, 1);
    cockpit.deactivate();
}

}  // namespace

