/*
 * Runs zylsdk's date, time, joystick, position and window methods from Python against a fake host.
 * SetUp installs plain functions as host entries; a test then evaluates a Python expression and
 * compares its repr with the text expected. State passes through geometryHost, which holds the
 * fake's clock and date and a log of what some entries were given. The fake's sums are simple
 * enough to work out by hand, so a wrong digit points to the conversion between dictionary and
 * record.
 */
#include "plugins/pyhost/pygeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"

namespace {

// A host whose arithmetic is plain but lopsided, so that a component handed over in the wrong
// place shows: the polar record's pitch, course and range are the differences of altitude,
// latitude and longitude. Entries note what they were given.
struct GeometryFakeHost {
    // One line for each noted call, in call order: the entry's number, then its arguments, parted
    // by spaces.
    std::vector<std::string> calls;
    SDLLTime time{23, 59, 59, 500};
    SDLLDate date{6, 15, 2002};
};
// Global because host entries are plain function pointers with nowhere to carry a context. SetUp
// replaces it, so no log or clock leaks from one test into the next.
GeometryFakeHost geometryHost;

template <class... Values>
void geometryNote(int entry, Values... values) {
    // The stream's default format drops trailing zeros: a latitude of 5.0 is logged as "5" and
    // 0.75 as "0.75". Expected log lines must be written that way.
    std::ostringstream line;
    line << entry;
    ((line << ' ' << values), ...);
    geometryHost.calls.push_back(line.str());
}

std::int32_t hasAxis(std::int32_t axis) {
    geometryNote(kHostHasJoystickAxis, axis);
    return axis >= 0 && axis <= 17 ? 1 : 0;
}
float axisValue(std::int32_t axis) {
    geometryNote(kHostGetJoystickAxis, axis);
    // Quarters are exact in binary, so widening the float to a Python float adds no stray digits:
    // axis 17 gives exactly 4.25.
    return axis >= 0 && axis <= 17 ? 0.25f * static_cast<float>(axis) : 10000.0f;
}
std::int32_t buttonCount() { return 12; }
std::int32_t buttonPressed(std::int32_t button) {
    geometryNote(kHostIsJoystickButtonPressed, button);
    return button == 3 ? 1 : 0;
}
// Like the other entries that fill a record through their first argument, it also returns that
// same pointer, as the entry's signature demands.
SDLLDate* getDate(SDLLDate* out) {
    *out = geometryHost.date;
    return out;
}
void setDate(std::int32_t month, std::int32_t day, std::int32_t year) { geometryHost.date = {month, day, year}; }
SDLLTime* getTime(SDLLTime* out) {
    *out = geometryHost.time;
    return out;
}
void setTime(std::int32_t hour, std::int32_t minute, std::int32_t second, std::int32_t ms) {
    geometryHost.time = {hour, minute, second, ms};
}
std::int32_t timeOfDay() { return 3; }
// Advances the record where it lies, over midnight.
void advanceTime(SDLLTime* time, float seconds) {
    constexpr long kDay = 86400000;
    // Counts in milliseconds since midnight: 23:59:59.500 is 86399500, and 1.75 seconds make it
    // 86401250. The remainder by a day is 1250, which splits into 0:00:01.250.
    long ms = ((time->hour * 60L + time->minute) * 60L + time->second) * 1000L + time->millisecond;
    ms = (ms + std::lround(seconds * 1000.0f)) % kDay;
    *time = {static_cast<std::int32_t>(ms / 3600000), static_cast<std::int32_t>(ms / 60000 % 60),
             static_cast<std::int32_t>(ms / 1000 % 60), static_cast<std::int32_t>(ms % 1000)};
}
float deltaTime() { return 0.0625f; }
// Above the signed 32-bit range on purpose: it must reach Python as 4294967280, and a signed
// conversion on the way would show as -16.
std::uint32_t systemTimer() { return 0xFFFFFFF0u; }
double distance(const SDLLPosition* a, const SDLLPosition* b) {
    return 1000.0 * std::fabs(b->latitude - a->latitude) + std::fabs(b->longitude - a->longitude);
}
SDLLPolar* polarOf(SDLLPolar* out, const SDLLPosition* a, const SDLLPosition* b) {
    *out = {b->altitude - a->altitude, b->latitude - a->latitude, b->longitude - a->longitude};
    return out;
}
// Undoes polarOf: from p, the polar 3500, 0.25, 0.25 leads to 0.75, -1.0, 4500, which is q again.
// The round trip in the tests depends on the two staying inverse.
SDLLPosition* positionAt(SDLLPosition* out, const SDLLPosition* origin, const SDLLPolar* polar) {
    *out = {origin->latitude + polar->course, origin->longitude + polar->distance, origin->altitude + polar->pitch};
    return out;
}
// The result lies from -180 up to but not including 180: for 190 the floor of 370/360 is 1, which
// leaves -170, and 180 itself becomes -180.
float wrap180(float degrees) { return degrees - 360.0f * std::floor((degrees + 180.0f) / 360.0f); }
// Floor, not truncation, is what lifts negative angles: -90/360 floors to -1, so a full turn is
// added and 270 comes out.
float wrap360(float degrees) { return degrees - 360.0f * std::floor(degrees / 360.0f); }
double wrapPi(float radians) { return radians - 2.0 * M_PI * std::floor((radians + M_PI) / (2.0 * M_PI)); }
double wrapTwoPi(float radians) { return radians - 2.0 * M_PI * std::floor(radians / (2.0 * M_PI)); }
// One body for both directions: Sign is 1 for AddVector and -1 for SubtractVector, so a latitude
// of 0.5 with x = 1.0 gives 1.5 or -0.5.
template <int Sign>
SDLLPosition* moved(SDLLPosition* out, const SDLLPosition* p, const SDLLVector* v) {
    *out = {p->latitude + Sign * v->x, p->longitude + Sign * v->y, p->altitude + Sign * v->z};
    return out;
}
SDLLVector* difference(SDLLVector* out, const SDLLPosition* a, const SDLLPosition* b) {
    *out = {a->latitude - b->latitude, a->longitude - b->longitude, a->altitude - b->altitude};
    return out;
}
// An unknown name leaves the record as the host happened to: the method answers zeros anyway.
std::int32_t namedPosition(const char* name, SDLLPosition* out) {
    // Logs the length, not the text, so that a name cut on its way to the host shows up as a
    // number.
    geometryNote(kHostPositionFromNamedObject, std::strlen(name));
    const bool known = std::strcmp(name, "Tower") == 0;
    *out = known ? SDLLPosition{1.0, 2.0, 3.0} : SDLLPosition{9.0, 9.0, 9.0};
    return known ? 1 : 0;
}
std::int32_t namedDistance(const char* name, const SDLLPosition* from, float* feet) {
    geometryNote(kHostNamedObjectDistance, name, from->latitude, from->longitude, from->altitude);
    // An unknown name still writes 77 feet. The test expects 0.0 for it, so the method has to heed
    // the returned 0 and not the record.
    const bool known = std::strcmp(name, "Tower") == 0;
    *feet = known ? static_cast<float>(from->latitude * 10.0) : 77.0f;
    return known ? 1 : 0;
}
std::int32_t geometryUser(SDLLObjectRef* out) {
    *out = {42, 0, 0};
    return 1;
}
// Answers a real position only for the reference geometryUser hands out. A distance of 50.0 to the
// tower, ten times latitude 5.0, therefore proves that the user's own object was asked about.
SDLLPosition objectPosition(const SDLLObjectRef* ref) {
    return ref->objectPtr == 42 ? SDLLPosition{5.0, 6.0, 7.0} : SDLLPosition{};
}
SDLLPosition* makePosition(SDLLPosition* out, const char* latitude, const char* longitude, float altitude) {
    geometryNote(kHostMakePosition, std::strlen(latitude), longitude, altitude);
    *out = {1.5, -2.5, altitude};
    return out;
}
void cameraPosition(SDLLPosition* position, SDLLVector* orientation, SDLLVector* velocity) {
    *position = {1.0, 2.0, 3.0};
    *orientation = {4.0, 5.0, 6.0};
    *velocity = {7.0, 8.0, 9.0};
}
// A main view 640 by 480 at the top left.
void mainWindow(std::int32_t* left, std::int32_t* top, std::int32_t* right, std::int32_t* bottom) {
    *left = 0;
    *top = 0;
    *right = 0 + 640 - 1;
    *bottom = 0 + 480 - 1;
}

class GeometryTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        geometryHost = GeometryFakeHost{};
        setEntry(kHostHasJoystickAxis, hasAxis);
        setEntry(kHostGetJoystickAxis, axisValue);
        setEntry(kHostGetJoystickButtonCount, buttonCount);
        setEntry(kHostIsJoystickButtonPressed, buttonPressed);
        setEntry(kHostGetDate, getDate);
        setEntry(kHostSetDate, setDate);
        setEntry(kHostGetTime, getTime);
        setEntry(kHostSetTime, setTime);
        setEntry(kHostGetTimeOfDay, timeOfDay);
        setEntry(kHostAdvanceTime, advanceTime);
        setEntry(kHostGetDeltaTime, deltaTime);
        setEntry(kHostGetSystemTimer, systemTimer);
        setEntry(kHostGreatCircleDistance, distance);
        setEntry(kHostGreatCirclePolar, polarOf);
        setEntry(kHostGreatCirclePosition, positionAt);
        setEntry(kHostWrap180, wrap180);
        setEntry(kHostWrap360, wrap360);
        setEntry(kHostWrapPi, wrapPi);
        setEntry(kHostWrapTwoPi, wrapTwoPi);
        setEntry(kHostAddVector, moved<1>);
        setEntry(kHostSubtractVector, moved<-1>);
        setEntry(kHostSubtractPosition, difference);
        setEntry(kHostPositionFromNamedObject, namedPosition);
        setEntry(kHostNamedObjectDistance, namedDistance);
        setEntry(kHostGetUserObject, geometryUser);
        setEntry(kHostGetObjectPosition, objectPosition);
        setEntry(kHostMakePosition, makePosition);
        setEntry(kHostGetCameraPosition, cameraPosition);
        setEntry(kHostMainWindowCoords, mainWindow);
        ZylsdkModuleTest::SetUp();
        // The import waits until the entries are set and the base class has set up. p and q stay
        // defined for the expressions that follow; if this script fails, the assertion keeps the
        // test body from running.
        ASSERT_TRUE(run("import zylsdk\n"
                        "p = {'lat': 0.5, 'lon': -1.25, 'alt': 1000.0}\n"
                        "q = {'lat': 0.75, 'lon': -1.0, 'alt': 4500.0}\n"));
    }
    std::string eval(const std::string& expression) { return reprOf(expression); }
};

