/*
 * Checks the records of several small gauges, and that a suction gauge copies as its own class.
 * Each record is followed through its parents, then used to create an object that must name the
 * same record.
 */
#include "cockpit/gauges/suction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cockpit/gauges/analogclock.h"
#include "cockpit/gauges/compass.h"
#include "cockpit/gauges/hobbsmeter.h"

TEST(SmallGaugeRecords, EachNamesItsLineageAndTag) {
    const struct {
        const SClassInfo* record;
        const char* tag;
        std::vector<std::string> lineage;
    } cases[] = {
        {&CSuctionGauge::classRecord, "suct", {"CSuctionGauge", "CNeedleGauge", "CBitmapGauge", "CGauge"}},
        {&CBasicCompassGauge::classRecord, "comp", {"CBasicCompassGauge", "CBitmapGauge", "CGauge"}},
        {&CAnalogClockGauge::classRecord, "aclk", {"CAnalogClockGauge", "CTwoNeedleGauge", "CBitmapGauge", "CGauge"}},
        {&CHobbsMeterGauge::classRecord, "hobb", {"CHobbsMeterGauge", "CGauge"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.record->tag, makeTag(c.tag));
        std::vector<std::string> lineage;
        // The walk ends at the null parent, so CGauge must be the root for the lists to match.
        for (const SClassInfo* r = c.record; r; r = r->parent) lineage.emplace_back(r->name.text());
        EXPECT_EQ(lineage, c.lineage) << c.tag;
        // The creator hands over a new object, which the pointer here owns and deletes.
        std::unique_ptr<CStreamableObject> made(c.record->creator());
        auto* gauge = dynamic_cast<CGauge*>(made.get());
        ASSERT_NE(gauge, nullptr) << c.tag;
        EXPECT_EQ(gauge->classInfo(), c.record);
    }
}

TEST(SmallGaugeRecords, ASuctionGaugeCopiesAsASuctionGauge) {
    CSuctionGauge gauge;
    gauge.minValue = 2;
    gauge.maxValue = 10;
    std::unique_ptr<CGauge> copy(gauge.clone());
    // The cast fails if clone falls back to a base class; the limit checked next shows that fields
    // are copied too.
    ASSERT_NE(dynamic_cast<CSuctionGauge*>(copy.get()), nullptr);
    EXPECT_EQ(copy->maxValue, 10);
    EXPECT_TRUE(copy->canPopOut());
}
