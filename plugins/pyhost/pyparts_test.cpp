/*
 * Runs the part methods from Python against a fake host and checks both the result a script sees
 * and what the host was given. The fake entries write one line per call into a shared list, which
 * the tests compare with the expected text. SetUp clears that list, installs the fakes and defines
 * the script names ship and v that the test calls use. The lookup of the user vehicle writes no
 * line, so a row expects a single line with or without a reference.
 */
#include "plugins/pyhost/pyparts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"

namespace {

// The user vehicle is object 42; the fakes note the object, the part and the values each
// entry got. Only "Rudder" exists, at (1, 2, 3) turned by (0.1, 0.2, 0.3).
struct PartsFakeHost {
    std::vector<std::string> calls;
};
// Global because the host entries are plain function pointers with no room for a context; SetUp
// resets it for each test.
PartsFakeHost partsHost;

template <class... Values>
void partNote(int entry, const SDLLObjectRef* ref, const char* part, Values... values) {
    std::ostringstream line;
    // Names longer than 20 characters are noted by their length, so a 300 character name appears
    // as 300 and its cut copy as 253.
    line << entry << ' ' << ref->objectPtr << ' ' << (std::strlen(part) > 20 ? std::to_string(std::strlen(part)) : part);
    ((line << ' ' << values), ...);
    partsHost.calls.push_back(line.str());
}
bool isRudder(const char* part) { return std::strcmp(part, "Rudder") == 0; }

std::int32_t partsUser(SDLLObjectRef* out) {
    *out = {42, 1, 2};
    return 1;
}
// The entry number is a template argument because the host's signature does not carry it. Each
// instance is a function of its own, and the note then shows which entry the method really chose.
template <int Entry>
SDLLVector partVector(const SDLLObjectRef* ref, const char* part) {
    partNote(Entry, ref, part);
    return isRudder(part) ? SDLLVector{1.0, 2.0, 3.0} : SDLLVector{};
}
template <int Entry>
std::int32_t setPartVector(const SDLLObjectRef* ref, const char* part, const SDLLVector* v) {
    // Noted before the name is looked at, so a call for an unknown part would leave its line too.
    // Streams print whole doubles without a fraction, hence "0.5 -1 2" for v.
    partNote(Entry, ref, part, v->x, v->y, v->z);
    return isRudder(part) ? 1 : 0;
}
// A missing part reports failure and leaves the records as it found them.
std::int32_t bodyOrientation(const SDLLObjectRef* ref, const char* part, SDLLVector* first, SDLLVector* second) {
    partNote(kHostGetObjectPartBodyOrientation, ref, part);
    // The nines go out together with the answer 0. The NoSuchPart row expects zeros, so it passes
    // only if the method clears the records itself.
    if (!isRudder(part)) {
        *first = {9.0, 9.0, 9.0};
        *second = {9.0, 9.0, 9.0};
        return 0;
    }
    *first = {1.0, 2.0, 3.0};
    *second = {0.5, 0.25, 0.125};
    return 1;
}
std::int32_t setBodyOrientation(const SDLLObjectRef* ref, const char* part, const SDLLVector* first,
                                const SDLLVector* second) {
    // The x of each vector is enough to tell their order: v and {'x': 4.0} must give "0.5 4", and
    // swapped vectors would give "4 0.5".
    partNote(kHostSetObjectPartBodyOrientation, ref, part, first->x, second->x);
    return 1;
}
template <int Entry>
std::int32_t partAction(const SDLLObjectRef* ref, const char* part) {
    partNote(Entry, ref, part);
    return 1;
}
std::int32_t setPart(const SDLLObjectRef* ref, const char* part, float value, float key) {
    // The test passes 0.25 and 0.75, which a float holds exactly, so the noted text has no
    // rounding in it.
    partNote(kHostSetObjectPart, ref, part, value, key);
    return 1;
}
std::int32_t setPartFrame(const SDLLObjectRef* ref, const char* part, std::int32_t frame) {
    partNote(kHostSetObjectPartFrame, ref, part, frame);
    return 1;
}

class PartsTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        partsHost = PartsFakeHost{};
        setEntry(kHostGetUserObject, partsUser);
        setEntry(kHostGetObjectPartPosition, partVector<kHostGetObjectPartPosition>);
        setEntry(kHostGetObjectPartOrientation, partVector<kHostGetObjectPartOrientation>);
        setEntry(kHostSetObjectPartPosition, setPartVector<kHostSetObjectPartPosition>);
        setEntry(kHostSetObjectPartOrientation, setPartVector<kHostSetObjectPartOrientation>);
        setEntry(kHostRotateObjectPart, setPartVector<kHostRotateObjectPart>);
        setEntry(kHostGetObjectPartBodyOrientation, bodyOrientation);
        setEntry(kHostSetObjectPartBodyOrientation, setBodyOrientation);
        setEntry(kHostShowObjectPart, partAction<kHostShowObjectPart>);
        setEntry(kHostHideObjectPart, partAction<kHostHideObjectPart>);
        setEntry(kHostSetObjectPart, setPart);
        setEntry(kHostSetObjectPartFrame, setPartFrame);
        ZylsdkModuleTest::SetUp();
        // The reference 7 differs from the user vehicle's 42, so the notes tell which object a
        // method acted on.
        ASSERT_TRUE(run("import zylsdk\nship = {'objectPtr': 7, 'superSig': 1, 'classSig': 2}\n"
                        "v = {'x': 0.5, 'y': -1.0, 'z': 2.0}\n"));
    }
    std::string eval(const std::string& expression) { return reprOf(expression); }
};

