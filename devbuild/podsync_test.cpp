/*
 * Drives synchronizePods through scripted screens and checks the rows offered, the closing
 * message, the copied pods and pod.ini. Each test gets a fresh program folder with a share of two
 * pods, adds the pod.ini, check-out list or ignore entry it needs, and runs one list of picks. The
 * picks are used up in order: a row of the main list opens that pod's actions, the next pick
 * answers there, and the row after the last pod is Go!. Local files are named relative to the
 * program folder, so the tests count on it being the current folder.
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

// Differs from the member time 1500000000 inside the pods, so a copy stamped from its member
// instead of the share's file would fail the time check.
constexpr std::int64_t kShareTime = 1600000000;

// A program folder and a share of pods "a.pod" .. beside it, each holding one member.
struct SyncFolder : FileManagerFolder {
    std::string share = folder / "share";
    // Taken before the constructor body empties the global buffer; the destructor puts it back so
    // the next test is not affected.
    std::string savedShare = versionControlDirectory;
    ~SyncFolder() { std::snprintf(versionControlDirectory, sizeof versionControlDirectory, "%s", savedShare.c_str()); }
    SyncFolder() {
        versionControlDirectory[0] = 0;
        for (const char* name : {"a.pod", "b.pod"}) {
            podtesting::PodContent content;
            content.members = {{std::string("data\\") + name + ".txt", name, 1500000000}};
            write(std::string("share/") + name, "");
            podtesting::writeBytes(share + "/" + name, podtesting::buildPod2(content));
            // Last, because writing the bytes stamps the file with the current time.
            platform::setModificationTime(share + "/" + name, kShareTime);
        }
    }
};

class PodSyncTest : public ::testing::Test {
protected:
    // Declared before fm, so the folder and its screens exist before the manager does and outlive
    // it.
    SyncFolder f;
    CTestFileManager fm;
    // Runs the screen: the folder entry, then the picks given.
    void run(std::vector<int> picks) {
        f.screens.entries = {f.share};
        f.screens.picks.assign(picks.begin(), picks.end());
        fm.synchronizePods(f.share.c_str());
    }
    // at(0) throws when no list was shown, which fails the test instead of reading past the end.
    std::vector<std::string> mainRows() const { return f.screens.pickRows.at(0); }
};

TEST_F(PodSyncTest, RowsShowRecommendationsHoldersAndIgnoredPods) {
    f.write("share/checkout.txt", "b.pod = alice\n");
    fm.setVersionControlDirectory(f.share.c_str());
    ignoreCount = 1;
    // Matches a.pod in spite of the capital and leaves b.pod alone, so the two rows show both
    // outcomes.
    std::snprintf(ignoreTable[0].pattern, sizeof ignoreTable[0].pattern, "%s", "A.*");
    run({0, -1});  // a.pod's actions, Esc, then Esc on the main list
    // Reset before the checks, as an ASSERT that fails leaves the test at once and would carry the
    // entry into the next one.
    ignoreCount = 0;
    EXPECT_EQ(mainRows(), (std::vector<std::string>{"a.pod\tIgnoring this pod\tSkip",
                                                    "b.pod\tYou don't have this pod\tCopy & Mount\tChecked out by alice",
                                                    "Go!"}));
    const std::vector<std::string> titles = f.screens.shown("pick: ");
    // The main list, a.pod's actions, and the main list again after Esc; titles[1] is the action
    // list.
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_NE(titles[1].find("Your are ignoring this file in system\\fileman.txt.\n"), std::string::npos);
    EXPECT_NE(titles[1].find("1 files don't exist locally\n"), std::string::npos) << titles[1];
    EXPECT_FALSE(std::filesystem::exists("pod.ini"));
}

TEST_F(PodSyncTest, WithoutMountManagementNoMountActionsAreOffered) {
    fm.manageMounts = 0;
    f.write("pod.ini", "1\nold.pod\n");
    run({0, -1, 1, -1});  // the action lists of both pods, then Esc
    // Main lists and action lists alternate: 0 main, 1 a.pod, 2 main, 3 b.pod, 4 main. The odd
    // ones are the action lists.
    for (std::size_t i = 1; i < f.screens.pickRows.size(); i += 2)
        for (const std::string& row : f.screens.pickRows[i])
            for (const char* mountAction : {"Copy & Mount", "Dismount", "Dismount & Delete"})
                EXPECT_NE(row, mountAction);
    // Two pods and Go!; a row for old.pod would make it four.
    EXPECT_EQ(mainRows().size(), 3u);  // pod.ini was not read for the screen
}

TEST_F(PodSyncTest, AllSkipChangesNothing) {
    run({0, 0, 1, 0, 2});  // Skip for both, then Go!
    EXPECT_EQ(f.screens.shown("message: "), std::vector<std::string>{"PODs not changed."});
    EXPECT_FALSE(std::filesystem::exists("a.pod"));
    EXPECT_FALSE(std::filesystem::exists("pod.ini"));
}

TEST_F(PodSyncTest, CopiedPodsAreReadOnlyWithTheNetworkTimeAndNoMountIsLost) {
    fm.setVersionControlDirectory(f.share.c_str());
    fm.manageMounts = 0;
    f.write("pod.ini", "2\nold.pod\nother.pod\n");
    run({2});  // Go! with the recommended Copy & Mount for both
    for (const char* name : {"a.pod", "b.pod"}) {
        EXPECT_EQ(f.read(name), f.read(std::string("share/") + name));
        platform::FileStatus st;
        ASSERT_TRUE(platform::fileStatus(name, st));
        EXPECT_TRUE(st.readOnly);
        EXPECT_EQ(st.modificationTime, kShareTime);
    }
    // The count becomes 2 + 2 = 4, the old entries keep their places ahead of the new ones, and
    // the line ends turn from LF to CR LF.
    EXPECT_EQ(f.read("pod.ini"), "4\r\nold.pod\r\nother.pod\r\na.pod\r\nb.pod\r\n");
    EXPECT_EQ(f.screens.shown("message: "),
              std::vector<std::string>{"2 pods copied\n2 pods mounted\nPOD.INI re-written\nTo apply these changes, you "
                                       "should restart the application."});
}

TEST_F(PodSyncTest, MountedPodsMissingFromTheFolderCanBeDismounted) {
    f.write("pod.ini", "2\na.pod\ngone.pod\n");
    f.write("gone.pod", "x");
    run({2, 2, 3});  // gone.pod's actions: Skip, Dismount, Dismount & Delete -> the last; then Go!
    EXPECT_EQ(f.screens.pickRows.at(1), (std::vector<std::string>{"Skip", "Dismount", "Dismount & Delete"}));
    EXPECT_NE(f.screens.shown("pick: ").at(1).find("gone.pod is mounted, but "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("gone.pod"));
    // Still two entries: gone.pod leaves, and b.pod comes in through its recommended action, which
    // no pick changed.
    EXPECT_EQ(f.read("pod.ini"), "2\r\na.pod\r\nb.pod\r\n");
}

}  // namespace
