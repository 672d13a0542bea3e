/*
 * Pins down the results of the character streams over files and memory blocks and of the line,
 * scan and print helpers built on them. Return codes carry much of the contract: -1 stands for the
 * end of the input or a full buffer, -2 for a closed stream or a failed read, and a refused seek
 * gives 0. The file tests share a fixture that works in a temporary folder and empties the cache
 * of archive handles after each test. That cache outlives the single stream, so tests that count
 * handles depend on what was opened and closed before.
 */
#include "support/charstream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/testing/fatal_testing.h"
#include "support/filelookup.h"
#include "platform/paths.h"
#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Files for the file-stream tests live in a folder of a fresh current folder and are named
// Windows-style, as the program names them.
class CharStreamFiles : public ::testing::Test {
protected:
    // The fixture's members are built before this runs, so the relative folder is created inside
    // the temporary one. A skip here also keeps the test body from running, while TearDown still
    // does.
    void SetUp() override {
        std::string probe;
        if (!platform::resolvePath("probe", probe)) GTEST_SKIP() << "the path resolver is not available";
        fs::create_directory("charstream_files");
    }
    // no archive handle may outlive the folder
    void TearDown() override { closeCachedFileHandles(); }
    // The temporary stream is destroyed at the end of its statement, so the file is flushed and
    // closed before the path is returned. Binary mode keeps CR and LF exactly as the test gives
    // them. The file is created with a forward slash but named to the streams with a backslash.
    static std::string make(const std::string& name, const std::string& bytes) {
        std::ofstream("charstream_files/" + name, std::ios::binary) << bytes;
        return "charstream_files\\" + name;
    }
    // Describes size bytes starting at offset within the file at path, marked as lying in an
    // archive. Nothing checks the range against the real file, which the test of a member beyond
    // the file relies on.
    static SFileInfo member(const std::string& path, std::int32_t offset, std::int32_t size) {
        SFileInfo info{};
        std::snprintf(info.path, sizeof info.path, "%s", path.c_str());
        info.offset = offset;
        info.size = size;
        info.inPod = 1;
        return info;
    }

private:
    // Declared before current_, which is built from its path; destruction runs the other way, so
    // the folder object outlives the current-folder object.
    TempFolder folder_;
    ScopedCurrentFolder current_{folder_.path()};
};

// Any negative code ends the loop, so an error after some bytes looks like a shorter text; callers
// therefore compare the whole content. Bytes from 0x80 up must arrive as positive values, or they
// would end the loop early.
std::string readAll(CInStream& in) {
    std::string s;
    for (int c = in.getc(); c >= 0; c = in.getc()) s += static_cast<char>(c);
    return s;
}

// ---- CInStreamFile ----

TEST_F(CharStreamFiles, TextModeFoldsLineEndsBinaryKeepsThem) {
    const std::string path = make("lines.txt", "a\r\nb\rc\n");
    CInStreamFile text;
    // The last argument picks the mode: 0 translates line ends, 1 hands out the raw bytes.
    ASSERT_TRUE(text.openPath(path.c_str(), 0));
    // A CR LF pair and a lone CR each come out as one LF, so the seven bytes of the file read as
    // six characters.
    EXPECT_EQ(readAll(text), "a\nb\nc\n");
    CInStreamFile binary;
    ASSERT_TRUE(binary.openPath(path.c_str(), 1));
    EXPECT_EQ(readAll(binary), "a\r\nb\rc\n");
}

TEST_F(CharStreamFiles, TextModePeekAndUngetOverCrLf) {
    const std::string path = make("crlf.txt", "x\r\ny");
    CInStreamFile in;
    ASSERT_TRUE(in.openPath(path.c_str(), 0));
    EXPECT_EQ(in.getc(), 'x');
    EXPECT_EQ(in.peek(), '\n');
    EXPECT_EQ(in.getc(), '\n');
    // Positions count bytes of the file, not characters handed out: x is byte 0, CR byte 1 and LF
    // byte 2, so the next read is at 3 after only two characters.
    EXPECT_EQ(in.tell(), 3);
    EXPECT_EQ(in.ungetc('\n'), 1);
    EXPECT_EQ(in.tell(), 1);  // back over both bytes
    EXPECT_EQ(in.getc(), '\n');
    EXPECT_EQ(in.getc(), 'y');
    EXPECT_EQ(in.getc(), -1);
}

