/*
 * Exercises the pattern functions, the finder, the path helpers and the file operations by
 * comparing their results with literal values. Text-only tests call the functions directly. Tests
 * that touch the disk run on a fixture which makes a temporary folder the current one, so relative
 * paths in the test and in the code under test name the same files. They write files through the
 * fixture, call the function, then read back its result, error text and what lies on disk.
 */
#include "engine/filefuncs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"
#include "support/filelookup.h"
#include "support/testing/fatal_testing.h"

namespace {

// Asks for index 0, 1, 2 and so on until the expansion returns false, so it ends only if an index
// past the last entry is refused.
std::vector<std::string> patternsOf(const char* searchSpec) {
    std::vector<std::string> out;
    std::string pattern;
    for (int i = 0; expandPatternList(searchSpec, i, pattern); ++i) out.push_back(pattern);
    return out;
}

TEST(SearchSearchSpec, ExpandsEntriesByTheirGroups) {
    struct Case {
        const char* searchSpec;
        std::vector<std::string> patterns;
    };
    const Case cases[] = {
        {"C:\\PODS\\*.pod, *.epd; *.txt", {"C:\\PODS\\*.pod", "C:\\PODS\\*.epd", "*.txt"}},
        {"data\\a\\*.x, sub\\*.y", {"data\\a\\*.x", "data\\a\\sub\\*.y"}},
        {"C:\\data\\*.x, \\other\\*.y", {"C:\\data\\*.x", "C:\\other\\*.y"}},
        {"data\\*.x, D:\\e\\*.y, \\\\srv\\s\\*.z", {"data\\*.x", "D:\\e\\*.y", "\\\\srv\\s\\*.z"}},
        {" ;  , a.txt ,, b.txt ;", {"a.txt", "b.txt"}},
        {"x\\*.a; y\\*.b, *.c", {"x\\*.a", "y\\*.b", "y\\*.c"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(patternsOf(c.searchSpec), c.patterns) << c.searchSpec;
    // The old text shows that a refused index empties the output instead of leaving it untouched.
    std::string pattern = "stale";
    EXPECT_FALSE(expandPatternList("a;b", -1, pattern));
    EXPECT_TRUE(pattern.empty());
}

TEST(SearchSearchSpec, NextListItemGivesEntryAndSeparator) {
    std::string entry;
    // 'x' is never a separator, so a reader that failed to write the output would be noticed.
    char separator = 'x';
    const char* rest = nextListItem("  a b ;c", entry, separator);
    EXPECT_EQ(entry, "a b");
    EXPECT_EQ(separator, ';');
    // The last entry still returns a non-null rest, with separator 0. Only the call after it gives
    // null, so a loop must use the entry before it asks again.
    rest = nextListItem(rest, entry, separator);
    EXPECT_EQ(entry, "c");
    EXPECT_EQ(separator, 0);
    EXPECT_EQ(nextListItem(rest, entry, separator), nullptr);
}

TEST(WildcardMatch, MatchesRunsSingleCharactersAndIgnoresCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool dosStyle;
        bool matches;
    };
    // A pattern has to cover the whole name, hence "*.pod" fails on "a.pod.bak". In "*x*y" against
    // "axxby" the stars take "a" and "xb". A star also runs across '\', and "*.*" takes a name
    // without a dot only in the directory-search form.
    const Case cases[] = {
        {"*.pod", "AIRCRAFT.POD", false, true},
        {"*.pod", "a.pod.bak", false, false},
        {"a?c", "abc", false, true},
        {"a?c", "ac", false, false},
        {"*x*y", "axxby", false, true},
        {"art\\*.pbm", "ART\\sub\\p.PBM", false, true},
        {"*.*", "README", true, true},
        {"*.*", "README", false, false},
        {"read*.*", "readme", true, true},
        {"", "", false, true},
        {"*", "", false, true},
        {"abc", "ab", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcardMatch(c.pattern, c.name, c.dosStyle), c.matches) << c.pattern << " / " << c.name;
}

class InProgramFolder : public ::testing::Test {
protected:
    TempFolder dir;
    // Must stay declared after dir: its initializer reads dir.path(), and reverse destruction ends
    // it before the folder object.
    ScopedCurrentFolder current{dir.path()};
};

using FileFinder = InProgramFolder;

TEST_F(FileFinder, WalksEachPatternOfTheSearchSpecInTurn) {
    dir.write("Data/b.pod", "12");
    dir.write("Data/a.POD", "1");
    dir.write("Data/c.txt", "123");
    dir.write("data2/z.txt", "");
    CFileFinder finder;
    std::vector<std::string> found;
    for (bool more = finder.start("DATA\\*.pod; data2\\*.TXT, ..\\*.txt"); more; more = finder.open())
        found.push_back(finder.foundName);
    // b.pod was written first, yet a.POD is expected first: matches of one pattern come in name
    // order, and patterns in list order.
    EXPECT_EQ(found, (std::vector<std::string>{"a.POD", "b.pod", "z.txt"}));
    EXPECT_EQ(finder.patternIndex, -1);
}

TEST_F(FileFinder, ConvertsSizeTimeAndAttributes) {
    dir.write("f.bin", "12345");
    std::filesystem::create_directory("Folder");
    // The file clock may count from another epoch, so the Unix seconds go through the system
    // clock's type before they are set.
    std::filesystem::last_write_time("f.bin", std::filesystem::file_time_type::clock::from_sys(
                                                  std::chrono::sys_seconds(std::chrono::seconds(1234567890))));
    std::filesystem::permissions("f.bin", std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    CFileFinder finder;
    ASSERT_TRUE(finder.start("F.BIN"));
    EXPECT_EQ(finder.size, 5);
    EXPECT_EQ(finder.time, 1234567890);
    // Compares the whole mask, 1 | 8 = 9, so a stray hidden or folder bit fails too.
    EXPECT_EQ(finder.attributes, kFileArchive | kFileReadOnly);
    EXPECT_EQ(getFileAttributes("", "folder"), kFileFolder);
    EXPECT_EQ(getFileAttributes("", "missing"), -1);
}

TEST_F(FileFinder, OpenWithoutASearchIsFatal) {
    CFileFinder finder;
    EXPECT_FATAL(finder.open(), "CFileFinder::open - search not opened!");
}

TEST_F(FileFinder, LogsEachSearchWhenAsked) {
    dir.write("a.txt", "");
    CFileFinder finder;
    finder.logSearches = true;
    // One call to start moves on from the pattern without a match to the next, which is why the
    // log holds two searches and a single error line.
    finder.start("none\\*.x;*.txt");
    EXPECT_EQ(dir.read("python.log"),
              "Searching with wildcard none\\*.x\r\n"
              "FindFirstFile returned error string: No such file or directory\r\n"
              "Searching with wildcard *.txt\r\n");
}

TEST(PathParts, SplitAndMakePath) {
    char drive[kMaxDrive], folder[kMaxDir], name[kMaxFileName], extension[kMaxExtension];
    splitPath("C:\\A\\B.D\\name.tar.gz", drive, folder, name, extension);
    EXPECT_STREQ(drive, "C:");
    EXPECT_STREQ(folder, "\\A\\B.D\\");
    EXPECT_STREQ(name, "name.tar");
    EXPECT_STREQ(extension, ".gz");
    // The only dot stands before the last separator, so it belongs to the folder. The buffers
    // still hold the first split, which shows that absent parts are written as empty text.
    splitPath("dir.x\\noext", drive, folder, name, extension);
    EXPECT_STREQ(drive, "");
    EXPECT_STREQ(folder, "dir.x\\");
    EXPECT_STREQ(name, "noext");
    EXPECT_STREQ(extension, "");

    char out[kMaxPath];
    // Nothing is put between drive and folder, so "C:" and "data" give the drive-relative
    // "C:data\".
    makePath(out, "C:", "data", "file", "txt");
    EXPECT_STREQ(out, "C:data\\file.txt");
    // A '/' counts as an ending separator, so no '\' is added after it.
    makePath(out, nullptr, "data/", "file", ".txt");
    EXPECT_STREQ(out, "data/file.txt");
    makePath(out, "", "", "file", "");
    EXPECT_STREQ(out, "file");
}

TEST(PathParts, FolderOfPathEndsWithABackslash) {
    struct Case {
        const char* path;
        const char* folder;
    };
    // A bare drive gains a '\', while a separator already in the path is kept as it is, even '/'.
    const Case cases[] = {{"art\\sub\\x.pbm", "art\\sub\\"}, {"x.pbm", ""}, {"C:x.pbm", "C:\\"}, {"a/b", "a/"}};
    char out[kMaxPath];
    for (const Case& c : cases) {
        folderOfPath(c.path, out);
        EXPECT_STREQ(out, c.folder) << c.path;
    }
}

TEST(PathParts, ReplaceAndCompareExtensions) {
    char path[16] = "art\\a.b\\x.raw";
    replaceExtension(path, "act");
    EXPECT_STREQ(path, "art\\a.b\\x.act");
    // The stem "art\a.b\x" takes 9 of the 15 usable characters, which leaves room for ".OPACI" and
    // the ending zero.
    replaceExtension(path, ".OPACITY");
    EXPECT_STREQ(path, "art\\a.b\\x.OPACI");  // cut to the buffer

    EXPECT_EQ(compareExtensions(".POD", "pod"), 0);
    EXPECT_EQ(compareExtensions("pod", ".pod"), 0);
    EXPECT_LT(compareExtensions("epd", "pod"), 0);
    EXPECT_NE(compareExtensions("..pod", "pod"), 0);  // only one dot is dropped
}

using FullPath = InProgramFolder;

TEST_F(FullPath, NamesTheFileAsItLiesOnDiskOrCopiesAnUnsafePath) {
    dir.write("System/Zyl.ini", "");
    char out[kMaxPath];
    // The leading ".\" disappears, '/' becomes '\', and the spelling comes from the disk rather
    // than the argument.
    EXPECT_EQ(fullPathOrCopy(out, ".\\SYSTEM/zyl.INI"), 1);
    EXPECT_STREQ(out, "System\\Zyl.ini");
    EXPECT_EQ(fullPathOrCopy(out, "..\\x"), 0);
    EXPECT_STREQ(out, "..\\x");
}

using FileOperations = InProgramFolder;

TEST_F(FileOperations, CreateFoldersMakesEveryLevel) {
    EXPECT_EQ(createFolders("a\\b/c"), 1);
    EXPECT_TRUE(std::filesystem::is_directory("a/b/c"));
    // 0 also covers a folder that already exists, so a caller can't read it as a failure.
    EXPECT_EQ(createFolders("a\\b\\c"), 0);  // nothing left to create
    EXPECT_EQ(createFolders("..\\escape"), 0);
    EXPECT_FALSE(std::filesystem::exists("../escape"));
}

TEST_F(FileOperations, DeleteFileAndSetTime) {
    dir.write("Old.txt", "x");
    EXPECT_EQ(setFileModTime("old.TXT", 1000000000), 1);
    EXPECT_EQ(std::chrono::time_point_cast<std::chrono::seconds>(
                  std::filesystem::file_time_type::clock::to_sys(std::filesystem::last_write_time("Old.txt")))
                  .time_since_epoch()
                  .count(),
              1000000000);
    EXPECT_EQ(deleteFile("OLD.txt"), 1);
    EXPECT_EQ(deleteFile("OLD.txt"), 0);
}

using CopyFile = InProgramFolder;

// Fills a source record from a file on disk. EXPECT is used since ASSERT can't return from a
// function that has a result; a failed lookup is recorded and the test goes on.
SFileInfo diskInfo(const char* path) {
    SFileInfo info{};
    std::snprintf(info.name, sizeof info.name, "%s", path);
    EXPECT_TRUE(diskFileInfoHook(info)) << path;
    return info;
}

TEST_F(CopyFile, CopiesBytesAndTime) {
    std::string big(300000, 0);
    // Multiplying by 7 gives a sequence that repeats only after 256 bytes, so most lost or shifted
    // blocks show up in the comparison.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    dir.write("src.bin", big);
    setFileModTime("src.bin", 1100000000);
    char error[256] = "stale";
    // The failing copy runs first, so the later empty text proves that success clears an earlier
    // error.
    EXPECT_EQ(copyFileWithTime(diskInfo("src.bin"), "out\\..\\x", error, sizeof error), -2);
    EXPECT_STREQ(error, "Error creating out\\..\\x");
    EXPECT_EQ(copyFileWithTime(diskInfo("src.bin"), "dst.bin", error, sizeof error), 1);
    EXPECT_STREQ(error, "");
    EXPECT_EQ(dir.read("dst.bin"), big);
    EXPECT_EQ(diskInfo("dst.bin").time, 1100000000);
}

TEST_F(CopyFile, CopiesAPodMemberFromItsOffset) {
    dir.write("arch.pod", "headerMEMBERtail");
    SFileInfo member{};
    std::snprintf(member.path, sizeof member.path, "arch.pod");
    // "header" is 6 bytes long, so offset 6 and size 6 select exactly "MEMBER"; neither neighbour
    // may be copied.
    member.offset = 6;
    member.size = 6;
    member.time = 1200000000;
    char error[256];
    EXPECT_EQ(copyFileWithTime(member, "m.txt", error, sizeof error), 1);
    EXPECT_EQ(dir.read("m.txt"), "MEMBER");
}

TEST_F(CopyFile, ShortSourceRemovesTheDestination) {
    dir.write("short.bin", "abc");
    SFileInfo info = diskInfo("short.bin");
    // The record claims 10 bytes where the file has 3, so reading runs dry after the destination
    // has been started.
    info.size = 10;
    char error[256];
    EXPECT_EQ(copyFileWithTime(info, "dst.bin", error, sizeof error), -3);
    EXPECT_STREQ(error, "Error reading short.bin");
    EXPECT_FALSE(std::filesystem::exists("dst.bin"));
    // Only path changes here; the error then names gone.bin, which shows that path, not name, is
    // what gets opened.
    std::snprintf(info.path, sizeof info.path, "gone.bin");
    EXPECT_EQ(copyFileWithTime(info, "dst.bin", error, sizeof error), -1);
    EXPECT_STREQ(error, "Error opening gone.bin");
}

// A file taken out of a pod (or copied) whose copy cannot finish, here on a full disk as after
// a kill, leaves the destination that was there: a cut copy with a newer time would never be
// copied again.
TEST_F(CopyFile, ACopyThatCannotFinishKeepsTheDestinationBefore) {
    dir.write("src.bin", std::string(200000, 'n'));
    dir.write("dst.bin", std::string(5000, 'o'));
    const SFileInfo info = diskInfo("src.bin");
    // The source is twice the 100000 given to the helper, so writing fails partway. Code and
    // message are folded into one returned number, which is checked outside.
    const int copied = childprocess::runOnAFullDisk(100000, [&] {
        char error[256];
        return copyFileWithTime(info, "dst.bin", error, sizeof error) == -4 &&
                       std::string(error) == "Error writing dst.bin"
                   ? 1
                   : 0;
    });
    EXPECT_EQ(copied, 1) << "the failed write is reported";
    EXPECT_EQ(dir.read("dst.bin"), std::string(5000, 'o'));
    // Lists the whole folder, so a leftover is found whatever its base name is.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(CopyFile, IfNewerSkipsAnUnchangedDestination) {
    dir.write("src.txt", "new text");
    dir.write("dst.txt", "old text");
    // Both texts are 8 bytes long, so size can't force a copy and the times alone decide: 1 second
    // newer is skipped, 2 seconds newer is copied.
    setFileModTime("src.txt", 1300000001);
    setFileModTime("dst.txt", 1300000000);  // within the one-second slack
    char error[256];
    EXPECT_EQ(copyFileIfNewer("src.txt", "dst.txt", error, sizeof error), 2);
    EXPECT_EQ(dir.read("dst.txt"), "old text");

    setFileModTime("src.txt", 1300000002);
    EXPECT_EQ(copyFileIfNewer("src.txt", "dst.txt", error, sizeof error), 1);
    EXPECT_EQ(dir.read("dst.txt"), "new text");
    EXPECT_EQ(diskInfo("dst.txt").time, 1300000002);

    EXPECT_EQ(copyFileIfNewer("none.txt", "dst.txt", error, sizeof error), -1);
    EXPECT_STREQ(error, "none.txt does not exist");
}

TEST_F(CopyFile, IfNewerCopiesWhenTheSizeDiffers) {
    dir.write("src.txt", "longer text");
    dir.write("dst.txt", "short");
    // The destination is newer, so by time it would be skipped; 11 bytes against 5 must be enough
    // to copy.
    setFileModTime("src.txt", 1000);
    setFileModTime("dst.txt", 2000);
    char error[256];
    EXPECT_EQ(copyFileIfNewer("src.txt", "dst.txt", error, sizeof error), 1);
    EXPECT_EQ(dir.read("dst.txt"), "longer text");
}

}  // namespace
