#include "cockpit/framework/cockpit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cockpit/framework/cockpitlight.h"
#include "cockpit/framework/gauge.h"
#include "core/base/framestep.h"
#include "core/models/camera.h"
#include "core/object/instance.h"
#include "core/sim/situation.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"
#include "support/testing/file_info_hooks.h"
#include "wincore/winmain.h"

namespace {

// A gauge that records what the panel asks of it.
class PanelProbeGauge : public CGauge {
public:
    static inline int made = 0;
    static inline std::vector<std::string>* log = nullptr;

    PanelProbeGauge() { ++made; }
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler**) override {
        ++downs;
        lastX = px;
        lastY = py;
        return takesPress;
    }
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t) override {
        ++drags;
        lastX = px;
        lastY = py;
        return 1;
    }
    int mouseUp(std::int32_t, std::int32_t, std::int32_t) override {
        ++ups;
        return 0;
    }
    void drawLayer(int layer) override {
        if (log) log->push_back(std::string(uniqueId) + (layer ? "+1" : "+0"));
    }
    int pollValue(int) override {
        if (log) log->push_back(std::string(uniqueId) + "?");
        return 0;
    }
    bool canPopOut() const override { return popOut; }
    CGauge* clone() const override { return new PanelProbeGauge; }

    int downs = 0, drags = 0, ups = 0;
    int lastX = 0, lastY = 0;
    int takesPress = 1;
    bool popOut = true;
};

CStreamableObject* makeProbeGauge(std::uint32_t category, std::uint32_t classTag) {
    if (category == makeTag("gage") && classTag == makeTag("prob")) return new PanelProbeGauge;
    return nullptr;
}

SCockpitSettings testSettings;
SCockpitSettings readTestSettings() { return testSettings; }

// A frame of the given size and depth, a folder of our own with the divider and arrow art,
// the probe gauge made by tag, and the settings of the test.
class CockpitTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousFactory_ = setPluginObjectFactory(&makeProbeGauge);
        setCockpitSettingsSource(&readTestSettings);
        testSettings = {};
        PanelProbeGauge::made = 0;
        savedStep_ = frameStep;
        savedZoom_ = CCamera::currentZoom;
        frameStep = 0x1000;
        for (const char* name : {"divileft.pbm", "divirght.pbm"})
            pbmfiles::writePbm(folder_ / ("art/" + std::string(name)), pbmfiles::solid(8, 10, 3));
        for (const char* name : {"arrowul.pbm", "arrowll.pbm", "arrowur.pbm", "arrowlr.pbm"})
            pbmfiles::writePbm(folder_ / ("art/" + std::string(name)), pbmfiles::solid(4, 4, 5));
        screen(640, 480, 8);
    }
    void TearDown() override {
        keyDown[29] = keyDown[42] = 0;
        frameStep = savedStep_;
        CCamera::currentZoom = savedZoom_;
        cockpitToolTipShown = 0;
        setCockpitSettingsSource(nullptr);
        setCockpitWindowOpener(nullptr);
        setPluginObjectFactory(previousFactory_);
        if (isFrameBufferMapped()) unmapFrameBuffer();
    }
    void screen(int width, int height, int bits) {
        if (isFrameBufferMapped()) unmapFrameBuffer();
        frame_.assign(static_cast<std::size_t>(width) * height * (bits / 8), 0);
        mapFrameBuffer(frame_.data(), width, height, bits, 0);
    }
    void writePanel(const std::string& name, const std::string& body) {
        folder_.write("data/" + name, "<bgno>\n" + body + "<endo>\n");
    }
    static std::string gauge(const char* id, int x, int y, int w, int h) {
        return "<gage>\nprob\n<bgno>\n<unid>\n" + std::string(id) + "\n<size>\n" + std::to_string(x) + "\n" +
               std::to_string(y) + "\n" + std::to_string(w) + "\n" + std::to_string(h) + "\n<endo>\n";
    }
    PanelProbeGauge* probe(CCockpit& cockpit, const char* id) {
        return static_cast<PanelProbeGauge*>(cockpit.findGauge(id));
    }

    ScopedDrawState drawState_;
    TempFolder folder_;
    ScopedCurrentFolder here_{folder_.path()};
    std::vector<std::uint8_t> frame_;
    PluginObjectFactory previousFactory_ = nullptr;
    std::int32_t savedStep_ = 0;
    std::int32_t savedZoom_ = 0;
};