TEST_F(CharStreamFiles, PathsAreMatchedWithoutCase) {
    make("Mixed.DAT", "ok");
    CInStreamFile in;
    ASSERT_TRUE(in.openPath("CHARSTREAM_FILES\\mixed.dat", 1));
    EXPECT_EQ(readAll(in), "ok");
    // A failed open on a stream that was open leaves it closed, not on its former file. The checks
    // after it list what a closed stream answers: -1 for atEnd and tell, -2 for the reading calls.
    EXPECT_FALSE(in.openPath("charstream_files\\absent.dat", 1));
    EXPECT_FALSE(in.isOpen());
    EXPECT_EQ(in.atEnd(), -1);
    EXPECT_EQ(in.tell(), -1);
    EXPECT_EQ(in.getc(), -2);
    EXPECT_EQ(in.peek(), -2);
    char buffer[4];
    EXPECT_EQ(in.read(buffer, 4), -2);
}

TEST_F(CharStreamFiles, MemberReadsAsAFileOfItsOwn) {
    const std::string path = make("archive.bin", "HEADERmemberNEXT");
    CInStreamFile in;
    // HEADER fills bytes 0 to 5, so the member starts at 6 and ends before byte 12, where NEXT
    // begins.
    ASSERT_TRUE(in.openInfo(member(path, 6, 6), 1));
    EXPECT_EQ(in.length(), 6);
    char buffer[32] = {};
    EXPECT_EQ(in.read(buffer, sizeof buffer), 6);  // nothing of the next member
    EXPECT_STREQ(buffer, "member");
    EXPECT_EQ(in.atEnd(), 1);
    EXPECT_EQ(in.getc(), -1);
    EXPECT_EQ(in.peek(), -1);

    // The second argument of seek is the origin: 0 the start, 1 the current place, 2 the end. All
    // are relative to the member, so 0 is its m and not the H of the archive.
    EXPECT_EQ(in.seek(0, 0), 1);
    EXPECT_EQ(in.getc(), 'm');
    EXPECT_EQ(in.seek(-1, 2), 1);
    EXPECT_EQ(in.getc(), 'r');
    EXPECT_EQ(in.seek(1, 2), 0);  // past the end: refused, position kept
    EXPECT_EQ(in.tell(), 6);
    // From position 6 a step of -7 would land one byte before the member, inside the header, and
    // is refused; -6 lands exactly on its start.
    EXPECT_EQ(in.seek(-7, 1), 0);
    EXPECT_EQ(in.seek(-6, 1), 1);
    EXPECT_EQ(in.tell(), 0);
}

TEST_F(CharStreamFiles, ReadsAcrossWindowBoundaries) {
    std::string bytes(12000, 0);
    // The term i * 7 alone repeats every 256 bytes, so places 4096 bytes apart would hold equal
    // values. The term i / 251 differs by 16 or 17 between them, so data from the wrong window
    // shows up as a mismatch.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    const std::string path = make("big.bin", bytes);
    const std::int32_t base = 4000;
    const std::int32_t size = 7000;  // spans three 4096-byte windows
    const std::string expected = bytes.substr(base, size);

    CInStreamFile in;
    ASSERT_TRUE(in.openInfo(member(path, base, size), 1));
    EXPECT_EQ(readAll(in), expected);

    std::string block(size + 10, 0);
    ASSERT_EQ(in.seek(0, 0), 1);
    EXPECT_EQ(in.read(block.data(), 100), 100);
    // 100 of the 7000 bytes are already read, so a request for 7010 is cut to the remaining 6900.
    EXPECT_EQ(in.read(block.data() + 100, size + 10), size - 100);
    block.resize(size);
    EXPECT_EQ(block, expected);

    // backwards into an earlier window
    ASSERT_EQ(in.seek(10, 0), 1);
    // expected[10] is byte 4010 of the file: 28070 + 15 = 28085, which is 181 modulo 256. Where
    // char is signed that is a negative number, while getc gives 181, hence the cast.
    EXPECT_EQ(in.getc(), static_cast<unsigned char>(expected[10]));
}

