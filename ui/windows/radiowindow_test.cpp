/*
 * Checks the scroll time arithmetic and the life of the radio text windows: opening, queueing,
 * restacking and closing. The fixture works in a temporary folder with a copy of the UI data and
 * puts its own task manager and the program's windows in place of the current ones, restoring both
 * afterwards. A requested close takes effect when a test calls tasks_.runTasks(), so a test can
 * look at the window between the request and its deletion.
 */
#include "ui/windows/radiowindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/base/deferred.h"
#include "core/radio/radio.h"
#include "core/radio/testing/radio_testing.h"
#include "core/radio/transmission.h"
#include "core/sim/testing/object_testing.h"
#include "support/testing/scoped_value.h"
#include "ui/toolkit/notices.h"
#include "ui/toolkit/progress.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/windowsearch.h"

namespace {

TEST(RadioTextDuration, TheWidthIsScaledInSinglePrecisionAndTruncated) {
    const struct {
        int pixels;
        // Whole pixels left after the cut: 1 px scales to 1.14999998 and counts as 1.
        int travelled;
    } cases[] = {{100, 114}, {20, 22}, {0, 0}, {1, 1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(radioTextDurationOfWidth(c.pixels), c.travelled / 70.0) << c.pixels << " px";
}

class RadioTextWindow : public ::testing::Test {
protected:
    RadioTextWindow() {
        std::error_code ignored;
        // The members are built before this body runs, so the relative target "UI" lies in the
        // temporary folder.
        std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI", "UI",
                              std::filesystem::copy_options::recursive, ignored);
        previousTasks_ = deferredTaskManager;
        deferredTaskManager = &tasks_;
        // installRadioTextWindows() returns nothing, so the previous windows are fetched by
        // setting none first.
        previousWindows_ = setRadioTextWindows(nullptr);
        installRadioTextWindows();
    }
    ~RadioTextWindow() override {
        // This body runs before the members are destroyed, so the global stops pointing at tasks_
        // while tasks_ still exists.
        setRadioTextWindows(previousWindows_);
        deferredTaskManager = previousTasks_;
    }
    static CRadioTransmission heard(const char* text, double mhz) {
        CRadioTransmission message;
        message.text = text;
        message.frequency = CFreq(mhz, 1);
        return message;
    }
    static std::string frequencyText(CRadioWindow* window) { return textOf(window->findById(makeTag("freq"))); }

    // Declared first, so the folder is current before the desktop is made and goes after it.
    ScopedTempCurrentFolder folder_;
    ScopedDesktop screen_{800, 600};
    CDeferredTaskManager tasks_;
    CDeferredTaskManager* previousTasks_ = nullptr;
    CRadioTextWindows* previousWindows_ = nullptr;
};

TEST_F(RadioTextWindow, ARadioOpensOneWindowPerRadioStackedAcrossTheScreen) {
    CTestRadio first, second;
    CRadioTransmission message = heard("Cleared to land", 121.5);
    first.showTransmissionText(message);
    // The same radio on the same frequency keeps its window; the message joins the marquee's
    // queue.
    first.showTransmissionText(message);
    second.showTransmissionText(message);
    CRadioWindow* upper = first.textWindow();
    CRadioWindow* lower = second.textWindow();
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(frequencyText(upper), "121.50");
    EXPECT_EQ(upper->clientArea.width, 800) << "as wide as the screen";
    EXPECT_EQ(upper->x, 0);
    EXPECT_EQ(lower->y, upper->y + upper->height);
    ASSERT_NE(upper->marquee, nullptr);
    EXPECT_FLOAT_EQ(upper->marquee->speed, 70.0f);
    EXPECT_EQ(upper->marquee->messages.count(), 2u) << "the second transmission queues behind the first";

    // Another frequency replaces the window; the one below moves up.
    CRadioTransmission other = heard("Contact tower", 118.3);
    second.showTransmissionText(other);
    // Deleted directly, not through a task: the destructor alone must restack the other window and
    // tell the radio.
    delete first.textWindow();
    EXPECT_EQ(first.textWindow(), nullptr) << "the radio forgets a window that goes";
    ASSERT_NE(second.textWindow(), nullptr);
    EXPECT_EQ(frequencyText(second.textWindow()), "118.30");
    // Now at index 0, and with no menu bar on this desktop its y is 0 + 0 x height.
    EXPECT_EQ(second.textWindow()->y, 0);
}

TEST_F(RadioTextWindow, TheSettingOffOpensNoWindow) {
    const ScopedValue<int> off(showATCScrollingText, 0);
    CTestRadio radio;
    CRadioTransmission message = heard("Wind calm", 121.5);
    radio.showTransmissionText(message);
    EXPECT_EQ(radio.textWindow(), nullptr);
    EXPECT_EQ(desktop->childCount(), 0);
}

TEST_F(RadioTextWindow, TheCloseButtonAndAnEmptiedTextCloseAfterTheFrame) {
    CTestRadio radio;
    CRadioTransmission message = heard("Squawk 1200", 121.5);
    radio.showTransmissionText(message);
    CRadioWindow* window = radio.textWindow();
    ASSERT_NE(window, nullptr);
    CComponent* close = window->findById(makeTag("clos"));
    ASSERT_NE(close, nullptr);
    close->notice(close, kNoticeAction, 0);
    // The second press finds a close already pending, so the single pass below deletes the window
    // once.
    close->notice(close, kNoticeAction, 0);
    EXPECT_EQ(radio.textWindow(), window) << "still there during the frame";
    tasks_.runTasks();
    EXPECT_EQ(radio.textWindow(), nullptr);

    radio.showTransmissionText(message);
    window = radio.textWindow();
    ASSERT_NE(window, nullptr);
    // A message is still queued, so this asks for no close and the pass that follows leaves the
    // window open.
    window->idle();
    tasks_.runTasks();
    EXPECT_EQ(radio.textWindow(), window) << "text left to scroll";
    // Clearing does not close by itself; the next idle() finds the count at 0 and queues the
    // close.
    window->clearText();
    window->idle();
    tasks_.runTasks();
    EXPECT_EQ(radio.textWindow(), nullptr);
}

}  // namespace
