/*
 * Moves an engine's controls through value setters, addressed get and set messages, and a poll on
 * each update. Message handling is shared: the common lever checks the address, then asks the
 * concrete class whether the data tag is its own and lets it answer. Description tags climb from
 * the derived class towards the base until one level takes them. The mixture, idle, propeller and
 * primer polls read current state and push the next change to the engine. Mixture levers also
 * share the global autoMixture, which they normalise in place.
 */
#include "core/subsystems/enginecontrol.h"

#include <cmath>

#include "core/base/stream.h"
#include "core/math/filters.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "support/clone.h"
#include "support/tag.h"

// One value serves every mixture lever. It is used as a divisor, so poll tests that it is above
// zero first.
int autoMixture = 15;

// The intermediate levels have a zero tag and no factory; they serve as parents in the class
// chain. The extern declarations in the header give these const objects external linkage.
const SClassInfo kEngineControlRecord("CEngineControl", 0, nullptr, &CEngineSubsystem::classRecord, 0);
const SClassInfo kIdleControlBaseRecord("CIdleControlBase", 0, nullptr, &kEngineControlRecord, 0);
const SClassInfo kEngineAntiIceBaseRecord("CEngineAntiIceBase", 0, nullptr, &kEngineControlRecord, 0);
const SClassInfo kPrimeControlBaseRecord("CPrimeControlBase", 0, nullptr, &kEngineControlRecord, 0);
const SClassInfo kPropellerControlBaseRecord("CPropellerControlBase", 0, nullptr, &kEngineControlRecord, 0);
const SClassInfo kMixtureControlBaseRecord("CMixtureControlBase", 0, nullptr, &kEngineControlRecord, 0);
const SClassInfo kThrottleControlBaseRecord("CThrottleControlBase", 0, nullptr, &kEngineControlRecord, 0);

// The class name is turned into the record's string by the preprocessor, so the two cannot drift
// apart. Each record pairs the tag with the factory that makes that class.
#define ZYL_RECORD(Name, tag, Parent) \
    const SClassInfo Name::classRecord(#Name, makeTag(tag), &newObjectAs<CSubsystem, Name>, &Parent, 0);
ZYL_RECORD(CIdleControl, "IDLE", kIdleControlBaseRecord)
ZYL_RECORD(CEngineAntiIce, "CARB", kEngineAntiIceBaseRecord)
ZYL_RECORD(CPrimeControl, "PRIM", kPrimeControlBaseRecord)
ZYL_RECORD(CPropellerControl, "BLAD", kPropellerControlBaseRecord)
ZYL_RECORD(CMixtureControl, "MIXT", kMixtureControlBaseRecord)
ZYL_RECORD(CThrottleControl, "THRO", kThrottleControlBaseRecord)
#undef ZYL_RECORD

namespace {

// Expects low to be no greater than high.
double clampSetting(double v, double low, double high) { return v < low ? low : (v > high ? high : v); }

}  // namespace

// Maps 1 to 15, 5 to 11 and 25 to 19; values from 11 to 19, zero and negatives stay as they are.
// The results map to themselves, so calling it on every update changes nothing further.
void normaliseAutoMixture() {
    if (autoMixture == 1)
        autoMixture = 15;
    else if (autoMixture >= 2 && autoMixture <= 10)
        autoMixture = 11;
    else if (autoMixture >= 20)
        autoMixture = 19;
}

// ---- the common lever ----

CEngineControl::CEngineControl(std::uint32_t classTag) : CEngineSubsystem(classTag) {
    hardware_ = hardware::OTHER;
    // The class tag doubles as the unit id that receiveMessage compares with the message group.
    unitId_ = classTag;
}

// The concrete classes copy by default construction followed by assignment. A new field must
// therefore be added to the assignment of its class, or a copy keeps the constructor's value.
CEngineControl& CEngineControl::operator=(const CEngineControl& other) {
    if (&other == this) return *this;
    CEngineSubsystem::operator=(other);
    step_ = other.step_;
    autoMode_ = other.autoMode_;
    userLockout_ = other.userLockout_;
    return *this;
}

// "step" is followed by a number, while "auto" and "lock" are bare flags whose presence is the
// whole setting.
int CEngineControl::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("step"):
            stream.readFloat(step_);
            return kHandled;
        case makeTag("auto"):
            autoMode_ = 1;
            return kHandled;
        case makeTag("lock"):
            lockUserOut();
            return kHandled;
        default:
            return CEngineSubsystem::handleTag(tagText, stream);
    }
}

