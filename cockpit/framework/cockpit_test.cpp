/*
 * Runs real cockpits on panel files and art written into a temporary folder, over a frame buffer
 * that is a plain byte vector, and checks scroll values, call logs and single pixels. Gauges come
 * from a plug-in factory keyed by tag, so a panel file's text decides which probes exist, and each
 * probe notes the calls the panel makes on it. The usual path is to write the files, map a screen,
 * call setIdentity, then activate, then act on the panel. The order matters because activation
 * picks the file by screen height, day phase and IFR setting. Global state such as the situation,
 * key table, frame step and factory is shared, so each change has to be undone.
 */
#include "cockpit/framework/cockpit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/cockpitlight.h"
#include "cockpit/framework/cockpitwindow.h"
#include "cockpit/framework/gauge.h"
#include "core/base/framestep.h"
#include "core/input/mouse.h"
#include "core/input/testing/input_testing.h"
#include "core/models/camera.h"
#include "core/object/instance.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/lights.h"
#include "engine/drawsurface.h"
#include "engine/mini3d.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/fatal_testing.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "support/testing/file_info_hooks.h"
#include "support/testing/scoped_value.h"
#include "wincore/winmain.h"
#include "core/object/testing/object_world.h"

namespace {

// A gauge that records what the panel asks of it.
class PanelProbeGauge : public CGauge {
public:
    // Counts constructions over all instances. A test zeroes it after activate, so a later nonzero
    // count means the panel file was read again and its gauges rebuilt.
    static inline int made = 0;
    // Null means no recording. Tests point it at a local vector just around a draw and set it back
    // to null, since a later gauge call would otherwise write into a vector that is gone.
    static inline std::vector<std::string>* log = nullptr;

    PanelProbeGauge() { ++made; }
    // The point arrives in panel coordinates. The target is written only when the test gave a
    // handler in names; leaving it alone is how a gauge takes a press without naming anyone, and
    // the panel then captures the gauge itself.
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler** target) override {
        ++downs;
        lastX = px;
        lastY = py;
        if (target && names) *target = names;
        // 0 declines the press, which leaves the panel with nothing captured.
        return takesPress;
    }
    // As a gauge that takes its drags at the entry, not at mouseDrag.
    int mouseDragEntry(std::int32_t x, std::int32_t y, std::int32_t buttons) override {
        // Counts the call in screen coordinates, then lets the base class add the scroll and go on
        // to mouseDrag. With both counters a test can tell that the entry was used and that the
        // converted point arrived.
        ++dragEntries;
        return CGauge::mouseDragEntry(x, y, buttons);
    }
    // Same split as the drag entry: upEntries counts the call from outside, ups counts the release
    // after conversion.
    int mouseUpEntry(std::int32_t x, std::int32_t y, std::int32_t buttons) override {
        ++upEntries;
        return CGauge::mouseUpEntry(x, y, buttons);
    }
    // A gauge whose id starts with 'n' stays out of the panel's draw list.
    bool wantsDraw() const override { return uniqueId[0] != 'n'; }
    // Overwrites lastX and lastY, which press, drag and release share, so a test has to read them
    // before sending the next event.
    int mouseDrag(std::int32_t px, std::int32_t py, std::int32_t) override {
        ++drags;
        lastX = px;
        lastY = py;
        return 1;
    }
    int mouseUp(std::int32_t px, std::int32_t py, std::int32_t) override {
        ++ups;
        lastX = px;
        lastY = py;
        return 0;
    }
    // Logs id and layer, "aaaa+0" for layer 0 and "aaaa+1" for any other, so one vector shows both
    // the order of gauges and the order of passes.
    void drawLayer(int layer) override {
        if (log) log->push_back(std::string(uniqueId) + (layer ? "+1" : "+0"));
    }
    // A poll is logged as "cccc?", which sets it apart from a draw of the same gauge.
    int pollValue(int) override {
        if (log) log->push_back(std::string(uniqueId) + "?");
        return 0;
    }
    bool canPopOut() const override { return popOut; }
    // Gives a fresh probe with zeroed counters and no id carried over, and raises made like any
    // other construction.
    CGauge* clone() const override { return new PanelProbeGauge; }

    int downs = 0, drags = 0, ups = 0, dragEntries = 0, upEntries = 0;
    int lastX = 0, lastY = 0;
    int takesPress = 1;
    bool popOut = true;
    CEventHandler* names = nullptr;
};

// Answers just the pair 'gage' and 'prob', the two tags that the fixture's gauge text writes. Null
// says that this factory knows no such class.
CStreamableObject* makeProbeGauge(std::uint32_t category, std::uint32_t classTag) {
    if (category == makeTag("gage") && classTag == makeTag("prob")) return new PanelProbeGauge;
    return nullptr;
}

// A situation of the test's own as the global one, with a mouse pointer the desktop shows.
class PointerSituation {
public:
    // Both old values are stored by the member initialisers before the body replaces the globals,
    // so the destructor can put them back even if a test leaves early.
    explicit PointerSituation(bool pointerShown = true) : savedImage_(desktopCursor.imageLoaded) {
        situation = &world;
        world.mouseDevice = new TestMouse;  // the situation deletes it
        desktopCursor.imageLoaded = pointerShown;
    }
    ~PointerSituation() {
        // This body runs before the members are destroyed, so the global pointer has already left
        // world when world goes.
        desktopCursor.imageLoaded = savedImage_;
        situation = previous_;
    }
    CSituation world;

private:
    // Reads the global at construction, ahead of the constructor body that overwrites it.
    CSituation* previous_ = situation;
    bool savedImage_;
};


// A frame of the given size and depth, a folder of our own with the divider and arrow art,
// the probe gauge made by tag, and the settings of the test.
class CockpitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The call hands back the factory it replaces, which TearDown installs again.
        previousFactory_ = usePluginObjectFactory(&makeProbeGauge);
        PanelProbeGauge::made = 0;
        savedStep_ = frameStep;
        savedZoom_ = CCamera::currentZoom;
        // Time is counted with 0x10000 to the second, so this step makes a frame 1/16 s: a quarter
        // second is 4 frames and half a second is 8. The blink and arrow tests count on it.
        frameStep = 0x1000;
        // The divider art has to exist before any cockpit is built, because the constructor loads
        // it and a missing file is fatal.
        for (const char* name : {"divileft.pbm", "divirght.pbm"})
            pbmfiles::writePbm(folder_ / ("art/" + std::string(name)), pbmfiles::solid(8, 10, 3));
        for (const char* name : {"arrowul.pbm", "arrowll.pbm", "arrowur.pbm", "arrowlr.pbm"})
            pbmfiles::writePbm(folder_ / ("art/" + std::string(name)), pbmfiles::solid(4, 4, 5));
        // The default screen for tests that name none: 640 by 480 with one byte a pixel, so pixel
        // (x, y) is frame_[y * 640 + x].
        screen(640, 480, 8);
    }
    void TearDown() override {
        // Releases Ctrl and Shift here as well, since an ASSERT can leave a test while a key is
        // still marked down, and the next test would see it pressed.
        keyDown[29] = keyDown[42] = 0;
        frameStep = savedStep_;
        CCamera::currentZoom = savedZoom_;
        cockpitToolTipShown = 0;
        usePluginObjectFactory(previousFactory_);
        // Unmapped while frame_ still exists; the fixture's members are destroyed after TearDown.
        if (isFrameBufferMapped()) unmapFrameBuffer();
    }
    void screen(int width, int height, int bits) {
        // The old mapping goes first because assign may move the vector's storage, and the mapped
        // address would then point at freed memory.
        if (isFrameBufferMapped()) unmapFrameBuffer();
        // Bytes needed are width times height times bytes a pixel: 640 * 480 * 1 = 307200 at 8
        // bits, and four times that at 32. The buffer also starts out all zero, which tests read
        // as "not drawn".
        frame_.assign(static_cast<std::size_t>(width) * height * (bits / 8), 0);
        mapFrameBuffer(frame_.data(), width, height, bits, 0);
    }
    // Supplies the opening and closing tags of the file, so the body must be whole lines, each
    // ending in a newline.
    void writePanel(const std::string& name, const std::string& body) {
        folder_.write("data/" + name, "<bgno>\n" + body + "<endo>\n");
    }
    // The text of one probe gauge with its own nested begin and end tags. The id has four
    // characters, and x and y are in panel coordinates, not on the screen.
    static std::string gauge(const char* id, int x, int y, int w, int h) {
        return "<gage>\nprob\n<bgno>\n<unid>\n" + std::string(id) + "\n<size>\n" + std::to_string(x) + "\n" +
               std::to_string(y) + "\n" + std::to_string(w) + "\n" + std::to_string(h) + "\n<endo>\n";
    }
    PanelProbeGauge* probe(CCockpit& cockpit, const char* id) {
        // The cast is unchecked. It holds because the gauges of these panel files come from the
        // probe factories, and callers use the result directly, so the id must exist in the file
        // just written.
        return static_cast<PanelProbeGauge*>(cockpit.findGauge(id));
    }

    ScopedDrawState drawState_;
    // Declared before here_ because members are built in order and destroyed in reverse: the
    // folder exists before it becomes the current one and is left before it is removed.
    TempFolder folder_;
    ScopedCurrentFolder here_{folder_.path()};
    std::vector<std::uint8_t> frame_;
    PluginObjectFactory previousFactory_ = nullptr;
    std::int32_t savedStep_ = 0;
    std::int32_t savedZoom_ = 0;
    // The [Cockpit] settings at their defaults.
    const ScopedValue<int> scrolling_{mouseScrollingEnabled, 1}, stretch_{autoStretchMainWindow, 1},
        fullWidth_{forceFullWidthMainWindow, 0}, ifrPanels_{useIFRPanels, 0};
};

