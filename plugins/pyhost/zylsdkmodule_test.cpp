/*
 * Tests the zylsdk Python module from both sides: scripts run in the interpreter, and the host
 * they talk to is a set of fakes that record into one global, moduleHost. The fixture resets that
 * record and installs the fakes as host entries before each test. A test then sets what the host
 * offers or answers, runs a script or calls a conversion helper directly, and compares the
 * recorded message, the script's globals or the pending Python error.
 */
#include "plugins/pyhost/zylsdkmodule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"

extern "C" {
void DLLInitPrivate(ZylHostEntry* hostApi, void* library);
std::int32_t DLLGetSDKVersion();
void* DLLGetReferenceNumber();
}

namespace {

// What the fake host saw and answers.
struct ModuleFakeHost {
    // The message as it arrived, before an answer was written over it.
    SMessage sent{};
    int sendCount = 0;
    // Goes back to the script while answers is true; otherwise the message returns as it came.
    SMessage answer{};
    bool answers = false;
    // Runs parallel to offeredTables: fakeModule takes name and table at the same index, so both
    // lists need the same length.
    std::vector<std::string> offeredNames;
    std::vector<PyMethodDef*> offeredTables;
    int userLookups = 0;
};
ModuleFakeHost moduleHost;

void fakeSendMessage(SMessage* message) {
    // Copied before the answer goes in, because the answer overwrites the same struct. The other
    // way round, sent would hold the host's 4.25 instead of the script's 2.5 in the real-message
    // test.
    moduleHost.sent = *message;
    ++moduleHost.sendCount;
    if (moduleHost.answers) *message = moduleHost.answer;
}
// Counts its calls so that a test can tell a looked-up user object from one the script passed; an
// objectPtr of 77 marks the looked-up one.
std::int32_t moduleUserObject(SDLLObjectRef* out) {
    ++moduleHost.userLookups;
    *out = {77, ZYL_TAG('w', 'o', 'b', 'j'), ZYL_TAG('p', 'l', 'a', 'n')};
    return 1;
}
std::int32_t fakeModuleCount() { return static_cast<std::int32_t>(moduleHost.offeredNames.size()); }
void fakeModule(std::int32_t index, char* name, void** table) {
    // An index outside 0 to count - 1 leaves name and table as the caller had them.
    if (index < 0 || index >= fakeModuleCount()) return;
    // strncpy writes all 255 bytes and pads a shorter name with zeros, so name must point at no
    // fewer than 255 writable bytes. The padding is also what ends the name.
    std::strncpy(name, moduleHost.offeredNames[index].c_str(), 255);
    *table = moduleHost.offeredTables[index];
}

PyObject* extraPing(PyObject*, PyObject*) { return PyLong_FromLong(7); }
// The row with the null name ends the table; Python is given no separate count.
PyMethodDef extraMethods[] = {{"Ping", extraPing, METH_VARARGS, nullptr}, {nullptr, nullptr, 0, nullptr}};

// A stand-in for the script host's error stream: any object with a write method.
PyObject* makeListStream() {
    PyObject* globals = PyDict_New();
    // A class statement needs the builtins, and a fresh dictionary has none.
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject* done = PyRun_String("class S:\n    def write(self, t): pass\nstream = S()\n", Py_file_input,
                                  globals, globals);
    Py_XDECREF(done);
    PyObject* stream = PyDict_GetItemString(globals, "stream");
    // PyDict_GetItemString only lends its reference, so the stream gets one of its own before
    // globals is released. That reference passes to the caller.
    Py_XINCREF(stream);
    Py_DECREF(globals);
    return stream;
}

class ModuleTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        // The record is global, so without this reset the counts, offers and answers of an earlier
        // test would carry over.
        moduleHost = ModuleFakeHost{};
        setEntry(kHostSendMessage, fakeSendMessage);
        setEntry(kHostGetPythonModuleCount, fakeModuleCount);
        setEntry(kHostGetPythonModule, fakeModule);
        setEntry(kHostGetUserObject, moduleUserObject);
        ZylsdkModuleTest::SetUp();
    }
};

