#include "core/radio/hfradio.h"

#include <algorithm>
#include <cstring>

#include "core/object/registry.h"
#include "support/tag.h"

const SClassInfo CHFCommRadio::classRecord("CHFCommRadio", makeTag("hifr"), &newObject<CHFCommRadio>,
                                           &CCommRadio::classRecord, 0);

namespace {
constexpr std::uint32_t kHFKinds = radiokind::kCom | 256u;
}  // namespace

CFreq CHFCommRadio::kilohertz(std::uint32_t whole, std::uint32_t tenths) {
    CFreq frequency;
    frequency.whole = whole;
    frequency.fraction = tenths % 10 * 100;
    return frequency;
}

CHFCommRadio::CHFCommRadio() : CCommRadio(nullptr, makeTag("hifr")) {
    lowRange_ = kilohertz(2000, 0);
    highRange_ = kilohertz(29999, 9);
    activeFrequency_ = kilohertz(10000, 0);
    for (int i = 0; i < kChannelCount; ++i) receiveFrequencies_[i] = transmitFrequencies_[i] = activeFrequency_;
    kindBits_ = kHFKinds;
}

void CHFCommRadio::classSignature(char (&out)[5]) const { std::memcpy(out, "hifr", 5); }

CHFCommRadio* CHFCommRadio::clone() const {
    auto* copy = new CHFCommRadio;
    copy->assign(*this);
    std::copy(std::begin(receiveFrequencies_), std::end(receiveFrequencies_), std::begin(copy->receiveFrequencies_));
    std::copy(std::begin(transmitFrequencies_), std::end(transmitFrequencies_),
              std::begin(copy->transmitFrequencies_));
    copy->channel_ = channel_;
    copy->mode_ = mode_;
    copy->usesFirst_ = usesFirst_;
    copy->dashFlags_ = dashFlags_;
    copy->volume_ = volume_;
    copy->transmitFlags_ = transmitFlags_;
    return copy;
}

int CHFCommRadio::setActiveFrequency(const CFreq& frequency) {
    if (frequency < lowRange_ || frequency > highRange_) return 0;
    CFreq tuned = kilohertz(frequency.whole, 0);
    tuned.fraction = frequency.fraction;
    receiveFrequencies_[channel_] = transmitFrequencies_[channel_] = activeFrequency_ = tuned;
    broadcast(makeTag("tune"), kindBits_, this);
    return 1;
}

void CHFCommRadio::stepFraction(int tenths) {
    CFreq stepped = activeFrequency_;
    const int now = static_cast<int>(stepped.fraction / 100 % 10);
    stepped.fraction = static_cast<std::uint32_t>((now + tenths + 10) % 10) * 100;
    setActiveFrequency(stepped);
}

void CHFCommRadio::fractionUp() { stepFraction(1); }
void CHFCommRadio::fractionDown() { stepFraction(-1); }

void CHFCommRadio::currentChannel(std::int32_t& number, CFreq& first, CFreq& second) const {
    number = channel_;
    first = receiveFrequencies_[channel_];
    second = transmitFrequencies_[channel_];
}

int CHFCommRadio::channelUp() {
    channel_ = channel_ >= kHighestKnobChannel ? 1 : channel_ + 1;
    return channel_;
}

int CHFCommRadio::channelDown() {
    channel_ = channel_ <= 1 ? kHighestKnobChannel : channel_ - 1;
    return channel_;
}

int CHFCommRadio::emissionModeUp() { return mode_ = std::min(mode_ + 1, 3); }
int CHFCommRadio::emissionModeDown() { return mode_ = std::max(mode_ - 1, 0); }
