/*
 * Turns keys, joystick axes and the computer pilot's hand-over into positions of eight mixer
 * controllers, and adds aerodynamic and rotor forces to those of CAirVehicle. Prepare links the
 * mixer to the wing sections and then has bindControls look up the controllers; a control that is
 * not bound is null and is skipped by whatever would move it. Key commands arrive through one
 * handler per tag and meet in helicopterKey, where held keys fill repeat sums shared by all
 * helicopters. In a step, computeForces builds the totals, and postStepHook afterwards advances
 * engines, moving parts and rotors.
 */
#include "core/flight/helicopter.h"

#include <array>
#include <cmath>
#include <iterator>
#include <utility>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/flight/aeromanager.h"
#include "core/flight/aeropart.h"
#include "core/input/controls.h"
#include "core/input/joycontrol.h"
#include "core/input/mixer.h"
#include "core/math/simutil.h"
#include "core/propulsion/enginemanager.h"
#include "core/propulsion/rotormanager.h"
#include "core/subsystems/controller.h"
#include "core/weather/objweather.h"
#include "support/tag.h"

namespace {

using C = CHelicopter::Control;

// More than this many 1/65536 s of held key (1/8 s) make one step.
constexpr std::int32_t kHeliRepeatThreshold = 8192;
// Shared by every helicopter; never reset on key release.
std::int32_t heliRepeat[CHelicopter::kRepeatGroups] = {};
// All trim keys fill this one sum, whereas each primary control has a group for its own two keys.
// Trim keys held together therefore count towards the same step.
constexpr int kTrimGroup = 4;

// Indexed by Control. The third and fourth entry of each four are swapped (11 before 10, 15 before
// 14), so the axis cannot be had by adding 8 to the index.
constexpr int kMixerAxes[C::kControlCount] = {8, 9, 11, 10, 12, 13, 15, 14};
// Binding, computer-pilot and release order: collective, tail rotor, cyclics, then the trims.
constexpr C kHandOverOrder[] = {C::kCollective,     C::kTailRotor,     C::kLatCyclic,     C::kLonCyclic,
                                C::kCollectiveTrim, C::kTailRotorTrim, C::kLatCyclicTrim, C::kLonCyclicTrim};

// A held step key: its repeat group, its control and its way.
struct SHeliStepKey {
    std::uint32_t tag;
    int group;
    C control;
    // True increments the controller and false decrements it. The sense is the controller's own:
    // rcyc lowers the lateral cyclic and lcyc raises it.
    bool up;
};
// Each tag may appear once only, since helicopterKey stops at the first match. Opposite keys of a
// control share its group.
constexpr SHeliStepKey kHeliStepKeys[] = {
    {makeTag("fcyc"), 0, C::kLonCyclic, true},          {makeTag("acyc"), 0, C::kLonCyclic, false},
    {makeTag("rcyc"), 1, C::kLatCyclic, false},         {makeTag("lcyc"), 1, C::kLatCyclic, true},
    {makeTag("ltrt"), 2, C::kTailRotor, true},          {makeTag("rtrt"), 2, C::kTailRotor, false},
    {makeTag("upcl"), 3, C::kCollective, true},         {makeTag("dncl"), 3, C::kCollective, false},
    {makeTag("fcyT"), kTrimGroup, C::kLonCyclicTrim, true}, {makeTag("acyT"), kTrimGroup, C::kLonCyclicTrim, false},
    {makeTag("rcyT"), kTrimGroup, C::kLatCyclicTrim, false}, {makeTag("lcyT"), kTrimGroup, C::kLatCyclicTrim, true},
    {makeTag("ltrT"), kTrimGroup, C::kTailRotorTrim, true}, {makeTag("rtrT"), kTrimGroup, C::kTailRotorTrim, false},
    {makeTag("upcT"), kTrimGroup, C::kCollectiveTrim, true}, {makeTag("dncT"), kTrimGroup, C::kCollectiveTrim, false},
};

// The commands besides the steps; the maximum-deflection ones do nothing.
constexpr std::uint32_t kHeliOtherKeys[] = {
    makeTag("actr"), makeTag("acta"), makeTag("hmat"), makeTag("hmit"), makeTag("mfcy"), makeTag("macy"),
    makeTag("mrcy"), makeTag("mlcy"), makeTag("mltr"), makeTag("mrtr"), makeTag("mucl"), makeTag("mdcl"),
};

// A bound handler is a plain function pointer with no place for a tag, so each tag gets its own
// instantiation. A target that is not a helicopter is ignored, and the key still counts as
// handled.
template <std::uint32_t Tag>
int onHelicopterKey(CEventHandler* target, SCallbackItem*, std::intptr_t) {
    if (auto* helicopter = dynamic_cast<CHelicopter*>(target)) helicopter->helicopterKey(Tag);
    return 1;
}

using KeyHandler = int (*)(CEventHandler*, SCallbackItem*, std::intptr_t);

// Makes one handler per table row at compile time, in row order. bindKeys pairs row and handler by
// index and relies on that.
template <std::size_t... I>
constexpr auto stepHandlers(std::index_sequence<I...>) {
    return std::array<KeyHandler, sizeof...(I)>{&onHelicopterKey<kHeliStepKeys[I].tag>...};
}
template <std::size_t... I>
constexpr auto otherHandlers(std::index_sequence<I...>) {
    return std::array<KeyHandler, sizeof...(I)>{&onHelicopterKey<kHeliOtherKeys[I]>...};
}
constexpr auto kStepHandlers = stepHandlers(std::make_index_sequence<std::size(kHeliStepKeys)>());
constexpr auto kOtherHandlers = otherHandlers(std::make_index_sequence<std::size(kHeliOtherKeys)>());

// History tags: the trim steps of the four pairs, then the exponentials.
struct SHeliHistoryEntry {
    const char* tag;
    const char* comment;
    bool step;
    // Offset from kLatCyclicTrim for a step or from kLatCyclic for an exponential: 0 lateral, 1
    // longitudinal, 2 tail rotor, 3 collective.
    int pair;
};
constexpr SHeliHistoryEntry kHeliHistory[] = {
    {"aStp", "-- LatCyclic Keyboard Trim Step --", true, 0},
    {"eStp", "-- LonCyclic Keyboard Trim Step --", true, 1},
    {"rStp", "-- TailRotor Keyboard Trim Step --", true, 2},
    {"cStp", "-- Collective Keyboard Trim Step --", true, 3},
    {"aExp", "-- LatCyclic Control Exponential --", false, 0},
    {"eExp", "-- LonCyclic Control Exponential --", false, 1},
    {"rExp", "-- TailRotor Control Exponential --", false, 2},
    {"cExp", "-- Collective Control Exponential --", false, 3},
};

// A helicopter axis value (1-based axis) or absent.
bool heliAxis(const float* values, int axis, float& out) {
    // Axis 1 is values[0], so the axis must be at least 1. The output is written even when the
    // axis is absent; callers must go by the result.
    out = values[axis - 1];
    return out != kAxisAbsent;
}

// Two zeros have no direction, so they give 0 without asking atan2.
double quadrantAngle(double y, double x) { return (y == 0.0 && x == 0.0) ? 0.0 : std::atan2(y, x); }

}  // namespace

