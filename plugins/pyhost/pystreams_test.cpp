#include "plugins/pyhost/pystreams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"

namespace {

// One file the host can open ("world\zylhawk.cam", whose object 'came' holds the text "spot")
// and one it creates for writing; the streams are host allocations the fake counts.
struct StreamFakeHost {
    int streamCalls = 0;  // every entry but open
    int open = 0;
    std::vector<std::string> lines;
    std::vector<std::int32_t> ints;
    ScriptDateTime time{};
    std::int32_t lastTag = 0;
};
StreamFakeHost streamHost;
int streamObjects[8];

bool known(const SStream* stream) {
    for (int& object : streamObjects) {
        if (stream->stream == &object) return true;
    }
    return false;
}
void touch(const SStream* stream) {
    ++streamHost.streamCalls;
    if (!known(stream)) ADD_FAILURE() << "a stream the host never opened";
}

std::int32_t streamOpen(SStream* stream) {
    const std::string name = stream->filename;
    if (name != "world\\zylhawk.cam" && std::strcmp(stream->mode, "w") != 0) return 0;
    stream->stream = &streamObjects[streamHost.open++ % 8];
    return 1;
}
void streamClose(SStream* stream) { touch(stream); }
void streamAdvance(std::int32_t tag, SStream* stream) {
    touch(stream);
    streamHost.lastTag = tag;
}
void streamReadString(char* buffer, std::int32_t length, SStream* stream) {
    touch(stream);
    if (length != 511) ADD_FAILURE() << length;
    if (streamHost.lastTag == ZYL_TAG('c', 'a', 'm', 'e')) std::strcpy(buffer, "spot");
}
void streamWriteLine(const char* text, SStream* stream) {
    touch(stream);
    streamHost.lines.emplace_back(text);
}
void streamWriteInt(const std::int32_t* value, SStream* stream) {
    touch(stream);
    streamHost.ints.push_back(*value);
}
std::int32_t streamReadInt(std::int32_t* out, SStream* stream) {
    touch(stream);
    *out = streamHost.ints.empty() ? 0 : streamHost.ints.back();
    return 1;
}
void streamWriteTime(const void* time, SStream* stream) {
    touch(stream);
    std::memcpy(&streamHost.time, time, sizeof(ScriptDateTime));
}
void streamReadTime(void* out, SStream* stream) {
    touch(stream);
    // The stream keeps a time to the second; the record's last word is not the host's.
    std::memcpy(out, &streamHost.time, sizeof(ScriptDateTime) - sizeof(std::int32_t));
}
void streamReadMessage(SMessage*, SStream* stream) { touch(stream); }

class StreamTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        streamHost = StreamFakeHost{};
        setEntry(kHostOpenStream, streamOpen);
        setEntry(kHostCloseStream, streamClose);
        setEntry(kHostAdvanceToTag, streamAdvance);
        setEntry(kHostReadString, streamReadString);
        setEntry(kHostWriteLine, streamWriteLine);
        setEntry(kHostWriteInt, streamWriteInt);
        setEntry(kHostReadInt, streamReadInt);
        setEntry(kHostWriteTime, streamWriteTime);
        setEntry(kHostReadTime, streamReadTime);
        setEntry(kHostReadMessage, streamReadMessage);
        ZylsdkModuleTest::SetUp();
        ASSERT_TRUE(run("from zylsdk import *\n"));
    }
};

TEST_F(StreamTest, OpeningUpdatesTheScriptsDictionaryAndClosingForgetsItsHandle) {
    ASSERT_TRUE(run("m = {'filename': 'world\\\\missing.cam', 'mode': 'r'}\nmissing = OpenStream(m)\n"
                    "d = {'filename': 'world\\\\zylhawk.cam', 'mode': 'r', 'note': 'mine'}\nok = OpenStream(d)\n"
                    "AdvanceToTag(d, 0x63616D65)\ntext = ReadString(d)\nCloseStream(d)\n"))
        << error_;
    EXPECT_EQ(globalInt("missing"), 0);
    EXPECT_EQ(PyLong_AsLong(PyDict_GetItemString(global("m"), "stream")), 0);
    EXPECT_EQ(globalInt("ok"), 1);
    PyObject* dict = global("d");
    const long handle = PyLong_AsLong(PyDict_GetItemString(dict, "stream"));
    EXPECT_GT(handle, 0);
    EXPECT_LT(handle, 1000);  // a small handle, never the host's address
    EXPECT_STREQ(PyUnicode_AsUTF8(PyDict_GetItemString(dict, "note")), "mine");
    EXPECT_STREQ(PyUnicode_AsUTF8(global("text")), "spot");
    const int callsBefore = streamHost.streamCalls;
    ASSERT_TRUE(run("after = ReadInt(d)\nafterText = ReadString(d)\nWriteString(d, 'x')\nCloseStream(d)\n"
                    "msg = ReadMessage(d)\nforged = ReadString({'stream': 12345})\n"))
        << error_;
    EXPECT_EQ(streamHost.streamCalls, callsBefore);
    EXPECT_EQ(globalInt("after"), 0);
    EXPECT_STREQ(PyUnicode_AsUTF8(global("afterText")), "");
    EXPECT_STREQ(PyUnicode_AsUTF8(global("forged")), "");
    EXPECT_EQ(PyLong_AsLong(PyDict_GetItemString(global("msg"), "id")), 0);
}

TEST_F(StreamTest, TagLinesKeepSixCharactersOfTheTag) {
    ASSERT_TRUE(run("d = {'filename': 'notes.txt', 'mode': 'w'}\nOpenStream(d)\nWriteTag(d, 'gaugex1', 'x')\n"
                    "WriteTag(d, 'bgno', 'Engine')\nWriteString(d, 'y' * 600)\nWriteInt(d, 42)\n"
                    "n = ReadInt(d)\n"))
        << error_;
    ASSERT_EQ(streamHost.lines.size(), 3u);
    EXPECT_EQ(streamHost.lines[0], "<gaugex> ---- x ----");
    EXPECT_EQ(streamHost.lines[1], "<bgno> ---- Engine ----");
    EXPECT_EQ(streamHost.lines[2], std::string(510, 'y'));
    EXPECT_EQ(globalInt("n"), 42);
    EXPECT_FALSE(run("WriteTag(d, 5, 'x')\n"));
    EXPECT_EQ(error_, "TypeError");
}

TEST_F(StreamTest, TimesGoThroughToTheSecond) {
    ASSERT_TRUE(run("d = {'filename': 'notes.txt', 'mode': 'w'}\nOpenStream(d)\n"
                    "WriteTime(d, {'date': {'month': 6, 'day': 15, 'year': 2002},"
                    " 'time': {'hour': 12, 'minute': 30, 'second': 45, 'msecs': 999}})\n"
                    "t = ReadTime(d)\n"
                    "got = (t['date']['month'], t['date']['day'], t['date']['year'], t['time']['hour'],"
                    " t['time']['minute'], t['time']['second'], t['time']['msecs'])\n"
                    "none = ReadTime({'stream': 0})\n"))
        << error_;
    PyObject* expected = Py_BuildValue("(iiiiiii)", 6, 15, 2002, 12, 30, 45, 0);
    EXPECT_EQ(PyObject_RichCompareBool(global("got"), expected, Py_EQ), 1);
    Py_DECREF(expected);
    EXPECT_EQ(streamHost.time.time.msecs, 0);
}

}  // namespace
