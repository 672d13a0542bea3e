/*
 * Holds the game's force effects and plays them on one joystick at a time. Setters collect changes
 * in a DirectInput-style record and mark the effect dirty; applyNextEffect() sends one dirty
 * effect per call, and the haptic object behind it converts the flagged fields to the host's units
 * and updates the host effect. Effects register themselves in a shared list, through which a new
 * device gives them their haptic objects. Those objects belong to the device, so the playing
 * device has to be changed here before the old one is deleted.
 */
#include "wincore/forceeffect.h"

#include <algorithm>
#include <cmath>

// The list and the iterator live and die together: the first effect creates both, and the last one
// destroyed deletes both.
CForceEffectList* forceEffectList = nullptr;
CForceEffectIter* forceEffectIter = nullptr;

namespace {
// Not owned here. Null means that no device plays effects.
platform::JoystickDevice* playingDevice = nullptr;
}

// The old device's objects are released before the new device attaches, since attaching passes
// over effects that still hold one. Setting the same device again leaves its effects as they are.
void setForceFeedbackDevice(platform::JoystickDevice* device) {
    if (device == playingDevice) return;
    if (forceEffectList)
        for (CForceEffect* effect : forceEffectList->effects) effect->releaseEffect();
    playingDevice = device;
    if (device) attachHapticEffects(*device);
}

platform::JoystickDevice* forceFeedbackDevice() { return playingDevice; }

namespace {

// Device units: 10000 is the nominal maximum.
std::int32_t scaled(float f) { return static_cast<std::int32_t>(std::lround(static_cast<double>(f) * 10000.0)); }

// The size doubles as the tag by which the haptic object recognises the block, so it has to agree
// with the block clearRecord() points to. Type numbers not listed get 0, which matches none.
std::uint32_t typeSpecificSize(std::int32_t type) {
    switch (type) {
        case 0:
            return sizeof(SDIConstantForce);
        case 1:
            return sizeof(SDIRampForce);
        case 2:
        case 3:
            return sizeof(SDIPeriodic);
        case 7:
            return 2 * sizeof(SDICondition);
        default:
            return 0;
    }
}

}  // namespace

// ---- the device-independent effect ----

CForceEffect::CForceEffect(std::int32_t axisIn, std::int32_t typeIn) : axis(axisIn), type(typeIn) {
    if (!forceEffectList) {
        forceEffectList = new CForceEffectList;
        forceEffectIter = new CForceEffectIter;
    }
    forceEffectList->effects.push_back(this);
}

CForceEffect::~CForceEffect() {
    if (!forceEffectList) return;
    auto& list = forceEffectList->effects;
    const auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) {
        // The iterator keeps its place among the effects that remain.
        const auto index = static_cast<std::size_t>(it - list.begin());
        // The position names the next effect to look at. With it at 2, removing the effect at 0
        // moves it to 1 and the same effect is still next; removing the one at 2 leaves it, and
        // the follower is next.
        if (forceEffectIter && index < forceEffectIter->position) --forceEffectIter->position;
        list.erase(it);
    }
    if (list.empty()) {
        delete forceEffectList;
        delete forceEffectIter;
        forceEffectList = nullptr;
        forceEffectIter = nullptr;
    }
}

// The answer is the paused state rather than success: if stop() fails, the effect stays unpaused
// and this gives false.
bool CForceEffect::pause() {
    if (!paused && stop()) paused = 1;
    return paused != 0;
}

// Here false is the good outcome, as it means the effect is no longer paused.
bool CForceEffect::resume() {
    if (paused && start()) paused = 0;
    return paused != 0;
}

// Sends at most one dirty effect per call and takes turns through the position. With three
// effects, the last one dirty and the position at 0, the call passes two, applies the third and
// wraps to 0. A call that reaches the end without finding one also wraps, so dirty effects before
// the starting point wait for the next call.
void applyNextEffect() {
    if (!forceEffectIter || !forceEffectList) return;
    auto& list = forceEffectList->effects;
    std::size_t& at = forceEffectIter->position;
    while (at < list.size()) {
        CForceEffect* effect = list[at++];
        if (effect->dirty) {
            effect->apply();
            break;
        }
    }
    if (at >= list.size()) at = 0;
}

// ---- the DirectInput form ----

