/*
 * Keeps an airplane's autopilot modules, decides which of them hold which control channels, and
 * runs the engaged ones at each step. The manager creates modules from a stream, owns them in a
 * list and points their output links at its own output fields. An engage call passes through
 * engageRequest, which retargets the matching module and switches off those that compete for its
 * channels. update() then zeroes the outputs and lets the engaged modules write through their
 * links. The engagedChannels mask records what is held, and changes_ tells update() when its
 * gathered list is out of date.
 */
#include "core/radio/airplaneap.h"

#include <cstdio>

#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "core/base/table.h"
#include "core/flight/airplane.h"
#include "core/flight/airvehicle.h"
#include "core/math/filters.h"
#include "core/object/instance.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/vehicle.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

struct SApClassChannels {
    std::uint32_t tag;
    std::int32_t channels;
};

// The controls a class claims when it is engaged by tag. Overlapping rows exclude each other: ahdg
// and ayaw share the aileron, so engaging one drops the other. The conflict test reads the other
// module's own channels field, so that field has to agree with its row here.
constexpr SApClassChannels kApClassChannels[] = {
    {makeTag("aflp"), apchannel::kFlaps},
    {makeTag("abrk"), apchannel::kThrottle | apchannel::kBrakes},
    {makeTag("ahdg"), apchannel::kRudder | apchannel::kAileron},
    {makeTag("ayaw"), apchannel::kAileron},
    {makeTag("apit"), apchannel::kElevator | apchannel::kElevatorTrim},
    {makeTag("aspd"), apchannel::kThrottle | apchannel::kBrakes},
    {makeTag("aaoa"), apchannel::kThrottle},
    {makeTag("albs"), apchannel::kRudder | apchannel::kAileron},
    {makeTag("avbs"), apchannel::kElevator | apchannel::kElevatorTrim},
    {makeTag("aalt"), apchannel::kElevator | apchannel::kElevatorTrim},
    {makeTag("aagl"), apchannel::kElevator | apchannel::kElevatorTrim},
    {makeTag("avrh"), apchannel::kElevator | apchannel::kElevatorTrim},
    {makeTag("pspd"), apchannel::kElevator | apchannel::kElevatorTrim},
    {makeTag("paoa"), apchannel::kElevator | apchannel::kThrottle | apchannel::kElevatorTrim},
    {makeTag("pdmp"), apchannel::kElevator},
    {makeTag("ptrm"), apchannel::kElevatorTrim},
    {makeTag("cord"), apchannel::kRudder},
    {makeTag("gdss"), apchannel::kRudder},
    {makeTag("gnds"), apchannel::kRudder},
    {makeTag("ydmp"), apchannel::kRudder},
    {makeTag("etrm"), apchannel::kElevatorTrim},
    {makeTag("atrm"), apchannel::kAileronTrim},
    {makeTag("rtrm"), apchannel::kRudderTrim},
    {makeTag("mach"), apchannel::kElevator | apchannel::kElevatorTrim},
    {makeTag("zpit"), apchannel::kElevator},
    {makeTag("zhdg"), apchannel::kRudder | apchannel::kAileron},
    {makeTag("zyaw"), apchannel::kAileron},
    {makeTag("zspd"), apchannel::kThrottle | apchannel::kBrakes},
    {makeTag("zaoa"), apchannel::kThrottle},
    {makeTag("zlbs"), apchannel::kRudder | apchannel::kAileron},
    {makeTag("zvbs"), apchannel::kElevator},
    {makeTag("zalt"), apchannel::kElevator},
    {makeTag("zagl"), apchannel::kElevator},
    {makeTag("zvrh"), apchannel::kElevator},
    {makeTag("zgds"), apchannel::kRudder},
    {makeTag("zgnd"), apchannel::kRudder},
};

constexpr int kApScopeLength = 5;
// One chart shared by the modules of all vehicles. Entries from gApScopeCount on are leftovers and
// must not be read.
SApScopePoint gApScopePoints[kApScopeLength] = {};
int gApScopeCount = 0;
// Not cleared by scopeClear(), so the overflow message appears once per run and not at every step.
bool gApScopeOverflowLogged = false;

