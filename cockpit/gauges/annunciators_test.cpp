/*
 * Exercises the lamp strip, the test switch and the single light against small subsystems that
 * answer by message group. The fixture places them below a test vehicle, and make() builds a gauge
 * from panel text, connects it and updates it once, so its messages have responders before a test
 * clicks or draws. Results are read as pixel colours, logged sets and sounds started.
 */
#include "cockpit/gauges/annunciators.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "core/subsystems/lights.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "support/tag.h"

namespace {

// Integer values by group, answered and set; each group's sets kept in order.
class GroupValues : public CEventHandler {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        // Four tag characters and the closing zero.
        char name[5];
        tagToString(message.group, name);
        const auto it = values.find(name);
        if (it == values.end()) return 0;
        if (id == kMessageSetData) {
            it->second = message.intValue();
            // Logged apart from the value, so a test can tell a repeated set from none at all.
            sets[name].push_back(it->second);
        }
        message.replyInt(this, it->second);
        return 1;
    }
    std::map<std::string, std::int32_t> values;
    std::map<std::string, std::vector<std::int32_t>> sets;
};

// The strip at (0, 0): each lamp a 4 x 4 picture of its own colour, at its default place.
const char* const kLampTags[] = {"lowl", "lowr", "lowf", "line", "oilp", "vacl", "vacr", "lowv", "volt"};

// Writes the art before a gauge loads it. Colour 10 + i follows the tag order: 'lowl' is 10,
// 'lowr' 11, 'lowf' 12.
std::string stripBody() {
    std::string body = "<size>\n0\n0\n80\n24\n";
    for (int i = 0; i < 9; ++i) {
        const std::string name = std::string(kLampTags[i]) + ".pbm";
        pbmfiles::writePbm("art/" + name, pbmfiles::solid(4, 4, 10 + i));
        body += std::string("<") + kLampTags[i] + ">\n" + name + "\n";
    }
    return body;
}

class AnnunciatorTest : public ::testing::Test {
protected:
    AnnunciatorTest() { vehicle.below.push_back(&values); }
    template <class Gauge>
    std::unique_ptr<Gauge> make(const std::string& body) {
        auto gauge = gaugeFromBody<Gauge>(body);
        gauge->connect(&vehicle, nullptr);
        // Without this update the messages would have no responder, and the gauges would draw and
        // send nothing.
        gauge->update();
        return gauge;
    }

    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    CGaugeSoundRecorder sounds;
    GroupValues values;
    CGaugeTestVehicle vehicle;
};

// RQty stays 1 in both rounds. In the second the 'loFL' block points the right fuel message at
// 'fuR2', which is 0, so lamp and caption go dark.
TEST_F(AnnunciatorTest, RightFuelLowLightsTheRightLampAndTheCaptionAndALeftTagMovesItsSource) {
    values.values = {{"LQty", 0}, {"RQty", 1}, {"loOP", 0}, {"vac1", 0}, {"vac2", 0}, {"lowV", 0}, {"fuR2", 0}};
    for (const bool moved : {false, true}) {
        const std::string spec = moved ? "<loFL>\n<bgno>\n<grou>\n'fuR2'\n<endo>\n" : "";
        auto strip = make<CZylhawkAnnunciatorPanel>(stripBody() + spec);
        MappedFrame frame(80, 24, 8);
        setClipWindow(0, 0, 79, 23);
        strip->drawNeedles();
        // One pixel inside each lamp's default corner: 'lowl' sits at (7, 6), so (8, 7) is tested.
        EXPECT_EQ(frame.pixel(8, 7), 0u) << "left fuel lamp";
        EXPECT_EQ(frame.pixel(44, 7), moved ? 0u : 11u) << "right fuel lamp";
        EXPECT_EQ(frame.pixel(13, 7), moved ? 0u : 12u) << "the caption";
        EXPECT_EQ(frame.pixel(8, 17), 0u) << "oil";
    }
}