// Each row pairs an expression with the exact repr expected, key order included. Keys left out
// count as zero: {'h': 1.0} moves latitude from 0.5 to 1.5 and leaves longitude and altitude as
// they were.
TEST_F(GeometryTest, MethodsTurnDictionariesIntoTheHostsRecordsAndBack) {
    const std::pair<const char*, const char*> rows[] = {
        {"zylsdk.Wrap180(190)", "-170.0"},
        {"zylsdk.Wrap360(-90)", "270.0"},
        {"round(zylsdk.WrapPi(4.0), 5)", "-2.28319"},
        {"round(zylsdk.WrapTwoPi(-1.0), 5)", "5.28319"},
        {"zylsdk.GreatCirclePolar(p, q)", "{'p': 3500.0, 'h': 0.25, 'r': 0.25}"},
        {"zylsdk.GreatCirclePosition(p, zylsdk.GreatCirclePolar(p, q)) == q", "True"},
        {"zylsdk.GreatCirclePosition(p, {'h': 1.0})", "{'lat': 1.5, 'lon': -1.25, 'alt': 1000.0}"},
        {"zylsdk.GreatCircleDistance(p, q)", "250.25"},
        {"zylsdk.AddVector(p, {'x': 1.0, 'y': 2.0, 'z': 3.0})", "{'lat': 1.5, 'lon': 0.75, 'alt': 1003.0}"},
        {"zylsdk.SubtractVector(p, {'x': 1.0, 'y': 2.0, 'z': 3.0})", "{'lat': -0.5, 'lon': -3.25, 'alt': 997.0}"},
        {"zylsdk.SubtractPosition(q, p)", "{'x': 0.25, 'y': 0.25, 'z': 3500.0}"},
        {"zylsdk.MainWindowCoords()", "(0, 0, 639, 479)"},
        {"zylsdk.GetCameraPosition()",
         "({'lat': 1.0, 'lon': 2.0, 'alt': 3.0}, {'x': 4.0, 'y': 5.0, 'z': 6.0}, {'x': 7.0, 'y': 8.0, 'z': 9.0})"},
        {"zylsdk.GetDate()", "{'month': 6, 'day': 15, 'year': 2002}"},
        {"zylsdk.GetTimeOfDay()", "3"},
        {"zylsdk.GetDeltaTime()", "0.0625"},
        {"zylsdk.GetSystemTimer()", "4294967280"},
        {"zylsdk.GetJoystickButtonCount()", "12"},
        {"(zylsdk.IsJoystickButtonPressed(3), zylsdk.IsJoystickButtonPressed(4))", "(1, 0)"},
        {"zylsdk.AdvanceTime({'hour': 23, 'minute': 59, 'second': 59, 'msecs': 500}, 1.75)",
         "{'hour': 0, 'minute': 0, 'second': 1, 'msecs': 250}"},
        {"zylsdk.PositionFromNamedObject('Tower')", "{'lat': 1.0, 'lon': 2.0, 'alt': 3.0}"},
        {"zylsdk.PositionFromNamedObject('Nobody')", "{'lat': 0.0, 'lon': 0.0, 'alt': 0.0}"},
        {"zylsdk.DistanceToNamedObject('Nobody', p)", "0.0"},
        {"zylsdk.MakePosition('N0 30.0', 'W1 15.0')", "{'lat': 1.5, 'lon': -2.5, 'alt': 0.0}"},
        {"zylsdk.MakePosition('N0 30.0', 'W1 15.0', 500)", "{'lat': 1.5, 'lon': -2.5, 'alt': 500.0}"},
    };
    for (const auto& [expression, shown] : rows) EXPECT_EQ(eval(expression), shown) << expression;
}

