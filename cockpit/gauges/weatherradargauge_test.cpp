/*
 * Drives the weather radar gauge with presses, drags, draw calls and help requests, and checks
 * what reaches the radar and the frame. Gauges are built from the text radarBody composes and
 * bound to a radar the vehicle offers; fetchValue then hands that radar its picture size. All
 * tests but the last use a radar that logs its calls, so they compare the log with an expected
 * list, while the last reads pixels drawn by a real one. The log has to be emptied between steps,
 * or earlier calls would turn up in later comparisons.
 */
#include "cockpit/gauges/weatherradargauge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cockpit/framework/testing/offering_vehicle.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "core/base/framestep.h"
#include "core/subsystems/weatherradar.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"

namespace {

// A radar that records the operations called on it.
class CRecordingRadar : public CWeatherRadar {
public:
    void setScreenSize(std::int32_t w, std::int32_t h) override { calls.push_back("size " + pair(w, h)); }
    void drawScreen(std::int32_t sx, std::int32_t sy) override { calls.push_back("draw " + pair(sx, sy)); }
    void brightnessUp() override { calls.emplace_back("brightnessUp"); }
    void brightnessDown() override { calls.emplace_back("brightnessDown"); }
    void tiltUp() override { calls.emplace_back("tiltUp"); }
    void tiltDown() override { calls.emplace_back("tiltDown"); }
    void modeUp() override { calls.emplace_back("modeUp"); }
    void modeDown() override { calls.emplace_back("modeDown"); }
    void toggleWeather() override { calls.emplace_back("toggleWeather"); }
    void toggleMap() override { calls.emplace_back("toggleMap"); }
    void toggleNav() override { calls.emplace_back("toggleNav"); }
    void toggleVerticalProfile() override { calls.emplace_back("toggleVerticalProfile"); }
    void rangeUp() override { calls.emplace_back("rangeUp"); }
    void rangeDown() override { calls.emplace_back("rangeDown"); }
    void trackPlus() override { calls.emplace_back("trackPlus"); }
    void trackMinus() override { calls.emplace_back("trackMinus"); }

    static std::string pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
    std::vector<std::string> calls;
};

// Areas side by side, each 10 pixels wide from x = 10 * n, in a row from y = 100; the screen
// above them.
std::string radarBody(const char* screenRect = "0\n0\n80\n60\n") {
    // The position in this list is the area index the tests pass around: 0 is wx__, 9 tilt, 12
    // mode. Reordering it would send the rows of the click tables to other areas.
    static const char* const kIds[] = {"wx__", "vp__", "map_", "nav_", "rng+", "rng-", "trk-",
                                       "trk+", "powr", "tilt", "brit", "gain", "mode"};
    std::string body =
        "<size>\n20\n10\n200\n120\n<conn>\nwrdr\n<scrn>\n<bgno>\n<rect>\n" + std::string(screenRect) + "<endo>\n";
    for (int n = 0; n < 13; ++n) {
        // Area n spans x from 10n to 10n + 9, so the mode knob, n = 12, lies at 120 to 129.
        body += std::string("<") + kIds[n] + ">\n<bgno>\n<rect>\n" + std::to_string(10 * n) + "\n100\n" +
                std::to_string(10 * n + 9) + "\n109\n";
        // Only index 12 names a bitmap, the file the fixture writes with one frame for each mode
        // from 0 to 4.
        if (n == 12) body += "<bmap>\nradarmode.pbg\n";
        body += "<help>\n" + std::string(kIds[n]) + " help\n<endo>\n";
    }
    return body;
}

class RadarGaugeTest : public ::testing::Test {
protected:
    RadarGaugeTest() {
        std::vector<pbmfiles::Rows> frames;
        // Frame i is filled with colour i + 1, so a pixel read back names the frame drawn, and 0
        // is left to mean that nothing was drawn.
        for (int i = 0; i < 5; ++i) frames.push_back(pbmfiles::solid(3, 3, i + 1));
        pbmfiles::writePbg("art/radarmode.pbg", frames);
        radar.setActive(1);
        vehicle.below.push_back(&radar);
    }
    // frameStep is a global that outlives the test, so the value saved when the fixture was built
    // goes back even after a failed assertion.
    ~RadarGaugeTest() override { frameStep = savedStep_; }

