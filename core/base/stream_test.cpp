/*
 * Drives the tagged-stream classes through writing, reading, seeking, copying and failing, in text
 * and binary mode, over memory, disk files, archive members and a stream that counts bytes. The
 * fixture gives its tests a fresh current folder, so files are made and opened by bare relative
 * names, and it drops cached archive handles before that folder goes. A small recording object
 * stands in for real readers: it notes the tags it is handed and one integer, which shows what was
 * dispatched and what was skipped. Archive members are simulated by lookup hooks that point a name
 * at a byte range of an ordinary file. Those hooks are plain functions fed by globals, so a test
 * must set the globals before it opens the stream. Long lines and read-ahead are checked against
 * simple models that work byte by byte.
 */
#include "core/base/stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/testing/fatal_testing.h"
#include "support/filelookup.h"
#include "core/math/position.h"
#include "core/base/streamable.h"
#include "support/testing/file_info_hooks.h"
#include "support/tag.h"
#include "core/math/vector.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"
#include "support/charstream.h"
#include "support/stringsb.h"

namespace {

constexpr int kText = CStream::kTextMode;
constexpr int kBinary = CStream::kBinaryMode;

// Records the tags it is handed; reads an int value for "valu".
class TagRecorder : public CStreamableObject {
public:
    // The tag is recorded before it is handled, so the list also holds "bgno", "endo" and tags
    // that the base class then skips. A second "valu" overwrites the first, and the value alone
    // does not tell how many were read.
    int handleTag(const char* tagText, CStream& stream) override {
        tags.push_back(tagText);
        if (makeTag(tagText) == makeTag("valu")) {
            stream.readInt(value);
            return kHandled;
        }
        return CStreamableObject::handleTag(tagText, stream);
    }
    std::vector<std::string> tags;
    std::int32_t value = 0;
};

// Relies on the position standing at the end of what was written, so call it before rewind(). The
// length is passed explicitly, which keeps NUL bytes of binary output in the result.
std::string contents(CMemoryStream& stream) { return std::string(stream.getData(), stream.tell()); }

// A memory stream over a copy of the text (the copy outlives the stream).
struct TextStream {
    // bytes must stay declared before stream: members are initialized in declaration order, and
    // the stream is built on the address of that buffer. The size is that of the text, with no
    // terminating NUL counted.
    explicit TextStream(const std::string& text, int mode = kText)
        : bytes(text.begin(), text.end()),
          stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "test", 1, mode) {}
    std::vector<char> bytes;
    CMemoryStream stream;
};

// Each test runs in a fresh folder of its own, where its files are made.
class TaggedStream : public ::testing::Test {
protected:
    // no archive handle may outlive the folder
    void TearDown() override { closeCachedFileHandles(); }
    // Declared before inFolder, whose initializer takes its path. Destruction runs in reverse, so
    // inFolder is destroyed while the folder still exists, and TearDown has run before both.
    TempFolder folder;
    ScopedCurrentFolder inFolder{folder.path()};
};

// A file in the test's folder.
struct TempFile {
    // Keeps a reference to the folder, so it must not outlive it. Nothing is deleted when it is
    // destroyed; the file stays until the folder goes.
    TempFile(const TempFolder& where, const std::string& fileName, const std::string& bytes)
        : folder(where), name(fileName) {
        folder.write(name, bytes);
    }
    std::string read() const { return folder.read(name); }
    const TempFolder& folder;
    std::string name;
};

TEST_F(TaggedStream, TagLinesAreFramedByTheFirstAndSixthCharacter) {
    // A NUL among the four characters ends the line's text there: no tag.
    using namespace std::string_literals;
    TextStream s("\t\t<sndr> ---- sender ----\n<abc>\n3\n<abcde>\n<va\0u>\n5\n<valu>\n  7\n<endo>\n"s);
    TagRecorder object;
    object.readFrom(s.stream, 0);
    EXPECT_EQ(object.tags, (std::vector<std::string>{"sndr", "valu", "endo"}));
    EXPECT_EQ(object.value, 7);
}

TEST_F(TaggedStream, UnknownTagWithNestedObjectIsSkippedWhole) {
    // After the unknown "chld" comes an object holding value 1 and, inside it, another holding 2.
    // Skipping has to count the nesting: the first "endo" closes the inner object, the second the
    // outer one. Then "valu" 3 belongs to the reader again, which is why it records a single
    // "valu".
    const std::string text =
        "<bgno>\n<chld>\n<bgno>\n<valu>\n1\n<bgno>\n<valu>\n2\n<endo>\n<endo>\n<valu>\n3\n<endo>\n";
    TextStream memory(text);
    TagRecorder a;
    a.readFrom(memory.stream, 1);
    EXPECT_EQ(a.tags, (std::vector<std::string>{"bgno", "chld", "valu", "endo"}));
    EXPECT_EQ(a.value, 3);

    TempFile file(folder, "skip_nested.txt", text);
    CFileStream fileStream("", file.name.c_str(), "rt", nullptr, 0, kText);
    ASSERT_TRUE(fileStream.isOpen());
    TagRecorder b;
    b.readFrom(fileStream, 1);
    EXPECT_EQ(b.tags, a.tags);
    EXPECT_EQ(b.value, 3);
    // The position counts the bytes consumed by the reader, through the last "endo" line, and not
    // how far the stream has read ahead in the file.
    EXPECT_EQ(fileStream.tell(), text.size());
}

TEST_F(TaggedStream, MissingEndTagIsFatal) {
    // The value is read, then the search for the next tag line meets the end. The bracketed word
    // in the message is the stream type's name, used because these streams have no file name.
    TextStream memory("<bgno>\n<valu>\n1\n");
    TagRecorder a;
    EXPECT_FATAL(a.readFrom(memory.stream, 0), "Stream corrupt. Cannot process next tag line [Memory].");

    std::FILE* handle = std::tmpfile();
    ASSERT_NE(handle, nullptr);
    std::fputs("<bgno>\r\n", handle);
    std::rewind(handle);
    CFileStream fileStream(handle, nullptr, 0, kText);
    TagRecorder b;
    EXPECT_FATAL(b.readFrom(fileStream, 0), "Stream corrupt. Cannot process next tag line [File].");
    // The handle was opened by the test and stays the test's: closing the stream does not close
    // it, so the fclose below is needed and is not a second close.
    fileStream.close();
    std::fclose(handle);

    // A counting stream stores nothing to read back, so the first search for a tag line already
    // fails.
    CCountingStream counting(nullptr, 0, kText);
    TagRecorder c;
    EXPECT_FATAL(c.readFrom(counting, 0), "Stream corrupt. Cannot process next tag line [Generic].");
}

// A broken file is named in the fatal report with the line where a tag line was missing,
// whichever stream reads it; a stream of no file keeps its type's name.
TEST_F(TaggedStream, AStreamCutShortIsReportedWithItsFileAndLine) {
    const std::string cut = "<bgno>\r\n\t<valu>\r\n\t1\r\n";
    folder.write("System/camera.sav", cut);
    folder.write("World/plane.dat", "<bgno>\n<valu>\n");
    // Two tag lines of 7 bytes with their NULs and a 4-byte integer make 18. The length must be
    // given, since the string would otherwise end at the first NUL.
    const std::string binary("<bgno>\0<valu>\0\1\0\0\0", 18);
    folder.write("System/binary.key", binary);
    const std::string expected = "Stream corrupt. Cannot process next tag line [";
    {
        CPodFileStream stream("System", "camera.sav", "r", "none", kText);
        TagRecorder object;
        EXPECT_FATAL(object.readFrom(stream, 1), expected + "System\\camera.sav, line 4].");
    }
    {
        // The lookup ignores case and finds World/plane.dat, while the report repeats the folder
        // and name as the caller spelled them, joined by a backslash.
        CFileStream stream("world", "PLANE.DAT", "rt", nullptr, 0, kText);
        TagRecorder object;
        EXPECT_FATAL(object.readFrom(stream, 1), expected + "world\\PLANE.DAT, line 3].");
    }
    {
        CPodFileStream stream("", "system\\binary.key", "rb", "none", kBinary);
        TagRecorder object;
        // Binary data has no line count to give, so the name stands alone in the report.
        EXPECT_FATAL(object.readFrom(stream, 1), expected + "system\\binary.key].");
    }
    {
        // a copy in memory carries the name; so does a copy of that copy
        CPodFileStream file("System", "camera.sav", "rb", "none", kText);
        CMemoryStream memory(file, "none", 1, kText);
        CMemoryStream again(1, "none", 1, kText);
        again.assignCopy(memory);
        for (CMemoryStream* stream : {&memory, &again}) {
            stream->rewind();
            TagRecorder object;
            EXPECT_FATAL(object.readFrom(*stream, 1), expected + "System\\camera.sav, line 4].");
        }
    }
    {
        // A stream over a caller's buffer has no file behind it, and takes whatever name it is
        // given for its reports.
        TextStream memory(cut);
        memory.stream.setFileName("data\\given.txt");
        TagRecorder object;
        EXPECT_FATAL(object.readFrom(memory.stream, 1), expected + "data\\given.txt, line 4].");
    }
}

