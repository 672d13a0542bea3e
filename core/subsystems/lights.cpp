/*
 * Implements the dependents that feed, switch or describe lights. Their own rules, such as timers,
 * gear positions or announcements, set the state, and CDependent works out from it whether the
 * item is active, which is what a lamp shows and what a get message to a lamp reads. Items that
 * need a manager or the electrical systems look them up in connect, so connect has to run before
 * they can work fully. Message handlers check the address first, answer what they know and pass
 * the rest to CDependent.
 */
#include "core/subsystems/lights.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/vehiclelights.h"
#include "core/subsystems/vehiclelink.h"
#include "support/gtfo.h"
#include "support/tag.h"

// Each record pairs a tag with the function that creates the class. The constructor passes the
// same tag to CDependent, so the two must be changed together.
const SClassInfo CInverter::classRecord("CInverter", makeTag("nvrt"), &newObjectAs<CSubsystem, CInverter>,
                                        &CDependent::classRecord, 0);
const SClassInfo CFlasher::classRecord("CFlasher", makeTag("flsh"), &newObjectAs<CSubsystem, CFlasher>,
                                       &CDependent::classRecord, 0);
const SClassInfo CExteriorLight::classRecord("CExteriorLight", makeTag("bulb"),
                                             &newObjectAs<CSubsystem, CExteriorLight>, &CDependent::classRecord, 0);
const SClassInfo CGearLight::classRecord("CGearLight", makeTag("grlt"), &newObjectAs<CSubsystem, CGearLight>,
                                         &CDependent::classRecord, 0);
const SClassInfo CAnnunciatorLight::classRecord("CAnnunciatorLight", makeTag("anlt"),
                                                &newObjectAs<CSubsystem, CAnnunciatorLight>, &CDependent::classRecord,
                                                0);
const SClassInfo CAnnunciator::classRecord("CAnnunciator", makeTag("annr"), &newObjectAs<CSubsystem, CAnnunciator>,
                                           &CDependent::classRecord, 0);
const SClassInfo CLightSettingState::classRecord("CLightSettingState", makeTag("lsst"),
                                                 &newObjectAs<CSubsystem, CLightSettingState>, &CDependent::classRecord,
                                                 0);

namespace {

// Creates a default object and assigns only the CDependent part to it. Fields of the derived class
// keep their initial values until clone copies them, so a new field needs a line in its clone too.
// The caller owns the result.
template <class T>
T* copyOf(const T& source) {
    auto* copy = new T;
    static_cast<CDependent&>(*copy) = source;
    return copy;
}

}  // namespace

// ---- inverter ----

CInverter::CInverter() : CDependent(makeTag("nvrt")) { hardware_ = hardware::INVERTER; }

CInverter* CInverter::clone() const { return copyOf(*this); }

// The base collection still runs for its effects, but the caller gets 0 whatever was collected.
float CInverter::collectVoltage() {
    CDependent::collectVoltage();
    return 0.0f;
}

// The incoming voltage is ignored and the inverter's own is passed on instead. It goes through a
// local, so the base class never touches the caller's value.
void CInverter::spreadVoltage(float*) {
    float own = getVoltage();
    CDependent::spreadVoltage(&own);
}

// ---- flasher ----

CFlasher::CFlasher() : CDependent(makeTag("flsh")) { hardware_ = hardware::FLASHER; }

int CFlasher::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("time")) return CDependent::handleTag(tagText, stream);
    stream.readFloat(interval);
    return kHandled;
}

void CFlasher::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // An interval of 0 or less is not written, so an object read back keeps its initial interval.
    if (!stream.callerIs("sveh") || interval <= 0.0f) return;
    stream.writeTag("time", "-- Flash Interval (sec) --");
    stream.writeFloat(interval);
}

CFlasher* CFlasher::clone() const {
    CFlasher* copy = copyOf(*this);
    copy->interval = interval;
    // With the timer copied too, the copy continues at the same point of the half-cycle.
    copy->timer = timer;
    return copy;
}

