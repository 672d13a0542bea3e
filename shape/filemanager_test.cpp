/*
 * Checks the manager's text files, duplicate rule, mount screen, path joiner and extraction flag
 * with files written to a test folder and scripted screens. Each test sets up its folder before
 * the manager, because the constructor already reads the configuration. Results are read from the
 * lists, the shared globals, the files written and the messages the screens recorded.
 */
#include "shape/filemanager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shape/strlist.h"
#include "shape/testing/filemanager_screens.h"
#include "support/testing/fatal_testing.h"

namespace {

std::vector<std::string> listOf(const fileManager& fm) {
    std::vector<std::string> out;
    for (int i = 0; i < fm.fileCount(); ++i) out.push_back(fm.fileAt(i));
    return out;
}

// Stops at ignoreCount, since the table is not cleared between managers and later slots may still
// hold patterns from an earlier test.
std::vector<std::string> patterns() {
    std::vector<std::string> out;
    for (int i = 0; i < ignoreCount; ++i) out.emplace_back(ignoreTable[i].pattern);
    return out;
}

TEST(FileManagerConfiguration, StoresPatternsWithoutCommentsAndWarnsOfUnknownTags) {
    FileManagerFolder f;
    f.write("system/fileman.txt",
            "// our patterns\r\n"
            "ignore  *.bak   // editor backups\r\n"
            "\r\n"
            "IGNORE\t*.tmp\n"
            "include *.log\n"
            "ignore\n");
    fileManager fm;
    EXPECT_EQ(patterns(), (std::vector<std::string>{"*.bak", "*.tmp", ""}));
    EXPECT_EQ(f.screens.shown("warning: "),
              std::vector<std::string>{"system\\fileman.txt has unknown tag include at line 5"});
}

TEST(FileManagerConfiguration, AnEleventhItemIsRefusedWithItsLineAndEndsTheReading) {
    FileManagerFolder f;
    std::string text = "// header\n";
    for (int i = 0; i < 12; ++i) text += "ignore p" + std::to_string(i) + "\n";
    text += "bogus x\n";
    f.write("system/fileman.txt", text);
    fileManager fm;
    EXPECT_EQ(ignoreCount, 10);
    EXPECT_EQ(f.screens.shown("error: "),
              std::vector<std::string>{"system\\fileman.txt has too many config items at line 12"});
    EXPECT_TRUE(f.screens.shown("warning: ").empty());
}

TEST(FileManagerConfiguration, AnOverlongLineIsCutAndCountsAsOneLine) {
    FileManagerFolder f;
    f.write("system/fileman.txt", "ignore " + std::string(2000, 'x') + "\nunknown\n");
    fileManager fm;
    ASSERT_EQ(ignoreCount, 1);
    // Two cuts apply: the reader keeps 511 characters of the line, "ignore " and 504 x, and the
    // pattern field then keeps 255 of those.
    EXPECT_EQ(std::string(ignoreTable[0].pattern), std::string(255, 'x'));
    EXPECT_EQ(f.screens.shown("warning: "), std::vector<std::string>{"system\\fileman.txt has unknown tag unknown at line 2"});
}

TEST(FileList, UpperCasesSortsWithoutCaseAndKeepsTheFirstOfEachName) {
    FileManagerFolder f;
    f.write("level.lst",
            "  world\\b.txt  \r\n"
            "\r\n"
            "WORLD\\A_x.TXT\n"
            "World\\B.txt\n"
            "data\\c.txt,first\n"
            "data\\C.TXT,second\n"
            "data\\c.txt,third\n");
    fileManager fm;
    fm.readFileList();
    // The second spelling of world\b.txt and the later two of data\c.txt are dropped. The comma
    // text of the first one survives, in upper case.
    EXPECT_EQ(listOf(fm), (std::vector<std::string>{"DATA\\C.TXT,FIRST", "WORLD\\A_X.TXT", "WORLD\\B.TXT"}));
}

// Calls addFileToList directly, which does not change case; the folding seen in the previous test
// comes from readFileList.
TEST(FileList, TheDuplicateRuleComparesNamesWithCase) {
    FileManagerFolder f;
    fileManager fm;
    fm.addFileToList("a.txt");
    fm.addFileToList("A.TXT");
    fm.addFileToList("a.txt,extra");
    EXPECT_EQ(listOf(fm), (std::vector<std::string>{"a.txt", "A.TXT"}));
    // Has to follow the construction of the manager, which resets the build settings.
    podBuildSettings.skipDuplicateCheck = 1;
    fm.addFileToList("a.txt");
    EXPECT_EQ(fm.fileCount(), 3);
}

TEST(FileList, ARawImageTakesItsOpacityMapOfTheSameSize) {
    FileManagerFolder f;
    f.write("art/sky.raw", "12345678");
    f.write("art/sky.opa", "abcdefgh");
    f.write("art/plain.raw", "1234");
    f.write("data/x.raw", "1");
    // Its size differs from that of x.raw, yet nothing fatal happens, because companions are
    // looked up only under art.
    f.write("data/x.opa", "22");
    f.write("level.lst", "art\\sky.raw\nart\\plain.raw\ndata\\x.raw\n");
    fileManager fm;
    fm.readFileList();
    // The map is added right after its image but sorts ahead of it, as .OPA precedes .RAW.
    EXPECT_EQ(listOf(fm), (std::vector<std::string>{"ART\\PLAIN.RAW", "ART\\SKY.OPA", "ART\\SKY.RAW", "DATA\\X.RAW"}));
}

TEST(FileList, AnOpacityMapOfAnotherSizeIsFatal) {
    FileManagerFolder f;
    f.write("art/sky.raw", "12345678");
    f.write("art/sky.opa", "abc");
    f.write("level.lst", "art\\sky.raw\n");
    fileManager fm;
    // The sizes are 8 and 3 bytes. The message is in upper case because the names were raised
    // before the lookup.
    EXPECT_FATAL(fm.readFileList(), "ART\\SKY.OPA is not the same size as ART\\SKY.RAW");
}

TEST(FileList, AMissingListIsFatal) {
    FileManagerFolder f;
    fileManager fm;
    EXPECT_FATAL(fm.readFileList(), "Unable to open read level.lst");
}

TEST(PodIni, ReadsWritesAndRefusesWhatItCannotParse) {
    struct Case {
        const char* text;
        std::vector<std::string> entries;
        const char* fatal;
    };
    // In turn: entries beyond the count are ignored, CR LF ends are accepted, and a count that is
    // no number, a negative count and a count larger than the entries are fatal.
    const Case cases[] = {
        {"0\nstray.pod\n", {}, nullptr},
        {"2\r\nworld\\a.pod\r\nb.pod\r\n", {"world\\a.pod", "b.pod"}, nullptr},
        {"x\na.pod\n", {}, "Error parsing POD.INI"},
        {"-1\n", {}, "Error parsing POD.INI"},
        {"3\na.pod\n", {}, "Error parsing POD.INI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FileManagerFolder f;
        f.write("pod.ini", c.text);
        fileManager fm;
        CStrList list;
        if (c.fatal) {
            EXPECT_FATAL(fm.readPodIni(list), c.fatal);
            continue;
        }
        fm.readPodIni(list);
        ASSERT_EQ(list.count(), static_cast<int>(c.entries.size()));
        for (int i = 0; i < list.count(); ++i) EXPECT_EQ(list.get(i), c.entries[static_cast<std::size_t>(i)]);
        fm.writePodIni(list);
        CStrList again;
        fm.readPodIni(again);
        EXPECT_EQ(again.count(), list.count());
    }
}

TEST(PodIni, AMissingFileLeavesTheListAsItWas) {
    FileManagerFolder f;
    fileManager fm;
    CStrList list;
    // The entry put in beforehand would vanish if readPodIni cleared the list.
    list.add("kept.pod");
    fm.readPodIni(list);
    EXPECT_EQ(list.count(), 1);
}

TEST(MountScreen, TogglingAPodTwiceKeepsTheEntriesAndMovesItLast) {
    FileManagerFolder f;
    f.write("a.pod", "x");
    f.write("b.pod", "x");
    f.write("pod.ini", "2\na.pod\nb.pod\n");
    // Both picks hit a.pod, since toggling changes the mount order but not the order of the rows.
    // The screen is shown a third time, and that answer ends the loop.
    f.screens.picks = {0, 0};
    fileManager fm;
    fm.mountDismountPods();
    ASSERT_EQ(f.screens.pickRows.size(), 3u);
    EXPECT_EQ(f.screens.pickRows[0], (std::vector<std::string>{"a.pod\tMounted", "b.pod\tMounted"}));
    EXPECT_EQ(f.screens.pickRows[1], (std::vector<std::string>{"a.pod\tNot mounted", "b.pod\tMounted"}));
    // The mount order went from a, b to b and then to b, a. The line ends come out as CR LF
    // although writePodIni prints a plain line feed.
    EXPECT_EQ(f.read("pod.ini"), "2\r\nb.pod\r\na.pod\r\n");
    EXPECT_EQ(f.screens.shown("status: ").back(), "Applying changes to POD.INI");
}

TEST(PathJoiner, JoinsOnlyABareNameToAFolder) {
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    };
    const Case cases[] = {
        {"world", "a.txt", "world\\a.txt"},
        {"world", "art\\a.txt", "art\\a.txt"},
        {"", "a.txt", "a.txt"},
        {nullptr, "a.txt", "a.txt"},
    };
    for (const Case& c : cases) {
        char out[256];
        EXPECT_TRUE(joinFolderIfBareName(c.folder, c.name, out));
        EXPECT_STREQ(out, c.joined);
    }
    char out[256];
    // The join needs 200 + 1 + 100 = 301 characters, more than the 255 that fit beside the
    // terminator.
    EXPECT_FALSE(joinFolderIfBareName(std::string(200, 'f').c_str(), std::string(100, 'n').c_str(), out));
    EXPECT_STREQ(out, "");
}

TEST(FileManagerObjects, TheMenuObjectExtractsWithoutAskingAndResetsTheFlag) {
    FileManagerFolder f;
    CZylFileManager fm;
    EXPECT_EQ(fm.askBeforeOverwrite, 1);
    // The pod doesn't exist, so this covers the failing path: the base method returns after its
    // error and the flag is still put back to 0.
    fm.extractPod("missing.pod", 0);
    EXPECT_EQ(fm.unattended, 0);
    EXPECT_EQ(f.screens.shown("error: "), std::vector<std::string>{"Can't mount missing.pod to extract files!"});
}

}  // namespace