TEST_F(GeometryTest, DatesAndTimesReachTheHostFieldByFieldMissingOnesAsZero) {
    // The fake clock starts at 23:59:59.500, so the zeros read back after {'hour': 12} were
    // written by SetTime and are not left over.
    ASSERT_TRUE(run("zylsdk.SetTime({'hour': 12})\nzylsdk.SetDate({'month': 6, 'day': 15, 'year': 2002})\n")) << error_;
    EXPECT_EQ(eval("zylsdk.GetTime()"), "{'hour': 12, 'minute': 0, 'second': 0, 'msecs': 0}");
    EXPECT_EQ(eval("zylsdk.GetDate()"), "{'month': 6, 'day': 15, 'year': 2002}");
    ASSERT_TRUE(run("zylsdk.SetTime({'hour': 7, 'minute': 8, 'second': 9, 'msecs': 10})\n")) << error_;
    EXPECT_EQ(eval("zylsdk.GetTime()"), "{'hour': 7, 'minute': 8, 'second': 9, 'msecs': 10}");
    // A value that is no number raises and leaves the host's time alone.
    EXPECT_EQ(eval("zylsdk.SetTime({'hour': 'noon'})"), "<TypeError>");
    EXPECT_EQ(eval("zylsdk.GetTime()['hour']"), "7");
}