// While the sources are on, the timer counts down and each time it drops below 0 the state flips.
// With an interval of 0.5 s, a timer of 0.1 and a step of 0.2, the timer goes to -0.1, then to
// 0.4, so the next half-cycle is shorter by the overshoot.
void CFlasher::poll(float& elapsed) {
    if (gateOfSources()) {
        // The overshoot is carried into the next half-cycle.
        if (timer >= 0.0f) timer -= elapsed;
        // One flip at most per poll. After a step longer than the interval the timer can still be
        // negative; the next poll then subtracts nothing and only adds another interval.
        if (timer < 0.0f) {
            timer += interval;
            setState(state_ == 0 ? 1 : 0);
        }
        return;
    }
    if (isActive()) setState(0);
    // Reloaded on each poll without sources, so the first flip after they return waits a full
    // interval.
    timer = interval;
}

// ---- exterior light ----

CExteriorLight::CExteriorLight() : CDependent(makeTag("bulb")) {
    hardware_ = hardware::LIGHT;
    state_ = 1;
}

// The bulb id doubles as the unit id unless a unId was read first. The bgno tag clears that
// memory, so each block decides afresh.
int CExteriorLight::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bgno"):
            unitIdRead_ = false;
            return CDependent::handleTag(tagText, stream);
        case makeTag("unId"):
            unitIdRead_ = true;
            return CDependent::handleTag(tagText, stream);
        case makeTag("LMid"): {
            StringSB word;
            stream.readString(word);
            // At most four characters are kept. Clearing the buffer first leaves zeros after a
            // shorter word, so the four bytes handed to makeTag below hold nothing from an earlier
            // id.
            std::memset(bulbId, 0, sizeof bulbId);
            std::snprintf(bulbId, sizeof bulbId, "%.4s", word.text());
            if (!unitIdRead_) setUnitId(makeTag(bulbId[0], bulbId[1], bulbId[2], bulbId[3]));
            return kHandled;
        }
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CExteriorLight::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh") || bulbId[0] == 0) return;
    stream.writeTag("LMid", "-- Light Manager Bulb Id --");
    stream.writeString(StringSB(bulbId));
}

CExteriorLight* CExteriorLight::clone() const {
    CExteriorLight* copy = copyOf(*this);
    std::memcpy(copy->bulbId, bulbId, sizeof bulbId);
    // The manager is shared, not copied: the copy points at the source's manager until its own
    // connect looks one up.
    copy->lightManager = lightManager;
    return copy;
}

void CExteriorLight::connect() {
    CDependent::connect();
    // The cast is unchecked, so the part registered under LITE has to be a CVehicleLightManager.
    lightManager = static_cast<CVehicleLightManager*>(vehicleLink().part(owner_, makeTag("LITE")));
    if (!lightManager) GTFO("ExteriorLight: No Light Manager");
}

// The base class recomputes active_, and the bulb is switched only when the value differs from
// before.
void CExteriorLight::updateActivity() {
    const std::int32_t before = active_;
    CDependent::updateActivity();
    if (active_ != before) switchBulb(bulbId, active_);
}

// Without a manager or a light of that id nothing happens, and a value other than 0 or 1 leaves
// the light as it is.
void CExteriorLight::switchBulb(const char* id, std::int32_t on) {
    CVehicleLight* light = lightManager ? lightManager->findLight(id) : nullptr;
    if (!light) return;
    if (on == 0)
        light->turnOff();
    else if (on == 1)
        light->turnOn();
}

namespace {

// The exterior and gear lights answer alike: a get reads the lamp, a set switches the state.
int answerLight(CDependent& light, std::uint32_t id, EventMessage& message) {
    // The data tag is not looked at, so a get for any data tag of this light is answered with the
    // lamp.
    if (id == kMessageGetData) {
        message.replyInt(&light, light.isActive());
        return 1;
    }
    if (id == kMessageSetData) {
        light.setState(message.intValue());
        message.replyInt(&light, light.getState());
        return 1;
    }
    // -1 marks a message that was not answered here. The callers then try CDependent, keeping 0
    // for a message addressed elsewhere.
    return -1;
}

}  // namespace