TEST_F(CharStreamFiles, MemberBeyondTheFileReportsAnError) {
    const std::string path = make("short.bin", "abc");
    CInStreamFile in;
    // Opening succeeds although only two bytes follow offset 1; the shortfall appears on reading.
    // The request is for more than the member's stated 100 bytes, and the block read answers -2
    // instead of a short count.
    ASSERT_TRUE(in.openInfo(member(path, 1, 100), 1));
    char buffer[200];
    EXPECT_EQ(in.read(buffer, 200), -2);
    // Here even the first byte lies beyond the file, and getc reports that as the end, -1, not as
    // an error. The stream is reopened without a close in between.
    ASSERT_TRUE(in.openInfo(member(path, 8192, 4), 1));
    EXPECT_EQ(in.getc(), -1);
}

TEST_F(CharStreamFiles, ArchiveHandlesAreKeptFiveAtATime) {
    // The handle cache is shared by all streams, so the counts below need it empty at the start.
    closeCachedFileHandles();
    std::string paths[6];
    for (int i = 0; i < 6; ++i) paths[i] = make("pod" + std::to_string(i) + ".pod", "0123456789");

    for (int i = 0; i < 5; ++i) {
        CInStreamFile in;
        ASSERT_TRUE(in.openInfo(member(paths[i], 2, 3), 1));
        in.close();
        EXPECT_EQ(cachedFileHandleCount(), i + 1);
    }
    {
        CInStreamFile in;
        ASSERT_TRUE(in.openInfo(member(paths[5], 2, 3), 1));
    }  // the destructor closes too
    // Six archives have been closed by now, yet the count stops at five.
    EXPECT_EQ(cachedFileHandleCount(), 5);

    // a cached handle is taken out while in use and put back afterwards
    CInStreamFile in;
    ASSERT_TRUE(in.openInfo(member(paths[5], 4, 2), 1));
    // The count falls to 4 only if the handle of the sixth archive was among those kept, so the
    // sixth took the place of an earlier one instead of being dropped itself.
    EXPECT_EQ(cachedFileHandleCount(), 4);
    EXPECT_EQ(readAll(in), "45");
    in.close();
    EXPECT_EQ(cachedFileHandleCount(), 5);

    // a plain file's handle is not kept
    CInStreamFile plain;
    ASSERT_TRUE(plain.openPath(make("plain.txt", "x").c_str(), 1));
    plain.close();
    EXPECT_EQ(cachedFileHandleCount(), 5);

    closeCachedFileHandles();
    EXPECT_EQ(cachedFileHandleCount(), 0);
}

TEST_F(CharStreamFiles, OpeningAnOutputFileClosesTheCachedHandles) {
    const std::string path = make("a.pod", "0123456789");
    {
        CInStreamFile in;
        ASSERT_TRUE(in.openInfo(member(path, 1, 1), 1));
    }
    ASSERT_EQ(cachedFileHandleCount(), 1);
    COutStreamFile out;
    // Opening for output must empty the cache at once, before a byte is written; the count goes
    // from 1 to 0 on the next line.
    ASSERT_TRUE(out.openPath("charstream_files\\out.txt", "wb"));
    EXPECT_EQ(cachedFileHandleCount(), 0);
    EXPECT_EQ(out.write("hello", 5), 5);
    // Success is 0 here, not the character written, unlike write, which returns its byte count.
    EXPECT_EQ(out.putc('!'), 0);
    EXPECT_EQ(out.tell(), 6);
    EXPECT_TRUE(out.isGood());
    out.close();
    EXPECT_EQ(out.putc('x'), -2);
    EXPECT_EQ(out.write("x", 1), -2);

    CInStreamFile in;
    ASSERT_TRUE(in.openPath("charstream_files\\OUT.TXT", 1));
    EXPECT_EQ(readAll(in), "hello!");
}

