#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/input/testing/input_testing.h"
#include "sdk/dllmanager.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/sdkeventnotice.h"
#include "sdk/testing/plugin_folder.h"
#include "support/tag.h"
#include "ui/toolkit/dialogs.h"
#include "ui/toolkit/testing/ui_frame.h"
#include "ui/toolkit/testing/ui_input.h"
#include "wincore/clock.h"

using plugintest::PluginFolder;
using plugintest::ScopedPluginManager;

namespace {

std::string alertControl(const char* type, const char* id, int x, int y, int w, int h) {
    return std::string("<") + type + ">\r\n<bgno>\r\n\t<ID  >\r\n\t" + id + "\r\n\t<loc >\r\n\t" + std::to_string(x) +
           "\r\n\t" + std::to_string(y) + "\r\n\t<size>\r\n\t" + std::to_string(w) + "\r\n\t" + std::to_string(h) +
           "\r\n<endo>\r\n";
}

void writeAlertTemplate() {
    std::filesystem::create_directories("UI/Templates");
    std::ofstream("UI/Templates/alert.win", std::ios::binary)
        << "<bgno>\r\n<text>\r\nAlert\r\n<size>\r\n200\r\n80\r\n<ipos>\r\n1\r\n0\r\n2\r\n0\r\n"
        << alertControl("labl", "mesg", 10, 15, 180, 20) << alertControl("pict", "icon", 2, 15, 8, 8)
        << alertControl("butn", "butn", 10, 50, 50, 17) << "<endo>\r\n";
}

class AlertEntriesTest : public ::testing::Test {
protected:
    template <class Entry>
    Entry entry(int index) const {
        return reinterpret_cast<Entry>(table_[index]);
    }
    void SetUp() override { fillHostApi(table_); }