int CExteriorLight::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!isAddressedBy(message)) return 0;
    const int answered = answerLight(*this, id, message);
    return answered >= 0 ? answered : CDependent::receiveMessage(id, group, message);
}

// ---- gear light ----

CGearLight::CGearLight() : CDependent(makeTag("grlt")) {
    hardware_ = hardware::LIGHT;
    state_ = 1;
}

int CGearLight::handleTag(const char* tagText, CStream& stream) {
    StringSB word;
    switch (makeTag(tagText)) {
        case makeTag("gNum"):
            stream.readInt(gearNumber);
            return kHandled;
        case makeTag("mode"):
            stream.readInt(mode);
            return kHandled;
        case makeTag("mood"):
            stream.readString(word);
            // Any word other than RETRACTED or TRANSIT selects EXTENDED. Writing uses the numeric
            // mode tag instead.
            mode = std::strcmp(word.text(), "RETRACTED") == 0 ? RETRACTED
                   : std::strcmp(word.text(), "TRANSIT") == 0 ? TRANSIT
                                                              : EXTENDED;
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CGearLight::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    if (gearNumber > 0) {
        stream.writeTag("gNum", "-- Gear Number --");
        stream.writeInt(gearNumber);
    }
    stream.writeTag("mode", "-- Mode: 0=EXTENDED 1=RETRACTED 2=TRANSIT --");
    stream.writeInt(mode);
}

CGearLight* CGearLight::clone() const {
    CGearLight* copy = copyOf(*this);
    copy->gearManager = gearManager;
    copy->wheelManager = wheelManager;
    copy->gearNumber = gearNumber;
    copy->mode = mode;
    return copy;
}

void CGearLight::connect() {
    CDependent::connect();
    gearManager = vehicleLink().gearManager(owner_);
    wheelManager = vehicleLink().wheelManager(owner_);
    if (!gearManager && !wheelManager) GTFO("GearLight: Needs a GearManager or a WheelManager");
}

// Returns 1 when the gear is in the position that mode names. A gear number of 0 or less asks
// about the gear as a whole, preferring the wheel manager; a positive number asks about one leg.
std::int32_t CGearLight::evaluate() const {
    if (gearNumber <= 0) {
        const CGearMover* gear = wheelManager ? wheelManager : gearManager;
        if (!gear) return 1;
        switch (mode) {
            case EXTENDED:
                return gear->isGearExtended() ? 1 : 0;
            case RETRACTED:
                return gear->isGearRetracted() ? 1 : 0;
            case TRANSIT:
                return gear->isGearInTransit() ? 1 : 0;
            default:
                return 0;
        }
    }
    // The wheel manager answers if it has enough legs, otherwise the gear manager. For leg 3, a
    // wheel manager with 2 legs is passed over. If neither has the leg, the value stays 0, which
    // matches no mode, and the lamp is off.
    std::int32_t leg = 0;
    if (wheelManager && wheelManager->legCount() >= gearNumber)
        leg = wheelManager->legState(gearNumber);
    else if (gearManager && gearManager->legCount() >= gearNumber)
        leg = gearManager->legState(gearNumber);
    switch (mode) {
        case EXTENDED:
            return leg == 2 ? 1 : 0;
        case RETRACTED:
            return leg == 1 ? 1 : 0;
        case TRANSIT:
            return leg == 3 || leg == 4 ? 1 : 0;
        default:
            return 0;
    }
}

// The gear position decides at each poll, so a state set by message lasts only until the next poll
// that finds otherwise.
void CGearLight::poll(float&) {
    const std::int32_t holds = evaluate();
    if (holds != state_) setState(holds);
}

// Forced to 0 or 1 because poll compares the state with evaluate, which returns only those. A
// stored 5 would differ from 1 at every poll.
void CGearLight::setState(std::int32_t state) {
    state_ = state != 0 ? 1 : 0;
    updateActivity();
}

void CGearLight::updateActivity() {
    std::int32_t shown = active_;
    CDependent::updateActivity();
    // The base class has already changed active_, so the old value was kept in a local for
    // publishInt. Only a change of the lamp is published.
    if (active_ != shown) publishInt(shown, active_);
}

int CGearLight::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!isAddressedBy(message)) return 0;
    const int answered = answerLight(*this, id, message);
    return answered >= 0 ? answered : CDependent::receiveMessage(id, group, message);
}

