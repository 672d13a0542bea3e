/*
 * Builds the three gauges from short panel texts, connects each to a vehicle holding test devices,
 * and checks them through mouse calls, device state and drawn pixels. A fixture per gauge owns the
 * devices and puts the gauge through its lookup (fetchValue, or update for the RMI) before a test
 * touches it, so devices have to be in place by then. Time is simulated: every mouseDrag or
 * drawNeedles counts as one frame of the fixture's fixed step, which is why expected values are
 * worked out in frames. Drawing tests map a small frame and set the clip window before calling
 * drawNeedles, then read single pixels or runs of lit ones.
 */
#include "cockpit/gauges/twinnavgauges.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "cockpit/gauges/testing/attitude_art.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/pixel_fonts.h"
#include "core/base/testing/framestep_testing.h"
#include "core/base/testing/streamtext.h"
#include "core/navdb/navaid.h"
#include "core/radio/autopilotpanel.h"
#include "core/radio/navradio.h"
#include "core/radio/testing/radio_vehicle.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "core/systems/directionalgyro.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"

namespace {

// Values of the mouse calls' buttons argument: 1 is the left mouse button and 2 the right. The
// tests of all three gauges use them, not just those that slew.
constexpr int kSlewLeft = 1, kSlewRight = 2;

// ---- the gyro slaving gauge ----

// At (0, 0): the meter 'err_' from x 10 to 50, rows 2 to 8; buttons along y 20.
const std::string kSlavingAreas =
    "<size>\n0\n0\n100\n40\n<mesg>\n<bgno>\n<grou>\nGYRO\n<endo>\n"
    "<err_>\n<bgno>\n<rect>\n10\n2\n50\n8\n<endo>\n"
    "<slav>\n<bgno>\n<rect>\n0\n20\n9\n29\n<endo>\n"
    "<free>\n<bgno>\n<rect>\n10\n20\n19\n29\n<endo>\n"
    "<ccw_>\n<bgno>\n<rect>\n20\n20\n29\n29\n<endo>\n"
    "<cw__>\n<bgno>\n<rect>\n30\n20\n39\n29\n<endo>\n"
    "<mode>\n<bgno>\n<rect>\n40\n20\n49\n29\n<endo>\n"
    "<lrgb>\n255\n0\n0\n";
// One x inside each button's rectangle; together with the y of 25 used by the presses, inside rows
// 20 to 29, it hits exactly that button.
constexpr int kSlaveX = 5, kFreeX = 15, kCcwX = 25, kCwX = 35, kSlavingModeX = 45;

// The gyro belongs to the fixture and the gauge only points at it, so a test sets the gyro first
// and then builds as many gauges on it as it needs.
class GyroSlavingTest : public ::testing::Test {
protected:
    GyroSlavingTest() { vehicle.below = {&gyro}; }
    // The extra text is appended to the common body, so a test can add bitmaps to the same areas.
    // Any art it names must be written before this call, and the gyro must already be offered by
    // the vehicle.
    std::unique_ptr<CGyroSlavingGauge> gauge(const std::string& extra = "") {
        auto g = gaugeFromBody<CGyroSlavingGauge>(kSlavingAreas + extra);
        g->connect(&vehicle, nullptr);
        g->fetchValue();
        return g;
    }
    int press(CGyroSlavingGauge& g, int x) { return g.mouseDown(x, 25, kSlewLeft, nullptr); }

    ScopedGaugeArt art;
    ScopedDrawState drawState;
    // Times are in 1/65536 s, so 4096 makes each drag last 1/16 s.
    ScopedFrameStep step{4096};  // 1/16 s
    CDirectionalGyro gyro;
    COfferingVehicle vehicle;
};

}  // namespace