    PluginFolder folder_;
    ZylHostEntry table_[ZYL_HOST_API_ENTRIES] = {};
};

TEST_F(AlertEntriesTest, AButtonReachesTheOwnersEventNoticeWithTheWindowAndButtonIds) {
    folder_.add("recorder");
    ScopedPluginManager manager;
    ScopedDesktop screen(320, 200);
    writeAlertTemplate();
    SDLLObject* owner = newDLLObjectRecord((*manager).files.at(1));
    folder_.clearCalls();

    const std::uint32_t windowId = makeTag("zalt");
    entry<ZylAlertBoxFn>(kHostAlertBox)(static_cast<std::int32_t>(windowId), "Reset", "Back on the runway?", 0, 2,
                                        owner);
    CComponent* alert = desktop->findById(windowId);
    ASSERT_NE(alert, nullptr);
    const CComponent* button = alert->findById(makeTag("butn"));
    ASSERT_NE(button, nullptr);
    uitesting::click(button->absX() + button->width / 2, button->absY() + button->height / 2);

    EXPECT_EQ(desktop->findById(windowId), nullptr) << "the alert closed";
    // the dialog reports the acting button's id with its 'dlog' before it closes
    char action[80];
    std::snprintf(action, sizeof action, "recorder DLLEventNotice %08x %08x %08x %d", windowId, windowId,
                  makeTag("dlog"), static_cast<int>(makeTag("butn")));
    const std::vector<std::string> notices = folder_.callsStartingWith("recorder DLLEventNotice");
    EXPECT_NE(std::find(notices.begin(), notices.end(), std::string(action)), notices.end())
        << ::testing::PrintToString(notices);
    // after the close nothing more reaches the plug-in: the notice went with its window
    const std::size_t heard = notices.size();
    desktop->notice(desktop, kNoticeShow, 0);
    EXPECT_EQ(folder_.callsStartingWith("recorder DLLEventNotice").size(), heard);
    freeDLLObjectRecord(owner);
}

TEST_F(AlertEntriesTest, WithoutALiveOwnerTheEventsAreDropped) {
    folder_.add("recorder");
    ScopedPluginManager manager;
    ScopedDesktop screen(320, 200);
    writeAlertTemplate();
    for (const bool freed : {false, true}) {
        // none at all, or a record its plug-in freed while the alert was open
        SDLLObject* owner = freed ? newDLLObjectRecord((*manager).files.at(1)) : nullptr;
        entry<ZylAlertBoxFn>(kHostAlertBox)(static_cast<std::int32_t>(makeTag("zalt")), "", "Text", 0, 0, owner);
        if (owner) freeDLLObjectRecord(owner);
        folder_.clearCalls();
        CComponent* alert = desktop->findById(makeTag("zalt"));
        ASSERT_NE(alert, nullptr);
        const CComponent* button = alert->findById(makeTag("butn"));
        uitesting::click(button->absX() + button->width / 2, button->absY() + button->height / 2);
        EXPECT_TRUE(folder_.callsStartingWith("recorder DLLEventNotice").empty()) << freed;
        EXPECT_EQ(desktop->findById(makeTag("zalt")), nullptr);
    }
}

TEST(SDKEventNotice, TheWatchedWindowsDeathDeletesItAndOtherDeathsDoNot) {
    CContainer window;
    CContainer other;
    auto* notice = new CZylSDKEventNotice(&window, makeTag("wind"), nullptr);
    EXPECT_TRUE(window.hasEventNotice(notice));
    EXPECT_EQ(notice->eventNotice(&other, kNoticeDead, 0), 1);
    EXPECT_TRUE(window.hasEventNotice(notice));
    EXPECT_EQ(notice->eventNotice(&window, kNoticeDead, 0), 0);  // gone
    EXPECT_FALSE(window.hasEventNotice(notice));
}

TEST_F(AlertEntriesTest, PythonModulesCountOnlyLibrariesOfferingATable) {
    EXPECT_EQ(entry<ZylGetPythonModuleCountFn>(kHostGetPythonModuleCount)(), 0) << "no manager";
    folder_.add("idler");
    folder_.add("recorder");
    {
        ScopedPluginManager manager;
        char name[256] = "untouched";
        void* table = nullptr;
        // the recorder offers a table, the idler none
        EXPECT_EQ(entry<ZylGetPythonModuleCountFn>(kHostGetPythonModuleCount)(), 1);
        entry<ZylGetPythonModuleFn>(kHostGetPythonModule)(0, name, &table);
        EXPECT_STREQ(name, "recorder");
        EXPECT_NE(table, nullptr);
        std::snprintf(name, sizeof name, "untouched");
        table = nullptr;
        entry<ZylGetPythonModuleFn>(kHostGetPythonModule)(1, name, &table);
        EXPECT_STREQ(name, "untouched");
        EXPECT_EQ(table, nullptr);
    }
}

TEST_F(AlertEntriesTest, PythonModuleCountIsZeroWhenNoLibraryOffersATable) {
    folder_.add("idler");
    folder_.add("empty");
    ScopedPluginManager manager;
    EXPECT_EQ(entry<ZylGetPythonModuleCountFn>(kHostGetPythonModuleCount)(), 0);
    char name[256] = "untouched";
    void* table = nullptr;
    entry<ZylGetPythonModuleFn>(kHostGetPythonModule)(0, name, &table);
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(table, nullptr);
}

}  // namespace

namespace {

TEST_F(AlertEntriesTest, AShownMessageIsAnAlertTitledMessage) {
    ScopedDesktop screen(320, 200);
    writeAlertTemplate();
    const std::uint32_t before = desktop->childList.count();
    entry<ZylShowMessageFn>(kHostShowMessage)("Script error");
    ASSERT_EQ(desktop->childList.count(), before + 1);
    auto* box = dynamic_cast<CAlert*>(desktop->childList.last());
    ASSERT_NE(box, nullptr);
    char text[64] = {};
    static_cast<const CComponent*>(box)->getText(text, sizeof text);
    EXPECT_STREQ(text, "Message");
    box->getChildText(makeTag("mesg"), text, sizeof text);
    EXPECT_STREQ(text, "Script error");
}

TEST(SystemEntries, TheTimerIsTheRunningClock) {
    ZylHostEntry table[ZYL_HOST_API_ENTRIES] = {};
    fillHostApi(table);
    const std::uint32_t before = readTicks();
    const std::uint32_t ticks = reinterpret_cast<ZylGetSystemTimerFn>(table[kHostGetSystemTimer])();
    EXPECT_LE(ticks - before, readTicks() - before);
}

}  // namespace
