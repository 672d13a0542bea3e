/*
 * Models a combined COM and NAV head with its own active and standby slots (index 0 and 1), COM
 * memory channels, a course setting and a timer. Knobs and flip-flops end in band-checked setters,
 * which for the active slot also look the station up and broadcast a tune message. poll follows
 * the power switch, runs the timers and repeats the station searches once the owner has moved far
 * enough. handleTag only fills the slots from a stream; prepareMessages must follow to tune them.
 * NAV stations are reference counted, so a new lookup starts by releasing the old ones.
 */
#include "core/radio/kx155radio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/math/polar.h"
#include "core/navdb/comm.h"
#include "core/navdb/ils.h"
#include "core/navdb/navaid.h"
#include "core/object/eventmsg.h"
#include "core/radio/audiopanel.h"
#include "core/radio/headknobs.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/vehicle.h"
#include "support/stringsb.h"
#include "support/tag.h"

const SClassInfo CBKNavCommKX155Radio::classRecord("CBKNavCommKX155Radio", makeTag("kx15"), nullptr,
                                                   &CNavRadio::classRecord, 0);

namespace {

constexpr double kKx155Pi = 3.14159265358979323846;
constexpr double kKx155RadiansPerDegree = kKx155Pi / 180.0;
constexpr double kKx155FeetPerMile = 6076.0;
constexpr double kKx155LocalizerFlagRange = 18.0 * kKx155FeetPerMile;
constexpr double kKx155ChannelIdleSeconds = 3.0;
constexpr double kKx155BlinkSeconds = 0.5;

// A knob's result in MHz as an exact kilohertz value: the double of a step sum would truncate
// 118.975 to 118.974.
CFreq kx155Frequency(double mhz) {
    // 118.975 MHz becomes 118975 kHz, split into whole 118 and fraction 975. Zero or a negative
    // value gives a default CFreq, which also keeps the unsigned casts below in range.
    const long long kHz = std::llround(mhz * 1000.0);
    CFreq frequency;
    if (kHz <= 0) return frequency;
    frequency.whole = static_cast<std::uint32_t>(kHz / 1000);
    frequency.fraction = static_cast<std::uint32_t>(kHz % 1000);
    return frequency;
}

CFreq kx155BandEdge(double mhz) { return kx155Frequency(mhz); }

}  // namespace

CBKNavCommKX155Radio::CBKNavCommKX155Radio() : CBKNavCommKX155Radio(nullptr) {}

// resetHead runs after the base constructor, so the kind bits, ranges and update period set there
// are the ones that stay.
CBKNavCommKX155Radio::CBKNavCommKX155Radio(CVehicle* owner) : CNavRadio(owner, makeTag("kx15")) { resetHead(); }

void CBKNavCommKX155Radio::classSignature(char (&out)[5]) const { std::memcpy(out, "kx15", 5); }

void CBKNavCommKX155Radio::reset() {
    CRadio::reset();
    resetHead();
}

void CBKNavCommKX155Radio::resetHead() {
    levelA_ = levelB_ = levelD_ = 100;
    levelC_ = 255;
    // The head starts as if power had been seen: if it is off at the first poll, that poll takes
    // the power-down path, and if it is on, no power-up retune happens.
    kxFlags_ = kPoweredSeen;
    comStep50_ = 0.05;
    comStep25_ = 0.025;
    navStep_ = 0.05;
    blinkTimer_ = 0.0;
    blinkPhase_ = 0;
    spacing25_ = 1;
    spacing50_ = 0;
    toggle1_ = toggle2_ = 0;
    channelMode_ = kCommFrequencies;
    navMode_ = kNavStandby;
    obsSetting_ = 0;
    kindBits_ = radiokind::kCom | radiokind::kNav;
    updatePeriod_ = 0.5f;
    comLow_ = kx155BandEdge(118.0);
    comHigh_ = kx155BandEdge(136.975);
    navLow_ = kx155BandEdge(108.0);
    navHigh_ = kx155BandEdge(117.95);
    // The overall range runs from the lowest NAV to the highest COM frequency, 108.0 to 136.975;
    // the two bands inside it keep their own limits.
    lowRange_ = navLow_;
    highRange_ = comHigh_;
    // The base's own pair stays empty because this head tunes from its COM and NAV arrays; the
    // seek methods fill the standby just for the length of a call.
    activeFrequency_ = standbyFrequency_ = CFreq();
    memoryChannel_ = channelMark_ = 0;
    channelTimer_ = 0.0;
    channelFlags_ = 0;
    comFrequencies_[0] = comFrequencies_[1] = comLow_;
    navFrequencies_[0] = navFrequencies_[1] = navLow_;
    for (CFreq& each : comMemory_) each = comLow_;
}