TEST_F(TaggedStream, CrLfAndLfFilesGiveTheSameLinesAndPositions) {
    const std::vector<std::string> lines = {"<bgno> comment", "\tindented", "", "  spaced", "<endo>"};
    std::string lf, crlf;
    for (const auto& line : lines) {
        lf += line + "\n";
        crlf += line + "\r\n";
    }
    for (const std::string* bytes : {&lf, &crlf}) {
        TempFile file(folder, "line_ends.txt", *bytes);
        CFileStream stream("", file.name.c_str(), "rt", nullptr, 0, kText);
        ASSERT_TRUE(stream.isOpen());
        EXPECT_EQ(stream.getLength(), bytes->size());
        // Positions count the raw bytes of the file, including the CR that the line itself loses.
        // The first line has 14 characters, so the position after it is 15 with LF ends and 16
        // with CR LF.
        const std::size_t lineEnd = bytes == &lf ? 1 : 2;
        std::size_t consumed = 0;
        char line[CStream::kLineBufferSize];
        for (const auto& expected : lines) {
            ASSERT_TRUE(stream.nextLine(line, CStream::kMaxLine));
            // Leading TABs are removed and leading spaces are kept, so "  spaced" comes back
            // unchanged. For the empty line, expected[0] is the string's terminating NUL, which is
            // valid to read.
            EXPECT_EQ(line, expected[0] == '\t' ? expected.substr(1) : expected);
            consumed += expected.size() + lineEnd;
            EXPECT_EQ(stream.tell(), consumed);
        }
        EXPECT_FALSE(stream.nextLine(line, CStream::kMaxLine));
        EXPECT_TRUE(stream.atEnd());
    }
}

TEST_F(TaggedStream, MemoryStreamFromAFileDropsItsCrs) {
    TempFile file(folder, "from_file.txt", "<valu>\r\n5\r\n");
    CFileStream source("", file.name.c_str(), "rt", nullptr, 0, kText);
    // Moves the source off its start first, to show that the copy still takes the whole file and
    // that the source's position is put back to 3 afterwards.
    source.seek(3);
    CMemoryStream copy(source, "copy", 0, kText);
    EXPECT_EQ(source.tell(), 3u);
    // The file has 11 bytes. Dropping its two CRs leaves 9, and the closing NUL that makes
    // getData() usable as a C string brings the length to 10.
    EXPECT_EQ(copy.getLength(), 10u);  // eight bytes kept and a NUL
    EXPECT_EQ(std::string(copy.getData()), "<valu>\n5\n");
    EXPECT_STREQ(copy.getTag(), "copy");

    // a caller's buffer keeps them
    TextStream raw("a\r\nb\n");
    char line[CStream::kLineBufferSize];
    raw.stream.nextLine(line, CStream::kMaxLine);
    EXPECT_STREQ(line, "a\r");
}

TEST_F(TaggedStream, BinaryCopyKeepsEveryByte) {
    const std::string bytes("\r\n\0\r", 4);
    TextStream source(bytes, kBinary);
    CMemoryStream copy(source.stream, nullptr, 0, kBinary);
    // Four bytes and the closing NUL. In binary mode both CRs survive, and the NUL inside the data
    // does not end the copy.
    EXPECT_EQ(copy.getLength(), 5u);
    EXPECT_EQ(std::string(copy.getData(), 4), bytes);
}

TEST_F(TaggedStream, DoublesAreWrittenWithThirtyOneDigits) {
    CMemoryStream s(256u, nullptr, 0, kText);
    s.writeDouble(0.1);
    s.writeDouble(1.0);
    s.writeFloat(0.5f);
    s.writeVectorParts(1, 2, 3);
    s.writePositionParts(-1.5, 2, 3.25);
    // Trailing zeros are dropped but the point stays, so 1.0 becomes "1.". Thirty-one digits are
    // far more than the 17 that restore a double exactly, which is why the reads below may compare
    // with ==. Vectors and positions have six fixed decimals instead, so a value needing more
    // would not come back the same.
    EXPECT_EQ(contents(s),
              "0.1000000000000000055511151231258\n1.\n0.5\n1.000000,2.000000,3.000000\n"
              "-1.500000,2.000000,3.250000,0\n");
    s.rewind();
    double d = 0, x = 0, y = 0, z = 0;
    float f = 0;
    s.readDouble(d);
    EXPECT_EQ(d, 0.1);
    s.readDouble(d);
    EXPECT_EQ(d, 1.0);
    s.readFloat(f);
    EXPECT_EQ(f, 0.5f);
    s.readVectorParts(x, y, z);
    EXPECT_EQ(x + y + z, 6.0);
    s.readPositionParts(x, y, z);
    EXPECT_EQ(x, -1.5);
    EXPECT_EQ(z, 3.25);
}

TEST_F(TaggedStream, HugeVectorIsCutToTheLine) {
    // Large enough that the line limit makes the cut and not the buffer: 1e300 takes 308
    // characters with its six decimals, so three of them with commas would need 926.
    CMemoryStream s(2048u, nullptr, 0, kText);
    s.writeVectorParts(1e300, 1e300, 1e300);
    EXPECT_EQ(s.tell(), CStream::kMaxLine + 1);  // 511 characters and the LF
}

TEST_F(TaggedStream, IndentationIsCappedAt255Tabs) {
    const struct {
        int levels;
        int pretty;
        int mode;
        std::size_t tabs;
    } cases[] = {{3, 1, kText, 3}, {300, 1, kText, 255}, {3, 0, kText, 0}, {3, 1, kBinary, 0}};
    // The first character that is not a TAB sits at the index equal to the number of TABs. The
    // value 5 matters for the binary case: its first byte is 5, whereas writing 9 would put a byte
    // there that equals a TAB.
    for (const auto& c : cases) {
        CMemoryStream s(1024u, nullptr, c.pretty, c.mode);
        for (int i = 0; i < c.levels; ++i) s.indent();
        s.writeInt(5);
        const std::string out = contents(s);
        EXPECT_EQ(out.find_first_not_of('\t'), c.tabs) << c.levels;
    }
    CMemoryStream s(16u, nullptr, 1, kText);
    // An outdent too many stops at level 0 instead of going negative.
    s.outdent();
    EXPECT_EQ(s.getIndentLevel(), 0);
}

TEST_F(TaggedStream, TagLinesCarryCommentsOnlyWhenPretty) {
    CMemoryStream pretty(256u, nullptr, 1, kText);
    pretty.writeTag("sndr", "---- sender ----");
    pretty.writeTag("valu", nullptr);
    EXPECT_EQ(contents(pretty), "<sndr> ---- sender ----\n<valu>\n");
    CMemoryStream plain(256u, nullptr, 0, kText);
    plain.writeTag("sndr", "---- sender ----");
    EXPECT_EQ(contents(plain), "<sndr>\n");
    CMemoryStream binary(256u, nullptr, 1, kBinary);
    binary.writeTag("sndr", nullptr);
    // A binary tag line ends in a NUL in place of the LF: six characters and the NUL are 7 bytes.
    EXPECT_EQ(contents(binary), std::string("<sndr>\0", 7));
}