double unitApDynoRatio(const CVehicle&) { return 1.0; }
AirplaneApDynoRatioSource gApDynoRatioSource = &unitApDynoRatio;

// A request's segment when the caller gives none: a template's, which no creator sets.
const CSegment& defaultApSegment() {
    static const CSegment empty;
    return empty;
}

// The fields a segment's copy carries.
bool apSameSegment(const CSegment& a, const CSegment& b) {
    if (&a == &b) return true;
    // Values are compared exactly, which suits requests that repeat a copied segment. A NaN in a
    // compared number differs even from itself, so such a request counts as a change each time. A
    // field added to the segment's copy belongs here too, or a change in it alone would go
    // unnoticed.
    if (a.soft != b.soft || a.type != b.type || !a.nearEnd.equals(b.nearEnd) || !a.farEnd.equals(b.farEnd) ||
        a.polar.radius != b.polar.radius || a.polar.pitch != b.polar.pitch || a.polar.heading != b.polar.heading ||
        a.previousValue != b.previousValue || a.frequency != b.frequency || a.turnAngle != b.turnAngle ||
        a.targetRange != b.targetRange)
        return false;
    for (int i = 0; i < 5; ++i)
        if (a.userValues[i] != b.userValues[i]) return false;
    return true;
}

}  // namespace

// An unlisted tag gives 0, an empty mask: engaging such a class competes with no other module and
// claims no channel.
std::int32_t airplaneApChannels(std::uint32_t classTag) {
    for (const SApClassChannels& row : kApClassChannels)
        if (row.tag == classTag) return row.channels;
    return 0;
}

// Null puts the constant 1.0 source back, so the pointer can be called without a check. The
// returned previous source lets a caller restore it afterwards.
AirplaneApDynoRatioSource setAirplaneApDynoRatioSource(AirplaneApDynoRatioSource source) {
    AirplaneApDynoRatioSource previous = gApDynoRatioSource;
    gApDynoRatioSource = source ? source : &unitApDynoRatio;
    return previous;
}

int airplaneApScopeCount() { return gApScopeCount; }
const SApScopePoint* airplaneApScopePoints() { return gApScopePoints; }

// ---------------------------------------------------------------------------------------
// CAirplaneAp

CAirplaneAp::CAirplaneAp(const char* tagText) : classTag(makeTag(tagText)) {}

// The table is the one thing freed here; the owner and the output links point at objects that
// belong to others.
CAirplaneAp::~CAirplaneAp() { delete dynoRatioTable; }

// Prepares the table once the whole object has been read. dynoFactor() repeats the check for a
// table that arrives unprepared by another way.
void CAirplaneAp::readFinished() {
    if (dynoRatioTable && !dynoRatioTable->isPrepared()) dynoRatioTable->prepare();
}

int CAirplaneAp::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("pGan"):
            stream.readDouble(proportionalGain);
            return kHandled;
        case makeTag("iGan"):
            stream.readDouble(integralGain);
            return kHandled;
        case makeTag("dGan"):
            stream.readDouble(derivativeGain);
            return kHandled;
        case makeTag("timK"):
            stream.readDouble(filterConstant);
            return kHandled;
        case makeTag("rLim"):
            stream.readDouble(rateLimit);
            return kHandled;
        case makeTag("dMax"):
            stream.readDouble(maxDynoRatio);
            return kHandled;
        case makeTag("dRat"):
            // A repeated tag replaces the earlier table, which has to be freed first.
            delete dynoRatioTable;
            dynoRatioTable = new CTable;
            dynoRatioTable->readFrom(stream, 1);
            return kHandled;
        // A bare switch: its presence turns plotting on and no value follows it in the stream.
        case makeTag("scop"):
            scope = 1;
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CAirplaneAp::writeBody(CStream& stream) {
    // Settings go out only when the caller is sveh; for other callers the body stays empty.
    if (!stream.callerIs("sveh")) return;
    if (proportionalGain != 0.0) {
        stream.writeTag("pGan", "-- proportional gain --");
        stream.writeDouble(proportionalGain);
    }
    if (integralGain != 0.0) {
        stream.writeTag("iGan", "-- integral gain --");
        stream.writeDouble(integralGain);
    }
    if (derivativeGain != 0.0) {
        stream.writeTag("dGan", "-- derivative gain --");
        stream.writeDouble(derivativeGain);
    }
    if (rateLimit != 0.0) {
        stream.writeTag("rLim", "-- Rate Limit --");
        stream.writeDouble(rateLimit);
    }
    // The limit and the filter constant count only when positive, so zero and negative values are
    // left out, whereas gains are written with either sign.
    if (maxDynoRatio > 0.0) {
        stream.writeTag("dMax", "-- Max DynoRatio --");
        stream.writeDouble(maxDynoRatio);
    }
    if (filterConstant > 0.0) {
        stream.writeTag("timK", "-- Command Filter Time Constant --");
        stream.writeDouble(filterConstant);
    }
}

