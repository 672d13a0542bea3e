#include "core/subsystems/lights.h"

#include <cstdio>
#include <cstring>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "support/tag.h"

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

// ---- flasher ----

CFlasher::CFlasher() : CDependent(makeTag("flsh")) { hardware_ = hardware::FLASHER; }

int CFlasher::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("time")) return CDependent::handleTag(tagText, stream);
    stream.readFloat(interval);
    return kHandled;
}

void CFlasher::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh") || interval <= 0.0f) return;
    stream.writeTag("time", "-- Flash Interval (sec) --");
    stream.writeFloat(interval);
}

CFlasher* CFlasher::clone() const {
    CFlasher* copy = copyOf(*this);
    copy->interval = interval;
    copy->elapsed = elapsed;
    return copy;
}

// ---- exterior light ----

CExteriorLight::CExteriorLight() : CDependent(makeTag("bulb")) {
    hardware_ = hardware::LIGHT;
    state_ = 1;
}

int CExteriorLight::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("LMid")) return CDependent::handleTag(tagText, stream);
    StringSB word;
    stream.readString(word);
    std::memset(bulbId, 0, sizeof bulbId);
    std::snprintf(bulbId, sizeof bulbId, "%.4s", word.text());
    return kHandled;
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
    copy->lit = lit;
    return copy;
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
    copy->working[0] = working[0];
    copy->working[1] = working[1];
    copy->gearNumber = gearNumber;
    copy->mode = mode;
    return copy;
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
    } fields[] = {{"on_t", "-- ON transition delay (seconds) --", onDelay},
                  {"offt", "-- OFF transition delay (seconds) --", offDelay},
                  {"blnk", "-- blink period (seconds) --", blinkPeriod},
                  {"blpp", "-- blink rate --", blinkRate}};
    for (const auto& f : fields) {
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
    copy->timer = timer;
    return copy;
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
    copy->working = working;
    copy->request = request;
    copy->request.setReceiver(copy);
    return copy;
}

// ---- light setting state ----

CLightSettingState::CLightSettingState() : CDependent(makeTag("lsst")) { hardware_ = hardware::STATE; }

int CLightSettingState::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("stat"):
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
    if (!stream.callerIs("sveh")) return;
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
