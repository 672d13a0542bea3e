#include "core/radio/kx155radio.h"

#include <algorithm>
#include <cstring>

#include "support/tag.h"

const SClassInfo CBKNavCommKX155Radio::classRecord("CBKNavCommKX155Radio", makeTag("kx15"), nullptr,
                                                   &CNavRadio::classRecord, 0);

namespace {

constexpr int kKx155CommLowKHz = 118000;
constexpr int kKx155CommHighKHz = 136975;

CFreq kx155FreqOfKHz(int kHz) {
    CFreq frequency;
    frequency.setMHz(kHz / 1000.0);
    return frequency;
}

}  // namespace

CBKNavCommKX155Radio::CBKNavCommKX155Radio() : CBKNavCommKX155Radio(nullptr) {}

CBKNavCommKX155Radio::CBKNavCommKX155Radio(CVehicle* owner) : CNavRadio(owner, makeTag("kx15")) {
    kindBits_ = radiokind::kNav | radiokind::kCom;
    commActive_ = kx155FreqOfKHz(kKx155CommLowKHz);
    commStandby_ = commActive_;
    for (CFreq& each : channels_) each = commActive_;
}

void CBKNavCommKX155Radio::classSignature(char (&out)[5]) const { std::memcpy(out, "kx15", 5); }

CBKNavCommKX155Radio* CBKNavCommKX155Radio::clone() const {
    auto* copy = new CBKNavCommKX155Radio(ownerVehicle());
    copy->copyKx155From(*this);
    return copy;
}

void CBKNavCommKX155Radio::copyKx155From(const CBKNavCommKX155Radio& other) {
    assign(other);
    standbyFrequency_ = other.standbyFrequency_;
    kindBits_ = other.kindBits_;
    commActive_ = other.commActive_;
    commStandby_ = other.commStandby_;
    std::copy(std::begin(other.channels_), std::end(other.channels_), std::begin(channels_));
    channel_ = other.channel_;
    commMode_ = other.commMode_;
    programmingFlags_ = other.programmingFlags_;
    navMode_ = other.navMode_;
    course_ = other.course_;
    displayFlags_ = other.displayFlags_;
    courseSet_ = other.courseSet_;
    timerSeconds_ = other.timerSeconds_;
    commVolume_ = other.commVolume_;
    navVolume_ = other.navVolume_;
    commKnobPulled_ = other.commKnobPulled_;
    commVolumePulled_ = other.commVolumePulled_;
    navVolumePulled_ = other.navVolumePulled_;
}

void CBKNavCommKX155Radio::poll(float& elapsed) {
    CNavRadio::poll(elapsed);
    blinkTime_ += elapsed;
    while (blinkTime_ >= 0.5f) {
        blinkTime_ -= 0.5f;
        blink_ ^= 1;
    }
    if (!isActive()) return;
    timerRest_ += elapsed;
    const auto whole = static_cast<std::int32_t>(timerRest_);
    timerRest_ -= static_cast<float>(whole);
    timerSeconds_ = std::min(timerSeconds_ + whole, 99 * 3600 + 59 * 60);
}

CFreq* CBKNavCommKX155Radio::commFrequency(int which) {
    if (which == 0) return &commActive_;
    if (which == 1) return &commStandby_;
    if (which == 2) return &channels_[wrapChannel(channel_)];
    return nullptr;
}

// MHz steps wrap between 118 and 136 keeping the fraction; kHz steps wrap within the MHz.
void CBKNavCommKX155Radio::stepComm(int which, int kHz) {
    CFreq* frequency = commFrequency(which);
    if (!frequency) return;
    int mhz = static_cast<int>(frequency->whole);
    int fraction = static_cast<int>(frequency->fraction);
    if (kHz == 1000 || kHz == -1000) {
        mhz += kHz / 1000;
        if (mhz > 136) mhz = 118;
        if (mhz < 118) mhz = 136;
    } else {
        fraction = ((fraction + kHz) % 1000 + 1000) % 1000;
    }
    *frequency = kx155FreqOfKHz(std::clamp(mhz * 1000 + fraction, kKx155CommLowKHz, kKx155CommHighKHz));
}

int CBKNavCommKX155Radio::commTune(const CFreq& frequency, int which, int) {
    const auto kHz = static_cast<std::int64_t>(frequency.whole) * 1000 + frequency.fraction;
    if (kHz < kKx155CommLowKHz || kHz > kKx155CommHighKHz) return 0;
    (which == 0 ? commActive_ : commStandby_) = kx155FreqOfKHz(static_cast<int>(kHz));
    return 1;
}

void CBKNavCommKX155Radio::commFlipFlop() {
    if (commMode_ == kCommChannel) {
        commActive_ = channels_[wrapChannel(channel_)];
        return;
    }
    std::swap(commActive_, commStandby_);
}

void CBKNavCommKX155Radio::toggleChannelDisplay() {
    commMode_ = commMode_ == kCommFrequencies ? kCommChannel : kCommFrequencies;
    programmingFlags_ = 0;
}

void CBKNavCommKX155Radio::nextNavDisplayMode() {
    navMode_ = (navMode_ + 1) % 5;
    displayFlags_ &= ~kTimerSetUp;
}

void CBKNavCommKX155Radio::timerAction() {
    displayFlags_ |= kTimerSetUp;
    if (navMode_ == kNavTimer) {
        timerSeconds_ = 0;
        timerRest_ = 0.0f;
    }
}

// One decimal digit of the course turns 0-9 (hundreds 0-3) without carry; the course stays
// at most 359.
void CBKNavCommKX155Radio::stepCourseDigit(int weight, bool up) {
    const int digits = weight == 100 ? 4 : 10;
    const int digit = course_ / weight % 10;
    const int turned = (digit + (up ? 1 : digits - 1)) % digits;
    course_ = std::min(course_ + (turned - digit) * weight, 359);
}

// Below an hour the pairs are minutes and seconds, from an hour on hours and minutes.
void CBKNavCommKX155Radio::stepTimerPair(bool first, bool up) {
    const bool hours = timerSeconds_ >= 3600;
    const int unit = hours ? (first ? 3600 : 60) : (first ? 60 : 1);
    const int value = timerSeconds_ / unit % 60;
    const int turned = (value + (up ? 1 : 59)) % 60;
    timerSeconds_ += (turned - value) * unit;
}

void CBKNavCommKX155Radio::stepVolume(std::int32_t& volume, int step) { volume = std::clamp(volume + step, 0, 100); }
