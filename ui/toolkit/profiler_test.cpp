/*
 * Opens the real window from its layout file inside a temporary folder and checks what the user
 * sees and when the static instance is cleared. SetUp() copies the shipped layout into that
 * folder, which lets one test edit the copy before opening.
 */
#include "ui/toolkit/profiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "ui/toolkit/testing/ui_frame.h"

namespace {

class ProfilerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories("UI/Templates");
        std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Templates" / "profiler.win",
                                   "UI/Templates/profiler.win");
    }

    // The order matters: the folder must exist before it becomes the current one, and both must be
    // in place before SetUp() uses its relative paths.
    TempFolder folder_;
    ScopedCurrentFolder current_{folder_.path()};
    ScopedDesktop screen_{640, 480};
};

TEST_F(ProfilerWindow, SaysItIsDisabledWithItsControlsGreyedOut) {
    CZylProfiler* const window = CZylProfiler::open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CZylProfiler::instance, window);
    ASSERT_NE(window->statusLabel, nullptr);
    EXPECT_EQ(textOf(window->statusLabel), "Profiler disabled");
    ASSERT_NE(window->progressBar, nullptr);
    for (CComponent* control :
         {static_cast<CComponent*>(window->startButton), static_cast<CComponent*>(window->dumpButton),
          static_cast<CComponent*>(window->loopBox)}) {
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->isEnabled());
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(CZylProfiler::open(), window) << "one window while it is open";
    // A plain delete skips closeMode(), so this covers the destructor's own clearing of the
    // instance.
    delete window;  // as the desktop does when it goes
    EXPECT_EQ(CZylProfiler::instance, nullptr);
}

TEST_F(ProfilerWindow, ClosingItMakesTheNextOpenAFreshWindow) {
    CZylProfiler* const first = CZylProfiler::open();
    ASSERT_NE(first, nullptr);
    // A marker that a reused window would still show after the second open().
    first->statusLabel->setText("stale");
    first->close();
    EXPECT_EQ(CZylProfiler::instance, nullptr);
    CZylProfiler* const second = CZylProfiler::open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(textOf(second->statusLabel), "Profiler disabled");
    second->close();
}

TEST_F(ProfilerWindow, ControlsStayAsTheyAreWhenOneOfTheThreeIsMissing) {
    std::ifstream in("UI/Templates/profiler.win");
    std::stringstream text;
    text << in.rdbuf();
    std::string layout = text.str();
    // Both strings are 7 characters long, two tabs, four letters and a line end. Were the tag not
    // found, replace() would throw and the test would fail.
    layout.replace(layout.find("\t\tdump\n"), 7, "\t\tdmp2\n");
    // The unnamed stream is destroyed at the end of this statement, so the file is complete before
    // open() reads it.
    std::ofstream("UI/Templates/profiler.win", std::ios::trunc) << layout;
    CZylProfiler* const window = CZylProfiler::open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->dumpButton, nullptr);
    EXPECT_TRUE(window->startButton->isEnabled());
    EXPECT_TRUE(window->loopBox->isEnabled());
    EXPECT_EQ(textOf(window->statusLabel), "Profiler disabled");
    window->close();
}

}  // namespace
