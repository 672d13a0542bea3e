// The loading screen's steps and pictures, the colour remapping, and what a display change
// tells the mouse, the objects, the windows and the main window, and what a restore renews.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/input/mouse.h"
#include "core/input/testing/input_testing.h"
#include "core/sim/displayservices.h"
#include "core/sim/frameservices.h"
#include "core/sim/screen/loadingscreen.h"
#include "core/sim/situation.h"
#include "core/sim/testing/situation_testing.h"
#include "core/sim/worldobject.h"
#include "core/terrain/globe.h"
#include "core/terrain/sceneryfile.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "platform/testing/temp_folder.h"
#include "wincore/testing/joystick_manager.h"
#include "core/sim/testing/situation_world.h"

namespace {

// Palette indices of the test pictures.
constexpr int kGreyInk = 7, kColourInk = 9, kPercentInk = 11, kMarkerInk = 13;

// The pictures as files: grey and colour larger than the 64 x 48 screen, the percentage
// pictures 8 x 4 each.
void writeLoadingPictures() {
    // Grey and colour get different inks, so one pixel tells which picture lies at a point of the
    // loading screen.
    pbmfiles::writePbm("ui/Loading Screen/loadingGS.pbm", pbmfiles::solid(80, 60, kGreyInk));
    pbmfiles::writePbm("ui/Loading Screen/loading.pbm", pbmfiles::solid(80, 60, kColourInk));
    // Eleven pictures, Load_0%.pbm to Load_100%.pbm, stand for the values 0 to 10 of
    // loadingPercentIndex.
    for (int percent = 0; percent <= 100; percent += 10)
        pbmfiles::writePbm("UI/Loading Screen/Load_" + std::to_string(percent) + "%.pbm",
                           pbmfiles::solid(8, 4, kPercentInk));
}

// Counts the display-change notices.
class Noticing : public CWorldObject {
public:
    // Notices are added up rather than kept as a flag, so a test can tell an object told twice
    // from one told once.
    void displayChanged() override { ++notices; }
    int notices = 0;
};

// A main window that records what the situation asks of it.
class RecordingMainWindow : public CMainWindowLink {
public:
    CManagedWindow* managedWindow() override { return nullptr; }
    void updateViewport(bool) override {}
    bool isPartial() const override { return false; }
    bool isChanged() const override { return false; }
    void markChanged() override {}
    // Only this call is counted. The other overrides answer with fixed values or do nothing.
    void screenSizeChanged() override { ++layouts; }
    void drawFrame() override {}
    int layouts = 0;
};

// Frames are shown to nobody.
struct CountingFrames : CFrameServices {
    // A step that draws nothing must leave this count unchanged, which is how a test sees that no
    // frame was shown.
    void present() override { ++presented; }
    int presented = 0;
};

// Each reset is counted apart, because a display change reloads fonts only when it remaps, while a
// restore also resets the ATC sites.
struct RecordingDisplay : CDisplayServices {
    void reloadInterfaceFonts() override { ++fontReloads; }
    void resetAtcSites() override { ++atcResets; }
    int fontReloads = 0;
    int atcResets = 0;
};

// Where the scenery areas were mounted.
class MountRecordingScenery : public CSceneryManager {
public:
    // Overriding the mount keeps the test free of scenery files. The position is stored by value,
    // so it stays valid after the caller's own has gone.
    void UpdateSceneryPods(const SPosition& position) override { mounts.push_back(position); }
    std::vector<SPosition> mounts;
};

// A globe and a scenery manager of the test's own while alive.
class ScopedTerrain {
public:
    // The current globe and manager are remembered before the body puts the test's own in their
    // place.
    ScopedTerrain() : globe_(globe), scenery_(currentSceneryManager) {
        globe = &ownGlobe;
        currentSceneryManager = &scenery;
    }
    // The body runs before ownGlobe and scenery are destroyed, so the global pointers never refer
    // to dead objects.
    ~ScopedTerrain() {
        globe = globe_;
        currentSceneryManager = scenery_;
    }
    ScopedTerrain(const ScopedTerrain&) = delete;
    ScopedTerrain& operator=(const ScopedTerrain&) = delete;

    CGlobe ownGlobe;
    MountRecordingScenery scenery;

private:
    CGlobe* globe_;
    CSceneryManager* scenery_;
};

// Members are built in the order they are declared, and that order matters. The temporary folder
// becomes current before the constructor body writes pictures by relative path, and the situation
// is built last and so destroyed first.
class LoadingScreen : public ::testing::Test {
protected:
    // The members already exist here, so the pictures land in the temporary folder and the world
    // can be given the address of display_.
    LoadingScreen() {
        writeLoadingPictures();
        displayWorld_.display = &display_;
        previousWorld_ = setSituationWorld(&displayWorld_);
        setFrameServices(&frames_);
    }
    // The loading screen is ended while the display, the frame and the test world are still in
    // place. Only then are the previous world and no frame services put back.
    ~LoadingScreen() override {
        world().endLoadingScreen();
        setSituationWorld(previousWorld_);
        setFrameServices(nullptr);
    }
    CSituation& world() { return scoped_.world(); }
    std::uint32_t pixel(int x, int y) const { return frame_.pixel(x, y); }
    // Fills the whole screen with an ink that no picture uses. A marker pixel that survives a
    // later step proves that the step did not draw there.
    void mark() {
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) rowTable[y][x] = kMarkerInk;
    }

