/*
 * Checks the disk services against real files: the tests build what they need in a TempFolder,
 * call the platform function and compare the result with what stat, the standard filesystem
 * library or the raw bytes say. Listings, status, folder creation and file times come first, with
 * their refusals. The last two tests write through openTextForWriting and read the file back in
 * binary, because the CR LF translation shows only in the bytes and in the positions ftell gives.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/testing/temp_folder.h"

namespace {

TEST(ListFolder, GivesEveryEntryInNameOrderWithItsKindSizeAndTime) {
    TempFolder dir;
    dir.write("b.pod", "12345");
    dir.write("A.txt", "");
    dir.write("sub/inner.pod", "x");
    // A fixed, whole-second time makes the check on modificationTime below exact; from_sys
    // converts from the system clock because the file clock may count from another epoch.
    std::filesystem::last_write_time(dir / "b.pod", std::filesystem::file_time_type::clock::from_sys(
                                                        std::chrono::sys_seconds(std::chrono::seconds(1000000000))));

    std::vector<platform::FolderEntry> entries;
    ASSERT_TRUE(platform::listFolder(dir.path(), entries));
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    // Byte order puts '.' (46) before 'A' (65) and 'A' before 'b' (98), so capitals come ahead of
    // small letters; the indexes 3 and 4 below rest on this order.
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
    // The parent is missing as well, and makeFolder creates a single level, so this fails instead
    // of building the whole path.
    EXPECT_FALSE(platform::makeFolder(dir / "missing/deeper"));
}

TEST(SetModificationTime, SetsItAndKeepsTheAccessTime) {
    TempFolder dir;
    dir.write("f", "x");
    // utimensat takes the access time first and the modification time second. The two differ from
    // each other and from the 1500000000 set next, so a mix-up of the fields would show.
    struct timespec times[2] = {{123456789, 0}, {200000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "f").c_str(), times, 0), 0);

    ASSERT_TRUE(platform::setModificationTime(dir / "f", 1500000000));
    struct stat st {};
    ASSERT_EQ(stat((dir / "f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1500000000);
    EXPECT_EQ(st.st_atime, 123456789);
    EXPECT_FALSE(platform::setModificationTime(dir / "none", 1));
}

// A file written in the moment after the clock's second turns can carry the new second before
// time() does: the file's own time is never refused as later than the clock. Written over two
// turns of the second, where such moments come.
TEST(SetModificationTime, AFileJustWrittenTakesItsOwnTime) {
    TempFolder dir;
    const auto path = dir / "f";
    const auto start = std::chrono::steady_clock::now();
    std::time_t last = std::time(nullptr);
    // Ends at the second change of time(), normally between one and two seconds after the start;
    // the three-second limit stops the loop if the clock stands still.
    for (int turns = 0; turns < 2 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3);) {
        dir.write("f", "x");
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        ASSERT_TRUE(platform::setModificationTime(path, st.st_mtime)) << st.st_mtime << " at " << std::time(nullptr);
        if (const std::time_t now = std::time(nullptr); now != last) ++turns, last = now;
    }
}

TEST(SetModificationTime, RefusesATimeLaterThanTheClock) {
    TempFolder dir;
    dir.write("f", "x");
    ASSERT_TRUE(platform::setModificationTime(dir / "f", 1500000000));
    // An hour ahead is far more than any rounding of the clock could explain. The check after it
    // proves that a refusal leaves the earlier time in place.
    EXPECT_FALSE(platform::setModificationTime(dir / "f", static_cast<std::int64_t>(std::time(nullptr)) + 3600));
    struct stat st {};
    ASSERT_EQ(stat((dir / "f").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1500000000);
}

TEST(ListFolder, MarksLinksAndTellsFoldersApart) {
    TempFolder dir;
    dir.write("a/x", "1");
    dir.write("b/x", "1");
    std::filesystem::create_directory_symlink("a", dir / "link");
    std::vector<platform::FolderEntry> entries;
    ASSERT_TRUE(platform::listFolder(dir.path(), entries));
    // Five entries: ".", "..", "a", "b" and "link", so the three looked at below are at 2, 3 and
    // 4.
    ASSERT_EQ(entries.size(), 5u);
    const platform::FileStatus& a = entries[2].status;
    const platform::FileStatus& b = entries[3].status;
    const platform::FileStatus& link = entries[4].status;
    EXPECT_FALSE(a.isLink);
    EXPECT_TRUE(link.isLink);
    EXPECT_TRUE(link.isFolder);
    EXPECT_EQ(std::make_pair(link.device, link.inode), std::make_pair(a.device, a.inode));
    EXPECT_NE(std::make_pair(b.device, b.inode), std::make_pair(a.device, a.inode));

    std::string real;
    ASSERT_TRUE(platform::realPath(dir / "link/./x", real));
    EXPECT_EQ(real, std::filesystem::canonical(dir / "a/x").string());
    EXPECT_FALSE(platform::realPath(dir / "missing", real));
}

// ---- text written with CR LF ----

std::string bytesOf(const std::string& path) {
    // Binary mode keeps CR LF as two bytes on every system; a file that does not open gives an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TextForWriting, EveryLineEndReachesTheFileAsCrLf) {
    struct Case {
        std::vector<std::string> writes;  // one fputs each
        const char* expected;
    };
    const Case cases[] = {
        {{"one\ntwo\n"}, "one\r\ntwo\r\n"},
        {{"\n\n"}, "\r\n\r\n"},
        {{"kept\r\n"}, "kept\r\n"},                // a CR LF of the text's own is not doubled
        {{"split\r", "\nnext"}, "split\r\nnext"},  // nor when it comes in two writes
        {{"cr\ralone"}, "cr\ralone"},
        {{"no end"}, "no end"},
        {{std::string(5000, 'x') + "\n"}, nullptr},  // longer than one block of the translation
    };
    for (const Case& c : cases) {
        TempFolder dir;
        std::FILE* f = platform::openTextForWriting(dir / "t.txt", "wt");
        ASSERT_NE(f, nullptr);
        for (const std::string& w : c.writes) std::fputs(w.c_str(), f);
        // Taken before fclose: the position must already count the CRs added, so the first case, 8
        // characters, gives 10.
        const long position = std::ftell(f);
        ASSERT_EQ(std::fclose(f), 0);
        const std::string bytes = bytesOf(dir / "t.txt");
        // A null expected stands for the long case, whose 5001 characters become 5002 bytes; the
        // message shows just the first 20 characters of the text.
        EXPECT_EQ(bytes, c.expected ? c.expected : std::string(5000, 'x') + "\r\n") << c.writes[0].substr(0, 20);
        EXPECT_EQ(position, static_cast<long>(bytes.size()));
    }
}

TEST(TextForWriting, PositionsSeeksAppendsAndReadsAreThoseOfTheFile) {
    TempFolder dir;
    std::FILE* f = platform::openTextForWriting(dir / "t.txt", "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "%d\n%s\n", 12, "ab");
    // 12 CR LF ab CR LF is 8 bytes, though 6 characters were printed.
    EXPECT_EQ(std::ftell(f), 8);
    // Writing one LF at offset 1 puts CR LF over the '2' and the CR, so the position becomes 3 and
    // the LF of the old pair stays behind at offset 3.
    ASSERT_EQ(std::fseek(f, 1, SEEK_SET), 0);
    std::fputc('\n', f);
    EXPECT_EQ(std::ftell(f), 3);
    std::fclose(f);
    EXPECT_EQ(bytesOf(dir / "t.txt"), "1\r\n\nab\r\n");

    f = platform::openTextForWriting(dir / "t.txt", "a");
    EXPECT_EQ(std::ftell(f), 8);
    std::fputs("end\n", f);
    std::fclose(f);
    EXPECT_EQ(bytesOf(dir / "t.txt"), "1\r\n\nab\r\nend\r\n");

    f = platform::openTextForWriting(dir / "t.txt", "r+");
    char head[4] = {};
    ASSERT_EQ(std::fread(head, 1, 3, f), 3u);
    EXPECT_STREQ(head, "1\r\n");  // reads are left as they are
    std::fclose(f);

    EXPECT_EQ(platform::openTextForWriting(dir / "missing/t.txt", "w"), nullptr);
    EXPECT_EQ(platform::openTextForWriting(dir / "none.txt", "r+"), nullptr);
}

}  // namespace
