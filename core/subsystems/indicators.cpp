#include "core/subsystems/indicators.h"

#include <cstring>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "support/tag.h"

const SClassInfo CContactor::classRecord("CContactor", makeTag("cntr"), &newObjectAs<CSubsystem, CContactor>,
                                         &CDependent::classRecord, 0);
const SClassInfo CEngineMonitor::classRecord("CEngineMonitor", makeTag("eMnr"),
                                             &newObjectAs<CSubsystem, CEngineMonitor>, &CDependent::classRecord, 0);
const SClassInfo CTemperatureAirSpeedDisplay::classRecord("CTemperatureAirSpeedDisplay", makeTag("tasd"),
                                                          &newObjectAs<CSubsystem, CTemperatureAirSpeedDisplay>,
                                                          &CDependent::classRecord, 0);
const SClassInfo CDigitalClockOATSystem::classRecord("CDigitalClockOATSystem", makeTag("doat"),
                                                     &newObjectAs<CSubsystem, CDigitalClockOATSystem>,
                                                     &CDependent::classRecord, 0);

namespace {

void writeMessage(CStream& stream, const char* tag, const char* comment, const EventMessage* message) {
    if (!message) return;
    stream.writeTag(tag, comment);
    writeMessageObject(stream, message);
}

struct SWatch {
    const char* flag;
    const char* flagComment;
    const char* system;
    const char* systemComment;
};
const SWatch kWatchTable[CEngineMonitor::kWatches] = {
    {"gMAP", "-- MAP Monitor Enabled --", "mMAP", "-- MAP System --"},
    {"gRPM", "-- RPM Monitor Enabled --", "mRPM", "-- RPM System --"},
    {"gTIT", "-- TIT Monitor Enabled --", "mTIT", "-- TIT System --"},
    {"gFMS", "-- Fuel Manager Monitor Enabled --", "mFMS", "-- FM System --"},
    {"gOT_", "-- OT Monitor Enabled --", "mOT_", "-- OT System --"},
    {"gOP_", "-- OP Moitor Enabled --", "mOP_", "-- OP System --"},
    {"gCHT", "-- CHT Monitor Enabled --", "mCHT", "-- CHT System --"},
    {"gVAC", "-- VAC Monitor Enabled --", "mVAC", "-- VAC System --"},
    {"gLQY", "-- L QTY Monitor Enabled --", "mLQY", "-- L QTY System --"},
    {"gRQY", "-- R QTY Monitor Enabled --", "mRQY", "-- R QTY System --"}};

}  // namespace

// ---- contactor ----

CContactor::CContactor() : CDependent(makeTag("cntr")) {
    hardware_ = hardware::CONTACTOR;
    state_ = 0;
    active_ = 0;
}

CContactor::~CContactor() {
    delete closer;
    delete opener;
    delete reseter;
}

int CContactor::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("clos"):
            EventMessage::readSpec(this, stream, closer);
            return kHandled;
        case makeTag("open"):
            EventMessage::readSpec(this, stream, opener);
            return kHandled;
        case makeTag("rset"):
            EventMessage::readSpec(this, stream, reseter);
            return kHandled;
        case makeTag("dlyO"):
            stream.readFloat(openingDelay);
            return kHandled;
        case makeTag("dlyC"):
            stream.readFloat(closingDelay);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CContactor::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    writeMessage(stream, "clos", "-- Closer Message Data --", closer);
    writeMessage(stream, "open", "-- Opener Message Data --", opener);
    writeMessage(stream, "rset", "-- Reseter Message Data --", reseter);
    if (openingDelay > 0.0f) {
        stream.writeTag("dlyO", "-- Opening Delay Time (sec) --");
        stream.writeFloat(openingDelay);
    }
    if (closingDelay > 0.0f) {
        stream.writeTag("dlyC", "-- Closing Delay Time (sec) --");
        stream.writeFloat(closingDelay);
    }
}

CContactor* CContactor::clone() const {
    auto* copy = new CContactor;
    static_cast<CDependent&>(*copy) = *this;
    EventMessage::replaceWithCopy(copy, copy->closer, closer);
    EventMessage::replaceWithCopy(copy, copy->opener, opener);
    EventMessage::replaceWithCopy(copy, copy->reseter, reseter);
    copy->openingDelay = openingDelay;
    copy->closingDelay = closingDelay;
    copy->delayTimer = delayTimer;
    copy->pendingAction = pendingAction;
    copy->lastCloser = lastCloser;
    copy->lastOpener = lastOpener;
    return copy;
}

void CContactor::connect() {
    CDependent::connect();
    for (EventMessage* watched : {reseter, opener, closer}) {
        if (!watched) continue;
        if (watched->addressPart(kAddressDataTag) == 0)
            watched->setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag("actv")));
        watched->sendAction(kMessageGetData);
    }
}

void CContactor::setState(std::int32_t state) {
    if (state == state_) return;
    if (state != 0) {
        delayTimer = closingDelay;
        pendingAction = kClose;
    } else {
        delayTimer = openingDelay;
        pendingAction = kOpen;
    }
}

namespace {

// Asks a bound watched subsystem again; true with its int answer.
bool askAgain(EventMessage* watched, std::int32_t& value) {
    if (!watched || !watched->responder) return false;
    watched->sendDirectStored();
    return watched->responder && watched->getIntValue(value);
}

}  // namespace

void CContactor::poll(float& elapsed) {
    std::int32_t reset = 0;
    askAgain(reseter, reset);
    std::int32_t value = 0;
    if (askAgain(opener, value) && (value != lastOpener || reset != 0)) {
        lastOpener = value;
        if (value > 0) setState(0);
    }
    if (askAgain(closer, value) && (value != lastCloser || reset != 0)) {
        lastCloser = value;
        if (value > 0) setState(1);
    }
    if (delayTimer > 0.0f) {
        delayTimer -= elapsed;
        return;
    }
    delayTimer = 0.0f;
    const std::int32_t action = pendingAction;
    pendingAction = kNone;
    if (action == kClose) CDependent::setState(1);
    if (action == kOpen) CDependent::setState(0);
}

