/*
 * Runs short scripts against fake host entries and checks what arrived there. The entries are free
 * functions that note their arguments in the shared cameraHost, which SetUp renews before it
 * installs them and starts the base fixture. SetUp also imports the zylsdk names, so the scripts
 * call them without a prefix. Results that come back to Python are read through globalInt.
 */
#include "plugins/pyhost/pycameras.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"

namespace {

// The view as the host holds it, and what the entries were handed.
struct CameraFakeHost {
    // False at first, so HasCamera has to answer 0 by itself until a test sets this.
    bool hasUser = false;
    std::int32_t camera = ZYL_TAG('c', 'o', 'c', 'k');
    std::vector<float> panned;
    std::vector<float> placed;
    std::vector<std::int32_t> hilite;
    int hiliteCalls = 0;
    // Counts calls rather than results, because an answer of 0 alone would not show whether
    // cameraHas was asked.
    int hasCameraCalls = 0;
};
CameraFakeHost cameraHost;

std::int32_t cameraUser(SDLLObjectRef* out) {
    if (!cameraHost.hasUser) return 0;
    *out = {3, 1, 2};
    return 1;
}
void cameraSelect(std::int32_t tag) {
    if (tag != 0) cameraHost.camera = tag;
}
std::int32_t cameraCurrent() { return cameraHost.camera; }
std::int32_t cameraHas(const SDLLObjectRef*, std::int32_t tag) {
    ++cameraHost.hasCameraCalls;
    // The tower is the one camera any object has here.
    return tag == ZYL_TAG('t', 'o', 'w', 'r') ? 1 : 0;
}
void cameraPan(float pitch, float heading, std::int32_t decay) {
    // The decay is stored as a float only to share the list with the angles; 1 becomes 1.0f.
    cameraHost.panned = {pitch, heading, static_cast<float>(decay)};
}
void cameraPlace(float first, float second, float third) { cameraHost.placed = {first, second, third}; }
std::int32_t cameraHilite(std::int32_t tag, std::int32_t first, std::int32_t second, std::int32_t third) {
    ++cameraHost.hiliteCalls;
    cameraHost.hilite = {tag, first, second, third};
    return 1;
}

class CameraTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        cameraHost = CameraFakeHost{};
        setEntry(kHostGetUserObject, cameraUser);
        setEntry(kHostSelectCamera, cameraSelect);
        setEntry(kHostCurrentCamera, cameraCurrent);
        setEntry(kHostObjectHasCamera, cameraHas);
        setEntry(kHostPanCamera, cameraPan);
        setEntry(kHostPositionCamera, cameraPlace);
        setEntry(kHostHiliteGauge, cameraHilite);
        ZylsdkModuleTest::SetUp();
        ASSERT_TRUE(run("from zylsdk import *\n"));
    }
};

TEST_F(CameraTest, AnglesReachTheHostInRadiansAsCFloats) {
    ASSERT_TRUE(run("PanCamera(90.0, 0.0, 1)\nPositionCamera(180.0, -45.0, 250.0)\n")) << error_;
    // Repeats the conversion of the code under test, double product and then one rounding, so the
    // floats can be compared for equality.
    const auto radians = [](double degrees) { return static_cast<float>(degrees * 0.017453292519943334); };
    EXPECT_EQ(cameraHost.panned, (std::vector<float>{1.5707964f, 0.0f, 1.0f}));
    EXPECT_EQ(cameraHost.placed, (std::vector<float>{radians(180.0), radians(-45.0), 250.0f}));
}

TEST_F(CameraTest, HiliteGaugeFormsByArgumentCount) {
    // The tag packs its characters from the high byte down: 'a' 0x61, 's' 0x73, 'i' 0x69 and the
    // space 0x20 make 0x61736920.
    const std::int32_t tag = ZYL_TAG('a', 's', 'i', ' ');
    ASSERT_TRUE(run("HiliteGauge(0x61736920, 1)\n")) << error_;
    EXPECT_EQ(cameraHost.hiliteCalls, 0);
    ASSERT_TRUE(run("HiliteGauge(0x61736920, 0)\n")) << error_;
    EXPECT_EQ(cameraHost.hilite, (std::vector<std::int32_t>{tag, 0, 0, 0}));
    ASSERT_TRUE(run("HiliteGauge(0x61736920, 1, 2, 1.5)\n")) << error_;
    // 0x3FC00000 is the bit pattern of 1.5f.
    EXPECT_EQ(cameraHost.hilite, (std::vector<std::int32_t>{tag, 1, 2, 0x3FC00000}));
    EXPECT_FALSE(run("HiliteGauge(0x61736920, 1, 2)\n"));
    EXPECT_EQ(error_, "TypeError");
    // The two calls are the zero form and the four-argument form; the refused three-argument call
    // never reached the host.
    EXPECT_EQ(cameraHost.hiliteCalls, 2);
}

TEST_F(CameraTest, CameraTagsSelectAndAnswerAndTheUserVehicleIsAsked) {
    // SelectCamera(0) does reach the fake, which ignores it, so the first answer is still 'cock'.
    // 0x63686173 spells 'chas' and 0x746F7772 'towr'.
    ASSERT_TRUE(run("SelectCamera(0)\nfirst = CurrentCamera()\nSelectCamera(0x63686173)\nsecond = CurrentCamera()\n"
                    "before = HasCamera(0x746F7772)\n"))
        << error_;
    EXPECT_EQ(globalInt("first"), ZYL_TAG('c', 'o', 'c', 'k'));
    EXPECT_EQ(globalInt("second"), ZYL_TAG('c', 'h', 'a', 's'));
    EXPECT_EQ(globalInt("before"), 0);
    EXPECT_EQ(cameraHost.hasCameraCalls, 0);
    cameraHost.hasUser = true;
    ASSERT_TRUE(run("tower = HasCamera(0x746F7772)\n")) << error_;
    EXPECT_EQ(globalInt("tower"), 1);
}

}  // namespace