// SLAVE and FREE set a state, so a second press on SLAVE leaves it at 1, while the mode area
// inverts whatever is there. The presses run on one gauge in sequence, so each row starts from the
// result of the row before. The return value 0 means the press does not capture the mouse.
TEST_F(GyroSlavingTest, TheSelectorButtonsSetAndToggleTheSlavedMode) {
    auto g = gauge();
    ASSERT_EQ(g->gyro, &gyro);
    const struct {
        int x, slavedAfter;
    } presses[] = {{kSlaveX, 1}, {kSlaveX, 1}, {kFreeX, 0}, {kSlavingModeX, 1}, {kSlavingModeX, 0}, {kSlavingModeX, 1}, {kFreeX, 0}};
    for (const auto& p : presses) {
        EXPECT_EQ(press(*g, p.x), 0);
        EXPECT_EQ(gyro.getAutoAlign(), p.slavedAfter) << p.x;
        EXPECT_EQ(g->isSlaved(), p.slavedAfter);
    }
}

// The first drag turns the card at once. The countdown is then an eighth of a second, 8192 units,
// and loses 4096 per drag: 4096, 0, then below 0 on the third drag, which turns again. So six
// drags turn at 1 and 4, giving 2 degrees. Counter-clockwise adds to the card angle and clockwise
// takes from it; while slaved the button still captures the mouse but the card stays.
TEST_F(GyroSlavingTest, AHeldSlewButtonTurnsTheCardADegreeEveryEighthOfASecondOnlyWhileFree) {
    const struct {
        int x;
        bool slaved;
        int drags;
        float turned;
    } cases[] = {
        {kCcwX, false, 1, 1.0f},  // a quick click
        {kCwX, false, 1, -1.0f},
        {kCcwX, false, 3, 1.0f},
        {kCcwX, false, 7, 3.0f},  // at drags 1, 4 and 7: the countdown has to run below 0
        {kCwX, false, 6, -2.0f},
        {kCcwX, true, 5, 0.0f},
        {kCwX, true, 5, 0.0f},
    };
    for (const auto& c : cases) {
        // turnCard takes a relative angle, so the difference to 100 is passed; without it the
        // turns of earlier rows would add up.
        gyro.turnCard(100.0f - gyro.getCard());
        gyro.setAutoAlign(c.slaved ? 1 : 0);
        auto g = gauge();
        CEventHandler* captured = nullptr;
        EXPECT_EQ(g->mouseDown(c.x, 25, kSlewLeft, &captured), 1);
        EXPECT_EQ(captured, g.get());
        for (int i = 0; i < c.drags; ++i) g->mouseDrag(c.x, 25, kSlewLeft);
        g->mouseUp(c.x, 25, kSlewLeft);
        EXPECT_FLOAT_EQ(gyro.getCard(), 100.0f + c.turned) << c.x << " " << c.drags << " " << c.slaved;
        EXPECT_EQ(g->pressedArea, nullptr);
    }
}

// The art paints frame n of the slew set in colour n + 1, and frame n of the light in colour 10 +
// n. Colour 2 is therefore the middle frame, with nothing pressed, and 11 is the slaved light. The
// gyro stays slaved throughout the loop to show that the button picture follows the press and not
// the card's motion.
TEST_F(GyroSlavingTest, TheSlewBitmapShowsThePressedButtonEvenWhileSlaved) {
    ScopedGaugeArt::writeNeedleFrames("slew", 3, 4);
    ScopedGaugeArt::writeFramesFrom("slave", 2, 4, 10);
    gyro.setAutoAlign(1);
    auto g = gauge("<ccwb>\nslew.pbg\n60\n0\n<slvb>\nslave.pbg\n70\n0\n");
    const struct {
        int pressX;  // 0: none
        std::uint32_t slewIndex;
    } cases[] = {{0, 2}, {kCcwX, 1}, {kCwX, 3}};
    for (const auto& c : cases) {
        if (c.pressX) press(*g, c.pressX);
        MappedFrame frame(100, 40, 8);
        setClipWindow(0, 0, 99, 39);
        g->drawNeedles();
        EXPECT_EQ(frame.pixel(61, 1), c.slewIndex) << c.pressX;
        EXPECT_EQ(frame.pixel(71, 1), 11u) << "the slaved light";
        // Released at a point outside all areas: the release needs no hit on the button that was
        // pressed.
        g->mouseUp(0, 0, kSlewLeft);
    }
    gyro.setAutoAlign(0);
    MappedFrame frame(100, 40, 8);
    setClipWindow(0, 0, 99, 39);
    g->drawNeedles();
    EXPECT_EQ(frame.pixel(71, 1), 10u) << "free";
}

