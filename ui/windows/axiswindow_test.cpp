// The axis indicator: the sliders of each control follow its input and its trim, held within
// their range; a missing mixer shows 0; a helicopter has its own template, and the window
// follows the user from one kind of vehicle to the other.
#include "ui/windows/axiswindow.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <map>
#include <string>

#include "core/base/testing/streamtext.h"
#include "core/flight/airplane.h"
#include "core/flight/helicopter.h"
#include "core/input/mixer.h"
#include "core/subsystems/controller.h"
#include "support/tag.h"
#include "ui/toolkit/scrollbars.h"
#include "ui/toolkit/windowsearch.h"
#include "ui/windows/testing/plan_window.h"

namespace {

// A control that reports the input and position it is given.
class StubControl : public CController {
public:
    StubControl() : CController(makeTag("stub")) {}
    double getPilotInput() override { return input; }
    double getPosition() override { return position; }
    double input = 0.0;
    double position = 0.0;
};

// An air vehicle whose mixers of the given axes read the test's controls.
template <class Base>
class MixedVehicle : public Base {
public:
    void mix(std::initializer_list<int> axes) {
        std::string text = "<bgno>\n";
        for (const int axis : axes) text += std::string("<mixr>\n") + mixerAxisName(axis) + "\n<bgno>\n<endo>\n";
        text += "<endo>\n";
        this->controlMixer_ = new CControlMixerManager;
        readFromText(*this->controlMixer_, text);
        for (const auto& mixer : this->controlMixer_->mixers()) mixer->controller = &controls[mixer->axis];
    }
    std::map<int, StubControl> controls;
};

class AxisWindow : public PlanWindowTest {
protected:
    AxisWindow() : PlanWindowTest("plan") {}
    void TearDown() override {
        while (CAxisWindow* open = findDesktopWindow<CAxisWindow>(kAxisWindowId)) delete open;
        PlanWindowTest::TearDown();
    }
    template <class T>
    T* fly() {
        auto* made = new T;
        situation->addObject(made);
        gCurrentObject = made;
        return made;
    }
    // The slider's value in the container; NAN without it.
    static float shown(CAxisWindow& window, const char* box, const char* slider) {
        auto* holder = dynamic_cast<CContainer*>(window.findById(makeTag(box)));
        auto* bar = holder ? dynamic_cast<CSlider*>(holder->findById(makeTag(slider))) : nullptr;
        return bar ? bar->value : std::numeric_limits<float>::quiet_NaN();
    }
};

TEST_F(AxisWindow, AnAirplanesSlidersFollowItsControlsWithinTheirRange) {
    auto* plane = fly<MixedVehicle<CAirplane>>();
    plane->mix({4, 1, 3, 0, 5});  // no rudder trim
    CAxisWindow* window = openAxisWindow(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->id, kAxisWindowId);
    EXPECT_FALSE(window->isHelicopter);
    plane->controls[4].input = 0.25;
    plane->controls[1].position = -0.5;
    plane->controls[3].input = 3.0;    // beyond the slider: shown at its end
    plane->controls[0].position = 0.1;
    plane->controls[5].input = -0.75;
    plane->controls[3].position = 0.9;  // the aileron's own position is not its input
    window->idle();
    EXPECT_FLOAT_EQ(shown(*window, "elvr", "axis"), 0.25f);
    EXPECT_FLOAT_EQ(shown(*window, "elvr", "trim"), -0.5f);
    EXPECT_FLOAT_EQ(shown(*window, "ailr", "axis"), 1.0f);
    EXPECT_FLOAT_EQ(shown(*window, "ailr", "trim"), 0.1f);
    EXPECT_FLOAT_EQ(shown(*window, "rudd", "axis"), -0.75f);
    EXPECT_FLOAT_EQ(shown(*window, "rudd", "trim"), 0.0f) << "no mixer, no trim";
}

TEST_F(AxisWindow, AHelicopterGetsItsOwnTemplateWithItsFourControls) {
    auto* heli = fly<MixedVehicle<CHelicopter>>();
    heli->mix({8, 9, 10, 11, 12, 13, 14, 15});
    CAxisWindow* window = openAxisWindow(nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isHelicopter);
    EXPECT_EQ(window->findById(makeTag("elvr")), nullptr);
    const struct {
        const char* box;
        int axis, trim;
    } rows[] = {{"latc", 12, 8}, {"lonc", 13, 9}, {"coll", 14, 10}, {"tail", 15, 11}};
    for (const auto& row : rows) {
        heli->controls[row.axis].input = 0.5;
        heli->controls[row.trim].position = 0.2;
    }
    window->idle();
    for (const auto& row : rows) {
        EXPECT_FLOAT_EQ(shown(*window, row.box, "axis"), 0.5f) << row.box;
        EXPECT_FLOAT_EQ(shown(*window, row.box, "trim"), 0.2f) << row.box;
    }
}

TEST_F(AxisWindow, TheKeyOpensAndClosesTheWindowAndNeedsAVehicle) {
    toggleAxisWindow();
    EXPECT_NE(findDesktopWindow<CAxisWindow>(kAxisWindowId), nullptr);
    toggleAxisWindow();
    EXPECT_EQ(findDesktopWindow<CAxisWindow>(kAxisWindowId), nullptr);
    gCurrentObject = nullptr;
    toggleAxisWindow();
    EXPECT_EQ(findDesktopWindow<CAxisWindow>(kAxisWindowId), nullptr);
}

TEST_F(AxisWindow, AfterTheVehicleGoesTheWindowFollowsTheUserAndChangesWithItsKind) {
    auto* plane = fly<MixedVehicle<CAirplane>>();
    plane->mix({4});
    CAxisWindow* window = openAxisWindow(nullptr);
    ASSERT_NE(window, nullptr);

    // Another airplane: the same window shows it.
    situation->removeObject(plane, 0);
    delete plane;
    auto* next = fly<MixedVehicle<CAirplane>>();
    next->mix({4});
    next->controls[4].input = -0.4;
    window->idle();
    ASSERT_EQ(findDesktopWindow<CAxisWindow>(kAxisWindowId), window);
    EXPECT_EQ(window->vehicle(), next);
    window->idle();
    EXPECT_FLOAT_EQ(shown(*window, "elvr", "axis"), -0.4f);

    // A helicopter: the next frame has the helicopter's window in its place.
    situation->removeObject(next, 0);
    delete next;
    auto* heli = fly<MixedVehicle<CHelicopter>>();
    window->idle();
    CAxisWindow* replaced = findDesktopWindow<CAxisWindow>(kAxisWindowId);
    ASSERT_NE(replaced, nullptr);
    EXPECT_TRUE(replaced->isHelicopter);
    EXPECT_EQ(replaced->vehicle(), heli);
    EXPECT_NE(replaced->findById(makeTag("coll")), nullptr);
    int open = 0;
    for (CComponent* child : desktop->children()) open += dynamic_cast<CAxisWindow*>(child) != nullptr;
    EXPECT_EQ(open, 1);
}

}  // namespace