// Every value type written and read back, in both modes and through memory and file.
void writeAll(CStream& s) {
    CQelTime when;
    // The stored month and day count from zero: 7 and 4 are read back as 6 and 3 in
    // readAllAndCheck.
    when.setDate(7, 4, 2001);
    when.setTime(13, 45, 10, 500);
    CTimeOfDaySpan span;
    CQelTime a, b;
    a.setTime(22, 0, 0, 0);
    b.setTime(6, 30, 5, 0);
    // The span runs over midnight, from 22:00 to 6:30:05, so its start is later in the day than
    // its end. Both must come back as set, not swapped.
    span.set(a, b);
    // The values carry no tags, so readAllAndCheck must take them in exactly this order. These
    // twelve calls make thirteen lines of text, as one value takes two; a write added here also
    // moves the count of 13 in the round-trip test.
    s.writeInt(-42);
    s.writeLong(123456789);
    s.writeChar('x');
    s.writeCode("freq");
    s.writeString(StringSB("a text with spaces"));
    s.writeTime(when);
    s.writeClockTime(when);
    s.writeTimeRange(span);
    s.writeDuration(SDuration(0, 0, 1, 2, 0, 0, 0));
    s.writeDouble(-1.25e-7);
    s.writeFloat(3.5f);
    s.writeVectorParts(0.5, -0.25, 8);
}

// Reads all values first and checks them afterwards. If one reader takes too much or too little,
// the values behind it are wrong too, so look at the first failing check.
void readAllAndCheck(CStream& s) {
    std::int32_t i = 0, l = 0;
    char c = 0;
    StringSB string;
    CQelTime when, clock;
    CTimeOfDaySpan span;
    SDuration duration;
    double d = 0, x = 0, y = 0, z = 0;
    float f = 0;
    s.readInt(i);
    s.readLong(l);
    s.readChar(c);
    const std::uint32_t code = s.readCode();
    EXPECT_EQ(s.readString(string), 1);
    s.readTime(when);
    s.readClockTime(clock);
    EXPECT_EQ(s.readTimeRange(span), 1);
    s.readDuration(duration);
    s.readDouble(d);
    s.readFloat(f);
    s.readVectorParts(x, y, z);
    EXPECT_EQ(i, -42);
    EXPECT_EQ(l, 123456789);
    EXPECT_EQ(c, 'x');
    EXPECT_EQ(code, makeTag("freq"));
    EXPECT_STREQ(string.text(), "a text with spaces");
    // Several fields are packed into one number to check them together. Here month 6, day 3 and
    // 500 ms give 60800.
    EXPECT_EQ(when.month * 10000 + when.day * 100 + when.ms, 6 * 10000 + 3 * 100 + 500);
    EXPECT_EQ(clock.hour * 10000 + clock.minute * 100 + clock.second, 134510);
    // A clock time is stored to the second: the 500 ms set in writeAll are lost here, while
    // readTime above keeps them.
    EXPECT_EQ(clock.ms, 0);
    EXPECT_EQ(span.start.hour, 22);
    EXPECT_EQ(span.end.second, 5);
    EXPECT_EQ(duration.days * 100 + duration.hours, 102);
    EXPECT_EQ(d, -1.25e-7);
    EXPECT_EQ(f, 3.5f);
    // 0.5, -0.25 and 8 are exact in binary, so neither the trip through text nor the sum rounds,
    // and == holds.
    EXPECT_EQ(x + y + z, 8.25);
}

TEST_F(TaggedStream, EveryValueRoundTrips) {
    for (int mode : {kText, kBinary}) {
        CMemoryStream memory(4096u, nullptr, 1, mode);
        writeAll(memory);
        const std::uint32_t written = memory.tell();
        // Running the same writes through a counting stream gives the size beforehand. It must
        // agree with what the memory stream wrote, indentation and line ends included.
        CCountingStream counting(nullptr, 1, mode);
        writeAll(counting);
        EXPECT_EQ(counting.getCount(), written) << mode;
        memory.rewind();
        readAllAndCheck(memory);
        EXPECT_EQ(memory.tell(), written) << mode;

        TempFile file(folder, "round_trip.dat", "");
        {
            // The inner scope destroys the stream before the file is read back, so its output has
            // reached the file by then.
            CFileStream out("", file.name.c_str(), mode == kText ? "wt" : "wb", nullptr, 1, mode);
            ASSERT_TRUE(out.isOpen());
            writeAll(out);
        }
        const std::string bytes = file.read();
        if (mode == kText) {
            EXPECT_NE(bytes.find("-42\r\n123456789\r\n"), std::string::npos);
            EXPECT_EQ(bytes.size(), written + 13);  // a CR for each of the thirteen lines
        } else {
            // In binary mode no line ends are translated, so file and memory hold the same bytes.
            EXPECT_EQ(bytes, std::string(memory.getData(), written));
        }
        CFileStream in("", file.name.c_str(), mode == kText ? "rt" : "rb", nullptr, 1, mode);
        readAllAndCheck(in);
        EXPECT_EQ(in.tell(), bytes.size());
    }
}

TEST_F(TaggedStream, TextNumbersReadPastTheEndGiveZero) {
    TextStream s("12\n");
    std::int32_t value = 0;
    EXPECT_EQ(s.stream.readInt(value), 1);
    EXPECT_EQ(value, 12);
    // In text mode a number read past the end still reports success and sets the value to 0,
    // replacing the 12 from before. A caller can't notice the end from this result and has to ask
    // the stream.
    EXPECT_EQ(s.stream.readInt(value), 1);
    EXPECT_EQ(value, 0);
}

TEST_F(TaggedStream, LongTextLinesComeBackInPieces) {
    const std::string longLine(1200, 'a');
    TextStream memory(longLine + "\n<endo>\n");
    char line[CStream::kLineBufferSize];
    std::vector<std::size_t> pieces;
    while (memory.stream.nextLine(line, CStream::kMaxLine)) pieces.push_back(std::strlen(line));
    // A memory stream hands out up to 511 characters at a time: 511 + 511 + 178 = 1200. The cut
    // pieces look like lines of their own to the caller, and the 6 is "<endo>".
    EXPECT_EQ(pieces, (std::vector<std::size_t>{511, 511, 178, 6}));

    TempFile file(folder, "long_line.txt", longLine + "\r\n<endo>\r\n");
    CFileStream stream("", file.name.c_str(), "rt", nullptr, 0, kText);
    pieces.clear();
    while (stream.nextLine(line, CStream::kMaxLine)) pieces.push_back(std::strlen(line));
    // A file stream takes up to 510 bytes for a piece, so the same text splits differently: 510 +
    // 510 + 180 = 1200. Code that reads long lines must not count on one split for both kinds of
    // stream.
    EXPECT_EQ(pieces, (std::vector<std::size_t>{510, 510, 180, 6}));

    // a reader asking for less gets the line cut
    TextStream shortRead("abcdef\n");
    // The limit passed to nextLine excludes the terminating NUL, so a buffer needs one byte more
    // than the limit: 4 for 3.
    char small[4];
    shortRead.stream.nextLine(small, 3);
    EXPECT_STREQ(small, "abc");
}

TEST_F(TaggedStream, LongBinaryStringsAreCutAtTheLineBuffer) {
    const std::string longText(700, 'q');
    TextStream s(longText + std::string("\0", 1) + "next" + std::string("\0", 1), kBinary);
    StringSB string;
    EXPECT_EQ(s.stream.readString(string), 1);
    // The first 511 characters are kept and the other 189 are consumed up to the NUL. Were they
    // left in the stream, the next read would return them instead of "next".
    EXPECT_EQ(string.length(), 511);
    EXPECT_EQ(s.stream.readString(string), 1);
    EXPECT_STREQ(string.text(), "next");
    EXPECT_EQ(s.stream.readString(string), 0);  // nothing left: no endless read
}