// The expected columns follow the sine of the error: the area's middle is 30 and its half width
// 20, so 90 degrees gives 50 and 270 gives 10. An error of 180 looks the same as none. At 30
// degrees the exact result would be 40, but the line is expected at 39, so a change in rounding
// shows up here.
TEST_F(GyroSlavingTest, TheMeterLineSwingsAcrossTheErrorAreaWithTheHeadingError) {
    const std::uint32_t red = 255u << displayChannels32.redShift;
    const struct {
        float error;
        int x;
    } cases[] = {{0.0f, 30}, {90.0f, 50}, {180.0f, 30}, {270.0f, 10}, {30.0f, 39}};
    for (const auto& c : cases) {
        // The vehicle's heading is left alone, so the card angle itself is the error.
        gyro.turnCard(c.error - gyro.getCard());
        auto g = gauge();
        MappedFrame frame(100, 40, 32);
        setClipWindow(0, 0, 99, 39);
        g->drawNeedles();
        EXPECT_EQ(frame.pixel(c.x, 2), red) << c.error;
        EXPECT_EQ(frame.pixel(c.x, 8), red) << c.error;
        EXPECT_EQ(frame.pixel(c.x, 9), 0u) << c.error;
        // The line is one pixel wide and covers rows 2 to 8 inclusive, seven pixels; a larger
        // count would mean that something else was drawn.
        EXPECT_EQ(frame.lit().size(), 7u) << c.error;
    }
}

// The frame number is the error in radians with the fraction dropped, and the art's colour is one
// more. For example 200 degrees is 3.49, frame 3, colour 4. Since 359 degrees is 6.27, frame 6 is
// the highest one and seven frames cover the full circle.
TEST_F(GyroSlavingTest, AMeterFrameSetShowsTheErrorInRadiansAsItsFrame) {
    ScopedGaugeArt::writeNeedleFrames("meter", 7, 4);
    const struct {
        float error;
        std::uint32_t index;
    } cases[] = {{0.0f, 1}, {90.0f, 2}, {200.0f, 4}, {359.0f, 7}};
    for (const auto& c : cases) {
        gyro.turnCard(c.error - gyro.getCard());
        auto g = gauge("<nedl>\nmeter.pbg\n30\n5\n");
        MappedFrame frame(100, 40, 8);
        setClipWindow(0, 0, 99, 39);
        g->drawNeedles();
        EXPECT_EQ(frame.pixel(28, 3), c.index) << c.error;  // the 4-pixel frame centred on (30, 5)
        EXPECT_EQ(frame.pixel(31, 6), c.index) << c.error;
        EXPECT_EQ(frame.pixel(32, 7), 0u) << c.error;
    }
}

TEST_F(GyroSlavingTest, WithoutAGyroTheMeterStandsInTheMiddleAndPressesDoNothing) {
    // Must come before the gauge is built, because the gauge keeps the gyro pointer it finds then.
    vehicle.below.clear();
    ScopedGaugeArt::writeFramesFrom("slave", 2, 4, 10);
    auto g = gauge("<slvb>\nslave.pbg\n70\n0\n");
    EXPECT_EQ(g->gyro, nullptr);
    press(*g, kSlaveX);
    EXPECT_EQ(g->isSlaved(), 0);
    EXPECT_EQ(g->slavingError(), 0.0);
    MappedFrame frame(100, 40, 8);
    setClipWindow(0, 0, 99, 39);
    g->drawNeedles();
    // Colour 10 is frame 0 of the light, so a missing gyro is shown as free.
    EXPECT_EQ(frame.pixel(71, 1), 10u);
}