CBKNavCommKX155Radio* CBKNavCommKX155Radio::clone() const {
    auto* copy = new CBKNavCommKX155Radio(ownerVehicle());
    copy->copyFrom(*this);
    return copy;
}

void CBKNavCommKX155Radio::copyFrom(const CBKNavCommKX155Radio& head) {
    assign(head);
    // The slots are copied directly and not through the setters, so these copies look up no
    // station and send no message.
    std::copy(std::begin(head.comFrequencies_), std::end(head.comFrequencies_), std::begin(comFrequencies_));
    std::copy(std::begin(head.navFrequencies_), std::end(head.navFrequencies_), std::begin(navFrequencies_));
    std::copy(std::begin(head.comMemory_), std::end(head.comMemory_), std::begin(comMemory_));
    spacing25_ = head.spacing25_;
    spacing50_ = head.spacing50_;
    toggle1_ = head.toggle1_;
    toggle2_ = head.toggle2_;
    channelMode_ = head.channelMode_;
    navMode_ = head.navMode_;
    levelA_ = head.levelA_;
    levelB_ = head.levelB_;
    levelC_ = head.levelC_;
    levelD_ = head.levelD_;
}

// ---- frequencies ----

int CBKNavCommKX155Radio::setFrequencyChecked(const CFreq& frequency, int which) {
    // The COM band is tried first, then the NAV band: with the normal limits 121.5 goes to a COM
    // slot and 110.5 to a NAV slot. A frequency in neither band returns 0 and changes nothing.
    if (inComBand(frequency)) {
        setComFrequency(frequency, which, -1);
        return 1;
    }
    if (inNavBand(frequency)) {
        setNavFrequency(frequency, which);
        return 1;
    }
    return 0;
}

CFreq CBKNavCommKX155Radio::frequencyOfKind(std::uint32_t mask, int which) const {
    if (!isKind(mask)) return CFreq();
    if (mask & radiokind::kCom) return comFrequency(which, -1);
    if (mask & radiokind::kNav) return navFrequency(which);
    return CFreq();
}

void CBKNavCommKX155Radio::publishTune() { broadcast(makeTag("tune"), kindBits_, this); }

// Tunes a NAV slot; an out-of-band frequency or an unknown slot is ignored. The standby slot is
// only stored. The active slot drops the old stations, looks up a new one and keeps it only if it
// can be received at the owner's position. The tune message goes out even when no station was
// found.
void CBKNavCommKX155Radio::setNavFrequency(const CFreq& frequency, int which) {
    if (!inNavBand(frequency)) return;
    if (which == 1) {
        navFrequencies_[1] = frequency;
        return;
    }
    if (which != 0) return;
    // Compared before the store, or the two would be equal every time. The same frequency with a
    // station is left alone; without one the search runs again.
    const bool unchanged = navFrequencies_[0] == frequency;
    navFrequencies_[0] = frequency;
    if (unchanged && tunedStation_) return;
    releaseStations();
    const CVehicle* owner = ownerVehicle();
    CBasicNavaid* found = owner ? findNavStation(navFrequencies_[0]) : nullptr;
    // The lookup hands over a reference, so a station that is out of reach has to be released
    // here.
    if (found && !found->receive(navFrequencies_[0], owner->position())) {
        found->release();
        found = nullptr;
    }
    if (found) {
        tunedStation_ = found;
        // The record came from the manager's loaded list, so it is registered there already.
        if (std::strcmp(found->kindTag, "nils") == 0) {
            // The kind tag makes the cast valid. An ILS is held twice, as tunedStation_ and as
            // tunedILS_, and each holder needs its own reference.
            auto* ils = static_cast<CILS*>(found);
            tunedILS_ = ils->retain();
            ilsLocalizer_ = findILSComponents(*ils);
        }
    }
    publishTune();
}

CFreq CBKNavCommKX155Radio::navFrequency(int which) const {
    return which == 0 || which == 1 ? navFrequencies_[which] : CFreq();
}

void CBKNavCommKX155Radio::navFrequencyText(int which, StringSB& out) const {
    headFrequencyText(navFrequency(which), testMode_ != 0, out);
}

int CBKNavCommKX155Radio::navSetFrequency(const CFreq& frequency, int which) {
    if (!inNavBand(frequency) || (which != 0 && which != 1)) return 0;
    setNavFrequency(frequency, which);
    return 1;
}

int CBKNavCommKX155Radio::tuneActive(const CFreq& frequency, CBasicNavaid*& station) {
    setNavFrequency(frequency, 0);
    station = tunedStation_;
    return station ? static_cast<int>(frequency.whole) : 0;
}

