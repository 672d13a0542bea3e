/*
 * Checks the airspeed gauge against fake flight values, then the class names and tags of the
 * related flight gauges. The fixture builds a gauge from panel text, connects it to a test vehicle
 * and lets the sources pitot and limit answer its questions. Tests set a source, run update or a
 * mouse call, and look at the help lines, needle state or knob frame that results. The knob test
 * changes the global frameStep, which the fixture puts back afterwards.
 */
#include "cockpit/gauges/airspeed.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cockpit/framework/testing/cockpit_world.h"
#include "cockpit/gauges/altimeter.h"
#include "cockpit/gauges/testing/flight_values.h"
#include "cockpit/gauges/testing/gauge_values.h"
#include "cockpit/gauges/verticalspeed.h"
#include "core/base/framestep.h"
#include "engine/testing/pbm_files.h"
#include "support/stringsb.h"

namespace airspeed_tests {

using AirspeedHelpProbe = CHelpLinesProbe<CAirspeedGauge>;

// Both sources hang below the vehicle, so a gauge finds them by tag once connected: 'pito' for its
// own value and 'vne_' for the maximum-speed needle.
class AirspeedTest : public ::testing::Test {
protected:
    AirspeedTest() { vehicle.below = {&pitot, &limit}; }
    // frameStep is a global shared with other tests, so a value set here must not outlive the
    // test.
    ~AirspeedTest() override { frameStep = savedStep_; }
    template <typename Gauge = CAirspeedGauge>
    std::unique_ptr<Gauge> connected(const std::string& body) {
        auto gauge = std::make_unique<Gauge>();
        // The gauge lands at 10,20 and is 40 by 40; the pointer positions in the tests below count
        // on that corner. The body goes in before the closing tag, so it can add any further
        // settings.
        readPanelObject(*gauge, "<bgno>\n<size>\n10\n20\n40\n40\n<conn>\npito\n" + body + "<endo>\n");
        gauge->connect(&vehicle, nullptr);
        return gauge;
    }
    ScopedCockpitWorld world_;
    std::int32_t savedStep_ = frameStep;
    CGaugeTestVehicle vehicle;
    CFlightValueSource pitot{"pito", 0.0};
    CFlightValueSource limit{"vne_", 163.0};
};

TEST_F(AirspeedTest, HelpShowsIndicatedAndTrueSpeedToTheNearestUnit) {
    const struct {
        double indicated, trueSpeed;
        const char* line;
    } cases[] = {
        {120.0, 131.6, "120 KIAS (132 KTAS)"},
        {99.7, 100.2, "100 KIAS (100 KTAS)"},
        {0.0, 0.0, "0 KIAS (0 KTAS)"},
    };
    // The indicated speed reaches the gauge through update, while the true speed is asked for
    // inside showHelp, so both must be set before those calls. The 131.6 case shows rounding
    // rather than cutting off.
    for (const auto& c : cases) {
        auto gauge = connected<AirspeedHelpProbe>("<help>\nAirspeed\n");
        pitot.values[0] = c.indicated;
        pitot.valueFor("ktas") = c.trueSpeed;
        gauge->update();
        gauge->showHelp(0, 0);
        ASSERT_EQ(gauge->lines.size(), 1u);
        EXPECT_EQ(gauge->lines[0], std::string("Airspeed|") + c.line);
    }
}

TEST_F(AirspeedTest, OverTheKnobItsHelpTextLeadsWhenItHasOne) {
    pitot.values[0] = 80.0;
    pitot.valueFor("ktas") = 84.0;
    const auto plain = connected<AirspeedHelpProbe>("<help>\nAirspeed\n<knob>\n<bgno>\n<rect>\n0\n0\n5\n5\n<endo>\n");
    const auto named =
        connected<AirspeedHelpProbe>("<help>\nAirspeed\n<knob>\n<bgno>\n<rect>\n0\n0\n5\n5\n<help>\nBug\n<endo>\n");
    for (AirspeedHelpProbe* gauge : {plain.get(), named.get()}) {
        gauge->update();
        // The knob's rectangle starts at 0,0 inside the gauge, so 12,22 on the panel is 2,2 within
        // it.
        gauge->showHelp(12, 22);
    }
    // The bar separates the two help box texts: without knob help the speed line comes first and
    // the second text is empty.
    EXPECT_EQ(plain->lines, std::vector<std::string>{"80 KIAS (84 KTAS)|"});
    EXPECT_EQ(named->lines, std::vector<std::string>{"Bug|80 KIAS (84 KTAS)"});
}

TEST_F(AirspeedTest, OnlyAGivenMaximumSpeedNeedleIsAskedAndFollowsTheGauge) {
    const auto without = connected("");
    without->update();
    without->drawNeedles();
    // Neither updating nor drawing may send a question for a needle that was not given.
    EXPECT_EQ(limit.gets, 0);

    const auto with = connected("<mmo_>\n<bgno>\n<conn>\nvne_\n<endo>\n");
    with->update();
    EXPECT_EQ(limit.gets, 1);
    with->drawNeedles();
    EXPECT_EQ(with->maximumSpeed.getValue(), 163.0);
    EXPECT_EQ(with->maximumSpeed.parent, with.get());
    // The needle shares the gauge's corner here, so after the move both stand at 30,50.
    with->setPosition(30, 50);
    EXPECT_EQ(with->maximumSpeed.x, 30);
    EXPECT_EQ(with->maximumSpeed.y, 50);

    const std::unique_ptr<CGauge> copy(with->clone());
    // The reference cast throws if clone returns another type, which fails the test.
    auto& airspeed = dynamic_cast<CAirspeedGauge&>(*copy);
    EXPECT_EQ(airspeed.maximumSpeedFlags, CAirspeedGauge::kMaximumSpeedNeedle);
    EXPECT_EQ(airspeed.maximumSpeed.parent, copy.get());
}

// The knob turns a frame each time more than 1/8 s of holding has added up; it sends nothing.
TEST_F(AirspeedTest, TheKnobTurnsAFrameEveryEighthOfASecondHeld) {
    pbmfiles::writePbg("art/aspknob.pbg",
                       {pbmfiles::solid(2, 2, 1), pbmfiles::solid(2, 2, 2), pbmfiles::solid(2, 2, 3)});
    const auto gauge = connected("<knob>\n<bgno>\n<rect>\n30\n30\n39\n39\n<bmap>\naspknob.pbg\n<endo>\n");
    gauge->fetchValue();
    // Half the knob interval, so two drags just meet the limit of 8192 without passing it.
    frameStep = 4096;
    CEventHandler* target = nullptr;
    EXPECT_EQ(gauge->mouseDown(10, 20, 1, &target), 0);  // off the knob
    // With the gauge at 10,20 the knob covers 40 to 49 across and 50 to 59 down, so 45,55 hits it.
    EXPECT_EQ(gauge->mouseDown(45, 55, 1, &target), 1);
    EXPECT_EQ(target, gauge.get());
    std::vector<int> frames;
    for (int drag = 0; drag < 3; ++drag) {
        EXPECT_EQ(gauge->mouseDrag(45, 55, 1), 1);
        frames.push_back(gauge->knob.frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 2}));  // 12,288 passes 8,192: one frame back
    // The count restarted after the last turn, so three more drags turn one frame forward, from 2
    // round to 0.
    for (int drag = 0; drag < 3; ++drag) gauge->mouseDrag(45, 55, 2);
    EXPECT_EQ(gauge->knob.frame, 0);
    EXPECT_EQ(gauge->mouseUp(45, 55, 2), 0);
    // Five drags would be enough for a turn if mouseUp had not let go of the knob.
    for (int drag = 0; drag < 5; ++drag) EXPECT_EQ(gauge->mouseDrag(45, 55, 2), 1);  // not held
    EXPECT_EQ(gauge->knob.frame, 0);
    EXPECT_TRUE(pitot.sets.empty());
}

