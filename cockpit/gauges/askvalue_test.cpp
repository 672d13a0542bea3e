#include "cockpit/gauges/askvalue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "cockpit/gauges/bitmapgauge.h"
#include "cockpit/gauges/testing/gauge_testing.h"
#include "core/object/eventhdl.h"
#include "core/object/eventmsg.h"
#include "support/tag.h"

namespace {

// Answers 'getd' of one group with a real, keeping the address words and value it was asked
// with.
class CAskedSource : public CEventHandler {
public:
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id != kMessageGetData || message.group != makeTag("pich")) return 0;
        ++asked;
        seenHardware = message.addressPart(kAddressHardware);
        seenEngine = message.addressPart(kAddressEngine);
        seenValue = message.realValue();
        message.replyDouble(this, 7.5);
        return 1;
    }
    int asked = 0;
    std::int32_t seenHardware = 0, seenEngine = 0;
    double seenValue = -1.0;
};

// A gauge with both address words, the source linked below it, and a message it sends.
class AskGaugeValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        gauge->addReceiver(&source);
        message.receiver = gauge.get();
        message.setRealValue(99.0);
    }
    CAskedSource source;
    std::unique_ptr<CBitmapGauge> gauge = gaugeFromBody<CBitmapGauge>("<usr1>\n3\n<usr2>\n4\n");
    EventMessage message;
};

TEST_F(AskGaugeValueTest, TheFirstAskGoesThroughTheLinksWithTheAddressWordsLaterOnesStraightToTheAnswerer) {
    EXPECT_EQ(askGaugeValue(*gauge, message, makeTag("pich")), 7.5);
    EXPECT_EQ(source.asked, 1);
    EXPECT_EQ(source.seenHardware, 3);
    EXPECT_EQ(source.seenEngine, 4);
    EXPECT_EQ(source.seenValue, 0.0) << "a fresh ask starts from 0";
    EXPECT_EQ(message.responder, &source);

    // Unlinked, the source still answers: the ask no longer goes through the gauge.
    gauge->removeReceiver(&source);
    EXPECT_EQ(askGaugeValue(*gauge, message, makeTag("pich")), 7.5);
    EXPECT_EQ(source.asked, 2);
}

TEST_F(AskGaugeValueTest, AnAskNobodyAnswersGivesZeroNotTheValueBefore) {
    EXPECT_EQ(askGaugeValue(*gauge, message, makeTag("roll")), 0.0);
    EXPECT_EQ(source.asked, 0);
    EXPECT_EQ(message.responder, nullptr);
}

}  // namespace