TEST_F(TaggedStream, TextStringValuesEndAtTheirFirstNul) {
    const std::string nulAt40 = std::string(40, 'n') + std::string("\0", 1) + std::string(30, 'm');
    // The first value ends at the NUL after "ab", but the rest of its line, "cd", is still
    // consumed up to the LF and does not turn up as the next value. The third line begins with its
    // NUL and so gives an empty value.
    TextStream s(std::string("ab\0cd\n", 6) + nulAt40 + "\n" + std::string("\0", 1) + "x\n" + std::string(47, 'w') + "\n");
    const std::string want[] = {"ab", std::string(40, 'n'), "", std::string(47, 'w')};
    for (const std::string& text : want) {
        // Starts with text of its own, so that a read which leaves the old contents in place,
        // above all for the empty value, fails the comparison.
        StringSB value("placeholder text");
        EXPECT_EQ(s.stream.readString(value), 1);
        EXPECT_EQ(std::string(value.text()), text);
        EXPECT_EQ(value.length(), static_cast<int32_t>(text.size()));
    }
}

TEST_F(TaggedStream, BinaryLinesEndAtNul) {
    // The string is 7 + 4 + 6 = 17 bytes. Read as lines, the four middle bytes are one line
    // holding the byte 5 and then empty lines; none is a tag, so the search goes on to "<endo>".
    TextStream s(std::string("<bgno>\0\x05\0\0\0<endo>", 17), kBinary);
    TagRecorder object;
    object.readFrom(s.stream, 0);
    EXPECT_EQ(object.tags, (std::vector<std::string>{"bgno", "endo"}));
    // the last line lacks its NUL and still reads
    EXPECT_TRUE(s.stream.atEnd());
}

TEST_F(TaggedStream, MemoryWritesStopAtTheBufferEnd) {
    char buffer[8] = {};
    // The stream is told of 6 of the 8 bytes; the last two show whether it writes beyond its end.
    // "abc" and its LF take 4, so of "defg" just "de" fits, and the short write returns 0.
    CMemoryStream s(buffer, 6, nullptr, 0, kText);
    EXPECT_NE(s.writeLine("abc"), 0);
    EXPECT_EQ(s.writeLine("defg"), 0);
    EXPECT_EQ(std::string(buffer, 8), std::string("abc\nde\0\0", 8));
    EXPECT_EQ(s.tell(), 6u);
    s.seek(100);  // beyond the end goes to the end
    EXPECT_EQ(s.tell(), 6u);
    EXPECT_EQ(s.reset(), 0);
    EXPECT_EQ(std::string(buffer, 8), std::string(8, '\0'));
}

TEST_F(TaggedStream, SeekTagAndSkipping) {
    TextStream s("<aaaa>\n1\n<bbbb> x\n2\n");
    // A match leaves the stream after the whole tag line, its trailing " x" included, so the value
    // can be read at once.
    EXPECT_EQ(s.stream.seekTag("bbbb"), 1);
    std::int32_t value = 0;
    s.stream.readInt(value);
    EXPECT_EQ(value, 2);
    s.stream.rewind();
    // A failed search has consumed everything up to the end. To look for another tag afterwards,
    // rewind first, as done above for this one.
    EXPECT_EQ(s.stream.seekTag("cccc"), 0);
    EXPECT_TRUE(s.stream.atEnd());
}

TEST_F(TaggedStream, CopiesAndAssignment) {
    CMemoryStream a(64u, "aaaa", 1, kText);
    a.writeLine("hello");
    CMemoryStream b(16u, nullptr, 0, kText);
    // The source has a buffer of 64 bytes and the target 16, yet the copy succeeds: what counts is
    // the 6 bytes written so far.
    EXPECT_NE(a.copyTo(b), 0);
    EXPECT_EQ(contents(b), "hello\n");

    CMemoryStream c(4u, nullptr, 0, kBinary);
    // Unlike copyTo, this makes the target a twin: it takes over the buffer size, text mode, tag
    // and position, replacing its own 4 bytes and binary mode. The data lies in a buffer of its
    // own.
    c.assignCopy(a);
    EXPECT_NE(c.getData(), a.getData());
    EXPECT_EQ(c.tell(), 6u);
    EXPECT_EQ(c.getLength(), 64u);
    EXPECT_TRUE(c.isText());
    EXPECT_STREQ(c.getTag(), "aaaa");
    EXPECT_EQ(contents(c), "hello\n");
}

TEST_F(TaggedStream, CountingStreamCountsLinesIndentationAndBytes) {
    CCountingStream s(nullptr, 1, kText);
    s.writeLine("abc");
    s.indent();
    s.indent();
    s.writeLine("de");
    s.writeBytes("xyz", 3);
    // "abc" and its LF are 4; two TABs, "de" and the LF are 5; writeBytes is counted with the two
    // TABs as well, so "xyz" also comes to 5. The position stays 0, because the sum is kept in
    // getCount().
    EXPECT_EQ(s.getCount(), 4u + 5u + 5u);
    EXPECT_EQ(s.tell(), 0u);
    std::uint32_t n = 5;
    char buffer[8];
    EXPECT_EQ(s.readBytes(buffer, n), 0);
}

// A lookup hook that serves bytes 10..29 of a disk file as a member named "pod\member.txt".
const char* hookPath = nullptr;
// Answers for one name and returns 0 for others. Offset and size are in bytes of the file named in
// info.path.
int memberHook(SFileInfo& info) {
    if (std::strcmp(info.name, "pod\\member.txt") != 0) return 0;
    std::snprintf(info.path, sizeof info.path, "%s", hookPath);
    info.offset = 10;
    info.size = 20;
    info.inPod = 1;
    return 1;
}

TEST_F(TaggedStream, PodMemberOffsetsCountFromTheMember) {
    TempFile archive(folder, "archive.pod", "0123456789<valu>\n42\n<endo>\nAFTER MEMBER");
    // The hook reads this bare pointer on each lookup it answers, so archive must stay alive and
    // keep its name while the hook is installed.
    hookPath = archive.name.c_str();
    ScopedFileInfoHook member(&memberHook);
    ScopedFileInfoHook disk(&diskFileInfoHook);
    {
        CPodFileStream s("pod", "member.txt", "rt", nullptr, kText);
        ASSERT_TRUE(s.isOpen());
        EXPECT_EQ(s.getMemberBase(), 10u);
        // The member is bytes 10 to 29: "<valu>", "42" and "<endo>" with their LFs take 7 + 3 + 7
        // = 17 bytes, and the remaining 3 are "AFT". The position after reading the object is
        // therefore 17, not 27.
        EXPECT_EQ(s.getLength(), 20u);
        TagRecorder object;
        object.readFrom(s, 0);
        EXPECT_EQ(object.value, 42);
        EXPECT_EQ(s.tell(), 17u);
        char line[CStream::kLineBufferSize];
        EXPECT_TRUE(s.nextLine(line, CStream::kMaxLine));
        EXPECT_STREQ(line, "AFT");  // the line stops at the member's end
        EXPECT_FALSE(s.nextLine(line, CStream::kMaxLine));
        EXPECT_EQ(s.tell(), 20u);
        EXPECT_TRUE(s.atEndOfFile());
        // Byte 7 of the member is byte 17 of the file, where "42" begins. The seek also works
        // after the end was met.
        s.seek(7);
        std::int32_t value = 0;
        s.readInt(value);
        EXPECT_EQ(value, 42);
        s.seekEnd();
        EXPECT_EQ(s.tell(), 20u);
        s.rewind();
        EXPECT_EQ(s.seekTag("endo"), 1);
        EXPECT_STREQ(s.getTypeName(), "File");
    }
    {
        // A stream that failed to open can still be called: its length is 0, reads and writes
        // return 0 and it stands at its end, so loops over it stop at once.
        CPodFileStream missing("pod", "nothing.txt", "rt", nullptr, kText);
        EXPECT_FALSE(missing.isOpen());
        EXPECT_EQ(missing.getLength(), 0u);
        EXPECT_EQ(missing.writeLine("x"), 0);
        std::uint32_t n = 4;
        char buffer[4];
        EXPECT_EQ(missing.readBytes(buffer, n), 0);
        EXPECT_TRUE(missing.atEnd());
    }
}