TEST(FlightGaugeNames, EachClassAnswersItsNameTagAndLineage) {
    const std::unique_ptr<CGauge> gauges[] = {
        std::make_unique<CAirspeedGauge>(), std::make_unique<CVerticalSpeedGauge>(),
        std::make_unique<CAltimeterGauge>(), std::make_unique<CRollingAltimeterGauge>()};
    const struct {
        const char* tag;
        std::vector<std::string> lineage;
    } expected[] = {
        {"aspd", {"CAirspeedGauge", "CNeedleGauge", "CBitmapGauge", "CGauge"}},
        {"vspd", {"CVerticalSpeedGauge", "CNeedleGauge", "CBitmapGauge", "CGauge"}},
        {"alti", {"CAltimeterGauge", "CBitmapGauge", "CGauge"}},
        {"altr", {"CRollingAltimeterGauge", "CBitmapGauge", "CGauge"}},
    };
    // After the records, the handler's own line.
    StringList handlerLines(false);
    // The qualified call skips the gauge's override to get the handler's line by itself, for
    // comparison below.
    static_cast<const CEventHandler&>(*gauges[0]).CEventHandler::addHelpLines(handlerLines);
    ASSERT_EQ(handlerLines.count(), 1u);

    for (int i = 0; i < 4; ++i) {
        const CGauge& gauge = *gauges[i];
        char signature[5];
        gauge.classSignature(signature);
        EXPECT_STREQ(signature, expected[i].tag);
        StringSB name;
        gauge.className(name);
        EXPECT_EQ(std::string(name.text()), expected[i].lineage[0]);

        StringList lines(false);
        gauge.addHelpLines(lines);
        // One line per class in the lineage plus the handler's line; the list counts from 1, hence
        // line + 1 below.
        ASSERT_EQ(lines.count(), expected[i].lineage.size() + 1) << expected[i].tag;
        for (std::size_t line = 0; line < expected[i].lineage.size(); ++line)
            EXPECT_EQ(std::string(lines.at(static_cast<std::uint32_t>(line + 1))->text()), expected[i].lineage[line]);
        EXPECT_EQ(*lines.at(lines.count()), *handlerLines.at(1));
    }
}

}  // namespace airspeed_tests
