#include "plugins/pyhost/pynotices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"

namespace {

// Files inside the mounted pods and on the disk, a checklist runner that starts one list at a
// time, and boxes noted as the host received them (with the buttons' labels the host's rule
// gives: both labels or the template's).
struct NoticesFakeHost {
    std::set<std::string> podFiles{"data\\zylmon.dbk", "system\\both.txt"};
    std::set<std::string> diskFiles{"system\\zyl.ini", "system\\both.txt"};
    std::string runningChecklist;
    std::vector<std::string> calls;
    SDLLObject* owner = reinterpret_cast<SDLLObject*>(1);
};
NoticesFakeHost noticesHost;

template <class... Values>
void noticeNote(int entry, Values... values) {
    std::ostringstream line;
    line << entry;
    ((line << " [" << values << ']'), ...);
    noticesHost.calls.push_back(line.str());
}

std::int32_t doesFileExist(const char* name, std::int32_t where) {
    const bool inPod = noticesHost.podFiles.count(name) != 0;
    const bool onDisk = noticesHost.diskFiles.count(name) != 0;
    if (where == 2) return onDisk ? 1 : 0;
    if (where == 3) return inPod || onDisk ? 1 : 0;
    return inPod ? 1 : 0;
}
std::int32_t doesVolumeExist(const char* volume) {
    noticeNote(kHostDoesVolumeExist, std::strlen(volume));
    return std::strcmp(volume, "zylvane.pod") == 0 ? 7 : 0;
}
void noticeToUser(const char* text, std::int32_t seconds) { noticeNote(kHostNoticeToUser, text, seconds); }
std::int32_t isChecklistRunning() { return noticesHost.runningChecklist.empty() ? 0 : 5; }
void runChecklist(const char* name) {
    if (noticesHost.runningChecklist.empty()) noticesHost.runningChecklist = name;
}
void alertBox(std::int32_t id, const char* title, const char* message, std::int32_t style, std::int32_t icon,
              SDLLObject* owner) {
    noticeNote(kHostAlertBox, id, title, message, style, icon);
    noticesHost.owner = owner;
}
void okCancelBox(std::int32_t id, const char* message, const char* ok, const char* cancel, SDLLObject* owner) {
    const bool both = ok != nullptr && *ok != '\0' && cancel != nullptr && *cancel != '\0';
    noticeNote(kHostOKCancelBox, id, message, both ? ok : "OK", both ? cancel : "Cancel");
    noticesHost.owner = owner;
}
void debugString(const char* text) { noticeNote(kHostDebugString, text); }

class NoticesTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        noticesHost = NoticesFakeHost{};
        setEntry(kHostDoesFileExist, doesFileExist);
        setEntry(kHostDoesVolumeExist, doesVolumeExist);
        setEntry(kHostNoticeToUser, noticeToUser);
        setEntry(kHostIsChecklistRunning, isChecklistRunning);
        setEntry(kHostRunChecklist, runChecklist);
        setEntry(kHostAlertBox, alertBox);
        setEntry(kHostOKCancelBox, okCancelBox);
        setEntry(kHostDebugString, debugString);
        ZylsdkModuleTest::SetUp();
        ASSERT_TRUE(run("import zylsdk\n"));
    }
    // The repr of a zylsdk call.
    std::string eval(const std::string& call) { return reprOf("zylsdk." + call); }
};