class TestSwitchTest : public AnnunciatorTest {
protected:
    // The level starts at 0.7, so the update in make() leaves the switch at DIM. The gauge is 10
    // high, which puts a click at y = 1 in its upper half.
    TestSwitchTest() {
        values.values = {{"test", 0}, {"abrt", 0}, {"adim", 1}};
        vehicle.below.push_back(&level);
        pbmfiles::writePbg("art/tsw.pbg", {pbmfiles::solid(4, 4, 1), pbmfiles::solid(4, 4, 2), pbmfiles::solid(4, 4, 3)});
        toggle = make<CZylhawkAnnunciatorTestSwitch>(
            "<size>\n0\n0\n4\n10\n<swit>\ntsw.pbg\n<sfxu>\nup.wav\n<sfxd>\ndown.wav\n"
            "<mesg>\n<bgno>\n<grou>\n'alvl'\n<endo>\n");
    }
    CValueTestSubsystem level{"alvl", 0.7};
    std::unique_ptr<CZylhawkAnnunciatorTestSwitch> toggle;
};

TEST_F(TestSwitchTest, TestIsHeldThroughUpdatesAndAlwaysEndsOnTheRelease) {
    ASSERT_EQ(toggle->position, CZylhawkAnnunciatorTestSwitch::kDim);
    toggle->mouseDown(1, 1, 1, nullptr);  // DIM to BRIGHT
    EXPECT_DOUBLE_EQ(level.value, 1.0);
    toggle->mouseDown(1, 1, 1, nullptr);  // BRIGHT to TEST
    EXPECT_EQ(values.values["test"], 1);
    // Updates read the level, still 1.0 from BRIGHT, which would set the position back if TEST did
    // not hold it.
    toggle->update();
    toggle->update();
    EXPECT_EQ(toggle->position, CZylhawkAnnunciatorTestSwitch::kTest) << "the level does not end a held test";
    toggle->mouseUp(1, 1, 1);
    EXPECT_EQ(toggle->position, CZylhawkAnnunciatorTestSwitch::kBright);
    EXPECT_EQ(values.values["test"], 0);
    // Two clicks up, then the release, which plays the down sound.
    EXPECT_EQ(sounds.started, (std::vector<std::string>{"up.wav", "up.wav", "down.wav"}));
}

TEST_F(TestSwitchTest, AnUpperClickAtTestKeepsItPlaysNothingAndAppliesAgain) {
    // Set directly, so no earlier click adds to the logs: each line then shows exactly one set.
    toggle->position = CZylhawkAnnunciatorTestSwitch::kTest;
    toggle->mouseDown(1, 1, 1, nullptr);
    EXPECT_EQ(toggle->position, CZylhawkAnnunciatorTestSwitch::kTest);
    EXPECT_TRUE(sounds.started.empty());
    EXPECT_EQ(values.sets["test"], std::vector<std::int32_t>{1});
    EXPECT_EQ(values.sets["adim"], std::vector<std::int32_t>{0});
}

// 0.9999 already reads as DIM, as the comparison has no tolerance.
TEST_F(TestSwitchTest, TheLevelReadsBrightOnlyAtExactlyOne) {
    for (const auto& [answered, position] : std::vector<std::pair<double, int>>{
             {1.0, CZylhawkAnnunciatorTestSwitch::kBright}, {0.9999, CZylhawkAnnunciatorTestSwitch::kDim}}) {
        level.value = answered;
        toggle->update();
        EXPECT_EQ(toggle->position, position) << answered;
    }
}

TEST_F(AnnunciatorTest, AOneFrameLightShowsOnlyWhileLitAndItsSubsystemIsActive) {
    // Declared before the gauge, so it outlives the gauge that keeps a pointer to it.
    CLightSettingState lamp;
    lamp.setUnitId(makeTag("lamp"));
    vehicle.below.insert(vehicle.below.begin(), &lamp);
    pbmfiles::writePbg("art/one.pbg", {pbmfiles::solid(4, 4, 5)});
    auto light = make<CAnnunciatorLightGauge>(
        "<size>\n0\n0\n4\n4\n<bmap>\none.pbg\n<mesg>\n<bgno>\n<grou>\n'lamp'\n<dtag>\n'stat'\n<type>\nINT\n<endo>\n");
    // Only active and on together give colour 5; with a single frame there is no dark picture, so
    // the other cases leave 0.
    const struct {
        int active, on;
        std::uint32_t drawn;
    } cases[] = {{1, 1, 5}, {1, 0, 0}, {0, 1, 0}};
    for (const auto& c : cases) {
        // No update follows the change: both the state and the value are asked at drawing time.
        lamp.setActive(c.active);
        lamp.on = c.on;
        MappedFrame frame(8, 8, 8);
        setClipWindow(0, 0, 7, 7);
        light->drawNeedles();
        EXPECT_EQ(frame.pixel(1, 1), c.drawn) << c.active << c.on;
    }
}

}  // namespace