CDIForceEffect::CDIForceEffect(std::int32_t axisIn, std::int32_t typeIn) : CForceEffect(axisIn, typeIn) {
    axisOffset = static_cast<std::uint32_t>(axisIn) * 4;  // X at 0, Y at 4 in the joystick's data
    clearRecord();
    // The base constructor has already listed this effect, so the walk over the list finds it. It
    // has to happen in this constructor, as the dynamic_cast there would not yet see a
    // CDIForceEffect from the base one.
    if (playingDevice) attachHapticEffects(*playingDevice);
}

CDIForceEffect::~CDIForceEffect() { releaseEffect(); }

// Takes ownership. The object passed must not be the one already held, which is deleted first.
void CDIForceEffect::attachEffect(CDIEffectObject* object) {
    releaseEffect();
    effect = object;
}

// Resets the record but not the blocks it points to, so the last magnitude, ramp or period is kept
// for later changes. The pointers lead into this very object, so a plain copy of an effect would
// point at the original's blocks.
void CDIForceEffect::clearRecord() {
    parameters = SDIEffect{};
    parameters.typeSpecificSize = typeSpecificSize(type);
    switch (type) {
        case 0:
            parameters.typeSpecific = &constantForce;
            break;
        case 1:
            parameters.typeSpecific = &ramp;
            break;
        case 2:
        case 3:
            parameters.typeSpecific = &periodic;
            break;
        case 7:
            parameters.typeSpecific = conditions;
            break;
        default:
            break;
    }
}

// Flags add up until apply(): setting gain and then duration sends both in one update. The
// constant true lets setters return this call directly.
bool CDIForceEffect::changedBy(std::uint32_t flags) {
    changed |= flags;
    dirty = 1;
    return true;
}

bool CDIForceEffect::start() {
    if (started) return true;
    if (!effect) return false;
    started = effect->start(1, 0) ? 1 : 0;
    return started != 0;
}

// An effect that was not started counts as stopped, even with no haptic object.
bool CDIForceEffect::stop() {
    if (!started) return true;
    if (!effect) return false;
    if (!effect->stop()) return false;
    started = 0;
    return true;
}

// The record stores addresses, so the direction and the axis offset are kept in members that last
// until apply() reads them. The constant force is sent along with its last magnitude.
bool CDIForceEffect::setDirection(std::int32_t value) {
    if (!effect) return false;
    direction = value;
    parameters.flags = kDieffCartesian | kDieffObjectOffsets;
    parameters.axisCount = axisCount = 1;
    parameters.axes = &axisOffset;
    parameters.direction = &direction;
    parameters.typeSpecificSize = sizeof(SDIConstantForce);
    parameters.typeSpecific = &constantForce;
    return changedBy(kDiepAxes | kDiepDirection | kDiepTypeSpecific);
}

bool CDIForceEffect::setMagnitude(float f) {
    if (!effect) return false;
    constantForce.magnitude = scaled(f);
    parameters.typeSpecificSize = sizeof(SDIConstantForce);
    parameters.typeSpecific = &constantForce;
    return changedBy(kDiepTypeSpecific);
}

// In microseconds, which the haptic object turns into milliseconds.
bool CDIForceEffect::setDuration(std::int32_t value) {
    if (!effect) return false;
    parameters.duration = static_cast<std::uint32_t>(value);
    return changedBy(kDiepDuration);
}

// Levels are fractions, with 1.0 becoming 10000, and both times are microseconds.
bool CDIForceEffect::setEnvelope(float attackLevel, std::int32_t attackTime, float fadeLevel, float fadeTime) {
    if (!effect) return false;
    envelope.size = sizeof(SDIEnvelope);
    envelope.attackLevel = static_cast<std::uint32_t>(scaled(attackLevel));
    envelope.attackTime = static_cast<std::uint32_t>(attackTime);
    envelope.fadeLevel = static_cast<std::uint32_t>(scaled(fadeLevel));
    envelope.fadeTime = static_cast<std::uint32_t>(std::lround(fadeTime));
    parameters.envelope = &envelope;
    return changedBy(kDiepEnvelope);
}

// The flag together with a null envelope tells the haptic object to go back to a default one.
bool CDIForceEffect::clearEnvelope() {
    if (!effect) return false;
    parameters.envelope = nullptr;
    return changedBy(kDiepEnvelope);
}

bool CDIForceEffect::setGain(float f) {
    if (!effect) return false;
    parameters.gain = static_cast<std::uint32_t>(scaled(f));
    return changedBy(kDiepGain);
}

