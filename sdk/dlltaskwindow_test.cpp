#include "sdk/dlltaskwindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/base/framestep.h"
#include "sdk/dllmanager.h"
#include "sdk/hostapi.h"
#include "sdk/testing/plugin_folder.h"
#include "ui/toolkit/tablelist.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "wincore/clock.h"

namespace {

TEST(TaskWindowText, TotalsAndSharesAsTheColumnsShowThem) {
    struct Total {
        double seconds;
        const char* text;
    };
    for (const Total& c : {Total{3725.5, "1:02:05.50"}, Total{3600.0, "1:00:00.00"}, Total{0.0, "0:00:00.00"},
                           Total{59.999, "0:00:60.00"}, Total{61.25, "0:01:01.25"}, Total{36000.0, "10:00:00.00"}})
        EXPECT_EQ(formatTaskTotal(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(formatTaskShare(0.01, 2621), "25%");
    EXPECT_EQ(formatTaskShare(0.0, 2621), "0%");
    EXPECT_EQ(formatTaskShare(0.04, 0), "0%");
}

// The scripts a library reports, in an array taken as entry 249 gives it; the window frees it.
struct ScriptReport {
    static inline int count = 0;
    static inline int calls = 0;
    static void report(std::int32_t* outCount, SScriptInfo** outInfos) {
        ++calls;
        *outCount = count;
        auto* infos = static_cast<SScriptInfo*>(
            std::calloc(static_cast<std::size_t>(count > 0 ? count : 1), sizeof(SScriptInfo)));
        for (int i = 0; i < count; ++i) {
            std::snprintf(infos[i].name, sizeof infos[i].name, "script%d", i);
            std::snprintf(infos[i].text, sizeof infos[i].text, "text%d", i);
            infos[i].frameTime = 0.01;
            infos[i].totalTime = 3725.5;
        }
        *outInfos = infos;
    }
};

class TaskWindowTest : public ::testing::Test {
protected:
    TaskWindowTest() {
        std::filesystem::create_directories("UI/Templates");
        std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "UI/Templates/task.win",
                                   "UI/Templates/task.win");
    }
    void SetUp() override {
        ScriptReport::count = 3;
        ScriptReport::calls = 0;
    }
    // Idles the window as the desktop does, past the timer's period.
    static void idleDue(CDLLTaskWindow& window) {
        window.lastFired = readTicks() - 2 * kTicksPerSecond;
        window.idle();
    }

    plugintest::PluginFolder folder_;
    ScopedDesktop screen_{800, 600};
    std::int32_t step_ = frameStep;
};

TEST_F(TaskWindowTest, ListsEveryLibraryAndTheSelectedOnesScripts) {
    folder_.add("scripttaker");
    folder_.add("quiet");
    plugintest::ScopedPluginManager manager;
    ASSERT_EQ((*manager).files.count(), 2u);
    CDLLFile& first = *(*manager).files.at(1);
    std::snprintf(first.info.name, sizeof first.info.name, "First library");
    std::snprintf(first.info.versionText, sizeof first.info.versionText, "2.5");
    first.lastFrameTime = 0.01;
    first.totalTime = 3600.0;
    first.callbacks.DLLGetScriptInfo = &ScriptReport::report;
    SDLLObject* record = newDLLObjectRecord(&first);
    frameStep = 2621;

    auto* window = new CDLLTaskWindow;
    EXPECT_EQ(window->id, kTaskWindowId);
    ASSERT_NE(window->pluginList, nullptr);
    ASSERT_NE(window->scriptList, nullptr);
    CTableList& plugins = *window->pluginList;
    CTableList& scripts = *window->scriptList;
    ASSERT_EQ(plugins.columnCount(), 5);
    EXPECT_EQ(plugins.drawnWidth(0), 175);
    EXPECT_EQ(scripts.columnCount(), 5);
    ASSERT_EQ(plugins.rowCount(), 2);
    EXPECT_STREQ(plugins.getCellText(0, 0), "First library");
    EXPECT_STREQ(plugins.getCellText(0, 1), "2.5");

    // the first idle pass fills the numbers: the last firing starts at 0 (the program's clock
    // is then past its first second)
    EXPECT_EQ(window->armed, 1);
    EXPECT_EQ(window->lastFired, 0u);
    EXPECT_EQ(window->period, 1.0f);
    idleDue(*window);
    EXPECT_STREQ(plugins.getCellText(0, 2), "1");
    EXPECT_STREQ(plugins.getCellText(0, 3), "25%");
    EXPECT_STREQ(plugins.getCellText(0, 4), "1:00:00.00");
    EXPECT_STREQ(plugins.getCellText(1, 2), "0");
    EXPECT_STREQ(plugins.getCellText(1, 4), "0:00:00.00");
    EXPECT_EQ(scripts.rowCount(), 0);
    EXPECT_EQ(ScriptReport::calls, 0);

    // within the second nothing changes
    first.totalTime = 7200.0;
    window->lastFired = readTicks();
    window->idle();
    EXPECT_STREQ(plugins.getCellText(0, 4), "1:00:00.00");

    plugins.selectRow(0, false, false);
    idleDue(*window);
    EXPECT_STREQ(plugins.getCellText(0, 4), "2:00:00.00");
    ASSERT_EQ(scripts.rowCount(), 3);
    EXPECT_STREQ(scripts.getCellText(2, 0), "script2");
    EXPECT_STREQ(scripts.getCellText(2, 1), "text2");
    EXPECT_STREQ(scripts.getCellText(2, 3), "25%");
    EXPECT_STREQ(scripts.getCellText(2, 4), "1:02:05.50");

    ScriptReport::count = 2;
    idleDue(*window);
    EXPECT_EQ(scripts.rowCount(), 2);
    // no scripts: the list keeps what it shows
    ScriptReport::count = 0;
    idleDue(*window);
    EXPECT_EQ(scripts.rowCount(), 2);
    EXPECT_EQ(ScriptReport::calls, 3);

    // a library without the routine leaves the list alone; no selection empties it
    plugins.selectRow(1, false, false);
    idleDue(*window);
    EXPECT_EQ(scripts.rowCount(), 2);
    plugins.clearSelection();
    idleDue(*window);
    EXPECT_EQ(scripts.rowCount(), 0);

    // the command toggles the one window
    EXPECT_EQ(findTaskWindow(), window);
    toggleTaskWindow();
    EXPECT_EQ(findTaskWindow(), nullptr);
    toggleTaskWindow();
    EXPECT_NE(findTaskWindow(), nullptr);
    toggleTaskWindow();
    freeDLLObjectRecord(record);
    frameStep = step_;
}

}  // namespace
