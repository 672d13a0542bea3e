#include "platform/paths.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"

namespace {

TEST(SafeRelativePath, RefusesWhatCouldLeaveTheFolder) {
    struct Case {
        const char* path;
        bool safe;
    };
    const Case cases[] = {
        {"data\\a.txt", true},
        {".\\system\\zyl.ini", true},
        {"a/b\\c", true},
        {"", true},
        {".", true},
        {"...\\x", true},  // an ordinary name on this system
        {"ab:c", true},
        {"..", false},
        {"..\\x", false},
        {"a\\..\\b", false},
        {"a/../b", false},
        {"a\\b\\..", false},
        {".\\..\\x", false},
        {"\\abs", false},
        {"/etc/passwd", false},
        {"\\\\server\\share", false},
        {"C:\\x", false},
        {"c:x", false},
        {"Z:", false},
        {nullptr, false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::isSafeRelativePath(c.path), c.safe) << (c.path ? c.path : "null");
}

class ResolvePath : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write("Data/Sub/File.TXT", "x");
        folder.write("MIX/a.txt", "lower");
        folder.write("MIX/A.txt", "upper");
        folder.write("dup/fOO", "1");
        folder.write("dup/Foo", "2");
    }
    TempFolder folder;
};

TEST_F(ResolvePath, MatchesEachComponentIgnoringCase) {
    struct Case {
        const char* path;
        const char* expected;  // relative to the folder
    };
    const Case cases[] = {
        {"DATA\\sub\\file.txt", "Data/Sub/File.TXT"},
        {"data/SUB//./file.TXT", "Data/Sub/File.TXT"},
        {".\\Data\\Sub\\File.TXT", "Data/Sub/File.TXT"},
        {"data\\sub\\", "Data/Sub"},
        {"Data\\Sub\\new.txt", "Data/Sub/new.txt"},          // missing: kept as written
        {"data\\NewDir\\File.txt", "Data/NewDir/File.txt"},  // nothing below a missing folder is looked up
        {"MIX\\A.txt", "MIX/A.txt"},                         // an exact match wins
        {"MIX\\a.txt", "MIX/a.txt"},
        {"mix\\a.TXT", "MIX/A.txt"},  // else the first in byte order
        {"DUP\\foo", "dup/Foo"},
        {"Data\\Sub\\File.TXT\\deeper", "Data/Sub/File.TXT/deeper"},
    };
    for (const Case& c : cases) {
        std::string out;
        ASSERT_TRUE(platform::resolvePath(c.path, out, folder.path())) << c.path;
        EXPECT_EQ(out, folder / c.expected) << c.path;
    }
}

TEST_F(ResolvePath, RefusesUnsafePathsAndLeavesTheResultEmpty) {
    for (const char* path : {"..\\Data", "Data\\..\\..\\x", "/tmp", "C:\\Data"}) {
        std::string out = "stale";
        EXPECT_FALSE(platform::resolvePath(path, out, folder.path())) << path;
        EXPECT_TRUE(out.empty()) << path;
    }
}

TEST_F(ResolvePath, DefaultsToTheCurrentFolderWithARelativeResult) {
    ScopedCurrentFolder here(folder.path());
    std::string out;
    ASSERT_TRUE(platform::resolvePath("data\\SUB\\file.txt", out));
    EXPECT_EQ(out, "Data/Sub/File.TXT");
    ASSERT_TRUE(platform::resolvePath("", out));
    EXPECT_EQ(out, ".");
    ASSERT_TRUE(platform::resolvePath(".\\", out, folder.path() + "/"));
    EXPECT_EQ(out, folder.path());
}

// ---- kept listings: what is on disk now is what is found ----

// The disk path findFile gives for the name, or "(none)".
std::string found(const char* path) {
    std::string out;
    platform::FileStatus status;
    return platform::findFile(path, out, status) ? out : "(none)";
}

std::string resolved(const char* path, const std::string& base = {}) {
    std::string out;
    return platform::resolvePath(path, out, base) ? out : "(unsafe)";
}

// Sets a folder's times far in the past, as for a program folder installed long ago.
void age(const std::string& path) {
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0) << path;
}

// Past the last change by more than a clock tick, so that a listing read now is one that a
// stat() alone vouches for afterwards.
void settle() { std::this_thread::sleep_for(std::chrono::milliseconds(120)); }

class KeptListings : public ::testing::Test {
protected:
    TempFolder folder;
    ScopedCurrentFolder current{folder.path()};
};

