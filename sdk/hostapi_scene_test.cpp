/*
 * Calls the scene entries by their index, as a plug-in would, and checks what they return and what
 * they change in the situation and the weather. The fixture puts a user object in the situation,
 * makes it gCurrentObject and plants a weather observation at its place, so weather set around the
 * user can be read back there. Two small window classes feed fixed bounds to the main window
 * entry. Tests that change the main window, the frame flag or the screen size put the old value
 * back by hand.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/sim/screen/floatingwindows.h"
#include "core/sim/screen/mainwindow.h"
#include "core/sim/frameclock.h"
#include "core/sim/situation.h"
#include "core/sim/slewobject.h"
#include "core/sim/worldobject.h"
#include "core/weather/observation.h"
#include "core/weather/weather.h"
#include "core/weather/weatherstatus.h"
#include "sdk/testing/hostapi_testing.h"
#include "wincore/video.h"

namespace {

// A main window with the rectangle the test gives it.
class PlacedWindow : public CManagedWindow {
public:
    PlacedWindow(int x, int y, int w, int h) : x_(x), y_(y), w_(w), h_(h) {}
    bool isActive() const override { return true; }
    void setActive(bool) override {}
    bool deleteOnClose() override { return false; }
    int hitTest(int, int) override { return 0; }
    int mouseDown(int, int, int, CEventHandler*&) override { return 0; }
    int mouseDrag(int, int) override { return 0; }
    int mouseOver(int, int) override { return 0; }
    int mouseUp(int, int) override { return 0; }
    // Gives a corner and a size, not two corners; the entry works out right and bottom itself. It
    // calls none of the other overrides.
    void getBounds(int& left, int& top, int& width, int& height) const override {
        left = x_;
        top = y_;
        width = w_;
        height = h_;
    }

private:
    int x_, y_, w_, h_;
};

class PlacedLink : public CMainWindowLink {
public:
    // Keeps a reference, so the window must outlive the link. The test declares the window first,
    // and locals are destroyed in reverse order.
    explicit PlacedLink(PlacedWindow& window) : window_(window) {}
    CManagedWindow* managedWindow() override { return &window_; }
    void updateViewport(bool) override {}
    bool isPartial() const override { return false; }
    bool isChanged() const override { return false; }
    void markChanged() override {}
    void screenSizeChanged() override {}
    void drawFrame() override {}

private:
    PlacedWindow& window_;
};

class SceneEntriesTest : public HostApiSituationTest {
protected:
    void SetUp() override {
        HostApiSituationTest::SetUp();
        ASSERT_NE(weather, nullptr);
        user_ = new CWorldObject;
        user_->setPosition(makePosition(169200.0, 28800.0, 1500.0));
        situation->addObject(user_);
        gCurrentObject = user_;
        // A reported observation where the user is; the weather sets only those it holds.
        auto* here = new CWeatherObservation;
        here->position = user_->position();
        // The user is at 1500; the observation keeps the same latitude and longitude but lies at
        // altitude 0.
        here->position.altitude = 0;
        here->positionKnown = true;
        here->statusKnown = true;
        ASSERT_TRUE(weather->observationTree.insert(here));
    }
    CWorldObject* user_ = nullptr;
};

TEST_F(SceneEntriesTest, MainWindowCornersAreItsFirstAndLastPixels) {
    const struct {
        int x, y, w, h;
        std::int32_t expected[4];
    } cases[] = {{0, 0, 640, 480, {0, 0, 639, 479}}, {10, 20, 100, 50, {10, 20, 109, 69}}};
    CMainWindowLink* kept = situation->mainWindow;
    for (const auto& c : cases) {
        PlacedWindow window(c.x, c.y, c.w, c.h);
        PlacedLink link(window);
        situation->mainWindow = &link;
        // No expected corner is -1, so a coordinate the entry failed to write would show.
        std::int32_t got[4] = {-1, -1, -1, -1};
        entry<ZylMainWindowCoordsFn>(kHostMainWindowCoords)(&got[0], &got[1], &got[2], &got[3]);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], c.expected[i]) << c.w << " " << i;
    }
    // The last link died with the loop, so mainWindow must be set again before anything uses it.
    // Null also serves as the case without a window, where all four coordinates are 0.
    situation->mainWindow = nullptr;
    std::int32_t got[4] = {-1, -1, -1, -1};
    entry<ZylMainWindowCoordsFn>(kHostMainWindowCoords)(&got[0], &got[1], &got[2], &got[3]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[i], 0) << i;
    situation->mainWindow = kept;
}

TEST_F(SceneEntriesTest, WeatherSetAroundTheUserReadsBackWithTheSurfaceWindAloft) {
    SWeather set{};
    set.visibility = 7.0;
    set.surfaceTemp = 21;
    set.dewPointTemp = 12;
    set.altimeter = 30.12;
    set.windSpeed = 15;
    set.gustSpeed = 22;
    set.windHeading = 240;
    set.windFluctuates = 1;
    set.layer1 = SWeatherLayer{1, 3000, 4, 1500};
    set.layer3 = SWeatherLayer{0, 9000, 5, 800};  // not active: not added
    entry<ZylSetWeatherFn>(kHostSetWeather)(&set);

    SWeather got;
    // Filled with 0x7F so that the zeroes checked in layer2 and layer3 can only have been written
    // by the entry.
    std::memset(&got, 0x7F, sizeof got);
    entry<ZylGetLocalWeatherFn>(kHostGetLocalWeather)(&got);
    EXPECT_EQ(got.visibility, 7.0);
    EXPECT_EQ(got.surfaceTemp, 21);
    EXPECT_EQ(got.dewPointTemp, 12);
    // The tolerance is tight enough to demand a double all the way: 30.12 kept as a float would be
    // off by about 8e-7 and fail.
    EXPECT_NEAR(got.altimeter, 30.12, 1e-9);
    EXPECT_EQ(got.windSpeed, 15);
    EXPECT_EQ(got.gustSpeed, 22);
    EXPECT_EQ(got.windHeading, 240);
    EXPECT_EQ(got.layer1.active, 1);
    EXPECT_EQ(got.layer1.altitude, 3000);
    EXPECT_EQ(got.layer1.type, 4);
    EXPECT_EQ(got.layer1.height, 1500);
    for (const SWeatherLayer* clear : {&got.layer2, &got.layer3}) {
        EXPECT_EQ(clear->active, 0);
        EXPECT_EQ(clear->altitude, 0);
        EXPECT_EQ(clear->type, 0);
        EXPECT_EQ(clear->height, 0);
    }
    // GetLocalWeather fills in no winds aloft, so the layers are read from the weather itself.
    CWeatherStatus status;
    weather->getStatusAt(status, user_->position());
    for (const SWindsAloftLayer& layer : status.windsAloft) {
        EXPECT_EQ(layer.speed, 15);
        EXPECT_EQ(layer.heading, 240);
        EXPECT_EQ(layer.gust, 22);
        EXPECT_TRUE(layer.varies);
    }
}

TEST_F(SceneEntriesTest, AMissingMetarFileLeavesTheWeatherAsItWas) {
    SWeather set{};
    set.visibility = 3.0;
    set.windSpeed = 8;
    entry<ZylSetWeatherFn>(kHostSetWeather)(&set);
    SWeather before{}, after{};
    entry<ZylGetLocalWeatherFn>(kHostGetLocalWeather)(&before);
    entry<ZylLoadMetarFn>(kHostLoadMetar)("metar\\nothere.txt");
    entry<ZylLoadMetarFn>(kHostLoadMetar)(nullptr);
    entry<ZylGetLocalWeatherFn>(kHostGetLocalWeather)(&after);
    // Comparing raw bytes works because GetLocalWeather zeroes the whole record before filling it,
    // so neither copy holds stray bytes from the stack.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    // Shows that the weather set above is still there, which two equal but blank records would
    // not.
    EXPECT_EQ(after.visibility, 3.0);
}

TEST_F(SceneEntriesTest, SimulatingNeedsTheFrameAndAUserObjectThatIsNotTheSlewObject) {
    const std::int32_t kept = inFrame;
    // The user object is already in place, so this 0 can come only from the frame flag.
    inFrame = 0;
    EXPECT_EQ(entry<ZylSceneQueryFn>(kHostIsSimulating)(), 0);
    inFrame = 1;
    EXPECT_EQ(entry<ZylSceneQueryFn>(kHostIsSimulating)(), 1);
    if (situation->getSlewObject()) {
        gCurrentObject = situation->getSlewObject();
        EXPECT_EQ(entry<ZylSceneQueryFn>(kHostIsSimulating)(), 0);
    }
    inFrame = kept;
}

TEST_F(SceneEntriesTest, ScreenFogAndRayAnswersWithoutAWorldToHit) {
    const int width = screenWidth, height = screenHeight;
    screenWidth = 1024;
    screenHeight = 768;
    std::int32_t w = 0, h = 0;
    entry<ZylGetScreenSizeFn>(kHostGetScreenSize)(&w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    screenWidth = width;
    screenHeight = height;

    const std::uint32_t fog = situation->fogColour;
    EXPECT_EQ(entry<ZylSetFogColorFn>(kHostSetFogColor)(192, 218, 234), 1);
    EXPECT_EQ(situation->fogColour, 0xC0DAEAu);
    situation->fogColour = fog;

    SRayHit hit;
    std::memset(&hit, 0x5A, sizeof hit);
    // The segment runs straight down from 90000 to 80000, far above the user object at 1500, so
    // nothing is struck. The 0x5A filling shows that the entry clears the record even when it
    // returns 0.
    const SDLLPosition from{169200.0, 28800.0, 90000.0}, to{169200.0, 28800.0, 80000.0};
    EXPECT_EQ(entry<ZylIntersectRayWithWorldFn>(kHostIntersectRayWithWorld)(&from, &to, nullptr, &hit, 1), 0);
    EXPECT_EQ(hit.collided, 0);
    EXPECT_EQ(hit.object.objectPtr, 0);
}

}  // namespace
