// The situation's overlay: its timed messages, the message and status bars drawn into a frame
// of the test's own, the status word with its checked translated format, the information box's
// place and the pick help's lines.
#include "core/sim/overlayreadings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/base/framestep.h"
#include "core/input/testing/input_testing.h"
#include "core/models/camera.h"
#include "core/models/modelmanager.h"
#include "core/sim/flightevents.h"
#include "core/sim/frameservices.h"
#include "core/sim/modelobject.h"
#include "core/sim/situation.h"
#include "core/sim/situationkeys.h"
#include "core/sim/slewobject.h"
#include "core/sim/testing/flightevents_testing.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/vehicle.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/scoped_value.h"
#include "support/translate.h"
#include "core/sim/testing/situation_world.h"
#include "support/testing/scoped_seam.h"

namespace {

constexpr int kWidth = 320, kHeight = 200;
// Bar pieces 12 high: the left cap 4 wide in index 10, the middle 8 wide in 11, the right
// cap 4 wide in 12.
constexpr int kBarHeight = 12;
constexpr int kLeftInk = 10, kMiddleInk = 11, kRightInk = 12;
constexpr std::int32_t kSixtiethSecond = 65536 / 60;

// A message file with one translation, loaded.
void loadTranslation(const char* text, const char* translation) {
    std::ofstream("msg.txt", std::ios::binary)
        << "Zylvane message file\r\n0\r\nDouble-byte characters\r\n0\r\nFont\r\n\"DejaVu Sans\"\r\n"
        << "\"" << text << "\", \"" << translation << "\"\r\n";
    loadMessageFile("msg.txt");
}

class OverlayTest : public ::testing::Test {
protected:
    OverlayTest() {
        pbmfiles::writePbm("art/msgwinl.pbm", pbmfiles::solid(4, kBarHeight, kLeftInk));
        pbmfiles::writePbm("art/msgwinc.pbm", pbmfiles::solid(8, kBarHeight, kMiddleInk));
        pbmfiles::writePbm("art/msgwinr.pbm", pbmfiles::solid(4, kBarHeight, kRightInk));
        setClipWindow(0, 0, kWidth - 1, kHeight - 1);
        savedStep_ = frameStep;
        frameStep = kSixtiethSecond;
    }
    ~OverlayTest() override {
        // Resuming puts back the sound's mute state the pause found.
        s().setPaused(false);
        frameStep = savedStep_;
        unloadMessageFile();
    }
    CSituation& s() { return world_.world(); }
    // Whether any pixel of the bottom band (where both bars lie) in the columns has the ink.
    bool inkInBand(int fromX, int toX, int ink) const {
        for (int y = kHeight - kBarHeight - 10; y < kHeight - 10; ++y)
            for (int x = fromX; x < toX; ++x)
                if (frame_.pixel(x, y) == static_cast<std::uint32_t>(ink)) return true;
        return false;
    }

