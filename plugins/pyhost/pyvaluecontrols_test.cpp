/*
 * Checks the control methods from a script's call down to the host entry and back. The fakes write
 * each call as a line of text into the global valueHost and answer with fixed values, except for
 * the text field, which keeps what was set. Tests evaluate a call through eval, compare the repr
 * of its result, and compare the noted lines to see which entry was reached and with what
 * arguments. SetUp resets valueHost and installs the fakes before the module is imported.
 */
#include "plugins/pyhost/pyvaluecontrols.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"

namespace {

// Window 7 holds every control the fakes know; any other window holds none. Each entry notes
// its number and the arguments it received, so a row shows what reached the host.
constexpr std::int32_t kValueWindow = 7;

// What the fakes share: the calls in the order they came, and the texts that setText stores for
// getText and getLength.
struct ValueFakeHost {
    std::vector<std::string> calls;
    // Keyed by window and component, so two fields of one window keep separate texts.
    std::map<std::pair<std::int32_t, std::int32_t>, std::string> texts;
};
// The fakes are plain functions without a context parameter, so their state has to be global.
ValueFakeHost valueHost;

// Writes the entry number and then each argument after a space, in the stream's default format: a
// float of 40 is noted as "40" and -1.25 as "-1.25". The expected rows rely on that format.
template <class... Values>
void valueNote(int entry, Values... values) {
    std::ostringstream line;
    line << entry;
    ((line << ' ' << values), ...);
    valueHost.calls.push_back(line.str());
}

// The host signature doesn't carry the entry number. As a template argument it gives each entry a
// function of its own that knows which one it stands for.
template <int Entry>
void setFloat(std::int32_t w, std::int32_t c, float value) { valueNote(Entry, w, c, value); }
template <int Entry>
float getFloat(std::int32_t w, std::int32_t c) {
    valueNote(Entry, w, c);
    // 2.5 is exact in binary, so its repr is "2.5" even after the trip through float and double.
    return w == kValueWindow ? 2.5f : 0.0f;
}
template <int Entry>
void setInt(std::int32_t w, std::int32_t c, std::int32_t value) { valueNote(Entry, w, c, value); }
template <int Entry>
std::int32_t getInt(std::int32_t w, std::int32_t c) {
    valueNote(Entry, w, c);
    return w == kValueWindow ? 3 : 0;
}
// Only notes the call. The range isn't stored, so getSelection answers the same pair whatever was
// set.
void setSelection(std::int32_t w, std::int32_t c, std::int32_t first, std::int32_t second) {
    valueNote(kHostSetUITextSelection, w, c, first, second);
}
// The host zeroes both slots for a missing field.
void getSelection(std::int32_t w, std::int32_t c, std::int32_t* first, std::int32_t* second) {
    valueNote(kHostGetUITextSelection, w, c);
    // The two answers differ, so swapped slots would show in the result.
    const bool known = w == kValueWindow;
    *first = known ? 1 : 0;
    *second = known ? 4 : 0;
}
// A text field that keeps its text: the length follows what was set.
void setText(std::int32_t w, std::int32_t c, const char* text) {
    valueNote(kHostSetUITextText, w, c, text);
    // A text for another window is noted but not kept.
    if (w == kValueWindow) valueHost.texts[{w, c}] = text;
}
// The pointer leads into the stored string, so it holds only until that field's text is set again
// or valueHost is reset. Another window gets null, which the script is expected to see as an empty
// string.
const char* getText(std::int32_t w, std::int32_t c) {
    valueNote(kHostGetUITextText, w, c);
    if (w != kValueWindow) return nullptr;
    // A field that was never set gets an empty entry here, so a known window answers "" and not
    // null.
    return valueHost.texts[{w, c}].c_str();
}
// Counts the stored bytes, which equals the characters for the plain ASCII texts used here.
std::int32_t getLength(std::int32_t w, std::int32_t c) {
    valueNote(kHostGetUITextLength, w, c);
    if (w != kValueWindow) return 0;
    return static_cast<std::int32_t>(valueHost.texts[{w, c}].size());
}

// Fixture that puts a fake behind every entry the tests use. The helper templates take a list of
// entry numbers and install one matching fake for each.
class ValueControlsTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        // Drops the calls and texts of an earlier test, which would otherwise survive in the
        // global.
        valueHost = ValueFakeHost{};
        setFloats<kHostSetUIScrollbarMin, kHostSetUIScrollbarMax, kHostSetUIScrollbarValue,
                  kHostSetUIScrollbarPageSize, kHostSetUISliderMajorTickSpacing, kHostSetUISliderMinorTickSpacing>();
        getFloats<kHostGetUIScrollbarMin, kHostGetUIScrollbarMax, kHostGetUIScrollbarValue,
                  kHostGetUIScrollbarPageSize, kHostGetUISliderMajorTickSpacing, kHostGetUISliderMinorTickSpacing>();
        setInts<kHostSetUISliderSnapToTicks, kHostSetUISliderDrawMajorTicks, kHostSetUISliderDrawMinorTicks,
                kHostSetUITextMaxChars, kHostUseUITextPassword, kHostSetUIProgressIndeterminate,
                kHostSetUIProgressMin, kHostSetUIProgressMax, kHostSetUIProgressValue>();
        getInts<kHostGetUISliderSnapToTicks, kHostGetUISliderDrawMajorTicks, kHostGetUISliderDrawMinorTicks,
                kHostGetUITextMaxChars, kHostIsUITextPassword, kHostGetUIProgressIndeterminate,
                kHostGetUIProgressMin, kHostGetUIProgressMax, kHostGetUIProgressValue>();
        setEntry(kHostSetUITextSelection, setSelection);
        setEntry(kHostGetUITextSelection, getSelection);
        setEntry(kHostSetUITextText, setText);
        setEntry(kHostGetUITextText, getText);
        setEntry(kHostGetUITextLength, getLength);
        // The base fixture starts after the entries are in place, and the import needs the base
        // fixture.
        ZylsdkModuleTest::SetUp();
        ASSERT_TRUE(run("import zylsdk\n"));
    }
    // The fold over the comma runs setEntry once per number: setFloats<A, B>() installs
    // setFloat<A> at A and setFloat<B> at B.
    template <int... Entries>
    void setFloats() { (setEntry(Entries, setFloat<Entries>), ...); }
    template <int... Entries>
    void getFloats() { (setEntry(Entries, getFloat<Entries>), ...); }
    template <int... Entries>
    void setInts() { (setEntry(Entries, setInt<Entries>), ...); }
    template <int... Entries>
    void getInts() { (setEntry(Entries, getInt<Entries>), ...); }

    // The repr of a zylsdk call, or the name of what it raised.
    std::string eval(const std::string& call) { return reprOf("zylsdk." + call); }
};