// ---- the panel file ------------------------------------------------------------------------

struct FileChoiceCase {
    const char* label;
    const char* baseName;
    std::vector<const char*> files;
    // Screen height, which is also the extension looked for first: 768 rows look for zylt.768.
    int rows;
    bool night;
    int useIFR;
    const char* expectedName;  // null: no file read
    // Expected bit 0 of the panel's flags: 1 for any file other than the height variant, and 0 too
    // when no file was read.
    int expectedFallback;
    // 1 only when a VFN or IFN file was read. A day file used at night for want of its night
    // partner keeps it 0.
    int expectedNight;
};

// The table fixes the search order: height variant, then the IFR pair if the setting is on, then
// the VFR pair, then PNL, with the night file of a pair tried before its day file. With IFR and
// VFN on disk at night and the setting on, IFR wins: the IFR pair is used up before VFN is
// reached.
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
        // Clears the last case's files, since one left over, such as zylt.768, would win over what
        // this case expects.
        std::filesystem::remove_all(folder_ / "data");
        for (const char* file : c.files) writePanel(file, "<isiz>\n50\n40\n");
        // The height, the day phase and the IFR setting must all be in place before activate,
        // which chooses the file once from them.
        screen(640, c.rows, 8);
        // Phase 0 stands for night and 1 for day here; other tests use 3 as night.
        world.dayPhase = c.night ? 0 : 1;
        useIFRPanels = c.useIFR;
        CCockpit cockpit;
        cockpit.setIdentity(c.baseName, "frnt");
        cockpit.activate();
        if (c.expectedName) {
            EXPECT_STREQ(cockpit.name.text(), c.expectedName);
            // 50 can come only from the file's size entry, so this shows the file was parsed and
            // not merely named.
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

// A panel read from zylt.768 has to look again at 600 rows, while one read from zylt.VFR has no
// tie to a height and keeps its gauges. Both have the gauge afterwards, so the count of
// constructions is what tells them apart.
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
        // Checked against null before the reload and not used after it, as the reload may delete
        // the gauge it points at.
        const CGauge* before = cockpit.findGauge("aaaa");
        ASSERT_NE(before, nullptr);
        // Drops the gauge made by activate, leaving the reload's own constructions to be counted.
        PanelProbeGauge::made = 0;
        screen(640, 600, 8);
        cockpit.reload(0);
        EXPECT_EQ(PanelProbeGauge::made, c.reloads ? 1 : 0);
        EXPECT_EQ(cockpit.findGauge("aaaa") != nullptr, true);
    }
}

// File scope because the hook is a plain function and cannot carry a test's local state. Tests
// zero it right before the calls they measure.
int panelLookups = 0;
// Passes the query on to the disk after counting, so the search gets true answers and the panel
// behaves as it would without the hook.
int countPanelLookups(SFileInfo& info) {
    ++panelLookups;
    return diskFileInfoHook(info);
}

// With no file found there are no gauges to show that loading was tried. The panel must still
// count the search as done for this height, or it would go to the disk in each frame.
TEST_F(CockpitTest, APanelWithoutItsFileSearchesOnlyWhenTheHeightChanges) {
    CCockpit cockpit;
    cockpit.setIdentity("none.PNL", "frnt");
    cockpit.activate();
    // Installed after activate, so that the search made there is not counted.
    ScopedFileInfoHook counting(&countPanelLookups);
    panelLookups = 0;
    for (int frame = 0; frame < 3; ++frame) cockpit.update();
    EXPECT_EQ(panelLookups, 0);
    screen(640, 600, 8);
    cockpit.update();
    EXPECT_GT(panelLookups, 0);
}

// By day VFR is read. The first update at night looks for a night file, finds none and remembers
// that for the phase, so the next three updates make no lookup. A day in between clears the
// memory, and the next night looks again.
TEST_F(CockpitTest, AMissingFileOfTheOtherPhaseIsLookedForOnceAPhase) {
    writePanel("zylt.VFR", gauge("aaaa", 10, 10, 5, 5));
    PointerSituation here;
    here.world.dayPhase = 1;
    CCockpit cockpit;
    cockpit.setIdentity("zylt.PNL", "frnt");
    cockpit.activate();
    ASSERT_STREQ(cockpit.name.text(), "zylt.VFR");
    ScopedFileInfoHook counting(&countPanelLookups);
    here.world.dayPhase = 3;
    panelLookups = 0;
    cockpit.update();
    EXPECT_GT(panelLookups, 0) << "the night file is looked for";
    panelLookups = 0;
    for (int frame = 0; frame < 3; ++frame) cockpit.update();
    EXPECT_EQ(panelLookups, 0) << "and not again every frame";
    here.world.dayPhase = 1;
    // The panel notices the phase in update, so this call is needed to let it see the day before
    // night is set again.
    cockpit.update();
    here.world.dayPhase = 3;
    panelLookups = 0;
    cockpit.update();
    EXPECT_GT(panelLookups, 0) << "the next night looks again";
    EXPECT_STREQ(cockpit.name.text(), "zylt.VFR");
    cockpit.deactivate();
}

// The panel holds five home entries. The sixth, for 480 rows, is read and dropped, so a 480-row
// screen finds no match and takes the first entry, (1, 11), instead of (6, 66).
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
        // Slot 0 holds the screen height of the entry, and slots 1 and 2 its scroll x and y.
        std::int32_t entry[3];
        cockpit.getHome(entry);
        EXPECT_EQ(entry[1], c.x);
        EXPECT_EQ(entry[2], c.y);
    }
}