TEST_F(NoticesTest, TheCheckTypeGoesToTheHostWhichDecidesWhereToLook) {
    struct Row {
        const char* name;
        int inPodsOnly, onDiskOnly, podsThenDisk;
    };
    const Row rows[] = {
        {"data\\\\zylmon.dbk", 1, 0, 1},
        {"system\\\\zyl.ini", 0, 1, 1},
        {"system\\\\both.txt", 1, 1, 1},
        {"system\\\\none.txt", 0, 0, 0},
    };
    for (const Row& row : rows) {
        const std::string name = std::string("'") + row.name + "'";
        EXPECT_EQ(eval("DoesFileExist(" + name + ", 1)"), std::to_string(row.inPodsOnly)) << row.name;
        EXPECT_EQ(eval("DoesFileExist(" + name + ", 2)"), std::to_string(row.onDiskOnly)) << row.name;
        EXPECT_EQ(eval("DoesFileExist(" + name + ", 3)"), std::to_string(row.podsThenDisk)) << row.name;
    }
    EXPECT_EQ(eval("DoesVolumeExist('zylvane.pod')"), "1");
    EXPECT_EQ(eval("DoesVolumeExist('v' * 300)"), "0");
    EXPECT_EQ(noticesHost.calls, (std::vector<std::string>{"32 [11]", "32 [253]"}));
}

TEST_F(NoticesTest, NoticesAndBoxesReachTheHostInItsOrder) {
    struct Row {
        const char* call;
        const char* host;
    };
    const Row rows[] = {
        {"NoticeToUser('Entering ZYLVANE VALLEY', 2.9)", "229 [Entering ZYLVANE VALLEY] [2]"},
        {"NoticeToUser('x', -2.9)", "229 [x] [-2]"},
        {"NoticeToUser('x', 1e30)", "229 [x] [2147483647]"},
        {"NoticeToUser('x', float('nan'))", "229 [x] [0]"},
        {"AlertBox(7, 'm')", "365 [7] [] [m] [0] [0]"},
        {"AlertBox(7, 'm', '', 0, 0)", "365 [7] [] [m] [0] [0]"},
        {"AlertBox(8, 'Gear up?', 'Warning', 2, 3)", "365 [8] [Warning] [Gear up?] [2] [3]"},
        {"OKCancelBox(9, 'Leave?')", "480 [9] [Leave?] [OK] [Cancel]"},
        {"OKCancelBox(9, 'Leave?', 'Yes', '')", "480 [9] [Leave?] [OK] [Cancel]"},
        {"OKCancelBox(9, 'Leave?', 'Yes', 'No')", "480 [9] [Leave?] [Yes] [No]"},
        {"DebugString('ZYL ' * 2)", "462 [ZYL ZYL ]"},
    };
    for (const Row& row : rows) {
        noticesHost.calls.clear();
        EXPECT_EQ(eval(row.call), "None") << row.call;
        EXPECT_EQ(noticesHost.calls, std::vector<std::string>{row.host}) << row.call;
    }
    // Opened from top-level code, no script owns the box.
    EXPECT_EQ(noticesHost.owner, nullptr);
    noticesHost.calls.clear();
    for (const char* call : {"AlertBox(7, 'm', 'second')", "AlertBox(7)", "AlertBox(7, 'm', '', 0)",
                             "AlertBox(7, 'm', '', 0, 0, 1)", "AlertBox('7', 'm')", "NoticeToUser('x')",
                             "OKCancelBox(9, 'Leave?', 'Yes')", "DoesFileExist('a')", "IsChecklistRunning(1)"}) {
        EXPECT_EQ(eval(call), "<TypeError>") << call;
    }
    EXPECT_TRUE(noticesHost.calls.empty());
}

TEST_F(NoticesTest, AChecklistStartsOnlyWhileNoneRuns) {
    EXPECT_EQ(eval("IsChecklistRunning()"), "0");
    EXPECT_EQ(eval("RunChecklist('Engine Start')"), "None");
    EXPECT_EQ(eval("IsChecklistRunning()"), "1");
    EXPECT_EQ(eval("RunChecklist('Before Landing')"), "None");
    EXPECT_EQ(noticesHost.runningChecklist, "Engine Start");
    clearHostApi();
    EXPECT_EQ(eval("IsChecklistRunning()"), "0");
    EXPECT_EQ(eval("DoesFileExist('system\\\\zyl.ini', 2)"), "0");
    EXPECT_EQ(eval("AlertBox(7, 'm')"), "None");
}

}  // namespace