// ---- the panel file ------------------------------------------------------------------------

struct FileChoiceCase {
    const char* label;
    const char* baseName;
    std::vector<const char*> files;
    int rows;
    bool night;
    int useIFR;
    const char* expectedName;  // null: no file read
    int expectedFallback;
    int expectedNight;
};

TEST_F(CockpitTest, ThePanelFileIsChosenByHeightThenIfrThenVfrThenPnl) {
    const FileChoiceCase cases[] = {
        {"height variant beats VFR", "zylt.PNL", {"zylt.768", "zylt.VFR"}, 768, false, 0, "zylt.768", 0, 0},
        {"VFR alone is a fallback", "zylt.PNL", {"zylt.VFR"}, 768, false, 0, "zylt.VFR", 1, 0},
        {"a height without its variant", "zylt.PNL", {"zylt.600", "zylt.PNL"}, 768, false, 0, "zylt.PNL", 1, 0},
        {"night IFR panel without IFN", "zylt.PNL", {"zylt.IFR", "zylt.VFN"}, 768, true, 1, "zylt.IFR", 1, 0},
        {"night IFN with the setting", "zylt.PNL", {"zylt.IFN", "zylt.IFR"}, 768, true, 1, "zylt.IFN", 1, 1},
        {"IFR files unused without the setting", "zylt.PNL", {"zylt.IFR", "zylt.PNL"}, 768, false, 0, "zylt.PNL", 1, 0},
        {"night VFN", "zylt.PNL", {"zylt.VFN", "zylt.VFR"}, 480, true, 0, "zylt.VFN", 1, 1},
        {"day ignores VFN", "zylt.PNL", {"zylt.VFN", "zylt.VFR"}, 480, false, 0, "zylt.VFR", 1, 0},
        {"only the last dot is replaced",
         "my.trainer.PNL",
         {"my.trainer.VFR", "my.VFR"},
         480,
         false,
         0,
         "my.trainer.VFR",
         1,
         0},
        {"a name without a dot", "zylt", {"zylt.480"}, 480, false, 0, "zylt.480", 0, 0},
        {"no file at all", "zylt.PNL", {}, 480, false, 0, nullptr, 0, 0},
    };
    CSituation world;
    CSituation* previous = situation;
    situation = &world;
    for (const FileChoiceCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(folder_ / "data");
        for (const char* file : c.files) writePanel(file, "<isiz>\n50\n40\n");
        screen(640, c.rows, 8);
        world.dayPhase = c.night ? 0 : 1;
        testSettings.useIFRPanels = c.useIFR;
        CCockpit cockpit;
        cockpit.setIdentity(c.baseName, "frnt");
        cockpit.activate();
        if (c.expectedName) {
            EXPECT_STREQ(cockpit.name.text(), c.expectedName);
            EXPECT_EQ(cockpit.panelWidth, 50);
        } else {
            EXPECT_STREQ(cockpit.name.text(), c.baseName);
            EXPECT_EQ(cockpit.gauges.count(), 0u);
        }
        EXPECT_EQ(cockpit.fallbackFile() ? 1 : 0, c.expectedFallback);
        EXPECT_EQ(cockpit.nightPanel, c.expectedNight);
        cockpit.deactivate();
    }
    situation = previous;
}

