/*
 * Registers eight subsystem classes tied to engines and supplies their reading, writing and
 * copying, with the frame and message behaviour of the fire warning and the thrust reverser. Tags
 * a class does not know pass from its handleTag to its base, and writeBody writes the base part
 * first, then what the stream's caller asks for. Messages and deploy or stow calls start a change;
 * the warning and the reverser's movement then advance in poll, which reports back to the engine
 * through setters such as setFireAlarm and setReverser. Clones begin as default-made objects, so a
 * new field reaches a copy only when its clone or copyTwin names it.
 */
#include "core/subsystems/enginebound.h"

#include <cstring>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/simobject.h"
#include "support/tag.h"

const SClassInfo CEngineStatus::classRecord("CEngineStatus", makeTag("ests"), &newObjectAs<CSubsystem, CEngineStatus>,
                                            &CEngineSubsystem::classRecord, 0);
const SClassInfo CFireSystem::classRecord("CFireSystem", makeTag("fire"), &newObjectAs<CSubsystem, CFireSystem>,
                                          &CEngineSubsystem::classRecord, 0);
const SClassInfo CThrustReverseControl::classRecord("CThrustReverseControl", makeTag("trev"),
                                                    &newObjectAs<CSubsystem, CThrustReverseControl>,
                                                    &CEngineSubsystem::classRecord, 0);
const SClassInfo CPropellerDeice::classRecord("CPropellerDeice", makeTag("pdic"),
                                              &newObjectAs<CSubsystem, CPropellerDeice>, &CEngineSubsystem::classRecord,
                                              0);
// The tag is 0 and the factory null because the class is abstract: no object of it can be made,
// and the record acts as parent for the three classes below.
const SClassInfo CTwinEngineMonitor::classRecord("CTwinEngineMonitor", 0, nullptr, &CEngineSubsystem::classRecord, 0);
const SClassInfo CSynchrophaser::classRecord("CSynchrophaser", makeTag("sync"),
                                             &newObjectAs<CSubsystem, CSynchrophaser>, &CTwinEngineMonitor::classRecord,
                                             0);
const SClassInfo CRudderBias::classRecord("CRudderBias", makeTag("rbia"), &newObjectAs<CSubsystem, CRudderBias>,
                                          &CTwinEngineMonitor::classRecord, 0);
const SClassInfo CPerformanceReserve::classRecord("CPerformanceReserve", makeTag("aprs"),
                                                  &newObjectAs<CSubsystem, CPerformanceReserve>,
                                                  &CTwinEngineMonitor::classRecord, 0);

namespace {

// Word i stands for watched state i + 1, so the order is part of the text format. The loop bound
// of 5 in handleTag and the range test in writeBody depend on the length.
const char* const kStateWords[] = {"OFF", "RUNNING", "STOPPING", "STARTING", "MOTORING"};

// Overwrites just the CEngineSubsystem part, because the cast selects that class's assignment. T's
// own fields are still at their defaults on return, so each clone sets them itself. The caller
// owns the new object.
template <class T>
T* copyEngineBase(const T& source) {
    auto* copy = new T;
    static_cast<CEngineSubsystem&>(*copy) = source;
    return copy;
}

}  // namespace

// ---- engine status ----

CEngineStatus::CEngineStatus() : CEngineSubsystem(makeTag("ests")) { hardware_ = hardware::STATE; }

int CEngineStatus::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("mode")) return CEngineSubsystem::handleTag(tagText, stream);
    StringSB word;
    stream.readString(word);
    // Reset first, so an unknown word means no watch instead of keeping an earlier one. RUNNING,
    // at index 1, gives 2.
    watchedState = 0;
    for (int i = 0; i < 5; ++i)
        if (std::strcmp(word.text(), kStateWords[i]) == 0) watchedState = i + 1;
    return kHandled;
}

