/*
 * Drives CCockpitWindow through its two ways of opening: with a mini panel read from a file, and
 * with a copy of one main-panel gauge. The fixture installs a plug-in factory that makes the probe
 * gauge and a placement store backed by a map, then takes both out again. The tests follow size,
 * scroll and draw offset from the window into its gauge, and send mouse notices straight to the
 * window. The probe's count of living copies shows who deletes what, so a test that opens a window
 * also deletes it.
 */
#include "cockpit/framework/cockpitwindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "cockpit/framework/gauge.h"
#include "cockpit/framework/testing/cockpit_world.h"
#include "core/object/instance.h"
#include "core/sim/vehicle.h"
#include "engine/framebuffer.h"
#include "engine/packedbitmap.h"
#include "engine/testing/pbm_files.h"
#include "support/tag.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "core/object/testing/object_world.h"

namespace {

// A gauge that fills its rectangle where it is drawn and counts its copies alive.
class WindowProbeGauge : public CGauge {
public:
    // Both constructors count up and the destructor counts down, so after a window closes the
    // number tells whether its gauge was deleted, and deleted once.
    static inline int alive = 0;
    WindowProbeGauge() { ++alive; }
    // Only the base part is copied. The counters and last coordinates take their initial values,
    // so a copy starts with no presses whatever the original had seen.
    WindowProbeGauge(const WindowProbeGauge& other) : CGauge(other) { ++alive; }
    ~WindowProbeGauge() override { --alive; }
    void drawLayer(int layer) override {
        // Layer 1 is CGauge's default layer; answering every pass would fill the rectangle more
        // than once per redraw.
        if (layer != 1) return;
        const int left = x + drawOffsetX, top = y + drawOffsetY;
        // The edges are inclusive, hence the -1: a left edge of 70 and a width of 20 fill columns
        // 70 to 89.
        fillRect(left, top, left + width - 1, top + height - 1, kInkWhite);
    }
    int mouseDown(std::int32_t px, std::int32_t py, std::int32_t, CEventHandler**) override {
        ++downs;
        lastX = px;
        lastY = py;
        return 0;
    }
    int setCursor(std::int32_t, std::int32_t) override {
        ++moves;
        return 1;
    }
    int downs = 0, moves = 0, lastX = -1, lastY = -1;
};

// Answers for the one family and tag the panel text uses. Null for all other tags says that this
// factory has nothing to offer.
CStreamableObject* makeWindowProbe(std::uint32_t category, std::uint32_t classTag) {
    if (category == makeTag("gage") && classTag == makeTag("wprb")) return new WindowProbeGauge;
    return nullptr;
}

// One map serves the whole test program and is built on first use, so entries outlive a test until
// the fixture clears them.
std::map<std::string, int>& storedCockpitWindowPlaces() {
    static std::map<std::string, int> places;
    return places;
}
// A key that is not stored leaves *value as the caller set it, so the caller's own default place
// stands.
void readCockpitWindowPlace(const char*, const char* key, int* value) {
    const auto found = storedCockpitWindowPlaces().find(key);
    if (found != storedCockpitWindowPlaces().end()) *value = found->second;
}

// The placements read from the stored ones; nothing is written.
struct CReadOnlyPlaces final : CWindowPlaceStore {
    void readInt(const char* section, const char* key, int* value) override {
        readCockpitWindowPlace(section, key, value);
    }
    void writeInt(const char*, const char*, const int*) override {}
} readOnlyPlaces;

// One gauge at (5, 6), 20 by 10, over the art mpart.pbm. The inner bgno and endo pair belongs to
// the gauge, the outer one to the panel.
const char* const kCockpitWindowMiniPanel =
    "<bgno>\n<panl>\nmpart.pbm\n"
    "<gage>\nwprb\n<bgno>\n<unid>\nprb1\n<size>\n5\n6\n20\n10\n<endo>\n"
    "<endo>\n";

class CockpitWindowTest : public ::testing::Test {
protected:
    // The world and frame members are already built when this body runs. The error code overload
    // keeps a failed copy from throwing out of the constructor.
    CockpitWindowTest() {
        std::error_code ignored;
        std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI", "UI",
                              std::filesystem::copy_options::recursive, ignored);
        for (const char* name : {"art/divileft.pbm", "art/divirght.pbm"})
            pbmfiles::writePbm(name, pbmfiles::solid(8, 10, 3));
        previousFactory_ = usePluginObjectFactory(&makeWindowProbe);
        // Places left by an earlier test must go before a window can ask for them, or a kept 300,
        // 200 would move the next "aspd" window.
        storedCockpitWindowPlaces().clear();
        setWindowPlaceStore(&readOnlyPlaces);
    }
    // This body runs before the world and frame members are destroyed, so the store and the
    // factory are unhooked while both still exist.
    ~CockpitWindowTest() override {
        setWindowPlaceStore(nullptr);
        usePluginObjectFactory(previousFactory_);
    }
    static void writeMiniPanel(const char* path) {
        pbmfiles::writePbm("art/mpart.pbm", pbmfiles::solid(40, 30, 2));
        // The length comes from strlen, so the terminating NUL does not end up in the file.
        pbmfiles::writeBytes(path,
                             std::vector<std::uint8_t>(kCockpitWindowMiniPanel,
                                                       kCockpitWindowMiniPanel + std::strlen(kCockpitWindowMiniPanel)));
    }
    // A main-panel gauge at (100, 50), 20 by 10, seen with the panel scrolled by (-30, 8).
    static std::unique_ptr<WindowProbeGauge> panelGauge() {
        auto gauge = std::make_unique<WindowProbeGauge>();
        readPanelObject(*gauge, "<bgno>\n<unid>\naspd\n<size>\n100\n50\n20\n10\n<endo>\n");
        // Gives the screen place the tests expect: 100 - 30 = 70 across and 50 + 8 = 58 down.
        gauge->setDrawOffset(-30, 8);
        return gauge;
    }
    // Calls the window directly, not by way of the desktop, so window must be set and the target
    // is whatever the test claims.
    void sendMouse(CComponent* target, std::uint32_t event, int x, int y, std::uint32_t buttons) {
        SMouseNotice notice;
        notice.target = target;
        notice.event = event;
        notice.x = x;
        notice.y = y;
        notice.buttons = buttons;
        window->mouseNotice(notice);
    }