// A member the lookup finds anywhere in a file: `memberPath` from `memberOffset`, `memberSize`
// bytes, under the name "pod\\any.txt".
std::string memberPath;
// Globals, because a hook is a plain function pointer with no state of its own. A second AnyMember
// alive at the same time would overwrite the first one's range.
std::int32_t memberOffset = 0;
std::int32_t memberSize = 0;
int anyMemberHook(SFileInfo& info) {
    if (std::strcmp(info.name, "pod\\any.txt") != 0) return 0;
    std::snprintf(info.path, sizeof info.path, "%s", memberPath.c_str());
    info.offset = memberOffset;
    info.size = memberSize;
    info.inPod = 1;
    return 1;
}

// Sets the range before installing the hook and removes the hook when destroyed, so declare it
// ahead of the stream that opens the member. The path is copied, unlike with hookPath.
struct AnyMember {
    AnyMember(const std::string& path, std::size_t offset, std::size_t size) {
        memberPath = path;
        memberOffset = static_cast<std::int32_t>(offset);
        memberSize = static_cast<std::int32_t>(size);
        addGetFileInfoHook(&anyMemberHook);
    }
    ~AnyMember() { removeGetFileInfoHook(&anyMemberHook); }
};

// The lines a file stream gives, as its first reader took them one byte at a time: through
// the first LF or 510 bytes, every CR dropped, then the LF, then leading TABs; each with the
// offset after it.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::string line;
        // CRs count toward the 510 bytes although they are dropped. A line of 600 letters ended by
        // CR LF gives a piece of 510 at offset 510, then one of 90 letters at offset 602.
        for (std::size_t read = 0; read < 510 && at < bytes.size(); ++read) {
            const char c = bytes[at++];
            if (c == '\r') continue;
            line += c;
            if (c == '\n') break;
        }
        if (!line.empty() && line.back() == '\n') line.pop_back();
        // TABs go after the LF was removed, so a line made of TABs alone becomes empty; that is
        // the npos case, where the whole length is erased. A later piece of a long line loses its
        // leading TABs too.
        line.erase(0, line.find_first_not_of('\t') == std::string::npos ? line.size() : line.find_first_not_of('\t'));
        lines.push_back(line + "@" + std::to_string(at));
    }
    return lines;
}

template <class Stream>
std::vector<std::string> linesRead(Stream& stream) {
    // Uses the same "text@offset" form as linesOf, so the two lists compare directly and a wrong
    // position shows up like a wrong line.
    std::vector<std::string> lines;
    char line[CStream::kLineBufferSize];
    while (stream.nextLine(line, CStream::kMaxLine))
        lines.push_back(std::string(line) + "@" + std::to_string(stream.tell()));
    return lines;
}

TEST_F(TaggedStream, LinesAcrossTheReadAheadKeepTheirBytesAndOffsets) {
    // Well over one read-ahead block: lines of every length up to past 510 bytes, CR LF and
    // LF ends, CRs inside lines and at the edge of a 510-byte piece, leading TABs.
    std::string text;
    // A fixed seed gives the same text on each run, so a failure can be repeated.
    platform::seedRandom(77);
    while (text.size() < 300000) {
        text.append(static_cast<std::size_t>(platform::nextRandom() % 4), '\t');
        // Lengths run from 0 to 699, so part of the lines exceed the 510-byte piece and split,
        // while others are empty.
        const int length = platform::nextRandom() % 700;
        for (int i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
        if (platform::nextRandom() % 7 == 0) text += '\r';
        text += platform::nextRandom() % 3 ? "\r\n" : "\n";
    }
    text.append(505, 'x');
    text += "\r\r\n\rlast";  // a CR ends the 510 bytes; a last line without its LF
    const std::vector<std::string> expected = linesOf(text);

    TempFile file(folder, "long.txt", text);
    CFileStream disk("", file.name.c_str(), "rt", nullptr, 0, kText);
    EXPECT_EQ(linesRead(disk), expected);
    EXPECT_TRUE(disk.atEndOfFile());

    // The same bytes as a member, with more of the archive after it that is never read.
    TempFile archive(folder, "big.pod", "head" + text + "<bgno>\r\nNEXT MEMBER\r\n");
    // Offset 4 skips "head", and the size stops short of the tag line that follows. A read running
    // past the member would add lines that the comparison catches.
    AnyMember member(archive.name, 4, text.size());
    CPodFileStream pod("pod", "any.txt", "rt", nullptr, kText);
    ASSERT_TRUE(pod.isOpen());
    EXPECT_EQ(linesRead(pod), expected);
    EXPECT_EQ(pod.tell(), text.size());

    // And from the middle of a line after a seek back, offsets still from the member's start.
    pod.seek(70000);
    std::vector<std::string> fromMiddle;
    for (const std::string& line : linesOf(text.substr(70000))) {
        const std::size_t at = line.rfind('@');
        // linesOf counts from the start of the substring it is given, so 70000 is added to bring
        // its offsets back to the member's start: "abc@5" becomes "abc@70005".
        fromMiddle.push_back(line.substr(0, at + 1) + std::to_string(70000 + std::stoul(line.substr(at + 1))));
    }
    EXPECT_EQ(linesRead(pod), fromMiddle);
}

TEST_F(TaggedStream, TheEndOfTheFileIsMetWhenAReadRunsIntoIt) {
    // As the C library's end mark: not after the last line that ends in its LF, only after a
    // read that finds no more; cleared by a seek.
    TempFile file(folder, "two.txt", "<valu>\r\n5\r\n");
    CFileStream stream("", file.name.c_str(), "rt", nullptr, 0, kText);
    char line[CStream::kLineBufferSize];
    ASSERT_TRUE(stream.nextLine(line, CStream::kMaxLine));
    ASSERT_TRUE(stream.nextLine(line, CStream::kMaxLine));
    // The two end tests differ here. atEnd() looks at the position, which has reached the length;
    // atEndOfFile() waits for a read that comes up short. Code that swaps one for the other stops
    // a line early or late.
    EXPECT_FALSE(stream.atEndOfFile());
    EXPECT_TRUE(stream.atEnd());
    EXPECT_FALSE(stream.nextLine(line, CStream::kMaxLine));
    EXPECT_TRUE(stream.atEndOfFile());
    stream.seek(3);
    EXPECT_FALSE(stream.atEndOfFile());

    // A last line without its LF runs into the end.
    TempFile open(folder, "open.txt", "a\r\nb");
    CFileStream unfinished("", open.name.c_str(), "rt", nullptr, 0, kText);
    ASSERT_TRUE(unfinished.nextLine(line, CStream::kMaxLine));
    EXPECT_FALSE(unfinished.atEndOfFile());
    ASSERT_TRUE(unfinished.nextLine(line, CStream::kMaxLine));
    EXPECT_STREQ(line, "b");
    EXPECT_TRUE(unfinished.atEndOfFile());

    // Bytes read whole: short of what was asked is the end; exactly what is left is not.
    TempFile bytes(folder, "bytes.bin", "0123456789");
    CFileStream binary("", bytes.name.c_str(), "rb", nullptr, 0, kBinary);
    char data[16];
    // The count goes in as the bytes wanted and comes out as the bytes read, so it must be set
    // again before the next call. From offset 4 of 10, asking for 16 gives 6 and a return of 0.
    std::uint32_t count = 10;
    EXPECT_EQ(binary.readBytes(data, count), 1);
    EXPECT_FALSE(binary.atEndOfFile());
    binary.seek(4);
    count = 16;
    EXPECT_EQ(binary.readBytes(data, count), 0);
    EXPECT_EQ(count, 6u);
    EXPECT_TRUE(binary.atEndOfFile());
}

TEST_F(TaggedStream, AnOpenFileIsLeftWhereTheStreamsReadsEnded) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const std::string text = "<valu>\n5\n<endo>\nafter the object\n";
    std::fwrite(text.data(), 1, text.size(), file);
    // The stream begins where the file stands, which after the writing is its end. C also requires
    // repositioning between writing and reading the same file.
    std::rewind(file);
    {
        CFileStream stream(file, nullptr, 0, kText);
        TagRecorder object;
        object.readFrom(stream, 0);
        EXPECT_EQ(object.value, 5);
        // Asking for the file brings its position into line with the stream's: 7 + 2 + 7 = 16
        // bytes, the end of "<endo>". Without that, the caller would find the file as far on as
        // the read-ahead had gone.
        std::FILE* handedOut = stream.getFile();
        EXPECT_EQ(std::ftell(handedOut), 16);
        char line[CStream::kLineBufferSize];
        ASSERT_TRUE(stream.nextLine(line, CStream::kMaxLine));  // the stream reads on from there
        EXPECT_STREQ(line, "after the object");
        EXPECT_FALSE(stream.nextLine(line, CStream::kMaxLine));
        EXPECT_TRUE(stream.atEndOfFile());
        EXPECT_TRUE(std::feof(stream.getFile()));
        // Moves back just before the stream is destroyed. Destruction must leave the file at 7,
        // where the fread below finds "5" and its LF, and the end mark met earlier must not stop
        // that read.
        stream.seek(7);
    }
    char rest[8] = {};
    EXPECT_EQ(std::fread(rest, 1, 2, file), 2u);
    EXPECT_STREQ(rest, "5\n");
    std::fclose(file);
}