TEST_F(ModuleTest, EntryPointsCopyTheTableAndAnswerTheVersionAndReference) {
    int otherLibrary = 0;
    // Every entry but one stays null, which lets the module count call below meet an empty entry.
    ZylHostEntry other[ZYL_HOST_API_ENTRIES] = {};
    other[kHostSendMessage] = reinterpret_cast<ZylHostEntry>(fakeSendMessage);
    DLLInitPrivate(other, &otherLibrary);
    EXPECT_EQ(DLLGetSDKVersion(), 200);
    // The reference is the very pointer given to DLLInitPrivate, and it is null again after
    // clearHostApi.
    EXPECT_EQ(DLLGetReferenceNumber(), &otherLibrary);
    EXPECT_EQ(hostEntry<ZylSendMessageFn>(kHostSendMessage), &fakeSendMessage);
    // A copy: the host's table may go away or change afterwards.
    other[kHostSendMessage] = nullptr;
    EXPECT_EQ(hostEntry<ZylSendMessageFn>(kHostSendMessage), &fakeSendMessage);
    // An empty entry answers zero instead of jumping to null.
    EXPECT_EQ(callHost<std::int32_t (*)()>(kHostGetPythonModuleCount), 0);
    clearHostApi();
    EXPECT_EQ(DLLGetReferenceNumber(), nullptr);
}

TEST_F(ModuleTest, TableHoldsEveryMethodInOrderEachWithItsFunction) {
    const PyMethodDef* table = zylsdkMethodTable();
    struct Row {
        int index;
        const char* name;
    };
    // Samples positions from the first row to far down the table, since an inserted or dropped
    // method shifts all rows after it: one added before row 22 would move SendMessage to 23.
    for (const Row& row : {Row{0, "UserPosition"}, Row{22, "SendMessage"}, Row{42, "SetCallbackRate"},
                           Row{100, "NearestCenterComm"}, Row{117, "VerticalRateCheck"},
                           Row{403, "RandomlySwapSkies"}}) {
        EXPECT_STREQ(table[row.index].ml_name, row.name) << row.index;
    }
    std::vector<std::string> names;
    for (int i = 0; i < kZylsdkMethodCount; ++i) {
        // Ends the test on a null name, because emplace_back would otherwise build a std::string
        // from a null pointer.
        ASSERT_NE(table[i].ml_name, nullptr) << i;
        EXPECT_EQ(table[i].ml_flags, METH_VARARGS) << table[i].ml_name;
        EXPECT_NE(table[i].ml_meth, nullptr) << table[i].ml_name;
        names.emplace_back(table[i].ml_name);
    }
    // The row after the last method has the null name that ends the table, so the array needs room
    // for kZylsdkMethodCount + 1 rows.
    EXPECT_EQ(table[kZylsdkMethodCount].ml_name, nullptr);
    // adjacent_find compares neighbours only, so equal names must first be brought together.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name twice";

}

TEST_F(ModuleTest, OtherPluginsTablesImportUnderTheirNames) {
    // One new name, two that are already taken and an empty one. All four come with the same
    // table, so the name alone decides the outcome.
    moduleHost.offeredNames = {"extra", "sys", "zylsdk", ""};
    moduleHost.offeredTables = {extraMethods, extraMethods, extraMethods, extraMethods};
    installHost();
    ASSERT_TRUE(run("import extra\nanswer = extra.Ping()\n")) << error_;
    EXPECT_EQ(globalInt("answer"), 7);
    // A library named like a module that is there already does not replace it.
    ASSERT_TRUE(run("import sys, zylsdk\nkept = int(hasattr(sys, 'path') and hasattr(zylsdk, 'SendMessage'))\n"))
        << error_;
    // extraMethods offers just Ping, so a replaced sys would lack path and a replaced zylsdk would
    // lack SendMessage; either would turn kept into 0.
    EXPECT_EQ(globalInt("kept"), 1);
}

