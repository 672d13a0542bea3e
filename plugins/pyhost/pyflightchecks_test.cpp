/*
 * Checks the flight check and key methods at two levels. FlightChecksTest calls them from short
 * Python texts against fakes that answer from the global checksHost and note what they were told,
 * with a script record set as running by hand where one is needed. ScriptKeysTest instead has the
 * plug-in start a script file and then sends it a key, so the running script is set by the plug-in
 * itself.
 */
#include "plugins/pyhost/pyflightchecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "plugins/pyhost/scripthost.h"
#include "plugins/pyhost/testing/module_testing.h"
#include "plugins/pyhost/testing/script_host_testing.h"

namespace {

// What the fake host answers for the user object, and what it was told.
struct ChecksFakeHost {
    bool hasUser = true;
    // Indexed by host entry number, so a test sets the slot of the entry it expects to be read.
    float values[ZYL_HOST_API_ENTRIES] = {};
    // The value entries read, in call order; a read for an object other than the fake user is not
    // noted.
    std::vector<int> readEntries;
    std::vector<std::pair<std::int32_t, SDLLObject*>> bound;
    std::vector<std::pair<std::int32_t, SDLLObject*>> unbound;
    std::int32_t definedKey = 0;
    std::string definedName;
    std::int32_t definedCode = 0;
    std::int32_t definedModifiers = 0;
    int defineCount = 0;
};
// Global because the host entries are plain functions with no argument to carry a context; SetUp
// replaces it, so nothing leaks from one test into the next.
ChecksFakeHost checksHost;

std::int32_t checksUserObject(SDLLObjectRef* out) {
    if (!checksHost.hasUser) return 0;
    *out = {42, ZYL_TAG('w', 'o', 'b', 'j'), ZYL_TAG('p', 'l', 'a', 'n')};
    return 1;
}
// The entries share one signature and are not told which of them was called, so the number is made
// part of the function: one instance for each slot of values.
template <int Entry>
std::int32_t checksValue(const SDLLObjectRef* ref, float* value) {
    // 42 is the objectPtr that checksUserObject hands out, so a check that passes on another
    // reference gets no value.
    if (ref->objectPtr != 42) return 0;
    checksHost.readEntries.push_back(Entry);
    *value = checksHost.values[Entry];
    return 1;
}
// As the host wraps: add 180, into [0, 360), take 180 away.
float checksWrap180(float angle) {
    float wrapped = std::fmod(angle + 180.0f, 360.0f);
    // fmod keeps the sign of its first argument. For -190 the sum is -10, which becomes 350 here
    // and 170 at the end; 180 itself comes out as -180.
    if (wrapped < 0.0f) wrapped += 360.0f;
    return wrapped - 180.0f;
}
void* checksDefineKey(std::int32_t key, const char* name, std::int32_t code, std::int32_t modifiers) {
    checksHost.definedKey = key;
    // Copied into a string, because the caller's buffer is a local array that is gone once the
    // method returns.
    checksHost.definedName = name;
    checksHost.definedCode = code;
    checksHost.definedModifiers = modifiers;
    ++checksHost.defineCount;
    return &checksHost;
}
std::int32_t checksBind(std::int32_t key, SDLLObject* object) {
    checksHost.bound.emplace_back(key, object);
    return 1;
}
std::int32_t checksUnbind(std::int32_t key, SDLLObject* object) {
    checksHost.unbound.emplace_back(key, object);
    return 1;
}

class FlightChecksTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        checksHost = ChecksFakeHost{};
        setEntry(kHostGetUserObject, checksUserObject);
        setEntry(kHostGetObjectAGL, checksValue<kHostGetObjectAGL>);
        setEntry(kHostGetObjectMSL, checksValue<kHostGetObjectMSL>);
        setEntry(kHostGetObjectSpeed, checksValue<kHostGetObjectSpeed>);
        setEntry(kHostGetObjectAltitudeRate, checksValue<kHostGetObjectAltitudeRate>);
        setEntry(kHostGetObjectMagneticHeading, checksValue<kHostGetObjectMagneticHeading>);
        setEntry(kHostWrap180, checksWrap180);
        setEntry(kHostDefineKey, checksDefineKey);
        setEntry(kHostBindObjectKey, checksBind);
        setEntry(kHostUnbindObjectKey, checksUnbind);
        ZylsdkModuleTest::SetUp();
    }
    void TearDown() override {
        // A script made in a test body is destroyed before TearDown runs, so the pointer to it
        // must be cleared before anything else can use it.
        setRunningScript(nullptr);
        ZylsdkModuleTest::TearDown();
    }

    // The result of one zylsdk call written as Python, e.g. "HeadingCheck(360, 10, -10)".
    long call(const std::string& expression) {
        // The checks return 0 or 1, so -1 marks a call that raised; error_ then names the
        // exception.
        if (!run("import zylsdk\nresult = zylsdk." + expression + "\n")) return -1;
        return globalInt("result");
    }

    static int keyCount(const CPythonScript& script, std::int32_t tag) {
        int count = 0;
        for (const SKeyEvent* event = script.keyEvents; event != nullptr; event = event->next) {
            count += event->keyTag == tag ? 1 : 0;
        }
        return count;
    }
};

