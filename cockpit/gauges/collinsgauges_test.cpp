/*
 * Builds the Collins display gauges from short panel texts, connects them to a vehicle that offers
 * fake displays, and checks what reaches those fakes. The first fixture serves the two plain
 * display gauges: which display they accept, the light they hand on and where the display is
 * drawn. The second lays knobs out in a row and plays presses, held frames and releases, then
 * reads the outcome from the values and calls the fakes recorded. A gauge has no display until it
 * is connected and has fetched its value, so both gauge helpers do that, in that order. The counts
 * of held steps rest on a fixed frame step.
 */
#include "cockpit/gauges/collinsgauges.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "cockpit/gauges/testing/fake_glass_displays.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "core/base/testing/framestep_testing.h"
#include "core/radio/autopilotpanel.h"
#include "core/subsystems/navigationgage.h"
#include "engine/testing/draw_state.h"

namespace {

// A vehicle holding a PFD and an ND (and a subsystem of neither kind under 'wrdr'); a gauge
// of 150 x 120 pixels at (30, 40) connected to it.
class CollinsGaugesTest : public ::testing::Test {
protected:
    CollinsGaugesTest() {
        // The gauges find their displays through this list alone, so a test makes a display stop
        // answering by clearing or replacing it.
        vehicle.below = {&pfd, &nd, &other};
        other.setUnitId(makeTag("wrdr"));
    }
    template <class Gauge>
    std::unique_ptr<Gauge> gauge(const char* connection, const std::string& extra = "") {
        // The size lines are left, top, width and height; the conn line names the unit the value
        // message asks for. Tags in the extra text are read after both.
        auto g = gaugeFromBody<Gauge>("<size>\n30\n40\n150\n120\n<conn>\n" + std::string(connection) + "\n" + extra);
        g->connect(&vehicle, nullptr);
        g->fetchValue();
        return g;
    }

    // Declared first, so it is set up before the vehicle and the displays and torn down after
    // them.
    ScopedCockpitWorld world;
    COfferingVehicle vehicle;
    CFakeCollinsPFD pfd;
    CFakeCollinsND nd;
    CDependent other{makeTag("wrdr")};
};

TEST_F(CollinsGaugesTest, AGaugeTakesOnlyADisplayOfItsOwnKind) {
    EXPECT_EQ(gauge<CCollinsPFDGauge>("cpfd")->display, static_cast<ICollinsPFD*>(&pfd));
    EXPECT_EQ(gauge<CCollinsNDGauge>("cnvd")->display, static_cast<ICollinsND*>(&nd));
    // Answered by the other display, by a subsystem of no display kind, or by nobody.
    EXPECT_EQ(gauge<CCollinsPFDGauge>("cnvd")->display, nullptr);
    EXPECT_EQ(gauge<CCollinsNDGauge>("cpfd")->display, nullptr);
    EXPECT_EQ(gauge<CCollinsPFDGauge>("wrdr")->display, nullptr);
    EXPECT_EQ(gauge<CCollinsNDGauge>("none")->display, nullptr);

    // The same gauge fetches twice. Each fetch writes the pointer anew from the current responder,
    // so a display that has gone does not leave an old pointer behind.
    auto found = gauge<CCollinsPFDGauge>("cpfd");
    vehicle.below.clear();
    found->fetchValue();
    EXPECT_EQ(found->display, nullptr) << "a display no longer answering is let go";
}

TEST_F(CollinsGaugesTest, TheDisplayDrawsOverTheGaugeWithTheLightOfALitGauge) {
    const struct {
        const char* name;
        std::string extra;
        float expectedBrightness;
    } cases[] = {
        {"unlit", "", 0.8f},               // the display keeps its own brightness
        {"lit", "<lite>\ngage\n", 0.35f},  // the gauge's light level
    };
    // Both cases share the fakes, so the recorded draws and the brightness are reset each time;
    // otherwise the level set by a lit gauge would carry over.
    for (const auto& c : cases) {
        pfd.draws.clear();
        nd.draws.clear();
        pfd.brightness = nd.brightness = 0.8f;
        auto p = gauge<CCollinsPFDGauge>("cpfd", c.extra);
        auto n = gauge<CCollinsNDGauge>("cnvd", c.extra);
        for (CGauge* g : {static_cast<CGauge*>(p.get()), static_cast<CGauge*>(n.get())}) {
            // The unlit gauge gets this level too, which shows that it is the lite tag, not the
            // level itself, that makes the gauge pass its light on.
            g->brightness = 0.35f;
            g->setDrawOffset(5, -7);
            g->drawNeedles();
        }
        // The gauge's place moved by the draw offset: 30 + 5 = 35 and 40 - 7 = 33, with the
        // gauge's own width and height.
        const std::vector<CFakeGlassDisplay::SDraw> expected{{35, 33, 150, 120, c.expectedBrightness}};
        EXPECT_EQ(pfd.draws, expected) << c.name;
        EXPECT_EQ(nd.draws, expected) << c.name;
    }
}

// Each gauge is connected to the other kind of display, so a subsystem does answer but the cast
// leaves no display. Neither fake may record a draw.
TEST_F(CollinsGaugesTest, WithoutADisplayNothingIsDrawn) {
    auto p = gauge<CCollinsPFDGauge>("cnvd");
    auto n = gauge<CCollinsNDGauge>("cpfd");
    p->drawNeedles();
    n->drawNeedles();
    EXPECT_TRUE(pfd.draws.empty());
    EXPECT_TRUE(nd.draws.empty());
}

// ---- the altitude and multifunction displays' knobs ----

// An autopilot panel answering 'ap__' with itself.
class CAnsweringAutopilot : public CAutopilotPanel {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        // Only a data request for this group is answered here; any other message keeps the base
        // class's handling.
        if (id != kMessageGetData || message.group != makeTag("ap__")) return CAutopilotPanel::receiveMessage(id, group, message);
        message.answerInt(this, 0);
        return 1;
    }
};

