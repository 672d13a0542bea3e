/*
 * Gives six engine levers and a tachometer their older message handling on top of shared bases. A
 * lever's message first has its engine word tested, is answered here if its group word is the
 * lever's own tag, and otherwise goes on to the base; the idle lever leaves messages to its base.
 * The mixture lever does the most: connect() finds a fuel group from the owner and engine number,
 * so both must be set by then, and poll() uses that group to prime an injected engine.
 */
#include "core/subsystems/enginecontrolv1.h"

#include <cmath>

#include "core/base/stream.h"
#include "core/math/filters.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/subsystems/vehiclelink.h"
#include "core/subsystems/versionone.h"
#include "support/clone.h"
#include "support/tag.h"

#define ZYL_RECORD(Name, tag, Parent) \
    const SClassInfo Name::classRecord(#Name, makeTag(tag), &newObjectAs<CSubsystem, Name>, &Parent, 0);
ZYL_RECORD(CTachometerV1, "tach", CTachometerBase::classRecord)
ZYL_RECORD(CThrottleControlV1, "thro", kThrottleControlBaseRecord)
ZYL_RECORD(CMixtureControlV1, "mixt", kMixtureControlBaseRecord)
ZYL_RECORD(CPropellerControlV1, "blad", kPropellerControlBaseRecord)
ZYL_RECORD(CPrimeControlV1, "prim", kPrimeControlBaseRecord)
ZYL_RECORD(CEngineAntiIceV1, "carb", kEngineAntiIceBaseRecord)
ZYL_RECORD(CIdleControlV1, "idle", kIdleControlBaseRecord)
#undef ZYL_RECORD

namespace {

// The older addressing's engine test: a message for another engine is not ours.
bool forOtherEngine(const EventMessage& message, std::int32_t engineNumber) {
    const std::int32_t engine = message.addressPart(kAddressEngine);
    // An engine word of 0 reaches every engine: a lever on engine 2 accepts 0 and 2 and refuses 1.
    return engine != 0 && engine != engineNumber;
}

// A get or set of the lever's own value, named by the GROUP word.
bool isOwnValueRequest(std::uint32_t id, std::uint32_t group, const char* own) {
    // The id is tested too, so other messages carrying the same group word still reach the base.
    return group == makeTag(own) && (id == kMessageGetData || id == kMessageSetData);
}

// A get answers the value; a set runs `apply` and names the lever as the responder.
template <class Apply>
int answerOwnValue(CSubsystem& lever, std::uint32_t id, EventMessage& message, double value, Apply apply) {
    // A get returns before `apply`, so asking for a value cannot move the lever.
    if (id == kMessageGetData) return versionOneAnswer(lever, message, value);
    apply();
    // The message's value is left as sent; a sender that wants the position actually reached must
    // follow with a get.
    message.setResponder(&lever);
    return 1;
}

// The per-second flow per hour, to the seven digits a float holds: a description read and
// written again keeps the figure it was given (30, not 30.0000019).
double perHour(float perSecond) {
    const double x = static_cast<double>(perSecond) * 3600.0;
    // Zero has no logarithm and infinity would turn the scaling into NaN. Written as !(x > 0.0),
    // the test also catches NaN, which fails every comparison.
    if (!(x > 0.0) || !std::isfinite(x)) return x;
    // Puts seven digits before the decimal point. For 30.0000019 the floor of the logarithm is 1,
    // so the scale is 10^5; 3000000.19 rounds to 3000000 and divides back to 30.
    const double scale = std::pow(10.0, 6.0 - std::floor(std::log10(x)));
    return std::round(x * scale) / scale;
}

}  // namespace

// ---- throttle ----

CThrottleControlV1::CThrottleControlV1() : CThrottleControlBase(makeTag("thro")) {}
CThrottleControlV1* CThrottleControlV1::clone() const { return cloneOf(*this); }
void CThrottleControlV1::readFinished() { versionOneAfterRead(*this); }

int CThrottleControlV1::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (forOtherEngine(message, engineNumber_)) return 0;
    // A message moves the throttle past the user lockout.
    if (isOwnValueRequest(id, group, "thro"))
        return answerOwnValue(*this, id, message, getThrottle(), [&] { applyThrottle(message.realValue()); });
    return CThrottleControlBase::receiveMessage(id, group, message);
}