TEST_F(FlightChecksTest, AltitudeBandIsInclusiveOnBothSides) {
    struct Row {
        float altitude;
        long expected;
    };
    // The band runs from 5000 - 200 = 4800 to 5000 + 100 = 5100. The rows sit on both edges and
    // just outside them, and -5000 shows that the sign counts.
    for (const Row& row : {Row{4799.9f, 0}, Row{4800.0f, 1}, Row{5000.0f, 1}, Row{5100.0f, 1}, Row{5100.1f, 0},
                           Row{-5000.0f, 0}}) {
        checksHost.values[kHostGetObjectMSL] = row.altitude;
        EXPECT_EQ(call("AltitudeCheckMSL(5000, 100, 200)"), row.expected) << row.altitude;
    }
}

TEST_F(FlightChecksTest, EachBandCheckReadsItsOwnValue) {
    struct Row {
        const char* method;
        int entry;
    };
    for (const Row& row : {Row{"AltitudeCheckAGL", kHostGetObjectAGL}, Row{"AltitudeCheckMSL", kHostGetObjectMSL},
                           Row{"AirspeedCheck", kHostGetObjectSpeed},
                           Row{"VerticalRateCheck", kHostGetObjectAltitudeRate}}) {
        // The other slots hold 1000, far outside the band of exactly 10, so a method that reads
        // the wrong entry returns 0.
        for (float& value : checksHost.values) value = 1000.0f;
        checksHost.values[row.entry] = 10.0f;
        checksHost.readEntries.clear();
        EXPECT_EQ(call(std::string(row.method) + "(10, 0, 0)"), 1) << row.method;
        // Equal vectors mean one read in all, from the expected entry.
        EXPECT_EQ(checksHost.readEntries, std::vector<int>{row.entry}) << row.method;
    }
    // Negative targets and rates: a descent of 500 within 100.
    checksHost.values[kHostGetObjectAltitudeRate] = -550.0f;
    // The band is -600 to -400: above is added to the negative target and below is taken from it.
    EXPECT_EQ(call("VerticalRateCheck(-500, 100, 100)"), 1);
}

TEST_F(FlightChecksTest, HeadingCheckWrapsAndFoldsOntoTheReciprocal) {
    struct Row {
        float heading;
        long expected;
    };
    // The reciprocal fold is kept: headings near 180 pass a check of 360 as well.
    for (const Row& row : {Row{350.0f, 1}, Row{355.0f, 1}, Row{0.0f, 1}, Row{10.0f, 1}, Row{10.5f, 0},
                           Row{349.5f, 0}, Row{90.0f, 0}, Row{175.0f, 1}, Row{185.0f, 1}, Row{168.0f, 0}}) {
        // Heading 168 shows the fold at its edge: 360 - 168 = 192 wraps to -168, adding 180 gives
        // 12, and the negated -12 lies below -10. Heading 90 gives -90, which is not folded and
        // fails as it is.
        checksHost.values[kHostGetObjectMagneticHeading] = row.heading;
        EXPECT_EQ(call("HeadingCheck(360, 10, -10)"), row.expected) << row.heading;
    }
    // Upper and lower bounds are separate: 5 degrees right of 90 passes only when allowed.
    checksHost.values[kHostGetObjectMagneticHeading] = 85.0f;
    EXPECT_EQ(call("HeadingCheck(90, 10, 0)"), 1);
    // The deviation is 90 - 85 = 5, above the upper bound of 0.
    EXPECT_EQ(call("HeadingCheck(90, 0, -10)"), 0);
}