TEST_F(PartsTest, EveryMethodActsOnTheReferencedObjectOrElseOnTheUserVehicle) {
    struct Row {
        const char* call;
        const char* result;
        const char* host;
    };
    const Row rows[] = {
        {"GetPartPosition('Rudder')", "{'x': 1.0, 'y': 2.0, 'z': 3.0}", "135 42 Rudder"},
        {"GetPartPosition(ship, 'Rudder')", "{'x': 1.0, 'y': 2.0, 'z': 3.0}", "135 7 Rudder"},
        {"GetPartOrientation(ship, 'Flap')", "{'x': 0.0, 'y': 0.0, 'z': 0.0}", "137 7 Flap"},
        {"SetPartPosition('Rudder', v)", "None", "136 42 Rudder 0.5 -1 2"},
        {"SetPartOrientation(ship, 'Rudder', v)", "None", "138 7 Rudder 0.5 -1 2"},
        {"RotatePart('Rudder', v)", "None", "141 42 Rudder 0.5 -1 2"},
        {"SetPartBodyOrientation(ship, 'Rudder', v, {'x': 4.0})", "None", "140 7 Rudder 0.5 4"},
        {"ShowPart('Gear')", "None", "142 42 Gear"},
        {"HidePart(ship, 'Gear')", "None", "143 7 Gear"},
        {"SetPartFrame('Rudder', 1)", "None", "526 42 Rudder 1"},
        {"SetPartFrame(ship, 'Rudder', 1)", "None", "526 7 Rudder 1"},
        {"SetPart('Rudder', 0.25, 0.75)", "None", "525 42 Rudder 0.25 0.75"},
        {"SetPart(ship, 'Rudder', 0.25, 0.75)", "None", "525 7 Rudder 0.25 0.75"},
        {"GetPartBodyOrientation('Rudder')",
         "({'x': 1.0, 'y': 2.0, 'z': 3.0}, {'x': 0.5, 'y': 0.25, 'z': 0.125})", "139 42 Rudder"},
        {"GetPartBodyOrientation(ship, 'NoSuchPart')",
         "({'x': 0.0, 'y': 0.0, 'z': 0.0}, {'x': 0.0, 'y': 0.0, 'z': 0.0})", "139 7 NoSuchPart"},
        // Copied names keep 253 characters; the keyframed part methods hand the text over whole.
        {"GetPartPosition('p' * 300)", "{'x': 0.0, 'y': 0.0, 'z': 0.0}", "135 42 253"},
        {"SetPartFrame('p' * 300, 2)", "None", "526 42 300 2"},
    };
    for (const Row& row : rows) {
        // Cleared per row, so the comparison below also fails on an extra host call or a missing
        // one.
        partsHost.calls.clear();
        EXPECT_EQ(eval(std::string("zylsdk.") + row.call), row.result) << row.call;
        EXPECT_EQ(partsHost.calls, std::vector<std::string>{row.host}) << row.call;
    }
}

TEST_F(PartsTest, WrongArgumentsRaiseAndCallNothing) {
    // The calls fail for different reasons: too few arguments, a number in place of the name, a
    // fraction for a whole frame, text for a coordinate, a missing second vector and text in the
    // reference itself.
    for (const char* call : {"GetPartPosition()", "GetPartPosition(5)", "SetPart('Rudder', 1)",
                             "SetPartFrame(ship, 'Rudder', 1.5)", "SetPartPosition('Rudder', {'x': 'far'})",
                             "SetPartBodyOrientation('Rudder', v)", "GetPartPosition({'objectPtr': 'x'}, 'Rudder')"}) {
        EXPECT_EQ(eval(std::string("zylsdk.") + call), "<TypeError>") << call;
    }
    // The list was last cleared in SetUp, so a single part entry reached by one of the calls above
    // would show here.
    EXPECT_TRUE(partsHost.calls.empty());
}

}  // namespace