void CEngineControl::writeBody(CStream& stream) {
    CEngineSubsystem::writeBody(stream);
    // The lockout is written only when the caller is "levl"; other callers get the base body
    // alone.
    if (stream.callerIs("levl") && userLockout_) stream.writeTag("lock", "-- Lockout User --");
}

int CEngineControl::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (id != kMessageGetData && id != kMessageSetData) return CEngineSubsystem::receiveMessage(id, group, message);
    // Group, hardware, unit and engine must all match, or the message is left untaken with 0.
    // Levers whose checksUnit is false, such as the idle lever, skip the unit number.
    if (message.group != unitId_ || !message.matchAddressPart(kAddressHardware, hardware_) ||
        (checksUnit() && !message.matchAddressPart(kAddressUnit, unitNumber_)) ||
        !message.matchAddressPart(kAddressEngine, engineNumber_))
        return 0;
    const std::uint32_t dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    const bool set = id == kMessageSetData;
    // The lever's own tag is tried before the common ones, so a lever that owns every tag answers
    // here and goes no further.
    if (ownsDataTag(dataTag)) {
        answerOwn(set, message);
        return 1;
    }
    if (dataTag == makeTag("lock")) {
        if (set) {
            if (message.intValue() != 0)
                lockUserOut();
            else
                releaseUserLockout();
        }
        // A get and a set both end in this reply, so a sender sees the lockout state after its
        // change.
        message.replyInt(this, userLockout_);
        return 1;
    }
    return CEngineSubsystem::receiveMessage(id, group, message);
}

// ---- throttle ----

void CThrottleControlBase::applyThrottle(double v) {
    // An unchanged value is not sent to the engine again. The comparison is exact, and no range is
    // applied here.
    if (getThrottle() != v) setThrottle(v);
}

// The upper-case tag names the unit; the lower-case one in ownsDataTag names the value inside it.
CThrottleControl::CThrottleControl() : CThrottleControlBase(makeTag("THRO")) {}
CThrottleControl* CThrottleControl::clone() const { return cloneOf(*this); }

bool CThrottleControl::ownsDataTag(std::uint32_t dataTag) const { return dataTag == makeTag("thro"); }

// Calls applyThrottle rather than setValue, so a message moves the throttle even while the user is
// locked out. The reply is read back from the engine.
void CThrottleControl::answerOwn(bool set, EventMessage& message) {
    if (set) applyThrottle(message.realValue());
    message.replyDouble(this, getThrottle());
}

// ---- mixture ----

CMixtureControlBase& CMixtureControlBase::operator=(const CMixtureControlBase& other) {
    if (&other == this) return *this;
    CEngineControl::operator=(other);
    // Only the pointer is copied, so both levers then use the same tap. tapFlow_ is left out
    // because drawPrimeFuel sets it afresh.
    fuelTap_ = other.fuelTap_;
    injected_ = other.injected_;
    primeRate_ = other.primeRate_;
    primeFlow_ = other.primeFlow_;
    primeLimit_ = other.primeLimit_;
    return *this;
}

int CMixtureControlBase::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("injd"):
            injected_ = 1;
            return kHandled;
        case makeTag("prmr"):
            stream.readFloat(primeRate_);
            return kHandled;
        case makeTag("prff"):
            stream.readFloat(primeFlow_);
            // The description gives pounds per hour and the code works per second: 36 becomes
            // 0.01.
            primeFlow_ /= 3600.0f;
            return kHandled;
        case makeTag("plim"):
            stream.readFloat(primeLimit_);
            return kHandled;
        default:
            return CEngineControl::handleTag(tagText, stream);
    }
}