CFreq CBKNavCommKX155Radio::standbySeekUp(double step) {
    // The base seek is given the NAV standby through standbyFrequency_, which is emptied again
    // afterwards.
    standbyFrequency_ = navFrequencies_[1];
    CNavRadio::standbySeekUp(step);
    standbyFrequency_ = CFreq();
    return navFrequencies_[1];
}

CFreq CBKNavCommKX155Radio::standbySeekDown(double step) {
    standbyFrequency_ = navFrequencies_[1];
    CNavRadio::standbySeekDown(step);
    standbyFrequency_ = CFreq();
    return navFrequencies_[1];
}

void CBKNavCommKX155Radio::turnStandbyDigit(int position, bool up) {
    CFreq standby = navFrequencies_[1];
    // The digit is turned on a copy, so a result that the setter refuses leaves the standby as it
    // was.
    turnDigitInRange(standby, position, up);
    setNavFrequency(standby, 1);
}

void CBKNavCommKX155Radio::stepNavWhole(int which, bool up) {
    setNavFrequency(kx155Frequency(wholeKnobStep(navFrequency(which).toMHz(), up, 108.0, 117.0, 117.95)), which);
}

void CBKNavCommKX155Radio::stepNavFraction(int which, bool up) {
    const double mhz = navFrequency(which).toMHz();
    setNavFrequency(kx155Frequency(up ? fractionStepUp(mhz, navStep_) : fractionStepDown(mhz, navStep_)), which);
}

void CBKNavCommKX155Radio::setComFrequencyAt(const CFreq& frequency, CComm* atcStation, int which, int index) {
    if (!inComBand(frequency)) return;
    // Slot 2 is the COM memory: a negative index means the current channel, and wrapChannel is
    // applied before the array is indexed. Other slots give null and are ignored.
    CFreq* stored = which == 0   ? &comFrequencies_[0]
                    : which == 1 ? &comFrequencies_[1]
                    : which == 2 ? &comMemory_[wrapChannel(index < 0 ? memoryChannel_ : index)]
                                 : nullptr;
    if (!stored) return;
    const bool unchanged = *stored == frequency;
    *stored = frequency;
    // Standby and memory are only stored. The active slot returns early only if the frequency is
    // the same and both the station and its subscription are in place; otherwise even a repeated
    // call tunes again.
    if (which != 0 || (unchanged && atcStation_ && atcSubscription_)) return;
    tuneATC(comFrequencies_[0], atcStation);
    publishTune();
}

CFreq CBKNavCommKX155Radio::comFrequency(int which, int index) const {
    if (which == 0 || which == 1) return comFrequencies_[which];
    if (which == 2) return comMemory_[wrapChannel(index < 0 ? memoryChannel_ : index)];
    return CFreq();
}

void CBKNavCommKX155Radio::comFrequencyText(int which, int index, StringSB& out) const {
    headFrequencyText(comFrequency(which, index), testMode_ != 0, out);
}

int CBKNavCommKX155Radio::commTune(const CFreq& frequency, int which, int) {
    if (!inComBand(frequency)) return 0;
    setComFrequency(frequency, which, -1);
    return 1;
}

void CBKNavCommKX155Radio::stepComWhole(int which, bool up) {
    setComFrequency(kx155Frequency(wholeKnobStep(comFrequency(which, -1).toMHz(), up, 118.0, 136.0, 136.975)),
                    which, -1);
}

void CBKNavCommKX155Radio::stepComFraction(int which, bool up) {
    const double step = spacing25_ ? comStep25_ : comStep50_;
    const double mhz = comFrequency(which, -1).toMHz();
    setComFrequency(kx155Frequency(up ? fractionStepUp(mhz, step) : fractionStepDown(mhz, step)), which, -1);
}

void CBKNavCommKX155Radio::openRange() {
    CRadio::openRange();
    comLow_.setMHz(0.0);
    navLow_.setMHz(0.0);
    comHigh_.setMHz(999999.0);
    navHigh_.setMHz(999999.0);
}

// ---- the switches and knobs ----

void CBKNavCommKX155Radio::setObsDigits(int hundreds, int tens, int units) {
    // From a setting of 0 to 359 the digit steps below stay inside the range by themselves; the
    // clamp catches other digits, so 3, 9, 5 gives 359.
    obsSetting_ = std::clamp(hundreds * 100 + tens * 10 + units, 0, 359);
}

