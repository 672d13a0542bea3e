/*
 * Drives the radio through its public calls and reads the results back from the active frequency
 * and the channel tables. Each test builds its own radio, which starts on channel 1 with 10000.0
 * kHz in the whole table, so an entry still showing that value was not retuned. Channels are
 * selected by turning the knob from there. Range refusals are checked by the 0 result and by the
 * value that stays.
 */
#include "core/radio/hfradio.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/stringsb.h"

namespace {

CFreq kHz(std::uint32_t whole, std::uint32_t tenths) { return CHFCommRadio::kilohertz(whole, tenths); }

// Hands back the selected channel's number through `channel` and its transmit frequency as the
// result, after checking that the receive frequency agrees.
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
    // These lie a tenth beyond either end of the range, so a bound off by one step shows.
    for (const CFreq& refused : {kHz(1999, 9), kHz(30000, 0)}) {
        EXPECT_EQ(radio.setActiveFrequency(refused), 0);
        EXPECT_EQ(radio.activeCopy(), kHz(12345, 6));
    }
    // Channel 2 was passed over without tuning, so it still has the constructor's frequency.
    radio.channelDown();
    EXPECT_EQ(channelFrequency(radio, channel), kHz(10000, 0)) << "the other channels keep theirs";
}

TEST(HFRadio, DigitKnobsTurnKilohertzDigitsAndTheFractionStepsATenthWithinTheKilohertz) {
    const struct {
        // The knobs are called through CRadio, so the fraction cases reach this class's overrides
        // by virtual dispatch. digit4 is the ten-thousands digit: 12345.6 turned up gives 22345.6.
        void (CRadio::*knob)();
        std::uint32_t whole, tenths;
    } cases[] = {
        {&CRadio::digit4Up, 22345, 6}, {&CRadio::digit3Down, 11345, 6}, {&CRadio::digit2Up, 12445, 6},
        {&CRadio::digit1Down, 12335, 6}, {&CRadio::digit0Up, 12346, 6}, {&CRadio::fractionUp, 12345, 7},
        {&CRadio::fractionDown, 12345, 5},
    };
    for (const auto& c : cases) {
        // A fresh radio per case keeps the steps from adding up.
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
    // Selection, frequency, volume and mode are all moved off their constructor values, so one
    // missed in the copy fails a check below.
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

TEST(HFRadio, TheManualAndNumberedChannelsTakeTheirOwnFrequenciesAndTexts) {
    CHFCommRadio radio;
    // Four steps from channel 1 reach channel 5.
    for (int i = 0; i < 4; ++i) radio.channelUp();
    ASSERT_EQ(radio.setActiveFrequency(kHz(12345, 6)), 1);
    EXPECT_EQ(radio.comFrequency(2, 5), kHz(12345, 6));
    StringSB text;
    radio.comFrequencyText(2, 5, text);
    EXPECT_STREQ(text.text(), "0012345.6");
    EXPECT_EQ(radio.comFrequency(0, -1), kHz(10000, 0)) << "the manual channel is apart";

    struct {
        int which, index;
        CFreq tuned;
        int result;
        // The channel to read afterwards; it differs from `index` where -1 falls back to channel
        // 0.
        int readIndex;
    } cases[] = {
        {0, -1, kHz(2000, 0), 1, 0},  // the manual channel 0
        {2, 7, kHz(29999, 9), 1, 7},
        {2, -1, kHz(4321, 5), 1, 0},  // no index: channel 0
        {2, 8, kHz(1999, 9), 0, 8},
        {2, 8, kHz(30000, 0), 0, 8},
    };
    for (const auto& c : cases) {
        // Taken before the tuning, so a refused case can show the entry unchanged; channel 8 stays
        // at 10000.0.
        const CFreq before = radio.comFrequency(2, c.readIndex);
        EXPECT_EQ(radio.setComFrequency(c.tuned, c.which, c.index), c.result) << c.tuned.whole;
        EXPECT_EQ(radio.comFrequency(2, c.readIndex), c.result ? c.tuned : before) << c.tuned.whole;
    }
    EXPECT_EQ(radio.comFrequency(1, 0).toKHz(), 0);
    radio.comFrequencyText(1, 0, text);
    EXPECT_STREQ(text.text(), "");
    EXPECT_EQ(radio.setFrequencyChecked(kHz(5000, 0), 1), 0);
    EXPECT_EQ(radio.setFrequencyChecked(kHz(5000, 0), 0), 1);
    EXPECT_EQ(radio.activeCopy(), kHz(5000, 0));
    // The cases above tuned by channel number and never moved the selection, so the 5000.0 landed
    // on channel 5.
    std::int32_t channel = 0;
    CFreq receive, transmit;
    radio.channelFrequencies(channel, receive, transmit);
    EXPECT_EQ(channel, 5);
    EXPECT_EQ(receive, kHz(5000, 0));
    EXPECT_EQ(radio.flagA(), 0);
    EXPECT_EQ(radio.flagB(), 0);
    EXPECT_EQ(radio.hfValueAValue(), 0);
}

TEST(HFRadio, ACloneKeepsTheWholeChannelTable) {
    CHFCommRadio radio;
    // Channels 12 and 0 are tuned while channel 1 stays selected, so a clone that copied only the
    // selected entry would fail here.
    radio.setComFrequency(kHz(8000, 1), 2, 12);
    radio.setComFrequency(kHz(3000, 0), 0, -1);
    radio.setHfMode(3);
    std::unique_ptr<CHFCommRadio> copy(radio.clone());
    EXPECT_EQ(copy->comFrequency(2, 12), kHz(8000, 1));
    EXPECT_EQ(copy->comFrequency(0, -1), kHz(3000, 0));
    EXPECT_EQ(copy->hfModeValue(), 3);
    EXPECT_EQ(copy->volumeValue(), 1.0f);
}

}  // namespace
