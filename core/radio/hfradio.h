// The HF communication transceiver: tuned in kilohertz from 2,000 to 29,999.9, a table of
// channels each holding a receive and a transmit frequency (0 the manual channel, the knob
// selects 1 to 19), a four-position mode selector and a volume. Turning the digit and fraction
// knobs retunes the selected channel.
#pragma once

#include <cstdint>

#include "core/radio/commradio.h"

class CHFCommRadio : public CCommRadio {
public:
    static const SClassInfo classRecord;
    static constexpr int kChannelCount = 32;
    static constexpr int kHighestKnobChannel = 19;

    CHFCommRadio();
    CHFCommRadio(const CHFCommRadio&) = delete;
    CHFCommRadio& operator=(const CHFCommRadio&) = delete;

    // ---- the bases' operations ----
    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    CHFCommRadio* clone() const override;
    // Only the active one (which 0).
    int setFrequencyChecked(const CFreq& frequency, int which) override;
    // Refused outside the range; else the selected channel's two frequencies and the active one.
    int setActiveFrequency(const CFreq& frequency) override;
    void setComFrequency(const CFreq& frequency, int which) override { setComFrequency(frequency, which, -1); }
    CFreq comFrequency(int which) const override { return comFrequency(which, -1); }
    void comFrequencyText(int which, StringSB& out) const override { comFrequencyText(which, -1, out); }
    // A tenth of a kilohertz, within the same whole kilohertz.
    void fractionUp() override;
    void fractionDown() override;

    // ---- operations the radio adds ----
    // Which 0 channel 0's two frequencies, which 2 those of channel `index` (channel 0 when
    // negative); 0 outside the range.
    virtual int setComFrequency(const CFreq& frequency, int which, int index);
    // The transmit frequency of the same channels; 0.000 for another which.
    virtual CFreq comFrequency(int which, int index) const;
    // Seven whole digits and one decimal ("0012345.6"); empty for another which.
    virtual void comFrequencyText(int which, int index, StringSB& out) const;
    virtual void copyFromHf(const CHFCommRadio& radio);
    virtual void setHfMode(std::int32_t value) { hfMode_ = value; }
    virtual std::int32_t hfModeValue() const { return hfMode_; }
    // Within 0 to 3.
    virtual std::int32_t hfModeUp();
    virtual std::int32_t hfModeDown();
    virtual std::int32_t hfValueAValue() const { return hfValueA_; }
    virtual void channelFrequencies(std::int32_t& number, CFreq& receive, CFreq& transmit) const;
    // 19 wraps to 1 and 1 to 19.
    virtual std::int32_t channelUp();
    virtual std::int32_t channelDown();
    virtual float volumeValue() const { return hfVolume_; }
    virtual void setVolume(float value) { hfVolume_ = value; }
    virtual int flagA() const { return static_cast<int>(hfFlagsA_ & 1u); }
    virtual int flagB() const { return static_cast<int>(hfFlagsB_ & 1u); }

    // ---- the names the Collins head calls ----
    void currentChannel(std::int32_t& number, CFreq& first, CFreq& second) const {
        channelFrequencies(number, first, second);
    }
    int usesFirstFrequency() const { return hfValueA_; }
    int emissionMode() const { return hfModeValue(); }
    void setEmissionMode(int mode) { setHfMode(mode); }
    int emissionModeUp() { return hfModeUp(); }
    int emissionModeDown() { return hfModeDown(); }
    float volume() const { return volumeValue(); }
    int isTransmitting() const { return flagA(); }
    int showsDash() const { return flagB(); }
    void store() {}

    // Kilohertz with one decimal as the radio holds them (no channel grid).
    static CFreq kilohertz(std::uint32_t whole, std::uint32_t tenths);

private:
    void stepFraction(int tenths);
    static int tableIndex(int index) { return index < 0 || index >= kChannelCount ? 0 : index; }

    CFreq receiveFrequencies_[kChannelCount];
    CFreq transmitFrequencies_[kChannelCount];
    std::int32_t channel_ = 1;
    std::int32_t hfMode_ = 0;
    std::int32_t hfValueA_ = 0;
    std::int32_t hfValueB_ = 0;
    std::uint32_t hfFlagsB_ = 0;
    float hfVolume_ = 1.0f;
    std::uint32_t hfFlagsA_ = 0;
};