TEST_F(KeptListings, FilesAddedRemovedAndRenamedAreSeenAtOnce) {
    folder.write("Data/old.txt", "x");
    age(folder / "Data");
    age(folder.path());
    EXPECT_EQ(found("DATA\\NEW.TXT"), "(none)");
    folder.write("Data/new.txt", "x");
    EXPECT_EQ(found("DATA\\NEW.TXT"), "Data/new.txt");
    folder.write("Data/NEW.TXT", "x");  // an exact match now exists and wins
    EXPECT_EQ(found("DATA\\NEW.TXT"), "Data/NEW.TXT");
    std::filesystem::remove(folder / "Data/NEW.TXT");
    EXPECT_EQ(found("DATA\\NEW.TXT"), "Data/new.txt");
    std::filesystem::rename(folder / "Data/new.txt", folder / "Data/renamed.txt");
    EXPECT_EQ(found("DATA\\NEW.TXT"), "(none)");
    EXPECT_EQ(found("data\\RENAMED.txt"), "Data/renamed.txt");

    // the folder itself replaced: what lies below it is looked at afresh
    std::filesystem::rename(folder / "Data", folder / "Gone");
    folder.write("data/other.txt", "y");
    EXPECT_EQ(found("DATA\\RENAMED.TXT"), "(none)");
    EXPECT_EQ(found("DATA\\OTHER.TXT"), "data/other.txt");
    std::filesystem::remove_all(folder / "data");
    EXPECT_EQ(found("DATA\\OTHER.TXT"), "(none)");
    EXPECT_EQ(resolved("DATA\\OTHER.TXT"), "DATA/OTHER.TXT");  // kept as written, to be created
}

TEST_F(KeptListings, FoldersReachedThroughALinkOrAFixedBaseAreCheckedToo) {
    folder.write("real/a.txt", "a");
    std::filesystem::create_directory_symlink("real", folder / "Link");
    settle();
    EXPECT_EQ(found("link\\A.TXT"), "Link/a.txt");
    EXPECT_EQ(found("link\\B.TXT"), "(none)");
    folder.write("real/b.txt", "b");
    EXPECT_EQ(found("link\\B.TXT"), "Link/b.txt");

    EXPECT_EQ(resolved("REAL\\C.TXT", folder.path()), folder / "real/C.TXT");
    folder.write("real/c.txt", "c");
    EXPECT_EQ(resolved("REAL\\C.TXT", folder.path()), folder / "real/c.txt");
}

// A link made in a folder already listed is known as a link: what lies past it is found
// only while it stays inside the current folder.
TEST_F(KeptListings, ALinkMadeInAListedFolderIsFollowedOnlyWhereItStaysInside) {
    TempFolder outside;
    outside.write("Far/x.txt", "x");
    folder.write("Data/Near/y.txt", "y");
    EXPECT_EQ(found("DATA\\OUT\\X.TXT"), "(none)");
    std::filesystem::create_directory_symlink(outside / "Far", folder / "Data/Out");
    std::filesystem::create_directory_symlink("Near", folder / "Data/In");
    EXPECT_EQ(found("DATA\\OUT\\X.TXT"), "(none)");
    EXPECT_EQ(found("DATA\\IN\\Y.TXT"), "Data/In/y.txt");
    // a folder put in the place of the link is entered as any folder
    std::filesystem::remove(folder / "Data/Out");
    folder.write("Data/Out/x.txt", "z");
    EXPECT_EQ(found("DATA\\OUT\\X.TXT"), "Data/Out/x.txt");
}

// A forked child reads the folders' changes for itself: the parent still sees them after.
TEST_F(KeptListings, AForkedChildLeavesTheParentItsChanges) {
    folder.write("Data/old.txt", "x");
    EXPECT_EQ(found("DATA\\NEW.TXT"), "(none)");
    folder.write("Data/new.txt", "x");
    const int child = childprocess::runWithin(std::chrono::seconds(20), [] {
        return found("DATA\\NEW.TXT") == "Data/new.txt" ? 1 : 0;
    });
    EXPECT_EQ(child, 1);
    EXPECT_EQ(found("DATA\\NEW.TXT"), "Data/new.txt");
    folder.write("Data/newer.txt", "x");
    EXPECT_EQ(found("DATA\\NEWER.TXT"), "Data/newer.txt");
}

TEST_F(KeptListings, AnotherCurrentFolderHasListingsOfItsOwn) {
    TempFolder other;
    folder.write("Data/File.txt", "1");
    other.write("DATA/FILE.TXT", "2");
    EXPECT_EQ(found("data\\file.txt"), "Data/File.txt");
    {
        ScopedCurrentFolder there(other.path());
        EXPECT_EQ(found("data\\file.txt"), "DATA/FILE.TXT");
    }
    EXPECT_EQ(found("data\\file.txt"), "Data/File.txt");
}