    ScopedCockpitWorld world;
    ScopedUiFrame frame{640, 480};
    PluginObjectFactory previousFactory_ = nullptr;
    // The fixture does not delete it; each test that sets it does so before its own vehicle or art
    // goes out of scope.
    CCockpitWindow* window = nullptr;  // the desktop's
};

}  // namespace

TEST_F(CockpitWindowTest, WithoutANameTheDefaultMiniPanelOpens) {
    writeMiniPanel("data/minipanl.pnl");
    window = new CCockpitWindow(nullptr);
    EXPECT_EQ(window->clientArea.width, 40);
    EXPECT_EQ(window->clientArea.height, 30);
    ASSERT_EQ(window->cockpit.gauges.count(), 1u);
    EXPECT_EQ(window->cockpit.noScrollOffset, 1);
    EXPECT_EQ(window->cockpit.active, 1);
    delete window;
    EXPECT_EQ(WindowProbeGauge::alive, 0) << "the window's cockpit deletes its gauges";
}

TEST_F(CockpitWindowTest, TheVehiclesOwnMiniPanelOpensByName) {
    writeMiniPanel("data/other.pnl");
    CVehicle vehicle("plan");
    readPanelObject(vehicle, "<bgno>\n<mini>\nother.pnl\n<endo>\n");
    window = new CCockpitWindow(&vehicle);
    EXPECT_EQ(window->cockpit.gauges.count(), 1u);
    // The gauge list counts from 1, so at(1) is the first gauge.
    EXPECT_EQ(window->cockpit.gauges.at(1)->vehicle, &vehicle);
    delete window;
}

// Holds only while no data/minipanl.pnl can be found; this test writes none.
TEST_F(CockpitWindowTest, AMissingMiniPanelGivesAnEmptyWindow) {
    window = new CCockpitWindow(nullptr);
    EXPECT_EQ(window->clientArea.width, 0);
    EXPECT_EQ(window->clientArea.height, 0);
    EXPECT_EQ(window->cockpit.gauges.count(), 0u);
    EXPECT_EQ(window->cockpit.panelBitmap, nullptr);
    delete window;
}

TEST_F(CockpitWindowTest, TheCockpitFollowsTheWindowsMoves) {
    writeMiniPanel("data/minipanl.pnl");
    window = new CCockpitWindow(nullptr);
    // The steps add up, each starting from the place the last one left. The first moves by
    // nothing, so the links must also hold without a real change.
    const struct { int dx, dy; } moves[] = {{0, 0}, {25, 10}, {-40, 7}, {3, -12}};
    for (const auto& m : moves) {
        window->setPosition(window->x + m.dx, window->y + m.dy);
        // The two axes differ in sign: a client area at screen (70, 58) means scrollX -70 but
        // scrollY 58, while the gauge's draw offsets are 70 and 58.
        EXPECT_EQ(window->cockpit.scrollX, -window->clientScreenX()) << m.dx;
        EXPECT_EQ(window->cockpit.scrollY, window->clientScreenY()) << m.dy;
        const CGauge* gauge = window->cockpit.gauges.at(1);
        EXPECT_EQ(gauge->drawOffsetX, window->clientScreenX());
        EXPECT_EQ(gauge->drawOffsetY, window->clientScreenY());
    }
    EXPECT_EQ(window->clientScreenX(), window->x + window->clientArea.x);
    delete window;
}