// Runs before the first update and again in each poll, so a setting changed in between is taken up
// at the next update.
void CMixtureControlBase::takeAutoSetting() {
    if (autoMixture > 0) autoMode_ = 1;
    normaliseAutoMixture();
}

void CMixtureControlBase::prepareMessages() {
    CEngineControl::prepareMessages();
    takeAutoSetting();
}

void CMixtureControlBase::applyMixture(double v) {
    // Clamping comes before the comparison: a step from 1.0 to 1.05 becomes 1.0 again and sends
    // nothing.
    v = clampSetting(v, 0.0, 1.0);
    if (getMixture() != v) setMixture(v);
}

void CMixtureControlBase::drawPrimeFuel(double flow, double dt) {
    tapFlow_ = 0.0;
    if (!fuelTap_) return;
    // A flow at or below primeLimit_, or a tap without fuel, becomes a request for zero. The tap
    // is still called, so it hears about the zero.
    const double asked = fuelTap_->hasFuel() && flow > primeLimit_ ? flow : 0.0;
    fuelTap_->setFuelFlow(asked, dt);
    tapFlow_ = asked;
}

void CMixtureControlBase::holdAutoMixture() {
    if (getRpm() > 500.0 || getStarter()) {
        const double f = getFuelFlow();
        if (f > 0.0) {
            const double m = getMixture();
            // Scaling a zero mixture would give zero for ever, so the lever is first put to full.
            if (m == 0.0)
                setFull();
            else if (m > 0.0)
                setValue(static_cast<float>(m * getAirFlow() / f / autoMixture));
        }
    } else {
        setValue(1.0f);
    }
}

void CMixtureControlBase::poll(float& elapsed) {
    takeAutoSetting();
    if (autoMixture > 0) holdAutoMixture();
    if (injected_ && !isRunning()) {
        const double mixture = getMixture();
        // Must come before the getTapFlow test, since it sets the flow that test reads. The primer
        // is fed only if the tap was really asked for fuel.
        drawPrimeFuel(mixture * primeFlow_, elapsed);
        if (getTapFlow() > 0.0) setPrimer(mixture * primeRate_ * elapsed);
    }
}

CMixtureControl::CMixtureControl() : CMixtureControlBase(makeTag("MIXT")) {}
CMixtureControl* CMixtureControl::clone() const { return cloneOf(*this); }

bool CMixtureControl::ownsDataTag(std::uint32_t dataTag) const { return dataTag == makeTag("mixt"); }

void CMixtureControl::answerOwn(bool set, EventMessage& message) {
    if (set) applyMixture(message.realValue());
    message.replyDouble(this, getMixture());
}

// ---- idle lever ----

CIdleControlBase& CIdleControlBase::operator=(const CIdleControlBase& other) {
    if (&other == this) return *this;
    CEngineControl::operator=(other);
    igniterMode_ = other.igniterMode_;
    igniterRpm_ = other.igniterRpm_;
    return *this;
}

int CIdleControlBase::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("Mign"):
            igniterMode_ = 1;
            return kHandled;
        case makeTag("Aign"):
            igniterMode_ = 2;
            return kHandled;
        case makeTag("Arpm"):
            stream.readFloat(igniterRpm_);
            return kHandled;
        default:
            return CEngineControl::handleTag(tagText, stream);
    }
}

void CIdleControlBase::writeBody(CStream& stream) {
    CEngineControl::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    // Zero is the field's default, so leaving the tag out reads back the same.
    if (igniterRpm_ > 0.0f) {
        stream.writeTag("Arpm", "-- Enable Igniter when RPM exceeds thsi value --");
        stream.writeFloat(igniterRpm_);
    }
    if (igniterMode_ == 1) stream.writeTag("Mign", "-- Manual Igniter --");
    if (igniterMode_ == 2) stream.writeTag("Aign", "-- Auto Igniter --");
}

void CIdleControlBase::answerOwn(bool set, EventMessage& message) {
    if (set) {
        // Starts as the old idle; after publishFloat it is used as the new value for both the
        // engine and the igniter.
        float x = static_cast<float>(getIdle());
        publishFloat(x, static_cast<float>(message.realValue()));
        setIdle(x);
        // The manual igniter follows the lever: 0.2 lights it, 0.05 puts it out. It acts only on a
        // set message, not in poll.
        if (igniterMode_ == 1 && active_) setIgnition(x > 0.1f ? 1 : 0);
    }
    message.replyFloat(this, static_cast<float>(getIdle()));
}