TEST_F(CharStreamFiles, OpenGoesThroughTheFileLookup) {
    make("looked.txt", "found");
    CInStreamFile in;
    ASSERT_TRUE(in.open("charstream_files", "LOOKED.TXT", 1));
    EXPECT_EQ(readAll(in), "found");
    EXPECT_FALSE(in.open("charstream_files", "missing.txt", 1));

    COutStreamFile out;
    // Neither made nor deeper exists yet, so this open has to create both folders on the way.
    ASSERT_TRUE(out.open("charstream_files\\made\\deeper", "new.txt", "wb"));
    EXPECT_EQ(out.write("x", 1), 1);
    out.close();
    EXPECT_TRUE(fs::exists("charstream_files/made/deeper/new.txt"));
}

TEST_F(CharStreamFiles, TextModeWritesEndLinesWithCrLf) {
    // In text mode each LF gains a CR, whatever stands before it: the final CR LF becomes CR CR
    // LF. The same calls thus leave 18 bytes in text mode and 13 in binary.
    const struct {
        const char* mode;
        const char* expected;
    } cases[] = {
        {"wt", "a\r\nbc\r\n\r\n7\r\nend\r\r\n"},
        {"w", "a\r\nbc\r\n\r\n7\r\nend\r\r\n"},  // no "b": text, as on the original system
        {"wb", "a\nbc\n\n7\nend\r\n"},
    };
    for (const auto& c : cases) {
        // Both ways of opening must honour the mode. The same file is used for each round, so an
        // open that did not truncate it would leave bytes of the round before.
        for (bool throughLookup : {false, true}) {
            COutStreamFile out;
            ASSERT_TRUE(throughLookup ? out.open("charstream_files", "text.txt", c.mode)
                                      : out.openPath("charstream_files\\text.txt", c.mode));
            EXPECT_EQ(out.putc('a'), 0);
            EXPECT_EQ(out.putc('\n'), 0);
            EXPECT_EQ(out.write("bc\n\n", 4), 4);  // the caller's count, whatever reaches the file
            EXPECT_EQ(printStream(out, "%d\n", 7), 2);
            EXPECT_EQ(out.write("end\r\n", 5), 5);  // a CR already there is kept, as Windows does
            const std::string expected = c.expected;
            // The position counts the bytes that reach the file, added CRs included, and so
            // differs from the sum of the values returned by the writes.
            EXPECT_EQ(out.tell(), static_cast<std::int32_t>(expected.size())) << c.mode;
            out.close();
            std::ifstream in("charstream_files/text.txt", std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(bytes, expected) << c.mode << (throughLookup ? " through the lookup" : "");
        }
    }
}

// ---- CInStreamMemory ----

TEST(CInStreamMemory, ReadsSeeksAndStepsBack) {
    CInStreamMemory in;
    EXPECT_FALSE(in.isOpen());
    EXPECT_EQ(in.getc(), -2);
    EXPECT_EQ(in.atEnd(), -1);
    EXPECT_EQ(in.tell(), -1);

    const char text[] = "ab\r\nc";
    // The length is given, and the terminator after the five characters is not part of the stream.
    in.attach(text, 5);
    EXPECT_TRUE(in.isOpen());
    EXPECT_EQ(in.ungetc('x'), 0);  // nothing read yet
    EXPECT_EQ(in.getc(), 'a');
    EXPECT_EQ(in.peek(), 'b');
    EXPECT_EQ(in.ungetc('a'), 1);
    EXPECT_EQ(in.tell(), 0);
    char buffer[8] = {};
    EXPECT_EQ(in.read(buffer, 8), 5);
    EXPECT_EQ(std::string(buffer, 5), "ab\r\nc");
    EXPECT_EQ(in.atEnd(), 1);
    EXPECT_EQ(in.getc(), -1);
    EXPECT_EQ(in.seek(2, 0), 1);
    EXPECT_EQ(in.getc(), '\r');  // memory streams do not translate
    // With five bytes, position 5 is the end and 6 is refused; five back from the end is position
    // 0.
    EXPECT_EQ(in.seek(6, 0), 0);
    EXPECT_EQ(in.seek(-5, 2), 1);
    EXPECT_EQ(in.tell(), 0);
}

// ---- COutStreamMemory ----

TEST(COutStreamMemory, GrowsBeyondWhatIsNeeded) {
    COutStreamMemory out;
    EXPECT_EQ(out.write("abc", 3), 3);
    // Growth gives what is needed plus 16384 spare bytes. The first write makes 16387; the second
    // needs 20003, which is more, so the capacity becomes 36387.
    EXPECT_EQ(out.capacity(), 3 + 16384);
    std::string big(20000, 'z');
    EXPECT_EQ(out.write(big.data(), 20000), 20000);
    EXPECT_EQ(out.capacity(), 20003 + 16384);
    EXPECT_EQ(out.highWater(), 20003);
    EXPECT_EQ(out.tell(), 20003);
}

TEST(COutStreamMemory, FixedBufferKeepsWhatFits) {
    char buffer[4];
    COutStreamMemory out;
    out.attach(buffer, 4);
    EXPECT_EQ(out.write("abc", 3), 3);
    // One byte is left, so one is stored and counted. Only a write that can store nothing returns
    // -1.
    EXPECT_EQ(out.write("def", 3), 1);
    EXPECT_EQ(out.write("g", 1), -1);
    EXPECT_EQ(out.putc('h'), -1);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(out.seek(5, 0), 0);
    // Position 4, just after the last byte, is allowed although nothing can be written there.
    EXPECT_EQ(out.seek(4, 0), 1);
    EXPECT_EQ(out.seek(-1, 0), 0);
}

TEST(COutStreamMemory, SeekPastTheEndLeavesAZeroGap) {
    COutStreamMemory out;
    EXPECT_EQ(out.seek(100000, 0), 1);  // growable: past its capacity
    EXPECT_EQ(out.putc('x'), 0);
    EXPECT_EQ(out.highWater(), 100001);
    EXPECT_EQ(out.data()[99999], 0);
    EXPECT_EQ(out.seek(0, 0), 1);
    EXPECT_EQ(out.write("ab", 2), 2);
    EXPECT_EQ(out.highWater(), 100001);  // the high-water mark stays

    CInStreamMemory in;
    out.handOver(in);
    // The input receives everything up to the high-water mark, not just the two bytes before the
    // current write position. Afterwards the output holds no block.
    EXPECT_EQ(in.size(), 100001);
    EXPECT_EQ(in.getc(), 'a');
    EXPECT_EQ(out.data(), nullptr);
    EXPECT_EQ(out.highWater(), 0);
}

TEST(COutStreamMemory, SeekFromTheEndCountsFromTheBytesWritten) {
    COutStreamMemory out;
    EXPECT_EQ(out.write("abcd", 4), 4);
    EXPECT_EQ(out.seek(-1, 2), 1);
    EXPECT_EQ(out.tell(), 3);
    EXPECT_EQ(out.seek(0, 2), 1);
    EXPECT_EQ(out.write("e", 1), 1);  // appends, with no gap of spare room
    EXPECT_EQ(out.highWater(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), 5), "abcde");

    char buffer[8];
    COutStreamMemory fixed;
    fixed.attach(buffer, 8);
    EXPECT_EQ(fixed.write("xy", 2), 2);
    EXPECT_EQ(fixed.seek(0, 0), 1);
    EXPECT_EQ(fixed.seek(0, 2), 1);
    EXPECT_EQ(fixed.tell(), 2);
    // Two bytes are written, so seven past them is position 9, beyond the 8 bytes of the buffer.
    EXPECT_EQ(fixed.seek(7, 2), 0);  // past the buffer
}