void CBKNavCommKX155Radio::obsHundredsUp() {
    const int h = obsSetting_ / 100, t = obsSetting_ / 10 % 10, u = obsSetting_ % 10;
    // The digit wraps without a carry. From 2 it goes to 3 only if the tens allow it: 250 becomes
    // 350, but 260 becomes 60.
    setObsDigits(h == 3 || (h == 2 && t > 5) ? 0 : h + 1, t, u);
}

void CBKNavCommKX155Radio::obsTensUp() {
    const int h = obsSetting_ / 100, t = obsSetting_ / 10 % 10, u = obsSetting_ % 10;
    // Tens stop at 5 when the hundreds are 3: 350 becomes 300, while 290 becomes 200.
    setObsDigits(h, t > 8 || (t > 4 && h == 3) ? 0 : t + 1, u);
}

void CBKNavCommKX155Radio::obsUnitsUp() {
    const int h = obsSetting_ / 100, t = obsSetting_ / 10 % 10, u = obsSetting_ % 10;
    setObsDigits(h, t, u >= 9 ? 0 : u + 1);
}

void CBKNavCommKX155Radio::obsHundredsDown() {
    const int h = obsSetting_ / 100, t = obsSetting_ / 10 % 10, u = obsSetting_ % 10;
    // Going down from 0 picks the highest hundreds digit that the tens allow: 50 becomes 350 and
    // 60 becomes 260.
    setObsDigits(h == 0 ? (t < 6 ? 3 : 2) : h - 1, t, u);
}

void CBKNavCommKX155Radio::obsTensDown() {
    const int h = obsSetting_ / 100, t = obsSetting_ / 10 % 10, u = obsSetting_ % 10;
    // 300 becomes 350 and 200 becomes 290.
    setObsDigits(h, t == 0 ? (h == 3 ? 5 : 9) : t - 1, u);
}

void CBKNavCommKX155Radio::obsUnitsDown() {
    const int h = obsSetting_ / 100, t = obsSetting_ / 10 % 10, u = obsSetting_ % 10;
    setObsDigits(h, t, u == 0 ? 9 : u - 1);
}

void CBKNavCommKX155Radio::stepTimer(bool minutes, int step) {
    std::int32_t& part = minutes ? navTimer_.minute : navTimer_.second;
    // Each part is clamped by itself with no carry, so 59 seconds plus 1 stays 59. Setting a part
    // also turns the timer into a countdown.
    part = std::clamp(part + step, 0, 59);
    navTimer_.ms = 0;
    kxFlags_ |= kTimerCountsDown;
}

void CBKNavCommKX155Radio::stepLevel(std::int32_t& level, int step) { level = std::clamp(level + step, 0, 100); }

void CBKNavCommKX155Radio::comFlipFlop() {
    switch (channelMode_) {
        case kCommFrequencies: {
            // With the standby hidden, the first press only brings it back; the swap takes a
            // second press.
            if (kxFlags_ & kCommStandbyHidden) {
                kxFlags_ &= ~kCommStandbyHidden;
                return;
            }
            // The standby slot is written directly, but the active one goes through the setter so
            // that the station is tuned. Until then slot 0 must keep its old value, or the setter
            // would see no change.
            const CFreq oldStandby = comFrequencies_[1];
            comFrequencies_[1] = comFrequencies_[0];
            setComFrequency(oldStandby, 0, -1);
            return;
        }
        case kCommChannel:
            comFrequencies_[1] = comFrequencies_[0];
            setComFrequency(comMemory_[wrapChannel(memoryChannel_)], 0, -1);
            channelMode_ = kCommFrequencies;
            return;
        case kCommProgramming:
            channelFlags_ = (channelFlags_ & kChannelField) ? kFrequencyField : kChannelField;
            return;
        default:
            return;
    }
}

void CBKNavCommKX155Radio::navFlipFlop() {
    // During timer set-up the press only ends the set-up, and the frequencies stay put.
    if (kxFlags_ & kTimerSetUp) {
        kxFlags_ &= ~kTimerSetUp;
        return;
    }
    const CFreq oldStandby = navFrequencies_[1];
    navFrequencies_[1] = navFrequencies_[0];
    setNavFrequency(oldStandby, 0);
}

void CBKNavCommKX155Radio::channelButton() {
    // Marking the current channel arms the idle timeout in poll, which goes back to the
    // frequencies after 3 seconds unless a channel is turned. A press in any mode other than
    // kCommFrequencies leads back to that mode.
    channelFlags_ = kChannelField;
    channelMark_ = memoryChannel_;
    kxFlags_ &= ~kCommStandbyHidden;
    channelTimer_ = 0.0;
    channelMode_ = channelMode_ == kCommFrequencies ? kCommChannel : kCommFrequencies;
}

