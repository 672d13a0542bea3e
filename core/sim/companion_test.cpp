#include "core/sim/companion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/framestep.h"
#include "core/base/qeltime.h"
#include "core/input/testing/input_testing.h"
#include "core/sim/frameclock.h"
#include "core/sim/situation.h"
#include "core/sim/testing/object_testing.h"
#include "core/sim/vehicle.h"
#include "platform/system.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/scoped_value.h"
#include "wincore/testing/joystick_manager.h"

namespace {

// Records what the exchange hands the program; the state comes from the default host.
class RecordingHost : public CCompanionHost {
public:
    bool weatherExists() override { return weather; }
    void setTime(const CQelTime& time) override { times.push_back(time); }
    void chatLine(const char* text) override { lines.emplace_back(text); }
    bool weather = true;
    std::vector<CQelTime> times;
    std::vector<std::string> lines;
};

// A companion library copied as "zylsatco.so" into a folder of the test's own, so each test
// loads a fresh copy with fresh state.
class CompanionTest : public ::testing::Test {
protected:
    bool loadFixture(const char* name) {
        std::filesystem::copy_file(std::string(ZYL_SIM_FIXTURE_DIR) + "/" + name + ".so", folder_ / "zylsatco.so");
        return library_.load(folder_.path());
    }
    template <class Entry>
    Entry control(const char* name) {
        // The loaded copy is the one in the folder: its controls are looked up in it.
        void* module = platform::loadLibraryIn("zylsatco.so", folder_.path());
        auto entry = reinterpret_cast<Entry>(platform::getProcAddress(module, name));
        platform::freeLibrary(module);  // the library keeps its own reference
        return entry;
    }
    int stateCount() { return control<int (*)()>("FixtureStateCount")(); }
    SCompanionState lastState() {
        SCompanionState state{};
        control<void (*)(SCompanionState*)>("FixtureLastState")(&state);
        return state;
    }
    int clears(int which) { return control<int (*)(int)>("FixtureClears")(which); }