void CEngineStatus::writeBody(CStream& stream) {
    CEngineSubsystem::writeBody(stream);
    // Without a watch the tag is left out, which a new object reads back as its default 0. The
    // range test also keeps the table index below within bounds.
    if (!stream.callerIs("sveh") || watchedState < 1 || watchedState > 5) return;
    stream.writeTag("mode", "-- Engine State Watch (OFF|RUNNING|STOPPING|STARTING|MOTORING) --");
    stream.writeString(StringSB(kStateWords[watchedState - 1]));
}

CEngineStatus* CEngineStatus::clone() const {
    CEngineStatus* copy = copyEngineBase(*this);
    copy->watchedState = watchedState;
    return copy;
}

// ---- fire system ----

CFireSystem::CFireSystem() : CEngineSubsystem(makeTag("fire")) { hardware_ = hardware::OTHER; }

CFireSystem* CFireSystem::clone() const {
    CFireSystem* copy = copyEngineBase(*this);
    for (int i = 0; i < 3; ++i) copy->working[i] = working[i];
    copy->announcer = announcer;
    copy->working[3] = working[3];
    return copy;
}

void CFireSystem::prepareMessages() {
    CEngineSubsystem::prepareMessages();
    announcer.setMessage(makeTag("fire"), messageInfo_);
    listAnnouncer(&announcer);
}

void CFireSystem::connect() {
    CEngineSubsystem::connect();
    setFire(0);
    setExtinguisherAvailable(1);
}

void CFireSystem::poll(float& elapsed) {
    CEngineSubsystem::poll(elapsed);
    // The old warning is read before it is replaced, because the alarm starts only on a change
    // from 0 to 1. Starting it at every poll would undo a silencing while the engine still burns.
    const std::int32_t previous = working[0];
    // The conditional operator binds more weakly than ||, so the whole test becomes 1 or 0. A
    // non-zero test value warns even without an engine.
    working[0] = working[2] != 0 || (getEngine() && getFire() != 0) ? 1 : 0;
    if (working[0] && !previous) setFireAlarm(1);
    // Each poll without a warning stops the alarm and drops the quiet flag, so a silencing ends
    // with its warning and does not mute the next one.
    if (!working[0]) {
        setFireAlarm(0);
        working[1] = 0;
    }
    announcer.setValue(working[0]);
}

int CFireSystem::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Takes get and set messages for this system and its own engine number. The rest goes to the
    // base class, as do unknown data tags and a get of "test" or "xtig".
    if ((id != kMessageGetData && id != kMessageSetData) || !isAddressedBy(message) ||
        !message.matchAddressPart(kAddressEngine, getEngineNumber()))
        return CEngineSubsystem::receiveMessage(id, group, message);
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    const bool set = id == kMessageSetData;
    std::int32_t value = 0;
    if (set) message.getIntConverted(value);
    switch (dataTag) {
        case makeTag("fire"):
            // This sets the engine's flag, while the reply is the warning as of the last poll.
            // Setting 1 with no warning up therefore answers 0 until poll has run.
            if (set) setFire(value != 0 ? 1 : 0);
            message.replyInt(this, working[0]);
            return 1;
        case makeTag("qiet"):
            if (set) {
                working[1] = value != 0 ? 1 : 0;
                if (working[1]) setFireAlarm(0);
            }
            message.replyInt(this, working[1]);
            return 1;
        case makeTag("shot"):
            if (set) setExtinguisherAvailable(1);
            message.replyInt(this, isBottleAvailable(getEngineNumber()));
            return 1;
        case makeTag("test"):
            if (!set) break;
            working[2] = value;
            message.replyInt(this, working[2]);
            return 1;
        case makeTag("xtig"):
            if (!set) break;
            // The value names the engine whose bottle is used, but the reply concerns the own
            // bottle: from engine 1, sending 2 can empty bottle 2 and still answer 1.
            extinguish(value);
            message.replyInt(this, isBottleAvailable(getEngineNumber()));
            return 1;
        default:
            break;
    }
    return CEngineSubsystem::receiveMessage(id, group, message);
}