// ---- engine monitor ----

CEngineMonitor::CEngineMonitor() : CDependent(makeTag("eMnr")) { hardware_ = hardware::OTHER; }

CEngineMonitor::~CEngineMonitor() {
    for (EventMessage* m : systems) delete m;
}

int CEngineMonitor::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    for (int i = 0; i < kWatches; ++i) {
        if (tag == makeTag(kWatchTable[i].flag)) {
            enabled[i] = 1;
            return kHandled;
        }
        if (tag == makeTag(kWatchTable[i].system)) {
            EventMessage::readSpec(this, stream, systems[i]);
            return kHandled;
        }
    }
    return CDependent::handleTag(tagText, stream);
}

void CEngineMonitor::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    for (int i = 0; i < kWatches; ++i) {
        if (enabled[i]) stream.writeTag(kWatchTable[i].flag, kWatchTable[i].flagComment);
        writeMessage(stream, kWatchTable[i].system, kWatchTable[i].systemComment, systems[i]);
    }
}

CEngineMonitor* CEngineMonitor::clone() const {
    auto* copy = new CEngineMonitor;
    static_cast<CDependent&>(*copy) = *this;
    std::memcpy(copy->enabled, enabled, sizeof enabled);
    std::memcpy(copy->alarm, alarm, sizeof alarm);
    for (int i = 0; i < kWatches; ++i) {
        // The fuel-math link and the two quantity indicator links are found again.
        if (i != 3 && i != 8 && i != 9) copy->gauges[i] = gauges[i];
        EventMessage::replaceWithCopy(copy, copy->systems[i], systems[i]);
    }
    for (int i = 0; i < 11; ++i)
        if (i != 8) copy->limits[i] = limits[i];  // the VAC low limit keeps its default
    return copy;
}

void CEngineMonitor::getField(int, int, StringSB& valueText, StringSB& labelText) const {
    valueText = "";
    labelText = "";
}

std::int32_t CEngineMonitor::firstLight(int k) const { return k >= 1 && k <= kWatches ? enabled[k - 1] : 0; }

std::int32_t CEngineMonitor::secondLight(int k) const { return k >= 1 && k <= kWatches ? alarm[k - 1] : 0; }

void CEngineMonitor::selectGauge(std::uint32_t pageTag, std::int32_t) {
    for (int i = 0; i < kWatches; ++i)
        if (pageTag == makeTag(kWatchTable[i].flag)) page = i;
}

// ---- temperature and airspeed display ----

CTemperatureAirSpeedDisplay::CTemperatureAirSpeedDisplay() : CDependent(makeTag("tasd")) {
    hardware_ = hardware::OTHER;
}

CTemperatureAirSpeedDisplay::~CTemperatureAirSpeedDisplay() { delete airspeedSystem; }

int CTemperatureAirSpeedDisplay::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("mode"):
            stream.readInt(mode);
            return kHandled;
        case makeTag("mSPD"):
            EventMessage::readSpec(this, stream, airspeedSystem);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CTemperatureAirSpeedDisplay::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("mode", "-- Mode --");
    stream.writeInt(mode);
    writeMessage(stream, "mSPD", "-- Airspeed System --", airspeedSystem);
}

CTemperatureAirSpeedDisplay* CTemperatureAirSpeedDisplay::clone() const {
    auto* copy = new CTemperatureAirSpeedDisplay;
    static_cast<CDependent&>(*copy) = *this;
    copy->mode = mode;
    EventMessage::replaceWithCopy(copy, copy->airspeedSystem, airspeedSystem);
    return copy;
}

// ---- digital clock ----

CDigitalClockOATSystem::CDigitalClockOATSystem() : CDependent(makeTag("doat")) {
    hardware_ = hardware::GAUGE;
    setUpdatePeriod(0.25f);
    forcePassFlag_ = 1;
}

int CDigitalClockOATSystem::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("ftim"):
            stream.readFloat(flightTimer);
            return kHandled;
        case makeTag("falm"):
            stream.readFloat(flightAlarm);
            return kHandled;
        case makeTag("etim"):
            stream.readFloat(elapsedTimer);
            return kHandled;
        case makeTag("edir"):
            stream.readInt(elapsedDirection);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CDigitalClockOATSystem::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("ftim", "-- Flight Timer --");
    stream.writeFloat(flightTimer);
    stream.writeTag("falm", "-- Flight Alarm --");
    stream.writeFloat(flightAlarm);
    stream.writeTag("etim", "-- Elapsed Timer --");
    stream.writeFloat(elapsedTimer);
    stream.writeTag("edir", "-- Elapsed Timer Direction --");
    stream.writeInt(elapsedDirection);
}

float CDigitalClockOATSystem::temperature(std::int32_t unitCode) const {
    return unitCode == 8 ? (outsideAirF - 32.0f) * 5.0f / 9.0f : outsideAirF;
}

CDigitalClockOATSystem* CDigitalClockOATSystem::clone() const {
    auto* copy = new CDigitalClockOATSystem;
    static_cast<CDependent&>(*copy) = *this;
    std::memcpy(copy->working, working, sizeof working);
    copy->flightTimer = flightTimer;
    copy->working2 = working2;
    copy->flightAlarm = flightAlarm;
    copy->working3[0] = working3[0];
    copy->elapsedTimer = elapsedTimer;
    copy->elapsedDirection = elapsedDirection;
    std::memcpy(copy->working4, working4, sizeof working4);
    return copy;
}