// The rows run in order and the last ones build on each other: SetUITextText stores 'ZYL', which
// GetUITextText and GetUITextLength then read back.
TEST_F(ValueControlsTest, EveryMethodHandsItsValueToItsEntryInTheValuesKind) {
    struct Row {
        const char* call;
        const char* result;
        std::string host;  // the entry and the arguments it received
    };
    // Builds the line valueNote would write for window 7 and component 9; rest carries its own
    // leading space, or is empty for a getter.
    const auto at = [](int entry, const char* rest) { return std::to_string(entry) + " 7 9" + rest; };
    // The integer 40 given to a float setter is noted as 40, and the switch value 5 arrives
    // unchanged instead of being cut down to 1.
    const Row rows[] = {
        {"SetUIScrollbarMin(7, 9, -1.25)", "None", at(kHostSetUIScrollbarMin, " -1.25")},
        {"SetUIScrollbarMax(7, 9, 40)", "None", at(kHostSetUIScrollbarMax, " 40")},
        {"SetUIScrollbarValue(7, 9, 2.5)", "None", at(kHostSetUIScrollbarValue, " 2.5")},
        {"SetUIScrollbarPageSize(7, 9, 0.5)", "None", at(kHostSetUIScrollbarPageSize, " 0.5")},
        {"SetUISliderMajorTickSpacing(7, 9, 1.5)", "None", at(kHostSetUISliderMajorTickSpacing, " 1.5")},
        {"SetUISliderMinorTickSpacing(7, 9, 0.25)", "None", at(kHostSetUISliderMinorTickSpacing, " 0.25")},
        {"GetUIScrollbarMin(7, 9)", "2.5", at(kHostGetUIScrollbarMin, "")},
        {"GetUIScrollbarMax(7, 9)", "2.5", at(kHostGetUIScrollbarMax, "")},
        {"GetUIScrollbarValue(7, 9)", "2.5", at(kHostGetUIScrollbarValue, "")},
        {"GetUIScrollbarPageSize(7, 9)", "2.5", at(kHostGetUIScrollbarPageSize, "")},
        {"GetUISliderMajorTickSpacing(7, 9)", "2.5", at(kHostGetUISliderMajorTickSpacing, "")},
        {"GetUISliderMinorTickSpacing(7, 9)", "2.5", at(kHostGetUISliderMinorTickSpacing, "")},
        {"SetUISliderSnapToTicks(7, 9, 1)", "None", at(kHostSetUISliderSnapToTicks, " 1")},
        {"SetUISliderDrawMajorTicks(7, 9, 0)", "None", at(kHostSetUISliderDrawMajorTicks, " 0")},
        {"SetUISliderDrawMinorTicks(7, 9, 5)", "None", at(kHostSetUISliderDrawMinorTicks, " 5")},
        {"SetUITextMaxChars(7, 9, 12)", "None", at(kHostSetUITextMaxChars, " 12")},
        {"UseUITextPassword(7, 9, 1)", "None", at(kHostUseUITextPassword, " 1")},
        {"SetUIProgressIndeterminate(7, 9, 1)", "None", at(kHostSetUIProgressIndeterminate, " 1")},
        {"SetUIProgressMin(7, 9, -5)", "None", at(kHostSetUIProgressMin, " -5")},
        {"SetUIProgressMax(7, 9, 100)", "None", at(kHostSetUIProgressMax, " 100")},
        {"SetUIProgressValue(7, 9, 40)", "None", at(kHostSetUIProgressValue, " 40")},
        {"GetUISliderSnapToTicks(7, 9)", "3", at(kHostGetUISliderSnapToTicks, "")},
        {"GetUISliderDrawMajorTicks(7, 9)", "3", at(kHostGetUISliderDrawMajorTicks, "")},
        {"GetUISliderDrawMinorTicks(7, 9)", "3", at(kHostGetUISliderDrawMinorTicks, "")},
        {"GetUITextMaxChars(7, 9)", "3", at(kHostGetUITextMaxChars, "")},
        {"IsUITextPassword(7, 9)", "3", at(kHostIsUITextPassword, "")},
        {"GetUIProgressIndeterminate(7, 9)", "3", at(kHostGetUIProgressIndeterminate, "")},
        {"GetUIProgressMin(7, 9)", "3", at(kHostGetUIProgressMin, "")},
        {"GetUIProgressMax(7, 9)", "3", at(kHostGetUIProgressMax, "")},
        {"GetUIProgressValue(7, 9)", "3", at(kHostGetUIProgressValue, "")},
        {"SetUITextSelection(7, 9, 1, 4)", "None", at(kHostSetUITextSelection, " 1 4")},
        {"GetUITextSelection(7, 9)", "(1, 4)", at(kHostGetUITextSelection, "")},
        {"SetUITextText(7, 9, 'ZYL')", "None", at(kHostSetUITextText, " ZYL")},
        {"GetUITextText(7, 9)", "'ZYL'", at(kHostGetUITextText, "")},
        {"GetUITextLength(7, 9)", "3", at(kHostGetUITextLength, "")},
    };
    for (const Row& row : rows) {
        // Clears only the calls. The texts must stay for the rows that read them back.
        valueHost.calls.clear();
        EXPECT_EQ(eval(row.call), row.result) << row.call;
        // Comparing the whole list also fails when a method reaches the host twice or not at all.
        EXPECT_EQ(valueHost.calls, std::vector<std::string>{row.host}) << row.call;
    }
}