bool CFireSystem::isFireOnEngine(std::int32_t n) const {
    const CEngineLink* engine = getEngineByNumber(n);
    return engine && engine->getFire() != 0;
}

std::int32_t CFireSystem::isBottleAvailable(std::int32_t n) const {
    const CEngineLink* engine = getEngineByNumber(n);
    return engine ? engine->getExtinguisherAvailable() : 0;
}

void CFireSystem::extinguish(std::int32_t n) {
    // The number picks the bottle, yet the extinguishing flag goes to the own engine on both
    // paths: with own engine 1, extinguish(2) empties bottle 2 into engine 1. A number such as 0
    // uses the own bottle and returns here, so it does not reach the re-arming at the end.
    if (n < 1 || n > getEngineCount()) {
        if (getEngine() && getExtinguisherAvailable()) {
            setExtinguisherAvailable(0);
            setExtinguishing(1);
        }
        return;
    }
    CEngineLink* engine = getEngineByNumber(n);
    if (engine && engine->getExtinguisherAvailable()) {
        engine->setExtinguisherAvailable(0);
        setExtinguishing(1);
        return;
    }
    // Reached when the number is in range but its bottle is used. Whatever n was, the own engine's
    // bottle is armed, and nothing is discharged in this call.
    if (owner_ && owner_->isOnGround() && getEngineState() == CEngineLink::kOff) setExtinguisherAvailable(1);
}

// ---- thrust reverser ----

CThrustReverseControl::CThrustReverseControl() : CEngineSubsystem(makeTag("trev")) {}

int CThrustReverseControl::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        // The setter keeps a position read from text within 0 to 1, so 1.5 is stored as 1.
        case makeTag("posn"): {
            float x = 0.0f;
            stream.readFloat(x);
            setDesiredPosition(x);
            return kHandled;
        }
        case makeTag("dTim"):
            stream.readFloat(deploymentPeriod);
            return kHandled;
        case makeTag("_Air"):
            groundOnly = 0;
            return kHandled;
        default:
            return CEngineSubsystem::handleTag(tagText, stream);
    }
}

void CThrustReverseControl::writeBody(CStream& stream) {
    CEngineSubsystem::writeBody(stream);
    // The desired position goes to the "levl" text, the period and the air permission to "sveh".
    // Values at their defaults are left out; state, timeLeft and deployment are not written here.
    if (stream.callerIs("levl") && desiredPosition != 0.0f) {
        stream.writeTag("posn", "-- Desired Deflection (nd) --");
        stream.writeFloat(desiredPosition);
    }
    if (!stream.callerIs("sveh")) return;
    if (deploymentPeriod > 0.0f) {
        stream.writeTag("dTim", "-- Deployment Period (sec) --");
        stream.writeFloat(deploymentPeriod);
    }
    if (!groundOnly) stream.writeTag("_Air", "-- Deployable in the air --");
}

// State, time left and period go over together, so a copy made in transit can continue the
// movement. Its announcer stays unset until prepareMessages runs on the copy.
CThrustReverseControl* CThrustReverseControl::clone() const {
    CThrustReverseControl* copy = copyEngineBase(*this);
    copy->desiredPosition = desiredPosition;
    copy->deployment = deployment;
    copy->state = state;
    copy->timeLeft = timeLeft;
    copy->deploymentPeriod = deploymentPeriod;
    copy->armed = armed;
    copy->groundOnly = groundOnly;
    return copy;
}

void CThrustReverseControl::prepareMessages() {
    CEngineSubsystem::prepareMessages();
    announcer.setMessage(makeTag("revr"), messageInfo_);
    listAnnouncer(&announcer);
}

void CThrustReverseControl::setDesiredPosition(double x) {
    desiredPosition = static_cast<float>(x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x));
}

