#include "platform/paths.h"

#include <gtest/gtest.h>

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

}  // namespace
