/*
 * Runs short Python scripts against fake host entries and checks what the scripts get back. The
 * fakes read from and write to the global userHost: a test sets its fields, runs a script through
 * the fixture, then reads the script's variables or what the fakes recorded. SetUp resets that
 * state and installs the fakes before the base fixture starts.
 */
#include "plugins/pyhost/pyuserstate.h"

#include <gtest/gtest.h>

#include <string>

#include "plugins/pyhost/testing/module_testing.h"

namespace {

// A user vehicle (when `hasUser`) with the state the tests set; `keyIds` collects what
// reaches the key entry.
struct UserFakeHost {
    bool hasUser = false;
    SDLLPosition position{};
    SDLLVector orientation{};
    float climb = 0.0f;
    float msl = 0.0f;
    // Raised by the position, orientation, climb and MSL fakes but not by userObject, so zero
    // proves that only the reference was asked for.
    int stateCalls = 0;
    std::string keyId;
    std::int32_t width = 0;
    std::int32_t height = 0;
};
// Global because the entries are plain functions with no parameter that could carry the test's
// state.
UserFakeHost userHost;

std::int32_t userObject(SDLLObjectRef* out) {
    if (!userHost.hasUser) return 0;
    *out = {9, ZYL_TAG('w', 'o', 'b', 'j'), ZYL_TAG('p', 'l', 'a', 'n')};
    return 1;
}
SDLLPosition userPosition(const SDLLObjectRef*) {
    ++userHost.stateCalls;
    return userHost.position;
}
SDLLVector userOrientation(const SDLLObjectRef*) {
    ++userHost.stateCalls;
    return userHost.orientation;
}
std::int32_t userClimb(const SDLLObjectRef*, float* out) {
    ++userHost.stateCalls;
    *out = userHost.climb;
    return 1;
}
std::int32_t userMSL(const SDLLObjectRef*, float* out) {
    ++userHost.stateCalls;
    *out = userHost.msl;
    return 1;
}
// Copies the text, since the method passes a pointer to its own local buffer.
void userKey(const char* keyId) { userHost.keyId = keyId; }
void userScreen(std::int32_t* width, std::int32_t* height) {
    *width = userHost.width;
    *height = userHost.height;
}

class UserStateTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        userHost = UserFakeHost{};
        setEntry(kHostGetUserObject, userObject);
        setEntry(kHostGetObjectPosition, userPosition);
        setEntry(kHostGetObjectOrientation, userOrientation);
        setEntry(kHostGetObjectAltitudeRate, userClimb);
        setEntry(kHostGetObjectMSL, userMSL);
        setEntry(kHostMimicKeystroke, userKey);
        setEntry(kHostGetScreenSize, userScreen);
        ZylsdkModuleTest::SetUp();
        // The star import lets the scripts call the methods without a module prefix.
        ASSERT_TRUE(run("from zylsdk import *\n"));
    }
    double number(const char* name) const { return PyFloat_AsDouble(global(name)); }
};

TEST_F(UserStateTest, AttitudeAndClimbAreConvertedFromTheHostsUnits) {
    userHost.hasUser = true;
    userHost.orientation = {-0.1745, 0.3, 0.5};
    userHost.climb = 8.5f;
    userHost.msl = 1234.5f;
    ASSERT_TRUE(run("pitch = UserPitchAngle()\nbank = UserBankAngle()\nrate = UserAltitudeRate()\n"
                    "msl = UserAltitudeMSL()\npos = UserPosition()\n"))
        << error_;
    // 0.1745 radians is about 9.998 degrees, hence the tolerance.
    EXPECT_NEAR(number("pitch"), 10.0, 0.01);
    // A C float of -z times the header's factor, widened.
    EXPECT_EQ(number("bank"), static_cast<double>(static_cast<float>(-0.5 * 57.295779513082195)));
    // 8.5 times 60 is exact in a float, and so is 1234.5 below, so plain equality holds.
    EXPECT_EQ(number("rate"), 510.0);
    EXPECT_EQ(number("msl"), 1234.5);
    EXPECT_TRUE(PyDict_Check(global("pos")));
}

TEST_F(UserStateTest, WithoutAUserVehicleNothingIsAskedAndZerosAnswer) {
    ASSERT_TRUE(run("pos = UserPosition()\nmsl = UserAltitudeMSL()\nrate = UserAltitudeRate()\n"
                    "pitch = UserPitchAngle()\n"))
        << error_;
    EXPECT_EQ(global("pos"), Py_None);
    EXPECT_EQ(number("msl"), 0.0);
    EXPECT_EQ(number("rate"), 0.0);
    EXPECT_EQ(number("pitch"), 0.0);
    EXPECT_EQ(userHost.stateCalls, 0);
}

TEST_F(UserStateTest, MethodsWithoutArgumentsRefuseOne) {
    // The extra argument's type doesn't matter: its presence alone raises, even for an empty dict.
    for (const char* call : {"ScreenPIXX(1)", "UserPosition(0)", "IsPaused(1)", "UserAltitudeAGL({})"}) {
        EXPECT_FALSE(run(call)) << call;
        EXPECT_EQ(error_, "TypeError") << call;
    }
}

TEST_F(UserStateTest, KeystrokeTagReachesTheHostAsItsCharactersAndTheScreenItsSize) {
    userHost.width = 1024;
    userHost.height = 768;
    // The bytes 7A, 72, 73 and 74 are the letters z, r, s and t.
    ASSERT_TRUE(run("MimicKeystroke(0x7A727374)\nw = ScreenPIXX()\nh = ScreenPIXY()\n")) << error_;
    EXPECT_EQ(userHost.keyId, "zrst");
    EXPECT_EQ(globalInt("w"), 1024);
    EXPECT_EQ(globalInt("h"), 768);
}

}  // namespace