// A gauge at (30, 40) whose areas lie in a row under its screen: each knob 21 pixels wide,
// 20 apart from the next; `areaAt` gives a panel point inside one.
class CollinsKnobsTest : public ::testing::Test {
protected:
    CollinsKnobsTest() {
        // Four subsystems answer at once, so each gauge and each nested message has to pick its
        // own by unit or group.
        vehicle.below = {&ad, &mnd, &nav, &autopilot};
        nav.setUnitId(makeTag("nav1"));
    }
    static std::string area(const char* name, int column, const std::string& extra = "") {
        // Columns start every 30 pixels and end 20 further on, so column 2 runs from 60 to 80
        // within the gauge, in rows 100 to 119.
        const int left = column * 30;
        return "<" + std::string(name) + ">\n<bgno>\n<rect>\n" + std::to_string(left) + "\n100\n" +
               std::to_string(left + 20) + "\n119\n" + extra + "<endo>\n";
    }
    // The middle of a knob in panel coordinates: column 2 gives x = 30 + 60 + 10 = 100, and y =
    // 150 lies within 140 to 159, the row moved down by the gauge's top of 40.
    static std::pair<int, int> areaAt(int column) { return {30 + column * 30 + 10, 150}; }
    template <class Gauge>
    std::unique_ptr<Gauge> gauge(const char* connection, const std::string& body) {
        auto g = gaugeFromBody<Gauge>("<size>\n30\n40\n150\n120\n<conn>\n" + std::string(connection) + "\n" + body);
        g->connect(&vehicle, nullptr);
        g->fetchValue();
        return g;
    }
    // With art, the baro knob's frame set "units.pbg".
    std::unique_ptr<HelpLinesOf<CCollinsADGauge>> adGauge(const char* connection = "cadd", bool art = false) {
        return gauge<HelpLinesOf<CCollinsADGauge>>(
            connection, "<scrn>\n<bgno>\n<rect>\n10\n10\n110\n90\n<endo>\n" +
                            area("baro", 0, std::string(art ? "<bmap>\nunits.pbg\n" : "") + "<help>\nBarometric setting\n") + area("vs__", 1) +
                            area("alt_", 2) + area("in__", 3) + area("mb__", 4));
    }
    std::unique_ptr<HelpLinesOf<CCollinsMNDGauge>> mndGauge(const char* connection = "cmnd") {
        // The two nested messages at the end are what give the gauge its autopilot and its
        // navigation instrument; 'nav1' matches the unit id set in the fixture's constructor.
        return gauge<HelpLinesOf<CCollinsMNDGauge>>(
            connection, "<help>\nNavigation display\n" + area("frmt", 0, "<help>\nFormat\n") + area("hdg_", 1, "<help>\nHeading\n") +
                            area("crs_", 2, "<help>\nCourse\n") + area("brgt", 3) + "<ap__>\n<bgno>\n<grou>\n'ap__'\n<endo>\n" +
                            "<obs_>\n<bgno>\n<grou>\n'nav1'\n<dtag>\n'obs_'\n<endo>\n");
    }
    // The press at the knob, then `holds` frames held there.
    template <class Gauge>
    void press(Gauge& g, int column, int buttons, int holds) {
        // There is no release here: a captured knob is still held on return, and a test that wants
        // a fresh press calls mouseUp first.
        const auto [px, py] = areaAt(column);
        CEventHandler* target = nullptr;
        g.mouseDown(px, py, buttons, &target);
        for (int i = 0; i < holds; ++i) g.mouseDrag(px, py, buttons);
    }