namespace {

// ---- the vertical rate and altitude select gauge ----

// The LED window 'led_' from (10, 10) to (90, 40) of a gauge at (0, 0).
const std::string kVertBody =
    "<size>\n0\n0\n100\n60\n<mesg>\n<bgno>\n<grou>\nappl\n<endo>\n"
    "<eng_>\n<bgno>\n<rect>\n0\n45\n9\n54\n<endo>\n"
    "<arm_>\n<bgno>\n<rect>\n10\n45\n19\n54\n<endo>\n"
    "<knob>\n<bgno>\n<rect>\n50\n45\n59\n54\n<endo>\n"
    "<led_>\n<bgno>\n<rect>\n10\n10\n90\n40\n<endo>\n";
// The middle of the 'knob' rectangle, which spans 50 to 59 across and 45 to 54 down.
constexpr int kVertKnobX = 55, kVertKnobY = 50;

// A panel whose capture and alert lights a test sets.
class CLitAutopilotPanel : public CAutopilotPanel {
public:
    // Both answers are replaced by plain fields, so a test can light either word without flying
    // the autopilot into that state.
    std::int32_t altitudeCaptureActive() const override { return captured; }
    std::int32_t alerter() const override { return alert; }
    std::int32_t captured = 0, alert = 0;
};

class VerticalRateTest : public ::testing::Test {
protected:
    // The panel is switched on first, since the gauge draws no window for an inactive one. The
    // gauge is the last member and so is destroyed before the panel and vehicle it points to.
    VerticalRateTest() {
        panel.setActive(1);
        vehicle.below = {&panel};
        gauge = gaugeFromBody<CVerticalRateAltGauge>(kVertBody);
        gauge->connect(&vehicle, nullptr);
        gauge->fetchValue();
    }
    ScopedFrameStep step{4096};  // 1/16 s
    CLitAutopilotPanel panel;
    COfferingVehicle vehicle;
    std::unique_ptr<CVerticalRateAltGauge> gauge;
};

}  // namespace

// With frames of 4096 units the steps fall on drags 6, 9, 12 and so on up to 63. Drag 48 is
// exactly 0x30000 units held and already takes the large step, so the limit is inclusive; drag 45
// is the last one of 100 ft.
TEST_F(VerticalRateTest, AHeldKnobWaitsThenStepsAndSpeedsUpAfterThreeSeconds) {
    ASSERT_EQ(gauge->autopilot, &panel);
    panel.setAltitudePreselect(2000.0);
    EXPECT_EQ(gauge->mouseDown(kVertKnobX, kVertKnobY, kSlewRight, nullptr), 1);
    std::vector<int> changes;  // the drag numbers at which the altitude changed, with the step
    double last = 2000.0;
    for (int drag = 1; drag <= 64; ++drag) {
        gauge->mouseDrag(kVertKnobX, kVertKnobY, kSlewRight);
        const double now = panel.altitudePreselect();
        // Packs two numbers into one: the drag number times 1000 plus the step in hundreds of
        // feet. A 100 ft step at drag 6 is 6001 and a 1000 ft step at drag 48 is 48010, so the
        // remainder by 1000 tells the step size.
        if (now != last) changes.push_back(drag * 1000 + static_cast<int>(now - last) / 100);
        last = now;
    }
    gauge->mouseUp(kVertKnobX, kVertKnobY, kSlewRight);
    // The countdowns run below 0 first: 0.3125 s at the sixth frame of 1/16 s, 0.125 s every
    // third after; from 3 s (48 frames) held the step is 1000 ft.
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes[0], 6 * 1000 + 1);
    EXPECT_EQ(changes[1], 9 * 1000 + 1);
    EXPECT_EQ(changes[2], 12 * 1000 + 1);
    EXPECT_EQ(changes.back(), 63 * 1000 + 10);
    int firstThousand = 0;
    for (int c : changes)
        if (c % 1000 == 10 && !firstThousand) firstThousand = c / 1000;
    EXPECT_EQ(firstThousand, 48);
    // The release puts both timers back, so the next press waits the full first delay again and
    // starts with small steps.
    EXPECT_EQ(gauge->heldTime, 0);
    EXPECT_EQ(gauge->repeatTime, CVerticalRateAltGauge::kFirstRepeat);
}