TEST_F(GeometryTest, IndexesNamesAndTextsReachTheHostAsTheScriptGaveThem) {
    EXPECT_EQ(eval("(zylsdk.HasJoystickAxis(17), zylsdk.HasJoystickAxis(18), zylsdk.HasJoystickAxis(-1))"),
              "(1, 0, 0)");
    EXPECT_EQ(eval("(zylsdk.GetJoystickAxis(17), zylsdk.GetJoystickAxis(18))"), "(4.25, 10000.0)");
    // The user's position stands in for a position left out.
    EXPECT_EQ(eval("zylsdk.DistanceToNamedObject('Tower')"), "50.0");
    EXPECT_EQ(eval("zylsdk.DistanceToNamedObject('Tower', q)"), "7.5");
    // Names are cut to 253 characters, position texts to 62.
    ASSERT_TRUE(run("zylsdk.PositionFromNamedObject('n' * 300)\nzylsdk.MakePosition('4' * 100, 'W1', 2.5)\n"))
        << error_;
    // Compares the whole log, so a call too many, a missing one or a changed order fails as well.
    // The lengths 253 and 62 come from texts of 300 and 100 characters.
    EXPECT_EQ(geometryHost.calls,
              (std::vector<std::string>{"71 17", "71 18", "71 -1", "72 17", "72 18", "496 Tower 5 6 7",
                                        "496 Tower 0.75 -1 4500", "312 253", "313 62 W1 2.5"}));
    geometryHost.calls.clear();
    for (const char* call : {"zylsdk.GetDate(1)", "zylsdk.Wrap180('x')", "zylsdk.MakePosition('N1')",
                             "zylsdk.DistanceToNamedObject(5)", "zylsdk.GreatCirclePolar(p)",
                             "zylsdk.AdvanceTime({}, 'x')", "zylsdk.HasJoystickAxis(1.5)"}) {
        EXPECT_EQ(eval(call), "<TypeError>") << call;
    }
    // The joystick axis, named distance and position text fakes log their calls, so an empty log
    // shows that bad arguments to those methods raise before the host is reached.
    EXPECT_TRUE(geometryHost.calls.empty());
}

TEST_F(GeometryTest, AHostWithoutTheEntriesAnswersZeros) {
    // Cleared after SetUp, so the module is already imported and p and q exist. AdvanceTime then
    // has no entry to move the record and returns what it read, hour 5 included.
    clearHostApi();
    const std::pair<const char*, const char*> rows[] = {
        {"zylsdk.Wrap180(190)", "0.0"},
        {"zylsdk.GreatCirclePolar(p, q)", "{'p': 0.0, 'h': 0.0, 'r': 0.0}"},
        {"zylsdk.MainWindowCoords()", "(0, 0, 0, 0)"},
        {"zylsdk.DistanceToNamedObject('Tower')", "0.0"},
        {"zylsdk.AdvanceTime({'hour': 5}, 1.0)", "{'hour': 5, 'minute': 0, 'second': 0, 'msecs': 0}"},
        {"zylsdk.GetDate()", "{'month': 0, 'day': 0, 'year': 0}"},
    };
    for (const auto& [expression, shown] : rows) EXPECT_EQ(eval(expression), shown) << expression;
}

}  // namespace