bool CDIForceEffect::setSamplePeriod(std::int32_t value) {
    if (!effect) return false;
    parameters.samplePeriod = static_cast<std::uint32_t>(value);
    return changedBy(kDiepSamplePeriod);
}

// Both ends are already in device units and are not multiplied by 10000 as the float parameters
// are.
bool CDIForceEffect::setRamp(std::int32_t start, std::int32_t end) {
    if (!effect) return false;
    ramp.start = start;
    ramp.end = end;
    parameters.typeSpecificSize = sizeof(SDIRampForce);
    parameters.typeSpecific = &ramp;
    return changedBy(kDiepAxes | kDiepTypeSpecific);
}

// The magnitude is a fraction, but the offset is in device units, the phase in hundredths of a
// degree and the period in microseconds.
bool CDIForceEffect::setPeriodic(float magnitude, std::int32_t offset, std::int32_t phase, std::int32_t period) {
    if (!effect) return false;
    periodic.magnitude = static_cast<std::uint32_t>(scaled(magnitude));
    periodic.offset = offset;
    periodic.phase = static_cast<std::uint32_t>(phase);
    periodic.period = static_cast<std::uint32_t>(period);
    parameters.typeSpecificSize = sizeof(SDIPeriodic);
    parameters.typeSpecific = &periodic;
    return changedBy(kDiepAxes | kDiepTypeSpecific);
}

// Both entries get the same values, and saturation is fixed at the full 10000.
bool CDIForceEffect::setCondition(float offset, float positive, float negative, float deadBand) {
    if (!effect) return false;
    for (SDICondition& c : conditions) {
        c.offset = scaled(offset);
        c.positiveCoefficient = scaled(positive);
        c.negativeCoefficient = scaled(negative);
        c.positiveSaturation = 10000;
        c.negativeSaturation = 10000;
        c.deadBand = scaled(deadBand);
    }
    parameters.typeSpecificSize = sizeof conditions;
    parameters.typeSpecific = conditions;
    return changedBy(kDiepAxes | kDiepTypeSpecific);
}

// The record has to be sent before it is cleared. With no haptic object the changes and the dirty
// mark stay, ready for one attached later.
void CDIForceEffect::apply() {
    if (!effect) return;
    effect->setParameters(parameters, changed);  // a failure drops the changes all the same
    changed = 0;
    clearRecord();
    dirty = 0;
}

void CDIForceEffect::releaseEffect() {
    delete effect;
    effect = nullptr;
}

// ---- over a host haptic effect ----

namespace {

// Uses the same type numbers as typeSpecificSize(). Types 2 and 3 share the periodic block and
// differ only in the wave chosen here.
platform::HapticKind hapticKindOf(std::int32_t type) {
    switch (type) {
        case 1:
            return platform::HapticKind::ramp;
        case 2:
            return platform::HapticKind::triangle;  // the host has no square wave
        case 3:
            return platform::HapticKind::sine;
        case 7:
            return platform::HapticKind::spring;
        default:
            return platform::HapticKind::constant;
    }
}

// 5000 becomes 16383, while 15000 would be 49150 and is held at 32767. The arithmetic is in 64
// bits because an input of 100000 would already overflow 32.
std::int16_t level16(std::int64_t v) {
    const std::int64_t scaledValue = v * 32767 / 10000;
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(scaledValue, -32767, 32767));
}
// 5000 becomes 32767; negative input gives 0 and anything above 10000 gives 65535.
std::uint16_t unsigned16(std::int64_t v) {
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v * 65535 / 10000, 0, 65535));
}
// Device times are microseconds; the host's milliseconds.
std::uint16_t millis16(std::uint32_t us) {
    // 250000 gives 250, less than a millisecond gives 0, and times above 65535 ms are held there.
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(us / 1000, 65535));
}

}  // namespace

CHapticEffectObject::CHapticEffectObject(platform::HapticEffect* effect, std::int32_t axis, std::int32_t type)
    : effect_(effect) {
    // Kind and axis are fixed here for good; setParameters() changes the other fields.
    data_.kind = hapticKindOf(type);
    data_.axis = axis;
}

CHapticEffectObject::~CHapticEffectObject() { delete effect_; }