TEST_F(FlightChecksTest, ChecksWithoutUserOrWithBadArgumentsAnswerZeroOrRaise) {
    // With a user object this altitude would pass its check, so the 0 below comes from the missing
    // user.
    checksHost.values[kHostGetObjectMSL] = 5000.0f;
    checksHost.hasUser = false;
    for (const char* expression : {"AltitudeCheckMSL(5000, 100, 200)", "AltitudeCheckAGL(0, 0, 0)",
                                   "HeadingCheck(0, 180, -180)", "AirspeedCheck(0, 0, 0)",
                                   "VerticalRateCheck(0, 0, 0)"}) {
        EXPECT_EQ(call(expression), 0) << expression;
    }
    checksHost.hasUser = true;
    // One argument too few, text for a number, a float for an integer, none at all and one too
    // many.
    for (const char* expression : {"AltitudeCheckMSL(5000, 100)", "HeadingCheck('360', 10, -10)",
                                   "AirspeedCheck(1.5, 1, 1)", "SetCallbackRate()", "RemoveKeyEvent(1, 2)"}) {
        EXPECT_EQ(call(expression), -1) << expression;
        EXPECT_EQ(error_, "TypeError") << expression;
    }
    // Neither a missing user nor bad arguments may get as far as reading a value.
    EXPECT_TRUE(checksHost.readEntries.empty());
}

TEST_F(FlightChecksTest, DefineKeyHandsTheHostANameCutToItsBuffer) {
    const std::string longName(130, 'k');
    // 0x7a727374 is the tag zrst written as a number, and the name is four characters longer than
    // the 126 that fit.
    ASSERT_TRUE(run("import zylsdk\nresult = zylsdk.DefineKey(0x7a727374, '" + longName + "', 0x52, 3)\n"))
        << error_;
    EXPECT_EQ(global("result"), Py_None);
    EXPECT_EQ(checksHost.defineCount, 1);
    EXPECT_EQ(checksHost.definedKey, ZYL_TAG('z', 'r', 's', 't'));
    EXPECT_EQ(checksHost.definedName, std::string(126, 'k'));
    EXPECT_EQ(checksHost.definedCode, 0x52);
    EXPECT_EQ(checksHost.definedModifiers, 3);
    // A name must be text.
    EXPECT_EQ(call("DefineKey(1, 5, 0, 0)"), -1);
    EXPECT_EQ(error_, "TypeError");
}