TEST_F(ModuleTest, ErrorStreamBecomesStandardError) {
    setErrorStreamMaker(makeListStream);
    installHost();
    ASSERT_TRUE(run("import sys\nname = type(sys.stderr).__name__\n")) << error_;
    // S is the class made in makeListStream, so its name shows that sys.stderr is the maker's own
    // object.
    EXPECT_STREQ(PyUnicode_AsUTF8(global("name")), "S");
}

TEST_F(ModuleTest, RealMessageReachesTheHostAndTheDictionaryFollowsTheAnswer) {
    moduleHost.answers = true;
    // The answer's type selects the one value that comes back: realData becomes 4.25, while the
    // intData of 9 that the script had set turns into 0 and charPtrData into None.
    moduleHost.answer.dataType = ZYL_TAG('r', 'e', 'a', 'l');
    moduleHost.answer.realData = 4.25;
    moduleHost.answer.result = 1;
    moduleHost.answer.id = 0x676d7078;
    moduleHost.answer.sw = 3;
    ASSERT_TRUE(run("import zylsdk\n"
                    "m = {'id': 0x676d7078, 'dataType': 0x7265616C, 'realData': 2.5, 'intData': 9, 'mine': 'x'}\n"
                    "zylsdk.SendMessage(m)\n"
                    "keys = len(m)\n"
                    "real = m['realData']\nresult = m['result']\nsw = m['sw']\n"
                    "others = [m[k] for k in ('charData', 'intData', 'intPtrData', 'realPtrData', 'voidData')]\n"
                    "cptr = m['charPtrData']\nmine = m['mine']\n"))
        << error_;
    EXPECT_EQ(moduleHost.sendCount, 1);
    EXPECT_EQ(moduleHost.sent.dataType, ZYL_TAG('r', 'e', 'a', 'l'));
    EXPECT_DOUBLE_EQ(moduleHost.sent.realData, 2.5);
    EXPECT_DOUBLE_EQ(PyFloat_AsDouble(global("real")), 4.25);
    EXPECT_EQ(globalInt("result"), 1);
    EXPECT_EQ(globalInt("sw"), 3);
    // The script passes five keys, four of them message keys. The call adds the other 18 to the
    // same dictionary and leaves 'mine' alone, which gives 22 + 1.
    EXPECT_EQ(globalInt("keys"), 23);  // the 22 message keys and the script's own
    EXPECT_EQ(global("cptr"), Py_None);
    PyObject* others = global("others");
    for (Py_ssize_t i = 0; i < PyList_Size(others); ++i) EXPECT_EQ(PyLong_AsLong(PyList_GetItem(others, i)), 0);
    EXPECT_STREQ(PyUnicode_AsUTF8(global("mine")), "x");
}