std::int32_t CHelicopter::repeatAccumulator(int group) {
    return group >= 0 && group < kRepeatGroups ? heliRepeat[group] : 0;
}

void CHelicopter::resetRepeatAccumulators() {
    for (std::int32_t& sum : heliRepeat) sum = 0;
}

CHelicopter::CHelicopter() : CAirVehicle("heli") { vehicleFlags_ |= kHelicopterFlag; }

CHelicopter::~CHelicopter() = default;

void CHelicopter::copyHelicopterFrom(const CHelicopter& other) {
    maxCruiseSpeed_ = other.maxCruiseSpeed_;
    approachSpeed_ = other.approachSpeed_;
    bestClimbRate_ = other.bestClimbRate_;
}

CHelicopter& CHelicopter::operator=(const CHelicopter& other) {
    // Without this, assigning a helicopter to itself would unbind its own controls.
    if (this == &other) return *this;
    CAirVehicle::operator=(other);
    copyHelicopterFrom(other);
    // The copy's controls belong to the copy's own network: its Prepare binds them.
    for (CController*& c : controls_) c = nullptr;
    mixerLink_.reset();
    return *this;
}

CWorldObject* CHelicopter::clone() {
    // The assignment leaves the controls null, so the copy does not answer its controls until its
    // Prepare has run. The caller owns it.
    auto* copy = new CHelicopter;
    *copy = *this;
    return copy;
}