// Derived modules have to override this. The manager's assign() passes the result to addModule(),
// which skips a null.
CAirplaneAp* CAirplaneAp::clone() const {
    GTFO("This base class should never be cloned");
    return nullptr;
}

// Clears the controller's memory so that the next engagement starts without an old integrator or
// target. Gains, segment and the engaged flag stay: callers clear engaged and the channel mask
// themselves. The two mode words drop to 0 and are given again by engageRequest.
void CAirplaneAp::reset() {
    error = 0.0;
    integrator = 0.0;
    errorRate = 0.0;
    target = 0.0;
    firstUpdate = 1;
    setHalfBank(0);
    setTurbulenceMode(0);
}

// Copies the pointers, not the values behind them, so a copied module writes into the source's
// outputs until linkOutputs() points it elsewhere.
void CAirplaneAp::copyOutputLinks(const CAirplaneAp& from) {
    elevatorOut = from.elevatorOut;
    rudderOut = from.rudderOut;
    aileronOut = from.aileronOut;
    throttleOut = from.throttleOut;
    flapOut = from.flapOut;
    brakeOut = from.brakeOut;
    elevatorTrimOut = from.elevatorTrimOut;
    rudderTrimOut = from.rudderTrimOut;
    aileronTrimOut = from.aileronTrimOut;
    velocityStepOut = from.velocityStepOut;
    attitudeStepOut = from.attitudeStepOut;
}

// Only the count goes back to zero; the next scopeAdd() overwrites the old pairs.
void CAirplaneAp::scopeClear() {
    if (!ownerPresent()) return;
    gApScopeCount = 0;
}

void CAirplaneAp::scopeAdd(double value, double scale) {
    if (!ownerPresent()) return;
    // The chart has room for five traces; a module that plots more loses the rest rather
    // than ending the program.
    if (gApScopeCount >= kApScopeLength) {
        if (!gApScopeOverflowLogged) {
            gApScopeOverflowLogged = true;
            std::fprintf(stderr, "Exceeded LIST_LEN: strip chart pair dropped\n");
        }
        return;
    }
    gApScopePoints[gApScopeCount++] = {value, scale};
}

void CAirplaneAp::scopeDraw() {
    // The vehicle's debug display draws the pairs as they stand; nothing more to do here.
    (void)ownerPresent();
}

void CAirplaneAp::assignBase(const CAirplaneAp& other) {
    // Without this test, copying a module onto itself would free the table below and then clone
    // the freed one.
    if (this == &other) return;
    classTag = other.classTag;
    proportionalGain = other.proportionalGain;
    integralGain = other.integralGain;
    derivativeGain = other.derivativeGain;
    error = other.error;
    integrator = other.integrator;
    errorRate = other.errorRate;
    target = other.target;
    segment.copy(other.segment);
    filterState = other.filterState;
    filterConstant = other.filterConstant;
    engaged = other.engaged;
    scope = other.scope;
    rateLimit = other.rateLimit;
    maxDynoRatio = other.maxDynoRatio;
    simplified = other.simplified;
    halfBankWord = other.halfBankWord;
    turbulenceWord = other.turbulenceWord;
    captureState_ = other.captureState_;
    trackSuspended = other.trackSuspended;
    firstUpdate = other.firstUpdate;
    delete dynoRatioTable;
    // A deep copy, because both destructors delete their table. The owner below is shared, as
    // modules do not own it.
    dynoRatioTable = other.dynoRatioTable ? other.dynoRatioTable->clone() : nullptr;
    owner = other.owner;
    copyOutputLinks(other);
    channels = other.channels;
}