// A refusal changes nothing, and without an owner a ground-only reverser is refused as if
// airborne. A start gives the engine's reverser -1 for moving, which poll replaces with 1 once
// deployed.
std::int32_t CThrustReverseControl::deploy() {
    if (!armed || state != kStowed || !atIdle()) return 0;
    if (groundOnly && !(owner_ && owner_->isOnGround())) return 0;
    state = kDeploying;
    timeLeft = deploymentPeriod;
    setReverser(-1.0);
    return 1;
}

// There is no ground test here, so a reverser deployed on the ground can be stowed after take-off.
std::int32_t CThrustReverseControl::stow() {
    if (!armed || state != kDeployed || !atIdle()) return 0;
    state = kStowing;
    timeLeft = deploymentPeriod;
    setReverser(-1.0);
    return 1;
}

std::int32_t CThrustReverseControl::toggle() {
    // Arming stays on even when the deploy or stow that follows is refused.
    armed = 1;
    if (state == kStowed) return deploy();
    if (state == kDeployed) return stow();
    return 0;
}

void CThrustReverseControl::poll(float& elapsed) {
    CEngineSubsystem::poll(elapsed);
    const float dt = elapsed;
    if (state == kStowing) {
        timeLeft -= dt;
        // The time left as a share of the period is what is still deployed: 0.5 s left of 2 s
        // gives 0.25. Only a time below 0 ends the movement, so landing on exactly 0 shows 0 but
        // stays kStowing until a later poll.
        if (timeLeft >= 0.0f) {
            if (deploymentPeriod > 0.0f) deployment = timeLeft / deploymentPeriod;
        } else {
            state = kStowed;
            deployment = 0.0f;
            timeLeft = 0.0f;
            setReverser(0.0);
        }
    } else if (state == kDeploying) {
        timeLeft -= dt;
        // The mirror of stowing: 0.5 s left of 2 s gives 0.75. With a period of 0 the division is
        // skipped, and the first positive step makes the time negative and ends the movement.
        if (timeLeft >= 0.0f && deploymentPeriod > 0.0f) deployment = 1.0f - timeLeft / deploymentPeriod;
        if (timeLeft < 0.0f) {
            state = kDeployed;
            deployment = 1.0f;
            timeLeft = 0.0f;
            setReverser(1.0);
        }
    }
    indication_ = deployment;
}

int CThrustReverseControl::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id == kMessageGetData || id == kMessageSetData) && isAddressedBy(message)) {
        const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
        if (id == kMessageGetData) {
            switch (dataTag) {
                case makeTag("Rvrs"):
                    message.replyInt(this, isDeployed());
                    return 1;
                case makeTag("Unlk"):
                    message.replyInt(this, isUnlocked());
                    return 1;
                case makeTag("_Arm"):
                    message.replyInt(this, isArmed());
                    return 1;
                // Any data tag not named above reads the desired position. Sets other than "_Arm"
                // likewise write it, and reply with the clamped value.
                default:
                    message.replyDouble(this, desiredPosition);
                    return 1;
            }
        }
        if (dataTag == makeTag("_Arm")) {
            std::int32_t on = 0;
            message.getIntConverted(on);
            setArmed(on);
            message.replyInt(this, isArmed());
            return 1;
        }
        double x = 0.0;
        message.getDoubleValue(x);
        setDesiredPosition(x);
        message.replyDouble(this, desiredPosition);
        return 1;
    }
    // The engine's own values are not reached through the reverser.
    return CDependent::receiveMessage(id, group, message);
}

// ---- propeller de-ice ----

CPropellerDeice::CPropellerDeice() : CEngineSubsystem(makeTag("pdic")) {
    hardware_ = hardware::SWITCH;
    state_ = 0;
    silentState_ = 0;
}

int CPropellerDeice::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("aray"): {
            // A count, then one engine number a line; a count beyond the stream's lines stops
            // at its end.
            std::int32_t count = 0;
            stream.readInt(count);
            // Clearing makes a repeated tag replace the list. The flag beside it tells an empty
            // list, written back as a count of 0, from no list at all, which is not written.
            engineArray.clear();
            hasEngineArray = true;
            for (std::int32_t i = 0; i < count && !stream.atEnd(); ++i) {
                std::int32_t n = 0;
                stream.readInt(n);
                engineArray.push_back(n);
            }
            return kHandled;
        }
        case makeTag("cycT"):
            stream.readInt(cyclePeriod);
            return kHandled;
        case makeTag("heat"):
            stream.readInt(heaterLoad);
            return kHandled;
        default:
            return CEngineSubsystem::handleTag(tagText, stream);
    }
}