// Altitude moves by 100 and is held at 0, so 50 goes down to 0 and not to -50. Vertical speed has
// no such floor: -700 steps to -710.
TEST_F(VerticalRateTest, TheAltitudeStopsAtZeroAndTheVerticalSpeedStepsByTen) {
    const struct {
        int mode;
        double start;
        int buttons;
        double after;  // after the first step
    } cases[] = {{0, 50.0, kSlewLeft, 0.0}, {0, 0.0, kSlewLeft, 0.0}, {0, 500.0, kSlewLeft, 400.0},
                 {1, 500.0, kSlewRight, 510.0}, {1, -700.0, kSlewLeft, -710.0}};
    for (const auto& c : cases) {
        panel.setVsDisplay(c.mode);
        panel.setAltitudePreselect(c.mode == 0 ? c.start : 3000.0);
        panel.setVerticalSpeedCommand(c.mode == 1 ? c.start : 200.0);
        // The rounds press the same knob in quick succession. If the last press were remembered,
        // the second would count as a double click and switch the selection, and the step would go
        // to the wrong value.
        gauge->lastPressedArea = nullptr;  // no double click
        gauge->mouseDown(kVertKnobX, kVertKnobY, c.buttons, nullptr);
        // Six drags are the shortest hold that gives a step, and too few for a second one.
        for (int i = 0; i < 6; ++i) gauge->mouseDrag(kVertKnobX, kVertKnobY, c.buttons);
        gauge->mouseUp(kVertKnobX, kVertKnobY, c.buttons);
        EXPECT_EQ(c.mode == 0 ? panel.altitudePreselect() : panel.verticalSpeedCommand(), c.after) << c.start;
        // The value that is not selected must keep what it was given above.
        EXPECT_EQ(c.mode == 0 ? panel.verticalSpeedCommand() : panel.altitudePreselect(), c.mode == 0 ? 200.0 : 3000.0);
    }
}

// The pairing of clicks relies on the remembered last area and its time, so the two knob clicks
// must follow each other directly. Two quick presses on the arm button are simply two toggles, on
// and off again.
TEST_F(VerticalRateTest, ADoubleClickOnTheKnobSwitchesTheSelectionAndButtonsToggleTheirModes) {
    panel.setVsDisplay(0);
    gauge->mouseDown(kVertKnobX, kVertKnobY, kSlewLeft, nullptr);
    gauge->mouseUp(kVertKnobX, kVertKnobY, kSlewLeft);
    EXPECT_EQ(panel.vsDisplay(), 0) << "a single click";
    gauge->mouseDown(kVertKnobX, kVertKnobY, kSlewLeft, nullptr);
    gauge->mouseUp(kVertKnobX, kVertKnobY, kSlewLeft);
    EXPECT_EQ(panel.vsDisplay(), 1) << "the second click within the double-click time";
    EXPECT_EQ(gauge->mouseDown(15, 50, kSlewLeft, nullptr), 0);
    EXPECT_EQ(panel.altitudeSelectArmed(), 1);
    gauge->mouseDown(15, 50, kSlewLeft, nullptr);
    EXPECT_EQ(panel.altitudeSelectArmed(), 0);
    EXPECT_EQ(gauge->mouseDown(5, 50, kSlewLeft, nullptr), 0);
    EXPECT_EQ(panel.verticalSpeedHold(), 1);
}