TEST_F(CockpitWindowTest, AGaugeWithoutArtOpensAtItsPlaceAndSize) {
    auto original = panelGauge();
    window = new CCockpitWindow(nullptr, new WindowProbeGauge(*original), nullptr);
    EXPECT_EQ(window->clientArea.width, 20);
    EXPECT_EQ(window->clientArea.height, 10);
    EXPECT_EQ(window->id, makeTag("aspd"));
    EXPECT_EQ(window->clientScreenX(), 70) << "the gauge's screen place: 100 - 30";
    EXPECT_EQ(window->clientScreenY(), 58);
    EXPECT_EQ(window->placementChanged, 0) << "placing it is no user move";

    // Cleared first, so that white pixels can only come from this redraw.
    frame.clear();
    window->redraw();
    EXPECT_EQ(frame.pixel(70, 58), kInkWhite);
    // The last filled pixel: 70 + 20 - 1 = 89 and 58 + 10 - 1 = 67. Column 90 is the first one
    // outside.
    EXPECT_EQ(frame.pixel(89, 67), kInkWhite);
    EXPECT_NE(frame.pixel(90, 67), kInkWhite);
    delete window;
    EXPECT_EQ(WindowProbeGauge::alive, 1) << "closing deletes only the copy";
    EXPECT_EQ(original->x, 100);
}

TEST_F(CockpitWindowTest, TheArtUnderTheGaugeIsCutAtItsRectangle) {
    CPackedBitmap art;
    std::vector<std::uint8_t> pixels(200 * 100, 1);
    // Only the gauge's rectangle holds 4 and the rest holds 1, so a cut that started one pixel
    // early would show 1 at (0, 0).
    for (int y = 50; y < 60; ++y)
        for (int x = 100; x < 120; ++x) pixels[y * 200 + x] = 4;
    art.load(pixels.data(), 200, 100, -1, 200);
    // The temporary original lives until the end of this statement, long enough to be copied. The
    // art stays in scope until the window is deleted.
    window = new CCockpitWindow(nullptr, new WindowProbeGauge(*panelGauge()), &art);
    ASSERT_NE(window->cockpit.panelBitmap, nullptr);
    EXPECT_EQ(window->clientArea.width, window->cockpit.panelBitmap->width);
    EXPECT_EQ(window->cockpit.panelBitmap->getPixel(0, 0), 4);
    EXPECT_EQ(window->cockpit.panelBitmap->getPixel(19, 9), 4);
    delete window;
}

TEST_F(CockpitWindowTest, AGaugeWindowKeepsItsPlacePerGaugeId) {
    // The key ends in the gauge's id. The stored numbers are the window's own corner, not that of
    // its client area.
    storedCockpitWindowPlaces()["CockpitWindowX_aspd"] = 300;
    storedCockpitWindowPlaces()["CockpitWindowY_aspd"] = 200;
    window = new CCockpitWindow(nullptr, new WindowProbeGauge(*panelGauge()), nullptr);
    EXPECT_EQ(window->x, 300);
    EXPECT_EQ(window->y, 200);
    EXPECT_EQ(window->cockpit.scrollX, -window->clientScreenX());
    delete window;

    auto other = panelGauge();
    // Four characters and the NUL fill the five bytes of uniqueId exactly.
    std::strcpy(other->uniqueId, "alti");
    window = new CCockpitWindow(nullptr, new WindowProbeGauge(*other), nullptr);
    EXPECT_EQ(window->clientScreenX(), 70) << "another id has no kept place";
    delete window;
}

TEST_F(CockpitWindowTest, PressesAndMovesReachTheGaugeInClientCoordinates) {
    // The window owns the copy; this pointer is good for reading the counters only until the
    // window is deleted.
    auto* copy = new WindowProbeGauge(*panelGauge());
    window = new CCockpitWindow(nullptr, copy, nullptr);
    const int cx = window->clientScreenX(), cy = window->clientScreenY();
    // Notices carry screen coordinates. With the client area at (70, 58) this press is at (75, 62)
    // and must reach the gauge as (5, 4).
    sendMouse(&window->clientArea, kMouseButtonDown, cx + 5, cy + 4, 1);
    EXPECT_EQ(copy->downs, 1);
    EXPECT_EQ(copy->lastX, 5);
    EXPECT_EQ(copy->lastY, 4);
    sendMouse(&window->clientArea, kMouseMove, cx + 6, cy + 3, 0);
    EXPECT_EQ(copy->moves, 1);
    sendMouse(nullptr, kMouseButtonDown, cx + 5, cy + 4, 1);
    EXPECT_EQ(copy->downs, 1) << "a notice for another component";
    delete window;
}

TEST_F(CockpitWindowTest, TheOpenerMakesAWindowOnTheDesktop) {
    // Counted relative to what is already there, since the desktop may have other children.
    const std::uint32_t before = desktop->childList.count();
    openCockpitWindow(nullptr, new WindowProbeGauge(*panelGauge()), nullptr, 1);
    ASSERT_EQ(desktop->childList.count(), before + 1);
    auto* opened = dynamic_cast<CCockpitWindow*>(desktop->childList.last());
    ASSERT_NE(opened, nullptr);
    delete opened;
    EXPECT_EQ(WindowProbeGauge::alive, 0);
}