// A stream over an open file holds the bytes from where the file stands to its end: its end
// is met there, and a tag is sought up to it.
TEST_F(TaggedStream, AnOpenFilesStreamEndsWithTheFile) {
    // "<endo>" starts at byte 14: 5 for "skip", 7 for "<valu>" and 2 for "5", with their LFs.
    // Starting at 14 still finds it, but at 15 the '<' is already behind and no tag is left.
    const std::string text = "skip\n<valu>\n5\n<endo>\n";
    const struct {
        long start;
        bool tagFound;
    } cases[] = {{0, true}, {5, true}, {14, true}, {15, false}, {static_cast<long>(text.size()), false}};
    for (const auto& c : cases) {
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fseek(file, c.start, SEEK_SET);
        {
            CFileStream stream(file, nullptr, 0, kText);
            EXPECT_EQ(stream.atEnd(), c.start == static_cast<long>(text.size())) << c.start;
            EXPECT_EQ(stream.seekTag("endo"), c.tagFound ? 1 : 0) << c.start;
            EXPECT_TRUE(stream.atEnd()) << c.start;
            // Positions count from where the file stood when the stream was made, not from the
            // file's start: beginning at 14 of 21 bytes, the end is at 7.
            EXPECT_EQ(stream.tell(), text.size() - static_cast<std::size_t>(c.start)) << c.start;
        }
        std::fclose(file);
    }
}

TEST_F(TaggedStream, MemberReadsMixBlocksAndRawBytes) {
    std::string member;
    // The second term shifts the pattern as it goes, so bytes taken from a wrong offset are
    // unlikely to match by accident.
    for (int i = 0; i < 9000; ++i) member += static_cast<char>(i * 31 + i / 7);
    TempFile archive(folder, "raw.pod", "0123456789" + member + "NEXT");
    AnyMember any(archive.name, 10, member.size());
    CPodFileStream stream("pod", "any.txt", "rb", nullptr, kBinary);
    ASSERT_TRUE(stream.isOpen());
    std::string got;
    // The first four pieces take 5021 bytes, which leaves 3979 for the request of 9000. That last
    // read must stop at the member's end although "NEXT" follows in the file.
    for (std::uint32_t piece : {3u, 1u, 5000u, 17u, 9000u}) {
        std::string part(piece, 0);
        std::uint32_t count = piece;
        stream.readBytes(part.data(), count);
        got += part.substr(0, count);
    }
    EXPECT_EQ(got, member);  // nothing of the next member
    EXPECT_TRUE(stream.atEndOfFile());
    stream.seek(8990);
    std::int32_t value = 0;
    stream.readInt(value);
    // Binary integers are stored lowest byte first. The casts to unsigned char keep bytes of 128
    // and above from being sign-extended and spoiling the bits above them.
    EXPECT_EQ(static_cast<std::uint32_t>(value),
              static_cast<std::uint32_t>(static_cast<unsigned char>(member[8990])) |
                  static_cast<std::uint32_t>(static_cast<unsigned char>(member[8991])) << 8 |
                  static_cast<std::uint32_t>(static_cast<unsigned char>(member[8992])) << 16 |
                  static_cast<std::uint32_t>(static_cast<unsigned char>(member[8993])) << 24);
    EXPECT_EQ(stream.tell(), 8994u);
}

// Seeks forward and back, inside the block read ahead and beyond it, give the bytes there,
// in a member and in a disk file alike.
TEST_F(TaggedStream, SeeksInsideAndBeyondTheReadAheadGiveTheBytesThere) {
    std::string member;
    for (int i = 0; i < 200000; ++i) member += static_cast<char>(i * 37 + i / 11);
    TempFile archive(folder, "seek.pod", "0123456789" + member + "NEXT MEMBER");
    TempFile disk(folder, "seek.bin", member);
    AnyMember any(archive.name, 10, member.size());
    CPodFileStream pod("pod", "any.txt", "rb", nullptr, kBinary);
    CFileStream file("", disk.name.c_str(), "rb", nullptr, 0, kBinary);
    ASSERT_TRUE(pod.isOpen());
    ASSERT_TRUE(file.isOpen());
    // Where to seek (-1: read on from where the last read ended) and how much to read: reads
    // within a block, through its end and past it in one large read, then back into it.
    struct Step {
        std::int64_t at;
        std::uint32_t count;
    };
    // The reads after {0, 16} continue from 16 to 2048 and from there to 7048, after which 5100
    // jumps back. Near the end of the 200000 bytes, reads of 16 find 10, 4 and 0 bytes, and the
    // last step returns to 12 to show that the end mark is cleared.
    const Step steps[] = {{5, 16},      {100, 16},    {40, 16},     {0, 16},      {-1, 2032},   {-1, 5000},
                          {5100, 16},   {100, 16},    {65000, 16},  {65530, 16},  {70000, 16},  {3, 16},
                          {150000, 16}, {149990, 16}, {199990, 16}, {199996, 16}, {200000, 16}, {12, 16}};
    // The cast gives both pointers the same type, which the braced list needs, so the steps run on
    // the member and the disk file through the base class.
    for (CFileStream* stream : {static_cast<CFileStream*>(&pod), &file}) {
        std::uint32_t here = 0;
        for (const Step& step : steps) {
            if (step.at >= 0) {
                here = static_cast<std::uint32_t>(step.at);
                stream->seek(here);
                EXPECT_EQ(stream->tell(), here);
            }
            std::string got(step.count, 0);
            std::uint32_t count = step.count;
            stream->readBytes(got.data(), count);
            // substr accepts a start equal to the size and then gives an empty string, as the step
            // at 200000 needs. A step beyond 200000 would throw.
            const std::string expected = member.substr(here, step.count);
            EXPECT_EQ(got.substr(0, count), expected) << stream->getTypeName() << " at " << here;
            here += static_cast<std::uint32_t>(expected.size());
            EXPECT_EQ(stream->tell(), here);
            // By now, here is the offset after the read. The formula fits the listed steps: those
            // that come up short end at 200000, and the two large reads are exempt by their count.
            // A new 16-byte step that reads in full must end at 199984 or earlier, or this expects
            // an end mark that is not set.
            EXPECT_EQ(stream->atEndOfFile() != 0, here + 16 > member.size() && step.count == 16) << here;
        }
    }
}