TEST_F(FlightChecksTest, KeyEventsAndPeriodActOnTheRunningScriptOnly) {
    CPythonScript script("nothing.py", "", false);
    SDLLObject hostRecord{};
    // Gives the script an object of its own, whose address the bind and unbind fakes note for
    // comparison.
    script.hostObject = &hostRecord;

    // Without a running script nothing happens.
    ASSERT_TRUE(run("import zylsdk\nzylsdk.DefineKeyEvent(7, 'Reset')\nzylsdk.SetCallbackRate(0.5)\n"
                    "zylsdk.RemoveKeyEvent(7)\n"))
        << error_;
    EXPECT_EQ(script.keyEvents, nullptr);
    EXPECT_EQ(script.callbackPeriod, 0.0);
    EXPECT_TRUE(checksHost.bound.empty());

    setRunningScript(&script);
    ASSERT_TRUE(run("import zylsdk\nzylsdk.SetCallbackRate(0.25)\n"
                    "zylsdk.DefineKeyEvent(7, 'Reset')\nzylsdk.DefineKeyEvent(8, 'Other')\n"
                    "zylsdk.DefineKeyEvent(7, 'Again')\n"))
        << error_;
    // 0.25 has an exact binary form, so it survives the trip through a float and can be compared
    // for equality.
    EXPECT_EQ(script.callbackPeriod, 0.25);
    // A second definition of key 7 adds a record instead of replacing the first.
    EXPECT_EQ(keyCount(script, 7), 2);
    ASSERT_NE(script.keyEvents, nullptr);
    // The first definition stays at the head of the list, with later ones behind it.
    EXPECT_STREQ(script.keyEvents->function, "Reset");
    EXPECT_EQ(checksHost.bound.size(), 3u);

    // A key defined twice is removed twice, and unbound for each record; others stay.
    ASSERT_TRUE(run("import zylsdk\nzylsdk.RemoveKeyEvent(7)\n")) << error_;
    // One call removes both records of key 7, wherever they stand: the record of key 8 lies
    // between them.
    EXPECT_EQ(keyCount(script, 7), 0);
    EXPECT_EQ(keyCount(script, 8), 1);
    const std::vector<std::pair<std::int32_t, SDLLObject*>> unbound = {{7, &hostRecord}, {7, &hostRecord}};
    EXPECT_EQ(checksHost.unbound, unbound);
}

// Through a script started by the plug-in: the methods reach the script whose function runs.
using ScriptKeysTest = ScriptHostTest;

TEST_F(ScriptKeysTest, AScriptDefinesItsKeysInInitAndRemovesThemFromAKeyFunction) {
    writeScript("lesson.py",
                "import zylsdk\n"
                "zylsdk.DefineKeyEvent(1, 'Early')\n"  // during the import no script runs
                "removed = 0\n"
                "def Init():\n"
                "    zylsdk.SetCallbackRate(0.5)\n"
                "    zylsdk.DefineKeyEvent(0x7a727374, 'Reset')\n"
                "    zylsdk.DefineKeyEvent(0x7a727374, 'Reset')\n"
                "def Reset():\n"
                "    global removed\n"
                "    removed += 1\n"
                "    zylsdk.RemoveKeyEvent(0x7a727374)\n");
    ASSERT_EQ(callbacks_.DLLRunScript("lesson.py", nullptr, 0), 1);
    CPythonScript* lesson = script(0);
    // The import succeeds although it calls DefineKeyEvent while no script is running.
    ASSERT_NE(lesson->module, nullptr);
    // Set in Init, so by now Init has run with the script as the running one.
    EXPECT_EQ(lesson->callbackPeriod, 0.5);
    const std::int32_t zrst = ZYL_TAG('z', 'r', 's', 't');
    int records = 0;
    for (const SKeyEvent* event = lesson->keyEvents; event != nullptr; event = event->next) {
        EXPECT_EQ(event->keyTag, zrst);
        ++records;
    }
    // Both records come from Init; key 1, defined during the import, left none.
    EXPECT_EQ(records, 2);

    // The key's first function removes both records while the key is being handled; the
    // functions were named when the key was pressed, so the second still runs.
    callbacks_.DLLKeyCallback2(zrst, 0, 0, lesson->hostObject);
    EXPECT_EQ(lesson->keyEvents, nullptr);
    // Reset ran twice, and its second RemoveKeyEvent found nothing left to remove without raising.
    EXPECT_EQ(eval("sys.modules['lesson'].removed"), "2");
    // The order counts as well as the content. Key 1 is in none of the pairs, so the early
    // definition did not reach the host.
    const std::vector<std::pair<int, std::int32_t>> expected = {
        {371, zrst}, {371, zrst}, {372, zrst}, {372, zrst}, {373, zrst}};
    EXPECT_EQ(recorder_.keyCalls, expected);
    // The streamed part is evaluated only when the check fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(recorder_.messages.empty()) << recorder_.messages.front();
}

}  // namespace
