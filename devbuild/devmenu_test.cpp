/*
 * Runs the developer menu's pod commands on real files in a folder of their own, with the answers
 * to the screens scripted. A test queues row numbers in picks and replies in yesNo, in the order
 * the questions will come, then sends a key through runDeveloperCommand. Checked afterwards is
 * what remains: pod.ini, the share's checkout.txt, the pods, the loose files and the log of the
 * screens. Several tests begin with checkOutAndExtract, which leaves a.pod held by tester,
 * extracted and dismounted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "devbuild/devfilemanager.h"
#include "devbuild/testing/test_file_manager.h"
#include "devbuild/versioncontrol.h"
#include "engine/testing/podbuilder.h"
#include "platform/files.h"
#include "shape/testing/filemanager_screens.h"

namespace {

constexpr std::int32_t kMemberTime = 1500000000;

// A program folder with a share beside it holding "a.pod" (two members) read-only; the
// keyboard stays out of the tests and the retries do not wait.
struct PodShare : FileManagerFolder {
    std::string share = folder / "share";
    // These two copy the globals before the constructor body runs; the destructor puts them back,
    // since the fixture changes both for the whole program.
    int savedWait = shareRetryMilliseconds;
    std::string savedShare = versionControlDirectory;
    PodShare() {
        shareRetryMilliseconds = 0;
        podtesting::PodContent content;
        content.members = {{"data\\one.txt", "first", kMemberTime}, {"data\\two.txt", "second", kMemberTime}};
        write("share/a.pod", "");
        podtesting::writeBytes(share + "/a.pod", podtesting::buildPod2(content));
        platform::setModificationTime(share + "/a.pod", 1600000000);
        ::chmod((share + "/a.pod").c_str(), 0444);
    }
    ~PodShare() {
        shareRetryMilliseconds = savedWait;
        std::snprintf(versionControlDirectory, sizeof versionControlDirectory, "%s", savedShare.c_str());
    }
};


class PodWorkflowTest : public ::testing::Test {
protected:
    // Declared before fm, so the folder and its screens outlive the manager that uses them.
    PodShare f;
    CTestFileManager fm;
    void SetUp() override { fm.setVersionControlDirectory(f.share.c_str()); }
    // Checks a.pod out and extracts it.
    void checkOutAndExtract() {
        f.screens.picks = {0};
        f.screens.yesNo = {true};
        // A failed ASSERT leaves just this helper, and the calling test goes on.
        ASSERT_TRUE(fm.runDeveloperCommand('o'));
        ASSERT_EQ(f.read("share/checkout.txt"), "a.pod = tester\n");
        // Later checks then see just the questions asked after this point.
        f.screens.log.clear();
        f.screens.pickRows.clear();
        f.screens.pickStarts.clear();
    }
};

TEST_F(PodWorkflowTest, CheckOutWritesTheResponseFileExtractsAndDismounts) {
    // The list names the pod in capitals, so its removal shows that the match ignores case; the
    // count falls from 2 to 1.
    f.write("pod.ini", "2\nb.pod\nA.POD\n");
    checkOutAndExtract();
    EXPECT_EQ(f.read("a.txt"), "podFilename:a.pod\r\nvolumeName:Test volume\r\ndata\\one.txt\r\ndata\\two.txt\r\n");
    EXPECT_EQ(f.read("data/one.txt"), "first");
    EXPECT_EQ(f.read("pod.ini"), "1\r\nb.pod\r\n");
    struct stat st;
    ASSERT_EQ(::stat("a.pod", &st), 0);
    // The share's pod is mode 0444, so the write bit shows that the local copy was made writable.
    EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST_F(PodWorkflowTest, ARefusedCheckOutStillWritesTheResponseFile) {
    f.write("a.pod", "my writable copy");
    f.screens.picks = {0, 2};  // the pod, then No to replacing the writable copy
    EXPECT_TRUE(fm.runDeveloperCommand('O'));
    EXPECT_EQ(f.read("a.pod"), "my writable copy");
    EXPECT_TRUE(std::filesystem::exists("a.txt"));
    // No check-out was noted: the list may be absent or empty.
    EXPECT_FALSE(std::filesystem::exists(f.share + "/checkout.txt") && !f.read("share/checkout.txt").empty());
}

TEST_F(PodWorkflowTest, InSyncPodsGoStraightOnAndOutOfSyncOnesAsk) {
    checkOutAndExtract();
    EXPECT_TRUE(fm.checkPodInSync("a.pod"));
    EXPECT_TRUE(f.screens.pickRows.empty());
    // Eight bytes where the pod has the six of "second", so the size alone puts it out of sync.
    f.write("data/two.txt", "changed!");
    EXPECT_FALSE(fm.checkPodInSync("a.pod"));  // Esc
    ASSERT_EQ(f.screens.pickRows.size(), 1u);
    EXPECT_EQ(f.screens.pickRows[0], (std::vector<std::string>{"That's OK, check it in anyway.",
                                                               "Oops.  Don't check the POD in.",
                                                               "Show local file differences."}));
    EXPECT_EQ(f.screens.pickStarts[0], 1);
    f.screens.picks = {0};
    EXPECT_TRUE(fm.checkPodInSync("a.pod"));
}

// Covers the three rows and Esc (-1) for a dismounted pod. Just choice 0 makes the code write
// pod.ini, so that case alone expects \r\n and a.pod; the others find the test's own text with \n.
TEST_F(PodWorkflowTest, CheckInChoicesDecideTheLocalFilesAndTheMountList) {
    struct Case {
        int choice;
        bool filesKept;
        const char* podIni;
    } cases[] = {
        {2, true, "1\nb.pod\n"},
        {-1, true, "1\nb.pod\n"},
        {1, false, "1\nb.pod\n"},
        {0, false, "2\r\nb.pod\r\na.pod\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        // The cases share one folder, so the last one's check-out, files and pod are cleared
        // first.
        f.write("share/checkout.txt", "");
        std::filesystem::remove_all("data");
        if (std::filesystem::exists("a.pod")) std::filesystem::permissions("a.pod", std::filesystem::perms::owner_write,
                                                                           std::filesystem::perm_options::add);
        std::filesystem::remove("a.pod");
        f.write("pod.ini", "1\nb.pod\n");
        checkOutAndExtract();
        platform::setModificationTime("a.pod", 1600000100 + 10 * c.choice);  // the rebuilt pod is newer
        f.screens.picks = {0, c.choice};  // the pod to check in, then what to do with the files
        f.screens.yesNo = {false, false};  // no rebuild, not kept checked out
        EXPECT_TRUE(fm.runDeveloperCommand('I'));
        EXPECT_EQ(f.read("share/checkout.txt"), "");
        EXPECT_EQ(std::filesystem::exists("data/one.txt"), c.filesKept);
        EXPECT_EQ(f.read("pod.ini"), c.podIni);
        EXPECT_EQ(f.screens.shown("pick: ").back(), "a.pod checked in");
    }
}

TEST_F(PodWorkflowTest, UndoingAnotherUsersPodChangesNothing) {
    f.write("share/checkout.txt", "a.pod = alice\n");
    f.write("a.pod", "local");
    f.screens.picks = {0};
    EXPECT_TRUE(fm.runDeveloperCommand('u'));
    EXPECT_EQ(f.screens.shown("message: "), std::vector<std::string>{"You currently don't have any files checked out."});
    // Given by name, since the menu key passes none and ends at the empty list before this
    // message.
    fm.undoPodCheckOut(f.share.c_str(), "a.pod");
    EXPECT_EQ(f.screens.shown("message: ").back(), "You do not currently have a.pod checked out");
    EXPECT_EQ(f.read("share/checkout.txt"), "a.pod = alice\n");
    EXPECT_EQ(f.read("a.pod"), "local");
}

TEST_F(PodWorkflowTest, UndoRestoresTheNetworkPodAndAsksAboutTheFiles) {
    checkOutAndExtract();
    f.write("pod.ini", "1\na.pod\n");  // mounted again since
    // This text is no pod, so the deletion below works only because the network copy is back
    // before the member names are read.
    f.write("a.pod", "edited");
    f.screens.picks = {0};
    f.screens.yesNo = {true};  // delete the local files
    EXPECT_TRUE(fm.runDeveloperCommand('U'));
    EXPECT_EQ(f.read("share/checkout.txt"), "");
    EXPECT_EQ(f.read("a.pod"), f.read("share/a.pod"));
    EXPECT_FALSE(std::filesystem::exists("data/one.txt"));
    EXPECT_EQ(f.screens.shown("yesno: "), std::vector<std::string>{"Delete local files?"});
}

// Keys in both cases end at the same message. Z is accepted and shows nothing, and 27 (Esc) is the
// one that returns false.
TEST(DeveloperMenu, VersionControlKeysNeedAShare) {
    FileManagerFolder f;
    CTestFileManager fm;
    fm.setVersionControlDirectory("");
    for (int key : {'G', 'o', 'I', 'u'}) {
        f.screens.log.clear();
        EXPECT_TRUE(fm.runDeveloperCommand(key));
        EXPECT_EQ(f.screens.log, std::vector<std::string>{"error: versionControlDirectory not set!"}) << char(key);
    }
    f.screens.log.clear();
    EXPECT_TRUE(fm.runDeveloperCommand('Z'));
    EXPECT_TRUE(f.screens.log.empty());
    EXPECT_FALSE(fm.runDeveloperCommand(27));
}

}  // namespace