TEST(COutStreamMemory, HandOverOfAFixedBufferCopiesIt) {
    char buffer[8];
    COutStreamMemory out;
    out.attach(buffer, 8);
    out.write("data", 4);
    CInStreamMemory in;
    out.handOver(in);
    ASSERT_TRUE(in.isOpen());
    // The caller keeps its buffer, so the input must be given a block of its own.
    EXPECT_NE(static_cast<const void*>(in.data()), static_cast<const void*>(buffer));
    EXPECT_EQ(readAll(in), "data");
    in.close();  // frees the copy, never the caller's buffer
}

TEST(COutStreamMemory, HandOverOfNothingClosesTheInput) {
    const char text[] = "old";
    CInStreamMemory in;
    in.attach(text, 3);
    COutStreamMemory out;
    // The input was attached to other text; an output without data has to detach it, or old text
    // would pass for new output.
    out.handOver(in);
    EXPECT_FALSE(in.isOpen());
}

// ---- COutStreamDebug ----

TEST(COutStreamDebug, SeekAndTellAreFatal) {
    EXPECT_FATAL(debugStream.seek(0, 0), "COutStreamDebug::seek - invalid operation");
    EXPECT_FATAL(debugStream.tell(), "COutStreamDebug::tell - invalid operation");
    EXPECT_EQ(debugStream.write("x", 1), 1);
    EXPECT_EQ(debugStream.putc('\n'), 0);
}

