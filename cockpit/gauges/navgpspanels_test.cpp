/*
 * Clicks and draws the two NAV/GPS panels, the cylinder marker and its button, then checks the
 * autopilot panel, the engine monitor or pixels of an 8-bit frame. The test pictures are filled
 * with a single index, so a pixel read back names the picture and frame drawn there, and 0 means
 * nothing was drawn. The fixture puts a hand-switched autopilot under the vehicle; its helpers
 * write the art, build a gauge from body text, connect it and update it, in that order. The
 * cylinder test hands its gauges the monitor directly.
 */
#include "cockpit/gauges/navgpspanels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/gauges/testing/course_testing.h"
#include "cockpit/gauges/testing/gauge_art.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "core/radio/autopilotpanel.h"
#include "core/subsystems/indicators.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "ui/gps/kln89gps.h"

namespace {

// An autopilot panel answering 'ap__' with itself, switched on or off by hand.
class CSwitchedAutopilot : public CAutopilotPanel {
public:
    std::int32_t isActive() const override { return on ? 1 : 0; }
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        // Just the data request for 'ap__' is caught here; the real panel's handler gets the rest.
        // The reply passes this object along, which is how a gauge comes to hold the autopilot it
        // reads and switches.
        if (id != kMessageGetData || message.group != makeTag("ap__"))
            return CAutopilotPanel::receiveMessage(id, group, message);
        message.answerInt(this, 0);
        return 1;
    }
    bool on = true;
};

// Each light a 4 x 4 picture of its own index, placed in a row 10 pixels apart; a frame set's
// frame k is index + k.
struct SLightArt {
    const char* file;
    const char* placeTag;
    std::uint32_t index;
};
// The rows follow the order of the gauge's Light enum, so entry i of lightsDrawn is enum value i:
// row 5 is kCrs, row 10 is kYaw. The indices lie 10 apart, which leaves room for a second frame at
// index + 1 without meeting the next light.
const SLightArt kRoveraz[] = {
    {"pmngpnav.pbm", "xnav", 10},  {"pmngpgps.pbm", "xgps", 20},  {"pmngpapr.pbg", "xapr", 30},
    {"pmngparm.pbm", "xarm", 40},  {"pmngpact.pbm", "xact", 50},  {"pmngpcrs.pbg", "xcrs", 60},
    {"pmngpobs.pbm", "xobs", 70},  {"pmngpleg.pbm", "xleg", 80},  {"pmngpmsg.pbm", "xmsg", 90},
    {"pmngpwpt.pbm", "xwpt", 100}, {"pmngpyaw.pbg", "xyaw", 110},
};
// Lights found on both panels keep the same index, but their rows differ: kMsg is row 3 here and
// row 8 above.
const SLightArt kZylhawk[] = {
    {"csngpnav.pbm", "xnav", 10}, {"csngpgps.pbm", "xgps", 20},  {"csngparm.pbm", "xarm", 40},
    {"csngpmsg.pbm", "xmsg", 90}, {"csngpwpt.pbm", "xwpt", 100},
};

template <std::size_t N>
std::string writeNavGpsLights(const SLightArt (&lights)[N]) {
    std::string body;
    for (std::size_t i = 0; i < N; ++i) {
        const std::string file = lights[i].file;
        const auto picture = pbmfiles::solid(4, 4, static_cast<int>(lights[i].index));
        // A .pbg file gets two frames, so the yaw light has 110 and 111; a .pbm file gets the one
        // picture.
        if (file.ends_with(".pbg"))
            pbmfiles::writePbg("art/" + file, {picture, pbmfiles::solid(4, 4, static_cast<int>(lights[i].index) + 1)});
        else
            pbmfiles::writePbm("art/" + file, picture);
        // The body gives places alone. The gauge supplies the file names itself, so the names in
        // the tables have to match the ones it loads.
        body += "<" + std::string(lights[i].placeTag) + ">\n" + std::to_string(i * 10) + "\n0\n";
    }
    return body;
}

// The buttons lie in a row under the lights; button k on (k * 10, 20)-(k * 10 + 9, 29).
std::string navGpsButton(const char* tag, int k, const std::string& extra = "") {
    // The extra text goes in before <endo> closes the block, so a help text or bitmap belongs to
    // that button and not to the gauge.
    return "<" + std::string(tag) + ">\n<bgno>\n<rect>\n" + std::to_string(k * 10) + "\n20\n" +
           std::to_string(k * 10 + 9) + "\n29\n" + extra + "<endo>\n";
}
constexpr int kNavGpsButtonY = 25;
int navGpsButtonX(int k) { return k * 10 + 5; }

