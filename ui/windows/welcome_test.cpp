/*
 * Steps the welcome window by hand through its life. The idle helper stands for the desktop's
 * pass, an update of the intro camera moves its phase on, and the test clock supplies the ticks
 * for the hints. The fixture provides a situation whose user vehicle has a spot and a cockpit
 * camera, so the result can be read from the vehicle's current camera and its engine flag. Because
 * the window deletes itself, tests follow it through a guarded pointer.
 */
#include "ui/windows/welcome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/input/testing/input_testing.h"
#include "core/models/exteriorcamera.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/vehicle.h"
#include "support/safeptr.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"
#include "ui/windows/quickflight.h"
#include "wincore/testing/joystick_manager.h"
#include "wincore/winmain.h"
#include "core/models/testing/camera_services.h"
#include "wincore/clock.h"

namespace {

// The user's vehicle: a spot and a cockpit camera, and engines that remember being started.
class WelcomeVehicle : public CVehicle {
public:
    WelcomeVehicle() : CVehicle("wlcm") {
        gestalt_ |= gestalt::selectable | gestalt::hasCameras;
        cameraManager_ = new CCameraManager;
        for (const char* tag : {"spot", "cock"}) {
            auto* camera = tag[0] == 's' ? static_cast<CCamera*>(new CSpotCam) : new CCamera(makeTag(tag), true);
            // One reference, for the manager the camera is handed to on the next line.
            camera->setReferenceCount(1);
            cameraManager_->addCamera(camera);
        }
        cameraManager_->selectCameraByTag(makeTag("spot"));
    }
    // Only records the flag, so a test can tell a start from no call at all by setting the field
    // to 0 first.
    int setEnginesRunning(int flag) override {
        running = flag;
        return 1;
    }
    int allEnginesRunning() const override { return running; }
    std::uint32_t cameraTag() {
        CCamera* camera = currentCamera();
        return camera ? camera->getType() : 0;
    }
    int running = 0;
};

class Welcome : public ::testing::Test {
protected:
    // Copies the UI folder into the working directory. Files already there are skipped, so
    // repeating this for each test is harmless, and a failed copy is not reported here but shows
    // up only later.
    Welcome() {
        std::error_code ignored;
        std::filesystem::copy(std::filesystem::path(ZYL_PROGRAM_DIR) / "UI", "UI",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing,
                              ignored);
    }
    void SetUp() override {
        startSituation();
        vehicle = new WelcomeVehicle;
        situation->addObject(vehicle);
        gCurrentObject = vehicle;
        SExteriorCameraServices seen;
        // Gives the same position and a radius of 20 for whatever object is asked about, so the
        // exterior cameras can update without a real model.
        seen.describe = [](CWorldObject*, SCameraTarget& out) {
            out.position = makePosition(47.0 * 3600, 8.0 * 3600, 1500);
            out.radius = 20.0;
            return true;
        };
        previousServices_ = useExteriorCameraServices(seen);
        clock_.advance(100.0);  // well past the clock's start
        // The process's tick count goes on from earlier tests and wraps: the reading is kept well
        // clear of 0 either way round, so that a timer never fired is due at once.
        const auto nearZero = [] {
            const std::uint32_t now = readTicks();
            // The second half catches readings just below the wrap, which are as close to 0 as
            // small ones. At least 100 seconds either way is well beyond the hint period of 5.
            return now < 100u * kTicksPerSecond || now > 0u - 100u * kTicksPerSecond;
        };
        while (nearZero()) clock_.advance(100.0);
    }
    void TearDown() override {
        useExteriorCameraServices(previousServices_);
        gCurrentObject = nullptr;
        stopSituation();
        // Puts back the value that was saved when the fixture was built, since some tests change
        // this global option.
        startupEngine = engine_;
    }

