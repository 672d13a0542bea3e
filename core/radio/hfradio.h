// The HF communication transceiver as its control head works it: tuned in kilohertz from
// 2,000 to 29,999.9, a table of channels each holding a receive and a transmit frequency, the
// channel selected on the head (1 to 19), an emission mode (LSB, USB, AM, TEL) and a volume.
// Turning the digit and fraction knobs retunes the selected channel.
#pragma once

#include <cstdint>

#include "core/radio/commradio.h"

class CHFCommRadio : public CCommRadio {
public:
    static const SClassInfo classRecord;
    static constexpr int kChannelCount = 32;  // 0 is the manual channel
    static constexpr int kHighestKnobChannel = 19;

    CHFCommRadio();
    CHFCommRadio(const CHFCommRadio&) = delete;
    CHFCommRadio& operator=(const CHFCommRadio&) = delete;

    const SClassInfo* classInfo() const override { return &classRecord; }
    void classSignature(char (&out)[5]) const override;
    CHFCommRadio* clone() const override;
    // Refused outside the range; else the selected channel's two frequencies and the active one.
    int setActiveFrequency(const CFreq& frequency) override;
    // A tenth of a kilohertz, within the same whole kilohertz.
    void fractionUp() override;
    void fractionDown() override;

    void currentChannel(std::int32_t& number, CFreq& first, CFreq& second) const;
    int usesFirstFrequency() const { return usesFirst_; }
    // 19 wraps to 1 and 1 to 19.
    int channelUp();
    int channelDown();
    int emissionMode() const { return mode_; }
    void setEmissionMode(int mode) { mode_ = mode; }
    // Within 0 to 3.
    int emissionModeUp();
    int emissionModeDown();
    float volume() const { return volume_; }
    void setVolume(float value) { volume_ = value; }
    int isTransmitting() const { return static_cast<int>(transmitFlags_ & 1u); }
    int showsDash() const { return static_cast<int>(dashFlags_ & 1u); }
    void store() {}

    // Kilohertz with one decimal as the radio holds them (no channel grid).
    static CFreq kilohertz(std::uint32_t whole, std::uint32_t tenths);

private:
    void stepFraction(int tenths);

    CFreq receiveFrequencies_[kChannelCount];
    CFreq transmitFrequencies_[kChannelCount];
    std::int32_t channel_ = 1;
    std::int32_t mode_ = 0;
    std::int32_t usesFirst_ = 0;
    std::uint32_t dashFlags_ = 0;
    float volume_ = 1.0f;
    std::uint32_t transmitFlags_ = 0;
};