    std::unique_ptr<CWeatherRadarGauge> boundGauge(const std::string& body = radarBody()) {
        auto gauge = gaugeFromBody<CWeatherRadarGauge>(body);
        gauge->connect(&vehicle, nullptr);
        gauge->fetchValue();
        // Binding has already logged the picture size; dropping it lets callers compare the log
        // with just the calls they cause.
        radar.calls.clear();
        return gauge;
    }
    // A press, and a release at the point given, in gauge-relative coordinates of the gauge at
    // (20, 10).
    static void click(CWeatherRadarGauge& gauge, int areaIndex, int buttons, int releaseDx = 0) {
        // Aims at the middle of the area: index 12 gives x = 20 + 120 + 5 = 145. A releaseDx of 10
        // moves the release one area to the right, or past the last area from index 12.
        const int px = 20 + 10 * areaIndex + 5, py = 10 + 105;
        CEventHandler* target = nullptr;
        EXPECT_EQ(gauge.mouseDown(px, py, buttons, &target), 1);
        EXPECT_EQ(target, &gauge);
        gauge.mouseUp(px + releaseDx, py, buttons);
    }

    ScopedGaugeArt art;
    ScopedDrawState drawState;
    CRecordingRadar radar;
    COfferingVehicle vehicle;
    std::int32_t savedStep_ = frameStep;
};

}  // namespace

TEST_F(RadarGaugeTest, BindsTheRadarAndTellsItThePictureSize) {
    // The size is right minus left and bottom minus top: 85 - 5 = 80 and 67 - 7 = 60. With a
    // corner away from zero, passing on the right and bottom edges themselves would fail.
    auto gauge = gaugeFromBody<CWeatherRadarGauge>(radarBody("5\n7\n85\n67\n"));
    gauge->connect(&vehicle, nullptr);
    gauge->fetchValue();
    EXPECT_EQ(gauge->radar, &radar);
    EXPECT_EQ(radar.calls, (std::vector<std::string>{"size 80,60"}));

    // This dependent carries the radar's tag but is no CWeatherRadar. Binding again has to end
    // with a null radar, not with the earlier one.
    CDependent other(makeTag("wrdr"));
    COfferingVehicle elsewhere;
    elsewhere.below.push_back(&other);
    gauge->connect(&elsewhere, nullptr);
    gauge->fetchValue();
    EXPECT_EQ(gauge->radar, nullptr);
}

TEST_F(RadarGaugeTest, DrawsThePictureInTheScreenAndTheModeKnobByMode) {
    // The picture goes to x = 20 - 3 + 5 = 22 and y = 10 + 7 = 17. A screen without width or
    // height, or an inactive radar, suppresses the picture but not the knob. Mode 5 has no frame
    // among the five, so there the knob is missing and the picture stays.
    const struct {
        const char* screen;
        int active;
        std::int32_t mode;
        std::vector<std::string> calls;
        unsigned knobPixel;  // frame + 1, or 0 when not drawn
    } cases[] = {
        {"5\n7\n85\n67\n", 1, 3, {"draw 22,17"}, 4},
        {"5\n7\n5\n67\n", 1, 0, {}, 1},
        {"5\n7\n85\n7\n", 1, 4, {}, 5},
        {"5\n7\n85\n67\n", 0, 2, {}, 3},
        {"5\n7\n85\n67\n", 1, 5, {"draw 22,17"}, 0},
    };
    for (const auto& c : cases) {
        auto gauge = boundGauge(radarBody(c.screen));
        gauge->setDrawOffset(-3, 0);
        radar.setActive(c.active);
        radar.mode = c.mode;
        MappedFrame frame(240, 140, 8);
        setClipWindow(0, 0, 239, 139);
        gauge->drawNeedles();
        EXPECT_EQ(radar.calls, c.calls) << c.screen << c.mode;
        // The mode area starts at x = 120 of the gauge at (17, 10) on screen.
        EXPECT_EQ(frame.pixel(17 + 120 + 1, 10 + 100 + 1), c.knobPixel) << c.screen << c.mode;
    }
    // Without a connect there is no radar to take a mode from, so not even the knob may appear.
    auto unbound = gaugeFromBody<CWeatherRadarGauge>(radarBody());
    MappedFrame frame(240, 140, 8);
    unbound->drawNeedles();
    EXPECT_TRUE(frame.lit().empty());
}