    ScopedCockpitWorld world;
    // A power of two that divides the quarter second and the second exactly, so the timers land on
    // zero and on their limits and the step counts come out whole.
    ScopedFrameStep step{8192};  // 1/8 s a frame
    COfferingVehicle vehicle;
    CFakeCollinsAD ad;
    CFakeCollinsMND mnd;
    CNavigationGage nav;
    CAnsweringAutopilot autopilot;
};

TEST_F(CollinsKnobsTest, TheAltitudeKnobStepsAHundredFeetAtOnceAndGrowsEachSecondUpToElevenHundred) {
    auto g = adGauge();
    const auto [px, py] = areaAt(2);
    CEventHandler* target = nullptr;
    EXPECT_EQ(g->mouseDown(px, py, 2, &target), 1);
    EXPECT_EQ(target, g.get());
    // The first step belongs to the first held frame, not to the press.
    EXPECT_EQ(ad.altitude, 5000) << "the press itself steps nothing";
    std::vector<int> steps;
    for (int frame = 0; frame < 60; ++frame) {
        // Only frames that changed the altitude are recorded, so the list holds the size of each
        // step and not the waits between them.
        const int before = ad.altitude;
        g->mouseDrag(px, py, 2);
        if (ad.altitude != before) steps.push_back(ad.altitude - before);
    }
    // A step every three frames (the quarter second counted down from below zero); the step
    // grows by 200 ft each time more than a second was held.
    std::vector<int> expected;
    // Nine frames are 73728, the first count above 65536, so the step grows after every ninth
    // frame. Steps fall on frames 1, 4, 7, then 10, 13, 16 and so on, which makes three of each
    // size.
    for (int size : {100, 300, 500, 700, 900})
        for (int i = 0; i < 3; ++i) expected.push_back(size);
    // Sixty frames give twenty steps: fifteen from the loop above and five at the 1100 ft limit.
    expected.resize(steps.size(), 1100);
    EXPECT_EQ(steps, expected);

    g->mouseUp(px, py, 2);
    const int released = ad.altitude;
    press(*g, 2, 2, 1);
    EXPECT_EQ(ad.altitude - released, 100) << "a release starts again at 100 ft";
}

TEST_F(CollinsKnobsTest, EachKnobStepsItsValueDownWithTheFirstButtonAndUpWithTheSecond) {
    const struct {
        int column;
        int buttons;
        float verticalSpeed, baro;
        int altitude;
    } cases[] = {
        {1, 2, 10.0f, 29.92f, 5000},   {1, 1, -10.0f, 29.92f, 5000}, {0, 2, 0.0f, 29.93f, 5000},
        {0, 3, 0.0f, 29.91f, 5000},    // both buttons turn down
        {2, 1, 0.0f, 29.92f, 4900},   {2, 0, 0.0f, 29.92f, 5000},   // no button: nothing
    };
    // Each case gets a fresh display and a fresh gauge, so no value or held state carries over.
    // One held frame after the press is exactly one step.
    for (const auto& c : cases) {
        ad = CFakeCollinsAD();
        vehicle.below = {&ad};
        auto g = adGauge();
        press(*g, c.column, c.buttons, 1);
        EXPECT_FLOAT_EQ(ad.verticalSpeedTarget, c.verticalSpeed) << c.column << " " << c.buttons;
        EXPECT_FLOAT_EQ(ad.baroInches, c.baro) << c.column << " " << c.buttons;
        EXPECT_EQ(ad.altitude, c.altitude) << c.column << " " << c.buttons;
    }
}