    TempFolder folder_;
    ScopedCurrentFolder current_{folder_.path()};
    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
    ScopedDrawState state_;
    MappedFrame frame_{64, 48, 8};
    RecordingDisplay display_;
    CTestSituationWorld displayWorld_;
    CSituationWorld* previousWorld_ = nullptr;
    CountingFrames frames_;
    ScopedSituation scoped_;
};

// With a total of 20 the index moves ten times, from 0 to 10. Two extra steps, 21 and 22, check
// that neither the count nor the index runs past its end.
TEST_F(LoadingScreen, ThePercentagePictureAndTheCountFollowTheSteps) {
    world().beginLoadingScreen(20);
    EXPECT_EQ(loadingPercentIndex, 0) << "the 0 % picture is loaded at the start";
    std::vector<int> changedAt;
    int last = loadingPercentIndex;
    for (int step = 1; step <= 22; ++step) {
        world().loadingStep("Loading...");
        if (loadingPercentIndex != last) changedAt.push_back(step);
        last = loadingPercentIndex;
        EXPECT_EQ(world().loadingCount, std::min(step, 20)) << step;
        // The last picture is reached one step before the total and must then stay.
        if (step >= 19) {
            EXPECT_EQ(loadingPercentIndex, 10) << step;
        }
    }
    EXPECT_EQ(changedAt, (std::vector<int>{2, 4, 6, 8, 10, 11, 13, 15, 17, 19}));
}

// The coloured area is measured from the centre of the 64 x 48 screen. At step 4 it reaches 7
// pixels to each side, so x = 32 is coloured and x = 40 is still grey. At step 16 it reaches
// trunc(16/17 x 32) = 30, which leaves the corner at x = 0 grey, and step 17 covers everything.
TEST_F(LoadingScreen, TheColourGrowsFromTheCentreFromStepFourAndCoversTheScreenAtTotalLessThree) {
    world().beginLoadingScreen(20);
    struct Expect {
        int step;
        std::uint32_t centre, offCentre, corner;
    };
    // At step 4 the colour is 2 x trunc(4/17 x 32) = 14 wide about the centre.
    const Expect expects[] = {
        {3, kGreyInk, kGreyInk, kGreyInk},
        {4, kColourInk, kGreyInk, kGreyInk},
        {16, kColourInk, kColourInk, kGreyInk},
        {17, kColourInk, kColourInk, kColourInk},
    };
    int step = 0;
    for (const Expect& e : expects) {
        // Steps are taken only up to the next row's number, so the rows must stay in rising order.
        // All of them share one run of the loading screen.
        while (step < e.step) {
            world().loadingStep("Loading...");
            ++step;
        }
        EXPECT_EQ(pixel(32, 24), e.centre) << e.step;
        EXPECT_EQ(pixel(32 + 8, 24), e.offCentre) << e.step;
        EXPECT_EQ(pixel(0, 47), e.corner) << e.step;
        // The 8 x 4 percentage picture covers x 56 to 63 and y 0 to 3, so (63, 0) is inside it and
        // (55, 4) just outside.
        EXPECT_EQ(pixel(63, 0), static_cast<std::uint32_t>(kPercentInk)) << "the percentage at the top right";
        EXPECT_EQ(pixel(55, 4), e.offCentre) << "below the percentage";
    }
}

// Three cases are kept apart: a step with text beyond the total, a step with empty text, and a
// step after the end. Repainting with the marker before a check shows whether that step drew.
TEST_F(LoadingScreen, StepsPastTheTotalAndStepsAfterTheEndDrawNothing) {
    world().beginLoadingScreen(5);
    for (int i = 0; i < 5; ++i) world().loadingStep("Loading...");
    mark();
    // The number of frames shown so far is kept, because the five regular steps have presented
    // frames too.
    const int presented = frames_.presented;
    world().loadingStep("One too many");
    EXPECT_EQ(frames_.presented, presented);
    EXPECT_EQ(world().loadingCount, 5);
    EXPECT_EQ(pixel(32, 24), static_cast<std::uint32_t>(kMarkerInk));

    world().loadingStep("");  // no text: drawn again, not counted
    EXPECT_EQ(world().loadingCount, 5);
    EXPECT_EQ(pixel(32, 24), static_cast<std::uint32_t>(kColourInk));

    world().endLoadingScreen();
    EXPECT_EQ(loadingPercentIndex, -1);
    EXPECT_EQ(world().loadingColour, nullptr);
    mark();
    world().loadingStep("After the end");
    EXPECT_EQ(pixel(32, 24), static_cast<std::uint32_t>(kMarkerInk));
}