// ---- annunciator light ----

CAnnunciatorLight::CAnnunciatorLight() : CDependent(makeTag("anlt")) {
    hardware_ = hardware::LIGHT;
    state_ = 1;
}

int CAnnunciatorLight::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("on_t"):
            stream.readFloat(onDelay);
            return kHandled;
        case makeTag("offt"):
            stream.readFloat(offDelay);
            return kHandled;
        case makeTag("blnk"):
            stream.readFloat(blinkPeriod);
            return kHandled;
        case makeTag("blpp"):
            stream.readFloat(blinkRate);
            if (blinkRate < 0.0f) blinkRate = 0.0f;
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CAnnunciatorLight::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    const struct {
        const char* tag;
        const char* comment;
        float value;
    } fields[] = {{"blnk", "-- blink period (seconds) --", blinkPeriod},
                  {"blpp", "-- blink rate --", blinkRate},
                  {"on_t", "-- ON transition delay (seconds) --", onDelay},
                  {"offt", "-- OFF transition delay (seconds) --", offDelay}};
    for (const auto& f : fields) {
        // Values of 0 or less are left out; poll treats such an on-delay, blink period or blink
        // rate as switched off.
        if (f.value <= 0.0f) continue;
        stream.writeTag(f.tag, f.comment);
        stream.writeFloat(f.value);
    }
}

CAnnunciatorLight* CAnnunciatorLight::clone() const {
    CAnnunciatorLight* copy = copyOf(*this);
    copy->onDelay = onDelay;
    copy->offDelay = offDelay;
    copy->blinkPeriod = blinkPeriod;
    copy->blinkRate = blinkRate;
    copy->poweredTime = poweredTime;
    return copy;
}

void CAnnunciatorLight::setStateIfChanged(std::int32_t value) {
    if (value != state_) setState(value);
}

// An on-delay takes precedence: when it is set, both of its branches return and the blink fields
// are not used. With a delay of 1 s and polls of 0.4 s the lamp is dark at 0.4 and 0.8 and lit at
// the third poll.
void CAnnunciatorLight::poll(float& elapsed) {
    if (!gateOfSources()) {
        setStateIfChanged(0);
        // Losing the sources clears the time, so the delay or the blinking starts over when they
        // return.
        poweredTime = 0.0f;
        return;
    }
    const bool first = poweredTime == 0.0f;
    poweredTime += elapsed;
    if (onDelay > 0.0f) {
        if (poweredTime < onDelay) {
            setStateIfChanged(0);
            return;
        }
        // Held at the delay, so the lamp stays lit until power drops instead of going dark
        // again at the next poll.
        poweredTime = onDelay;
        setStateIfChanged(1);
        return;
    }
    if (blinkRate <= 0.0f) {
        setStateIfChanged(first ? 1 : 0);
        // Back to 0 so that first holds again at the next poll and the lamp stays lit; otherwise
        // the second poll would put it out.
        poweredTime = 0.0f;
        return;
    }
    // Once the blink period is over the lamp stays lit. A period of 0 or less never ends the
    // blinking.
    if (blinkPeriod > 0.0f && poweredTime >= blinkPeriod) {
        poweredTime = blinkPeriod;
        setStateIfChanged(1);
        return;
    }
    // Each phase lasts twice the blink rate, and even phases are lit. With a rate of 0.25 a phase
    // is 0.5 s: at 0.3 s the phase is 0 and the lamp is on, at 0.6 s it is 1 and the lamp is off.
    const auto phase = static_cast<long long>(std::floor(poweredTime / (2.0f * blinkRate)));
    setStateIfChanged(phase % 2 == 0 ? 1 : 0);
}