// ---- mixture ----

CMixtureControlV1::CMixtureControlV1() : CMixtureControlBase(makeTag("mixt")) {}

// The copy constructor works through this assignment, so a field added to the class must be copied
// here or copies lose it. The fuel group is a borrowed pointer: a copy shares it until its own
// connect() looks it up again.
CMixtureControlV1& CMixtureControlV1::operator=(const CMixtureControlV1& other) {
    if (&other == this) return *this;
    CMixtureControlBase::operator=(other);
    fuelGroup_ = other.fuelGroup_;
    return *this;
}

CMixtureControlV1* CMixtureControlV1::clone() const { return cloneOf(*this); }
void CMixtureControlV1::readFinished() { versionOneAfterRead(*this); }

void CMixtureControlV1::writeBody(CStream& stream) {
    CMixtureControlBase::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    if (injected_) stream.writeTag("injd", "-- Fuel Injected --");
    // Zero rates are left out, so a plain mixture lever writes neither figure.
    if (primeRate_ > 0.0f) {
        stream.writeTag("prmr", "-- Priming Rate --");
        stream.writeFloat(primeRate_);
    }
    if (primeFlow_ > 0.0f) {
        stream.writeTag("prff", "-- Priming Fuelflow (pph) --");
        stream.writeFloat(static_cast<float>(perHour(primeFlow_)));
    }
}

int CMixtureControlV1::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (forOtherEngine(message, engineNumber_)) return 0;
    if (isOwnValueRequest(id, group, "mixt"))
        return answerOwnValue(*this, id, message, getMixture(), [&] { applyMixture(message.realValue()); });
    return CMixtureControlBase::receiveMessage(id, group, message);
}

void CMixtureControlV1::prepareMessages() {
    // The engine subsystem's step only; the flag follows the setting, which is normalised in
    // place so the settings file keeps the ratio in use.
    CEngineControl::prepareMessages();
    // The global setting decides and overwrites whatever the description gave. Settings of 0 or
    // below turn the mode off and are not normalised, so -4 stays -4.
    autoMode_ = autoMixture > 0 ? 1 : 0;
    if (autoMode_) normaliseAutoMixture();
}

void CMixtureControlV1::connect() {
    CMixtureControlBase::connect();
    // Null without an owner or with engine number 0, and also when the vehicle has no group for
    // this engine. The other methods test for null and then do no priming.
    fuelGroup_ = owner_ && engineNumber_ > 0 ? vehicleLink().engineFuelGroup(owner_, engineNumber_) : nullptr;
}

void CMixtureControlV1::drawPrimeFuel(double flow, double) {
    if (fuelGroup_) fuelGroup_->setCrossfeedFlow(flow);
}

// Answering 0.0 without a group is what keeps poll() from priming such an engine.
double CMixtureControlV1::getTapFlow() const { return fuelGroup_ ? fuelGroup_->getFuelFlow() : 0.0; }

void CMixtureControlV1::poll(float& elapsed) {
    // Worked out again each step, because the global setting can change after prepareMessages().
    autoMode_ = autoMixture > 0 ? 1 : 0;
    if (autoMode_) {
        normaliseAutoMixture();
        holdAutoMixture();
    }
    if (!injected_) return;
    // Read after the automatic hold, so priming uses the mixture as just corrected.
    const double m = getMixture();
    if (isRunning()) {
        // The group keeps the last flow it was given, so a running engine has to clear it.
        drawPrimeFuel(-1.0, elapsed);
        return;
    }
    // The flow is requested before the tap is read. At half mixture and 30 per hour the request is
    // 0.5 * 30 / 3600, about 0.0042 per second.
    drawPrimeFuel(m * primeFlow_, elapsed);
    // Fuel reaches the primer only while the group delivers some. With a rate of 2, half mixture
    // and a 0.1 s step, 0.1 is added, or 1.0 over a second.
    if (getTapFlow() > 0.0) setPrimer(m * primeRate_ * elapsed);
}