// Without files the start must leave no colour picture and an index of -1, yet steps still count
// and clear the screen. The marker is painted first so that a pixel of 0 can only come from that
// clearing.
TEST_F(LoadingScreen, MissingPicturesLeaveTheScreenBlackAndTheCountGoingOn) {
    // The pictures were written under both spellings, which are two folders where file names are
    // case sensitive, so both have to go.
    std::filesystem::remove_all("ui");
    std::filesystem::remove_all("UI");
    world().beginLoadingScreen(4);
    EXPECT_EQ(world().loadingColour, nullptr);
    EXPECT_EQ(loadingPercentIndex, -1);
    mark();
    for (int i = 0; i < 4; ++i) world().loadingStep("Loading...");
    EXPECT_EQ(world().loadingCount, 4);
    EXPECT_EQ(pixel(32, 24), 0u) << "cleared, nothing drawn over it";
    EXPECT_EQ(pixel(63, 0), 0u);
}

// Each row gives the state, the old mode, the new mode and the expected answer. {2, 1, 1, 0} is
// refused because the mode is the same, and {3, 0, 1, 0} because of the state. Only states 1 and 2
// with a different mode answer 1.
TEST_F(LoadingScreen, RemappingHappensOnlyToAnotherModeWhileLoadingOrInAFrame) {
    auto* object = new Noticing;
    world().addObject(object);
    struct Case {
        std::int32_t state, from, to;
        int answer;
    };
    const Case cases[] = {{2, 1, 1, 0}, {1, 1, 0, 1}, {2, 0, 1, 1}, {3, 0, 1, 0}, {0, 1, 0, 0}};
    for (const Case& c : cases) {
        world().situationState = c.state;
        world().colourMode = c.from;
        // Counters run on through all rows, so each row compares differences. The answer of 0 or 1
        // is also the number of notices and font reloads expected.
        const int notices = object->notices, reloads = display_.fontReloads;
        EXPECT_EQ(world().remapColours(c.to), c.answer) << c.state << " " << c.from << " " << c.to;
        EXPECT_EQ(world().colourMode, c.answer ? c.to : c.from);
        EXPECT_EQ(object->notices - notices, c.answer);
        EXPECT_EQ(display_.fontReloads - reloads, c.answer);
    }
}

// Objects must be told once on either path: directly when the mode is already 1, or through the
// remap when it is 0. Telling them on both paths would make the second count 3 instead of 2.
TEST_F(LoadingScreen, ADisplayChangeMakesANewMouseAndTellsObjectsAndTheMainWindowOnce) {
    auto* object = new Noticing;
    world().addObject(object);
    RecordingMainWindow window;
    world().mainWindow = &window;
    // A mouse device is made first, so the display change has an old one to replace.
    CMouseInputDevice* before = world().prepareMouseInput();
    world().situationState = 2;
    world().colourMode = 1;

    world().displayModeChanged();
    EXPECT_NE(world().mouseDevice, nullptr);
    // The global pointer must follow the situation's own, or input would go on using the replaced
    // device.
    EXPECT_EQ(currentMouseDevice, world().mouseDevice);
    (void)before;  // deleted: only the new one may be used
    EXPECT_EQ(object->notices, 1) << "already hi-colour: told once, without a remap";
    EXPECT_EQ(display_.fontReloads, 0);
    EXPECT_EQ(window.layouts, 1);

    world().colourMode = 0;
    world().displayModeChanged();
    EXPECT_EQ(object->notices, 2) << "the remap tells them, and only it";
    EXPECT_EQ(display_.fontReloads, 1);
    // The window is a local object and the situation outlives it, so the pointer is cleared before
    // the window is destroyed.
    world().mainWindow = nullptr;
}

// One object is marked beforehand and one is not, so the restore meets both kinds. The eye gets
// three distinct numbers, and the recorded mount must repeat its latitude and longitude.
TEST_F(LoadingScreen, ARestoreMountsTheSceneryAtTheEyeAndMarksTheObjectsNotYetPrepared) {
    ScopedTerrain terrain;
    SPosition eye;
    eye.latitude = 120000.0;
    eye.longitude.value = 440000.0;
    eye.altitude = 1500.0;
    terrain.ownGlobe.setViewPosition(eye);
    terrain.scenery.mounts.clear();  // the globe mounts them when its eye is set
    auto* fresh = new Noticing;
    auto* prepared = new Noticing;
    prepared->markState2();
    world().addObject(fresh);
    world().addObject(prepared);
    // Starting from mode 0 makes the remap to mode 1 a real change, which gives the fresh object
    // its single notice.
    world().colourMode = 0;

    world().restoreSituation();
    EXPECT_EQ(world().situationState, 1);
    EXPECT_EQ(world().colourMode, 1) << "remapped to hi-colour";
    EXPECT_EQ(world().reloadFlag, 0) << "nothing loaded: nothing entered again";
    EXPECT_EQ(display_.atcResets, 1);
    ASSERT_EQ(terrain.scenery.mounts.size(), 1u);
    EXPECT_EQ(terrain.scenery.mounts[0].latitude, eye.latitude);
    EXPECT_EQ(terrain.scenery.mounts[0].longitude.value, eye.longitude.value);
    EXPECT_TRUE(fresh->testStateBits(CWorldObject::kStateSecondPass));
    EXPECT_EQ(fresh->notices, 1);
}

}  // namespace