void CBKNavCommKX155Radio::navModeButton() {
    navMode_ = navMode_ >= kNavTimer ? kNavStandby : navMode_ + 1;
    kxFlags_ &= ~kTimerSetUp;
}

void CBKNavCommKX155Radio::holdNav() {
    // The set-up flag is set in every mode, but only in timer mode is the timer zeroed and made to
    // count up; runNavTimer then holds it until the flag is cleared or the mode changes.
    kxFlags_ |= kTimerSetUp;
    if (navMode_ != kNavTimer) return;
    navTimer_.setTime(0, 0, 0, 0);
    kxFlags_ &= ~kTimerCountsDown;
}

void CBKNavCommKX155Radio::channelUp() {
    memoryChannel_ = memoryChannel_ >= kChannelCount - 1 ? 0 : memoryChannel_ + 1;
    // -1 matches no channel, so the idle return in poll is off once the pilot has turned to
    // another channel.
    channelMark_ = -1;
}

void CBKNavCommKX155Radio::channelDown() {
    memoryChannel_ = memoryChannel_ <= 0 ? kChannelCount - 1 : memoryChannel_ - 1;
    channelMark_ = -1;
}

// ---- the ILS ----

bool CBKNavCommKX155Radio::localizerDeviation(double& deviation, int& flag) const {
    flag = 0;
    const CVehicle* owner = ownerVehicle();
    if (!tunedILS_ || !owner) {
        deviation = 0.0;
        return false;
    }
    const SPolar p = owner->position().polarTo(tunedILS_->position);
    // Course minus bearing to the station, wrapped to the short way round: course 5 with a bearing
    // of 355 gives 10, not -350.
    deviation = wrap180(tunedILS_->localizerCourse - wrap360(p.heading / kKx155RadiansPerDegree));
    // Within 18 miles (109368 feet) the flag is 1 if the bearing is within 90 degrees of the
    // course and 2 beyond that. Farther out it stays 0 and the result is false, though deviation
    // is still filled in.
    if (p.radius < kKx155LocalizerFlagRange) flag = std::fabs(deviation) > 90.0 ? 2 : 1;
    return flag != 0;
}

bool CBKNavCommKX155Radio::glideSlopeDeviation(double& deviation, int& flag) const {
    flag = 0;
    int localizerFlag = 0;
    double localizer = 0.0;
    localizerDeviation(localizer, localizerFlag);
    const CVehicle* owner = ownerVehicle();
    if (!tunedILS_ || !glideSlope_ || !owner) {
        deviation = 0.0;
        return false;
    }
    const double course = tunedILS_->localizerCourse * kKx155RadiansPerDegree;
    const double variation = tunedILS_->magneticVariation * kKx155RadiansPerDegree;
    const SPolar p = owner->position().polarTo(tunedILS_->position);
    const double a = wrapPi(course - p.heading + variation);
    const int side = std::fabs(a) > kKx155Pi / 2.0 ? 2 : 1;
    const SPolar p2 = owner->position().polarTo(glideSlope_->position);
    const double a2 = wrapPi(course - p2.heading + variation);
    // The glide slope counts only with a localizer flag and while its station lies within 90
    // degrees of the course. With a 3.0 degree slope, a pitch of 3.5 gives 0.5 and sets the flag,
    // while 4.0 gives 1.0, beyond the 0.7 limit, and leaves it 0.
    if (localizerFlag != 0 && std::fabs(a2) < kKx155Pi / 2.0) {
        deviation = wrapPi(p2.pitch - glideSlope_->glideSlopeAngle * kKx155RadiansPerDegree) / kKx155RadiansPerDegree;
        if (std::fabs(deviation) <= 0.7) flag = side;
    }
    return true;
}

// ---- looking the stations up again ----

void CBKNavCommKX155Radio::comReSearch() {
    const CVehicle* owner = ownerVehicle();
    // Without a station the frequency is tuned again; a center station is moved to the owner's
    // position and so stays in reach; another station is released once out of range, and a later
    // search can then look for a new one.
    if (!atcStation_) {
        setComFrequency(comFrequencies_[0], 0, -1);
    } else if (owner && (atcStation_->flags & CComm::kCenter)) {
        copyPosition(atcStation_->position, owner->position());
    } else if (owner && !atcStation_->isWithinRange(owner->position())) {
        releaseATCStation();
    }
    if (owner) comSearchPosition_ = owner->position();
}