namespace {

// The annunciator and its light answer a get with the lamp.
int answerLamp(CDependent& lamp, std::uint32_t id, EventMessage& message) {
    // Unlike answerLight, a set is not taken here and goes on to CDependent.
    if (id != kMessageGetData) return -1;
    message.replyInt(&lamp, lamp.isActive());
    return 1;
}

}  // namespace

int CAnnunciatorLight::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!isAddressedBy(message)) return 0;
    const int answered = answerLamp(*this, id, message);
    return answered >= 0 ? answered : CDependent::receiveMessage(id, group, message);
}

// ---- annunciator ----

CAnnunciator::CAnnunciator() : CDependent(makeTag("annr")) {
    hardware_ = hardware::ANNUNCIATOR;
    state_ = 0;
}

int CAnnunciator::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("info")) return CDependent::handleTag(tagText, stream);
    request.readFrom(stream, 1);
    request.setReceiver(this);
    return kHandled;
}

void CAnnunciator::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("info", "-- Announcer Info --");
    request.writeTo(stream, nullptr, nullptr);
}

CAnnunciator* CAnnunciator::clone() const {
    CAnnunciator* copy = copyOf(*this);
    copy->systems = systems;
    copy->request = request;
    // The request has to name the copy, or its announcements could go to the source, which may be
    // destroyed first.
    copy->request.setReceiver(copy);
    return copy;
}

void CAnnunciator::connect() {
    CDependent::connect();
    systems = getSystems();
    if (!systems) {
        GTFO("Annunciator: No Electrical Systems");
        return;  // the fatal report returns only in tests
    }
    // A request without a tag has nothing to subscribe to. A refused subscription is not fatal: it
    // is written to the log if there is one, and the annunciator simply gets no announcements from
    // it.
    if (!request.hasTag() || systems->subscribeAnnouncement(request)) return;
    std::FILE* log = systems->logFile();
    if (!log) return;
    std::fprintf(log, "\nAnnouncer not recognized\n");
    dumpIdentity();
    std::fprintf(log, "Announcer Info\n");
    char text[5];
    tagToString(request.tag(), text);
    std::fprintf(log, "Announcer Id: %s\n", text);
    if (request.message()) debugDump(*request.message());
}

// The announcer's value becomes the state as it is, without being reduced to 0 or 1.
void CAnnunciator::receiveAnnouncement(CAnnouncer& announcer) { setState(announcer.getValue()); }

int CAnnunciator::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!isAddressedBy(message)) return 0;
    const int answered = answerLamp(*this, id, message);
    return answered >= 0 ? answered : CDependent::receiveMessage(id, group, message);
}

// ---- light setting state ----

CLightSettingState::CLightSettingState() : CDependent(makeTag("lsst")) { hardware_ = hardware::STATE; }

int CLightSettingState::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("stat"):
            // The tag has no value; its presence alone means on. That is why writeBody writes it
            // only when the light is on.
            on = 1;
            return kHandled;
        case makeTag("levl"):
            stream.readFloat(level);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CLightSettingState::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("levl")) return;
    if (on) stream.writeTag("stat", "---- light ON ----");
    stream.writeTag("levl", "---- light level ----");
    stream.writeFloat(level);
}

int CLightSettingState::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!isAddressedBy(message)) return 0;
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (dataTag == makeTag("levl") && id == kMessageGetData) {
        message.replyFloat(this, level);
        return 1;
    }
    if (dataTag == makeTag("stat") && id == kMessageGetData) {
        message.replyInt(this, on);
        return 1;
    }
    if (dataTag == makeTag("levl") && id == kMessageSetData) {
        // The reply is read back from level after publishing, so the sender sees the stored float,
        // already narrowed from the message's real value.
        publishFloat(level, static_cast<float>(message.realValue()));
        message.replyFloat(this, level);
        return 1;
    }
    if (dataTag == makeTag("stat") && id == kMessageSetData) {
        publishInt(on, message.intValue());
        message.replyInt(this, on);
        return 1;
    }
    return CDependent::receiveMessage(id, group, message);
}

CLightSettingState* CLightSettingState::clone() const {
    CLightSettingState* copy = copyOf(*this);
    copy->on = on;
    copy->level = level;
    return copy;
}