// The cases cover one argument too many, a float or text where an integer belongs, a missing
// value, a missing component, a number where text belongs, and text as the window.
TEST_F(ValueControlsTest, ArgumentsOfTheWrongKindOrCountRaiseAndCallNothing) {
    for (const char* call : {"GetUISliderSnapToTicks(7, 9, 1)", "SetUIProgressValue(7, 9, 2.5)",
                             "SetUITextMaxChars(7, 9, 'x')", "SetUIScrollbarValue(7, 9)", "GetUITextSelection(7)",
                             "SetUITextText(7, 9, 4)", "GetUIScrollbarValue('7', 9)"}) {
        EXPECT_EQ(eval(call), "<TypeError>") << call;
    }
    // Checked once after the loop, so a single entry reached by any of the calls above fails the
    // test.
    EXPECT_TRUE(valueHost.calls.empty());
}

TEST_F(ValueControlsTest, AnEmptiedFieldHasNoLengthAndAMissingControlReadsAsZero) {
    EXPECT_EQ(eval("SetUITextText(7, 9, 'ZYL')"), "None");
    // Empties a field that held text, so the zero length below comes from the second call and not
    // from a field never set.
    EXPECT_EQ(eval("SetUITextText(7, 9, '')"), "None");
    EXPECT_EQ(eval("GetUITextLength(7, 9)"), "0");
    EXPECT_EQ(eval("GetUITextText(7, 9)"), "''");
    // Window 8 is unknown to the fakes. The table is run twice, so its results must hold for both
    // a missing control and a missing entry.
    const std::pair<const char*, const char*> missing[] = {
        {"GetUIProgressValue(8, 9)", "0"},   {"GetUIScrollbarValue(8, 9)", "0.0"},
        {"GetUITextText(8, 9)", "''"},       {"GetUITextSelection(8, 9)", "(0, 0)"},
        {"GetUISliderSnapToTicks(8, 9)", "0"}, {"SetUIProgressValue(8, 9, 4)", "None"},
    };
    for (const auto& [call, result] : missing) EXPECT_EQ(eval(call), result) << call;
    // A host without the entries answers the same.
    clearHostApi();
    // With the fakes gone, the zeros and the empty text now come from the module's side of the
    // call.
    for (const auto& [call, result] : missing) EXPECT_EQ(eval(call), result) << call;
}

}  // namespace