// Reports a missing owner and returns false, so that callers can fall back to a neutral value: a
// step time of 0 or a factor of 1.
bool CAirplaneAp::ownerPresent() const {
    if (owner) return true;
    GTFO("Owner is null");
    return false;
}

double CAirplaneAp::stepTime() const { return ownerPresent() ? owner->subStep() : 0.0; }

// The module's own table takes precedence over the program-wide source. It is looked up by dynamic
// pressure, and an owner that is not an air vehicle is looked up at pressure 0.
double CAirplaneAp::dynoFactor() const {
    if (!ownerPresent()) return 1.0;
    if (dynoRatioTable) {
        if (!dynoRatioTable->isPrepared()) dynoRatioTable->prepare();
        const auto* air = dynamic_cast<const CAirVehicle*>(owner);
        return dynoRatioTable->lookup(air ? air->getDynamicPressure() : 0.0);
    }
    return gApDynoRatioSource(*owner);
}

double CAirplaneAp::boundedDynoFactor() const {
    const double d = dynoFactor();
    if (maxDynoRatio <= 0.0) return d;
    return d < -maxDynoRatio ? -maxDynoRatio : d > maxDynoRatio ? maxDynoRatio : d;
}

// The filter's memory lives in filterState, one per module, so a module can smooth just one
// command signal with it.
double CAirplaneAp::filteredCommand(double value) {
    return lagFilterDouble(value, filterConstant, &filterState, stepTime());
}

CController* CAirplaneAp::ownerControl(int role) const {
    // The cast is repeated only when the owner pointer has changed, since control lookups may come
    // at every step. An owner that is not a CAirplane gives null, which callers must expect.
    if (owner != castOwner_) {
        castOwner_ = owner;
        ownerAirplane_ = dynamic_cast<const CAirplane*>(owner);
    }
    return ownerAirplane_ ? ownerAirplane_->controller(role) : nullptr;
}

// ---------------------------------------------------------------------------------------
// CAirplaneApManager

CAirplaneApManager::~CAirplaneApManager() { delete modules; }

int CAirplaneApManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("fcsf"):
            // The name leaves the program folder never; a missing file is skipped quietly.
            readIncludedFile(*this, stream, systemFile, fileDepth_);
            return kHandled;
        case makeTag("loop"):
            readModule(stream);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// The class code comes first, then the object's body. Each failure path skips that body, so the
// stream stands at the next tag and the rest of the aircraft still loads.
void CAirplaneApManager::readModule(CStream& stream) {
    ++changes_;
    const std::uint32_t tag = stream.readCode();
    CStreamableObject* object =
        gZylInstance ? gZylInstance->create(category::aapt, tag) : createPluginObject(category::aapt, tag);
    char text[5];
    tagToString(tag, text);
    if (!object) {
        // An aircraft from elsewhere may name a module this program lacks: it flies without it.
        std::fprintf(stderr, "AP is not registered (%s)\n", text);
        stream.skipObject();
        return;
    }
    auto* module = dynamic_cast<CAirplaneAp*>(object);
    // A created object must be a module and carry the very tag that was asked for, because later
    // searches go by classTag. Anything else is deleted before it can enter the list.
    if (!module || module->classTag != tag) {
        delete object;
        GTFO("CreateAutopilot: wrong AP type returned");
        stream.skipObject();
        return;
    }
    // Added before its body is read, so the module already has its owner and output links while
    // its tags are handled.
    addModule(module);
    module->readFrom(stream, 1);
}