// ---- propeller ----

CPropellerControlV1::CPropellerControlV1() : CPropellerControlBase(makeTag("blad")) {}
CPropellerControlV1* CPropellerControlV1::clone() const { return cloneOf(*this); }
void CPropellerControlV1::readFinished() { versionOneAfterRead(*this); }

int CPropellerControlV1::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (forOtherEngine(message, engineNumber_)) return 0;
    if (isOwnValueRequest(id, group, "blad"))
        return answerOwnValue(*this, id, message, lever(), [&] { setLever(message.realValue()); });
    return CPropellerControlBase::receiveMessage(id, group, message);
}

// ---- primer ----

CPrimeControlV1::CPrimeControlV1() : CPrimeControlBase(makeTag("prim")) {}
CPrimeControlV1* CPrimeControlV1::clone() const { return cloneOf(*this); }
void CPrimeControlV1::readFinished() { versionOneAfterRead(*this); }

int CPrimeControlV1::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (forOtherEngine(message, engineNumber_)) return 0;
    // Get and set differ in kind here: a set adds a whole number of strokes (3.7 adds 3), while a
    // get answers the indication, not the strokes waiting.
    if (isOwnValueRequest(id, group, "prim"))
        return answerOwnValue(*this, id, message, indication_, [&] { addPrimeStrokes(message.intValue()); });
    return CPrimeControlBase::receiveMessage(id, group, message);
}

// ---- carburettor heat ----

CEngineAntiIceV1::CEngineAntiIceV1() : CEngineAntiIceBase(makeTag("carb")) {}
CEngineAntiIceV1* CEngineAntiIceV1::clone() const { return cloneOf(*this); }
void CEngineAntiIceV1::readFinished() { versionOneAfterRead(*this); }

int CEngineAntiIceV1::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (forOtherEngine(message, engineNumber_)) return 0;
    if (isOwnValueRequest(id, group, "carb"))
        return answerOwnValue(*this, id, message, getAntiIce(), [&] { applyAntiIce(message.realValue()); });
    return CEngineAntiIceBase::receiveMessage(id, group, message);
}

// ---- idle ----

CIdleControlV1::CIdleControlV1() : CIdleControlBase(makeTag("idle")) {}
CIdleControlV1* CIdleControlV1::clone() const { return cloneOf(*this); }
void CIdleControlV1::readFinished() { versionOneAfterRead(*this); }

// ---- tachometer ----

CTachometerV1::CTachometerV1() : CTachometerBase(makeTag("tach")) {}
CTachometerV1* CTachometerV1::clone() const { return cloneOf(*this); }
void CTachometerV1::readFinished() { versionOneAfterRead(*this); }

// Moves the needle part of the way each step: with a rate of 2 and a 0.1 s step, 2000 rpm takes it
// from 0 to 400.
void CTachometerV1::poll(float& elapsed) { lagFilter(static_cast<float>(getRpm()), lagRate_, &indication_, elapsed); }

int CTachometerV1::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (id == kMessageGetData) {
        // The number in the group word picks the engine, so the message's engine word is not
        // looked at.
        if (group == makeTag("rpm1") && engineNumber_ == 1) {
            message.answerReal(this, getRpmOf(1));
            return 1;
        }
        if (group == makeTag("rpm2") && engineNumber_ == 2) {
            message.answerReal(this, getRpmOf(2));
            return 1;
        }
        // An exact match: unlike the levers, the gauge does not take 0 as meaning any engine. The
        // answer is the engine's rpm, not the lagged needle.
        if (group == makeTag("rpmn") && message.addressPart(kAddressEngine) == engineNumber_) {
            message.answerReal(this, getRpm());
            return 1;
        }
    }
    return CTachometerBase::receiveMessage(id, group, message);
}