bool CBKNavCommKX155Radio::navReSearch() {
    const CVehicle* owner = ownerVehicle();
    bool keep = false;
    // The station is kept if it is still received and the lookup finds nothing different: no
    // result, the same object, or another object with the same key, type and frequency.
    if (tunedStation_ && owner && tunedStation_->receive(navFrequencies_[0], owner->position())) {
        CBasicNavaid* nearest = findNavStation(navFrequencies_[0]);
        keep = !nearest || nearest == tunedStation_ ||
               (std::strcmp(nearest->key.text(), tunedStation_->key.text()) == 0 &&
                nearest->type == tunedStation_->type && nearest->frequency == tunedStation_->frequency);
        if (nearest) nearest->release();
    }
    if (!keep) {
        // Must come before the setter, which returns early while the frequency is unchanged and a
        // station is still held.
        releaseStations();
        const CFreq again = navFrequencies_[0];
        setNavFrequency(again, 0);
    }
    if (owner) navSearchPosition_ = owner->position();
    return tunedStation_ != nullptr;
}

bool CBKNavCommKX155Radio::ownerMovedFrom(const SPosition& from) const {
    const CVehicle* owner = ownerVehicle();
    if (!owner) return false;
    const SVector d = subtractPosition(owner->position(), from);
    return d.x * d.x + d.y * d.y + d.z * d.z > kReSearchDistanceSquared;
}

// ---- the update ----

void CBKNavCommKX155Radio::runNavTimer(float elapsed) {
    if ((navMode_ == kNavTimer && (kxFlags_ & kTimerSetUp)) || !isPowered()) return;
    SDuration step;
    // 1.25 s splits into 1 second and 250 ms; a remainder under a millisecond is dropped.
    step.seconds = static_cast<std::int32_t>(elapsed);
    step.ms = static_cast<std::int32_t>((elapsed - static_cast<float>(step.seconds)) * 1000.0f);
    if (!(kxFlags_ & kTimerCountsDown)) {
        navTimer_.addDuration(step);
        return;
    }
    // Going below zero borrows from the hour, so a changed hour is taken as the sign that the
    // countdown has run out.
    const std::int32_t hoursBefore = navTimer_.hour;
    navTimer_.subtractDuration(step);
    if (navTimer_.hour != hoursBefore) {
        // Past zero: from here it counts up.
        navTimer_.setTime(0, 0, 0, 0);
        kxFlags_ &= ~kTimerCountsDown;
    }
}

void CBKNavCommKX155Radio::poll(float& elapsed) {
    CRadio::poll(elapsed);  // the receiver's mile recheck is replaced by both searches below
    // Only a change of power acts here, with kPoweredSeen holding the last state. Both directions
    // zero the timer; power-up tunes ATC again if a station is known, and power-down ends the
    // tuning.
    if (isPowered() && !(kxFlags_ & kPoweredSeen)) {
        if (atcStation_) tuneATC(comFrequencies_[0], nullptr);
        kxFlags_ |= kPoweredSeen;
        navTimer_.setTime(0, 0, 0, 0);
    } else if (!isPowered() && (kxFlags_ & kPoweredSeen)) {
        untuneATC();
        kxFlags_ &= ~kPoweredSeen;
        navTimer_.setTime(0, 0, 0, 0);
    }
    runNavTimer(elapsed);
    if (channelMode_ == kCommChannel) {
        channelTimer_ += elapsed;
        // True only until channelUp or channelDown clears the mark; channelButton starts the time
        // at 0.
        if (memoryChannel_ == channelMark_ && channelTimer_ > kKx155ChannelIdleSeconds) {
            channelTimer_ = 0.0;
            channelMode_ = kCommFrequencies;
        }
    }
    blinkTimer_ += elapsed;
    if (blinkTimer_ > kKx155BlinkSeconds) {
        blinkTimer_ = 0.0;
        blinkPhase_ ^= 1;
    }
    if (ownerMovedFrom(comSearchPosition_)) comReSearch();
    if (ownerMovedFrom(navSearchPosition_)) navReSearch();
}

void CBKNavCommKX155Radio::prepareMessages() {
    const CFreq com = comFrequencies_[0];
    const CFreq nav = navFrequencies_[0];
    CRadio::prepareMessages();
    // The active slots are emptied so that the setters see a change and tune even though the
    // frequency is the one already loaded.
    navFrequencies_[0] = CFreq();
    comFrequencies_[0] = navFrequencies_[0];
    setComFrequency(com, 0, -1);
    setNavFrequency(nav, 0);
    comReSearch();
    navReSearch();
    // With the default positions, the next poll searches again for an owner that is far enough
    // from them.
    comSearchPosition_ = SPosition();
    navSearchPosition_ = SPosition();
}

// ---- the audio panel and ATC ----

