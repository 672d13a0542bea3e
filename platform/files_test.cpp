#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/testing/temp_folder.h"

namespace {

TEST(ListFolder, GivesEveryEntryInNameOrderWithItsKindSizeAndTime) {
    TempFolder dir;
    dir.write("b.pod", "12345");
    dir.write("A.txt", "");
    dir.write("sub/inner.pod", "x");
    std::filesystem::last_write_time(dir / "b.pod", std::filesystem::file_time_type::clock::from_sys(
                                                        std::chrono::sys_seconds(std::chrono::seconds(1000000000))));

    std::vector<platform::FolderEntry> entries;
    ASSERT_TRUE(platform::listFolder(dir.path(), entries));
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "A.txt", "b.pod", "sub"}));
    EXPECT_TRUE(entries[4].status.isFolder);
    EXPECT_FALSE(entries[3].status.isFolder);
    EXPECT_EQ(entries[3].status.size, 5);
    EXPECT_EQ(entries[3].status.modificationTime, 1000000000);
}

TEST(ListFolder, FailsForAMissingFolderOrAFile) {
    TempFolder dir;
    dir.write("file", "x");
    std::vector<platform::FolderEntry> entries;
    EXPECT_FALSE(platform::listFolder(dir / "missing", entries));
    EXPECT_FALSE(platform::listFolder(dir / "file", entries));
}

TEST(FileStatus, ReportsReadOnlyFilesAndMissingOnes) {
    TempFolder dir;
    dir.write("ro", "abc");
    chmod((dir / "ro").c_str(), 0444);
    platform::FileStatus status;
    ASSERT_TRUE(platform::fileStatus(dir / "ro", status));
    EXPECT_TRUE(status.readOnly);
    EXPECT_EQ(status.size, 3);
    EXPECT_FALSE(platform::fileStatus(dir / "none", status));
}

TEST(MakeFolder, IsTrueOnlyWhenItCreatedTheFolder) {
    TempFolder dir;
    EXPECT_TRUE(platform::makeFolder(dir / "new"));
    EXPECT_FALSE(platform::makeFolder(dir / "new"));
    EXPECT_FALSE(platform::makeFolder(dir / "missing/deeper"));
}

TEST(SetModificationTime, SetsItAndKeepsTheAccessTime) {
    TempFolder dir;
    dir.write("f", "x");
    struct timespec times[2] = {{123456789, 0}, {200000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "f").c_str(), times, 0), 0);

    ASSERT_TRUE(platform::setModificationTime(dir / "f", 1500000000));
    struct stat st {};
    ASSERT_EQ(stat((dir / "f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1500000000);
    EXPECT_EQ(st.st_atime, 123456789);
    EXPECT_FALSE(platform::setModificationTime(dir / "none", 1));
}

}  // namespace