class NavGpsPanelTest : public ::testing::Test, public CourseInstrumentWorld {
protected:
    NavGpsPanelTest() {
        vehicle.below = {&autopilot};
        setClipWindow(0, 0, 127, 39);
        // Two frames counting up from index 120: frame 1 of a trainer button reads back as 121.
        ScopedGaugeArt::writeFramesFrom("sngpbtn", 2, 4, 120);
    }
    template <class Gauge>
    std::unique_ptr<Gauge> make(const std::string& body) {
        // The gauge's corner is 0, 0, so a place in the body is also a pixel of the frame.
        auto gauge = gaugeFromBody<Gauge>("<size>\n0\n0\n120\n40\n<conn>\nap__\n" + body);
        gauge->connect(&vehicle, nullptr);
        gauge->update();
        return gauge;
    }
    std::unique_ptr<HelpLinesOf<CRoverazNavGpsPanelGauge>> roveraz() {
        const std::string places = writeNavGpsLights(kRoveraz);
        return make<HelpLinesOf<CRoverazNavGpsPanelGauge>>(places + navGpsButton("cnav", 0, "<help>\nNAV/GPS\n") +
                                                           navGpsButton("capr", 1) + navGpsButton("ccrs", 2) +
                                                           navGpsButton("cmsg", 3) + navGpsButton("cyaw", 4));
    }
    std::unique_ptr<CZylhawkNavGpsPanelGauge> zylhawk() {
        const std::string places = writeNavGpsLights(kZylhawk);
        return make<CZylhawkNavGpsPanelGauge>(places + navGpsButton("cnav", 0, "<bmap>\nsngpbtn.pbg\n") +
                                              navGpsButton("capr", 1, "<bmap>\nsngpbtn.pbg\n"));
    }
    // The index at light i's place (its row slot), after a fresh draw.
    std::vector<std::uint32_t> lightsDrawn(CGauge& gauge, std::size_t count) {
        frame.bytes().assign(frame.bytes().size(), 0);
        gauge.drawNeedles();
        std::vector<std::uint32_t> out;
        // One pixel in from the corner falls inside the 4 x 4 picture. Light 10 is read at 101, 1,
        // still within the 128 wide frame.
        for (std::size_t i = 0; i < count; ++i) out.push_back(frame.pixel(static_cast<int>(i) * 10 + 1, 1));
        return out;
    }

    ScopedDrawState drawState;
    MappedFrame frame{128, 40, 8};
    CSwitchedAutopilot autopilot;
};

TEST_F(NavGpsPanelTest, TheNavButtonSelectsNavThenGpsThenNavOnBothPanels) {
    for (const bool trainer : {false, true}) {
        std::unique_ptr<CGauge> panel;
        if (trainer)
            panel = zylhawk();
        else
            panel = roveraz();
        // 0 is neither source, so the first press has to give NAV; from there the presses
        // alternate: 0, 1, -1, 1.
        autopilot.setFcsSwitchPosition(0);
        for (const std::int32_t expected : {1, -1, 1}) {
            EXPECT_EQ(panel->mouseDown(navGpsButtonX(0), kNavGpsButtonY, 1, nullptr), 0);
            EXPECT_EQ(autopilot.fcsSwitchPosition(), expected) << (trainer ? "trainer" : "Roveraz");
        }
        panel->mouseDown(navGpsButtonX(1), kNavGpsButtonY, 1, nullptr);
        EXPECT_EQ(autopilot.fcsSwitchPosition(), 1) << "the APR button does nothing";
        autopilot.on = false;
        panel->mouseDown(navGpsButtonX(0), kNavGpsButtonY, 1, nullptr);
        EXPECT_EQ(autopilot.fcsSwitchPosition(), 1) << "a panel switched off takes no clicks";
        // The same autopilot serves the trainer's round next, so it is switched on again.
        autopilot.on = true;
    }
}

TEST_F(NavGpsPanelTest, TheRoverazShowsItsSourceAndYawDamperOnlyWhileThePanelIsOn) {
    auto panel = roveraz();
    const struct {
        bool on;
        std::int32_t source, yaw;
        // Expected indices, with 0 for a light not drawn. APR and CRS show their frame 0 (30 and
        // 60) with the panel off and nothing with it on; the yaw light is drawn either way, as 110
        // or 111.
        std::uint32_t nav, gps, apr, crs, yawFrame;
    } cases[] = {
        {true, 1, 1, 10, 0, 0, 0, 111}, {true, -1, 0, 0, 20, 0, 0, 110},  {true, 0, 1, 0, 0, 0, 0, 111},
        {true, 2, 0, 10, 0, 0, 0, 110}, {false, 1, 1, 0, 0, 30, 60, 110},
    };
    for (const auto& c : cases) {
        autopilot.on = true;
        // Source and yaw damper are set with the panel on, and the switch is applied last. The off
        // case thus has source 1 and yaw damper 1 behind it and still shows neither NAV nor the
        // yaw light's frame 1.
        autopilot.setFcsSwitchPosition(c.source);
        autopilot.setYawDamper(c.yaw);
        autopilot.on = c.on;
        const auto drawn = lightsDrawn(*panel, 11);
        const std::string label = std::to_string(c.source) + (c.on ? " on" : " off");
        EXPECT_EQ(drawn[0], c.nav) << label;
        EXPECT_EQ(drawn[1], c.gps) << label;
        EXPECT_EQ(drawn[2], c.apr) << label;
        EXPECT_EQ(drawn[5], c.crs) << label;
        EXPECT_EQ(drawn[10], c.yawFrame) << label;
        EXPECT_EQ(drawn[6], 0u) << "no GPS, no OBS";
    }
}