TEST_F(CockpitTest, AnUnknownGaugeTagIsFatal) {
    writePanel("zylt.PNL", "<gage>\nzzzz\n<bgno>\n<endo>\n");
    // Declared before the cockpit, so it outlives it and is still in place while the half-loaded
    // panel is destroyed.
    ScopedFatalCatcher fatal;
    CCockpit cockpit;
    cockpit.setIdentity("zylt.PNL", "frnt");
    // Written out as try and catch instead of EXPECT_THROW because the message, with the four tag
    // characters in it, is compared too.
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
        // Building the object is enough to fail; neither a name nor activate is involved.
        EXPECT_THROW(CCockpit cockpit, FatalError);
        // Puts the art back, so the second round fails because of the other file alone.
        pbmfiles::writePbm(folder_ / ("art/" + std::string(name)), pbmfiles::solid(8, 10, 3));
    }
}

// ---- scrolling and the 3D window --------------------------------------------------------------

TEST_F(CockpitTest, ScrollingClampsToThePanelWithTheMaximumWinning) {
    // The lower x bound is the 3D window's x, the upper the panel width less the screen: 1000 -
    // 640 = 360, so 0 + 900 stops at 360 and 0 - 900 at -20. Upwards the scroll stops at screen
    // height less panel height, 480 - 200 = 280. In the last row that lower bound, 480 - 100 =
    // 380, lies above the maximum, and the result is the maximum, 0.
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
        // The layout is set by hand without a file or activate: the clamp needs these fields and
        // the screen size and nothing else.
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

// The numbers sit at the ends of the 32-bit range, where adding a step or a width can overflow,
// which is undefined for signed integers. The checks are relations to the panel's own stored
// sizes, so they hold whatever limit the panel puts on what it reads.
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
    // Scroll x is subtracted and scroll y is added. The gauge at panel (100, 50) lands on screen
    // at (100 - 30, 50 + 400) = (70, 450).
    cockpit.scrollTo(30, 400);
    const CGauge* g = cockpit.findGauge("aaaa");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->drawOffsetX, -30);
    EXPECT_EQ(g->drawOffsetY, 400);
}

// Top is the window's y plus scroll y. With -400 + 500 = 100 and 10 rows, the window grows down to
// 120. With 90 + 500 = 590 there is no room below, so it moves up to 580 and ends on the last row,
// 599. Wholly above the screen, -700 + 500 = -200, it becomes 0 to 20.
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
        // Exact comparison of floats is fine here: the edges are small whole numbers, which a
        // float holds exactly.
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(bottom, c.bottom);
        EXPECT_EQ(left, 0.0f);
        EXPECT_EQ(right, 640.0f);
    }
}

// ---- the mouse -------------------------------------------------------------------------------

TEST_F(CockpitTest, PressesReachTheFirstClickableGaugeInPanelCoordinates) {
    // Three gauges share one rectangle. The first loses its clickable flag below, the second has
    // 'nomc' in the file, so the press has to pass both and reach the third.
    writePanel("zylt.PNL", gauge("aaaa", 100, 50, 20, 20) +
                               "<gage>\nprob\n<bgno>\n<unid>\nbbbb\n<size>\n100\n50\n20\n20\n<nomc>\n<endo>\n" +
                               gauge("cccc", 100, 50, 20, 20));
    CCockpit cockpit;
    cockpit.setIdentity("zylt.PNL", "frnt");
    cockpit.activate();
    cockpit.scrollTo(30, 400);
    // Clears the one bit and leaves the gauge's other state as it was loaded.
    probe(cockpit, "aaaa")->stateFlags &= ~CGauge::kClickable;
    CEventHandler* capture = nullptr;
    EXPECT_EQ(cockpit.mouseDown(80, 460, 1, capture), 1);
    PanelProbeGauge* taken = probe(cockpit, "cccc");
    EXPECT_EQ(taken->downs, 1);
    // Screen to panel is the reverse of drawing: x is 80 + 30 = 110 and y is 460 - 400 = 60.
    EXPECT_EQ(taken->lastX, 110);
    EXPECT_EQ(taken->lastY, 60);
    EXPECT_EQ(capture, static_cast<CEventHandler*>(taken));
    EXPECT_EQ(probe(cockpit, "aaaa")->downs + probe(cockpit, "bbbb")->downs, 0);
    capture = nullptr;
    // Panel point (40, -390) lies on no gauge: the press is refused and the caller's capture
    // pointer stays as it was.
    EXPECT_EQ(cockpit.mouseDown(10, 10, 1, capture), 0);
    EXPECT_EQ(capture, nullptr);
}

// From (300, 350) to (260, 340) the pointer moves 40 left and 10 up, and the panel follows it:
// scroll x grows from 500 to 540, scroll y drops from 300 to 290. A panel without 'scrl' still
// takes and captures the press but stays where it is.
TEST_F(CockpitTest, CtrlDragMovesOnlyScrollingPanels) {
    // The Ctrl drag has to work with this setting off.
    mouseScrollingEnabled = 0;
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
        // Ctrl matters at the press alone. Released here, it does not end the drag, which lasts
        // until mouseUp.
        keyDown[29] = 0;
        EXPECT_EQ(cockpit.mouseHeld(260, 340, 1), 1);
        cockpit.update();
        EXPECT_EQ(cockpit.mouseUp(260, 340, 1), 0);
        EXPECT_EQ(cockpit.dragging, 0);
        // A further update after the release must add nothing, so no scroll speed may be left over
        // from the drag.
        cockpit.update();
        EXPECT_EQ(cockpit.scrollX, scrolling ? 540 : 500);
        EXPECT_EQ(cockpit.scrollY, scrolling ? 290 : 300);
        EXPECT_EQ(cockpit.scrollSpeedX, 0);
    }
}

// The gauge windows the presses opened on the desktop.
std::vector<CCockpitWindow*> openedWindows() {
    std::vector<CCockpitWindow*> windows;
    // The desktop may hold other components; the cast gives null for those and they are skipped.
    for (CComponent* child : desktop->children())
        if (auto* window = dynamic_cast<CCockpitWindow*>(child)) windows.push_back(window);
    return windows;
}

// Two conditions have to meet: Shift is down, and the gauge was already the hover gauge when the
// press came. The window count after each press therefore goes 0, 1, 2, then stays at 2 for the
// presses that must open nothing, then 3.
TEST_F(CockpitTest, ShiftOnTheHoverGaugeOpensOneWindowAPress) {
    writePanel("zylt.PNL", gauge("aaaa", 100, 50, 20, 20) + gauge("bbbb", 200, 50, 20, 20));
    // Declared before the cockpit, so the desktop that holds the opened windows outlives it.
    const ScopedDesktop windows(640, 480);
    CCockpit cockpit;
    cockpit.setIdentity("zylt.PNL", "frnt");
    cockpit.activate();
    cockpit.scrollTo(0, 0);
    probe(cockpit, "bbbb")->popOut = false;
    keyDown[42] = 1;
    CEventHandler* capture = nullptr;

    // A first press makes the gauge the hover gauge and opens nothing.
    cockpit.mouseDown(105, 55, 1, capture);
    EXPECT_EQ(openedWindows().size(), 0u);
    for (int frame = 0; frame < 5; ++frame) cockpit.mouseHeld(105, 55, 1);
    cockpit.mouseUp(105, 55, 1);
    // Pressed again while hovered: one window for the press, none for the frames it is held.
    cockpit.mouseDown(105, 55, 1, capture);
    for (int frame = 0; frame < 5; ++frame) cockpit.mouseHeld(105, 55, 1);
    cockpit.mouseUp(105, 55, 1);
    EXPECT_EQ(openedWindows().size(), 1u);
    cockpit.mouseDown(105, 55, 1, capture);
    EXPECT_EQ(openedWindows().size(), 2u);
    // Without Shift, over a gauge that cannot pop out, or moved onto first and pressed.
    keyDown[42] = 0;
    cockpit.mouseDown(105, 55, 1, capture);
    keyDown[42] = 1;
    // Moving onto a gauge makes it the hover gauge, so the press that follows would open a window
    // at once; here popOut being false is the sole thing that prevents it.
    cockpit.mouseMove(205, 55);
    cockpit.mouseDown(205, 55, 1, capture);
    EXPECT_EQ(openedWindows().size(), 2u);
    // After the move the first press on this gauge already opens a window, unlike the first press
    // of the test, which came without a move.
    cockpit.mouseMove(105, 55);
    cockpit.mouseDown(105, 55, 1, capture);
    EXPECT_EQ(openedWindows().size(), 3u);
    // Deleted here by the test while the desktop they are children of still exists.
    for (CCockpitWindow* window : openedWindows()) delete window;
}