    TempFolder folder_;
    ScopedCurrentFolder current_{folder_.path()};
    ScopedDrawState draw_;
    MappedFrame frame_{kWidth, kHeight, 8};
    ScopedKeyManager keys_{true};
    ScopedFlightEvents events_;
    ScopedSituation world_;
    const ScopedValue<int> messageBoxes_{drawMessageBoxes, kShowMessageBar | kShowStatusBar};

private:
    std::int32_t savedStep_ = 0;
};

TEST_F(OverlayTest, AMessageOfOneSecondIsDrawnForSixtyFramesAtSixtyAFrameAndThenGoes) {
    s().addMessage("Camera: Spot", 0x10000);
    s().addMessage(StringSB("second"), 0x20000);
    int frames = 0;
    while (s().messages.size() == 2 && frames < 1000) {
        s().drawOverlay();
        ++frames;
    }
    // 60 steps of 1/60 s leave 16/65,536 s: the 61st takes it below zero.
    EXPECT_EQ(frames, 61);
    ASSERT_EQ(s().messages.size(), 1u);
    EXPECT_STREQ(s().messages[0].text.text(), "second");
    s().clearMessages();
    EXPECT_TRUE(s().messages.empty());
}

TEST_F(OverlayTest, TheSettingsBitsChooseWhichBarIsDrawn) {
    struct Case {
        int boxes;
        bool messageBar, statusBar;
    } cases[] = {
        {kShowMessageBar, true, false},
        {kShowStatusBar, false, true},
        {kShowMessageBar | kShowStatusBar, true, true},
    };
    postFlightEvent("Engine fire", 2, nullptr, 0, 5);
    s().setPaused(true);
    for (const Case& c : cases) {
        drawMessageBoxes = c.boxes;
        fillRect(0, 0, kWidth - 1, kHeight - 1, 0);
        s().drawOverlay();
        // The message bar starts 10 from the left edge, the status bar ends 10 from the right.
        EXPECT_EQ(frame_.pixel(10, kHeight - 10 - 1) == kLeftInk, c.messageBar);
        EXPECT_EQ(inkInBand(0, kWidth / 2, kMiddleInk), c.messageBar);
        EXPECT_EQ(frame_.pixel(kWidth - 10 - 1, kHeight - 10 - 1) == kRightInk, c.statusBar);
        EXPECT_EQ(inkInBand(kWidth / 2, kWidth, kMiddleInk), c.statusBar);
    }
}

TEST_F(OverlayTest, OnlyAnEventOfNoVehicleOrOfTheUsersVehicleReachesTheBar) {
    CModelObject viewed, other;
    gCurrentObject = &viewed;
    postFlightEvent("Other's event", 2, &other, 0, 5);
    s().drawOverlay();
    EXPECT_STREQ(s().eventBarText.text(), "");
    postFlightEvent("Not on screen", 1, nullptr, 0, 5);
    s().drawOverlay();
    EXPECT_STREQ(s().eventBarText.text(), "");
    postFlightEvent("Own event", 2, &viewed, 0, 5);
    postFlightEvent("Other's later event", 2, &other, 0, 5);
    s().drawOverlay();
    EXPECT_STREQ(s().eventBarText.text(), "Own event");
    gCameraObject = &other;  // seen from elsewhere, still the user's
    s().drawOverlay();
    EXPECT_STREQ(s().eventBarText.text(), "Own event");
    gCameraObject = nullptr;
    gCurrentObject = nullptr;
}

TEST_F(OverlayTest, PauseNamesItsKeyThroughATranslationOnlyWhenItIsTheSameFormat) {
    s().setPaused(true);
    s().drawOverlay();
    EXPECT_STREQ(s().statusWord.text(), "Pause - Press 'P' To Resume");

    struct Case {
        const char* translation;
        const char* shown;
    } cases[] = {
        {"Pause - Taste '%s' zum Fortsetzen", "Pause - Taste 'P' zum Fortsetzen"},
        // A number where the key's text goes, or a second conversion, would read what is not there.
        {"Pause - Taste '%d'", "Pause - Press 'P' To Resume"},
        {"Pause - Taste '%s' %s", "Pause - Press 'P' To Resume"},
    };
    for (const Case& c : cases) {
        loadTranslation("Pause - Press '%s' To Resume", c.translation);
        s().drawOverlay();
        EXPECT_STREQ(s().statusWord.text(), c.shown) << c.translation;
    }
    s().setPaused(false);
    s().drawOverlay();
    EXPECT_STREQ(s().statusWord.text(), "");
}

TEST_F(OverlayTest, SlewingOutranksThePause) {
    s().setPaused(true);
    s().slewObject = new CSlewObject;  // the situation deletes it
    gCurrentObject = s().slewObject;
    s().drawOverlay();
    EXPECT_STREQ(s().statusWord.text(), "Slew");
    gCurrentObject = nullptr;
}

// Tab's third mode: a grey bar along the bottom with the user vehicle's readings; nothing in
// the other modes or without a vehicle.
TEST_F(OverlayTest, TheStatusDisplaysThirdModeDrawsTheUserVehiclesFlightDataBar) {
    const int grey = nearestPaletteIndex(128, 128, 128, 0, 255);
    const std::int32_t savedMode = statusOverlayMode;
    CVehicle vehicle;
    const auto drawn = [&](int mode, CWorldObject* user) {
        statusOverlayMode = mode;
        gCurrentObject = user;
        fillRect(0, 0, kWidth - 1, kHeight - 1, kLeftInk);
        s().drawOverlay();
        return frame_.pixel(3, kHeight - 1) == static_cast<std::uint32_t>(grey);
    };
    EXPECT_TRUE(drawn(3, &vehicle));
    EXPECT_EQ(std::string(s().flightDataBarText.text()).rfind("Speed: 0 kts  Alt: 0 ft  VS: 0 ft/min  RPM: 0  Mag Hdg: ", 0),
              0u)
        << s().flightDataBarText.text();
    EXPECT_EQ(frame_.pixel(3, kHeight / 2), static_cast<std::uint32_t>(kLeftInk));  // only the bottom
    EXPECT_FALSE(drawn(2, &vehicle));
    EXPECT_FALSE(drawn(3, nullptr));
    EXPECT_STREQ(s().flightDataBarText.text(), "");
    statusOverlayMode = savedMode;
}

// A sky with a sun, a moon and a star, each under the points where it is switched on.
struct FakeSky : CSkyPickSource {
    bool sunAt(int, int, double& distance) override {
        distance = 149597870.6;
        return sun;
    }
    bool moonAt(int, int, double& distance) override {
        distance = 384400.4;
        return moon;
    }
    const char* starAt(int, int) override { return star; }
    bool sun = false, moon = false;
    const char* star = nullptr;
};

// The fake sky installed while alive.
class ScopedSky : CTestSituationWorld {
public:
    explicit ScopedSky(CSkyPickSource* shown) : seam_(setSituationWorld, this) { sky = shown; }

private:
    const ScopedSeam<CSituationWorld> seam_;
};

TEST_F(OverlayTest, PickHelpOverTheEmptySkyNamesWhatTheSkyShowsThere) {
    FakeSky sky;
    CCamera* const savedCamera = CCamera::currentCamera;
    CCamera::currentCamera = nullptr;  // no ray: nothing of the world is hit
    s().pickHelp = 1;
    s().mouseX = 100;
    s().mouseY = 50;
    const auto boxDrawn = [&] {
        s().mouseIdle = 0x10000;
        fillRect(0, 0, kWidth - 1, kHeight - 1, kLeftInk);
        s().drawOverlay();
        return frame_.pixel(s().mouseX + 22, s().mouseY + 1) == 1u;  // the box's fill
    };
    EXPECT_FALSE(boxDrawn()) << "no sky filled in: no box";
    ScopedSky scoped(&sky);
    EXPECT_FALSE(boxDrawn()) << "nothing of the sky there";
    sky.star = "Sirius";
    EXPECT_TRUE(boxDrawn());
    CCamera::currentCamera = savedCamera;
}

TEST(SkyPickHelp, TheSunOutranksTheMoonAndTheMoonAStar) {
    struct Case {
        bool sun, moon;
        const char* star;
        bool answer;
        const char *line1, *line2;
    } const cases[] = {
        {true, true, "Vega", true, "The Sun", "149597871 km"},
        {false, true, "Vega", true, "The Moon", "384400 km"},
        {false, false, "Vega", true, "Star: Vega", ""},
        {false, false, nullptr, false, "", ""},
    };
    FakeSky sky;
    ScopedSky scoped(&sky);
    for (const Case& c : cases) {
        sky.sun = c.sun;
        sky.moon = c.moon;
        sky.star = c.star;
        SPickHelpLines lines;
        EXPECT_EQ(describeSkyAt(10, 20, lines), c.answer) << c.line1;
        EXPECT_STREQ(lines.line1.text(), c.line1);
        EXPECT_STREQ(lines.line2.text(), c.line2);
        EXPECT_STREQ(lines.line3.text(), "");
    }
}

// The texts of the statistics and the debug page, in the order they were laid out.
std::vector<std::string> statusTexts(const CSituation& situation) {
    std::vector<std::string> texts;
    for (const SStatusLine& line : situation.statusLines) texts.emplace_back(line.text.text());
    return texts;
}

bool startsWith(const std::vector<std::string>& texts, const char* prefix) {
    for (const std::string& text : texts)
        if (text.rfind(prefix, 0) == 0) return true;
    return false;
}

// Modes 1 and 2: the statistics only with debug information allowed; the debug page without a
// user object leaves out the lines about it.
TEST_F(OverlayTest, TheStatisticsNeedDebugInformationAndTheDebugPageNamesTheUserObject) {
    const std::int32_t savedMode = statusOverlayMode;
    const ScopedValue<int> debugInfo(allowDebugInfo);
    struct Case {
        int mode;
        bool debugInfo, user;
        std::vector<const char*> shown, hidden;
    } cases[] = {
        {1, true, false, {"FPS: 60.01", "Poly: ", "320x200 8-bit"}, {"Zoom:", "Time:"}},
        {1, false, false, {}, {"FPS: ", "Zoom:"}},
        {2, false, false, {"Zoom:", "Time:", "Date:", "Slots Allocated: "}, {"Lat:", "FPS: ", "N123"}},
        {2, false, true, {"Lat:", "Lon:", "Alt:4500' MSL", "N123"}, {"FPS: "}},
        {2, true, true, {"Lat:", "FPS: "}, {}},
        {3, true, true, {}, {"FPS: ", "Zoom:"}},
    };
    CModelObject named;
    named.setName("N123");
    named.setGestalt(0x80000000u);
    SPosition high = named.position();
    high.altitude = 4500.0;
    named.setPosition(high);
    for (const Case& c : cases) {
        allowDebugInfo = c.debugInfo ? 1 : 0;
        statusOverlayMode = c.mode;
        gCurrentObject = c.user ? &named : nullptr;
        s().drawOverlay();
        const std::vector<std::string> texts = statusTexts(s());
        for (const char* text : c.shown) EXPECT_TRUE(startsWith(texts, text)) << c.mode << " " << text;
        for (const char* text : c.hidden) EXPECT_FALSE(startsWith(texts, text)) << c.mode << " " << text;
    }
    gCurrentObject = nullptr;
    statusOverlayMode = savedMode;
}

// The program's menu bar, as the frame services tell the situation where it ends.
class MenuBarServices : public CFrameServices {
public:
    int menuBarBottom() override { return bottom; }
    int bottom = 0;
};

int lineRow(const CSituation& situation, const char* prefix) {
    for (const SStatusLine& line : situation.statusLines)
        if (std::string(line.text.text()).rfind(prefix, 0) == 0) return line.y;
    return -1000;
}

// The debug page starts below the menu bar while it shows, and its bottom lines stay above
// the band of the message and status bars while either is switched on.
TEST_F(OverlayTest, TheDebugPageKeepsClearOfTheMenuBarAndTheBottomBars) {
    const std::int32_t savedMode = statusOverlayMode;
    statusOverlayMode = 2;
    const ScopedValue<int> debugInfo(allowDebugInfo, 1);
    MenuBarServices services;
    CFrameServices* previous = &frameServices();
    setFrameServices(&services);
    CModelObject named;
    named.setGestalt(0x80000000u);
    named.setName("N123");
    gCurrentObject = &named;
    struct Case {
        const char* what;
        int menuBottom, boxes;
        int top, bottom;  // the rows the page is laid out in
    } const cases[] = {
        {"no menu bar, no bars", 0, 0, 0, kHeight - 1},
        {"the menu bar shown", 17, 0, 17, kHeight - 1},
        {"the message bar on", 0, kShowMessageBar, 0, kHeight - kBarHeight - 11},
        {"the status bar on", 0, kShowStatusBar, 0, kHeight - kBarHeight - 11},
        {"both and the menu bar", 17, kShowMessageBar | kShowStatusBar, 17, kHeight - kBarHeight - 11},
    };
    for (const Case& c : cases) {
        services.bottom = c.menuBottom;
        drawMessageBoxes = c.boxes;
        s().drawOverlay();
        const int h = lineRow(s(), "Lon:") - lineRow(s(), "Lat:");
        ASSERT_GT(h, 0) << c.what;
        EXPECT_EQ(lineRow(s(), "Lat:"), c.top) << c.what;
        EXPECT_EQ(lineRow(s(), "N123"), c.top) << c.what;
        EXPECT_EQ(lineRow(s(), "Time:"), c.top + h) << c.what;
        EXPECT_EQ(lineRow(s(), "Slots Allocated: "), c.top + 7 * h) << c.what;
        EXPECT_EQ(lineRow(s(), "Zoom:"), c.bottom - 2 * h) << c.what;
        EXPECT_EQ(lineRow(s(), "FPS: "), c.bottom - h) << c.what;
        for (const SStatusLine& line : s().statusLines) {
            EXPECT_GE(line.y, c.top) << c.what << ": " << line.text.text();
            EXPECT_LE(line.y + h - 1, c.bottom) << c.what << ": " << line.text.text();
        }
    }
    gCurrentObject = nullptr;
    setFrameServices(previous);
    statusOverlayMode = savedMode;
}

// A simulated object stepping at the rate its sub-step gives, showing its rate on the page.
class RatedObject : public CSimulatedObject {
public:
    RatedObject(double subStepSeconds, int steps) {
        subStep_ = subStepSeconds;
        subStepCount_ = steps;
        setGestalt(0x40000000u);
    }
};

TEST_F(OverlayTest, TheDebugPageShowsTheSimulationRateOnlyBelowAThousand) {
    const std::int32_t savedMode = statusOverlayMode;
    statusOverlayMode = 2;
    const struct {
        double subStep;
        int steps;
        const char* shown;
    } cases[] = {{1.0 / 120.0, 2, "Sim(fps/cnt): 120/2"}, {1.0 / 1000.0, 17, nullptr}, {0.0, 1, nullptr}};
    for (const auto& c : cases) {
        RatedObject rated(c.subStep, c.steps);
        gCurrentObject = &rated;
        s().drawOverlay();
        const std::vector<std::string> texts = statusTexts(s());
        EXPECT_EQ(startsWith(texts, "Sim("), c.shown != nullptr) << c.subStep;
        if (c.shown) {
            EXPECT_TRUE(startsWith(texts, c.shown)) << c.shown;
        }
    }
    gCurrentObject = nullptr;
    statusOverlayMode = savedMode;
}

struct BoxCase {
    const char* what;
    int x, y;
    SBoxPlace place;
};

TEST(InfoBoxPlace, StaysInsideTheViewAndOffThePointer) {
    // A box 60 x 30 in a view 0..319 x 0..199.
    const BoxCase cases[] = {
        {"room to the right", 100, 50, {120, 50, 180, 80}},
        {"near the right edge: to the left of the pointer", 290, 50, {210, 50, 270, 80}},
        {"near the lower-right corner: up and to the left", 300, 190, {220, 169, 280, 199}},
        {"near the bottom with room to the right: moved up, still clear", 100, 190, {120, 169, 180, 199}},
    };
    for (const BoxCase& c : cases) {
        const SBoxPlace box = placeInfoBox(c.x, c.y, 60, 30, 0, 0, 319, 199);
        EXPECT_EQ(box.left, c.place.left) << c.what;
        EXPECT_EQ(box.top, c.place.top) << c.what;
        EXPECT_EQ(box.right, c.place.right) << c.what;
        EXPECT_EQ(box.bottom, c.place.bottom) << c.what;
        EXPECT_GE(box.left, 0) << c.what;
        EXPECT_LE(box.bottom, 199) << c.what;
    }
}

TEST(BarLayout, TheMiddlePieceRepeatsWhileTextIsLeftAndStopsAtTheScreen) {
    const SBarLayout event = layoutEventBar(20, 320, 4, 8, 4);
    EXPECT_EQ(event.left, 10);
    EXPECT_EQ(event.middlePieces, 3);  // 20, 12, 4 left before each piece
    EXPECT_TRUE(event.rightCap);
    EXPECT_EQ(event.end, 10 + 4 + 24 + 4);
    const SBarLayout status = layoutStatusBar(20, 320, 4, 8, 4);
    EXPECT_EQ(status.end, 310);
    EXPECT_EQ(status.left, 310 - 4 - 24 - 4);
    // x + the text left stays the same as pieces are laid: the text gets all its pieces when
    // it fits after the left cap, and none when it does not.
    const SBarLayout nearEdge = layoutEventBar(40, 60, 4, 8, 4);
    EXPECT_EQ(nearEdge.middlePieces, 5);
    EXPECT_EQ(nearEdge.end, 10 + 4 + 40 + 4);
    const SBarLayout wide = layoutEventBar(5000, 100, 4, 8, 4);
    EXPECT_EQ(wide.middlePieces, 0);
    // No middle piece (its file missing): no endless bar.
    EXPECT_EQ(layoutEventBar(20, 320, 0, 0, 0).middlePieces, 0);
    EXPECT_EQ(layoutStatusBar(20, 320, 0, 0, 0).middlePieces, 0);
}

// A model 49.5 ft tall.
class TallModel : public CModelManager {
public:
    void getBoundingBox(SVector& low, SVector& high) const override {
        low = SVector{-10.0, 0.0, -10.0};
        high = SVector{10.0, 49.5, 10.0};
    }
};

class Tower : public CModelObject {
public:
    Tower() { dayManager_ = &model_; }
    ~Tower() override { dayManager_ = nullptr; }

private:
    TallModel model_;
};

TEST(PickHelpLines, TerrainGivesOnlyTheDistanceAndAnObjectItsHeightAndClearance) {
    CModelObject viewer;
    SPosition at;
    at.altitude = 1000.0;
    viewer.setPosition(at);
    SPosition ground = at;
    ground.latitude += 6076.0 / 101.2685;  // about 1 nautical mile north (arc-seconds)
    ground.altitude = 0.0;
    SPickHelpLines terrain;
    describePickHit(nullptr, ground, &viewer, nullptr, terrain);
    EXPECT_STREQ(terrain.line1.text(), "");
    EXPECT_STREQ(terrain.line2.text(), "");
    EXPECT_STREQ(terrain.line3.text(), "1.0 nautical miles");

    Tower tower;
    SPosition base = ground;
    base.altitude = 200.0;
    tower.setPosition(base);
    SPickHelpLines lines;
    describePickHit(&tower, base, &viewer, nullptr, lines);
    EXPECT_STREQ(lines.line1.text(), "");  // not named: no gestalt bit 1024
    // 49.5 + 1 truncated is 50; 1000 - (50 + 200) leaves 750.
    EXPECT_STREQ(lines.line2.text(), "50 ft. height (750 ft. clearance)");

    // The view object itself: no height and no distance.
    SPickHelpLines self;
    describePickHit(&viewer, at, &viewer, nullptr, self);
    EXPECT_STREQ(self.line2.text(), "");
    EXPECT_STREQ(self.line3.text(), "");
}

TEST(PickHelpLines, ATranslatedHeightFormatWithOtherConversionsIsNotUsed) {
    TempFolder folder;
    ScopedCurrentFolder current{folder.path()};
    struct Case {
        const char* translation;
        const char* shown;
    } cases[] = {
        {"%d ft hoch (%d ft frei)", "50 ft hoch (750 ft frei)"},
        {"%s ft hoch (%d ft frei)", "50 ft. height (750 ft. clearance)"},
        {"%d ft hoch", "50 ft. height (750 ft. clearance)"},
    };
    CModelObject viewer;
    SPosition at;
    at.altitude = 1000.0;
    viewer.setPosition(at);
    Tower tower;
    SPosition base;
    base.altitude = 200.0;
    tower.setPosition(base);
    for (const Case& c : cases) {
        loadTranslation("%d ft. height (%d ft. clearance)", c.translation);
        SPickHelpLines lines;
        describePickHit(&tower, base, &viewer, nullptr, lines);
        EXPECT_STREQ(lines.line2.text(), c.shown) << c.translation;
    }
    unloadMessageFile();
}

}  // namespace
