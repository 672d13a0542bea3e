/*
 * Runs platform::AtomicFile and platform::replaceFile on real files, with a TempFolder for each
 * test, and then inspects the disk: contents, permissions, inode and the names left in the folder.
 * Besides the plain replacement it provokes the error results, plants leftover temporary files and
 * kills writers at work. The cleanup decides by process id and age, so the tests use ids of real
 * processes and set file times back.
 */
#include "platform/atomicfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to compare with a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// The id of a process that has ended and been reaped.
pid_t goneProcess() {
    const pid_t child = fork();
    // _exit skips the exit handlers and the stdio buffers the child inherited, which would
    // otherwise run or be written twice.
    if (child == 0) _exit(0);
    // An ended child that has not been reaped still answers kill(pid, 0), and the cleanup would
    // take it for a running writer.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(AtomicFile, ReplacesTheFileKeepingItsPermissionsAndLeavesNothingBeside) {
    TempFolder folder;
    folder.write("a.ini", "old");
    const std::string path = folder / "a.ini";
    // An unusual mode: a new file under the common mask 022 would get 0644, so 0604 afterwards can
    // only come from the old file.
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    ASSERT_TRUE(platform::replaceFile(path, "new bytes"));
    EXPECT_EQ(folder.read("a.ini"), "new bytes");
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    // A rename brings in the temporary file's inode. The same inode would mean the old file had
    // been overwritten.
    EXPECT_NE(after.st_ino, before.st_ino) << "written in place";
    EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{"a.ini"});
}

TEST(AtomicFile, ALinkKeepsPointingAtItsTarget) {
    TempFolder folder;
    folder.write("real.ini", "old");
    ASSERT_EQ(symlink("real.ini", (folder / "link.ini").c_str()), 0);
    ASSERT_TRUE(platform::replaceFile(folder / "link.ini", "new"));
    // Renaming over the link's own path would have put a regular file in its place.
    EXPECT_TRUE(fs::is_symlink(folder / "link.ini"));
    EXPECT_EQ(folder.read("real.ini"), "new");
}

TEST(AtomicFile, AFileNobodyMayWriteKeepsItsContents) {
    TempFolder folder;
    folder.write("a.ini", "old");
    const std::string path = folder / "a.ini";
    // With no write bit set the file is refused on its mode alone, so the test also holds for
    // root, for whom access() would succeed.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    platform::AtomicFile file(path);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.error(), platform::AtomicFile::Error::readOnly);
    EXPECT_FALSE(platform::replaceFile(path, "new"));
    EXPECT_EQ(folder.read("a.ini"), "old");
}

TEST(AtomicFile, FailuresLoseNothingAndLeaveNoTemporary) {
    TempFolder folder;
    // no temporary name fits beside a name this long
    const std::string longName(250, 'n');
    folder.write(longName, "old");
    // File systems commonly allow 255 bytes in a name. The shortest suffix, such as ".1.0.tmp",
    // adds 8 to the 250, so open() fails with an error other than EEXIST and the constructor gives
    // up at once.
    platform::AtomicFile tooLong(folder / longName);
    EXPECT_EQ(tooLong.error(), platform::AtomicFile::Error::noTemporary);
    EXPECT_EQ(folder.read(longName), "old");

    // a folder where the file should be: the rename fails
    fs::create_directories(folder / "dir.ini");
    // The constructor accepts a writable folder as its target, since the temporary file goes
    // beside it. Only the rename in commit() finds that a file cannot replace a folder.
    platform::AtomicFile onFolder(folder / "dir.ini");
    ASSERT_TRUE(onFolder.isOpen());
    EXPECT_TRUE(onFolder.write("bytes"));
    EXPECT_FALSE(onFolder.commit());
    EXPECT_EQ(onFolder.error(), platform::AtomicFile::Error::failed);
    EXPECT_TRUE(fs::is_directory(folder / "dir.ini"));

    // given up before the commit
    { platform::AtomicFile abandoned(folder / "b.ini"); }
    // tooLong and onFolder are still in scope, so their temporary files must have gone without
    // help from the destructor.
    EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"dir.ini", longName}));
}

TEST(AtomicFile, StaleTemporariesOfThisNameGoOnTheNextWrite) {
    TempFolder folder;
    const std::string gone = std::to_string(goneProcess());
    const std::string self = std::to_string(getpid());
    // The parent is a process that is running and is not this one, which keeps the own-process
    // rule apart from the check for a live writer.
    const std::string parent = std::to_string(getppid());
    struct Case {
        std::string name;
        bool old;
        bool kept;
    };
    // Each row gives a name, whether the file is made a day old, and whether it must survive. Both
    // rows with the parent's id differ only in age and serial, so age alone decides between them.
    const Case cases[] = {
        {"zyl.ini." + gone + ".0.tmp", false, false},   // its writer is gone
        {"zyl.ini." + self + ".999.tmp", false, true},  // a writer of this process at work
        {"zyl.ini." + parent + ".1.tmp", false, true},  // a running writer
        {"zyl.ini." + parent + ".2.tmp", true, false},  // too old, whoever wrote it
        {"zyl.ini.123456.tmp", true, false},            // an older naming, too old
        {"zyl.ini.123457.tmp", false, true},            // the same, young
        {"other.ini." + gone + ".0.tmp", false, true},  // another file's
        {"zyl.ini.bak", true, true},                    // not a temporary name
        {"zyl.ini.x." + gone + ".tmp", false, true},
        {"zyl.ini." + gone + ".0.tmp.keep", false, true},
    };
    for (const Case& c : cases) {
        folder.write(c.name, "partial");
        if (c.old) fs::last_write_time(folder / c.name, fs::file_time_type::clock::now() - std::chrono::hours(24));
    }
    // The name and the ended writer would qualify it for removal; only the check for a regular
    // file spares it.
    fs::create_directories(folder / ("zyl.ini." + gone + ".5.tmp"));  // not a file: left alone

    ASSERT_TRUE(platform::replaceFile(folder / "zyl.ini", "[A]\r\n"));
    for (const Case& c : cases) EXPECT_EQ(fs::exists(folder / c.name), c.kept) << c.name;
    EXPECT_TRUE(fs::is_directory(folder / ("zyl.ini." + gone + ".5.tmp")));
}

TEST(AtomicFile, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
    TempFolder folder;
    const std::string path = folder / "zyl.ini";
    // The two contents differ in both length and letter, so a cut or mixed file equals neither.
    const std::string first(20000, 'a');
    const std::string second(30000, 'b');
    ASSERT_TRUE(platform::replaceFile(path, first));
    // Odd numbers write the first contents and even ones the second, so neighbouring rounds change
    // the file.
    childprocess::expectWholeAfterKills(path, 60, [&](unsigned i) { platform::replaceFile(path, i % 2 ? first : second); },
                                        {first, second});
    // Killed writers may leave temporary files. Their process ids are gone by now, so the cleanup
    // after this commit removes them whatever their age.
    ASSERT_TRUE(platform::replaceFile(path, first));
    EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{"zyl.ini"}) << "temporary files left behind";
}

}  // namespace