TEST_F(TaggedStream, ArchiveHandlesAreKeptForTheNextMemberOfTheirFolderOnly) {
    // Handles kept by earlier tests would spoil the count of 1 checked further down.
    closeCachedFileHandles();
    TempFile archive(folder, "same.pod", "0123<valu>\n1\n<endo>\n");
    {
        AnyMember any(archive.name, 4, 17);
        CPodFileStream stream("pod", "any.txt", "rt", nullptr, kText);
        TagRecorder object;
        object.readFrom(stream, 0);
        EXPECT_EQ(object.value, 1);
    }
    EXPECT_EQ(cachedFileHandleCount(), 1);
    {
        // Another folder holds an archive of the same name: its own bytes are read, not
        // those behind the handle kept from the first folder.
        TempFolder other;
        ScopedCurrentFolder inOther(other.path());
        other.write("same.pod", "0123<valu>\n2\n<endo>\n");
        // The path is the same relative "same.pod" as before, but the current folder has changed.
        // A cache that went by the path text alone would hand back the first folder's file and
        // read 1.
        AnyMember any("same.pod", 4, 17);
        CPodFileStream stream("pod", "any.txt", "rt", nullptr, kText);
        TagRecorder object;
        object.readFrom(stream, 0);
        EXPECT_EQ(object.value, 2);
        CInStreamFile in;
        SFileInfo info{};
        std::snprintf(info.path, sizeof info.path, "same.pod");
        // 4 bytes of filler and the 7 of the "<valu>" line put the digit at 11, so this one-byte
        // range is just the '2'. It checks that the other kind of reader gets the new folder's
        // file as well.
        info.offset = 11;
        info.size = 1;
        ASSERT_TRUE(in.openInfo(info, 1));
        EXPECT_EQ(in.getc(), '2');
    }
    closeCachedFileHandles();
}

TEST_F(TaggedStream, KeepingArchiveHandlesLeavesTheRandomNumbersAlone) {
    closeCachedFileHandles();
    platform::seedRandom(5);
    // Takes the first number after the seed, then seeds again. If keeping or dropping a handle
    // drew a random number, the one drawn after the loop would be the second of the series and
    // differ.
    const int expected = platform::nextRandom();
    platform::seedRandom(5);
    for (int i = 0; i < 7; ++i) {  // more archives than handles are kept
        const std::string name = "archive" + std::to_string(i) + ".pod";
        TempFile archive(folder, name, "0123<valu>\n1\n<endo>\n");
        AnyMember any(name, 4, 17);
        CPodFileStream stream("pod", "any.txt", "rt", nullptr, kText);
        ASSERT_TRUE(stream.isOpen());
    }
    // Seven archives were opened one after another and five handles remain, so the cache has had
    // to drop some, which is the case under test.
    EXPECT_EQ(cachedFileHandleCount(), 5);
    EXPECT_EQ(platform::nextRandom(), expected);
    closeCachedFileHandles();
}

TEST_F(TaggedStream, FileStreamOpensDiskFilesOnly) {
    // A pod member is the pod file stream's: a file stream's offsets count from a file's start.
    TempFile archive(folder, "archive.pod", "0123456789<valu>\n42\n<endo>\nAFTER MEMBER");
    hookPath = archive.name.c_str();
    {
        ScopedFileInfoHook member(&memberHook);
        // The hook does answer for this name, so the stream stays closed because the answer is a
        // member of an archive and not because the name is unknown.
        CFileStream s("pod", "member.txt", "rt", nullptr, 0, kText);
        EXPECT_FALSE(s.isOpen());
    }

    // Appending creates the file, then adds to it.
    for (const char* line : {"first", "second"}) {
        // The stream lives for one turn of the loop, so the second one reopens a file that already
        // holds the first line. Text mode writes the line ends as CR LF.
        CFileStream log("", "log.txt", "at", nullptr, 0, kText);
        ASSERT_TRUE(log.isOpen());
        EXPECT_NE(log.writeLine(line), 0);
    }
    EXPECT_EQ(folder.read("log.txt"), "first\r\nsecond\r\n");
}

TEST_F(TaggedStream, TextFloatsNarrowAsTheHardwareRounds) {
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"3.40282347e+38", FLT_MAX},  // FLT_MAX as printed with nine digits, a little above it
        {"-3.40282347e+38", -FLT_MAX}, {"3.4028236e+38", HUGE_VALF},  // past the halfway point to 2^128
        {"1e39", HUGE_VALF},           {"0.1", 0.1f},
    };
    // FLT_MAX lies just below 2^128, and the halfway point between the two is about
    // 3.40282357e+38. The nine-digit text ...347 is below that and rounds down to FLT_MAX; ...36
    // is above it and becomes infinity. Overflow still counts as a successful read.
    for (const auto& c : cases) {
        TextStream s(std::string(c.text) + "\n");
        float value = 0;
        EXPECT_EQ(s.stream.readFloat(value), 1);
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// A replacing stream changes its file only on the commit, and only a data file of the
// program folder: through a link that stays inside, never through one that leads out.
TEST_F(TaggedStream, AReplacingStreamChangesTheFileOnlyWhenCommitted) {
    namespace fs = std::filesystem;
    TempFolder outside;
    outside.write("target.sav", "outside");
    folder.write("System/camera.sav", "old");
    folder.write("real.sav", "real");
    // A relative link target is resolved from the link's own folder, so this leads from System up
    // to real.sav, inside the program folder. The next link leads to another temporary folder.
    fs::create_symlink("../real.sav", folder / "System/inner.sav");
    fs::create_symlink(outside / "target.sav", folder / "System/outer.sav");
    ASSERT_EQ(mkfifo((folder / "System/pipe.sav").c_str(), 0644), 0);
    // Returning without a commit destroys the stream with its lines unsaved, which is the
    // "dropped" case. The string tells apart a refused open, a failed commit and a success.
    auto write = [](const char* name, const char* mode, bool commit) {
        CReplacingFileStream stream("system", name, mode, "none", 1, kText);
        if (!stream.isOpen()) return std::string("(not open)");
        stream.writeTag("bgno", nullptr);
        stream.writeLine("line");
        if (commit) return std::string(stream.commit() ? "committed" : "(failed)");
        return std::string("dropped");
    };
    EXPECT_EQ(write("camera.sav", "w", false), "dropped");
    EXPECT_EQ(folder.read("System/camera.sav"), "old");
    // The upper-case name replaces the existing camera.sav and makes no second file; the listing
    // at the end confirms it.
    EXPECT_EQ(write("CAMERA.SAV", "w", true), "committed");
    EXPECT_EQ(folder.read("System/camera.sav"), "<bgno>\r\nline\r\n");
    EXPECT_EQ(write("camera.sav", "wb", true), "committed");
    // Here the open mode decides the line ends, not the stream's text mode, which is the same in
    // both calls: "w" writes CR LF and "wb" a bare LF.
    EXPECT_EQ(folder.read("System/camera.sav"), "<bgno>\nline\n");

    EXPECT_EQ(write("inner.sav", "w", true), "committed");
    // The file behind the link gets the new contents and the link itself stays. Renaming a new
    // file over the link's own name would leave real.sav as it was.
    EXPECT_TRUE(fs::is_symlink(folder / "System/inner.sav"));
    EXPECT_EQ(folder.read("real.sav"), "<bgno>\r\nline\r\n");
    EXPECT_EQ(write("outer.sav", "w", true), "(not open)");
    EXPECT_EQ(outside.read("target.sav"), "outside");
    // Opening a pipe for writing would normally wait for a reader and hang the test. Replacing it
    // puts a regular file under its name instead.
    EXPECT_EQ(write("pipe.sav", "w", true), "committed");
    EXPECT_TRUE(fs::is_regular_file(folder / "System/pipe.sav"));
    // A name of 300 characters is longer than common file systems allow, so the failure shows at
    // opening and not at the commit.
    EXPECT_EQ(write(std::string(300, 'n').c_str(), "w", true), "(not open)");

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder / "System")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    // The list also proves that no working file is left behind, neither by the dropped stream nor
    // by the refused ones. It is sorted because a directory is listed in no fixed order.
    EXPECT_EQ(names, (std::vector<std::string>{"camera.sav", "inner.sav", "outer.sav", "pipe.sav"}));
}