TEST_F(CollinsKnobsTest, AKnobLeftByThePointerOrWithoutADisplayDoesNothing) {
    auto g = adGauge();
    CEventHandler* target = nullptr;
    const auto [px, py] = areaAt(2);
    g->mouseDown(px, py, 2, &target);
    // Thirty pixels up is y = 120, above the knob row that begins at 140. The knob is still held,
    // but the pointer is no longer on it.
    for (int i = 0; i < 10; ++i) g->mouseDrag(px, py - 30, 2);
    EXPECT_EQ(ad.altitude, 5000);

    // No subsystem answers to this unit, so the gauge has no display while its areas work as
    // before.
    auto lost = adGauge("none");
    EXPECT_EQ(lost->display, nullptr);
    press(*lost, 2, 2, 4);
    EXPECT_EQ(lost->heldArea, &lost->altitudeArea) << "the knob is held all the same";
    EXPECT_EQ(ad.altitude, 5000);
}

TEST_F(CollinsKnobsTest, TheUnitButtonsSetTheBaroUnitsAndTheBaroKnobShowsTheirFrame) {
    ScopedGaugeArt art;
    ScopedGaugeArt::writeNeedleFrames("units", 2, 4);
    ScopedDrawState drawState;
    auto g = adGauge("cadd", true);
    const struct {
        // The drawn index is the unit plus one, as frame 0 of the art shows as pixel value 1 and
        // frame 1 as 2.
        int column, units, drawnIndex;
    } cases[] = {{4, 1, 2}, {3, 0, 1}};
    for (const auto& c : cases) {
        press(*g, c.column, 1, 0);
        EXPECT_EQ(ad.units, c.units);
        MappedFrame frame(200, 200, 8);
        // The clip window has to cover the gauge, or the frame would not reach the pixel that is
        // read back.
        setClipWindow(0, 0, 199, 199);
        g->drawNeedles();
        EXPECT_EQ(frame.pixel(31, 141), static_cast<std::uint32_t>(c.drawnIndex)) << "baro frame at (30, 140)";
    }
    EXPECT_EQ(g->heldArea, nullptr) << "buttons are not held";
}

TEST_F(CollinsKnobsTest, TheAltitudeDisplayDrawsInItsScreenArea) {
    auto g = adGauge();
    g->setDrawOffset(5, -7);
    g->drawNeedles();
    // The screen area, not the whole gauge: 30 + 5 + 10 = 45 and 40 - 7 + 10 = 43, and the size
    // 100 by 80 comes from its rectangle 10, 10, 110, 90.
    const std::vector<CFakeGlassDisplay::SDraw> expected{{45, 43, 100, 80, 1.0f}};
    EXPECT_EQ(ad.draws, expected);
}

// Unlike the multifunction gauge below, the area's text takes the first line and the gauge adds
// none of its own.
TEST_F(CollinsKnobsTest, TheAreaHelpIsShownAloneOverItsArea) {
    auto g = adGauge();
    const auto [px, py] = areaAt(0);
    g->showHelp(px, py);
    EXPECT_EQ(g->lines, (std::vector<std::string>{"Barometric setting", "", "", ""}));
}

