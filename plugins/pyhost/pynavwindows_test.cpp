#include "plugins/pyhost/pynavwindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/pyhost/testing/module_testing.h"

namespace {

struct TuneCall {
    SDLLObjectRef ref;
    std::int32_t kind;
    std::int32_t unit;
    float mhz;
    std::int32_t which;
};

// Windows by the key they were opened with, the radio calls, and the map's settings.
struct NavWindowFakeHost {
    bool hasUser = false;
    std::vector<std::string> openedAirports;
    std::vector<std::string> closedAirports;
    std::vector<std::string> openedNavaids;
    std::vector<TuneCall> tunes;
    std::vector<std::int32_t> switches;
    float zoom = -1.0f;
    double frequency = 0.0;
};
NavWindowFakeHost windowHost;

std::int32_t windowUser(SDLLObjectRef* out) {
    if (!windowHost.hasUser) return 0;
    *out = {11, 1, 2};
    return 1;
}
void windowAirport(const char* key, std::int32_t, std::int32_t) { windowHost.openedAirports.emplace_back(key); }
void windowCloseAirport(const char* key) { windowHost.closedAirports.emplace_back(key); }
void windowNavaid(const SNavaid* navaid, std::int32_t, std::int32_t) { windowHost.openedNavaids.emplace_back(navaid->id); }
std::int32_t windowTune(const SDLLObjectRef* ref, std::int32_t kind, std::int32_t unit, float mhz, std::int32_t which) {
    windowHost.tunes.push_back({*ref, kind, unit, mhz, which});
    windowHost.frequency = ref->objectPtr != 0 ? mhz : 0.0;
    return ref->objectPtr != 0 ? 1 : 0;
}
double windowFrequency(const SDLLObjectRef* ref, std::int32_t, std::int32_t, std::int32_t) {
    return ref->objectPtr != 0 ? windowHost.frequency : 0.0;
}
template <int Entry>
void windowSwitch(std::int32_t on) {
    windowHost.switches.push_back(Entry * 10 + on);
}
void windowZoom(float zoom) { windowHost.zoom = zoom; }

class NavWindowTest : public ZylsdkModuleTest {
protected:
    void SetUp() override {
        windowHost = NavWindowFakeHost{};
        setEntry(kHostGetUserObject, windowUser);
        setEntry(kHostCreateAirportWindow, windowAirport);
        setEntry(kHostCloseAirportWindow, windowCloseAirport);
        setEntry(kHostCreateNavaidWindow, windowNavaid);
        setEntry(kHostTuneVehicleRadio, windowTune);
        setEntry(kHostGetRadioFrequency, windowFrequency);
        setEntry(kHostVectorMapDrawAirports, windowSwitch<kHostVectorMapDrawAirports>);
        setEntry(kHostVectorMapDrawBackground, windowSwitch<kHostVectorMapDrawBackground>);
        setEntry(kHostVectorMapZoom, windowZoom);
        ZylsdkModuleTest::SetUp();
        ASSERT_TRUE(run("from zylsdk import *\n"));
    }
};

TEST_F(NavWindowTest, WindowsFindTheirAirportByKeyAndTheirNavaidByRecord) {
    ASSERT_TRUE(run("CreateAirportWindow({'airportKey': 'XZVA'}, 10, 20)\n"
                    "CreateAirportWindow({'airportKey': 'XZVA', 'name': 'ZYLVANE VALLEY', 'icaoID': 'XZVA'}, 0, 0)\n"
                    "CloseAirportWindow({'airportKey': 'XZVA'})\nCreateNavaidWindow({'id': 'ZVA'}, 0, 0)\n"
                    "CreateAirportWindow({}, 0, 0)\n"))
        << error_;
    EXPECT_EQ(windowHost.openedAirports, (std::vector<std::string>{"XZVA", "XZVA", ""}));
    EXPECT_EQ(windowHost.closedAirports, (std::vector<std::string>{"XZVA"}));
    EXPECT_EQ(windowHost.openedNavaids, (std::vector<std::string>{"ZVA"}));
    EXPECT_FALSE(run("CreateAirportWindow('XZVA', 0, 0, 1)\n"));
    EXPECT_EQ(error_, "TypeError");
}

TEST_F(NavWindowTest, RadiosAreTunedOnTheUserVehicleOnly) {
    ASSERT_TRUE(run("a = TuneRadio(1, 1, 121.5, 0)\nf = GetTunedFrequency(1, 1, 0)\n")) << error_;
    EXPECT_EQ(global("a"), Py_None);
    EXPECT_EQ(PyFloat_AsDouble(global("f")), 0.0);
    ASSERT_EQ(windowHost.tunes.size(), 1u);
    EXPECT_EQ(windowHost.tunes[0].ref.objectPtr, 0);
    windowHost.hasUser = true;
    ASSERT_TRUE(run("TuneRadio(1, 0, 128.25, 1)\nf = GetTunedFrequency(1, 1, 1)\n")) << error_;
    ASSERT_EQ(windowHost.tunes.size(), 2u);
    EXPECT_EQ(windowHost.tunes[1].ref.objectPtr, 11);
    EXPECT_EQ(windowHost.tunes[1].unit, 1);
    EXPECT_EQ(windowHost.tunes[1].which, 1);
    EXPECT_EQ(PyFloat_AsDouble(global("f")), static_cast<double>(128.25f));
}

TEST_F(NavWindowTest, VectorMapSwitchesAndZoomPassUnchanged) {
    ASSERT_TRUE(run("VectorMapDrawAirports(1)\nVectorMapDrawBackground(0)\nVectorMapZoom(1.5)\n")) << error_;
    EXPECT_EQ(windowHost.switches,
              (std::vector<std::int32_t>{kHostVectorMapDrawAirports * 10 + 1, kHostVectorMapDrawBackground * 10}));
    EXPECT_EQ(windowHost.zoom, 1.5f);
}

}  // namespace
