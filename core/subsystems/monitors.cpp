#include "core/subsystems/monitors.h"

#include <cstring>

#include "core/base/stream.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "support/tag.h"

#define ZYL_RECORD(Class, Tag, Parent) \
    const SClassInfo Class::classRecord(#Class, makeTag(Tag), &newObjectAs<CSubsystem, Class>, &Parent::classRecord, 0)
ZYL_RECORD(CGearWarning, "grwn", CDependent);
ZYL_RECORD(CStallWarning, "stal", CDependent);
ZYL_RECORD(CStallIdent, "stlI", CStallWarning);
ZYL_RECORD(CFastSlowMeter, "fosm", CStallWarning);
ZYL_RECORD(COnGroundMonitor, "ognd", CDependent);
ZYL_RECORD(CAltitudeMonitor, "altm", CDependent);
ZYL_RECORD(CSpeedMonitor, "spdm", CDependent);
ZYL_RECORD(CAccelerometer, "acel", CDependent);
ZYL_RECORD(CMarkerPanel, "mark", CDependent);
ZYL_RECORD(CHistory, "hist", CDependent);
#undef ZYL_RECORD

namespace {

constexpr float kFpsPerKnot = 1.689f;

template <class T>
T* copyBase(const T& source) {
    auto* copy = new T;
    static_cast<CDependent&>(*copy) = source;
    return copy;
}

void writeFloat(CStream& stream, const char* tag, const char* comment, float value) {
    stream.writeTag(tag, comment);
    stream.writeFloat(value);
}

}  // namespace

// ---- gear warning ----

CGearWarning::CGearWarning() : CDependent(makeTag("grwn")) {
    hardware_ = hardware::OTHER;
    state_ = 0;
    setUpdatePeriod(1.0f);
}

int CGearWarning::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("_tla"):
            stream.readFloat(lowThrottle);
            return kHandled;
        case makeTag("rAlt"):
            stream.readFloat(lowAltitude);
            return kHandled;
        case makeTag("flap"):
            stream.readFloat(flapAngle);
            return kHandled;
        case makeTag("_ias"):
            stream.readFloat(airspeedLimit);
            airspeedLimit *= kFpsPerKnot;
            return kHandled;
        case makeTag("grnd"):
            groundCheck = 1;
            return kHandled;
        case makeTag("_odd"):
            leverAgreement = 1;
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CGearWarning::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    if (lowThrottle > 0.0f) writeFloat(stream, "_tla", "-- Low Throttle Limit (%) --", lowThrottle);
    if (lowAltitude > 0.0f) writeFloat(stream, "rAlt", "-- Low Altitude Limit (ft) --", lowAltitude);
    if (flapAngle > 0.0f) writeFloat(stream, "flap", "-- Flap Angle Limit (deg) --", flapAngle);
    if (airspeedLimit > 0.0f)
        writeFloat(stream, "_ias", "-- Indicated Airspeed Limit (KIAS) --", airspeedLimit / kFpsPerKnot);
    if (groundCheck) stream.writeTag("grnd", "-- On Ground Check --");
    if (leverAgreement) stream.writeTag("_odd", "-- Gear Position and Lever Agreement --");
}

CGearWarning* CGearWarning::clone() const {
    CGearWarning* copy = copyBase(*this);
    std::memcpy(copy->working, working, sizeof working);
    copy->lowThrottle = lowThrottle;
    copy->lowAltitude = lowAltitude;
    copy->flapAngle = flapAngle;
    copy->airspeedLimit = airspeedLimit;
    copy->groundCheck = groundCheck;
    copy->leverAgreement = leverAgreement;
    copy->announcer = announcer;
    return copy;
}

// ---- stall warnings ----

CStallWarning::CStallWarning(std::uint32_t classTag) : CDependent(classTag) { hardware_ = hardware::OTHER; }

int CStallWarning::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("wing"):
            stream.readString(wingName);
            return kHandled;
        case makeTag("_nf_"):
            stream.readFloat(nearStallFactor);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CStallWarning::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    if (wingName.length() != 0) {
        stream.writeTag("wing", "-- Wing Name --");
        stream.writeString(wingName);
    }
    if (nearStallFactor > 0.0f) writeFloat(stream, "_nf_", "-- Near Stall Factor --", nearStallFactor);
}

void CStallWarning::copyStall(const CStallWarning& o) {
    CDependent::operator=(o);
    secondLink = o.secondLink;
    wingName = o.wingName;
    working[0] = o.working[0];
    working[1] = o.working[1];
    nearStallFactor = o.nearStallFactor;
}

CStallWarning* CStallWarning::clone() const {
    auto* copy = new CStallWarning;
    copy->copyStall(*this);
    return copy;
}

CStallIdent::CStallIdent() : CStallWarning(makeTag("stlI")) {}

CStallIdent* CStallIdent::clone() const {
    auto* copy = new CStallIdent;
    copy->copyStall(*this);
    copy->working2 = working2;
    copy->first = first;
    copy->second = second;
    return copy;
}

CFastSlowMeter::CFastSlowMeter() : CStallWarning(makeTag("fosm")) { hardware_ = hardware::GAUGE; }