TEST_F(ModuleTest, AddressKeysCarryHandlesNeverAddresses) {
    static std::int32_t hostValue = 0;
    moduleHost.answers = true;
    // This tag is the 0x69707472 of the scripts below and makes intPtrData the value that travels.
    moduleHost.answer.dataType = ZYL_TAG('i', 'p', 't', 'r');
    moduleHost.answer.intPtrData = &hostValue;
    moduleHost.answer.sender = &moduleHost;
    ASSERT_TRUE(run("import zylsdk\nm = {'dataType': 0x69707472}\nzylsdk.SendMessage(m)\n"
                    "handle = m['intPtrData']\nsender = m['sender']\n"))
        << error_;
    const long handle = globalInt("handle");
    EXPECT_NE(handle, 0);
    EXPECT_NE(handle, reinterpret_cast<long>(&hostValue));
    // Asking again for the same pointer gives the number the script already holds, so a host
    // address keeps its handle.
    EXPECT_EQ(globalInt("sender"), handleForHostPointer(&moduleHost));

    // Sent back, the issued handle is the host's address again; any other integer is null.
    moduleHost.answers = false;
    struct Row {
        long value;
        void* reaches;
    };
    // Just the issued number resolves. The raw address of hostValue, although correct, arrives as
    // null like 123456, -1 and 0. The same number goes into intPtrData and receiver, so both keys
    // are held to this rule.
    for (const Row& row : {Row{handle, &hostValue}, Row{reinterpret_cast<long>(&hostValue), nullptr},
                           Row{123456, nullptr}, Row{-1, nullptr}, Row{0, nullptr}}) {
        const std::string code = "zylsdk.SendMessage({'dataType': 0x69707472, 'intPtrData': " +
                                 std::to_string(row.value) + ", 'receiver': " + std::to_string(row.value) + "})\n";
        ASSERT_TRUE(run("import zylsdk\n" + code)) << error_;
        EXPECT_EQ(static_cast<void*>(moduleHost.sent.intPtrData), row.reaches) << row.value;
        EXPECT_EQ(moduleHost.sent.receiver, row.reaches) << row.value;
    }
    // A key that is not an integer reads as no address, without an error.
    ASSERT_TRUE(run("import zylsdk\nzylsdk.SendMessage({'dataType': 0x69707472, 'intPtrData': 'text'})\n"))
        << error_;
    EXPECT_EQ(moduleHost.sent.intPtrData, nullptr);
}

TEST_F(ModuleTest, MessageValueMovesOnlyForItsDataType) {
    struct Row {
        std::int32_t type;
        const char* key;
        const char* value;
    };
    // The tag names the field that is filled: 77 under 'int ' arrives in intData, and 65 under
    // 'char' arrives in charData as the character 'A'.
    for (const Row& row : {Row{ZYL_TAG('i', 'n', 't', ' '), "intData", "77"},
                           Row{ZYL_TAG('c', 'h', 'a', 'r'), "charData", "65"},
                           Row{ZYL_TAG('s', 't', 'r', 'i'), "intData", "77"}}) {
        const std::string code = "import zylsdk\nzylsdk.SendMessage({'dataType': " + std::to_string(row.type) +
                                 ", '" + row.key + "': " + row.value + "})\n";
        ASSERT_TRUE(run(code)) << error_;
        if (row.type == ZYL_TAG('i', 'n', 't', ' ')) {
            EXPECT_EQ(moduleHost.sent.intData, 77);
        }
        if (row.type == ZYL_TAG('c', 'h', 'a', 'r')) {
            EXPECT_EQ(moduleHost.sent.charData, 'A');
        }
        if (row.type == ZYL_TAG('s', 't', 'r', 'i')) {
            EXPECT_EQ(moduleHost.sent.realData, 0.0) << "value stays zero";
        }
    }
}

TEST_F(ModuleTest, TextArgumentsKeepWidthLessOneInCodePage1252) {
    struct Row {
        const char* python;  // a Python literal
        std::size_t width;
        const char* expected;
    };
    // A width of 8 holds seven characters and the terminator, so 'abcdefgh' loses its h. U+20AC
    // becomes the single byte 0x80, a character outside the code page becomes '?', bytes are taken
    // as they are, and a number gives empty text. The expected "\x80" "5" is split because the hex
    // escape would otherwise swallow the 5.
    for (const Row& row : {Row{"'abcdefghij'", 8, "abcdefg"}, Row{"'abc'", 8, "abc"}, Row{"'abcdefgh'", 8, "abcdefg"},
                           Row{"'caf\\u00e9'", 8, "caf\xe9"}, Row{"'\\u20ac5'", 8, "\x80" "5"},
                           Row{"'\\u4e2d!'", 8, "?!"}, Row{"b'raw'", 8, "raw"}, Row{"12", 8, ""}}) {
        ASSERT_TRUE(run(std::string("value = ") + row.python + "\n")) << error_;
        char buffer[16];
        // Fills the buffer with a known letter, so that a write at index 8, the first byte past
        // the width, shows up as a lost 'Z'.
        std::memset(buffer, 'Z', sizeof(buffer));
        copyPythonText(buffer, row.width, global("value"));
        EXPECT_STREQ(buffer, row.expected) << row.python;
        EXPECT_EQ(buffer[row.width], 'Z') << "wrote past the buffer";
    }
}

