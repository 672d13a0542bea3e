/*
 * Keeps parallel receive and transmit tables with an active frequency beside them. The fraction
 * knobs tune through setActiveFrequency, which checks the range, writes the selected channel's
 * entry in both tables together with the active frequency, then broadcasts 'tune'. setComFrequency
 * writes a table entry by number and leaves the active frequency and the selection alone. The
 * channel knobs move only the selection, which decides where later tuning is stored.
 */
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
    // The fraction counts thousandths, so tenths 6 becomes 600. Only the last digit counts: 16
    // also gives 600, and nothing carries into the whole.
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
    copy->copyFromHf(*this);
    return copy;
}

void CHFCommRadio::copyFromHf(const CHFCommRadio& radio) {
    // assign is inherited, so the members this class declares are copied by hand below; one left
    // out would keep its constructor value in a clone.
    assign(radio);
    std::copy(std::begin(radio.receiveFrequencies_), std::end(radio.receiveFrequencies_),
              std::begin(receiveFrequencies_));
    std::copy(std::begin(radio.transmitFrequencies_), std::end(radio.transmitFrequencies_),
              std::begin(transmitFrequencies_));
    channel_ = radio.channel_;
    hfMode_ = radio.hfMode_;
    hfValueA_ = radio.hfValueA_;
    hfValueB_ = radio.hfValueB_;
    hfFlagsA_ = radio.hfFlagsA_;
    hfFlagsB_ = radio.hfFlagsB_;
    hfVolume_ = radio.hfVolume_;
}

int CHFCommRadio::setFrequencyChecked(const CFreq& frequency, int which) {
    return which == 0 ? setActiveFrequency(frequency) : 0;
}

int CHFCommRadio::setActiveFrequency(const CFreq& frequency) {
    // Both ends are inclusive, and a refusal comes before any write or broadcast.
    if (frequency < lowRange_ || frequency > highRange_) return 0;
    CFreq tuned = kilohertz(frequency.whole, 0);
    // Puts the fraction back unrounded, so digits finer than a tenth are kept.
    tuned.fraction = frequency.fraction;
    // channel_ starts at 1 and the knobs keep it within 1 to 19, so it indexes the 32 entries
    // unchecked.
    receiveFrequencies_[channel_] = transmitFrequencies_[channel_] = activeFrequency_ = tuned;
    broadcast(makeTag("tune"), kindBits_, this);
    return 1;
}

int CHFCommRadio::setComFrequency(const CFreq& frequency, int which, int index) {
    if (frequency < lowRange_ || frequency > highRange_) return 0;
    CFreq tuned = kilohertz(frequency.whole, 0);
    tuned.fraction = frequency.fraction;
    if (which == 0 || which == 2) {
        const int channel = which == 0 ? 0 : tableIndex(index);
        receiveFrequencies_[channel] = transmitFrequencies_[channel] = tuned;
    }
    broadcast(makeTag("tune"), kindBits_, this);
    return 1;
}

CFreq CHFCommRadio::comFrequency(int which, int index) const {
    // Transmit can stand for both tables, since both tuning paths write them the same value.
    if (which == 0) return transmitFrequencies_[0];
    if (which == 2) return transmitFrequencies_[tableIndex(index)];
    return CFreq();
}

void CHFCommRadio::comFrequencyText(int which, int index, StringSB& out) const {
    if (which != 0 && which != 2) {
        out = "";
        return;
    }
    char text[16];
    comFrequency(which, index).format(text, sizeof text, 7, 1);
    out = text;
}

void CHFCommRadio::stepFraction(int tenths) {
    CFreq stepped = activeFrequency_;
    const int now = static_cast<int>(stepped.fraction / 100 % 10);
    // Adding 10 keeps the remainder from going negative on a step down: from 0, (0 - 1 + 10) % 10
    // gives 9. A step up from 9 gives 0 with the whole untouched.
    stepped.fraction = static_cast<std::uint32_t>((now + tenths + 10) % 10) * 100;
    setActiveFrequency(stepped);
}

void CHFCommRadio::fractionUp() { stepFraction(1); }
void CHFCommRadio::fractionDown() { stepFraction(-1); }

void CHFCommRadio::channelFrequencies(std::int32_t& number, CFreq& receive, CFreq& transmit) const {
    number = channel_;
    receive = receiveFrequencies_[channel_];
    transmit = transmitFrequencies_[channel_];
}

std::int32_t CHFCommRadio::channelUp() {
    channel_ = channel_ >= kHighestKnobChannel ? 1 : channel_ + 1;
    return channel_;
}

std::int32_t CHFCommRadio::channelDown() {
    channel_ = channel_ <= 1 ? kHighestKnobChannel : channel_ - 1;
    return channel_;
}

std::int32_t CHFCommRadio::hfModeUp() { return hfMode_ = std::min(hfMode_ + 1, 3); }
std::int32_t CHFCommRadio::hfModeDown() { return hfMode_ = std::max(hfMode_ - 1, 0); }