int CFastSlowMeter::handleTag(const char* tagText, CStream& stream) {
    float value = 0.0f;
    switch (makeTag(tagText)) {
        case makeTag("spdR"):
            stream.readFloat(value);
            setSpeedRatio(value);
            return kHandled;
        case makeTag("outL"):
            stream.readFloat(outerLimit);
            outerLimit *= kFpsPerKnot;
            return kHandled;
        case makeTag("inrL"):
            stream.readFloat(innerLimit);
            innerLimit *= kFpsPerKnot;
            return kHandled;
        default:
            return CStallWarning::handleTag(tagText, stream);
    }
}

void CFastSlowMeter::writeBody(CStream& stream) {
    CStallWarning::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    writeFloat(stream, "spdR", "-- Speed Ratio --", speedRatio);
    writeFloat(stream, "outL", "-- Outer Speed Limit (KIAS) --", outerLimit / kFpsPerKnot);
    writeFloat(stream, "inrL", "-- Inner Speed Limit (KIAS) --", innerLimit / kFpsPerKnot);
}

CFastSlowMeter* CFastSlowMeter::clone() const {
    auto* copy = new CFastSlowMeter;
    copy->copyStall(*this);
    copy->measured = measured;
    copy->speedRatio = speedRatio;
    copy->outerLimit = outerLimit;
    copy->innerLimit = innerLimit;
    copy->zone = zone;
    return copy;
}

// ---- state monitors ----

COnGroundMonitor::COnGroundMonitor() : CDependent(makeTag("ognd")) { hardware_ = hardware::STATE; }

COnGroundMonitor* COnGroundMonitor::clone() const { return copyBase(*this); }

CAltitudeMonitor::CAltitudeMonitor() : CDependent(makeTag("altm")) { hardware_ = hardware::STATE; }

int CAltitudeMonitor::handleTag(const char* tagText, CStream& stream) {
    StringSB word;
    switch (makeTag(tagText)) {
        case makeTag("mode"):
            stream.readString(word);
            if (std::strcmp(word.text(), "MSL") == 0) mode = 1;
            if (std::strcmp(word.text(), "AGL") == 0) mode = 0;
            return kHandled;
        case makeTag("aLim"):
            stream.readInt(limit);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CAltitudeMonitor::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    stream.writeTag("aLim", "-- Altitude Limit (ft) --");
    stream.writeInt(limit);
    stream.writeTag("mode", "-- Altitude Mode (AGL|MSL) --");
    stream.writeString(StringSB(mode ? "MSL" : "AGL"));
}

CAltitudeMonitor* CAltitudeMonitor::clone() const {
    CAltitudeMonitor* copy = copyBase(*this);
    copy->mode = mode;
    copy->limit = limit;
    return copy;
}

CSpeedMonitor::CSpeedMonitor() : CDependent(makeTag("spdm")) { hardware_ = hardware::STATE; }

int CSpeedMonitor::handleTag(const char* tagText, CStream& stream) {
    StringSB word;
    switch (makeTag(tagText)) {
        case makeTag("mode"):
            stream.readString(word);
            if (std::strcmp(word.text(), "KIAS") == 0) mode = 0;
            if (std::strcmp(word.text(), "KTAS") == 0) mode = 1;
            return kHandled;
        case makeTag("sLim"):
            stream.readFloat(limit);
            limit *= kFpsPerKnot;
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CSpeedMonitor::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    writeFloat(stream, "sLim", "-- Altitude Limit (kts) --", limit / kFpsPerKnot);
    stream.writeTag("mode", "-- Speed Mode (KIAS|KTAS) --");
    stream.writeString(StringSB(mode ? "KTAS" : "KIAS"));
}

CSpeedMonitor* CSpeedMonitor::clone() const {
    CSpeedMonitor* copy = copyBase(*this);
    copy->mode = mode;
    copy->limit = limit;
    return copy;
}

// ---- accelerometer, marker panel, history ----

CAccelerometer::CAccelerometer() : CDependent(makeTag("acel")) { hardware_ = hardware::GAUGE; }

int CAccelerometer::handleTag(const char* tagText, CStream& stream) {
    StringSB word;
    switch (makeTag(tagText)) {
        case makeTag("unit"):
            stream.readString(word);
            if (std::strcmp(word.text(), "G") == 0) unit = 1;
            if (std::strcmp(word.text(), "FPSPS") == 0) unit = 0;
            return kHandled;
        case makeTag("axis"):
            stream.readString(word);
            if (std::strcmp(word.text(), "LATERAL") == 0) axis = 0;
            if (std::strcmp(word.text(), "LONGITUDINAL") == 0) axis = 1;
            if (std::strcmp(word.text(), "VERTICAL") == 0) axis = 2;
            return kHandled;
        case makeTag("hiLm"):
            stream.readFloat(highLimit);
            return kHandled;
        case makeTag("loLm"):
            stream.readFloat(lowLimit);
            return kHandled;
        case makeTag("prtl"):
            partial = 1;
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

CAccelerometer* CAccelerometer::clone() const {
    CAccelerometer* copy = copyBase(*this);
    copy->unit = unit;
    copy->axis = axis;
    copy->highLimit = highLimit;
    copy->lowLimit = lowLimit;
    copy->partial = partial;
    return copy;
}

CMarkerPanel::CMarkerPanel() : CDependent(makeTag("mark")) { hardware_ = hardware::OTHER; }

CMarkerPanel* CMarkerPanel::clone() const {
    CMarkerPanel* copy = copyBase(*this);
    std::memcpy(copy->working, working, sizeof working);
    copy->lamps = lamps;
    return copy;
}

CHistory* CHistory::clone() const {
    CHistory* copy = copyBase(*this);
    copy->working = working;
    return copy;
}