// Each character lights one pixel, two columns apart, so a pair holds the first column and the
// number of characters. Right-aligned text ends at column 90: five digits start at 90 - 4 * 2 =
// 82, three at 86. A negative speed shows its digits without a sign, and the arrow at the left
// edge, column 10, tells the direction.
TEST_F(VerticalRateTest, TheWindowShowsTheValueTheUnitsTheArrowAndTheModeWords) {
    ScopedDrawState drawState;
    ScopedPixelFonts fonts;  // digits 9 rows high, words 6: a text of n characters lights n pixels
    // The down arrow lights a pixel, the up arrow none. hD 9, hT 6: value row 40 - 6 - 9 - 1 = 24,
    // unit row 34, top row 10.
    fonts.digits.glyphs[129] = fonts.digits.glyphs[48];
    // The copied digit's size is replaced by 1 by 1, giving the arrow a pixel that can be told
    // from the value's digits.
    fonts.digits.glyphWidths[129] = 1;
    fonts.digits.glyphHeights[129] = 1;
    const struct {
        int mode;
        double altitude, speed;
        std::vector<std::pair<int, int>> valueRow, unitRow;
    } cases[] = {
        {0, 12345.0, 0.0, {{82, 5}}, {{88, 2}}},  // the last pixel at the right edge, 90
        {1, 12345.0, -700.0, {{10, 1}, {86, 3}}, {{84, 4}}},
        {1, 12345.0, 250.0, {{86, 3}}, {{84, 4}}},
    };
    for (const auto& c : cases) {
        panel.setVsDisplay(c.mode);
        panel.setAltitudePreselect(c.altitude);
        panel.setVerticalSpeedCommand(c.speed);
        MappedFrame frame(100, 60, 32);
        setClipWindow(0, 0, 99, 59);
        gauge->drawNeedles();
        EXPECT_EQ(ScopedPixelFonts::textsInRow(frame, 24, 100), c.valueRow) << c.mode << " " << c.speed;
        EXPECT_EQ(ScopedPixelFonts::textsInRow(frame, 34, 100), c.unitRow) << c.mode;
    }
}

// The arm and capture words share the unit row, the vertical speed word and the alert take the top
// row. Capture stands at column 18 whether or not the arm word is lit, so it does not jump when
// arming changes.
TEST_F(VerticalRateTest, TheModeWordsHaveTheirPlacesAndCaptureSitsRightOfArmEvenAlone) {
    ScopedDrawState drawState;
    ScopedPixelFonts fonts;
    panel.setVsDisplay(0);
    panel.setAltitudePreselect(0.0);
    const struct {
        bool armed, vs, captured, alert;
        std::vector<std::pair<int, int>> unitRow, topRow;  // rows 34 and 10
    } cases[] = {
        {false, false, false, false, {{88, 2}}, {}},
        {true, false, false, false, {{10, 3}, {88, 2}}, {}},
        {false, false, true, false, {{10 + 5 + 3, 4}, {88, 2}}, {}},  // "ARM" is 5 pixels wide
        {true, true, true, true, {{10, 3}, {18, 4}, {88, 2}}, {{10, 2}, {82, 5}}},
    };
    for (const auto& c : cases) {
        panel.setAltitudeSelect(c.armed ? 1 : 0);
        panel.setVerticalSpeedHold(c.vs ? 1 : 0);
        // Set after the mode calls, so the unit row shows the altitude's two-letter unit whatever
        // those calls did to the selection.
        panel.setVsDisplay(0);
        panel.captured = c.captured;
        panel.alert = c.alert;
        MappedFrame frame(100, 60, 32);
        setClipWindow(0, 0, 99, 59);
        gauge->drawNeedles();
        EXPECT_EQ(ScopedPixelFonts::textsInRow(frame, 34, 100), c.unitRow) << c.armed << c.captured;
        EXPECT_EQ(ScopedPixelFonts::textsInRow(frame, 10, 100), c.topRow) << c.vs << c.alert;
    }
    panel.setActive(0);
    MappedFrame frame(100, 60, 32);
    setClipWindow(0, 0, 99, 59);
    gauge->drawNeedles();
    EXPECT_TRUE(frame.lit().empty()) << "switched off: no window";
}

// ---- the RMI ----