    TempFolder folder_;
    RecordingHost host_;
    CCompanionLibrary library_{&host_};
};

TEST_F(CompanionTest, WithoutTheLibraryNothingIsCalledAndNothingFails) {
    EXPECT_FALSE(library_.load(folder_.path()));
    library_.exchange(true, 0x1000);
    EXPECT_EQ(library_.sendChat("hello"), 0);
    EXPECT_TRUE(host_.times.empty());
    EXPECT_TRUE(host_.lines.empty());
}

// The countdown of 0x4000 runs down by the frame steps: with steps of 1/16 s the record goes
// out at the first step and then every fifth, forced ones whenever they come. Before a frame
// runs, the record says it is not valid and carries nothing but its size.
TEST_F(CompanionTest, TheStateGoesOutOnItsIntervalAndIsInvalidBeforeAFrame) {
    ASSERT_TRUE(loadFixture("companion_basic"));
    EXPECT_NE(library_.entries().SetBasicInfo, nullptr);
    EXPECT_EQ(library_.entries().GetDesiredTime, nullptr);
    std::vector<int> sentAt;
    for (int frame = 0; frame < 12; ++frame) {
        const int before = stateCount();
        library_.exchange(false, 0x1000);
        if (stateCount() > before) sentAt.push_back(frame);
    }
    EXPECT_EQ(sentAt, (std::vector<int>{0, 5, 10}));
    library_.exchange(true, 0);
    EXPECT_EQ(stateCount(), 4);

    const SCompanionState state = lastState();
    EXPECT_EQ(state.size, 208);
    EXPECT_EQ(state.valid, 0);
    SCompanionState empty;
    std::memset(&empty, 0, sizeof empty);
    empty.size = 208;
    EXPECT_EQ(std::memcmp(&state, &empty, sizeof state), 0);
}

class CompanionInSituation : public CompanionTest {
protected:
    ScopedTempCurrentFolder here_;
    ScopedKeyManager keys_;
    ScopedJoystickManager joysticks_;
    void SetUp() override { startSituation(); }
    void TearDown() override {
        gCurrentObject = nullptr;
        stopSituation();
    }
};

// A wanted date of 12/31/2002 becomes 31 December 2002; the state then counts month and day
// from 0. The state of a flying user vehicle is in knots, degrees and ft/min.
TEST_F(CompanionInSituation, AWantedTimeIsSetAndTheStateReportsItFromZero) {
    CCompanionLibrary library;  // the default host: the situation and its user vehicle
    std::filesystem::copy_file(std::string(ZYL_SIM_FIXTURE_DIR) + "/companion_full.so", folder_ / "zylsatco.so");
    ASSERT_TRUE(library.load(folder_.path()));
    control<void (*)(int, int, int, int, int, int)>("FixtureWantTime")(12, 31, 2002, 14, 30, 5);

    CVehicle vehicle("plan");
    vehicle.setAirVelocityBody(SVector(0.0, 0.0, 168.9));
    gCurrentObject = &vehicle;
    const ScopedValue<std::int32_t> framing(inFrame, 1);
    library.exchange(true, 0);
    int month = 0, day = 0, year = 0;
    situation->situationTime.getDate(month, day, year);
    EXPECT_EQ(month, 12);
    EXPECT_EQ(day, 31);
    EXPECT_EQ(year, 2002);
    EXPECT_EQ(situation->situationTime.hour, 14);
    EXPECT_EQ(clears(0), 1);

    library.exchange(true, 0);
    const SCompanionState state = lastState();
    EXPECT_EQ(state.valid, 1);
    EXPECT_EQ(state.month, 11);
    EXPECT_EQ(state.day, 30);
    EXPECT_EQ(state.year, 2002);
    EXPECT_EQ(state.hour, 14);
    EXPECT_EQ(state.minute, 30);
    EXPECT_EQ(state.second, 5);
    EXPECT_NEAR(state.forwardAirspeed, 100.0, 1e-9);
    EXPECT_EQ(clears(0), 1) << "the time was acknowledged once";
}

// Sent lines are cut to 255 characters with kind 2, and the library's answer comes back. A
// delivered line is read within its record even without its end, then acknowledged; a line of
// another kind is neither handed on nor acknowledged.
TEST_F(CompanionTest, ChatLinesAreBoundedBothWays) {
    ASSERT_TRUE(loadFixture("companion_full"));
    EXPECT_EQ(library_.sendChat(std::string(300, 'x').c_str()), 7);
    int kind = 0;
    const char* sent = control<const char* (*)(int*)>("FixtureLastSent")(&kind);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(std::string(sent), std::string(255, 'x'));

    auto deliver = control<void (*)(int, const char*, int)>("FixtureDeliverChat");
    deliver(3, "not for the chat", 16);
    library_.exchange(true, 0);
    EXPECT_TRUE(host_.lines.empty());
    EXPECT_EQ(clears(2), 0);

    const std::string full(515, 'y');  // the whole text field, no end
    deliver(1, full.data(), static_cast<int>(full.size()));
    library_.exchange(true, 0);
    ASSERT_EQ(host_.lines.size(), 1u);
    EXPECT_EQ(host_.lines[0], full);
    EXPECT_EQ(clears(2), 1);
    library_.exchange(true, 0);
    EXPECT_EQ(host_.lines.size(), 1u) << "an acknowledged line comes once";
}

// A wanted weather is acknowledged only while there is a weather; records whose size field the
// library changed are not believed.
TEST_F(CompanionTest, WeatherIsAcknowledgedAndRecordsWithAWrongSizeAreIgnored) {
    ASSERT_TRUE(loadFixture("companion_full"));
    control<void (*)()>("FixtureWantWeather")();
    host_.weather = false;
    library_.exchange(true, 0);
    EXPECT_EQ(clears(1), 0);
    host_.weather = true;
    library_.exchange(true, 0);
    EXPECT_EQ(clears(1), 1);

    control<void (*)()>("FixtureWantWeather")();
    control<void (*)(int, int, int, int, int, int)>("FixtureWantTime")(1, 2, 2003, 0, 0, 0);
    control<void (*)(int, const char*, int)>("FixtureDeliverChat")(1, "hi", 2);
    control<void (*)(int)>("FixtureFillWithSize")(999);
    library_.exchange(true, 0);
    EXPECT_EQ(clears(0) + clears(1) + clears(2), 1);
    EXPECT_TRUE(host_.times.empty());
    EXPECT_TRUE(host_.lines.empty());
}

}  // namespace