int CHelicopter::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    // The trim and exponential tags count only in a history stream, and the performance tags only
    // outside one; other tags go to the base class.
    if (stream.callerIs("hist")) {
        for (const SHeliHistoryEntry& entry : kHeliHistory) {
            if (makeTag(entry.tag) != tag) continue;
            double value = 0.0;
            // The number is consumed even if the control is not bound, in which case the setter
            // drops it. History values therefore stick only once bindControls has found the
            // controllers.
            stream.readDouble(value);
            // Keeps four decimals, so 0.12345678 becomes 0.1235.
            value = roundToDecimals(value, 4);
            if (entry.step)
                setTrimStep(entry.pair, value);
            else
                setExponential(entry.pair, value);
            return kHandled;
        }
        return CAirVehicle::handleTag(tagText, stream);
    }
    auto readScaled = [&stream](double& out, double scale) {
        double v = 0.0;
        stream.readDouble(v);
        out = v * scale;
        return kHandled;
    };
    switch (tag) {
        case makeTag("cspd"):
        case makeTag("043a"):
            return readScaled(maxCruiseSpeed_, kKnotsToFps);
        case makeTag("aspd"):
        case makeTag("044a"):
            return readScaled(approachSpeed_, kKnotsToFps);
        case makeTag("bstc"):
        case makeTag("045a"):
            // The text gives the climb per minute and the field holds it per second: 1500 is
            // stored as 25.
            return readScaled(bestClimbRate_, 1.0 / 60.0);
        default:
            return CAirVehicle::handleTag(tagText, stream);
    }
}

void CHelicopter::writeHistoryBody(CStream& stream) {
    CAirVehicle::writeHistoryBody(stream);
    for (const SHeliHistoryEntry& entry : kHeliHistory) {
        stream.writeTag(entry.tag, entry.comment);
        // A control that is not bound is written as 0.
        stream.writeDouble(entry.step ? trimStep(entry.pair) : exponential(entry.pair));
    }
}

void CHelicopter::Prepare() {
    CAirVehicle::Prepare();
    if (aiPilotOn())
        aiTakeEngines();
    else
        aiReleaseEngines();
    if (aeroModel_) {
        aeroModel_->setMinimumAirspeed(static_cast<float>(kLowSpeedThreshold));
        auto* sections = dynamic_cast<CWingSectionManager*>(aeroModel_);
        // The link needs both a wing section manager and a mixer. Any earlier link is destroyed
        // here, also when no new one is made.
        mixerLink_.reset(sections && controlMixer_ ? new CMixerManagerLink(*controlMixer_) : nullptr);
        // The sections get a bare pointer while mixerLink_ keeps ownership, so the link has to
        // live as long as they use it.
        if (mixerLink_) sections->bindControlMixer(mixerLink_.get());
    }
    if (aeroParts_) {
        aeroParts_->bindModel(activeModelManager());
        aeroParts_->captureRestPoses();
    }
    bindControls();
}