namespace {

// A navigation receiver whose tuned station a test sets.
class CStationRadio : public CNavRadio {
public:
    CBasicNavaid* tunedStation() const override { return station; }
    CBasicNavaid* station = nullptr;
};
class CTestStation : public CBasicNavaid {
public:
    // Returns itself without counting a reference, because the stations are local variables of a
    // test and not heap objects with owners.
    CBasicNavaid* retain() override { return this; }
};

// Registered under 'navi', so reading the aircraft text creates these radios. The cast names
// CSubsystem as the base through which the object becomes a CStreamableObject.
CStreamableObject* newStationRadio() { return static_cast<CSubsystem*>(new CStationRadio); }

// Each id is written twice, once as a subsystem with its id and unit number and once as an entry
// of the 'rdmn' list. The two must agree in id and unit, here always 1, as the gauge's addresses
// also ask for unit 1.
std::string rmiAircraft(const std::vector<const char*>& ids) {
    std::string text = "<bgno>\n<elec>\nzylh\n<bgno>\n";
    for (const char* id : ids) text += std::string("<subs>\nnavi\n<bgno>\n<unId>\n") + id + "\n<uNum>\n1\n<endo>\n";
    text += "<endo>\n<rdmn>\n<bgno>\n";
    for (const char* id : ids) text += std::string("<rdio>\n") + id + "\n1\n";
    return text + "<endo>\n<endo>\n";
}

// The gauge at (0, 0), 100 square, its heading from 'hdng'; the buttons at the bottom corners.
const std::string kRmiBody =
    "<size>\n0\n0\n100\n100\n<mesg>\n<bgno>\n<grou>\nhdng\n<endo>\n<help>\nRMI\n"
    "<adf1>\nadf1\n1\n<adf2>\nadf2\n1\n<nav1>\nnav1\n1\n<nav2>\nnav2\n1\n"
    "<adfn>\nrmi1\n<bgno>\n<endo>\n<rmin>\nrmi2\n<bgno>\n<endo>\n"
    "<lbtn>\n<bgno>\n<rect>\n0\n90\n9\n99\n<endo>\n<rbtn>\n<bgno>\n<rect>\n90\n90\n99\n99\n<endo>\n";

class RmiGaugeTest : public ::testing::Test {
protected:
    // The order matters: the radios are read and the heading source offered before the gauge
    // connects, and the first update then looks up the radios and chooses the starting sources.
    // Ids left out of the list are radios that are not fitted.
    void fit(const std::vector<const char*>& ids) {
        readFromText(*vehicle, rmiAircraft(ids), "sveh");
        vehicle->below = {&heading};
        // At the origin the bearing to a station is easy to state: due north is 0 and due east is
        // 90.
        vehicle->setPosition(makePosition(0.0, 0.0, 0.0));
        gauge = gaugeFromBody<HelpLinesOf<CRMINeedleGauge>>(kRmiBody);
        gauge->connect(vehicle.get(), nullptr);
        gauge->update();
    }
    // The cast succeeds because every 'navi' subsystem is made by newStationRadio. The tests use
    // the result unchecked, so the id must be one that was given to fit.
    CStationRadio* radio(const char* id) {
        return dynamic_cast<CStationRadio*>(findRadio(vehicle.get(), makeTag(id), 0, 1));
    }
    void clickLeft() { EXPECT_EQ(gauge->mouseDown(5, 95, kSlewLeft, nullptr), 0); }
    void clickRight() { EXPECT_EQ(gauge->mouseDown(95, 95, kSlewLeft, nullptr), 0); }

    ScopedGaugeArt art;
    ScopedFrameStep step{4096};  // 1/16 s
    ScopedSubsystemRegistry registry{{"navi", &newStationRadio}};
    ScopedVehiclePartMaker maker{&makeRadioTestPart};
    attitude_art::CRealAnswer heading{"hdng", 0.0};
    std::unique_ptr<COfferingVehicle> vehicle = std::make_unique<COfferingVehicle>();
    std::unique_ptr<HelpLinesOf<CRMINeedleGauge>> gauge;
};

}  // namespace

// Needle 2 starts on NAV 2 even though that radio is absent. The right button then falls back to
// the first unit of a kind when the second is not fitted: ADF 1, NAV 1, ADF 1, NAV 1. Each button
// leaves the other needle's source alone.
TEST_F(RmiGaugeTest, TheButtonsChooseEachNeedlesRadioAmongThoseFitted) {
    fit({"adf1", "nav1"});
    EXPECT_EQ(gauge->source1, CRMINeedleGauge::kAdf1) << "at the first update";
    EXPECT_EQ(gauge->source2, CRMINeedleGauge::kNav2);
    const std::int32_t rightTurns[] = {CRMINeedleGauge::kAdf1, CRMINeedleGauge::kNav1, CRMINeedleGauge::kAdf1,
                                       CRMINeedleGauge::kNav1};
    for (std::int32_t expected : rightTurns) {
        clickRight();
        EXPECT_EQ(gauge->source2, expected);
        EXPECT_EQ(gauge->source1, CRMINeedleGauge::kAdf1);
    }
    clickLeft();
    EXPECT_EQ(gauge->source1, CRMINeedleGauge::kNav1);
    clickLeft();
    EXPECT_EQ(gauge->source1, CRMINeedleGauge::kAdf1);
    EXPECT_EQ(gauge->mouseDown(95, 95, kSlewRight, nullptr), 0);
    EXPECT_EQ(gauge->source2, CRMINeedleGauge::kNav1) << "only the left mouse button counts";
}

