/*
 * Checks how the vector map window turns settings, menu choices, buttons and focus notices into
 * map flags, zoom steps and visible button groups. The fixture gives each test a temporary folder
 * holding the window templates, a desktop of 800 by 600 and saved copies of the globals the window
 * writes. Tests then act through the window's own menu and buttons, or call its notice handler
 * directly, and compare the window, its map and the globals. Windows are built without a vehicle,
 * so no test here needs a running situation.
 */
#include "cockpit/glass/vectorwindow.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "support/testing/scoped_value.h"
#include "ui/toolkit/menubar.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

// The window's template is the program's; every option's global value is put back.
class VectorWindowTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the current folder is already the temporary
    // one and the relative "UI" lands there. A failed copy is not reported here; it would show up
    // later, as a missing menu or button.
    VectorWindowTest() {
        std::error_code ignored;
        std::filesystem::copy(std::filesystem::path(ZYL_PROGRAM_DIR) / "UI", "UI",
                              std::filesystem::copy_options::recursive, ignored);
        for (const auto& option : CVectorWindow::kOptions)
            saved_.push_back(std::make_unique<ScopedValue<int>>(*option.global));
    }

    // Lists only direct children of the desktop, in its order, so a window inside a container is
    // left out.
    static std::vector<CVectorWindow*> openWindows() {
        std::vector<CVectorWindow*> found;
        for (CComponent* child : desktop->children())
            if (auto* window = dynamic_cast<CVectorWindow*>(child)) found.push_back(window);
        return found;
    }
    static CMenuBar* menuOf(CVectorWindow& window) { return dynamic_cast<CMenuBar*>(window.findById(makeTag("menu"))); }
    // Sends the action notice from the button itself, so it reaches the window the way a click's
    // action would. A missing button ends only this helper, not the calling test, since ASSERT_NE
    // merely returns.
    static void press(CVectorWindow& window, const char* button) {
        CComponent* child = window.findById(makeTag(button));
        ASSERT_NE(child, nullptr) << button;
        child->notice(child, kNoticeAction, 0);
    }
    // Gives -1 for an unknown tag, which must not be used as an index into kOptions.
    static int optionIndex(const char* tag) {
        for (int i = 0; i < CVectorWindow::kOptionCount; ++i)
            if (CVectorWindow::kOptions[i].menuTag == makeTag(tag)) return i;
        return -1;
    }
    // Needs a window with a menu bar. An item that is not found counts as unchecked.
    static bool checked(CVectorWindow& window, const char* tag) {
        const CComponentMenu::SItem* item = menuOf(window)->findItem(makeTag(tag));
        return item && item->checked;
    }

    // The order matters: the folder must exist before it becomes the current one, and both must be
    // in place before the constructor body copies the templates.
    TempFolder folder_;
    ScopedCurrentFolder here_{folder_.path()};
    ScopedDrawState drawState_;
    ScopedDesktop screen_{800, 600};
    std::vector<std::unique_ptr<ScopedValue<int>>> saved_;
    // Fixes the starting percent, so each test begins at zoom step 32.
    ScopedValue<int> zoom_{vectorWindowZoomPercent, 25};
};

TEST_F(VectorWindowTest, DefaultsGiveTheMapItsFlagWordTheMenuItsChecksAndShowTheButtons) {
    CVectorWindow window(nullptr);
    EXPECT_EQ(window.id, makeTag("vect"));
    // The base bits 0x90001 together with 0x61DDA, the bits of the eleven options that are on by
    // default and have one.
    EXPECT_EQ(window.map().flags, 0xF1DDBu);
    ASSERT_NE(menuOf(window), nullptr);
    for (int i = 0; i < CVectorWindow::kOptionCount; ++i) {
        // Room for the four characters and the closing zero.
        char tag[5];
        tagToString(CVectorWindow::kOptions[i].menuTag, tag);
        ASSERT_NE(menuOf(window)->findItem(CVectorWindow::kOptions[i].menuTag), nullptr)
            << tag;
        EXPECT_EQ(checked(window, tag), *CVectorWindow::kOptions[i].global != 0) << tag;
    }
    EXPECT_TRUE(window.findById(makeTag("zoom"))->isVisible());
    EXPECT_TRUE(window.findById(makeTag("rose"))->isVisible());
    EXPECT_FALSE(window.isTransparent());
}

TEST_F(VectorWindowTest, ZoomButtonsStepTheMapWithinItsStepsAndKeepThePercentInMemory) {
    CVectorWindow window(nullptr);
    EXPECT_EQ(window.map().zoomStep(), 32);
    // The cases run in sequence on one window, each from the step the last one left: 32 + 1 = 33,
    // then 37, then down to 0. One more press stays at 0, and 130 presses up stop at 128. The
    // percent is cut, not rounded: 37 / 128 is 28.9 and gives 28.
    const struct {
        const char* button;
        int presses, step, percent;
    } cases[] = {{"zin ", 1, 33, 25}, {"zin ", 4, 37, 28}, {"zout", 37, 0, 0}, {"zout", 1, 0, 0}, {"zin ", 130, 128, 100}};
    for (const auto& c : cases) {
        for (int i = 0; i < c.presses; ++i) press(window, c.button);
        EXPECT_EQ(window.map().zoomStep(), c.step) << c.button << " " << c.presses;
        EXPECT_EQ(window.zoomPercent(), c.percent);
        EXPECT_EQ(vectorWindowZoomPercent, c.percent);  // the first window's
    }
    window.setZoomFraction(0.5f);
    EXPECT_EQ(window.map().zoomStep(), 64);
    EXPECT_EQ(vectorWindowZoomPercent, 50);
}