// Can be called again after the mixer changes, because each entry is overwritten. No mixer, no
// source on the axis or a source that is not a CController all end as null.
void CHelicopter::bindControls() {
    for (int i = 0; i < kControlCount; ++i) {
        CMixerControlSource* source = controlMixer_ ? controlMixer_->findMixerController(kMixerAxes[i]) : nullptr;
        controls_[i] = dynamic_cast<CController*>(source);
    }
}

void CHelicopter::reduceToAnimated() {
    CAirVehicle::reduceToAnimated();
    // After this, keys and axes no longer reach any controller.
    for (CController*& c : controls_) c = nullptr;
}

void CHelicopter::aiTakeEngines() {
    CAirVehicle::aiTakeEngines();
    for (C which : kHandOverOrder)
        if (CController* c = controls_[which]) c->lockUserOut();
}

// Locks the same eight controls as aiTakeEngines but leaves the engines alone.
void CHelicopter::lockoutUserControl() {
    for (C which : kHandOverOrder)
        if (CController* c = controls_[which]) c->lockUserOut();
}

void CHelicopter::aiReleaseEngines() {
    CAirVehicle::aiReleaseEngines();
    for (C which : kHandOverOrder)
        if (CController* c = controls_[which]) c->releaseUserLockout();
    // What the computer pilot added to the primaries goes with it.
    for (C which : {C::kCollective, C::kTailRotor, C::kLatCyclic, C::kLonCyclic})
        if (CController* c = controls_[which]) c->setAutopilotInput(0.0);
}

// ---- controls ----

double CHelicopter::controlValue(Control which) const {
    CController* c = control(which);
    return c ? c->getPosition() : 0.0;
}

void CHelicopter::setControlValue(Control which, double value) {
    if (CController* c = control(which)) c->setPosition(value);
}

double CHelicopter::trimStep(int pair) const {
    // Relies on the four trims being consecutive in the enum, in the pair order of the history
    // table. A pair outside 0 to 3 reads as 0 and is ignored by the setter.
    CController* c = pair >= 0 && pair < 4 ? controls_[C::kLatCyclicTrim + pair] : nullptr;
    return c ? c->getStep() : 0.0;
}

void CHelicopter::setTrimStep(int pair, double value) {
    if (CController* c = pair >= 0 && pair < 4 ? controls_[C::kLatCyclicTrim + pair] : nullptr) c->setStep(value);
}

double CHelicopter::exponential(int pair) const {
    // Same indexing as trimStep, but from the primaries: the exponential belongs to the control
    // itself, not to its trim.
    CController* c = pair >= 0 && pair < 4 ? controls_[C::kLatCyclic + pair] : nullptr;
    return c ? c->getBlend() : 0.0;
}

void CHelicopter::setExponential(int pair, double value) {
    if (CController* c = pair >= 0 && pair < 4 ? controls_[C::kLatCyclic + pair] : nullptr) c->setBlend(value);
}

void CHelicopter::readControls() {
    CAirVehicle::readControls();
    if (!controlEventManager) return;
    controlEventManager->readAxes(helicopterAxes);
    const float* axes = helicopterAxes.values();
    // The stick's right and forward and the right pedal are negative on the axes.
    constexpr struct {
        int axis;
        C control;
        // A reading of -0.4 on axis 1 becomes a lateral cyclic input of 0.4.
        float sign;
    } kAxes[] = {{1, C::kLatCyclic, -1.0f}, {2, C::kLonCyclic, -1.0f}, {3, C::kTailRotor, -1.0f}, {6, C::kCollective, 1.0f}};
    for (const auto& a : kAxes) {
        CController* c = controls_[a.control];
        if (!c) continue;
        float v = 0.0f;
        // An absent axis clears the joystick input; otherwise the last deflection would stay on
        // the control once the axis is gone.
        if (heliAxis(axes, a.axis, v))
            c->setJoystickInput(a.sign * v);
        else
            c->clearJoystickInput();
    }
    float throttle = 0.0f;
    // The throttle is applied only if the axis exists, so a stick without one leaves the throttle
    // where it was.
    if (auto* engines = dynamic_cast<CEngineManager*>(engineManager_); engines && heliAxis(axes, 5, throttle))
        engines->applyThrottleInput(throttle);
}