void CBKNavCommKX155Radio::audioSelectionChanged(int selected, float) {
    if (!selected) {
        untuneATC();
        return;
    }
    // Selecting the head tunes again only if power was seen, a station is known and its
    // subscription is missing, so repeated selections do nothing more.
    if ((kxFlags_ & kPoweredSeen) && atcStation_ && !atcSubscription_) tuneATC(comFrequencies_[0], nullptr);
}

bool CBKNavCommKX155Radio::isListening(const CFreq& frequency, float& volume) const {
    volume = 0.0f;
    const bool com = frequency == comFrequencies_[0];
    const bool nav = frequency == navFrequencies_[0];
    if (!com && !nav) return false;
    const auto* panel =
        dynamic_cast<const CAudioPanelRadio*>(findRadioByKind(ownerVehicle(), radiokind::kAudioPanel, 1));
    // When both active frequencies match, the COM light decides. Without an audio panel the answer
    // is no.
    if (!panel || !(com ? panel->comLight(unitNumber()) : panel->navLight(unitNumber()))) return false;
    volume = 1.0f;
    return isPowered();
}

// ---- messages ----

int CBKNavCommKX155Radio::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Takes only get and set messages addressed to this unit; others go to the base, as does an
    // unknown data tag further down.
    if ((id != kMessageGetData && id != kMessageSetData) || message.group != unitId() ||
        !message.matchAddressPart(kAddressHardware, hardware_) ||
        !message.matchAddressPart(kAddressUnit, unitNumber()))
        return CRadio::receiveMessage(id, group, message);
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData) {
        switch (dataTag) {
            case makeTag("comA"):
                message.replyDouble(this, comFrequencies_[0].toMHz());
                return 1;
            case makeTag("comS"):
                message.replyDouble(this, comFrequencies_[1].toMHz());
                return 1;
            case makeTag("navA"):
                message.replyDouble(this, navFrequencies_[0].toMHz());
                return 1;
            case makeTag("navS"):
                message.replyDouble(this, navFrequencies_[1].toMHz());
                return 1;
            case makeTag("navd"):
                message.setVoidPointer(this, tunedStation_);
                return 1;
            case makeTag("obs_"):
                message.replyInt(this, obsSetting_);
                return 1;
            default:
                return CRadio::receiveMessage(id, group, message);
        }
    }
    auto setFromValue = [&](CFreq& frequency) {
        double mhz = 0.0;
        message.getDoubleValue(mhz);
        frequency.setMHz(mhz);
        message.replyDouble(this, frequency.toMHz());
    };
    // The replies read the slot after the step, so the sender gets the frequency the head really
    // holds.
    auto replyCom = [&](int which) { message.replyDouble(this, comFrequencies_[which].toMHz()); };
    auto replyNav = [&](int which) { message.replyDouble(this, navFrequencies_[which].toMHz()); };
    std::int32_t value = 0;
    switch (dataTag) {
        case makeTag("comA"):
            setFromValue(comFrequencies_[0]);
            break;
        case makeTag("comS"):
            setFromValue(comFrequencies_[1]);
            break;
        case makeTag("navA"):
            setFromValue(navFrequencies_[0]);
            break;
        case makeTag("navS"):
            setFromValue(navFrequencies_[1]);
            break;
        case makeTag("caw+"):
        case makeTag("csw+"): {
            const int which = dataTag == makeTag("caw+") ? 0 : 1;
            comWholeUp(which);
            replyCom(which);
            break;
        }
        case makeTag("caf+"):
        case makeTag("csf+"): {
            const int which = dataTag == makeTag("caf+") ? 0 : 1;
            comFractionUp(which);
            replyCom(which);
            break;
        }
        case makeTag("naw+"):
        case makeTag("nsw+"): {
            const int which = dataTag == makeTag("naw+") ? 0 : 1;
            navWholeUp(which);
            replyNav(which);
            break;
        }
        case makeTag("naf+"):
        case makeTag("nsf+"): {
            const int which = dataTag == makeTag("naf+") ? 0 : 1;
            navFractionUp(which);
            replyNav(which);
            break;
        }
        case makeTag("incr"):
            obsUp();
            message.replyInt(this, obsSetting_);
            break;
        case makeTag("decr"):
            obsDown();
            message.replyInt(this, obsSetting_);
            break;
        case makeTag("obs_"):
            message.getIntConverted(value);
            setObsSetting(value);
            message.replyInt(this, obsSetting_);
            break;
        case makeTag("25Kz"):
            message.getIntConverted(value);
            spacing25_ = value;
            message.replyInt(this, spacing25_);
            break;
        case makeTag("50Kz"):
            message.getIntConverted(value);
            spacing50_ = value;
            message.replyInt(this, spacing50_);
            break;
        default:
            return CRadio::receiveMessage(id, group, message);
    }
    message.setResponder(this);
    return 1;
}

