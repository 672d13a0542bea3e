/*
 * Tests how the GPS window is found by its tag and how it is opened once and raised afterwards.
 * Each test gets a fresh desktop of 800 by 600 in a temporary folder holding a copy of the UI
 * data.
 */
#include "app/windowseams.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "ui/gps/gpswindow.h"
#include "ui/gps/kln89gps.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

class WindowSeamsTest : public ::testing::Test {
protected:
    WindowSeamsTest() {
        std::error_code ignored;
        // The target is relative and lands in the temporary folder, because the members, here_
        // among them, are built before this body runs. Copy errors go into the code and do not
        // throw.
        std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI", "UI",
                              std::filesystem::copy_options::recursive, ignored);
    }
    static int gpsWindows() {
        int count = 0;
        // Counts the desktop's direct children only, not windows inside containers.
        for (CComponent* child : desktop->children()) count += dynamic_cast<CGPSWindow*>(child) != nullptr;
        return count;
    }

    TempFolder folder_;
    ScopedCurrentFolder here_{folder_.path()};
    ScopedDrawState drawState_;
    ScopedDesktop screen_{800, 600};
    CKLN89GPSRadio receiver_;
};

TEST_F(WindowSeamsTest, TheGpsWindowIsFoundByItsIdentifierInsideContainersToo) {
    EXPECT_EQ(findGPSWindow(makeTag("gpsw"), *desktop), nullptr);
    auto* holder = new CContainer;
    desktop->addChild(holder);
    auto* inner = new CContainer;
    holder->addChild(inner);
    auto* window = new CGPSWindow(&receiver_, nullptr);
    // The window is taken off the desktop first, so that it can be found only through the two
    // nested containers.
    desktop->removeChild(window);
    inner->addChild(window);
    EXPECT_EQ(findGPSWindow(makeTag("gpsw"), *desktop), window);
    EXPECT_EQ(findGPSWindow(makeTag("gpsx"), *desktop), nullptr);
    delete holder;
}

TEST_F(WindowSeamsTest, TheHeadsDoubleClickOpensOneGpsWindowAndThenRaisesIt) {
    openOrRaiseGPSWindow(receiver_, nullptr);
    ASSERT_EQ(gpsWindows(), 1);
    CGPSWindow* open = findGPSWindow(makeTag("gpsw"), *desktop);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->receiver(), &receiver_);
    auto* other = new CContainer;
    desktop->addChild(other);
    // Puts something else in front, so the second call must really raise the window.
    desktop->bringToFront(other);
    ASSERT_NE(desktop->children().front(), open);
    openOrRaiseGPSWindow(receiver_, nullptr);
    EXPECT_EQ(gpsWindows(), 1);
    EXPECT_EQ(desktop->children().front(), open);
}

}  // namespace