    // The window's idle pass, as the desktop runs it; false once the window is gone.
    static bool idle(SafePtr<CComponent>& window) {
        // The pass may delete the window, so the pointer is asked again afterwards and the answer
        // from before is not reused.
        if (window) window->idleHooked();
        return window.get() != nullptr;
    }
    // An empty result means either a blank hint or no text that could be read.
    static std::string hint(CUIWelcome* window) {
        char text[128];
        return window->getChildText(makeTag("msg!"), text, sizeof text) ? text : "";
    }

    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
    ScopedAttentionObjects attention_;
    ScopedDesktop screen_{640, 480};
    uitesting::ScopedTestClock clock_;
    SExteriorCameraServices previousServices_;
    int engine_ = startupEngine;
    WelcomeVehicle* vehicle = nullptr;
};

TEST_F(Welcome, StraightToTheCockpitOpensNoWindow) {
    for (const int engine : {1, 0}) {
        SCOPED_TRACE(engine);
        startupEngine = engine;
        // The pass before leaves the vehicle in the cockpit, perhaps with engines running. Both
        // are put back, or the second pass would prove nothing.
        vehicle->running = 0;
        vehicle->selectCameraByTag(makeTag("spot"));
        auto* made = new CUIWelcome(1, false);
        SafePtr<CComponent> window(made);
        EXPECT_FALSE(made->isVisible());
        EXPECT_EQ(made->introCam, nullptr);
        EXPECT_FALSE(idle(window)) << "gone at its first idle pass";
        EXPECT_EQ(vehicle->cameraTag(), makeTag("cock"));
        EXPECT_EQ(vehicle->running, engine);
        // The option also makes the user vehicle the object being viewed, besides choosing its
        // cockpit camera.
        EXPECT_EQ(gCameraObject, vehicle);
    }
}

TEST_F(Welcome, HintsChangeEveryFiveSecondsOnceTheHiddenWindowIsShown) {
    auto* made = new CUIWelcome(0, true);
    SafePtr<CComponent> window(made);
    ASSERT_NE(made->introCam, nullptr);
    EXPECT_EQ(vehicle->currentCamera(), made->introCam);
    EXPECT_FALSE(made->isVisible());
    ASSERT_TRUE(idle(window));
    EXPECT_FALSE(made->isVisible()) << "the camera has not come round yet";
    // This update brings the phase to at least 1, which the next idle pass needs before it shows
    // the window.
    made->introCam->update(vehicle);
    ASSERT_TRUE(idle(window));
    EXPECT_TRUE(made->isVisible());
    const std::vector<std::string> expected = {
        "Click Quick Flight to jump right into the action", "Click Adventures for a challenge",
        "Click Flight Planner to create your own flight", "", "Click Quick Flight to jump right into the action"};
    // The first hint comes with the showing: the timer starts from clock reading 0.
    std::vector<std::string> seen = {hint(made)};
    // Each round stops at 4.9 seconds and again at 5.0, so it checks that a hint comes neither
    // early nor late. The fourth round goes from the blank last hint back to the first.
    for (int i = 1; i < 5; ++i) {
        clock_.advance(4.9);
        ASSERT_TRUE(idle(window));
        EXPECT_EQ(hint(made), seen.back()) << "not yet at 4.9 s";
        clock_.advance(0.1);
        ASSERT_TRUE(idle(window));
        seen.push_back(hint(made));
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(Welcome, AWindowShownFromTheStartCyclesNoHints) {
    auto* made = new CUIWelcome(0, false);
    SafePtr<CComponent> window(made);
    EXPECT_TRUE(made->isVisible());
    // The camera is ready here too, but the window is already visible, so the idle pass never
    // takes the branch that arms the timer. The 24 seconds that follow would otherwise bring
    // several hints.
    made->introCam->update(vehicle);
    for (int i = 0; i < 4; ++i) {
        clock_.advance(6.0);
        ASSERT_TRUE(idle(window));
    }
    EXPECT_EQ(hint(made), "");
    EXPECT_EQ(made->hintIndex, -1);
}

TEST_F(Welcome, AnotherCameraClosesTheWindowAndTheIntroCameraGoes) {
    SafePtr<CComponent> window(new CUIWelcome(0, false));
    ASSERT_TRUE(idle(window));
    // Stands for the user choosing another view while the scene runs; the next idle pass notices
    // that the intro camera is no longer current.
    vehicle->selectCameraByTag(makeTag("cock"));
    EXPECT_FALSE(idle(window));
    EXPECT_FALSE(vehicle->hasCamera(makeTag("hwdy"), 0));
    EXPECT_EQ(vehicle->cameraTag(), makeTag("cock"));
}

TEST_F(Welcome, StartingWaitsForTheCameraToComeRoundThenEntersTheCockpit) {
    startupEngine = 1;
    auto* made = new CUIWelcome(0, false);
    SafePtr<CComponent> window(made);
    CIntroCam* camera = made->introCam;
    // Brings the phase up first, so the 0 found after the click shows that the button reset it.
    camera->update(vehicle);
    CComponent* start = made->findById(makeTag("zyl!"));
    ASSERT_NE(start, nullptr);
    made->eventNotice(start, kNoticeAction, 0);
    EXPECT_FALSE(made->isVisible());
    EXPECT_EQ(camera->phase, 0);
    ASSERT_TRUE(idle(window)) << "still approaching";
    // The window goes on the pass after this update, and its destructor keeps the cockpit view
    // because the intro camera is no longer the current one.
    camera->update(vehicle);
    EXPECT_FALSE(idle(window));
    EXPECT_EQ(vehicle->cameraTag(), makeTag("cock"));
    EXPECT_EQ(vehicle->running, 1);
    EXPECT_FALSE(vehicle->hasCamera(makeTag("hwdy"), 0));
}

// The menu bar's commands the window runs, by start-up option or by button; the window goes
// either way.
TEST_F(Welcome, TheOtherWaysInRunTheMenuBarsCommands) {
    // Static, so the callback below can reach it without a capture.
    static std::vector<std::uint32_t> chosen;
    auto* bar = new CZylMenuBar(desktop);
    bar->id = makeTag("MBar");
    CComponentMenu* menu = bar->addMenu(1, "Flight");
    for (const char* command : {"szyl", "sfpl", "fpck"}) {
        // Tags are unsigned and item ids signed. The callback casts back, so the recorded value
        // equals the tag again.
        const auto itemId = static_cast<std::int32_t>(makeTag(command));
        menu->addItem(command, itemId, 0);
        menu->setItemCallback(
            itemId, [](std::int32_t, std::int32_t item) { chosen.push_back(static_cast<std::uint32_t>(item)); });
    }
    struct Case {
        int options;
        const char* button;  // with the scene
        bool shift;
        const char* command;  // none: nothing runs
    };
    const Case cases[] = {{2, nullptr, false, "szyl"}, {3, nullptr, false, "fpck"}, {3, nullptr, true, "sfpl"},
                          {0, "advn", false, "szyl"},  {0, "plan", false, "fpck"},  {0, "plan", true, "sfpl"},
                          {0, "tran", false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button ? c.button : "option ") + std::to_string(c.options) +
                     (c.shift ? " shift" : ""));
        chosen.clear();
        // Set before the window is built, because the planner option reads Shift inside the
        // constructor. It is cleared again after the idle pass, so the next case starts with the
        // key up.
        keyDown[0x2A] = c.shift ? 1 : 0;
        auto* made = new CUIWelcome(c.options, false);
        SafePtr<CComponent> window(made);
        // A button deletes the window within this call, and the idle pass below then finds a null
        // pointer. A start-up option leaves the deletion to that idle pass.
        if (c.button) made->eventNotice(made->findById(makeTag(c.button)), kNoticeAction, 0);
        idle(window);
        keyDown[0x2A] = 0;
        EXPECT_FALSE(window);
        EXPECT_EQ(chosen, c.command ? std::vector<std::uint32_t>{makeTag(c.command)} : std::vector<std::uint32_t>{});
        EXPECT_EQ(vehicle->cameraTag(), makeTag("spot")) << "the intro camera gave the view back";
    }
    delete bar;
}

}  // namespace