void CAirplaneApManager::writeBody(CStream& stream) {
    if (!stream.callerIs("sveh") || !modules) return;
    for (std::uint32_t i = 1; i <= modules->count(); ++i) {
        CAirplaneAp* module = modules->at(i);
        char text[5];
        tagToString(module->classTag, text);
        // The tag, the class code and the body go out in the order in which handleTag() and
        // readModule() take them in.
        stream.writeTag("loop", nullptr);
        stream.writeCode(text);
        module->writeTo(stream, nullptr, nullptr);
    }
}

// The links point into this manager's own fields, so the manager must stay at its address as long
// as its modules are in use. linkInner() comes last, when all the outer links are set.
void CAirplaneApManager::linkOutputs(CAirplaneAp& module) {
    module.elevatorOut = &outputs.elevator;
    module.rudderOut = &outputs.rudder;
    module.aileronOut = &outputs.aileron;
    module.throttleOut = &outputs.throttle;
    module.flapOut = &outputs.flaps;
    module.brakeOut = &outputs.brakes;
    module.elevatorTrimOut = &outputs.elevatorTrim;
    module.rudderTrimOut = &outputs.rudderTrim;
    module.aileronTrimOut = &outputs.aileronTrim;
    module.velocityStepOut = &velocityStep;
    module.attitudeStepOut = &attitudeStep;
    module.linkInner();
}

// Takes ownership: the list frees the module with the manager, unless removeModules() deletes it
// sooner. Null is accepted and adds nothing. The list itself is made with the first module.
void CAirplaneApManager::addModule(CAirplaneAp* module) {
    ++changes_;
    if (!module) return;
    module->setOwner(owner);
    linkOutputs(*module);
    if (!modules) modules = new CAirplaneApList;
    modules->append(module);
}

void CAirplaneApManager::clearOutputs() {
    outputs = SApOutputs{};
    velocityStep = SVector{};
    attitudeStep = SVector{};
}

// The cached sources are plain pointers, so they have to be forgotten before a module is deleted
// and when it stops being the one in command.
void CAirplaneApManager::dropSource(const CAirplaneAp* module) {
    if (pitchSource == module) pitchSource = nullptr;
    if (bankSource == module) bankSource = nullptr;
}

// Gives the channels in mask to the modules of classTag and returns the new engaged mask, or 0 if
// the list has no such module. With ayaw holding the aileron, a request for ahdg switches ayaw
// off, clears its bit, and then sets rudder and aileron together.
std::int32_t CAirplaneApManager::engageRequest(std::uint32_t classTag, std::int32_t mask, double value,
                                               const CSegment& path) {
    bool matched = false;
    // A request counts as a change from the start if any of its channels is not held yet. The
    // module comparison below can only add reasons, and it has to run before the new values
    // overwrite the old.
    bool changed = (engagedChannels & mask) != mask;
    for (std::uint32_t i = 1; modules && i <= modules->count(); ++i) {
        CAirplaneAp* module = modules->at(i);
        if (module->classTag == classTag) {
            if (!module->engaged || module->target != value || module->halfBankWord != halfBankWord ||
                module->turbulenceWord != turbulenceWord || !apSameSegment(module->segment, path))
                changed = true;
            // Engaging again retargets; the integrator and filter carry on.
            module->target = value;
            module->segment.copy(path);
            module->engaged = 1;
            module->setHalfBank(halfBankWord);
            module->setTurbulenceMode(turbulenceWord);
            matched = true;
        } else if (module->engaged && (module->channels & mask) != 0) {
            module->engaged = 0;
            module->reset();
            // A displaced module gives up all its channels, not just the contested ones. If paoa
            // loses the elevator to apit, the throttle becomes free as well.
            engagedChannels &= ~module->channels;
            dropSource(module);
            changed = true;
        }
    }
    // Engaging a hold again as it stands is no change: callers that engage every frame keep
    // the count still and may skip the next time.
    if (changed) ++changes_;
    // Competing modules are already off at this point, so a request for a class that is not in the
    // list still ends their holds.
    if (!matched) return 0;
    // Set after the loop, because the loop may have cleared some of these same bits while
    // displacing others.
    engagedChannels |= mask;
    return engagedChannels;
}