TEST_F(CollinsKnobsTest, TheMNDCourseKnobStepsAtThePressAndThenEveryEighthWithAGrowingStep) {
    auto g = mndGauge();
    const auto [px, py] = areaAt(2);
    CEventHandler* target = nullptr;
    EXPECT_EQ(g->mouseDown(px, py, 2, &target), 1);
    EXPECT_EQ(target, g.get());
    // Here the press itself steps, unlike the altitude knob, so one step is recorded before any
    // held frame.
    ASSERT_EQ(mnd.steps, (std::vector<CFakeCollinsMND::SStep>{{'C', 1}}));
    g->mouseDrag(px, py, 2);
    EXPECT_EQ(mnd.steps.size(), 1u) << "an eighth of a second is not more than an eighth";
    // Eighty frames are ten seconds, long enough for the step to grow to its limit.
    for (int i = 0; i < 80; ++i) g->mouseDrag(px, py, 2);
    std::vector<int> sizes;
    // Runs of equal steps are folded into one entry, so this checks the order of the sizes and not
    // how often each was used.
    for (const auto& s : mnd.steps)
        if (sizes.empty() || sizes.back() != s.step) sizes.push_back(s.step);
    // The step grows by 2 from 1 to 9 and is then held at 10 rather than reaching 11.
    EXPECT_EQ(sizes, (std::vector<int>{1, 3, 5, 7, 9, 10}));

    g->mouseUp(px, py, 2);
    mnd.steps.clear();
    press(*g, 2, 1, 0);
    EXPECT_EQ(mnd.steps, (std::vector<CFakeCollinsMND::SStep>{{'C', -1}})) << "down after a release: 1 again";
}

TEST_F(CollinsKnobsTest, AHeadingClickThatTogglesActsOnceAndCapturesNothing) {
    // With this flag cleared, the fake treats a heading click as one complete action, so there is
    // nothing to hold.
    mnd.continuous = 0;
    auto g = mndGauge();
    const auto [px, py] = areaAt(1);
    CEventHandler* target = nullptr;
    EXPECT_EQ(g->mouseDown(px, py, 2, &target), 0);
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(g->heldArea, nullptr);
    EXPECT_EQ(mnd.steps, (std::vector<CFakeCollinsMND::SStep>{{'H', 1}}));
}

TEST_F(CollinsKnobsTest, TheMNDFormatAndBrightnessControls) {
    auto g = mndGauge();
    const struct {
        int buttons, format;
    } formats[] = {{2, 1}, {1, 0}, {3, -1}};  // both buttons: previous
    // The cases run on one display and build on each other: from 0 forward to 1, back to 0, then
    // back again to -1.
    for (const auto& c : formats) {
        press(*g, 0, c.buttons, 0);
        EXPECT_EQ(mnd.format, c.format) << c.buttons;
    }
    CEventHandler* target = nullptr;
    const auto [px, py] = areaAt(3);
    EXPECT_EQ(g->mouseDown(px, py, 2, &target), 1);
    EXPECT_EQ(mnd.brighterCalls, 0) << "captured without a step";
    // A step needs more than an eighth of a second, so it comes every second frame: four frames
    // give two calls, and the two frames held below give one.
    for (int i = 0; i < 4; ++i) g->mouseDrag(px, py, 2);
    EXPECT_EQ(mnd.brighterCalls, 2);
    g->mouseUp(px, py, 2);
    press(*g, 3, 1, 2);
    EXPECT_EQ(mnd.dimmerCalls, 1);
}

TEST_F(CollinsKnobsTest, TheMNDKnobHelpShowsTheInstrumentsCourseAndTheSelectedHeading) {
    // Different values for course and heading, so a knob that read the wrong source would show in
    // the help line.
    nav.setObsHeading(123);
    autopilot.setHeadingBug(270);
    auto g = mndGauge();
    EXPECT_EQ(g->navInstrument, &nav);
    EXPECT_EQ(g->autopilot, &autopilot);
    const struct {
        int column;
        std::vector<std::string> lines;
    } cases[] = {
        {2, {"Navigation display", "123\xAF (Course)", "", ""}},
        {1, {"Navigation display", "270\xAF (Heading)", "", ""}},
        {0, {"Navigation display", "Format", "", ""}},
    };
    for (const auto& c : cases) {
        const auto [px, py] = areaAt(c.column);
        g->showHelp(px, py);
        EXPECT_EQ(g->lines, c.lines) << c.column;
    }
    // Only the display answers now, so the second gauge has neither autopilot nor navigation
    // instrument.
    vehicle.below = {&mnd};
    auto plain = mndGauge();
    plain->showHelp(areaAt(1).first, areaAt(1).second);
    EXPECT_EQ(plain->lines, (std::vector<std::string>{"Navigation display", "", "", ""}))
        << "without the autopilot the heading knob shows the gauge's help";
}

}  // namespace

