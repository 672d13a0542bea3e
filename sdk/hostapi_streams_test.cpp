/*
 * These tests drive the stream entries through a filled host table, against real files in a test
 * folder and a mounted pod. A test builds a stream record from a name and a mode, opens it, passes
 * it to the read or write entries and closes it. Values carry no names in the file, so they must
 * be read back in the order they were written. Other tests cover the edges: files that do not
 * open, records never opened, lengths of 0 or less and messages without a type.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/base/testing/podset_fixture.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "support/tag.h"

namespace {

// The base fixture supplies the folder dir and the pod set pods, and each test gets a freshly
// filled table.
class StreamEntriesTest : public PodSetTest {
protected:
    StreamEntriesTest() { fillHostApi(table_); }

    template <class Entry>
    Entry entry(int index) const {
        // The table holds untyped entries, so Entry has to be the signature the slot was filled
        // with; nothing checks it.
        return reinterpret_cast<Entry>(table_[index]);
    }

    static SStream record(const char* name, const char* mode) {
        SStream s;
        // Zeroing the record makes its stream null, which the entries read as closed. The strncpy
        // calls below may fill a field to its end without an end mark, which zylHostOpenStream
        // allows for.
        std::memset(&s, 0, sizeof s);
        std::strncpy(s.filename, name, sizeof s.filename);
        std::strncpy(s.mode, mode, sizeof s.mode);
        return s;
    }
    std::int32_t open(SStream& s) const { return entry<ZylOpenStreamFn>(kHostOpenStream)(&s); }
    void close(SStream& s) const { entry<ZylCloseStreamFn>(kHostCloseStream)(&s); }
    // Reads the raw bytes from disk without the host's streams. Call it after closing the record
    // that wrote the file, so that all its text is there.
    std::string diskText(const std::string& relative) const {
        std::ifstream in(dir / relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ZylHostEntry table_[ZYL_HOST_API_ENTRIES] = {};
};

TEST_F(StreamEntriesTest, FileTestsLookWhereTheyAreTold) {
    writePod("a.pod", {{"podonly.txt", "in the pod"}}, "Zyl volume");
    dir.write("disk.txt", "on disk");
    char error[256];
    ASSERT_EQ(pods.mount("a.pod", error), 1) << error;
    installFileLookupOrder();
    const auto exists = entry<ZylDoesFileExistFn>(kHostDoesFileExist);
    struct Case {
        const char* name;
        std::int32_t where;
        std::int32_t answer;
    };
    // The first name exists only in the pod and the second only on disk, so each answer shows
    // which places were searched: 2 misses the pod file, while 0, 1 and 3 find both.
    for (const Case& c : {Case{"podonly.txt", 2, 0}, Case{"podonly.txt", 3, 1}, Case{"podonly.txt", 1, 1},
                          Case{"disk.txt", 2, 1}, Case{"disk.txt", 3, 1}, Case{"disk.txt", 0, 1},
                          Case{"missing.txt", 2, 0}, Case{"missing.txt", 3, 0}, Case{"missing.txt", 1, 0}})
        EXPECT_EQ(exists(c.name, c.where), c.answer) << c.name << " where " << c.where;
    EXPECT_EQ(exists(nullptr, 1), 0);
    const auto volume = entry<ZylDoesVolumeExistFn>(kHostDoesVolumeExist);
    EXPECT_EQ(volume("Zyl volume"), 1);
    // Volume names are matched with their case, so a small z is another name.
    EXPECT_EQ(volume("zyl volume"), 0);
}

TEST_F(StreamEntriesTest, AFileThatDoesNotOpenLeavesANullStream) {
    SStream s = record("missing.txt", "r");
    s.stream = &s;  // whatever was there is replaced
    EXPECT_EQ(open(s), 0);
    EXPECT_EQ(s.stream, nullptr);
    // Both fields filled to their ends without an end mark are read within them.
    SStream full;
    // This record is not zeroed as a whole: both text fields are filled to the last byte, so a
    // reader that looked for an end mark would run on into whatever follows.
    std::memset(full.filename, 'a', sizeof full.filename);
    std::memcpy(full.mode, "rbrb", sizeof full.mode);
    full.stream = nullptr;
    EXPECT_EQ(open(full), 0);
    EXPECT_EQ(full.stream, nullptr);
}

TEST_F(StreamEntriesTest, ValuesWrittenReadBackInTheirFields) {
    std::filesystem::create_directories(dir / "ramp");
    SStream out = record("ramp\\log.txt", "w");
    ASSERT_EQ(open(out), 1);
    const std::int32_t number = -42;
    const float f = 2.5f;
    const double d = 1234.5625;
    const SDLLVector v{1.0, -2.0, 3.5};
    // The longitude is one turn of 1296000 plus 7200, so 7200 is what the read below expects.
    const SDLLPosition p{3600.0, 1296000.0 + 7200.0, 500.0};  // past the date line: wrapped
    // The closing 999 has no counterpart in the checks below, because the write entry passes 0 for
    // everything under a second.
    const STime june{6, 15, 2002, 13, 45, 30, 999};
    const SDLLDuration span{1, 2, 3, 4, 5, 6, 7};
    // A line in angle brackets is the form the tag search looks for, so the reader can later jump
    // here and go on with the line after it.
    entry<ZylWriteLineFn>(kHostWriteLine)("<tail>", &out);
    entry<ZylWriteLineFn>(kHostWriteLine)("N462ZH", &out);
    entry<ZylWriteIntFn>(kHostWriteInt)(&number, &out);
    entry<ZylWriteIntFn>(kHostWriteLong)(&number, &out);
    entry<ZylWriteFloatFn>(kHostWriteFloat)(&f, &out);
    entry<ZylWriteDoubleFn>(kHostWriteDouble)(&d, &out);
    entry<ZylWriteVectorFn>(kHostWriteVector)(&v, &out);
    entry<ZylWritePositionFn>(kHostWritePosition)(&p, &out);
    entry<ZylWriteTimeFn>(kHostWriteTime)(&june, &out);
    entry<ZylWriteTimeDeltaFn>(kHostWriteTimeDelta)(&span, &out);
    // Closing deletes the host stream, which must happen before the same file is opened for
    // reading.
    close(out);
    EXPECT_EQ(out.stream, nullptr);

    SStream in = record("ramp\\log.txt", "r");
    ASSERT_EQ(open(in), 1);
    entry<ZylAdvanceToTagFn>(kHostAdvanceToTag)(static_cast<std::int32_t>(makeTag("tail")), &in);
    // Five bytes hold four characters and the end, so "N462ZH" arrives as "N462". The remaining
    // "ZH" is gone with its line, or the integer read next would not be -42.
    char tail[5];
    entry<ZylReadStringFn>(kHostReadString)(tail, sizeof tail, &in);
    EXPECT_STREQ(tail, "N462") << "cut to the buffer, its end kept";
    std::int32_t i = 0, l = 0;
    EXPECT_NE(entry<ZylReadIntFn>(kHostReadInt)(&i, &in), 0);
    entry<ZylReadIntFn>(kHostReadLong)(&l, &in);
    EXPECT_EQ(i, -42);
    EXPECT_EQ(l, -42);
    float rf = 0;
    double rd = 0;
    entry<ZylReadFloatFn>(kHostReadFloat)(&rf, &in);
    entry<ZylReadDoubleFn>(kHostReadDouble)(&rd, &in);
    EXPECT_EQ(rf, 2.5f);
    EXPECT_EQ(rd, 1234.5625);
    SDLLVector rv{};
    // The entry returns the address it was given, not a vector of its own.
    EXPECT_EQ(entry<ZylReadVectorFn>(kHostReadVector)(&rv, &in), &rv);
    EXPECT_EQ(rv.z, 3.5);
    SDLLPosition rp{};
    entry<ZylReadPositionFn>(kHostReadPosition)(&rp, &in);
    EXPECT_EQ(rp.latitude, 3600.0);
    EXPECT_EQ(rp.longitude, 7200.0) << "written wrapped";
    EXPECT_EQ(rp.altitude, 500.0);
    STime rt{};
    entry<ZylReadTimeFn>(kHostReadTime)(&rt, &in);
    EXPECT_EQ(rt.month, 6);
    EXPECT_EQ(rt.day, 15);
    EXPECT_EQ(rt.year, 2002);
    EXPECT_EQ(rt.hour, 13);
    EXPECT_EQ(rt.minute, 45);
    EXPECT_EQ(rt.second, 30);
    SDLLDuration rs{};
    entry<ZylReadTimeDeltaFn>(kHostReadTimeDelta)(&rs, &in);
    EXPECT_EQ(rs.dYears, 1);
    EXPECT_EQ(rs.dHours, 4);
    EXPECT_EQ(rs.dMillisecs, 7);
    close(in);
}

TEST_F(StreamEntriesTest, ALineLosesItsLineEndAndLeadingTabs) {
    dir.write("lines.txt", "\t\tindented\r\nnext\n");
    SStream in = record("lines.txt", "rb");
    ASSERT_EQ(open(in), 1);
    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    // These two calls must not consume a line either: the first call with a real length still gets
    // "indented".
    entry<ZylReadStringFn>(kHostReadString)(buffer, 0, &in);
    entry<ZylReadStringFn>(kHostReadString)(buffer, -5, &in);
    EXPECT_EQ(buffer[0], 'x') << "a length of 0 or less writes nothing";
    entry<ZylReadStringFn>(kHostReadString)(buffer, sizeof buffer, &in);
    EXPECT_STREQ(buffer, "indented");
    entry<ZylReadStringFn>(kHostReadString)(buffer, sizeof buffer, &in);
    EXPECT_STREQ(buffer, "next");
    close(in);
}

// The record is never opened, so its stream is null throughout. Most outputs start with values
// other than zero, so the checks show that the entries overwrite them and do not merely leave them
// alone.
TEST_F(StreamEntriesTest, AClosedRecordReadsZerosAndWritesNothing) {
    SStream closed = record("x.txt", "r");
    std::int32_t i = 7;
    EXPECT_EQ(entry<ZylReadIntFn>(kHostReadInt)(&i, &closed), 0);
    EXPECT_EQ(i, 0);
    float f = 7;
    entry<ZylReadFloatFn>(kHostReadFloat)(&f, &closed);
    EXPECT_EQ(f, 0.0f);
    SDLLVector v{1, 1, 1};
    entry<ZylReadVectorFn>(kHostReadVector)(&v, &closed);
    EXPECT_EQ(v.x, 0.0);
    SDLLPosition p{1, 1, 1};
    entry<ZylReadPositionFn>(kHostReadPosition)(&p, &closed);
    EXPECT_EQ(p.altitude, 0.0);
    STime t{};
    entry<ZylReadTimeFn>(kHostReadTime)(&t, &closed);
    // The record started as zeros, so the ones prove that the entry wrote the host's default time
    // into it.
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.year, 1);
    EXPECT_EQ(t.hour, 0);
    SDLLDuration d{9, 9, 9, 9, 9, 9, 9};
    entry<ZylReadTimeDeltaFn>(kHostReadTimeDelta)(&d, &closed);
    EXPECT_EQ(d.dYears, 0);
    EXPECT_EQ(d.dMillisecs, 0);
    char text[4] = "abc";
    entry<ZylReadStringFn>(kHostReadString)(text, sizeof text, &closed);
    EXPECT_STREQ(text, "");
    SMessage m{};
    // A marker: the message entries are the exception that leaves its output untouched without a
    // stream.
    m.id = 5;
    entry<ZylReadMessageFn>(kHostReadMessage)(&m, &closed);
    entry<ZylWriteMessageFn>(kHostWriteMessage)(&m, &closed);
    EXPECT_EQ(m.id, 5) << "the message entries leave a closed record alone";
    entry<ZylWriteIntFn>(kHostWriteInt)(&i, &closed);
    entry<ZylSkipObjectFn>(kHostSkipObject)(&closed);
    // Both the record and the stream resolve to null here, and the call must simply return.
    entry<ZylStreamObjectFn>(kHostWriteObjectToStream)(nullptr, &closed);
    EXPECT_EQ(closed.stream, nullptr);
}

TEST_F(StreamEntriesTest, MessageDescriptionsGoThroughTheMessageReader) {
    // Two messages follow each other in one file. Each read stops after its own <endo>, so the
    // second call on the same record picks up the second message.
    dir.write("msg.txt",
              "<bgno>\n<id__>\n'getd'\n<grou>\n'ALTI'\n<user>\nUNIT,2\n<endo>\n"
              "<bgno>\n<id__>\n'setd'\n<type>\nREAL,2.5\n<endo>\n");
    SStream in = record("msg.txt", "r");
    ASSERT_EQ(open(in), 1);
    SMessage m{};
    // Planted so that the first message, which has no type, can be seen to leave the data field
    // alone.
    m.realData = 9.0;
    entry<ZylReadMessageFn>(kHostReadMessage)(&m, &in);
    EXPECT_EQ(m.id, static_cast<std::int32_t>(makeTag("getd")));
    EXPECT_EQ(m.group, static_cast<std::int32_t>(makeTag("ALTI")));
    EXPECT_EQ(m.dataType, static_cast<std::int32_t>(makeTag("    "))) << "no 'type': four blanks";
    EXPECT_EQ(m.unit, 2);
    EXPECT_EQ(m.realData, 9.0) << "no value without a type";
    entry<ZylReadMessageFn>(kHostReadMessage)(&m, &in);
    // The file spells the type REAL, but the reader gives the tag in small letters, the form
    // zylHostReadMessage compares with before it copies the value.
    EXPECT_EQ(m.dataType, static_cast<std::int32_t>(makeTag("real")));
    EXPECT_EQ(m.realData, 2.5);
    close(in);

    SStream out = record("written.txt", "w");
    ASSERT_EQ(open(out), 1);
    // Differs from the 2.5 just read, so the two searches at the end show that neither the
    // record's new value nor the one from the file is written.
    m.realData = 3.25;
    entry<ZylWriteMessageFn>(kHostWriteMessage)(&m, &out);
    close(out);
    const std::string text = diskText("written.txt");
    EXPECT_NE(text.find("'setd'"), std::string::npos) << text;
    EXPECT_NE(text.find("REAL"), std::string::npos) << text;
    EXPECT_EQ(text.find("3.25"), std::string::npos) << "the value is not written: " << text;
    EXPECT_EQ(text.find("2.5"), std::string::npos) << text;
}

}  // namespace