TEST_F(ModuleTest, HostTextArgumentsReachTheHostInCodePage1252) {
    struct Row {
        const char* python;  // a Python literal
        const char* expected;  // the host's text, or the exception's name
        bool parsed;
    };
    // Stricter than copyPythonText: a number or bytes raise TypeError instead of being converted.
    // A zero inside the text raises ValueError, as a C string would end there and the host would
    // see "a" for 'a\x00b'.
    for (const Row& row : {Row{"'abc'", "abc", true}, Row{"'caf\\u00e9 \\u20ac'", "caf\xe9 \x80", true},
                           Row{"'\\u4e2d'", "?", true}, Row{"''", "", true}, Row{"5", "TypeError", false},
                           Row{"b'abc'", "TypeError", false}, Row{"'a\\x00b'", "ValueError", false}}) {
        ASSERT_TRUE(run(std::string("args = (") + row.python + ",)\n")) << error_;
        HostTextArgument text;
        const bool parsed = PyArg_ParseTuple(global("args"), "O&", hostTextArgument, &text) != 0;
        EXPECT_EQ(parsed, row.parsed) << row.python;
        if (parsed) {
            EXPECT_STREQ(text.text(), row.expected) << row.python;
        } else {
            // A borrowed reference, so it is not released here; PyErr_Clear drops the error before
            // the next row runs Python code.
            PyObject* type = PyErr_Occurred();
            EXPECT_EQ(exceptionName(type), row.expected) << row.python;
            PyErr_Clear();
        }
    }
}

TEST_F(ModuleTest, HostTextReadsAsCodePage1252) {
    // 0x80 is the euro sign and 0xE9 an accented e in this code page. 0x81 has no character there
    // and reads as U+FFFD, the bytes EF BF BD in UTF-8.
    PyObject* text = hostTextToPython("\x80 caf\xe9 \x81");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(PyUnicode_AsUTF8(text), "\xe2\x82\xac caf\xc3\xa9 \xef\xbf\xbd");
    Py_DECREF(text);
    PyObject* none = hostTextToPython(nullptr);
    EXPECT_EQ(none, Py_None);
    // Even None comes back as a reference the caller owns and has to release.
    Py_DECREF(none);
}

TEST_F(ModuleTest, SharedDictionariesKeepTheirKeyOrder) {
    struct Row {
        PyObject* built;
        const char* keys;
    };
    // Every row owns one reference to its dictionary, released at the end of its turn in the loop
    // below.
    const std::vector<Row> rows = {
        {buildPositionDict({1, 2, 3}), "lat,lon,alt"},
        {buildVectorDict({1, 2, 3}), "x,y,z"},
        {buildDateTimeDict({{12, 3, 2001}, {8, 0, 59, 500}}), "date,time"},
        {buildTimeDeltaDict({}), "dYears,dMonths,dDays,dHours,dMinutes,dSeconds,dMillisecs"},
        {buildStreamDict({}), "filename,mode,stream"},
        {buildMessageDict({}), "id,group,dataType,result,action,sender,receiver,charData,charPtrData,intData,"
                               "intPtrData,realData,realPtrData,voidData,unit,hw,engine,tank,gear,unused,datatag,sw"},
    };
    for (const Row& row : rows) {
        ASSERT_NE(row.built, nullptr);
        // The globals take a reference of their own, so the row's reference still has to be
        // released.
        PyDict_SetItemString(globals_, "built", row.built);
        // Joining a dictionary walks its keys in insertion order, so the text shows the order in
        // which the builder added them.
        ASSERT_TRUE(run("keys = ','.join(built)\n")) << error_;
        EXPECT_STREQ(PyUnicode_AsUTF8(global("keys")), row.keys);
        Py_DECREF(row.built);
    }
}