// With a frame step of 1092 the eighth call reaches 8,736 and steps; the excess is dropped. One
// very long frame still gives a single step. As release does not clear the sum, a short press
// shortens the wait of the next press in the group.
void CHelicopter::stepControl(int group, Control which, bool up) {
    std::int32_t& sum = heliRepeat[group];
    sum += frameStep;
    if (sum <= kHeliRepeatThreshold) return;
    sum = 0;
    CController* c = controls_[which];
    if (!c) return;
    if (up)
        c->increment();
    else
        c->decrement();
}

// Returns whether the tag belongs to the helicopter, not whether anything moved: an unbound
// control or a step not yet due also gives true.
bool CHelicopter::helicopterKey(std::uint32_t tag) {
    for (const SHeliStepKey& key : kHeliStepKeys) {
        if (key.tag != tag) continue;
        stepControl(key.group, key.control, key.up);
        return true;
    }
    switch (tag) {
        case makeTag("actr"):
            onCenterControlsPartial();
            return true;
        case makeTag("acta"):
            onCenterControlsAll();
            return true;
        case makeTag("hmat"):
            onThrottleFull();
            return true;
        case makeTag("hmit"):
            onThrottleOff();
            return true;
        default:
            break;
    }
    // Reached by the maximum-deflection tags, which are accepted without effect.
    for (std::uint32_t other : kHeliOtherKeys)
        if (other == tag) return true;
    return false;
}

// Leaves longitudinal cyclic and collective where they are. The tail rotor's neutral position is
// 0.5, not 0.
void CHelicopter::onCenterControlsPartial() {
    reportKeyCommand(makeTag("actr"));
    if (CController* c = controls_[C::kLatCyclic]) c->setPosition(0.0);
    if (CController* c = controls_[C::kTailRotor]) c->setPosition(0.5);
}

void CHelicopter::centerAllControls() {
    if (CController* c = controls_[C::kLonCyclic]) c->setPosition(0.0);
    if (CController* c = controls_[C::kLatCyclic]) c->setPosition(0.0);
    if (CController* c = controls_[C::kCollective]) c->setPosition(0.0);
    if (CController* c = controls_[C::kTailRotor]) c->setPosition(0.5);
}

void CHelicopter::onCenterControlsAll() {
    reportKeyCommand(makeTag("acta"));
    centerAllControls();
}

void CHelicopter::onThrottleFull() {
    reportKeyCommand(makeTag("hmat"));
    auto* engines = dynamic_cast<CEngineManager*>(engineManager_);
    // Only engine 1 is driven by this key and by the throttle-off key.
    if (engines && engines->getEngine(1)) engines->setEngineThrottle(1, 1.0f);
}

void CHelicopter::onThrottleOff() {
    reportKeyCommand(makeTag("hmit"));
    auto* engines = dynamic_cast<CEngineManager*>(engineManager_);
    // Without engine 1 the command ends here, and the collective stays up as well.
    if (!engines || !engines->getEngine(1)) return;
    engines->setEngineThrottle(1, 0.0f);
    setControlValue(C::kCollective, 0.0);
}

void CHelicopter::bindKeys() {
    CAirVehicle::bindKeys();
    for (std::size_t i = 0; i < std::size(kHeliStepKeys); ++i) bindKeyCommand(kHeliStepKeys[i].tag, kStepHandlers[i]);
    for (std::size_t i = 0; i < std::size(kHeliOtherKeys); ++i) bindKeyCommand(kHeliOtherKeys[i], kOtherHandlers[i]);
}

void CHelicopter::releaseKeys() {
    CAirVehicle::releaseKeys();
    for (const SHeliStepKey& key : kHeliStepKeys) releaseKeyCommand(key.tag);
    for (std::uint32_t tag : kHeliOtherKeys) releaseKeyCommand(tag);
}