TEST_F(CockpitTest, AHeightChangeReloadsOnlyAHeightVariant) {
    struct Case {
        const char* label;
        std::vector<const char*> files;
        bool reloads;
    } cases[] = {{"height variant", {"zylt.768", "zylt.600"}, true}, {"fallback", {"zylt.VFR"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(folder_ / "data");
        for (const char* file : c.files) writePanel(file, gauge("aaaa", 10, 10, 5, 5));
        screen(640, 768, 8);
        CCockpit cockpit;
        cockpit.setIdentity("zylt.PNL", "frnt");
        cockpit.activate();
        const CGauge* before = cockpit.findGauge("aaaa");
        ASSERT_NE(before, nullptr);
        PanelProbeGauge::made = 0;
        screen(640, 600, 8);
        cockpit.reload(0);
        EXPECT_EQ(PanelProbeGauge::made, c.reloads ? 1 : 0);
        EXPECT_EQ(cockpit.findGauge("aaaa") != nullptr, true);
    }
}

int panelLookups = 0;
int countPanelLookups(SFileInfo& info) {
    ++panelLookups;
    return diskFileInfoHook(info);
}

TEST_F(CockpitTest, APanelWithoutItsFileSearchesOnlyWhenTheHeightChanges) {
    CCockpit cockpit;
    cockpit.setIdentity("none.PNL", "frnt");
    cockpit.activate();
    ScopedFileInfoHook counting(&countPanelLookups);
    panelLookups = 0;
    for (int frame = 0; frame < 3; ++frame) cockpit.update();
    EXPECT_EQ(panelLookups, 0);
    screen(640, 600, 8);
    cockpit.update();
    EXPECT_GT(panelLookups, 0);
}

TEST_F(CockpitTest, HomeFollowsTheScreenHeightAndASixthEntryIsIgnored) {
    writePanel("zylt.PNL",
               "<home>\n600\n1\n11\n<home>\n768\n2\n22\n<home>\n1024\n3\n33\n<home>\n1200\n4\n44\n"
               "<home>\n1440\n5\n55\n<home>\n480\n6\n66\n<keep>\n");
    struct Case {
        int rows, x, y;
    } cases[] = {{768, 2, 22}, {600, 1, 11}, {480, 1, 11}, {1024, 3, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        screen(640, c.rows, 8);
        CCockpit cockpit;
        cockpit.setIdentity("zylt.PNL", "frnt");
        cockpit.activate();
        EXPECT_EQ(cockpit.homeCount, 5);
        EXPECT_EQ(cockpit.keep, 1);  // the tag after the sixth entry is still read
        std::int32_t entry[3];
        cockpit.getHome(entry);
        EXPECT_EQ(entry[1], c.x);
        EXPECT_EQ(entry[2], c.y);
    }
}

TEST_F(CockpitTest, AnUnknownGaugeTagIsFatal) {
    writePanel("zylt.PNL", "<gage>\nzzzz\n<bgno>\n<endo>\n");
    ScopedFatalCatcher fatal;
    CCockpit cockpit;
    cockpit.setIdentity("zylt.PNL", "frnt");
    try {
        cockpit.activate();
        FAIL() << "no fatal error";
    } catch (const FatalError& e) {
        EXPECT_STREQ(e.what(), "Invalid Guage Identifier (zzzz)");
    }
}

TEST_F(CockpitTest, MissingDividerArtIsFatal) {
    for (const char* name : {"divileft.pbm", "divirght.pbm"}) {
        SCOPED_TRACE(name);
        std::filesystem::remove(folder_ / ("art/" + std::string(name)));
        ScopedFatalCatcher fatal;
        EXPECT_THROW(CCockpit cockpit, FatalError);
        pbmfiles::writePbm(folder_ / ("art/" + std::string(name)), pbmfiles::solid(8, 10, 3));
    }
}

// ---- scrolling and the 3D window --------------------------------------------------------------

TEST_F(CockpitTest, ScrollingClampsToThePanelWithTheMaximumWinning) {
    struct Case {
        const char* label;
        int panelW, panelH, v3x, v3y, v3w, v3h;
        int startX, startY, dx, dy;
        int expectX, expectY;
    } cases[] = {
        {"as wide as the screen stays at 0", 640, 200, 0, -480, 640, 520, 0, 280, 50, 0, 0, 280},
        {"wider panel scrolls to its right edge", 1000, 200, 0, -480, 1000, 520, 0, 280, 900, 0, 360, 280},
        {"left of the 3D window's start", 1000, 200, -20, -480, 1000, 520, 0, 280, -900, 0, -20, 280},
        {"up to the screen bottom less the panel", 640, 200, 0, -480, 640, 520, 0, 280, 0, -500, 0, 280},
        {"3D window inside a tall panel", 640, 900, 0, 100, 640, 200, 0, 0, 0, 1000, 0, 580},
        {"3D window below a short panel: empty range, max wins", 640, 100, 0, 300, 640, 100, 0, 0, 0, 50, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CCockpit cockpit;
        cockpit.panelWidth = c.panelW;
        cockpit.panelHeight = c.panelH;
        cockpit.view3DX = c.v3x;
        cockpit.view3DY = c.v3y;
        cockpit.view3DWidth = c.v3w;
        cockpit.view3DHeight = c.v3h;
        cockpit.scrollX = c.startX;
        cockpit.scrollY = c.startY;
        cockpit.scrollBy(c.dx, c.dy);
        EXPECT_EQ(cockpit.scrollX, c.expectX);
        EXPECT_EQ(cockpit.scrollY, c.expectY);
    }
}

TEST_F(CockpitTest, SizesFarPastAnyScreenKeepTheScrollInRange) {
    writePanel("zylt.PNL",
               "<isiz>\n2147483647\n2147483647\n<3Dxy>\n-2147483648\n-2147483648\n"
               "<3Dsz>\n2147483647\n2147483647\n<home>\n480\n2147483647\n-2147483648\n");
    CCockpit cockpit;
    cockpit.setIdentity("zylt.PNL", "frnt");
    cockpit.activate();
    cockpit.scrollBy(100, -100);
    EXPECT_LE(cockpit.scrollX, cockpit.panelWidth);
    EXPECT_GE(cockpit.scrollX, cockpit.view3DX);
    EXPECT_GE(cockpit.scrollY, 480 - cockpit.panelHeight);
}

TEST_F(CockpitTest, GaugesDrawAtTheirPanelPointLessScrollXPlusScrollY) {
    writePanel("zylt.PNL", gauge("aaaa", 100, 50, 20, 20));
    CCockpit cockpit;
    cockpit.setIdentity("zylt.PNL", "frnt");
    cockpit.activate();
    cockpit.scrollTo(30, 400);
    const CGauge* g = cockpit.findGauge("aaaa");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->drawOffsetX, -30);
    EXPECT_EQ(g->drawOffsetY, 400);
}

TEST_F(CockpitTest, TheThreeDWindowKeepsTwentyRows) {
    pbmfiles::writePbm(folder_ / "art/tpanel.pbm", pbmfiles::solid(640, 100, 9));
    struct Case {
        const char* label;
        int v3y, v3h, scrollY;
        float top, bottom;
    } cases[] = {
        {"10 rows at the bottom of 600", 90, 10, 500, 580.0f, 599.0f},
        {"10 rows higher up", -400, 10, 500, 100.0f, 120.0f},
        {"above the screen", -700, 10, 500, 0.0f, 20.0f},
        {"tall enough as it is", -500, 500, 500, 0.0f, 500.0f},
    };
    screen(640, 600, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writePanel("zylt.PNL", "<panl>\ntpanel.pbm\n<3Dxy>\n0\n" + std::to_string(c.v3y) + "\n<3Dsz>\n640\n" +
                                   std::to_string(c.v3h) + "\n");
        CCockpit cockpit;
        cockpit.setIdentity("zylt.PNL", "frnt");
        cockpit.activate();
        cockpit.scrollTo(0, c.scrollY);
        ASSERT_EQ(cockpit.setupView(), 1);
        float left, top, right, bottom;
        CMini3D::getViewport(&left, &top, &right, &bottom);
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.bottom);
        EXPECT_EQ(left, 0.0f);
        EXPECT_EQ(right, 640.0f);
    }
}

// ---- the mouse -------------------------------------------------------------------------------

TEST_F(CockpitTest, PressesReachTheFirstClickableGaugeInPanelCoordinates) {
    writePanel("zylt.PNL", gauge("aaaa", 100, 50, 20, 20) +
                               "<gage>\nprob\n<bgno>\n<unid>\nbbbb\n<size>\n100\n50\n20\n20\n<nomc>\n<endo>\n" +
                               gauge("cccc", 100, 50, 20, 20));
    CCockpit cockpit;
    cockpit.setIdentity("zylt.PNL", "frnt");
    cockpit.activate();
    cockpit.scrollTo(30, 400);
    probe(cockpit, "aaaa")->stateFlags &= ~CGauge::kClickable;
    CEventHandler* capture = nullptr;
    EXPECT_EQ(cockpit.mouseDown(80, 460, 1, capture), 1);
    PanelProbeGauge* taken = probe(cockpit, "cccc");
    EXPECT_EQ(taken->downs, 1);
    EXPECT_EQ(taken->lastX, 110);
    EXPECT_EQ(taken->lastY, 60);
    EXPECT_EQ(capture, static_cast<CEventHandler*>(taken));
    EXPECT_EQ(probe(cockpit, "aaaa")->downs + probe(cockpit, "bbbb")->downs, 0);
    capture = nullptr;
    EXPECT_EQ(cockpit.mouseDown(10, 10, 1, capture), 0);
    EXPECT_EQ(capture, nullptr);
}

TEST_F(CockpitTest, CtrlDragMovesOnlyScrollingPanels) {
    testSettings.mouseScrollingEnabled = 0;
    for (int scrolling : {1, 0}) {
        SCOPED_TRACE(scrolling);
        writePanel("zylt.PNL", std::string(scrolling ? "<scrl>\n" : "") +
                                   "<isiz>\n2000\n300\n<3Dxy>\n0\n-480\n<3Dsz>\n2000\n500\n<home>\n480\n500\n300\n");
        CCockpit cockpit;
        cockpit.setIdentity("zylt.PNL", "frnt");
        cockpit.activate();
        ASSERT_EQ(cockpit.scrollX, 500);
        keyDown[29] = 1;
        CEventHandler* capture = nullptr;
        EXPECT_EQ(cockpit.mouseDown(300, 350, 1, capture), 1);
        EXPECT_EQ(capture, static_cast<CEventHandler*>(&cockpit));
        keyDown[29] = 0;
        EXPECT_EQ(cockpit.mouseHeld(260, 340, 1), 1);
        cockpit.update();
        EXPECT_EQ(cockpit.mouseUp(260, 340, 1), 0);
        EXPECT_EQ(cockpit.dragging, 0);
        cockpit.update();
        EXPECT_EQ(cockpit.scrollX, scrolling ? 540 : 500);
        EXPECT_EQ(cockpit.scrollY, scrolling ? 290 : 300);
        EXPECT_EQ(cockpit.scrollSpeedX, 0);
    }
}

std::vector<CGauge*> openedWindows;
void recordOpenedWindow(CVehicle*, CGauge* copy, CPackedBitmap*, int) { openedWindows.push_back(copy); }

TEST_F(CockpitTest, ShiftOnTheHoverGaugeOpensOneWindowAPress) {
    writePanel("zylt.PNL", gauge("aaaa", 100, 50, 20, 20) + gauge("bbbb", 200, 50, 20, 20));
    setCockpitWindowOpener(&recordOpenedWindow);
    openedWindows.clear();
    CCockpit cockpit;
    cockpit.setIdentity("zylt.PNL", "frnt");
    cockpit.activate();
    cockpit.scrollTo(0, 0);
    probe(cockpit, "bbbb")->popOut = false;
    keyDown[42] = 1;
    CEventHandler* capture = nullptr;

    // A first press makes the gauge the hover gauge and opens nothing.
    cockpit.mouseDown(105, 55, 1, capture);
    EXPECT_EQ(openedWindows.size(), 0u);
    for (int frame = 0; frame < 5; ++frame) cockpit.mouseHeld(105, 55, 1);
    cockpit.mouseUp(105, 55, 1);
    // Pressed again while hovered: one window for the press, none for the frames it is held.
    cockpit.mouseDown(105, 55, 1, capture);
    for (int frame = 0; frame < 5; ++frame) cockpit.mouseHeld(105, 55, 1);
    cockpit.mouseUp(105, 55, 1);
    EXPECT_EQ(openedWindows.size(), 1u);
    cockpit.mouseDown(105, 55, 1, capture);
    EXPECT_EQ(openedWindows.size(), 2u);
    // Without Shift, over a gauge that cannot pop out, or moved onto first and pressed.
    keyDown[42] = 0;
    cockpit.mouseDown(105, 55, 1, capture);
    keyDown[42] = 1;
    cockpit.mouseMove(205, 55);
    cockpit.mouseDown(205, 55, 1, capture);
    EXPECT_EQ(openedWindows.size(), 2u);
    cockpit.mouseMove(105, 55);
    cockpit.mouseDown(105, 55, 1, capture);
    EXPECT_EQ(openedWindows.size(), 3u);
    for (CGauge* copy : openedWindows) delete copy;
    openedWindows.clear();
}

// ---- brightness and lights -------------------------------------------------------------------

TEST_F(CockpitTest, PanelLightsToggleWithTheKeyUnlessLockedOn) {
    const std::string light = "<dlid>\nflod\n<lite>\n<bgno>\n<id__>\nflod\n<endo>\n";
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        writePanel("zylt.PNL", (locked ? "<clao>\n" : "") + light);
        CCockpit cockpit;
        cockpit.setIdentity("zylt.PNL", "frnt");
        cockpit.activate();
        CCockpitLight* flood = cockpit.findLight("flod");
        ASSERT_NE(flood, nullptr);
        flood->on = 1;
        flood->level = 0.8f;
        cockpit.setAmbientBrightness(0.5f);
        EXPECT_FLOAT_EQ(cockpit.getAppliedBrightness(), locked ? 0.8f : 0.5f);
        cockpit.toggleLights();
        EXPECT_FLOAT_EQ(cockpit.getAppliedBrightness(), 0.8f);
        cockpit.toggleLights();
        EXPECT_FLOAT_EQ(cockpit.getAppliedBrightness(), locked ? 0.8f : 0.5f);
        EXPECT_EQ(cockpit.isLightOn("flod"), locked ? 1 : 0);
        EXPECT_EQ(cockpit.isLightOn("ambi"), 1);
    }
}

// ---- drawing ---------------------------------------------------------------------------------

TEST_F(CockpitTest, GaugesDrawAroundThePanelArtAndOffScreenGaugesPoll) {
    pbmfiles::Rows art = pbmfiles::solid(640, 100, 9);
    for (int x = 0; x < 640; ++x) art[0][x] = -1;  // a transparent top row
    pbmfiles::writePbm(folder_ / "art/tpanel.pbm", art);
    writePanel("zylt.PNL", "<panl>\ntpanel.pbm\n" + gauge("aaaa", 10, 10, 20, 20) + gauge("bbbb", 10, 60, 20, 20) +
                               gauge("cccc", 700, 10, 20, 20));
    std::vector<std::string> order;
    PanelProbeGauge::log = &order;
    CCockpit cockpit;
    cockpit.setIdentity("zylt.PNL", "frnt");
    cockpit.activate();
    cockpit.scrollTo(0, 400);
    cockpit.draw(1);
    PanelProbeGauge::log = nullptr;
    const std::vector<std::string> expected = {"aaaa+0", "bbbb+0", "aaaa+1", "bbbb+1", "cccc?"};
    EXPECT_EQ(order, expected);
    // The art from row 401 down (its first row transparent), the 3D view's rows above untouched.
    EXPECT_EQ(frame_[400 * 640 + 100], 0);
    EXPECT_EQ(frame_[401 * 640 + 100], 9);
    EXPECT_EQ(frame_[478 * 640 + 100], 9);
    EXPECT_EQ(frame_[399 * 640 + 100], 0);
}

}  // namespace
