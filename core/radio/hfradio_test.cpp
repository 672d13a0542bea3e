#include "core/radio/hfradio.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

CFreq kHz(std::uint32_t whole, std::uint32_t tenths) { return CHFCommRadio::kilohertz(whole, tenths); }

CFreq channelFrequency(const CHFCommRadio& radio, std::int32_t& channel) {
    CFreq first, second;
    radio.currentChannel(channel, first, second);
    EXPECT_EQ(first, second) << "tuning sets both of the channel's frequencies";
    return second;
}

TEST(HFRadio, StartsOnChannelOneAtTenThousandKilohertzAtFullVolume) {
    CHFCommRadio radio;
    std::int32_t channel = 0;
    EXPECT_EQ(channelFrequency(radio, channel), kHz(10000, 0));
    EXPECT_EQ(channel, 1);
    EXPECT_EQ(radio.activeCopy(), kHz(10000, 0));
    EXPECT_EQ(radio.volume(), 1.0f);
    EXPECT_EQ(radio.emissionMode(), 0);
    EXPECT_TRUE(radio.isKind(256));
    EXPECT_TRUE(radio.isKind(radiokind::kCom));
}

TEST(HFRadio, TuningRetunesTheSelectedChannelWithinTwoToThirtyMegahertz) {
    CHFCommRadio radio;
    radio.channelUp();
    radio.channelUp();
    EXPECT_EQ(radio.setActiveFrequency(kHz(12345, 6)), 1);
    std::int32_t channel = 0;
    EXPECT_EQ(channelFrequency(radio, channel), kHz(12345, 6));
    EXPECT_EQ(channel, 3);
    for (const CFreq& refused : {kHz(1999, 9), kHz(30000, 0)}) {
        EXPECT_EQ(radio.setActiveFrequency(refused), 0);
        EXPECT_EQ(radio.activeCopy(), kHz(12345, 6));
    }
    radio.channelDown();
    EXPECT_EQ(channelFrequency(radio, channel), kHz(10000, 0)) << "the other channels keep theirs";
}

TEST(HFRadio, DigitKnobsTurnKilohertzDigitsAndTheFractionStepsATenthWithinTheKilohertz) {
    const struct {
        void (CRadio::*knob)();
        std::uint32_t whole, tenths;
    } cases[] = {
        {&CRadio::digit4Up, 22345, 6}, {&CRadio::digit3Down, 11345, 6}, {&CRadio::digit2Up, 12445, 6},
        {&CRadio::digit1Down, 12335, 6}, {&CRadio::digit0Up, 12346, 6}, {&CRadio::fractionUp, 12345, 7},
        {&CRadio::fractionDown, 12345, 5},
    };
    for (const auto& c : cases) {
        CHFCommRadio radio;
        radio.setActiveFrequency(kHz(12345, 6));
        (radio.*c.knob)();
        EXPECT_EQ(radio.activeCopy(), kHz(c.whole, c.tenths)) << c.whole << "." << c.tenths;
    }
    CHFCommRadio radio;
    radio.setActiveFrequency(kHz(12345, 9));
    radio.fractionUp();
    EXPECT_EQ(radio.activeCopy(), kHz(12345, 0));
    radio.fractionDown();
    EXPECT_EQ(radio.activeCopy(), kHz(12345, 9));
}

TEST(HFRadio, TheChannelKnobWrapsBetweenOneAndNineteenAndTheModeStaysWithinZeroToThree) {
    CHFCommRadio radio;
    EXPECT_EQ(radio.channelDown(), 19);
    EXPECT_EQ(radio.channelUp(), 1);
    radio.setEmissionMode(3);
    EXPECT_EQ(radio.emissionModeUp(), 3);
    EXPECT_EQ(radio.emissionModeDown(), 2);
    radio.setEmissionMode(0);
    EXPECT_EQ(radio.emissionModeDown(), 0);
}

TEST(HFRadio, ACloneKeepsTheChannelsTheSelectionAndTheVolume) {
    CHFCommRadio radio;
    radio.channelDown();
    radio.setActiveFrequency(kHz(4321, 5));
    radio.setVolume(0.25f);
    radio.setEmissionMode(2);
    std::unique_ptr<CHFCommRadio> copy(radio.clone());
    std::int32_t channel = 0;
    EXPECT_EQ(channelFrequency(*copy, channel), kHz(4321, 5));
    EXPECT_EQ(channel, 19);
    EXPECT_EQ(copy->volume(), 0.25f);
    EXPECT_EQ(copy->emissionMode(), 2);
}

}  // namespace