// ---- brightness and lights -------------------------------------------------------------------

TEST_F(CockpitTest, PanelLightsToggleWithTheKeyUnlessLockedOn) {
    // 'dlid' names the light the panel art itself is lit by, and 'lite' defines that light; both
    // must carry the same id.
    const std::string light = "<dlid>\nflod\n<lite>\n<bgno>\n<id__>\nflod\n<endo>\n";
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        writePanel("zylt.PNL", (locked ? "<clao>\n" : "") + light);
        CCockpit cockpit;
        cockpit.setIdentity("zylt.PNL", "frnt");
        cockpit.activate();
        CCockpitLight* flood = cockpit.findLight("flod");
        ASSERT_NE(flood, nullptr);
        // Set straight on the light, since this panel has no vehicle whose messages could supply
        // the state.
        flood->on = 1;
        flood->level = 0.8f;
        cockpit.setAmbientBrightness(0.5f);
        EXPECT_FLOAT_EQ(cockpit.getAppliedBrightness(), locked ? 0.8f : 0.5f);
        cockpit.toggleLights();
        EXPECT_FLOAT_EQ(cockpit.getAppliedBrightness(), 0.8f);
        cockpit.toggleLights();
        EXPECT_FLOAT_EQ(cockpit.getAppliedBrightness(), locked ? 0.8f : 0.5f);
        EXPECT_EQ(cockpit.isLightOn("flod"), locked ? 1 : 0);
        // The ambient light counts as on whatever the switch and the lock say.
        EXPECT_EQ(cockpit.isLightOn("ambi"), 1);
    }
}

// At night a light that is switched on gives the larger of its level and the ambient: 0.1 against
// 0.3 stays 0.3, and 0.8 shows as 0.8. Switched off, it gives the ambient 0.3. By day the light's
// own level is used as it is, even 0.1 under an ambient of 0.3, and the switch has no part in it.
TEST_F(CockpitTest, AtNightTheLightSwitchWorksEveryLightAndADimmedLightLeavesTheDaylight) {
    writePanel("zylt.PNL", "<dlid>\nflod\n<lite>\n<bgno>\n<id__>\nflod\n<endo>\n");
    const struct {
        int dayPhase;
        bool switchedOn;
        float level, ambient, lit;
    } cases[] = {
        {3, true, 0.1f, 0.3f, 0.3f},
        {3, true, 0.8f, 0.3f, 0.8f},
        {3, false, 0.8f, 0.3f, 0.3f},  // the panel's light switch off
        {1, true, 0.1f, 0.3f, 0.1f},   // by day as it always was
        {1, false, 0.8f, 0.3f, 0.8f},
    };
    CSituation world;
    // Declared after world, so the global gets its old value back before world is destroyed.
    const ScopedValue<CSituation*> current{situation, &world};
    for (const auto& c : cases) {
        world.dayPhase = c.dayPhase;
        CCockpit cockpit;
        cockpit.setIdentity("zylt.PNL", "frnt");
        cockpit.activate();
        CCockpitLight* flood = cockpit.findLight("flod");
        ASSERT_NE(flood, nullptr);
        flood->on = 1;
        flood->level = c.level;
        // Sets bit 0, panel lights on, by OR, leaving the lock in bit 1 alone.
        if (c.switchedOn) cockpit.lightFlags |= 1u;
        cockpit.setAmbientBrightness(c.ambient);
        EXPECT_FLOAT_EQ(cockpit.lightLevelFor(flood), c.lit) << c.dayPhase << " " << c.switchedOn << " " << c.level;
        cockpit.deactivate();
    }
}

// A vehicle offering every message to the subsystems linked to it.
class ForwardingVehicle : public CVehicle {
public:
    ForwardingVehicle() : CVehicle("plan") {}
    // Passes each message to the linked receivers and gives back their answer. Without it the
    // light's query would not get through to the setting object.
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        return forwardMessage(id, group, message);
    }
};

// The new level makes a round trip: setLightLevel sends it through the vehicle to the setting, and
// the panel's applied brightness must follow within that same call. 'clao' keeps the panel lights
// on, so the light's level counts and not the ambient 0.2.
TEST_F(CockpitTest, ANewLightLevelShowsOnThePanelAtOnce) {
    writePanel("zylt.PNL", "<dlid>\nflod\n<clao>\n<lite>\n<bgno>\n<id__>\nflod\n<msg_>\n<bgno>\n<grou>\n'flod'\n"
                           "<type>\nREAL\n<endo>\n<endo>\n");
    ForwardingVehicle vehicle;
    CLightSettingState setting;
    // The unit id has to match the group in the light's message, 'flod', or the message finds no
    // one to answer.
    setting.setUnitId(makeTag("flod"));
    setting.setActive(1);
    setting.on = 1;
    setting.level = 0.8f;
    vehicle.addReceiver(&setting);
    CCockpit cockpit;
    cockpit.setVehicle(&vehicle);
    cockpit.setIdentity("zylt.PNL", "frnt");
    cockpit.activate();
    cockpit.setAmbientBrightness(0.2f);
    // The forced poll brings 0.8 from the setting into the light, which gives the test a known
    // start before the change to 0.5.
    cockpit.pollLights(1);
    ASSERT_FLOAT_EQ(cockpit.getAppliedBrightness(), 0.8f);
    cockpit.setLightLevel("flod", 0.5f);
    EXPECT_FLOAT_EQ(setting.level, 0.5f);
    EXPECT_FLOAT_EQ(cockpit.getAppliedBrightness(), 0.5f);
    cockpit.deactivate();
    cockpit.setVehicle(nullptr);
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
    // Stops recording before the cockpit is destroyed and before the local vector goes.
    PanelProbeGauge::log = nullptr;
    const std::vector<std::string> expected = {"aaaa+0", "bbbb+0", "aaaa+1", "bbbb+1", "cccc?"};
    EXPECT_EQ(order, expected);
    // The art from row 401 down (its first row transparent), the 3D view's rows above untouched.
    EXPECT_EQ(frame_[400 * 640 + 100], 0);
    // The art starts on screen row 400, so its transparent row 0 leaves that row as it was, and
    // row 401 is the first to show pixel 9.
    EXPECT_EQ(frame_[401 * 640 + 100], 9);
    EXPECT_EQ(frame_[478 * 640 + 100], 9);
    EXPECT_EQ(frame_[399 * 640 + 100], 0);
}

// ---- the mini-panel's variant ------------------------------------------------------------------