TEST_F(RadarGaugeTest, ButtonsActOnReleaseOverTheAreaPressed) {
    // On the mode knob the button decides the direction: 1 steps down, 2 and 4 step up.
    const struct {
        int area;  // 0 = 'wx__' ... 12 = 'mode'
        int buttons;
        const char* call;  // none for the knobs that act while held or not at all
    } cases[] = {
        {0, 1, "toggleWeather"}, {1, 1, "toggleVerticalProfile"},
        {2, 1, "toggleMap"},     {3, 1, "toggleNav"},
        {4, 1, "rangeUp"},       {5, 1, "rangeDown"},
        {6, 1, "trackMinus"},    {7, 2, "trackPlus"},
        {8, 1, nullptr},         {11, 1, nullptr},
        {12, 1, "modeDown"},     {12, 2, "modeUp"},
        {12, 4, "modeUp"},
    };
    auto gauge = boundGauge();
    for (const auto& c : cases) {
        radar.calls.clear();
        click(*gauge, c.area, c.buttons);
        EXPECT_EQ(radar.calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << c.area;
        // The press must be forgotten on release even where the area did nothing with it, as each
        // row starts from a gauge with nothing held.
        EXPECT_EQ(gauge->pressed, nullptr);
        radar.calls.clear();
        click(*gauge, c.area, c.buttons, 10);  // released over the next area
        EXPECT_TRUE(radar.calls.empty()) << c.area;
    }
    EXPECT_EQ(gauge->mouseDown(20 + 200, 10, 1, nullptr), 0) << "no area there";
}

TEST_F(RadarGaugeTest, HeldKnobsStepAtOnceThenEveryEighthOfASecond) {
    auto gauge = boundGauge();
    // Eleven drags of 2048 add up to 22528, and exactly three calls are expected over the press
    // and those drags, so the drags in between must only run the countdown.
    frameStep = 2048;
    // Buttons 1 and 3 share the lowest bit and step down; 2 and 4 lack it and step up.
    const struct {
        int area;
        int buttons;
        const char* call;
    } cases[] = {{10, 1, "brightnessDown"}, {10, 2, "brightnessUp"}, {9, 3, "tiltDown"}, {9, 4, "tiltUp"}};
    for (const auto& c : cases) {
        radar.calls.clear();
        const int px = 20 + 10 * c.area + 5, py = 115;
        gauge->mouseDown(px, py, c.buttons, nullptr);
        for (int i = 0; i < 11; ++i) EXPECT_EQ(gauge->mouseDrag(px, py, c.buttons), 1);
        EXPECT_EQ(radar.calls, std::vector<std::string>(3, c.call)) << c.area << " " << c.buttons;
        gauge->mouseDrag(px + 30, py, c.buttons);  // off the knob: the step passes unused
        gauge->mouseUp(px, py, c.buttons);
        // A countdown left over here would delay the first step of the next press.
        EXPECT_EQ(gauge->repeatCountdown, 0);
    }
    radar.calls.clear();
    gauge->mouseDown(20 + 115, 115, 1, nullptr);  // the gain knob takes the press and does nothing
    gauge->mouseDrag(20 + 115, 115, 1);
    gauge->mouseUp(20 + 115, 115, 1);
    EXPECT_TRUE(radar.calls.empty());
}

TEST_F(RadarGaugeTest, HelpAndCopiesKeepTheAreas) {
    auto gauge = boundGauge();
    HelpLinesOf<CWeatherRadarGauge> helped;
    // The help appended after radarBody belongs to the gauge itself. It answers for points outside
    // the areas, such as (60, 40), which is 40 across and 30 down, inside the screen.
    readPanelObject(helped, "<bgno>\n" + radarBody() + "<help>\nRadar\n<endo>\n");
    helped.showHelp(20 + 105, 115);
    EXPECT_EQ(helped.lines[0], "brit help");
    helped.showHelp(20 + 40, 40);
    EXPECT_EQ(helped.lines[0], "Radar");

    // This press on wx__ is left open on purpose, so that the clone is taken while the original
    // has a pressed area that must not carry over.
    gauge->mouseDown(25, 115, 1, nullptr);
    std::unique_ptr<CGauge> copy(gauge->clone());
    auto& radarCopy = dynamic_cast<CWeatherRadarGauge&>(*copy);
    EXPECT_TRUE(gauge->canPopOut());
    EXPECT_EQ(radarCopy.radar, &radar);
    EXPECT_EQ(radarCopy.pressed, nullptr);
    EXPECT_STREQ(radarCopy.areas[CWeatherRadarGauge::kMode].name, "mode");
    EXPECT_EQ(radarCopy.areas[CWeatherRadarGauge::kMode].left, 120);
    // The copy is used without a connect of its own, relying on the radar pointer it took over.
    // The single modeUp also shows that the original's open press triggered nothing.
    radarCopy.mouseDown(20 + 125, 115, 2, nullptr);
    radarCopy.mouseUp(20 + 125, 115, 2);
    EXPECT_EQ(radar.calls, (std::vector<std::string>{"modeUp"}));
}

TEST_F(RadarGaugeTest, ShowsTheRadarsOwnPictureInItsScreen) {
    CWeatherRadar shown;
    shown.setActive(1);
    COfferingVehicle carrier;
    carrier.below.push_back(&shown);
    auto gauge = gaugeFromBody<CWeatherRadarGauge>(radarBody("5\n7\n85\n67\n"));
    gauge->connect(&carrier, nullptr);
    gauge->fetchValue();
    // Everything after this depends on the size having arrived through fetchValue, hence ASSERT
    // and not EXPECT.
    ASSERT_EQ(shown.width, 80);
    ASSERT_EQ(shown.height, 60);
    shown.mode = CWeatherRadar::kTest;
    float warm = 70.0f;  // the test bands across the whole sweep
    shown.poll(warm);
    MappedFrame frame(240, 140, 32);
    setClipWindow(0, 0, 239, 139);
    gauge->drawNeedles();
    // The gauge at (20, 10), its screen from (5, 7) to (85, 67); full brightness takes 255/256.
    int heavy = 0, moderate = 0, outside = 0;
    // Rows stop at 99, above the knobs that start at 10 + 100 = 110; the mode knob would otherwise
    // count as light outside the screen.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 240; ++x) {
            const std::uint32_t p = frame.pixel(x, y);
            // The bounds are half-open: 20 + 5 = 25 up to but not including 20 + 85 = 105, and
            // likewise 17 to 77 down.
            const bool inScreen = x >= 25 && x < 105 && y >= 17 && y < 77;
            if (!inScreen) outside += p != 0;
            // A full channel of 255 becomes 255 * 255 / 256 = 254, which is FE.
            if (inScreen) heavy += p == 0xFE0000u;
            if (inScreen) moderate += p == 0xFEFE00u;
        }
    EXPECT_GT(heavy, 0);
    EXPECT_GT(moderate, 0);
    EXPECT_EQ(outside, 0);
}
