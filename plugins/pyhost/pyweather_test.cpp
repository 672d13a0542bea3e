/*
 * Drives the weather and sky methods from Python code and checks what arrives at a fake host and
 * what comes back. The fake entries are plain functions that work on one global, weatherHost,
 * which SetUp replaces with a new one, so a test can fill it, run a script and look at it
 * afterwards. The call counters tell a refused call from one that passed on values the host
 * already had.
 */
#include "plugins/pyhost/pyweather.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"

namespace {

// The weather, the texture blocks and the light settings as the host keeps them.
struct WeatherFakeHost {
    SWeather weather{};
    int setWeatherCalls = 0;
    std::vector<std::string> block;  // the names of the last texture block, slot by slot
    int blockCalls = 0;
    std::int32_t swap = 0;
    float scalars[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
WeatherFakeHost weatherHost;

void weatherGet(const SDLLPosition*, SWeather* out) { *out = weatherHost.weather; }
void weatherSet(const SWeather* weather) {
    ++weatherHost.setWeatherCalls;
    weatherHost.weather = *weather;
}
// One fake serves the texture entries, with the block's shape as template arguments: <3, 64> walks
// 192 bytes as three slots of 64. A name must end inside its own slot, so the search for the zero
// stops at SlotBytes.
template <int Slots, int SlotBytes>
void weatherTextures(const char* block) {
    ++weatherHost.blockCalls;
    weatherHost.block.clear();
    for (int i = 0; i < Slots; ++i) {
        const char* slot = block + i * SlotBytes;
        if (std::memchr(slot, '\0', SlotBytes) == nullptr) ADD_FAILURE() << "a name without its end";
        weatherHost.block.emplace_back(slot);
    }
}
// Answers the state from before the change: two calls starting at 0 give 0, then 1, and leave swap
// at 0 again.
std::int32_t weatherSwap() {
    const std::int32_t before = weatherHost.swap;
    weatherHost.swap = before == 0 ? 1 : 0;
    return before;
}
void weatherGetScalars(float* a, float* b, float* c, float* d) {
    *a = weatherHost.scalars[0];
    *b = weatherHost.scalars[1];
    *c = weatherHost.scalars[2];
    *d = weatherHost.scalars[3];
}
void weatherSetScalars(float a, float b, float c, float d) {
    weatherHost.scalars[0] = a;
    weatherHost.scalars[1] = b;
    weatherHost.scalars[2] = c;
    weatherHost.scalars[3] = d;
}

class WeatherTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        weatherHost = WeatherFakeHost{};
        setEntry(kHostGetWeather, weatherGet);
        setEntry(kHostSetWeather, weatherSet);
        setEntry(kHostSetRainTextures, weatherTextures<3, 64>);
        setEntry(kHostSetSnowTextures, weatherTextures<1, 64>);
        setEntry(kHostSetOvercastCloudTextures, weatherTextures<3, 256>);
        setEntry(kHostRandomlySwapSkies, weatherSwap);
        setEntry(kHostGetLightScalars, weatherGetScalars);
        setEntry(kHostSetLightScalars, weatherSetScalars);
        ZylsdkModuleTest::SetUp();
        ASSERT_TRUE(run("from zylsdk import *\n"));
    }
};

TEST_F(WeatherTest, TheDictionaryHoldsTheRecordsFieldsInOrderAndGoesBackUnchanged) {
    SWeather& w = weatherHost.weather;
    w.visibility = 10.5;
    w.surfaceTemp = 15;
    w.dewPointTemp = -3;
    w.altimeter = 29.92;
    w.windSpeed = 12;
    w.gustSpeed = 20;
    w.windHeading = 270;
    w.windFluctuates = 1;
    w.precipIntensity = 2;
    w.precipType = 1;
    w.layer1 = {1, 3000, 4, 500};
    w.layer3 = {1, 12000, 2, 800};
    // w refers to the host's own record, which SetWeather overwrites, so the comparison below
    // needs a copy.
    const SWeather before = w;
    ASSERT_TRUE(run("d = GetWeather({'lat': 0.0})\nkeys = list(d.keys())\nSetWeather(d)\n")) << error_;
    PyObject* expected = Py_BuildValue(
        "[ssssssssssssssssssssss]", "visibility", "surfaceTemp", "dewPointTemp", "altimeter", "windSpeed",
        "gustSpeed", "windHeading", "windFluctuates", "precipIntensity", "precipType", "layer1Active",
        "layer1Altitude", "layer1Type", "layer1Height", "layer2Active", "layer2Altitude", "layer2Type",
        "layer2Height", "layer3Active", "layer3Altitude", "layer3Type", "layer3Height");
    // Comparing lists checks the order of the keys too. The result is held against 1 because a
    // comparison that fails with an exception gives -1.
    EXPECT_EQ(PyObject_RichCompareBool(global("keys"), expected, Py_EQ), 1);
    Py_DECREF(expected);
    // The host already held these values, so the count is what shows that the dictionary really
    // went back.
    EXPECT_EQ(weatherHost.setWeatherCalls, 1);
    EXPECT_EQ(std::memcmp(&weatherHost.weather.visibility, &before.visibility, sizeof(double)), 0);
    EXPECT_EQ(weatherHost.weather.windFluctuates, 1);
    EXPECT_EQ(weatherHost.weather.layer3.altitude, 12000);
    EXPECT_EQ(weatherHost.weather.altimeter, 29.92);

    ASSERT_TRUE(run("SetWeather({})\n")) << error_;
    EXPECT_EQ(weatherHost.weather.visibility, 0.0);
    EXPECT_EQ(weatherHost.weather.windHeading, 0);
    EXPECT_EQ(weatherHost.weather.layer1.altitude, 0);
    EXPECT_FALSE(run("SetWeather({'windSpeed': 'calm'})\n"));
    EXPECT_EQ(error_, "TypeError");
    // Two calls arrived, the full dictionary and the empty one; the bad windSpeed raised before
    // the host was called.
    EXPECT_EQ(weatherHost.setWeatherCalls, 2);
}

TEST_F(WeatherTest, TextureListsFillTheirSlotsCutToTheSlot) {
    ASSERT_TRUE(run("SetRainTextures(['a', 'b', 'c', 'd'])\n")) << error_;
    // Three slots take a, b and c; the fourth name is dropped without an error.
    EXPECT_EQ(weatherHost.block, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_TRUE(run("SetSnowTextures(['s', 't'])\n")) << error_;
    EXPECT_EQ(weatherHost.block, (std::vector<std::string>{"s"}));
    // Of the 300 characters, 62 arrive in the 64-byte slot, and the slots without a name are
    // empty.
    ASSERT_TRUE(run("SetRainTextures(['x' * 300])\n")) << error_;
    EXPECT_EQ(weatherHost.block, (std::vector<std::string>{std::string(62, 'x'), "", ""}));
    ASSERT_TRUE(run("SetOvercastCloudTextures(['o' * 300, 'p'])\n")) << error_;
    EXPECT_EQ(weatherHost.block, (std::vector<std::string>{std::string(254, 'o'), "", ""}));
    const int calls = weatherHost.blockCalls;
    // A bad item after a good one, and a text in place of a list, must both raise without a block
    // being sent.
    for (const char* call : {"SetRainTextures(['a', 7])\n", "SetSnowTextures('s')\n"}) {
        EXPECT_FALSE(run(call)) << call;
        EXPECT_EQ(error_, "TypeError") << call;
    }
    EXPECT_EQ(weatherHost.blockCalls, calls);
}

TEST_F(WeatherTest, SkySwapTogglesAndLightScalarsComeBackAsSet) {
    ASSERT_TRUE(run("first = RandomlySwapSkies(5)\nsecond = RandomlySwapSkies(0)\n"
                    "SetLightScalars(0.25, 1.0, 0.5, 0.125)\ns = GetLightScalars()\n"
                    "dome = GetDomeRGBSaturation()\n"))
        << error_;
    EXPECT_NE(globalInt("first"), globalInt("second"));
    EXPECT_EQ(weatherHost.swap, 0);
    // Four different values would show a mixed-up order, and each is a power of two, so it passes
    // through float unchanged and compares exactly as a double.
    PyObject* expected = Py_BuildValue("(dddd)", 0.25, 1.0, 0.5, 0.125);
    EXPECT_EQ(PyObject_RichCompareBool(global("s"), expected, Py_EQ), 1);
    Py_DECREF(expected);
    PyObject* zeros = Py_BuildValue("(ddd)", 0.0, 0.0, 0.0);
    EXPECT_EQ(PyObject_RichCompareBool(global("dome"), zeros, Py_EQ), 1);
    Py_DECREF(zeros);
}

}  // namespace
