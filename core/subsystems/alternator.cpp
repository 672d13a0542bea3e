/*
 * Turns engine speed into an on or off state, low and high warnings, and a share of the electrical
 * load. On each poll the driving value is compared with the regulated range, the two announcers
 * are updated and the state is corrected if needed. Load sharing is separate: sources are first
 * counted, which also clears their old shares, and are then asked in turn to take part of the
 * demand. The generator reuses all of this with its own range and driving value.
 */
#include "core/subsystems/alternator.h"

#include "core/base/stream.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "support/clone.h"
#include "support/tag.h"

const SClassInfo CAlternator::classRecord("CAlternator", makeTag("natr"), &newObjectAs<CSubsystem, CAlternator>,
                                          &CEngineSubsystem::classRecord, 0);
const SClassInfo CGenerator::classRecord("CGenerator", makeTag("genr"), &newObjectAs<CSubsystem, CGenerator>,
                                         &CEngineSubsystem::classRecord, 0);

CAlternator::CAlternator(std::uint32_t classTag) : CEngineSubsystem(classTag) { hardware_ = hardware::ALTERNATOR; }

// Copy construction runs through this operator as well, so a new field left out here would keep
// its default in every copy.
CAlternator& CAlternator::operator=(const CAlternator& other) {
    if (&other == this) return *this;
    CEngineSubsystem::operator=(other);
    lowRpm_ = other.lowRpm_;
    highRpm_ = other.highRpm_;
    maxCurrent_ = other.maxCurrent_;
    lowAnnouncer_ = other.lowAnnouncer_;
    highAnnouncer_ = other.highAnnouncer_;
    return *this;
}

CAlternator* CAlternator::clone() const { return cloneOf(*this); }

void CAlternator::setMaxCurrent(float amps) { maxCurrent_ = amps < 0.0f ? 0.0f : amps; }

void CAlternator::setRegulatedRange(float low, float high) {
    lowRpm_ = low < 0.0f ? 0.0f : low;
    // The upper limit is compared with the already corrected lower one: 2000 and 1500 give 2000
    // and 2000, while -5 and 100 give 0 and 100.
    highRpm_ = high > lowRpm_ ? high : lowRpm_;
}

int CAlternator::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("loRg"):
            stream.readFloat(lowRpm_);
            return kHandled;
        case makeTag("hiRg"):
            stream.readFloat(highRpm_);
            return kHandled;
        case makeTag("mxld"):
            stream.readFloat(maxCurrent_);
            return kHandled;
        default:
            return CEngineSubsystem::handleTag(tagText, stream);
    }
}

void CAlternator::writeBody(CStream& stream) {
    CEngineSubsystem::writeBody(stream);
    if (makeTag(stream.getTag()) != makeTag("sveh")) return;
    if (maxCurrent_ != 0.0f) {
        stream.writeTag("mxld", "-- Max Current Supply (amps) --");
        stream.writeFloat(maxCurrent_);
    }
    // The range is tested against itself and zero, not against the defaults, so an untouched
    // alternator still writes 2700 and 950.
    if (highRpm_ != lowRpm_) {
        stream.writeTag("hiRg", "-- greatest RPM that can be regulated --");
        stream.writeFloat(highRpm_);
    }
    if (lowRpm_ != 0.0f) {
        stream.writeTag("loRg", "-- lowest RPM that can be regulated --");
        stream.writeFloat(lowRpm_);
    }
}

void CAlternator::prepareMessages() {
    CEngineSubsystem::prepareMessages();
    // Generators and alternators announce under tags that differ in letter case, so listeners must
    // ask for the exact spelling.
    const bool generator = classTag_ == makeTag("genr");
    lowAnnouncer_.setMessage(makeTag(generator ? "LowV" : "lowV"), messageInfo_);
    highAnnouncer_.setMessage(makeTag(generator ? "MaxV" : "maxV"), messageInfo_);
    listAnnouncer(&lowAnnouncer_);
    listAnnouncer(&highAnnouncer_);
}

double CAlternator::drivingValue() const {
    switch (rpmOption_) {
        case 0:
            return getRpm();
        case 1:
            return getN1();
        case 2:
            return getN2();
        default:
            // An unknown option counts as standing still, which keeps the source off as long as
            // the lower limit is above zero.
            return 0.0;
    }
}

// The state is set only when it disagrees with the range, not every update.
void CAlternator::poll(float&) {
    const double x = drivingValue();
    const std::int32_t low = x < lowRpm_ ? 1 : 0;
    lowAnnouncer_.setValue(low);
    highAnnouncer_.setValue(x > highRpm_ ? 1 : 0);
    // State and low flag disagree when they are equal: off with the value in range, or on with it
    // below. At 950 an idle alternator has state 0 and low 0, so it is switched on. Over-speed
    // only announces; at 2701 the state stays 1.
    if ((state_ != 0 ? 1 : 0) == low) setState(x >= lowRpm_ ? 1 : 0);
}

float CAlternator::totalLoad() {
    load_ = 0.0f;
    return CEngineSubsystem::totalLoad();
}

void CAlternator::countSources(std::int32_t* count, float* capacity) {
    // Cleared before the active test, so a source that was switched off does not keep its last
    // share.
    load_ = 0.0f;
    if (!active_) return;
    ++*count;
    *capacity += maxCurrent_;
}

// Each source takes an even share of what is left, up to what it can still give; the share
// depends on the order in which the sources are asked.
void CAlternator::shareDemand(std::int32_t* count, float* demand) {
    // An inactive source was not counted, so it must leave the count alone too.
    if (!active_) return;
    if (load_ >= maxCurrent_) {
        --*count;
        return;
    }
    // Dividing by the sources still to be asked passes on what a weak one could not take: for 90
    // amps, a first source limited to 30 leaves 60 for the second.
    const float even = *count > 0 ? *demand / static_cast<float>(*count) : *demand;
    const float room = maxCurrent_ - load_;
    const float take = even < room ? even : room;
    load_ += take;
    *demand -= take;
    --*count;
}

CGenerator::CGenerator() : CAlternator(makeTag("genr")) {
    // The base constructor has already stored the alternator's type and RPM limits; these replace
    // them with limits on the N1 scale.
    hardware_ = hardware::GENERATOR;
    lowRpm_ = 40.0f;
    highRpm_ = 100.0f;
}

CGenerator& CGenerator::operator=(const CGenerator& other) {
    CAlternator::operator=(other);
    return *this;
}

CGenerator* CGenerator::clone() const { return cloneOf(*this); }
