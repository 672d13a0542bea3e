/*
 * Exercises the alternator and generator in two ways. The fixture links a test vehicle and
 * engines, reads a description into the source, and polls it at chosen speeds to check state and
 * warnings. The load-sharing tests need no vehicle: they call the counting and sharing steps
 * directly, in the order a battery would. The last test writes a description and reads it back.
 */
#include "core/subsystems/alternator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/object/hardwaretype.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "support/testing/fatal_testing.h"

namespace {

class AlternatorTest : public ::testing::Test {
protected:
    AlternatorTest() { link.engines = &engines; }
    // Tags are given to the announcers in prepareMessages, so the tests that check them depend on
    // that call having run.
    void bind(CAlternator& source, const std::string& description) {
        source.setOwner(&vehicle);
        readText(source, description + "<endo>\n");
        source.prepareMessages();
        source.connect();
    }
    void runAt(CAlternator& source, double rpm) {
        engines.engines[0].rpm = rpm;
        float dt = 0.1f;
        source.poll(dt);
    }

    ScopedTestVehicleLink link;
    CTestEngineManager engines{1};
    CTestVehicle vehicle;
};

TEST_F(AlternatorTest, OnWithinTheRegulatedRangeAndHighAboveIt) {
    CAlternator alternator;
    bind(alternator, "");
    // Both limits belong to the range: 950 is on without a low warning and 2700 raises no high
    // one. The last row drops straight from over-speed to 949, so the source must switch off and
    // both warnings change in a single poll.
    const struct {
        double rpm;
        int state, low, high;
    } cases[] = {{0.0, 0, 1, 0},    {949.0, 0, 1, 0},  {950.0, 1, 0, 0},
                 {2700.0, 1, 0, 0}, {2701.0, 1, 0, 1}, {949.0, 0, 1, 0}};
    for (const auto& c : cases) {
        runAt(alternator, c.rpm);
        EXPECT_EQ(alternator.getState(), c.state) << c.rpm;
        EXPECT_EQ(alternator.lowAnnouncer().getValue(), c.low) << c.rpm;
        EXPECT_EQ(alternator.highAnnouncer().getValue(), c.high) << c.rpm;
    }
    EXPECT_EQ(alternator.lowAnnouncer().tag(), makeTag("lowV"));
    EXPECT_EQ(alternator.highAnnouncer().tag(), makeTag("maxV"));
}

TEST_F(AlternatorTest, AnRpmOptionOutsideTheRangeLeavesItOff) {
    CAlternator alternator;
    // Option 7 selects no engine value, so the driving value is 0 and lies below 950 even though
    // the engine turns at 2000.
    bind(alternator, "<rpmO>\n7\n");
    runAt(alternator, 2000.0);
    EXPECT_EQ(alternator.getState(), 0);
}

// A turbine whose N1 the test sets; its rpm stays high to show the generator ignores it.
class TurbineManager : public CTestEngineManager {
public:
    class Turbine : public CTestEngine {
    public:
        double getN1() const override { return n1; }
        double n1 = 0.0;
    };
    TurbineManager() : CTestEngineManager(0) {}
    // Engines are numbered from 1 here. The cast is needed because a const method has to hand out
    // a non-const engine.
    CEngineLink* getEngine(std::int32_t n) const override { return n == 1 ? const_cast<Turbine*>(&turbine) : nullptr; }
    std::int32_t getEngineCount() const override { return 1; }
    Turbine turbine;
};

TEST_F(AlternatorTest, GeneratorFollowsN1InPercent) {
    TurbineManager turbines;
    link.engines = &turbines;
    CGenerator generator;
    bind(generator, "");
    const struct {
        double n1;
        int state, low, high;
    } cases[] = {{39.0, 0, 1, 0}, {40.0, 1, 0, 0}, {100.0, 1, 0, 0}, {100.5, 1, 0, 1}};
    for (const auto& c : cases) {
        turbines.turbine.n1 = c.n1;
        // If the generator followed this value, every row would show a high warning, as 30000 is
        // far above its limit of 100.
        turbines.turbine.rpm = 30000.0;
        float dt = 0.1f;
        generator.poll(dt);
        EXPECT_EQ(generator.getState(), c.state) << c.n1;
        EXPECT_EQ(generator.lowAnnouncer().getValue(), c.low) << c.n1;
        EXPECT_EQ(generator.highAnnouncer().getValue(), c.high) << c.n1;
    }
    EXPECT_EQ(generator.lowAnnouncer().tag(), makeTag("LowV"));
    EXPECT_EQ(generator.highAnnouncer().tag(), makeTag("MaxV"));
    EXPECT_EQ(generator.getHardware(), hardware::GENERATOR);
}

TEST_F(AlternatorTest, RangeAndCurrentSetters) {
    CAlternator alternator;
    // Reversed limits collapse to the lower one instead of being swapped.
    alternator.setRegulatedRange(2000.0f, 1500.0f);
    EXPECT_EQ(alternator.lowRpm(), 2000.0f);
    EXPECT_EQ(alternator.highRpm(), 2000.0f);
    alternator.setRegulatedRange(-5.0f, 100.0f);
    EXPECT_EQ(alternator.lowRpm(), 0.0f);
    alternator.setMaxCurrent(-3.0f);
    EXPECT_EQ(alternator.maxCurrent(), 0.0f);
}

// The sources are asked in the given order, as the battery asks them: a pass over every
// source, then the next pass with one source fewer, until the load is met.
std::vector<float> share(std::vector<float> maxima, float load, float* unserved) {
    std::vector<CAlternator> sources(maxima.size());
    std::int32_t count = 0;
    float capacity = 0.0f;
    for (std::size_t i = 0; i < maxima.size(); ++i) {
        sources[i].setMaxCurrent(maxima[i]);
        // A source must be active before it is counted, or it adds neither to the count nor to the
        // capacity.
        sources[i].setActive(1);
        sources[i].countSources(&count, &capacity);
    }
    float demand = load;
    while (demand > 0.0f && count > 0) {
        // Each active source lowers the count itself, so the guard stops the pass once the count
        // has reached zero.
        for (CAlternator& s : sources)
            if (count > 0) s.shareDemand(&count, &demand);
        --count;
    }
    *unserved = demand;
    std::vector<float> loads;
    for (const CAlternator& s : sources) loads.push_back(s.load());
    return loads;
}

// The third case shows the effect of order. With two sources and 90 amps, the 100 amp source is
// asked first and takes the even 45; the 30 amp source can then take only 30 of the remaining 45.
// The count is used up, so 15 stay unserved. Asked the other way round, the weak source takes 30
// and the strong one the remaining 60.
TEST(AlternatorShareTest, TheBusShareDependsOnTheOrder) {
    const struct {
        std::vector<float> maxima;
        float load;
        std::vector<float> taken;
        float unserved;
    } cases[] = {
        {{60.0f, 60.0f}, 90.0f, {45.0f, 45.0f}, 0.0f},
        {{30.0f, 100.0f}, 90.0f, {30.0f, 60.0f}, 0.0f},
        {{100.0f, 30.0f}, 90.0f, {45.0f, 30.0f}, 15.0f},
    };
    for (const auto& c : cases) {
        float unserved = -1.0f;
        EXPECT_EQ(share(c.maxima, c.load, &unserved), c.taken) << c.maxima[0] << "," << c.maxima[1];
        EXPECT_EQ(unserved, c.unserved);
    }
}

TEST(AlternatorShareTest, AnInactiveSourceOffersAndTakesNothing) {
    CAlternator source;
    source.setMaxCurrent(60.0f);
    source.setActive(0);
    std::int32_t count = 0;
    float amps = 0.0f;
    source.countSources(&count, &amps);
    EXPECT_EQ(count, 0);
    // The count and demand are set as if some other source were waiting; the inactive one must not
    // take any of the 20 amps.
    count = 1;
    amps = 20.0f;
    source.shareDemand(&count, &amps);
    EXPECT_EQ(amps, 20.0f);
}

TEST_F(AlternatorTest, DescriptionWritesWhatDiffers) {
    CAlternator alternator;
    bind(alternator, "<mxld>\n60.0\n");
    // Only the current was in the description, yet the range is written as well, because the
    // writer compares the limits with zero and each other.
    const std::string text = bodyText(alternator);
    EXPECT_NE(text.find("<mxld> -- Max Current Supply (amps) --\n60"), std::string::npos) << text;
    EXPECT_NE(text.find("<hiRg> -- greatest RPM that can be regulated --\n2700"), std::string::npos) << text;
    EXPECT_NE(text.find("<loRg> -- lowest RPM that can be regulated --\n950"), std::string::npos) << text;
    CAlternator again;
    // The closing tag is added by hand, as the fixture does for its descriptions.
    readText(again, text + "<endo>\n");
    EXPECT_EQ(again.maxCurrent(), 60.0f);
    std::unique_ptr<CAlternator> copy(alternator.clone());
    EXPECT_EQ(copy->maxCurrent(), 60.0f);
    EXPECT_EQ(copy->lowAnnouncer().tag(), makeTag("lowV"));
}

}  // namespace