// Only flagged fields are taken over, and data_ remembers the rest from earlier calls, since the
// host is handed the complete data on each update.
bool CHapticEffectObject::setParameters(const SDIEffect& p, std::uint32_t flags) {
    if (!effect_) return false;
    // Without the gain flag, levels go through at full strength. With a gain of 5000, a magnitude
    // of 8000 becomes 4000 and then 13106 on the host's scale.
    const std::int64_t gain = (flags & kDiepGain) && p.gain ? p.gain : 10000;
    // With a single axis just the sign matters, and zero counts as positive.
    if ((flags & kDiepDirection) && p.direction) data_.direction = *p.direction >= 0 ? 1 : -1;
    // Infinite has to be recognised before dividing, or it would turn into an ordinary finite
    // length.
    if (flags & kDiepDuration)
        data_.lengthMs = p.duration == kDiInfinite ? platform::kHapticInfinite : p.duration / 1000;
    if (flags & kDiepEnvelope) {
        const SDIEnvelope e = p.envelope ? *p.envelope : SDIEnvelope{};
        data_.attackLevel = unsigned16(e.attackLevel);
        data_.attackLength = millis16(e.attackTime);
        data_.fadeLevel = unsigned16(e.fadeLevel);
        data_.fadeLength = millis16(e.fadeTime);
    }
    if ((flags & kDiepTypeSpecific) && p.typeSpecific) {
        // The block comes as an untyped pointer, so its size alone decides how it is read; the
        // four sizes have to stay different.
        if (p.typeSpecificSize == sizeof(SDIConstantForce)) {
            const auto* c = static_cast<const SDIConstantForce*>(p.typeSpecific);
            data_.level = level16(c->magnitude * gain / 10000);
        } else if (p.typeSpecificSize == sizeof(SDIRampForce)) {
            const auto* r = static_cast<const SDIRampForce*>(p.typeSpecific);
            data_.rampStart = level16(r->start * gain / 10000);
            data_.rampEnd = level16(r->end * gain / 10000);
        } else if (p.typeSpecificSize == sizeof(SDIPeriodic)) {
            const auto* s = static_cast<const SDIPeriodic*>(p.typeSpecific);
            // The magnitude is stored unsigned, and the cast back restores a negative one, so
            // -5000 is not read as a huge positive number.
            data_.magnitude = level16(std::int64_t{static_cast<std::int32_t>(s->magnitude)} * gain / 10000);
            data_.offset = level16(s->offset);
            // Phase wraps at a full turn of 36000 hundredths: 45000 becomes 9000.
            data_.phase = static_cast<std::uint16_t>(s->phase % 36000);
            data_.period = millis16(s->period);
        } else if (p.typeSpecificSize == 2 * sizeof(SDICondition)) {
            // Reads the first condition alone, which is enough because setCondition() fills both
            // alike.
            const auto* c = static_cast<const SDICondition*>(p.typeSpecific);
            data_.center = level16(c->offset);
            data_.rightCoeff = level16(c->positiveCoefficient);
            data_.leftCoeff = level16(c->negativeCoefficient);
            data_.rightSat = unsigned16(c->positiveSaturation);
            data_.leftSat = unsigned16(c->negativeSaturation);
            data_.deadband = unsigned16(c->deadBand);
        }
    }
    return effect_->update(data_);
}

bool CHapticEffectObject::start(std::uint32_t iterations, std::uint32_t) { return effect_ && effect_->run(iterations); }

bool CHapticEffectObject::stop() { return effect_ && effect_->stop(); }

// Gives a haptic object to listed effects that have none, so it can be called again whenever an
// effect or a device is added. True means at least one was attached; false can also mean that
// there was nothing to do.
bool attachHapticEffects(platform::JoystickDevice& device) {
    platform::JoystickCaps caps;
    if (!device.capabilities(caps) || !caps.forceFeedback || !forceEffectList) return false;
    bool any = false;
    for (CForceEffect* e : forceEffectList->effects) {
        auto* effect = dynamic_cast<CDIForceEffect*>(e);
        if (!effect || effect->effect) continue;
        platform::HapticEffectData data;
        data.kind = hapticKindOf(effect->type);
        data.axis = effect->axis;
        platform::HapticEffect* haptic = device.createHapticEffect(data);
        // An effect the device cannot create is left without an object, and its setters return
        // false until a later attach succeeds.
        if (!haptic) continue;
        effect->attachEffect(new CHapticEffectObject(haptic, effect->axis, effect->type));
        any = true;
    }
    return any;
}