void CPropellerDeice::writeBody(CStream& stream) {
    CEngineSubsystem::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    if (hasEngineArray) {
        stream.writeTag("aray", "-- Engine Number Array");
        stream.writeInt(static_cast<std::int32_t>(engineArray.size()));
        for (std::int32_t n : engineArray) stream.writeInt(n);
    }
    stream.writeTag("cycT", "-- Heating Cycle Period (sec) --");
    stream.writeInt(cyclePeriod);
    stream.writeTag("heat", "-- Heater Load (amps) --");
    stream.writeInt(heaterLoad);
}

CPropellerDeice* CPropellerDeice::clone() const {
    CPropellerDeice* copy = copyEngineBase(*this);
    copy->hasEngineArray = hasEngineArray;
    copy->engineArray = engineArray;
    copy->cyclePeriod = cyclePeriod;
    copy->working = working;
    copy->heaterLoad = heaterLoad;
    return copy;
}

// ---- twin-engine monitors ----

int CTwinEngineMonitor::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("lEng"):
            stream.readInt(leftEngine);
            return kHandled;
        case makeTag("rEng"):
            stream.readInt(rightEngine);
            return kHandled;
        case makeTag("rpmL"):
            stream.readFloat(rpmLimit);
            return kHandled;
        default:
            return CEngineSubsystem::handleTag(tagText, stream);
    }
}

void CTwinEngineMonitor::writeBody(CStream& stream) {
    CEngineSubsystem::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("lEng", "-- Left Engine Number --");
    stream.writeInt(leftEngine);
    stream.writeTag("rEng", "-- Right Engine Number --");
    stream.writeInt(rightEngine);
    stream.writeTag("rpmL", "-- Actuation RPM Limit --");
    stream.writeFloat(rpmLimit);
}

// The part the three clones below share. A field added to CTwinEngineMonitor must be added here to
// reach their copies.
void CTwinEngineMonitor::copyTwin(const CTwinEngineMonitor& o) {
    CEngineSubsystem::operator=(o);
    leftEngine = o.leftEngine;
    rightEngine = o.rightEngine;
    rpmLimit = o.rpmLimit;
}

CSynchrophaser::CSynchrophaser() : CTwinEngineMonitor(makeTag("sync")) { hardware_ = hardware::GAUGE; }

int CSynchrophaser::handleTag(const char* tagText, CStream& stream) {
    // Tags climb one class at a time: "spin" stops here, "lEng" in the twin monitor, and the
    // others go on to CEngineSubsystem.
    if (makeTag(tagText) != makeTag("spin")) return CTwinEngineMonitor::handleTag(tagText, stream);
    stream.readFloat(spinRateLimit);
    return kHandled;
}

void CSynchrophaser::writeBody(CStream& stream) {
    CTwinEngineMonitor::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("spin", "-- Spin Rate Limit --");
    stream.writeFloat(spinRateLimit);
}

CSynchrophaser* CSynchrophaser::clone() const {
    auto* copy = new CSynchrophaser;
    copy->copyTwin(*this);
    copy->spinRateLimit = spinRateLimit;
    copy->working = working;
    return copy;
}

CRudderBias* CRudderBias::clone() const {
    auto* copy = new CRudderBias;
    copy->copyTwin(*this);
    return copy;
}

// The copy's working array stays at its zeros, because copyTwin covers just the base and twin
// fields.
CPerformanceReserve* CPerformanceReserve::clone() const {
    auto* copy = new CPerformanceReserve;
    copy->copyTwin(*this);
    return copy;
}