// A current folder moved away and another made at its path, then entered: the new folder's
// files are found, none of the old one's.
TEST_F(KeptListings, AFolderReplacedAtTheCurrentPathIsListedAfresh) {
    folder.write("prog/Data/File.txt", "1");
    const std::string program = folder / "prog";
    {
        ScopedCurrentFolder inside(program);
        EXPECT_EQ(found("data\\file.txt"), "Data/File.txt");
        EXPECT_EQ(found("data\\new.txt"), "(none)");
    }
    std::filesystem::rename(program, folder / "old");
    folder.write("prog/DATA/NEW.TXT", "2");
    ScopedCurrentFolder inside(program);
    EXPECT_EQ(found("data\\new.txt"), "DATA/NEW.TXT");
    EXPECT_EQ(found("data\\file.txt"), "(none)");
}

TEST_F(KeptListings, FindFileGivesTheStatusAndNothingForFoldersParentsOrUnsafePaths) {
    folder.write("Sub/f.bin", "12345");
    std::string out;
    platform::FileStatus status;
    ASSERT_TRUE(platform::findFile("SUB\\F.BIN", out, status));
    EXPECT_EQ(out, "Sub/f.bin");
    EXPECT_EQ(status.size, 5);
    EXPECT_FALSE(status.isFolder);
    ASSERT_TRUE(platform::findFile("sub", out, status));
    EXPECT_TRUE(status.isFolder);
    ASSERT_TRUE(platform::findFile("", out, status));
    EXPECT_EQ(out, ".");
    EXPECT_FALSE(platform::findFile("sub\\f.bin\\deeper", out, status));
    EXPECT_FALSE(platform::findFile("..\\x", out, status));
    EXPECT_FALSE(platform::findFile(nullptr, out, status));
    std::filesystem::create_symlink("nowhere", folder / "dangling");
    EXPECT_FALSE(platform::findFile("DANGLING", out, status));
}

// ---- data files ----

// What stands where a data file is looked for, and whether the lookup and the open take it.
TEST(DataFiles, OnlyRegularFilesInsideTheProgramFolderAreFoundOrOpened) {
    TempFolder outside;
    outside.write("secret.txt", "outside");
    outside.write("far/f.txt", "outside");
    TempFolder folder;
    ScopedCurrentFolder current{folder.path()};
    folder.write("art/vga.act", "palette");
    folder.write("real/f.txt", "inside");
    ASSERT_EQ(mkfifo((folder / "art/pipe.act").c_str(), 0644), 0);
    namespace fs = std::filesystem;
    fs::create_symlink("../real/f.txt", folder / "art/inner.act");
    fs::create_directory_symlink("real", folder / "Linked");
    fs::create_symlink(outside / "secret.txt", folder / "art/outer.act");
    fs::create_symlink("../../" + fs::path(outside.path()).filename().string() + "/secret.txt",
                       folder / "art/relative.act");
    fs::create_directory_symlink(outside / "far", folder / "Far");
    fs::create_symlink("/dev/zero", folder / "art/zero.act");
    struct Case {
        const char* path;
        bool taken;
    };
    const Case cases[] = {
        {"ART\\VGA.ACT", true},   {"art\\inner.act", true},     {"linked\\F.TXT", true},
        {"art\\pipe.act", false}, {"art\\outer.act", false},    {"art\\relative.act", false},
        {"far\\f.txt", false},    {"art\\zero.act", false},     {"art", false},
    };
    for (const Case& c : cases) {
        // A FIFO or a device must not stop the open: it runs where a hang can be ended.
        const int result = childprocess::runWithin(std::chrono::seconds(20), [&] {
            std::string disk;
            platform::FileStatus status;
            const bool found = platform::findFile(c.path, disk, status) && !status.isFolder;
            std::FILE* file = platform::openResolved(c.path, "rb");
            const bool opened = file != nullptr;
            if (file) std::fclose(file);
            return (found ? 1 : 0) | (opened ? 2 : 0);
        });
        EXPECT_EQ(result, c.taken ? 3 : 0) << c.path << (result < 0 ? ": the open did not return" : "");
    }
    // Writers are held to the same rule: nothing is written through the link that leads out
    // or into the FIFO, and a refused file is not cut.
    for (const char* path : {"art\\outer.act", "art\\pipe.act", "far\\new.txt"}) {
        const int result = childprocess::runWithin(std::chrono::seconds(20), [&] {
            std::FILE* file = platform::openResolved(path, "wb");
            if (file) std::fclose(file);
            return file ? 1 : 0;
        });
        EXPECT_EQ(result, 0) << path;
    }
    EXPECT_EQ(outside.read("secret.txt"), "outside");
    EXPECT_FALSE(fs::exists(outside / "far/new.txt"));
    std::FILE* file = platform::openResolved("art\\inner.act", "ab");
    ASSERT_NE(file, nullptr);
    std::fputs("+", file);
    std::fclose(file);
    EXPECT_EQ(folder.read("real/f.txt"), "inside+");
}

}  // namespace