TEST_F(TaggedStream, FileThatCannotBeOpened) {
    CFileStream s("no_such_folder", "missing.txt", "rt", nullptr, 0, kText);
    EXPECT_FALSE(s.isOpen());
    EXPECT_EQ(s.getLength(), 0u);
    // A write to a stream that did not open returns 0, and a line read does the same, so a caller
    // that forgets isOpen() still sees the failure.
    EXPECT_EQ(s.writeInt(1), 0);
    char line[CStream::kLineBufferSize];
    EXPECT_EQ(s.nextLine(line, CStream::kMaxLine), 0);
}

}  // namespace

namespace {

TEST_F(TaggedStream, VectorsAndPositions) {
    for (int mode : {CStream::kTextMode, CStream::kBinaryMode}) {
        CMemoryStream s(256u, nullptr, 0, mode);
        s.writeVector(SVector(1, 2, 3));
        SPosition where;
        where.latitude = 180000.5;
        where.longitude.value = 1296000;  // kept as stored, not wrapped on the way back
        where.altitude = -20;
        s.writeVectorFlag(where);
        if (mode == CStream::kTextMode) {
            EXPECT_EQ(std::string(s.getData(), s.tell()),
                      "1.000000,2.000000,3.000000\n180000.500000,1296000.000000,-20.000000,0\n");
        } else {
            // The vector takes three 8-byte doubles, 24 bytes. The position takes three more and 4
            // bytes for the field that the text form shows as the trailing 0.
            EXPECT_EQ(s.tell(), 24u + 28u);
        }
        const std::uint32_t written = s.tell();
        s.rewind();
        SVector v;
        SPosition p;
        s.readVector(v);
        s.readVectorFlag(p);
        EXPECT_EQ(v.x + v.y + v.z, 6.0);
        EXPECT_TRUE(p.equals(where)) << mode;
        EXPECT_EQ(s.tell(), written);
    }
}

}  // namespace

namespace {

TEST_F(TaggedStream, MemoryLinesOfEveryLengthComeBackWholeAndAlone) {
    // Lines of 0 to 80 characters after 0 to 3 TABs, CR LF or LF ended; the last lines lie
    // within the final bytes of the buffer and the very last lacks its LF.
    std::string text;
    std::vector<std::string> expected;
    for (int length = 0; length <= 80; ++length) {
        const std::string line = std::string(static_cast<std::size_t>(length % 4), '\t') +
                                 std::string(static_cast<std::size_t>(length), static_cast<char>('a' + length % 26));
        const bool crlf = length % 2 == 1;
        text += line + (crlf ? "\r\n" : "\n");
        // The stream lies over the test's own buffer, so a CR before the LF stays in the line.
        // Length 5, for example, is one TAB, "fffff" and CR LF, and comes back as "fffff" with a
        // CR.
        expected.push_back(line.substr(static_cast<std::size_t>(length % 4)) + (crlf ? "\r" : ""));
    }
    for (const char* last : {"\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\tseventeen tabs", "\tnine", "x\n", "tail"}) {
        text += last;
        std::string line = last;
        // "x" brings its own LF, so it gets no second one, which would add an empty line to the
        // text that expected does not hold.
        if (line.back() != '\n') text += '\n';
        line.erase(0, line.find_first_not_of('\t'));
        if (line.back() == '\n') line.pop_back();
        expected.push_back(line);
    }
    text.pop_back();  // the last line without its LF
    TextStream memory(text);
    for (const std::string& want : expected) {
        char line[CStream::kLineBufferSize];
        // The filler shows how far nextLine writes. After the text and its NUL, the rest of the
        // buffer must still be '#', so a copy made in larger blocks may not spill past the line.
        std::memset(line, '#', sizeof line);
        ASSERT_EQ(memory.stream.nextLine(line, CStream::kMaxLine), 1) << want;
        ASSERT_EQ(std::string(line), want);
        for (std::size_t i = want.size() + 1; i < sizeof line; ++i) ASSERT_EQ(line[i], '#') << want << " at " << i;
    }
    char line[CStream::kLineBufferSize];
    EXPECT_EQ(memory.stream.nextLine(line, CStream::kMaxLine), 0);
    EXPECT_TRUE(memory.stream.atEnd());

    // The stream's own value readers take the same lines, and an empty one past the end.
    TextStream again(text);
    for (const std::string& want : expected) {
        StringSB value;
        again.stream.readString(value);
        ASSERT_EQ(std::string(value.text()), want);
    }
    // Starts with text so that the read past the end has to clear it; leaving the value untouched
    // would fail.
    StringSB past("not read");
    again.stream.readString(past);
    EXPECT_STREQ(past.text(), "");
    EXPECT_TRUE(again.stream.atEnd());
}

TEST_F(TaggedStream, OwnReadersTakeLinesAtTheWindowAndIndentEdgesAsNextLineDoes) {
    // Lines whose LF lies about the 512-byte window or the first 64 bytes from the line's
    // start, after indents of 0 to 17 TABs, and short lines in the last bytes of the buffer:
    // the value readers and nextLine take the same pieces.
    std::string text;
    for (std::size_t tabs : {0u, 1u, 15u, 16u, 17u})
        for (std::size_t length : {494u, 495u, 496u, 497u, 510u, 511u, 512u, 513u, 20u, 62u, 63u, 64u, 65u}) {
            const std::size_t body = length > tabs ? length - tabs : 0;
            // The length includes the TABs, so the LF sits at that distance from the line's start
            // whatever the indent. With 17 TABs and length 20, for example, 3 letters follow.
            text += std::string(tabs, '\t') + std::string(body, static_cast<char>('a' + body % 26)) + "\n";
        }
    text += "\t\tshort\r\nlast";
    // Two streams over separate copies of the text, so nextLine on one and readString on the other
    // move independently and can be compared step by step.
    TextStream lines(text), values(text);
    for (;;) {
        char want[CStream::kLineBufferSize];
        const int more = lines.stream.nextLine(want, CStream::kMaxLine);
        StringSB got("not read");
        values.stream.readString(got);
        if (!more) {
            EXPECT_STREQ(got.text(), "");
            break;
        }
        ASSERT_EQ(std::string(got.text()), std::string(want));
        // Comparing positions after each piece stops the test at the first line where the two ways
        // of reading part, before later lines fail as a result.
        ASSERT_EQ(values.stream.tell(), lines.stream.tell()) << want;
    }
    EXPECT_TRUE(values.stream.atEnd());
}

// Readers look past a line's NUL (a key ID line may hold zero bytes): a short line read
// from a file leaves the rest of the reader's buffer as it was.
TEST(FileStreamLines, AShortLineLeavesTheRestOfTheBufferAlone) {
    // This test has no fixture, so it makes its own folder. The order matters: the stream is
    // destroyed first, then the change of current folder, then the folder.
    TempFolder dir;
    ScopedCurrentFolder current{dir.path()};
    // The first line is TABs alone and must read as empty. The long third line is not read; it
    // puts plenty of other bytes right behind the short lines, which a copy of fixed width would
    // carry into the buffer.
    dir.write("lines.txt", "\t\t\t\r\n\t\t\tab\r\n\t\t\t<name> and a longer line of text past thirty-two bytes\r\n");
    CPodFileStream stream("", "lines.txt", "rb", nullptr, CStream::kTextMode);
    ASSERT_TRUE(stream.isOpen());
    for (const char* expected : {"", "ab"}) {
        char line[CStream::kLineBufferSize];
        std::memset(line, 'x', sizeof line);
        stream.nextLine(line, CStream::kMaxLine);
        const std::size_t length = std::strlen(expected);
        EXPECT_STREQ(line, expected);
        for (std::size_t i = length + 1; i < sizeof line; ++i) ASSERT_EQ(line[i], 'x') << expected << " at " << i;
    }
}

}  // namespace