void CIdleControlBase::poll(float&) {
    // An inactive lever with either igniter mode holds the ignition off on every update; with mode
    // 0 it leaves the ignition alone.
    if (!active_) {
        if (igniterMode_ != 0) setIgnition(0);
        return;
    }
    // The automatic igniter waits for a stopped engine with the lever above 0.1. While the lever
    // is active, this poll only switches the ignition on.
    if (igniterMode_ != 2 || isRunning() || getIdle() <= 0.1) return;
    double value = 0.0;
    // The constructor chooses option 2, so N2 is compared unless rpmOption_ is changed.
    switch (rpmOption_) {
        case 0:
            value = getRpm();
            break;
        case 1:
            value = getN1();
            break;
        case 2:
            value = getN2();
            break;
        default:
            return;
    }
    if (value > igniterRpm_) setIgnition(1);
}

CIdleControl::CIdleControl() : CIdleControlBase(makeTag("IDLE")) {}
CIdleControl* CIdleControl::clone() const { return cloneOf(*this); }

// ---- propeller lever ----

CPropellerControlBase& CPropellerControlBase::operator=(const CPropellerControlBase& other) {
    if (&other == this) return *this;
    CEngineControl::operator=(other);
    minGovernedRpm_ = other.minGovernedRpm_;
    maxGovernedRpm_ = other.maxGovernedRpm_;
    lever_ = other.lever_;
    autoFeather_ = other.autoFeather_;
    governorGain_ = other.governorGain_;
    maxRpmError_ = other.maxRpmError_;
    return *this;
}

int CPropellerControlBase::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("minr"):
            stream.readFloat(minGovernedRpm_);
            return kHandled;
        case makeTag("maxr"):
            stream.readFloat(maxGovernedRpm_);
            return kHandled;
        case makeTag("afet"):
            autoFeather_ = 1;
            return kHandled;
        case makeTag("gvnr"):
            stream.readFloat(governorGain_);
            return kHandled;
        default:
            return CEngineControl::handleTag(tagText, stream);
    }
}

void CPropellerControlBase::writeBody(CStream& stream) {
    CEngineControl::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    if (minGovernedRpm_ != 0.0f) {
        stream.writeTag("minr", "-- Min Governed RPM --");
        stream.writeFloat(minGovernedRpm_);
    }
    if (maxGovernedRpm_ != 0.0f) {
        stream.writeTag("maxr", "-- Max Governed RPM --");
        stream.writeFloat(maxGovernedRpm_);
    }
    if (autoFeather_) stream.writeTag("afet", "-- Auto feather on Dead Engine --");
    if (governorGain_ != 1.0f) {
        stream.writeTag("gvnr", "-- Prop Givernor Gain --");
        stream.writeFloat(governorGain_);
    }
}

void CPropellerControlBase::setLever(double v) { lever_ = static_cast<float>(clampSetting(v, 0.0, 1.0)); }

double CPropellerControlBase::governedRpm() const {
    // Interpolates between the limits and drops the fraction: 1800 to 2700 with the lever at 0.333
    // gives 2099.7, held as 2099.
    return std::trunc(minGovernedRpm_ + (maxGovernedRpm_ - minGovernedRpm_) * static_cast<double>(lever_));
}

void CPropellerControlBase::poll(float& elapsed) {
    // In the beta and reverse ranges the throttle sets the blade, not the governor.
    if (!getEngine() || getThrottleMode() != 0) return;
    const std::int32_t s = getEngineState();
    const bool stopped = s == CEngineLink::kOff || s == CEngineLink::kStopping;
    double target = 0.0;
    // Feathering needs a stopped or stopping engine as well as a low lever or auto feather. A low
    // lever on a running engine just governs to a lower speed.
    if (stopped && (lever_ < 0.05f || autoFeather_)) {
        setFeather(1);
    } else {
        setFeather(0);
        target = governedRpm();
    }
    // The limit keeps a large error from swinging the blade quickly. With target 2250, speed 2000,
    // the default gain 0.001 and one second elapsed, 250 is cut to 100 and the blade setting falls
    // by 0.1. In feather the target stays 0, so any forward rotation raises it.
    const double e = clampSetting(target - getRpm(), -maxRpmError_, maxRpmError_);
    setBladeControl(getBladeControl() - e * governorGain_ * elapsed);
}