TEST_F(VectorWindowTest, RoseButtonsChangeTheRadiusByATenthOfAMileWithinOneToFive) {
    CVectorWindow window(nullptr);
    const float start = window.map().roseRadiusFeet();
    press(window, "rout");
    // A tenth of 6076 feet.
    EXPECT_NEAR(window.map().roseRadiusFeet() - start, 607.6f, 0.01f);
    // From 1 to 5 miles is 40 steps of a tenth, so 60 presses run into the limit from wherever the
    // radius starts.
    for (int i = 0; i < 60; ++i) press(window, "rout");
    EXPECT_NEAR(window.map().roseRadiusFeet(), 5.0f * 6076.0f, 0.5f);
    for (int i = 0; i < 60; ++i) press(window, "rin ");
    EXPECT_NEAR(window.map().roseRadiusFeet(), 6076.0f, 0.5f);
    // Built while the first window still holds its changed radius, so a shared value would show
    // here.
    CVectorWindow next(nullptr);
    EXPECT_FLOAT_EQ(next.map().roseRadiusFeet(), start);  // not saved
}

TEST_F(VectorWindowTest, MenuChoicesInvertOptionsAndOnlyTheFirstWindowWritesTheGlobals) {
    toggleVectorWindow(false);
    toggleVectorWindow(true);
    ASSERT_EQ(openWindows().size(), 2u);
    CVectorWindow* first = openWindows().back();  // front first: the one opened first is behind
    CVectorWindow* second = openWindows().front();
    ASSERT_NE(first, second);
    // The second window never chooses this option, so its copy must still hold the starting 4 at
    // the end.
    const int measure = optionIndex("meas");
    const struct {
        CVectorWindow* window;
        const char* tag;
        int option, global;
        std::uint32_t flags;
    } cases[] = {
        {first, "meas", 0, 0, 0xF1DDB}, {first, "meas", 1, 1, 0xF1DDB},
        {first, "drwa", 0, 0, 0xF1DD9}, {second, "nama", 1, 0, 0xF1DDF},
        {second, "plat", 0, 1, 0xF0DDF}, {first, "????", 0, 0, 0xF1DD9},
    };
    // The cases build on each other. The first window turns drwa off and loses 0x2 (0xF1DDB to
    // 0xF1DD9); the second still has it, gains 0x4 for nama and then loses 0x1000 for plat, while
    // the globals of both options stay as they were.
    for (const auto& c : cases) {
        menuOf(*c.window)->chooseItem(static_cast<std::int32_t>(makeTag(c.tag)));
        const int index = c.tag[0] == '?' ? optionIndex("drwa") : optionIndex(c.tag);
        EXPECT_EQ(c.window->optionValue(index), c.option) << c.tag;
        EXPECT_EQ(*CVectorWindow::kOptions[index].global, c.global) << c.tag;
        EXPECT_EQ(c.window->map().flags, c.flags) << c.tag;
        EXPECT_EQ(checked(*c.window, c.tag[0] == '?' ? "drwa" : c.tag), c.option != 0) << c.tag;
    }
    EXPECT_EQ(vectorWindowDistanceMeasurementMode, 1);
    EXPECT_EQ(first->optionValue(measure), 1);
    EXPECT_EQ(second->optionValue(measure), 4);
    // The background mode makes the window transparent; a new window starts from the globals.
    menuOf(*second)->chooseItem(static_cast<std::int32_t>(makeTag("trns")));
    EXPECT_TRUE(second->isTransparent());
    EXPECT_FALSE(first->isTransparent());
    // It sees the first window's drwa and meas, which were written to the globals, but not the
    // second window's nama.
    CVectorWindow third(nullptr);
    EXPECT_EQ(third.optionValue(optionIndex("drwa")), 0);
    EXPECT_EQ(third.optionValue(optionIndex("nama")), 0);
    EXPECT_EQ(third.optionValue(measure), 1);
}

TEST_F(VectorWindowTest, TheButtonGroupsShowWithTheFocusAsTheirOptionsSay) {
    // Set before the window is built, because the options are copied from the globals at
    // construction.
    ScopedValue<int> rose(vectorWindowShowRoseButtons, 0);
    CVectorWindow window(nullptr);
    CComponent* zoom = window.findById(makeTag("zoom"));
    CComponent* roses = window.findById(makeTag("rose"));
    EXPECT_FALSE(roses->isVisible());
    // Calls the handler directly, so the test does not depend on how the desktop hands out the
    // focus.
    window.eventNotice(&window, kNoticeFocusLost, 0);
    EXPECT_FALSE(zoom->isVisible());
    EXPECT_FALSE(roses->isVisible());
    window.eventNotice(&window, kNoticeFocus, 0);
    EXPECT_TRUE(zoom->isVisible());
    EXPECT_FALSE(roses->isVisible());
}

TEST_F(VectorWindowTest, TheCommandTogglesOneWindowAndTheSearchLooksInsideContainers) {
    EXPECT_EQ(openVectorWindow(), nullptr);
    toggleVectorWindow(false);
    CVectorWindow* open = openVectorWindow();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->owner(), nullptr);  // no situation, no vehicle
    toggleVectorWindow(false);
    EXPECT_EQ(openVectorWindow(), nullptr);
    auto* holder = new CContainer;
    desktop->addChild(holder);
    auto* inner = new CVectorWindow(nullptr);
    // A new window sits on the desktop itself. Moving it into the holder leaves it out of the
    // desktop's direct children, so only a search that goes into containers can find it.
    desktop->removeChild(inner);
    holder->addChild(inner);
    EXPECT_EQ(openVectorWindow(), inner);
    delete holder;
}

}  // namespace