// With every radio fitted the second units win, so needle 2 goes from NAV 2 to ADF 2 and back
// without stopping at ADF 1 or NAV 1.
TEST_F(RmiGaugeTest, AllFourRadiosMakeTheRightButtonSwapAdfTwoAndNavTwo) {
    fit({"adf1", "adf2", "nav1", "nav2"});
    clickRight();
    EXPECT_EQ(gauge->source2, CRMINeedleGauge::kAdf2);
    clickRight();
    EXPECT_EQ(gauge->source2, CRMINeedleGauge::kNav2);
}

// A needle's target is the true bearing less the heading and the station's variation, and each
// draw closes an eighth of the gap: 55 gives 6.875. For needle 2, going from 0 to 330 is 30
// degrees backwards, so the first move is -3.75 and wraps to 356.25.
TEST_F(RmiGaugeTest, NeedlesTurnTowardTheStationByTheShorterArcAndFreezeWithTheirRadioOff) {
    fit({"adf1", "nav2"});
    CTestStation east, north;
    east.position = makePosition(0.0, 3600.0, 0.0);
    east.magneticVariation = 5.0f;
    north.position = makePosition(3600.0, 0.0, 0.0);
    radio("adf1")->setActive(1);
    radio("adf1")->station = &east;
    // Active but without a station, which sends the target to 0; an inactive radio instead leaves
    // the target as it was.
    radio("nav2")->setActive(1);
    heading.answer = 30.0;
    gauge->drawNeedles();
    EXPECT_NEAR(gauge->target1, 90.0 - 30.0 - 5.0, 1e-6) << "east, the variation taken off";
    EXPECT_NEAR(gauge->angle1, 55.0 * 0.125, 1e-6) << "an eighth of the way in a sixteenth of a second";
    EXPECT_EQ(gauge->target2, 0.0) << "no station: straight up";
    EXPECT_EQ(gauge->heading, 30.0);
    radio("nav2")->station = &north;
    gauge->drawNeedles();
    EXPECT_NEAR(gauge->target2, 330.0, 1e-6);
    EXPECT_LT(gauge->angle2, 0.0 + 360.0);
    EXPECT_GT(gauge->angle2, 355.0) << "the shorter way, through north";
    radio("adf1")->setActive(0);
    // The station is swapped so that the freeze can be seen: a live radio would now give a target
    // of 330 and not 55.
    radio("adf1")->station = &north;
    const double before = gauge->angle1;
    gauge->drawNeedles();
    EXPECT_NEAR(gauge->target1, 55.0, 1e-6) << "a radio switched off keeps its target";
    EXPECT_GT(gauge->angle1, before) << "which the needle still approaches";
}

// The bearing shown is the heading plus the needle's angle, brought into one turn: 350 + 100
// becomes 90 and 350 + 20 becomes 10. Nothing is drawn after the heading changes, so the help has
// to ask for it afresh. The radios were never switched on, and both lines still appear.
TEST_F(RmiGaugeTest, TheHelpGivesBothBearingsWithTheDegreeMarkAndTheirSources) {
    fit({"adf1", "nav2"});
    heading.answer = 350.0;
    gauge->angle1 = 100.0;
    gauge->angle2 = 20.0;
    gauge->showHelp(50, 50);
    // The space after the degree mark also ends the hex escape; a following letter from A to F
    // would be read as part of it.
    const std::vector<std::string> expected = {"RMI", "90\xAF (ADF1)", "10\xAF (NAV2)", ""};
    EXPECT_EQ(gauge->lines, expected);
}
