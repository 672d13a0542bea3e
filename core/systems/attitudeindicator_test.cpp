#include "core/systems/attitudeindicator.h"

#include <gtest/gtest.h>

#include "core/object/eventmsg.h"
#include "support/tag.h"

namespace {

EventMessage attitudeRequest(const char* unit, const char* dataTag, double value) {
    EventMessage m;
    m.group = makeTag(unit);
    m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(dataTag)));
    m.setRealValue(value);
    return m;
}

TEST(AttitudeIndicator, AnswersAndTakesPitchAndRollOnItsUnitIdOnly) {
    CAttitudeIndicator gyro;
    gyro.setIndication(3.5f, -20.0f);
    struct Case {
        const char* unit;
        std::uint32_t id;
        const char* dataTag;
        double sent;
        double answer;
    };
    const Case cases[] = {
        {"ATTI", kMessageGetData, "pich", 0.0, 3.5},     {"ATTI", kMessageGetData, "roll", 0.0, -20.0},
        {"ATTI", kMessageSetData, "roll", 12.25, 12.25}, {"ATTI", kMessageGetData, "roll", 0.0, 12.25},
        {"GYRO", kMessageGetData, "pich", 7.0, 7.0},  // another unit: not answered, value kept
    };
    for (const Case& c : cases) {
        EventMessage m = attitudeRequest(c.unit, c.dataTag, c.sent);
        const int answered = gyro.receiveMessage(c.id, m.group, m);
        EXPECT_EQ(answered, std::string(c.unit) == "ATTI") << c.unit << ' ' << c.dataTag;
        EXPECT_EQ(m.responder, answered ? static_cast<CEventHandler*>(&gyro) : nullptr);
        EXPECT_DOUBLE_EQ(m.realValue(), c.answer) << c.unit << ' ' << c.dataTag;
    }
    EXPECT_FLOAT_EQ(gyro.indicatedBank(), 12.25f);
    EXPECT_FLOAT_EQ(gyro.indicatedPitch(), 3.5f);
}

TEST(AttitudeIndicator, ANewInstrumentShowsItsRunDownOffsetAndFailsTheSupplyCheck) {
    CAttitudeIndicator pneumatic;
    CAttitudeIndicatorBase versionOne(makeTag("atti"));
    EXPECT_FLOAT_EQ(pneumatic.indicatedPitch(), 45.0f);
    EXPECT_FLOAT_EQ(versionOne.indicatedBank(), 45.0f);
    for (float suction : {0.0f, 2.0f, 2.01f}) {
        pneumatic.setSuction(suction);
        versionOne.setSuction(suction);
        EXPECT_EQ(pneumatic.isSupplyGood(), suction > 2.0f) << suction;
        EXPECT_EQ(versionOne.isSupplyGood(), suction > 2.0f) << suction;
    }
}

TEST(AttitudeIndicator, AClonedInstrumentShowsWhatTheOriginalShows) {
    CAttitudeIndicator original;
    original.setIndication(-4.0f, 33.0f);
    original.setSuction(4.5f);
    CAttitudeIndicator* copy = original.clone();
    EXPECT_FLOAT_EQ(copy->indicatedPitch(), -4.0f);
    EXPECT_FLOAT_EQ(copy->indicatedBank(), 33.0f);
    EXPECT_TRUE(copy->isSupplyGood());
    EXPECT_STREQ(copy->classInfo()->name.text(), "CAttitudeIndicator");
    delete copy;
}

}  // namespace