// ---- line helpers ----

TEST(ReadLine, KeepsWhatFitsAndConsumesTheLine) {
    const char text[] = "abcdef\r\nxy\n\nlast";
    CInStreamMemory in;
    in.attach(text, sizeof text - 1);
    char buffer[4];
    // A buffer of 4 holds three characters and the terminator. The rest of the line is read and
    // dropped, so the next call starts at xy and not at def.
    EXPECT_EQ(readLine(in, buffer, 4), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(readLine(in, buffer, 4), 2);
    EXPECT_STREQ(buffer, "xy");
    // An empty line gives 0 and the end of the input -1, so a loop over lines has to test for a
    // negative result, not for zero.
    EXPECT_EQ(readLine(in, buffer, 4), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(readLine(in, buffer, 4), 3);  // a last line without its LF
    EXPECT_STREQ(buffer, "las");
    EXPECT_EQ(readLine(in, buffer, 4), -1);
    EXPECT_STREQ(buffer, "");

    CInStreamMemory closed;
    EXPECT_EQ(readLine(closed, buffer, 4), -2);
}

TEST(SkipLines, CountsLinesUpToTheEnd) {
    const char text[] = "1\n2\n3";
    CInStreamMemory in;
    in.attach(text, 5);
    EXPECT_EQ(skipLines(in, 1), 1);
    EXPECT_EQ(in.getc(), '2');
    EXPECT_EQ(skipLines(in, 5), 2);  // the rest of line 2, then the unfinished line 3
    EXPECT_EQ(skipLines(in, 1), -1);
    CInStreamMemory closed;
    EXPECT_EQ(skipLines(closed, 1), -2);
}

TEST(SkipSpaces, StopsBeforeTheFirstOtherCharacter) {
    const char text[] = " \t\r\n x";
    CInStreamMemory in;
    in.attach(text, 6);
    EXPECT_EQ(skipSpaces(in), 0);
    EXPECT_EQ(in.getc(), 'x');
    EXPECT_EQ(skipSpaces(in), 0);  // at the end
}

// ---- scanStream ----

TEST(ScanStream, StopsAtAMismatchAndReportsEmptyInput) {
    CInStreamMemory in;
    in.attach("3,x", 3);
    int a = 0, b = 0;
    // The 3 is stored and the comma matches, then x cannot start a number, so the result is 1.
    EXPECT_EQ(scanStream(in, "%d,%d", &a, &b), 1);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(in.getc(), 'x');  // the mismatching character stays

    CInStreamMemory empty;
    empty.attach("", 0);
    // Input that ends before the first conversion gives -1. Once a value is stored, as with "4,"
    // below, the end gives the count of values.
    EXPECT_EQ(scanStream(empty, "%d,%d", &a, &b), -1);
    CInStreamMemory blank;
    blank.attach("   ", 3);
    EXPECT_EQ(scanStream(blank, " %d", &a), -1);
    CInStreamMemory partial;
    partial.attach("4,", 2);
    EXPECT_EQ(scanStream(partial, "%d,%d", &a, &b), 1);
}

TEST(ScanStream, IntegerConversions) {
    struct Case {
        const char* input;
        const char* format;
        int expected;
        int rest;  // the next character left, or -1
    };
    // Without a fixed base, %i takes it from the prefix: 0x1f is 31 and 017 is 15. The largest
    // unsigned value has all bits set and reads back as -1 through an int, and an octal field
    // stops before the digit 9.
    const Case cases[] = {
        {"  -42 ", "%d", -42, ' '}, {"+7x", "%d", 7, 'x'},        {"0x1F", "%x", 31, -1}, {"ff", "%X", 255, -1},
        {"0x1f", "%i", 31, -1},     {"017", "%i", 15, -1},        {"-12", "%i", -12, -1}, {"777", "%o", 511, -1},
        {"12345", "%3d", 123, '4'}, {"4294967295", "%u", -1, -1}, {"019", "%o", 1, '9'},
    };
    for (const Case& c : cases) {
        CInStreamMemory in;
        in.attach(c.input, static_cast<std::int32_t>(std::strlen(c.input)));
        int value = 0;
        EXPECT_EQ(scanStream(in, c.format, &value), 1) << c.input << " " << c.format;
        EXPECT_EQ(value, c.expected) << c.input << " " << c.format;
        EXPECT_EQ(in.getc(), c.rest) << c.input << " " << c.format;
    }
}

TEST(ScanStream, SizesFollowTheWindowsProgram) {
    CInStreamMemory in;
    const char text[] = "70000 -5 -9 2.5 0.25 1e3";
    in.attach(text, sizeof text - 1);
    // On Windows a long has 32 bits, so %ld and %D must store exactly four bytes; a wider store
    // would overrun these variables.
    std::int32_t wide = 0;
    short small = 0;
    std::int32_t capital = 0;
    float single = 0;
    double twice = 0;
    // Windows gives long double the format of double, so %Le stores into a plain double.
    double longDouble = 0;
    EXPECT_EQ(scanStream(in, "%ld %hd %D %f %lf %Le", &wide, &small, &capital, &single, &twice, &longDouble), 6);
    EXPECT_EQ(wide, 70000);
    EXPECT_EQ(small, -5);
    EXPECT_EQ(capital, -9);
    EXPECT_EQ(single, 2.5f);
    EXPECT_EQ(twice, 0.25);
    EXPECT_EQ(longDouble, 1000.0);
}

TEST(ScanStream, TextConversions) {
    CInStreamMemory in;
    const char text[] = "  word rest]x-y abc,def;  Z";
    in.attach(text, sizeof text - 1);
    char word[16] = {}, set[16] = {}, upTo[16] = {}, pair[3] = {};
    char letter = 0;
    int count = 0;
    // A ] directly after the opening bracket and a - before the closing one stand for themselves.
    // The suppressed set swallows " abc" and the comma is matched, so %2c takes de. %n then stores
    // 23, the characters read so far; neither it nor the suppressed field adds to the 5.
    EXPECT_EQ(scanStream(in, "%s %[]a-z-]%*[^,],%2c%[^;]%n; %c", word, set, pair, upTo, &count, &letter), 5);
    EXPECT_STREQ(word, "word");
    EXPECT_STREQ(set, "rest]x-y");
    // %c adds no terminator, so the length is given here.
    EXPECT_EQ(std::string(pair, 2), "de");
    EXPECT_STREQ(upTo, "f");
    EXPECT_EQ(count, 23);
    EXPECT_EQ(letter, 'Z');
}

TEST(ScanStream, WidthsAndLiterals) {
    CInStreamMemory in;
    const char text[] = "abcdef 50% 3.14159";
    in.attach(text, sizeof text - 1);
    char first[8] = {};
    int percent = 0;
    float pi = 0;
    // The width cuts abcdef after abc, and the suppressed %*s takes def. Likewise %4f takes 3.14
    // and leaves 159.
    EXPECT_EQ(scanStream(in, "%3s%*s %d%% %4f", first, &percent, &pi), 3);
    EXPECT_STREQ(first, "abc");
    EXPECT_EQ(percent, 50);
    EXPECT_FLOAT_EQ(pi, 3.14f);
    EXPECT_EQ(in.getc(), '1');
}

TEST(ScanStream, FarAndNearLettersAreIgnoredButFAloneConvertsAFloat) {
    CInStreamMemory in;
    const char text[] = "12 34 2.5 0.75";
    in.attach(text, sizeof text - 1);
    int far = 0, near = 0;
    float single = 0;
    double twice = 0;
    // F in front of d is only a size letter, but F with no conversion letter after it is the
    // conversion itself, and l then makes it a double.
    EXPECT_EQ(scanStream(in, "%Fd %Nd %F %lF", &far, &near, &single, &twice), 4);
    EXPECT_EQ(far, 12);
    EXPECT_EQ(near, 34);
    EXPECT_EQ(single, 2.5f);
    EXPECT_EQ(twice, 0.75);
}

TEST(ScanStream, FloatFieldIsAtMost99Characters) {
    std::string text(120, '1');
    CInStreamMemory in;
    in.attach(text.data(), 120);
    double value = 0;
    EXPECT_EQ(scanStream(in, "%500lf", &value), 1);
    EXPECT_EQ(in.tell(), 99);
}

TEST(ScanStream, MatchingFailureBeforeAnyValue) {
    CInStreamMemory in;
    in.attach("abc", 3);
    int value = 0;
    // There is input but it does not fit, so the result is 0 and not the -1 of an empty stream.
    EXPECT_EQ(scanStream(in, "%d", &value), 0);
    EXPECT_EQ(in.getc(), 'a');
}

// ---- printStream ----

std::string printed(const COutStreamMemory& out) {
    // The length comes from the high-water mark, so no terminator is needed after the text.
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(out.highWater()));
}

TEST(PrintStream, FormatsEachConversion) {
    COutStreamMemory out;
    int count = 0;
    const std::int32_t wide = -70000;
    // %*d takes two arguments, 3 as the width and 7 as the value. %n stores the 35 characters
    // before the closing bracket, one less than the 36 of the whole.
    const int written =
        printStream(out, "[%5d|%-4s|%.2f|%ld|%x|%c|%%|%*d|%n]", 42, "ab", 3.14159, wide, 255, 'Q', 3, 7, &count);
    const std::string expected = "[   42|ab  |3.14|-70000|ff|Q|%|  7|]";
    EXPECT_EQ(printed(out), expected);
    EXPECT_EQ(written, static_cast<int>(expected.size()));
    EXPECT_EQ(count, static_cast<int>(expected.size()) - 1);
}

TEST(PrintStream, CutsAConversionAt2027Characters) {
    COutStreamMemory out;
    const std::string longText(3000, 'w');
    // The limit applies to one conversion, not to the call: 2027 characters of the text plus the
    // two literal brackets make 2029.
    EXPECT_EQ(printStream(out, "<%s>", longText.c_str()), 2027 + 2);
    EXPECT_EQ(printed(out), "<" + std::string(2027, 'w') + ">");
}

TEST(PrintStream, ReturnsTheFirstError) {
    char buffer[3];
    COutStreamMemory out;
    out.attach(buffer, 3);
    // Three characters fit and stay in the buffer, but the result is the error and not a partial
    // count.
    EXPECT_EQ(printStream(out, "abcdef"), -1);
    EXPECT_EQ(std::string(buffer, 3), "abc");
}

}  // namespace