// ---- streams ----

int CBKNavCommKX155Radio::handleTag(const char* tagText, CStream& stream) {
    double mhz = 0.0;
    std::int32_t value = 0;
    // A damaged file's frequency (out of its band, not a number) keeps the reset one.
    auto readCom = [&](CFreq& into) {
        // The value is read before it is judged, so the stream moves on even when it is refused. A
        // value that is not finite is replaced by 0 before the conversion and then refused by the
        // test.
        stream.readDouble(mhz);
        const CComFreq read(std::isfinite(mhz) ? mhz : 0.0);
        if (std::isfinite(mhz) && inComBand(read)) into = read;
    };
    auto readNav = [&](CFreq& into) {
        stream.readDouble(mhz);
        const CNavFreq read(std::isfinite(mhz) ? mhz : 0.0);
        if (std::isfinite(mhz) && inNavBand(read)) into = read;
    };
    switch (makeTag(tagText)) {
        case makeTag("coma"):
            // The slots are stored without tuning; prepareMessages does that later from the values
            // read here.
            readCom(comFrequencies_[0]);
            return kHandled;
        case makeTag("coms"):
            readCom(comFrequencies_[1]);
            return kHandled;
        case makeTag("nava"):
            readNav(navFrequencies_[0]);
            return kHandled;
        case makeTag("navs"):
            readNav(navFrequencies_[1]);
            return kHandled;
        case makeTag("comm"):
            // One value per channel, as writeBody writes them; a refused one leaves its channel as
            // it was.
            for (CFreq& channel : comMemory_) readCom(channel);
            return kHandled;
        case makeTag("csti"):
            stream.readDouble(comStep50_);
            return kHandled;
        case makeTag("csto"):
            stream.readDouble(comStep25_);
            return kHandled;
        case makeTag("nstp"):
            stream.readDouble(navStep_);
            return kHandled;
        case makeTag("cmod"):
            stream.readInt(channelMode_);
            return kHandled;
        case makeTag("nmod"):
            stream.readInt(navMode_);
            return kHandled;
        case makeTag("nobs"):
            stream.readInt(value);
            setObsSetting(value);
            return kHandled;
        case makeTag("ntim"): {
            CQelTime read;
            stream.readTime(read);
            // The timer shows hours, minutes and seconds; anything else is no timer.
            const bool sane = read.hour >= 0 && read.hour < 100 && read.minute >= 0 && read.minute < 60 &&
                              read.second >= 0 && read.second < 60 && read.ms >= 0 && read.ms < 1000;
            // One bad part clears the whole time: a minute of 75 gives 0:00:00, not a partly kept
            // reading.
            navTimer_.setTime(sane ? read.hour : 0, sane ? read.minute : 0, sane ? read.second : 0,
                              sane ? read.ms : 0);
            return kHandled;
        }
        default:
            return CRadio::handleTag(tagText, stream);
    }
}

void CBKNavCommKX155Radio::writeBody(CStream& stream) {
    CRadio::writeBody(stream);
    // The head's own tags go only to a "levl" caller; other callers get the base part alone.
    if (!stream.callerIs("levl")) return;
    stream.writeTag("coma", "---- COM active freq ----");
    stream.writeDouble(comFrequencies_[0].toMHz());
    stream.writeTag("coms", "---- COM standby freq ----");
    stream.writeDouble(comFrequencies_[1].toMHz());
    stream.writeTag("nava", "---- NAV active freq ----");
    stream.writeDouble(navFrequencies_[0].toMHz());
    stream.writeTag("navs", "---- NAV standby freq ----");
    stream.writeDouble(navFrequencies_[1].toMHz());
    // The memory goes out whole or not at all, because the reader expects a value for each
    // channel.
    if (std::any_of(std::begin(comMemory_), std::end(comMemory_), [](const CFreq& f) { return f.isInRange(); })) {
        stream.writeTag("comm", "---- COM memory ----");
        for (const CFreq& channel : comMemory_) stream.writeDouble(channel.toMHz());
    }
    stream.writeTag("nobs", "---- NAV OBS ----");
    stream.writeInt(obsSetting_);
    stream.writeTag("nmod", "---- NAV mode ----");
    stream.writeInt(navMode_);
    stream.writeTag("cmod", "---- COM channel mode ----");
    stream.writeInt(channelMode_);
    stream.writeTag("ntim", "---- NAV timer ----");
    stream.writeTime(navTimer_);
}