CPropellerControl::CPropellerControl() : CPropellerControlBase(makeTag("BLAD")) {}
CPropellerControl* CPropellerControl::clone() const { return cloneOf(*this); }

bool CPropellerControl::ownsDataTag(std::uint32_t dataTag) const { return dataTag == makeTag("blad"); }

void CPropellerControl::answerOwn(bool set, EventMessage& message) {
    if (set) setLever(message.realValue());
    message.replyDouble(this, lever());
}

// ---- primer ----

CPrimeControlBase& CPrimeControlBase::operator=(const CPrimeControlBase& other) {
    if (&other == this) return *this;
    CEngineControl::operator=(other);
    strokePhase_ = other.strokePhase_;
    strokesPending_ = other.strokesPending_;
    return *this;
}

void CPrimeControlBase::addPrimeStrokes(int n) {
    // The sum is made in 64 bits so a huge count cannot overflow before the clamp. 3 plus 9 is
    // held at 5, and 2 minus 3 at 0. A stroke under way has already left the count.
    const long long pending = static_cast<long long>(strokesPending_) + n;
    strokesPending_ = static_cast<std::int32_t>(pending < 0 ? 0 : (pending > 5 ? 5 : pending));
}

// Each call handles one phase, so the change to the next phase takes effect on the following
// update. The engine gets its shot only after the indication has gone down to 0 and back up to 1.
void CPrimeControlBase::poll(float& elapsed) {
    float position = indication_;
    switch (strokePhase_) {
        case 0:
            if (strokesPending_ > 0) {
                strokePhase_ = 1;
                --strokesPending_;
            }
            return;
        case 1:
            rateLimit(0.0f, 1.5f, &position, elapsed);
            publishFloat(indication_, position);
            if (indication_ <= 0.0f) strokePhase_ = 2;
            return;
        case 2:
            rateLimit(1.0f, 3.0f, &position, elapsed);
            publishFloat(indication_, position);
            if (indication_ >= 1.0f) strokePhase_ = 3;
            return;
        default:
            // Phase 3 ends here. Going back to 0 lets the next pending stroke start.
            strokePhase_ = 0;
            setPrimer(0.5);
            return;
    }
}

CPrimeControl::CPrimeControl() : CPrimeControlBase(makeTag("PRIM")) {}
CPrimeControl* CPrimeControl::clone() const { return cloneOf(*this); }

bool CPrimeControl::ownsDataTag(std::uint32_t dataTag) const { return dataTag == makeTag("prim"); }

// A set adds strokes to the queue instead of replacing it, and the reply is the plunger position,
// not the count.
void CPrimeControl::answerOwn(bool set, EventMessage& message) {
    if (set) addPrimeStrokes(message.intValue());
    message.replyDouble(this, indication_);
}

// ---- carburettor heat ----

void CEngineAntiIceBase::applyAntiIce(double v) {
    // Returning early avoids publishing a change when the value is the same.
    if (getAntiIce() == v) return;
    float x = static_cast<float>(getAntiIce());
    publishFloat(x, static_cast<float>(v));
    setAntiIce(v);
}

CEngineAntiIce::CEngineAntiIce() : CEngineAntiIceBase(makeTag("CARB")) {}
CEngineAntiIce* CEngineAntiIce::clone() const { return cloneOf(*this); }

bool CEngineAntiIce::ownsDataTag(std::uint32_t dataTag) const { return dataTag == makeTag("carb"); }

void CEngineAntiIce::answerOwn(bool set, EventMessage& message) {
    if (set) applyAntiIce(message.realValue());
    message.replyDouble(this, getAntiIce());
}