TEST_F(NavGpsPanelTest, TheYawButtonTogglesTheYawDamperAndAGpsLightsOnlyTheObsLamp) {
    // Added before the panel is built, because the panel looks for its GPS while make sets it up.
    addRadio<CKLN89GPSRadio>(1);
    auto panel = roveraz();
    panel->mouseDown(navGpsButtonX(4), kNavGpsButtonY, 2, nullptr);
    EXPECT_EQ(autopilot.yawDamper(), 1);
    panel->mouseDown(navGpsButtonX(4), kNavGpsButtonY, 2, nullptr);
    EXPECT_EQ(autopilot.yawDamper(), 0);
    const auto drawn = lightsDrawn(*panel, 11);
    EXPECT_EQ(drawn[6], 70u) << "OBS";
    // These are kArm, kAct, kLeg, kMsg and kWpt, none of which a GPS just added raises.
    for (const std::size_t dark : {3u, 4u, 7u, 8u, 9u}) EXPECT_EQ(drawn[dark], 0u) << "light " << dark;
    panel->showHelp(navGpsButtonX(0), kNavGpsButtonY);
    ASSERT_FALSE(panel->lines.empty());
    EXPECT_EQ(panel->lines[0], "NAV/GPS");
}

TEST_F(NavGpsPanelTest, TheTrainersPanelIsDarkWhileItsAutopilotIsOff) {
    auto panel = zylhawk();
    autopilot.setFcsSwitchPosition(-1);
    auto drawn = lightsDrawn(*panel, 2);
    EXPECT_EQ(drawn[1], 20u) << "GPS";
    // Button 0 starts at 0, 20 and button 1 at 10, 20; the pixel read is one in from each corner.
    EXPECT_EQ(frame.pixel(1, 21), 121u) << "the NAV button's frame 1";
    EXPECT_EQ(frame.pixel(11, 21), 121u) << "the APR button's frame 1";
    autopilot.on = false;
    drawn = lightsDrawn(*panel, 2);
    EXPECT_EQ(drawn[1], 0u);
    EXPECT_EQ(frame.pixel(1, 21), 0u);
}

// An engine monitor switched on or off by hand.
class CSwitchedMonitor : public CEngineMonitor {
public:
    std::int32_t isActive() const override { return on ? 1 : 0; }
    bool on = true;
};

TEST(RoverazCHT, SixClicksBringTheMarkerBackAndItSitsOverTheSelectedCylinder) {
    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    pbmfiles::writePbm("art/chtmark.pbm", pbmfiles::solid(2, 2, 9));
    CSwitchedMonitor monitor;
    // With the corner at 10, 10 and a y offset of 3, the marker of cylinder k starts at 10 + (k -
    // 1) * 10, 13; cylinder 4 is at 40, 13.
    auto marker = gaugeFromBody<CRoverazCHTIndicatorGauge>(
        "<size>\n10\n10\n80\n10\n<imag>\nchtmark.pbm\n0\n0\n<xoff>\n0\n10\n20\n30\n40\n50\n<yoff>\n3\n");
    auto button = gaugeFromBody<CRoverazCHTButtonGauge>("<size>\n0\n0\n10\n10\n");
    for (CGauge* gauge : {static_cast<CGauge*>(marker.get()), static_cast<CGauge*>(button.get())}) {
        gauge->message.responder = &monitor;
        gauge->fetchValue();
    }
    MappedFrame frame(100, 20, 8);
    setClipWindow(0, 0, 99, 19);
    monitor.setCylinder(3);
    for (int click = 1; click <= 6; ++click) {
        EXPECT_EQ(button->mouseDown(5, 5, 1, nullptr), 0);
        // From cylinder 3, click 1 gives 4, click 3 gives 6, click 4 wraps to 1 and click 6 is
        // back at 3.
        const int cylinder = (3 + click - 1) % 6 + 1;
        EXPECT_EQ(monitor.getCylinder(), cylinder);
        frame.bytes().assign(frame.bytes().size(), 0);
        marker->drawBitmap();
        marker->drawNeedles();
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(frame.pixel(10 + (k - 1) * 10, 13), k == cylinder ? 9u : 0u) << "cylinder " << k;
    }
    EXPECT_EQ(monitor.getCylinder(), 3);
    monitor.on = false;
    frame.bytes().assign(frame.bytes().size(), 0);
    marker->drawNeedles();
    // 30, 13 is the place of cylinder 3, which is still selected and was marked after the sixth
    // click.
    EXPECT_EQ(frame.pixel(30, 13), 0u) << "a monitor switched off hides the marker";
}

}  // namespace
