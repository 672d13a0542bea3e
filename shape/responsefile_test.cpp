/*
 * Runs the response-file reader and the build options screen on real files in a work folder, with
 * scripted answers in place of a user. Each test sets up its folder first, writes the inputs, then
 * calls fileManager and checks the member list, the built POD, the recorded screens or the global
 * podBuildSettings. A script lists picked rows, typed texts and numbers in the order they are
 * asked for; once the picks run out, the options screen counts as cancelled.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/podfile.h"
#include "engine/testing/podbuilder.h"
#include "shape/filemanager.h"
#include "shape/testing/filemanager_screens.h"

namespace {

// With both names in the list no screen may appear, hence the empty "pick: " record. a.txt is
// listed twice and must give three entries, which holds only while the duplicate check is skipped.
TEST(ResponseFile, AnUnattendedBuildWritesAPod3WithoutAuditAndKeepsDuplicates) {
    FileManagerFolder f;
    f.write("a.txt", "alpha");
    f.write("world/b.txt", "beta");
    f.write("list.txt",
            "// made by hand\r\n"
            "podFilename: out\\made.pod   // the target\r\n"
            "volumeName:Made volume\r\n"
            "a.txt\r\n"
            "  world\\b.txt  \r\n"
            "a.txt\r\n");
    fileManager fm;
    fm.buildFromResponseFile("list.txt", 0, 1);
    EXPECT_EQ(f.read("level.lst"), "a.txt\r\nworld\\b.txt\r\na.txt\r\n");
    EXPECT_TRUE(f.screens.shown("error: ").empty());
    EXPECT_TRUE(f.screens.shown("pick: ").empty());
    CPodFile pod;
    ASSERT_EQ(pod.openPodFile("out\\made.pod"), 1);
    EXPECT_EQ(pod.version, kPodVersion3);
    EXPECT_EQ(pod.auditCount, 0);
    EXPECT_EQ(pod.entryCount, 3);
    EXPECT_STREQ(pod.volumeName, "Made volume");
    EXPECT_EQ(pod.verifyCRC(), 1);
    EXPECT_EQ(podBuildSettings.skipDuplicateCheck, 0);  // reset after the build
}

TEST(ResponseFile, AnUnknownTagIsWarnedWithItsLineAndDropped) {
    FileManagerFolder f;
    f.write("list.txt", "a.txt\n\ncolour: blue\nC:\\drive.txt\n");
    fileManager fm;
    fm.buildFromResponseFile("list.txt", 0, 1);
    EXPECT_EQ(f.screens.shown("warning: "),
              (std::vector<std::string>{"Ignoring unknown tag 'colour' in response file on line 3",
                                        "Ignoring unknown tag 'C' in response file on line 4"}));
    EXPECT_EQ(f.read("level.lst"), "a.txt\r\n");
}

TEST(ResponseFile, AMissingFileIsReportedAndAnOverlongLineIsCut) {
    FileManagerFolder f;
    fileManager fm;
    fm.buildFromResponseFile("none.txt", 0, 1);
    EXPECT_EQ(f.screens.shown("error: "), std::vector<std::string>{"Unable to open response file!"});
    // The 2489 characters past the limit must be dropped, not read as further lines, so b.txt
    // comes directly after the 511 kept.
    f.write("long.txt", std::string(3000, 'x') + "\nb.txt\n");
    fm.buildFromResponseFile("long.txt", 0, 1);
    EXPECT_EQ(f.read("level.lst"), std::string(511, 'x') + "\r\nb.txt\r\n");
}

TEST(ResponseFile, APodFilenameOfAnExistingPodTakesItsOptions) {
    FileManagerFolder f;
    podtesting::PodContent content;
    content.members = {{"A.TXT", "a", 1400000000}};
    content.revision = 2004;
    content.mountPriority = 12;
    content.dependencies = {"system\\startup.pod", "aircraft\\accommon.pod"};
    const podtesting::Bytes bytes = podtesting::buildPod3(content);
    f.write("old.pod", std::string(bytes.begin(), bytes.end()));
    f.write("list.txt", "podFilename:old.pod\na.txt\n");
    fileManager fm;
    // Nothing is built here, so the options taken from old.pod are still in the settings to be
    // checked.
    fm.buildFromResponseFile("list.txt", 0, 0);  // no volume: the options screen, cancelled
    EXPECT_EQ(podBuildSettings.revision, 2005);
    EXPECT_EQ(podBuildSettings.mountPriority, 12);
    EXPECT_EQ(podBuildSettings.podVersion, kPodVersion3);
    EXPECT_STREQ(podBuildSettings.volumeName, "Test volume");
    EXPECT_STREQ(podBuildSettings.company, "Test company");
    ASSERT_EQ(podBuildSettings.dependencyCount, 2);
    EXPECT_STREQ(podBuildSettings.dependencies[1], "aircraft\\accommon.pod");

    // No new.pod exists, so there is nothing to copy. The default revision 1000 and the empty
    // dependency list show that the second run started from reset settings.
    f.write("list.txt", "podFilename:new.pod\na.txt\n");
    fm.buildFromResponseFile("list.txt", 0, 0);
    EXPECT_STREQ(podBuildSettings.podFileName, "new.pod");
    EXPECT_EQ(podBuildSettings.revision, 1000);
    EXPECT_EQ(podBuildSettings.dependencyCount, 0);
}

TEST(ResponseFile, ADuplicateDependencyIsFatal) {
    FileManagerFolder f;
    podtesting::PodContent content;
    content.members = {{"A.TXT", "a", 1400000000}};
    // The two names differ only in case, which is enough to count as a duplicate.
    content.dependencies = {"a.pod", "A.POD"};
    const podtesting::Bytes bytes = podtesting::buildPod3(content);
    f.write("old.pod", std::string(bytes.begin(), bytes.end()));
    fileManager fm;
    char error[256];
    EXPECT_FATAL(fm.copyBuildOptions("old.pod", error, sizeof error),
                 "Duplicate POD dependency");
}

TEST(BuildOptions, APod2GreysTheHeaderRowsAndSwitchingEnablesThem) {
    FileManagerFolder f;
    f.write("a.txt", "a");
    f.write("level.lst", "a.txt\n");
    // Row 3 switches the version. The second screen then shows the changed rows and starts on row
    // 3 again.
    f.screens.picks = {3};
    fileManager fm;
    EXPECT_FALSE(fm.editBuildOptions());
    ASSERT_EQ(f.screens.pickRows.size(), 2u);
    EXPECT_EQ(f.screens.pickRows[0][3], "POD version to build\tPOD2");
    EXPECT_EQ(f.screens.pickRows[0][4], "Revision\t1.000");
    // Row 0 is off in both lists because no POD filename has been set.
    const std::vector<bool> pod2 = {false, true, true, true, false, false, false, false, false, true, true};
    const std::vector<bool> pod3 = {false, true, true, true, true, true, true, true, true, true, true};
    EXPECT_EQ(f.screens.pickEnabled[0], pod2);
    EXPECT_EQ(f.screens.pickEnabled[1], pod3);
    EXPECT_EQ(f.screens.pickStarts[1], 3);
}

TEST(BuildOptions, ARevisionKeepsThreeDecimalsAtMost) {
    FileManagerFolder f;
    f.write("a.txt", "a");
    f.write("level.lst", "a.txt\n");
    fileManager fm;
    // The revision row can be picked only for a POD3.
    podBuildSettings.podVersion = kPodVersion3;
    f.screens.picks = {4, 4};
    // The first pick takes 1.5. The second refuses 2.0001 and asks again, and the empty answer
    // cancels, so 1500 stays.
    f.screens.numbers = {1.5, 2.0001, std::nullopt};
    EXPECT_FALSE(fm.editBuildOptions());
    EXPECT_EQ(podBuildSettings.revision, 1500);
    EXPECT_EQ(f.screens.pickRows[1][4], "Revision\t1.500");
    EXPECT_EQ(f.screens.shown("error: "),
              std::vector<std::string>{"Please enter a valid revision number.  Maximum of 3 decimal places."});
}

TEST(BuildOptions, GoForItBuildsWithTheChosenNameAndAuditMode) {
    FileManagerFolder f;
    f.write("a.txt", "a");
    f.write("list.txt", "a.txt\n");
    // filename, then "Copy build options" answered No, audit cycled to Discard old, go
    f.screens.picks = {1, 9, 0};
    // "made" answers the filename row. The volume row is never picked, so the build gets no volume
    // name, and the second text supplies the one found in the POD.
    f.screens.entries = {std::string("made"), std::string("Volume")};
    fileManager fm;
    // Unattended is asked for, but the list names neither POD nor volume, so the screen still
    // opens.
    fm.buildFromResponseFile("list.txt", 0, 1);
    EXPECT_EQ(f.screens.pickRows[0][0], "Go for it!");
    EXPECT_FALSE(f.screens.pickEnabled[0][0]);
    EXPECT_TRUE(f.screens.pickEnabled[1][0]);
    EXPECT_EQ(f.screens.pickRows[2][9], "Audit trail\tDiscard old");
    CPodFile pod;
    ASSERT_EQ(pod.openPodFile("made.pod"), 1);
    EXPECT_EQ(pod.version, kPodVersion2);
    EXPECT_STREQ(pod.volumeName, "Volume");
}

TEST(BuildOptions, MissingFilesStopBeforeTheScreen) {
    FileManagerFolder f;
    f.write("level.lst", "gone.txt\n");
    fileManager fm;
    EXPECT_FALSE(fm.editBuildOptions());
    // The missing-files list is the one and only pick, so the options menu was never shown.
    EXPECT_EQ(f.screens.shown("pick: "), std::vector<std::string>{"The following files don't exist on the hard disk"});
}

}  // namespace
