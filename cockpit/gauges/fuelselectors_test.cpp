#include "cockpit/gauges/fuelselectors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "support/tag.h"

namespace {

// The fuel system's two tank switches, told apart by the TANK word.
class TankSwitches : public CEventHandler {
public:
    // Tanks count from 1 in the message and from 0 in on[]. A set stores before replying, so the
    // reply carries the new value; any other id just reads. A tank number outside 1 to 2 returns 0
    // without a reply.
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        const std::int32_t tank = message.addressPart(kAddressTank);
        if (tank < 1 || tank > 2) return 0;
        if (id == kMessageSetData) on[tank - 1] = message.intValue();
        message.replyInt(this, on[tank - 1]);
        return 1;
    }
    std::int32_t on[2] = {1, 1};
};

// Frame k is filled with palette index k + 1, which keeps index 0 for "nothing drawn": frame 2 is
// written as 3, and drawn() takes the one off again.
void writeValveFrames(const char* name, int count) {
    std::vector<pbmfiles::Rows> frames;
    for (int k = 0; k < count; ++k) frames.push_back(pbmfiles::solid(4, 4, k + 1));
    pbmfiles::writePbg(std::string("art/") + name, frames);
}

// The valve at (10, 10), 30 x 10, its areas three columns of ten.
std::string valve(const char* a, const char* b, const char* c) {
    auto area = [](const char* tag, int left) {
        return std::string("<") + tag + ">\n<bgno>\n<rect>\n" + std::to_string(left) + "\n0\n" +
               std::to_string(left + 9) + "\n9\n<endo>\n";
    };
    return "<size>\n10\n10\n30\n10\n<swit>\nvalve.pbg\n" + area(a, 0) + area(b, 10) + area(c, 20);
}

class FuelSelectorTest : public ::testing::Test {
protected:
    FuelSelectorTest() {
        writeValveFrames("valve.pbg", 3);
        vehicle.below.push_back(&tanks);
    }
    template <class Gauge>
    std::unique_ptr<Gauge> make(const std::string& body) {
        auto gauge = gaugeFromBody<Gauge>(body);
        gauge->connect(&vehicle, nullptr);
        gauge->update();
        return gauge;
    }
    // The frame drawn (palette index less one), -1 for none.
    template <class Gauge>
    int drawn(Gauge& gauge) {
        // A 4 x 4 frame drawn at the gauge's corner covers 10 to 13 both ways, so pixel (11, 11)
        // lies inside it.
        MappedFrame frame(48, 24, 8);
        setClipWindow(0, 0, 47, 23);
        gauge.drawNeedles();
        return static_cast<int>(frame.pixel(11, 11)) - 1;
    }

    ScopedCockpitWorld world;
    ScopedDrawState drawState;
    TankSwitches tanks;
    CGaugeTestVehicle vehicle;
};

TEST_F(FuelSelectorTest, TheTrainersValvePassesThroughBothForOneFrameFromSideToSide) {
    auto selector = make<CZylhawkFuelSelector>(valve("left", "both", "righ"));
    EXPECT_EQ(drawn(*selector), 1);
    selector->mouseDown(15, 15, 1, nullptr);  // LEFT
    EXPECT_EQ(tanks.on[0], 1);
    EXPECT_EQ(tanks.on[1], 0);
    EXPECT_EQ(drawn(*selector), 0) << "from BOTH to LEFT at once";
    selector->mouseDown(35, 15, 1, nullptr);  // RIGHT
    // LEFT to RIGHT needs two draws: frame 1 (BOTH) first, then frame 2, although the switches
    // changed at the click.
    EXPECT_EQ(drawn(*selector), 1);
    EXPECT_EQ(drawn(*selector), 2);
    tanks.on[0] = tanks.on[1] = 0;
    EXPECT_EQ(drawn(*selector), -1) << "no tank: no picture";
}

TEST_F(FuelSelectorTest, OverlappingAreasActInTheTestingOrderSoTheLastWins) {
    // Every area over the whole valve: tested left, right, both.
    const std::string whole = "<bgno>\n<rect>\n0\n0\n29\n9\n<endo>\n";
    auto selector = make<CZylhawkFuelSelector>("<size>\n10\n10\n30\n10\n<left>\n" + whole + "<both>\n" + whole +
                                               "<righ>\n" + whole);
    // Starting from 0 and 1, each possible winner leaves a different pair: left 1 and 0, right 0
    // and 1, both 1 and 1.
    tanks.on[0] = 0;
    selector->mouseDown(15, 15, 1, nullptr);
    EXPECT_EQ(tanks.on[0], 1);
    EXPECT_EQ(tanks.on[1], 1);
    auto jo = make<CJoFuelSelector>("<size>\n10\n10\n30\n10\n<obca>\n" + whole + "<ofca>\n" + whole + "<ibca>\n" + whole);
    jo->mouseDown(15, 15, 1, nullptr);
    EXPECT_EQ(tanks.on[0], 0) << "OFF is tested last";
    EXPECT_EQ(tanks.on[1], 0);
}

TEST_F(FuelSelectorTest, TheJoValveShowsOffForNoTankAndStartsAtOutboard) {
    auto jo = make<CJoFuelSelector>(valve("obca", "ofca", "ibca"));
    // The frames here are outboard 0, off 1 and inboard 2, so an empty pair of switches has a
    // picture of its own.
    tanks.on[0] = tanks.on[1] = 0;
    EXPECT_EQ(drawn(*jo), 1);
    jo->mouseDown(35, 15, 1, nullptr);  // INBOARD, from OFF: at once
    EXPECT_EQ(drawn(*jo), 2);
    jo->mouseDown(15, 15, 1, nullptr);  // OUTBOARD, from INBOARD: through OFF
    EXPECT_EQ(drawn(*jo), 1);
    EXPECT_EQ(drawn(*jo), 0);
}

TEST_F(FuelSelectorTest, TheSliderSplitsItsWidthInThirdsWithStrictEdges) {
    const struct {
        int offset;
        int left, right;
    } cases[] = {{33, 0, 0}, {34, 1, 0}, {66, 1, 0}, {67, 0, 1}};
    // The switches carry over between cases while the slider is new. The first case starts with
    // both on, so its two zeros show that offset 33 of 100 really switches them off.
    for (const auto& c : cases) {
        auto slider = make<CRoverazFuelSelectSlider>("<size>\n10\n10\n100\n10\n<bmap>\nvalve.pbg\n");
        EXPECT_EQ(slider->mouseDown(10 + c.offset, 15, 1, nullptr), 1);
        EXPECT_EQ(tanks.on[0], c.left) << c.offset;
        EXPECT_EQ(tanks.on[1], c.right) << c.offset;
    }
    // The last case left the right tank on alone; both are set again so that frame 2 has to come
    // from the both-on state.
    tanks.on[0] = tanks.on[1] = 1;
    auto slider = make<CRoverazFuelSelectSlider>("<size>\n10\n10\n100\n10\n<bmap>\nvalve.pbg\n");
    EXPECT_EQ(drawn(*slider), 2) << "both tanks on shows right";
}

}  // namespace