std::int32_t CAirplaneApManager::engage(std::uint32_t classTag, double value) {
    return engageRequest(classTag, airplaneApChannels(classTag), value, defaultApSegment());
}

// The goal lies in the segment, so the target value is simply 0.
std::int32_t CAirplaneApManager::engageSegment(std::uint32_t classTag, const CSegment& path) {
    return engageRequest(classTag, airplaneApChannels(classTag), 0.0, path);
}

// simplifiedMode selects the class whose tag starts with z in place of the full one; the other
// holds that have both kinds choose in the same way.
std::int32_t CAirplaneApManager::engageHeadingHold(double value) {
    return engage(makeTag(simplifiedMode ? "zhdg" : "ahdg"), value);
}
std::int32_t CAirplaneApManager::engageBankHold(double value) {
    return engage(makeTag(simplifiedMode ? "zyaw" : "ayaw"), value);
}
std::int32_t CAirplaneApManager::engagePitchHold(double value) {
    return engage(makeTag(simplifiedMode ? "zpit" : "apit"), value);
}
std::int32_t CAirplaneApManager::engageSpeedHold(double value) {
    return engage(makeTag(simplifiedMode ? "zspd" : "aspd"), value);
}
std::int32_t CAirplaneApManager::engageAOAHold(double value) {
    return engage(makeTag(simplifiedMode ? "zaoa" : "aaoa"), value);
}
std::int32_t CAirplaneApManager::engageGroundSteering(double value) {
    return engage(makeTag(simplifiedMode ? "zgnd" : "gnds"), value);
}
std::int32_t CAirplaneApManager::engageAltitudeHold(double value) {
    return engage(makeTag(simplifiedMode ? "zalt" : "aalt"), value);
}
std::int32_t CAirplaneApManager::engageAGLHold(double value) {
    return engage(makeTag(simplifiedMode ? "zagl" : "aagl"), value);
}
std::int32_t CAirplaneApManager::engageVerticalRateHold(double value) {
    return engage(makeTag(simplifiedMode ? "zvrh" : "avrh"), value);
}
std::int32_t CAirplaneApManager::engageLateralBeam(const CSegment& path) {
    return engageSegment(makeTag(simplifiedMode ? "zlbs" : "albs"), path);
}
std::int32_t CAirplaneApManager::engageVerticalBeam(const CSegment& path) {
    return engageSegment(makeTag(simplifiedMode ? "zvbs" : "avbs"), path);
}
std::int32_t CAirplaneApManager::engageGroundSegment(const CSegment& path) {
    return engageSegment(makeTag(simplifiedMode ? "zgds" : "gdss"), path);
}
// There is no simplified class for this hold, nor for the four after it. In simplified mode the
// call returns 0 and leaves the current holds alone.
std::int32_t CAirplaneApManager::engageBrakeHold(double value) {
    return simplifiedMode ? 0 : engage(makeTag("abrk"), value);
}
std::int32_t CAirplaneApManager::engagePitchSpeedHold(double value) {
    return simplifiedMode ? 0 : engage(makeTag("pspd"), value);
}
std::int32_t CAirplaneApManager::engageYawDamper(double value) {
    return simplifiedMode ? 0 : engage(makeTag("ydmp"), value);
}
std::int32_t CAirplaneApManager::engageAileronTrim() { return simplifiedMode ? 0 : engage(makeTag("atrm"), 0.0); }
std::int32_t CAirplaneApManager::engageElevatorTrim() { return simplifiedMode ? 0 : engage(makeTag("etrm"), 0.0); }

// The first module with the tag wins, whereas engageRequest engages all that carry it. The list
// counts from 1.
CAirplaneAp* CAirplaneApManager::findModule(std::uint32_t classTag) const {
    for (std::uint32_t i = 1; modules && i <= modules->count(); ++i)
        if (modules->at(i)->classTag == classTag) return modules->at(i);
    return nullptr;
}