TEST_F(ModuleTest, DictionariesReadMissingKeysAsZero) {
    ASSERT_TRUE(run("p = {'lat': 1.5}\n"
                    "dt = {'date': {'month': 11, 'day': 5, 'year': 2001}, 'time': {'hour': 23, 'second': 59.9}}\n"
                    "s = {'filename': 'a' * 80, 'mode': 'rwx', 'stream': 99}\n"
                    "flags = {'number': 0x1FF, 'text': 'x', 'real': 2.9}\n"))
        << error_;
    // Only lat is given, so lon and alt are the missing keys here.
    const SDLLPosition position = readPositionDict(global("p"));
    EXPECT_EQ(position.latitude, 1.5);
    EXPECT_EQ(position.longitude, 0.0);
    EXPECT_EQ(position.altitude, 0.0);

    const ScriptDateTime dateTime = readDateTimeDict(global("dt"));
    EXPECT_EQ(dateTime.date.month, 11);
    EXPECT_EQ(dateTime.date.year, 2001);
    EXPECT_EQ(dateTime.time.hour, 23);
    EXPECT_EQ(dateTime.time.minute, 0);
    EXPECT_EQ(dateTime.time.second, 59);

    const SStream stream = readStreamDict(global("s"));
    // The 80 letters are cut to 63 and 'rwx' to "rw", leaving room for the terminator in each
    // field.
    EXPECT_EQ(std::string(stream.filename), std::string(63, 'a'));
    EXPECT_STREQ(stream.mode, "rw");
    EXPECT_EQ(stream.stream, nullptr) << "99 was never issued";

    // A flag keeps the low eight bits, so 0x1FF reads as 0xFF. 2.9 is cut to 2, and a text reads
    // as 0 with no error left behind, unlike readDictInt below.
    EXPECT_EQ(readDictFlag(global("flags"), "number"), 0xFF);
    EXPECT_EQ(readDictFlag(global("flags"), "text"), 0);
    EXPECT_EQ(readDictFlag(global("flags"), "real"), 2);
    EXPECT_EQ(readDictFlag(global("flags"), "missing"), 0);
    EXPECT_EQ(PyErr_Occurred(), nullptr);

    // A text where a number belongs reads 0 and leaves the error for the script call's check.
    EXPECT_EQ(readDictInt(global("flags"), "text"), 0);
    EXPECT_NE(PyErr_Occurred(), nullptr);
    // Cleared before the next reads, which would otherwise run with an old error pending.
    PyErr_Clear();
    EXPECT_EQ(readDictInt(global("p"), "lat"), 1);
    EXPECT_EQ(readPositionDict(Py_None).latitude, 0.0);
}

TEST_F(ModuleTest, StreamHandleTravelsBackToTheSameHostStream) {
    int hostStream = 0;
    SStream open{};
    std::strcpy(open.filename, "data\\x.txt");
    std::strcpy(open.mode, "r");
    open.stream = &hostStream;
    PyObject* built = buildStreamDict(open);
    ASSERT_NE(built, nullptr);
    const SStream again = readStreamDict(built);
    // The dictionary carries a handle, and reading it back turns that handle into the pointer
    // again; the last check shows that the number is not the address itself.
    EXPECT_EQ(again.stream, &hostStream);
    EXPECT_STREQ(again.filename, "data\\x.txt");
    EXPECT_STREQ(again.mode, "r");
    EXPECT_NE(PyLong_AsLong(PyDict_GetItemString(built, "stream")), reinterpret_cast<long>(&hostStream));
    Py_DECREF(built);
}