TEST_F(CockpitTest, TheMiniPanelDrawsEveryGaugeOnScreenAndTheWholeArtAtItsScroll) {
    pbmfiles::writePbm(folder_ / "art/tpanel.pbm", pbmfiles::solid(40, 30, 9));
    writePanel("zylt.PNL", "<panl>\ntpanel.pbm\n" + gauge("aaaa", 5, 5, 10, 10) + gauge("nnnn", 20, 5, 10, 10) +
                               gauge("cccc", 900, 5, 10, 10));
    struct Case {
        const char* label;
        bool mini;
        std::vector<std::string> order;
    } cases[] = {
        // The panel leaves a gauge out of its draw list and polls the one off screen instead.
        {"panel", false, {"aaaa+0", "aaaa+1", "cccc?"}},
        // The mini panel draws all gauges and neither draws nor polls the one off screen.
        {"mini panel", true, {"aaaa+0", "nnnn+0", "aaaa+1", "nnnn+1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::fill(frame_.begin(), frame_.end(), 0);
        std::unique_ptr<CCockpit> cockpit = c.mini ? std::make_unique<CStaticCockpit>() : std::make_unique<CCockpit>();
        cockpit->setIdentity("zylt.PNL", "frnt");
        cockpit->activate();
        // Minus 100 puts the art's left edge at column 100. Being 40 by 30, it covers columns 100
        // to 139 and rows 200 to 229.
        cockpit->scrollTo(-100, 200);
        // Four values that no real window would have, so any change to them shows that the 3D
        // window was set up during draw.
        CMini3D::setViewport(1.0f, 2.0f, 3.0f, 4.0f);
        // The clip ends at row 215, in the middle of the art. Row 212 is drawn by both variants,
        // row 229 by the mini panel alone.
        setClipWindow(0, 0, 639, 215);
        std::vector<std::string> order;
        PanelProbeGauge::log = &order;
        cockpit->draw(1);
        PanelProbeGauge::log = nullptr;
        EXPECT_EQ(order, c.order);
        float left, top, right, bottom;
        CMini3D::getViewport(&left, &top, &right, &bottom);
        EXPECT_EQ(top == 2.0f, c.mini) << "only the panel sets up the 3D window beside it";
        // The art's corner at (-scrollX, scrollY); the mini panel draws it whole, past the clip.
        EXPECT_EQ(frame_[200 * 640 + 100], 9);
        EXPECT_EQ(frame_[212 * 640 + 139], 9);
        EXPECT_EQ(frame_[229 * 640 + 120], c.mini ? 9 : 0);
        // One column left of the art, and in the next line one row below it, to show that it is
        // drawn at its true size.
        EXPECT_EQ(frame_[210 * 640 + 99], 0);
        EXPECT_EQ(frame_[230 * 640 + 120], 0);
    }
}

// The second scrollTo repeats the same position. The panel sees no change and leaves the offsets
// alone, while the mini panel sets them again, to -(-100) = 100 and 200.
TEST_F(CockpitTest, TheMiniPanelRepositionsItsGaugesOnEveryScroll) {
    writePanel("zylt.PNL", gauge("aaaa", 5, 5, 10, 10));
    for (bool mini : {false, true}) {
        SCOPED_TRACE(mini);
        std::unique_ptr<CCockpit> cockpit = mini ? std::make_unique<CStaticCockpit>() : std::make_unique<CCockpit>();
        cockpit->setIdentity("zylt.PNL", "frnt");
        cockpit->activate();
        cockpit->scrollTo(-100, 200);
        CGauge* g = cockpit->findGauge("aaaa");
        // 7 is a marker that differs from both offsets the scroll could give, so the test can tell
        // "set again" from "left alone".
        g->setDrawOffset(7, 7);  // as the window's move leaves it
        cockpit->scrollTo(-100, 200);
        EXPECT_EQ(g->drawOffsetX, mini ? 100 : 7);
        EXPECT_EQ(g->drawOffsetY, mini ? 200 : 7);
    }
}

// The help box drawn counts as the gauge showing its help.
class HelpProbeGauge : public PanelProbeGauge {
public:
    // Counts and draws nothing, so the frame stays free of a help box.
    void showHelp(int, int) override { ++helps; }
    int helps = 0;
};
// Answers the same tags as the plain probe factory, so the fixture's gauge text works unchanged
// and the cast to HelpProbeGauge below holds.
CStreamableObject* makeHelpProbe(std::uint32_t category, std::uint32_t classTag) {
    if (category == makeTag("gage") && classTag == makeTag("prob")) return new HelpProbeGauge;
    return nullptr;
}

TEST_F(CockpitTest, TheMiniPanelShowsHelpOnlyWhileTheMouseStaysOnTheGauge) {
    // The returned factory can be ignored, as TearDown installs the one that SetUp saved.
    usePluginObjectFactory(&makeHelpProbe);
    writePanel("zylt.PNL", gauge("aaaa", 5, 5, 10, 10));
    PointerSituation pointer;
    CSituation& world = pointer.world;
    struct Case {
        const char* label;
        bool mini;
        int mouseX, mouseY;
        int helps;
        bool keepsHover;
    } cases[] = {
        {"mini panel, mouse on the gauge", true, 10, 10, 1, true},
        {"mini panel, mouse gone", true, 100, 100, 0, false},
        {"panel, mouse gone", false, 100, 100, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<CCockpit> cockpit = c.mini ? std::make_unique<CStaticCockpit>() : std::make_unique<CCockpit>();
        cockpit->setIdentity("zylt.PNL", "frnt");
        cockpit->activate();
        cockpit->noScrollOffset = c.mini ? 1 : 0;
        cockpit->scrollTo(0, 0);
        auto* g = static_cast<HelpProbeGauge*>(cockpit->findGauge("aaaa"));
        cockpit->hoverGauge = g;
        // One second of hovering, set by hand along with the hover gauge, so a single draw is
        // enough to bring up the help.
        cockpit->hoverTime = 0x10000;
        // The panel keeps its help up with the mouse elsewhere. The mini panel compares this
        // position with the gauge, and when the mouse has gone it shows nothing and also forgets
        // the hover gauge.
        world.mouseX = c.mouseX;
        world.mouseY = c.mouseY;
        cockpitToolTipShown = 0;
        cockpit->draw(1);
        EXPECT_EQ(g->helps, c.helps);
        EXPECT_EQ(cockpitToolTipShown, c.helps);
        EXPECT_EQ(cockpit->hoverGauge == g, c.keepsHover);
    }
}

// ---- the divider, indications and the highlight arrow ----------------------------------------------

TEST_F(CockpitTest, TheDividerHandlesAndLineDrawOnlyWithThePointerAndTheLineOnlyWhileHeld) {
    // The two handles differ in width and colour, so a mix-up would show: the left covers columns
    // 0 to 7 in pixel 3, the right 640 - 6 = 634 to 639 in pixel 4. Being 10 rows high, both cover
    // rows 195 to 204 around row 200.
    pbmfiles::writePbm(folder_ / "art/divileft.pbm", pbmfiles::solid(8, 10, 3));
    pbmfiles::writePbm(folder_ / "art/divirght.pbm", pbmfiles::solid(6, 10, 4));
    pbmfiles::writePbm(folder_ / "art/tpanel.pbm", pbmfiles::solid(640, 480, 9));
    // 3D window below the panel's top: the panel above the divider (mode 2).
    writePanel("zylt.PNL", "<panl>\ntpanel.pbm\n<scrl>\n<3Dxy>\n0\n300\n<3Dsz>\n640\n100\n");
    PointerSituation pointer;
    CSituation& world = pointer.world;
    struct Case {
        const char* label;
        bool pointer, held;
        bool handles, line;
    } cases[] = {
        {"no pointer", false, false, false, false},
        {"pointer", true, false, true, false},
        {"pointer, divider held", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The background is 77 and not 0, because the divider line itself is drawn in pixel 0 and
        // would not show on a cleared frame.
        std::fill(frame_.begin(), frame_.end(), 77);
        desktopCursor.imageLoaded = c.pointer;
        CCockpit cockpit;
        cockpit.setIdentity("zylt.PNL", "frnt");
        cockpit.activate();
        ASSERT_EQ(cockpit.scrollMode, 2);
        cockpit.scrollTo(0, 0);
        // Set after scrollTo, so the row under test is the one that draw finds.
        cockpit.dividerY = 200;
        // The line depends on the situation's capture target being this cockpit, so holding the
        // divider can be staged without a press.
        world.captureTarget = c.held ? static_cast<CEventHandler*>(&cockpit) : nullptr;
        cockpit.draw(1);
        // The art only on its side of the divider.
        EXPECT_EQ(frame_[100 * 640 + 300], 9);
        EXPECT_EQ(frame_[250 * 640 + 300], 77);
        // Handles centred on the divider row at both edges.
        EXPECT_EQ(frame_[195 * 640 + 0] == 3, c.handles);
        EXPECT_EQ(frame_[204 * 640 + 7] == 3, c.handles);
        EXPECT_EQ(frame_[195 * 640 + 634] == 4, c.handles);
        EXPECT_EQ(frame_[204 * 640 + 639] == 4, c.handles);
        EXPECT_EQ(frame_[205 * 640 + 2], 77);
        // The line in pixel 0 between them.
        for (int x : {8, 300, 634}) EXPECT_EQ(frame_[200 * 640 + x] == 0, c.line) << x;
        // While held, the line's last column is 634, over the right handle's first column; from
        // 635 on the handle shows again. The next check, on row 201, shows the line is one row
        // thick.
        EXPECT_EQ(frame_[200 * 640 + 635] == 4, c.handles);
        EXPECT_EQ(frame_[201 * 640 + 300], 77);
        // Cleared while the cockpit still exists, since it is destroyed at the end of this round
        // and world lives on.
        world.captureTarget = nullptr;
    }
}

TEST_F(CockpitTest, IndicationsDrawTheirFigureAroundTheGaugeInItsColourAndBlink) {
    screen(640, 480, 32);
    writePanel("zylt.PNL", gauge("aaaa", 100, 50, 20, 10));
    CCockpit cockpit;
    cockpit.setIdentity("zylt.PNL", "frnt");
    cockpit.activate();
    cockpit.scrollTo(30, 100);  // the gauge at screen (70, 150) to (90, 160)
    CDrawSurface::setColor(255, 0, 0);
    // Asks the drawing code for red in the mapped frame's own format, so the expected value does
    // not assume an order of the colour bytes.
    const std::uint32_t red = CDrawSurface::currentPixel();
    // Reads the byte vector as 32-bit pixels, which is valid only because this test mapped a
    // 32-bit screen; x and y count pixels, not bytes.
    auto at = [&](int x, int y) { return reinterpret_cast<const std::uint32_t*>(frame_.data())[y * 640 + x]; };
    struct Case {
        const char* label;
        int style;
        std::vector<std::pair<int, int>> lit, dark;
        std::uint32_t colour;
    } cases[] = {
        // Three outlines from the gauge's own edge outwards; the inside stays.
        {"rectangle",
         2,
         {{70, 155}, {69, 155}, {68, 155}, {80, 150}, {80, 148}, {90, 155}, {91, 155}},
         {{71, 155}, {67, 155}, {80, 151}},
         red},
        // Radii 10 to 12 about (79, 154), cut to the surface 2 pixels around the gauge.
        {"circle",
         4,
         {{89, 154}, {90, 154}, {91, 154}, {69, 154}, {68, 154}},
         {{79, 154}, {88, 154}, {79, 148}, {67, 154}},
         red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::fill(frame_.begin(), frame_.end(), 0);
        // Back to the start of the lit phase, so that a phase left by the case before cannot
        // affect this one.
        cockpit.blinkPhase = 0;
        cockpit.blinkTime = 0;
        cockpit.indicateGauge("aaaa", c.style, 0xFF0000, 10.0f);
        cockpit.drawIndications();
        for (auto [x, y] : c.lit) EXPECT_EQ(at(x, y), c.colour) << x << "," << y;
        for (auto [x, y] : c.dark) EXPECT_EQ(at(x, y), 0u) << x << "," << y;
    }

    // One mark a frame: whether the marker's outline was drawn.
    auto framesSeen = [&](int frames) {
        std::string seen;
        for (int frame = 0; frame < frames; ++frame) {
            std::fill(frame_.begin(), frame_.end(), 0);
            cockpit.drawIndications();
            seen += at(70, 155) == red ? 'x' : '.';
        }
        return seen;
    };
    // Blinking: drawn in the frames of the lit phase only, which turns every quarter second.
    cockpit.blinkPhase = 0;
    cockpit.blinkTime = 0;
    cockpit.indicateGauge("aaaa", 0x102, 0xFF0000, 10.0f);
    // 0x102 is the rectangle, 2, with the blink bit 0x100. Four frames make exactly a quarter
    // second and the phase turns one frame later, hence five marks, five dots, then lit again.
    EXPECT_EQ(framesSeen(12), "xxxxx.....xx");
    // Its time counts down by the frame step: 0.1 s is over within the second 1/16 s frame.
    cockpit.indicateGauge("aaaa", 2, 0xFF0000, 0.1f);
    EXPECT_EQ(framesSeen(3), "x..");
}

// The highlight rectangle is the gauge grown by 5 on each side, and the 4-pixel arrow sits outside
// it: 100 - 5 - 4 = 91. A gauge at 2 has no room there, so the arrow goes to the far side, 2 + 20
// + 5 = 27. An arrow marker uses the gauge itself: 100 - 4 = 96, or 2 + 20 = 22.
TEST_F(CockpitTest, TheHighlightArrowPointsFromWhereThereIsRoomAndEndsWithItsTime) {
    struct Case {
        const char* label;
        int gaugeX, gaugeY;
        int arrowX, arrowY;  // the 4 by 4 arrow's top left on screen, around the grown rectangle
        int markX, markY;    // the same for an arrow marker, around the gauge itself
    } cases[] = {
        {"room above and left", 100, 100, 91, 91, 96, 96},
        {"room left only", 100, 2, 91, 27, 96, 22},
        {"room above only", 2, 100, 27, 91, 22, 96},
        {"no room", 2, 2, 27, 27, 22, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writePanel("zylt.PNL", gauge("aaaa", c.gaugeX, c.gaugeY, 20, 20) + gauge("bbbb", 300, 300, 20, 20));
        CCockpit cockpit;
        cockpit.setIdentity("zylt.PNL", "frnt");
        cockpit.activate();
        cockpit.scrollTo(0, 0);
        CGauge* other = cockpit.findGauge("bbbb");
        cockpit.highlightGauge(other, 1.0f);
        cockpit.highlightGauge(cockpit.findGauge("aaaa"), 0.5f);
        EXPECT_FALSE(other->isHighlighted()) << "one highlighted gauge at a time";
        // Highlighting uses the same code as an indication: the rectangle with the blink bit, here
        // in yellow.
        EXPECT_EQ(cockpit.findGauge("aaaa")->getHighlightMode(), 0x102);
        EXPECT_EQ(cockpit.findGauge("aaaa")->getHighlightColour(), 0xFFFF00u);
        int drawnFrames = 0;
        for (int frame = 0; frame < 12; ++frame) {
            std::fill(frame_.begin(), frame_.end(), 0);
            cockpit.drawArrow();
            int lit = 0;
            for (std::size_t i = 0; i < frame_.size(); ++i) lit += frame_[i] == 5;
            if (lit == 0) continue;
            ++drawnFrames;
            // The whole 4 by 4 arrow is on screen in each frame that shows it, so none of it was
            // clipped.
            EXPECT_EQ(lit, 16);
            EXPECT_EQ(frame_[c.arrowY * 640 + c.arrowX], 5);
            EXPECT_EQ(frame_[(c.arrowY + 3) * 640 + c.arrowX + 3], 5);
        }
        EXPECT_EQ(drawnFrames, 8);  // half a second of 1/16 s frames
        EXPECT_EQ(cockpit.arrowActive, 0);

        std::fill(frame_.begin(), frame_.end(), 0);
        // Style 1 is the arrow marker; the colour of 0 plays no part, since the arrow's art comes
        // out in its own pixel 5.
        cockpit.indicateGauge("aaaa", 1, 0, 1.0f);
        cockpit.drawIndications();
        EXPECT_EQ(frame_[c.markY * 640 + c.markX], 5);
        EXPECT_EQ(frame_[(c.markY + 3) * 640 + c.markX + 3], 5);
        // Sixteen pixels means one arrow: the highlight's arrow ended with its time and is not
        // drawn beside the marker.
        EXPECT_EQ(std::count(frame_.begin(), frame_.end(), 5), 16);
    }
}

// ---- day and night -------------------------------------------------------------------------------

TEST_F(CockpitTest, DayAndNightSwitchThePanelFileAndKeepItsBrightness) {
    // Wide enough that the home positions used below, x 100 or 300 and y 200 or 400, pass the
    // clamp unchanged: x may run from 0 to 2000 - 640 = 1360, and y starts at 480 - 300 = 180.
    const std::string layout = "<isiz>\n2000\n300\n<3Dxy>\n0\n-480\n<3Dsz>\n2000\n500\n";
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, std::string>> files;
        int useIFR;
        const char* dayName;
        const char* nightName;
        int nightHomeX;
    } cases[] = {
        {"VFR and VFN",
         {{"zylt.VFR", "<scrl>\n<home>\n480\n100\n200\n"}, {"zylt.VFN", "<home>\n480\n300\n400\n"}},
         0,
         "zylt.VFR",
         "zylt.VFN",
         300},
        {"IFR and IFN with the setting",
         {{"zylt.IFR", "<scrl>\n<home>\n480\n100\n200\n"}, {"zylt.IFN", "<home>\n480\n300\n400\n"}},
         1,
         "zylt.IFR",
         "zylt.IFN",
         300},
        {"no night file", {{"zylt.VFR", "<scrl>\n<home>\n480\n100\n200\n"}}, 0, "zylt.VFR", "zylt.VFR", 100},
        {"PNL by day when VFR is missing",
         {{"zylt.PNL", "<scrl>\n<home>\n480\n100\n200\n"}, {"zylt.VFN", "<home>\n480\n300\n400\n"}},
         0,
         "zylt.PNL",
         "zylt.VFN",
         300},
        // The height variant comes first whatever the time: at night the panel stays on it.
        {"height variant",
         {{"zylt.480", "<scrl>\n<home>\n480\n100\n200\n"}, {"zylt.VFN", "<home>\n480\n300\n400\n"}},
         0,
         "zylt.480",
         "zylt.480",
         100},
    };
    CSituation world;
    CSituation* previous = situation;
    situation = &world;
    mouseScrollingEnabled = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(folder_ / "data");
        for (const auto& [file, body] : c.files) writePanel(file, layout + body + gauge("aaaa", 10, 10, 5, 5));
        useIFRPanels = c.useIFR;
        world.dayPhase = 1;
        CCockpit cockpit;
        cockpit.setIdentity("zylt.PNL", "frnt");
        cockpit.activate();
        cockpit.setAmbientBrightness(0.44f);
        ASSERT_STREQ(cockpit.name.text(), c.dayName);
        EXPECT_EQ(cockpit.scrolling, 1);

        world.dayPhase = 3;
        // Counts from the switch on. Three updates at night may build the one gauge once; a count
        // of 3 would mean that the file is read in each frame.
        PanelProbeGauge::made = 0;
        for (int frame = 0; frame < 3; ++frame) cockpit.update();
        const bool switched = std::string(c.nightName) != c.dayName;
        EXPECT_STREQ(cockpit.name.text(), c.nightName);
        EXPECT_EQ(cockpit.nightPanel, switched ? 1 : 0);
        EXPECT_EQ(PanelProbeGauge::made, switched ? 1 : 0) << "read once, not every frame";
        // What the night file holds, not what the day file left behind.
        EXPECT_EQ(cockpit.scrollX, c.nightHomeX);
        EXPECT_EQ(cockpit.scrolling, switched ? 0 : 1);
        // The gauges of the new file are new objects, so the ambient level set under the old file
        // has to be handed to them again.
        EXPECT_FLOAT_EQ(cockpit.findGauge("aaaa")->brightness, 0.44f);

        world.dayPhase = 1;
        cockpit.update();
        EXPECT_STREQ(cockpit.name.text(), c.dayName);
        EXPECT_EQ(cockpit.nightPanel, 0);
        EXPECT_EQ(cockpit.scrollX, 100);
        EXPECT_FLOAT_EQ(cockpit.findGauge("aaaa")->brightness, 0.44f);
        cockpit.deactivate();
    }
    situation = previous;
}

// ---- files the panel uses -------------------------------------------------------------------------

std::vector<std::string> listed(const StringList& list) {
    std::vector<std::string> out;
    // StringList counts from 1, so the loop runs up to and including count.
    for (std::uint32_t i = 1; i <= list.count(); ++i) out.emplace_back(list.at(i)->text());
    return out;
}

// Each file is followed by the art it names, that art's .ACT, and its .AAI if there is one on
// disk: big has it, small does not. VFN is left out as a night file, NULL names no art, and the
// VFR file, which names none, must not inherit small.pbm from the file read before it.
TEST_F(CockpitTest, ThePanelListsItsDayFilesWithTheArtEachNames) {
    pbmfiles::writePbm(folder_ / "art/big.pbm", pbmfiles::solid(4, 4, 9));
    folder_.write("art/big.AAI", "");
    writePanel("zylt.480", "<panl>\nbig.pbm\n");
    writePanel("zylt.768", "<panl>\nsmall.pbm\n");
    writePanel("zylt.VFR", gauge("aaaa", 1, 1, 2, 2));  // names no art of its own
    writePanel("zylt.VFN", "<panl>\nnight.pbm\n");
    writePanel("zylt.IFR", "<panl>\nNULL\n");
    CCockpit cockpit;
    cockpit.setIdentity("zylt.PNL", "frnt");
    StringList list;
    cockpit.collectPanelFiles(list);
    const std::vector<std::string> expected = {
        "data\\zylt.480", "art\\big.pbm",   "art\\big.ACT",   "art\\big.AAI",   "data\\zylt.768",
        "art\\small.pbm", "art\\small.ACT", "data\\zylt.VFR", "data\\zylt.IFR",
    };
    EXPECT_EQ(listed(list), expected);
    // Reading all those files to collect names must not change which panel this cockpit stands
    // for.
    EXPECT_STREQ(cockpit.name.text(), "zylt.PNL");

    StringList shared;
    cockpit.collectGaugeFilesC(shared);
    const std::vector<std::string> dividers = {"art\\DIVILEFT.PBM", "art\\DIVIRGHT.PBM"};
    EXPECT_EQ(listed(shared), dividers);

    StringList none;
    // A cockpit without setIdentity has no base name to build file names from, so it adds nothing.
    CCockpit unnamed;
    unnamed.collectPanelFiles(none);
    EXPECT_EQ(none.count(), 0u);
}

// ---- centring on a gauge --------------------------------------------------------------------------

TEST_F(CockpitTest, CentringOnAGaugeScrollsItIntoViewOnlyOnScrollingPanels) {
    mouseScrollingEnabled = 0;
    struct Case {
        const char* label;
        bool scrolls;
        int gaugeX, gaugeY, startX, startY;
        int expectX, expectY;
    } cases[] = {
        {"left of the screen", true, 400, 100, 500, 0, 90, 0},
        {"right of the screen", true, 1300, 100, 500, 0, 1009, 0},
        {"above the screen", true, 600, 100, 500, -400, 500, 130},
        {"below the screen", true, 600, 700, 500, 0, 500, -471},
        {"on the screen", true, 600, 100, 500, 0, 500, 0},
        {"left of the screen, no 'scrl'", false, 400, 100, 500, 0, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writePanel("zylt.PNL", std::string(c.scrolls ? "<scrl>\n" : "") +
                                   "<isiz>\n2000\n1000\n<3Dxy>\n0\n-480\n<3Dsz>\n2000\n500\n" +
                                   gauge("aaaa", c.gaugeX, c.gaugeY, 20, 20));
        CCockpit cockpit;
        cockpit.setIdentity("zylt.PNL", "frnt");
        cockpit.activate();
        cockpit.scrollTo(c.startX, c.startY);
        cockpit.centreOnGauge("aaaa", 1);
        EXPECT_EQ(cockpit.scrollX, c.expectX);
        EXPECT_EQ(cockpit.scrollY, c.expectY);
        EXPECT_EQ(cockpit.arrowActive, 1);
        EXPECT_EQ(cockpit.findGauge("aaaa")->getHighlightMode(), 0x102);
        // An unknown id must leave the scroll as it is.
        cockpit.centreOnGauge("zzzz", 1);  // no such gauge
        EXPECT_EQ(cockpit.scrollX, c.expectX);
    }
}

// ---- the mouse: captures, drags, releases and the divider -------------------------------------------

TEST_F(CockpitTest, APressCapturesTheGaugeOrTheHandlerItNames) {
    writePanel("zylt.PNL", gauge("aaaa", 100, 50, 20, 20) + gauge("bbbb", 300, 50, 20, 20));
    struct Case {
        const char* label;
        int takes;
        bool namesOther;
        const char* captured;  // null: nothing
    } cases[] = {
        {"taken, naming none", 1, false, "aaaa"},
        {"taken, naming another", 1, true, "bbbb"},
        {"declined", 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CCockpit cockpit;
        cockpit.setIdentity("zylt.PNL", "frnt");
        cockpit.activate();
        cockpit.scrollTo(0, 0);
        PanelProbeGauge* pressed = probe(cockpit, "aaaa");
        pressed->takesPress = c.takes;
        if (c.namesOther) pressed->names = probe(cockpit, "bbbb");
        CEventHandler* capture = nullptr;
        EXPECT_EQ(cockpit.mouseDown(105, 55, 1, capture), c.takes);
        EXPECT_EQ(capture, c.captured ? static_cast<CEventHandler*>(probe(cockpit, c.captured)) : nullptr);
    }
}

TEST_F(CockpitTest, TheGaugeAPressCapturedGetsTheHeldFramesAndTheReleaseWhereverThePointerGoes) {
    writePanel("zylt.PNL", gauge("aaaa", 100, 50, 20, 20) + gauge("bbbb", 300, 50, 20, 20));
    CCockpit cockpit;
    cockpit.setIdentity("zylt.PNL", "frnt");
    cockpit.activate();
    cockpit.scrollTo(30, 400);  // panel (100, 50) is screen (70, 450)
    PanelProbeGauge* knob = probe(cockpit, "aaaa");
    PanelProbeGauge* other = probe(cockpit, "bbbb");
    CEventHandler* capture = nullptr;
    ASSERT_EQ(cockpit.mouseDown(75, 455, 1, capture), 1);
    // Held off the gauge and over the other one: the knob turns on, in panel coordinates.
    EXPECT_EQ(cockpit.mouseHeld(5, 300, 1), 1);
    EXPECT_EQ(knob->lastX, 35);
    EXPECT_EQ(knob->lastY, -100);
    cockpit.mouseHeld(275, 455, 1);
    EXPECT_EQ(knob->drags, 2);
    EXPECT_EQ(knob->dragEntries, 2);
    // The pointer was over bbbb for the second held frame, at panel (305, 55), but the capture
    // decides who hears of it.
    EXPECT_EQ(other->drags + other->downs, 0);
    EXPECT_EQ(cockpit.mouseUp(275, 455, 1), 0);
    EXPECT_EQ(knob->ups, 1);
    EXPECT_EQ(knob->lastX, 305);
    EXPECT_EQ(knob->lastY, 55);
    EXPECT_EQ(other->ups, 0);

    // A press no gauge took: held frames and the release reach the gauge under the pointer
    // through its entries, the scroll added once.
    knob->takesPress = 0;
    ASSERT_EQ(cockpit.mouseDown(75, 455, 1, capture), 0);
    cockpit.mouseHeld(76, 456, 1);
    EXPECT_EQ(knob->dragEntries, 3);
    // 76 + 30 = 106. A value of 136 would mean that both the panel and the gauge's entry had added
    // the scroll.
    EXPECT_EQ(knob->lastX, 106);
    EXPECT_EQ(knob->lastY, 56);
    cockpit.mouseUp(77, 457, 1);
    EXPECT_EQ(knob->upEntries, 2);
    EXPECT_EQ(knob->lastX, 107);
    EXPECT_EQ(knob->lastY, 57);
}

// The divider starts on row 479 and its 10-row handle covers rows 474 to 483, so a press at 473
// misses and one at 483 hits although it lies below the screen. Columns 8 on the left and 632 on
// the right still hit, 9 does not. Dragging moves the divider to the pointer's row, held within 0
// and 479.
TEST_F(CockpitTest, OnlyAPressOnADividerHandleMovesTheDivider) {
    mouseScrollingEnabled = 0;
    writePanel("zylt.PNL",
               "<scrl>\n<isiz>\n640\n480\n<3Dxy>\n0\n300\n<3Dsz>\n640\n100\n" + gauge("aaaa", 100, 50, 20, 20));
    struct Case {
        const char* label;
        int pressX, pressY;
        int heldY;
        int expectDivider;
        bool gaugeDragged;
    } cases[] = {
        {"left handle", 3, 475, 300, 300, false},
        {"right handle", 636, 483, 300, 300, false},
        {"left handle, dragged above the screen", 8, 479, -50, 0, false},
        {"right handle, dragged below the screen", 632, 479, 900, 479, false},
        {"a gauge", 105, 55, 300, 479, true},
        {"nothing", 300, 300, 300, 479, false},
        {"beside the handle", 9, 479, 300, 479, false},
        {"above the handle", 3, 473, 300, 479, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CCockpit cockpit;
        cockpit.setIdentity("zylt.PNL", "frnt");
        cockpit.activate();
        cockpit.scrollTo(0, 0);
        // Every expectation of "not moved" compares with this start row, so the case ends here if
        // it differs.
        ASSERT_EQ(cockpit.dividerY, 479);
        CEventHandler* capture = nullptr;
        const int taken = cockpit.mouseDown(c.pressX, c.pressY, 1, capture);
        cockpit.mouseHeld(c.pressX, c.heldY, 1);
        cockpit.mouseUp(c.pressX, c.heldY, 1);
        EXPECT_EQ(cockpit.dividerY, c.expectDivider);
        EXPECT_EQ(probe(cockpit, "aaaa")->drags > 0, c.gaugeDragged);
        if (c.expectDivider != 479) {
            EXPECT_EQ(capture, static_cast<CEventHandler*>(&cockpit));
        }
        // The return value is checked for handle presses alone, as a press on the gauge is also
        // taken and one on nothing is not.
        if (c.expectDivider != 479) {
            EXPECT_EQ(taken, 1);
        }
        // After the release the divider stays where it was left.
        cockpit.mouseHeld(c.pressX, 100, 1);
        EXPECT_EQ(cockpit.dividerY, c.expectDivider);
    }
}

}  // namespace
