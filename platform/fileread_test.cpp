/*
 * Checks that positional reads leave a file's own reading place alone and how they end at the
 * file's edges, then that the current folder is reported correctly.
 */
#include "platform/fileread.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/system.h"
#include "platform/testing/temp_folder.h"

namespace {

TEST(ReadFileAt, ReadsAtAnOffsetAndLeavesTheFileWhereItWas) {
    TempFolder folder;
    folder.write("bytes.bin", "0123456789");
    std::FILE* file = std::fopen((folder / "bytes.bin").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    // Moves the file's own position to 1 and fills its buffer, so a read that disturbed either
    // would show in the next fgetc.
    ASSERT_EQ(std::fgetc(file), '0');
    char buffer[16] = {};
    EXPECT_EQ(platform::readFileAt(file, 6, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "678");
    EXPECT_EQ(std::fgetc(file), '1');                         // the file's own reading goes on where it was
    EXPECT_EQ(platform::readFileAt(file, 8, buffer, 16), 2);  // short at the end
    // Starting beyond the ten bytes is not an error; it simply reads nothing.
    EXPECT_EQ(platform::readFileAt(file, 20, buffer, 4), 0);
    EXPECT_EQ(platform::readFileAt(file, -1, buffer, 4), -1);
    std::fclose(file);
    EXPECT_EQ(platform::readFileAt(nullptr, 0, buffer, 4), -1);
}

TEST(CurrentFolder, IsTheFolderMadeCurrent) {
    TempFolder folder;
    const std::string before = platform::currentFolder();
    {
        // The inner scope ends before the last check, so the earlier folder must be current again
        // by then.
        ScopedCurrentFolder inFolder(folder.path());
        EXPECT_EQ(platform::currentFolder(), folder.path());
    }
    EXPECT_EQ(platform::currentFolder(), before);
}

}  // namespace