// A module that is absent and a target that really is 0 both read as 0.0; findModule() tells them
// apart.
double CAirplaneApManager::targetOf(const char* tagText) const {
    const CAirplaneAp* module = findModule(makeTag(tagText));
    return module ? module->target : 0.0;
}

void CAirplaneApManager::toggleByTag(std::uint32_t classTag, double value) {
    ++changes_;
    CAirplaneAp* module = findModule(classTag);
    if (!module) return;
    if (module->engaged) {
        engagedChannels &= ~module->channels;
        module->engaged = 0;
        module->reset();
    } else {
        // A separate copy, since engageRequest both compares the path with module->segment and
        // writes it there. The module is thus engaged again on the segment it already had.
        const CSegment path = module->segment;
        engageRequest(classTag, module->channels, value, path);
    }
    // Done in both directions, so the next pitch or bank query searches the list again.
    dropSource(module);
}

void CAirplaneApManager::disengageByTag(std::uint32_t classTag) {
    ++changes_;
    if (CAirplaneAp* module = findModule(classTag)) {
        // The bits are cleared only if this module was engaged; otherwise they may belong to
        // another module that holds the same channels.
        if (module->engaged) engagedChannels &= ~module->channels;
        module->engaged = 0;
        module->reset();
        dropSource(module);
    }
    // Found or not, nothing the module wrote this step reaches the controls.
    clearOutputs();
}

void CAirplaneApManager::disengageAll() {
    ++changes_;
    for (std::uint32_t i = 1; modules && i <= modules->count(); ++i) {
        modules->at(i)->engaged = 0;
        modules->at(i)->reset();
    }
    // Zeroed at once, so the last commands do not linger until the next update().
    clearOutputs();
    engagedChannels = 0;
    pitchSource = nullptr;
    bankSource = nullptr;
}

std::int32_t CAirplaneApManager::isEngagedByTag(std::uint32_t classTag) const {
    const CAirplaneAp* module = findModule(classTag);
    return module ? module->engaged : 0;
}

// A module that loses one channel is switched off as a whole: releasing the rudder also ends a
// heading hold's grip on the aileron.
void CAirplaneApManager::releaseChannels(std::int32_t bits) {
    ++changes_;
    if ((engagedChannels & bits) == 0) return;
    for (std::uint32_t i = 1; modules && i <= modules->count(); ++i) {
        CAirplaneAp* module = modules->at(i);
        if (!module->engaged || (module->channels & bits) == 0) continue;
        module->engaged = 0;
        engagedChannels &= ~module->channels;
    }
}

// The first engaged module in list order that has the bit is stored through the reference. Later
// calls skip the search while the cache is filled, and dropSource() is what empties it for a
// single module.
CAirplaneAp* CAirplaneApManager::sourceOf(std::int32_t bit, CAirplaneAp*& cached) const {
    for (std::uint32_t i = 1; !cached && modules && i <= modules->count(); ++i) {
        CAirplaneAp* module = modules->at(i);
        if (module->engaged && (module->channels & bit)) cached = module;
    }
    return cached;
}

double CAirplaneApManager::pitchCommand() {
    // The mask is tested before the cache, so a channel that nobody holds gives 0 without looking
    // at a module.
    if (!(engagedChannels & apchannel::kElevator)) return 0.0;
    const CAirplaneAp* source = sourceOf(apchannel::kElevator, pitchSource);
    return source ? source->pitchCommand() : 0.0;
}

double CAirplaneApManager::bankCommand() {
    if (!(engagedChannels & apchannel::kAileron)) return 0.0;
    const CAirplaneAp* source = sourceOf(apchannel::kAileron, bankSource);
    return source ? source->bankCommand() : 0.0;
}