TEST_F(ModuleTest, MessageWithAnUnreadableKeyRaisesWithoutReachingTheHost) {
    EXPECT_FALSE(run("import zylsdk\nzylsdk.SendMessage({'id': 'seven'})\n"));
    EXPECT_EQ(error_, "TypeError");
    EXPECT_FALSE(run("import zylsdk\nzylsdk.SendMessage()\n"));
    EXPECT_EQ(error_, "TypeError");
    // Both failures come before the host call: an 'id' that is no number, and a missing argument.
    EXPECT_EQ(moduleHost.sendCount, 0);
    // Anything but a dictionary reads as zeros and is left as it is.
    ASSERT_TRUE(run("import zylsdk\nzylsdk.SendMessage(5)\n")) << error_;
    EXPECT_EQ(moduleHost.sendCount, 1);
    EXPECT_EQ(moduleHost.sent.id, 0);
}

TEST_F(ModuleTest, OptionalObjectIsChosenByArgumentCount) {
    struct Row {
        const char* arguments;  // a Python tuple
        bool parsed;
        // The objectPtr expected after parsing: 77 from the fake host, 12 from the script's
        // dictionary, or 0 when the given object has no such key or is no dictionary.
        std::int32_t objectPtr;
        int value;
        int userLookups;
    };
    // A method of "Oi" in full and "i" short, as Gestalt is.
    for (const Row& row : {Row{"(5,)", true, 77, 5, 1}, Row{"({'objectPtr': 12, 'classSig': 3}, 6)", true, 12, 6, 0},
                           Row{"({}, 6)", true, 0, 6, 0}, Row{"('user', 6)", true, 0, 6, 0},
                           Row{"()", false, 0, 0, 0}, Row{"(1, 2, 3)", false, 0, 0, 0},
                           Row{"('five',)", false, 0, 0, 0}, Row{"({'objectPtr': 'x'}, 6)", false, 0, 0, 0}}) {
        moduleHost.userLookups = 0;
        ASSERT_TRUE(run(std::string("args = ") + row.arguments + "\n")) << error_;
        // Starts at -1 so that an expected 0 proves the parser wrote the field.
        SDLLObjectRef ref{-1, -1, -1};
        int value = 0;
        // The 2 is the argument count with the object included. One argument fewer means the
        // user's object: (5,) looks it up and reads 5 as the value, while ({}, 6) takes the empty
        // dictionary as the object and looks up nothing.
        EXPECT_EQ(parseOptionalObject(global("args"), 2, &ref, "i", &value), row.parsed) << row.arguments;
        // An error is pending exactly when parsing failed, so a caller can return straight to
        // Python.
        EXPECT_EQ(PyErr_Occurred() != nullptr, !row.parsed) << row.arguments;
        PyErr_Clear();
        if (row.parsed) {
            EXPECT_EQ(ref.objectPtr, row.objectPtr) << row.arguments;
            EXPECT_EQ(value, row.value) << row.arguments;
        }
        // ('five',) has the short count yet expects 0 lookups: the remaining arguments must parse
        // before the host is asked.
        EXPECT_EQ(moduleHost.userLookups, row.userLookups) << row.arguments;
    }
    PyObject* built = buildObjectRefDict({9, ZYL_TAG('w', 'o', 'b', 'j'), ZYL_TAG('h', 'e', 'l', 'i')});
    ASSERT_NE(built, nullptr);
    const SDLLObjectRef back = readObjectRefDict(built);
    EXPECT_EQ(back.objectPtr, 9);
    // The third member is the class signature, so 'heli' and not 'wobj' has to come back.
    EXPECT_EQ(back.classSig, ZYL_TAG('h', 'e', 'l', 'i'));
    Py_DECREF(built);
}

}  // namespace