// ---- flight ----

double CHelicopter::angleOfAttack() const {
    const SVector& v = airVelocityBody_;
    // Falling through the air has a negative y and gives a positive angle: y of -2 at 40 forward
    // is atan(2 / 40), about 0.05 rad. At or below kFlowAngleSpeed forward the angle is 0, since
    // it would swing wildly there.
    return v.z > kFlowAngleSpeed ? quadrantAngle(-v.y, v.z) : 0.0;
}

double CHelicopter::sideslipAngle() const {
    const SVector& v = airVelocityBody_;
    return v.z > kFlowAngleSpeed ? quadrantAngle(v.x, v.z) : 0.0;
}

void CHelicopter::updateAeroModelState() {
    if (!aeroModel_) return;
    const double v2 = airVelocityBody_.lengthSquared();
    const double v = v2 > 0.0 ? std::sqrt(v2) : 0.0;
    const double density = localWeather() ? localWeather()->density() : kSeaLevelDensity;
    // Set before the low-speed branch, so the pressure is current even when the model is blocked.
    dynamicPressure_ = 0.5 * density * v2;
    // Too slow for the model: the flow is blocked, and airflow, velocity and rates are cleared so
    // that nothing from the last fast step lingers.
    if (kLowSpeedThreshold > v) {
        aeroModel_->setAngleOfAttack(0.0f);
        aeroModel_->setAirflowBlocked(1);
        aeroModel_->clearLocalAirflow();
        aeroModel_->velocity = SVector();
        aeroModel_->angularRate = SVector();
        return;
    }
    // The block stays set until it is lifted here, once the speed has reached the threshold.
    aeroModel_->setAirflowBlocked(0);
    aeroModel_->velocity = airVelocityBody_;
    aeroModel_->angularRate = angularVelocity_;
    aeroModel_->mach = 0.0f;
    aeroModel_->updateAirflow(static_cast<float>(subStep_));
}

void CHelicopter::addAeroModelForces() {
    if (!aeroModel_) return;
    // Element arms are measured from the centre of gravity: the model is placed by minus it.
    aeroModel_->placeElements(SVector() - getCG());
    updateAeroModelState();
    aeroModel_->setHeightAboveGround(static_cast<float>(heightAboveGround()));
    aeroModel_->setDensity(static_cast<float>(localWeather() ? localWeather()->density() : kSeaLevelDensity));
    // Placement, airflow, height and density must all be set by now. The coefficients come before
    // the forces, and the totals are read last.
    aeroModel_->computeCoefficients();
    aeroModel_->computeForces();
    forceTotal_ = forceTotal_ + aeroModel_->totalForce();
    momentTotal_ = momentTotal_ + aeroModel_->totalMoment();
}

void CHelicopter::computeForces() {
    airVehicleForces();
    addAeroModelForces();
    updateIcing();
    addRotorForces();
}

void CHelicopter::postStepHook() {
    CAirVehicle::postStepHook();
    if (engineManager_) engineManager_->postStep(subStep_);
    if (aeroParts_) aeroParts_->applyAll();
    // The rotors turn by the whole frame's time, while the engines above take the substep. A frame
    // step of 1092 is 1092 / 65536, about 0.0167 s.
    if (rotors_) rotors_->animateAll(static_cast<float>(frameStep / 65536.0));
}

void CHelicopter::copyStateFrom(CVehicle& other) {
    CAirVehicle::copyStateFrom(other);
    // Caps the speed taken over: with a cruise limit of 200 and the other vehicle at 300, this one
    // goes on at 200. Below the limit, the other's air velocity is copied here only if it is on
    // the ground.
    if (maxCruiseSpeed_ < other.airspeed())
        setForwardSpeed(maxCruiseSpeed_);
    else if (other.isOnGround())
        setAirVelocityBody(other.airVelocityBody());
}