void CAirplaneApManager::update() {
    // Comes before the modules run, so a channel that none of them writes in this step reads zero
    // instead of the last step's command.
    clearOutputs();
    // The engaged modules in list order, gathered again only after a change.
    if (!engagedListKnown_ || engagedListAt_ != changes_) {
        engagedList_.clear();
        for (std::uint32_t i = 1; modules && i <= modules->count(); ++i)
            if (modules->at(i)->engaged) engagedList_.push_back(modules->at(i));
        engagedListAt_ = changes_;
        engagedListKnown_ = true;
    }
    // Modules share the output fields, so a later one can see what an earlier one has written in
    // the same step.
    for (CAirplaneAp* module : engagedList_) {
        module->update();
        // Cleared after the call, so a module sees firstUpdate set during its first run following
        // a reset.
        module->firstUpdate = 0;
    }
}

void CAirplaneApManager::setHalfBank(std::int32_t word) {
    ++changes_;
    // The word is kept for modules engaged later, which receive it from engageRequest; those
    // already engaged are told below. setTurbulenceMode() works the same way.
    halfBankWord = word;
    for (std::uint32_t i = 1; modules && i <= modules->count(); ++i)
        if (modules->at(i)->engaged) modules->at(i)->setHalfBank(word);
}

void CAirplaneApManager::setTurbulenceMode(std::int32_t word) {
    ++changes_;
    turbulenceWord = word;
    for (std::uint32_t i = 1; modules && i <= modules->count(); ++i)
        if (modules->at(i)->engaged) modules->at(i)->setTurbulenceMode(word);
}

void CAirplaneApManager::removeModules(std::int32_t simplifiedMarker) {
    ++changes_;
    // Runs from the end, so taking an entry out does not shift those still to be visited. The
    // index is unsigned: it stops at 0, which is also where an empty or absent list starts.
    for (std::uint32_t i = modules ? modules->count() : 0; i >= 1; --i) {
        CAirplaneAp* module = modules->at(i);
        if (module->simplified != simplifiedMarker) continue;
        modules->removeAt(i);
        dropSource(module);
        // Taking the entry out of the list does not free the module, so it is deleted here, after
        // the cached sources have let go of it.
        delete module;
    }
}

// Modules keep their own copy of the owner pointer, so a new vehicle has to be handed to each one.
// Modules added later get it from addModule().
void CAirplaneApManager::setOwner(CVehicle* vehicle) {
    owner = vehicle;
    for (std::uint32_t i = 1; modules && i <= modules->count(); ++i) modules->at(i)->setOwner(vehicle);
}

// The caller owns the returned manager, which has its own clones of the modules and not shared
// ones.
CAirplaneApManager* CAirplaneApManager::clone() const {
    auto* copy = new CAirplaneApManager;
    copy->assign(*this);
    return copy;
}

void CAirplaneApManager::assign(const CAirplaneApManager& other) {
    ++changes_;
    // Copying a manager onto itself would otherwise delete the very modules it is about to clone.
    if (this == &other) return;
    engagedChannels = other.engagedChannels;
    systemFile = other.systemFile;
    simplifiedMode = other.simplifiedMode;
    halfBankWord = other.halfBankWord;
    turbulenceWord = other.turbulenceWord;
    delete modules;
    modules = nullptr;
    // Both caches pointed into the list just deleted; the next pitch or bank query finds the
    // matching clone.
    pitchSource = nullptr;
    bankSource = nullptr;
    for (std::uint32_t i = 1; other.modules && i <= other.modules->count(); ++i)
        addModule(other.modules->at(i)->clone());
    owner = other.owner;
    outputs = other.outputs;
    velocityStep = other.velocityStep;
    attitudeStep = other.attitudeStep;
    // The clones carry the other manager's links: point them here.
    for (std::uint32_t i = 1; modules && i <= modules->count(); ++i) {
        modules->at(i)->setOwner(owner);
        linkOutputs(*modules->at(i));
    }
}

void CAirplaneApManager::listDataFiles(StringList& list) const {
    // Only a name that passes the program-data test and exists in the world folder is listed, so
    // an unset or missing file adds no entry.
    if (systemFile.isEmpty() || !isProgramDataName(systemFile.text())) return;
    if (!fileExists("world", systemFile.text())) return;
    // The entry is the folder and the name joined, so a file called jet.txt is listed as
    // world\jet.txt.
    auto* path = new StringSB("world\\");
    path->append(systemFile);
    list.append(path);
}
