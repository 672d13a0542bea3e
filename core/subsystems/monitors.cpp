/*
 * Turns flight data into warnings and readings that other parts fetch by message. The warnings and
 * the fast/slow meter work out their state when polled, from the vehicle link and what connect has
 * found; the marker panel computes its lamps when somebody asks, at most once per poll. Speed
 * limits are read in knots, kept in feet per second and converted back when written. connect has
 * to follow the reading of the description, because the wing section is found by the name read
 * there and the stall threshold is derived from the factor read with it.
 */
#include "core/subsystems/monitors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/math/position.h"
#include "core/navdb/ils.h"
#include "core/navdb/navdata.h"
#include "core/sim/navdatamanager.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/enginelink.h"
#include "core/subsystems/flapcontrol.h"
#include "core/subsystems/gearcontrol.h"
#include "core/subsystems/vehiclelink.h"
#include "support/gtfo.h"
#include "support/tag.h"

// Defines a class's record: its name, its tag, a function that creates an object of it and its
// parent's record. The parent given here must be the real base class. Just the parent's address is
// taken, so the order of these definitions does not matter.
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
constexpr double kNoStallBelow = 20.0 * 1.689;  // ft/s

// Creates a new T and assigns the CDependent part alone; the fields T adds keep their defaults. A
// clone() built on this must copy those fields itself, and a field added to a class later is lost
// in clones until its clone() names it.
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
            // Kept in feet per second, to compare with the airspeed: 100 knots become 168.9.
            // writeBody multiplies by 0.5920663, the inverse of 1.689, to get the 100 back.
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
    // The limits belong to the vehicle description and are left out for other callers. A limit of
    // 0 or less means that its check is off, so its tag is not written.
    if (!stream.callerIs("sveh")) return;
    if (lowThrottle > 0.0f) writeFloat(stream, "_tla", "-- Low Throttle Limit (%) --", lowThrottle);
    if (lowAltitude > 0.0f) writeFloat(stream, "rAlt", "-- Low Altitude Limit (ft) --", lowAltitude);
    if (flapAngle > 0.0f) writeFloat(stream, "flap", "-- Flap Angle Limit (deg) --", flapAngle);
    if (airspeedLimit > 0.0f) {
        stream.writeTag("_ias", "-- Indicated Airspeed Limit (KIAS) --");
        stream.writeDouble(airspeedLimit * 0.5920663);
    }
    if (groundCheck) stream.writeTag("grnd", "-- On Ground Check --");
    if (leverAgreement) stream.writeTag("_odd", "-- Gear Position and Lever Agreement --");
}

CGearWarning* CGearWarning::clone() const {
    CGearWarning* copy = copyBase(*this);
    copy->gearManager = gearManager;
    copy->wheelManager = wheelManager;
    copy->engineManager = engineManager;
    copy->flapControl = flapControl;
    copy->gearControl = gearControl;
    copy->lowThrottle = lowThrottle;
    copy->lowAltitude = lowAltitude;
    copy->flapAngle = flapAngle;
    copy->airspeedLimit = airspeedLimit;
    copy->groundCheck = groundCheck;
    copy->leverAgreement = leverAgreement;
    copy->announcer = announcer;
    return copy;
}

void CGearWarning::prepareMessages() {
    CDependent::prepareMessages();
    announcer.setMessage(makeTag("gear"), messageInfo_);
    listAnnouncer(&announcer);
}

void CGearWarning::connect() {
    CDependent::connect();
    gearManager = vehicleLink().gearManager(owner_);
    wheelManager = vehicleLink().wheelManager(owner_);
    engineManager = vehicleLink().engineManager(owner_);
    // An engine manager and one of the two gear managers are required. The flap and gear controls
    // below are optional: the cast gives null when the responder is missing or of another type,
    // and decideWarning then skips the check that needs it.
    if (!engineManager) GTFO("GearWarning: No Engine");
    if (!gearManager && !wheelManager) GTFO("GearWarning: Needs a GearManager or a WheelManager");
    flapControl = dynamic_cast<CFlapControl*>(findResponder(makeTag("flap"), hardware::SWITCH, 0));
    gearControl = dynamic_cast<CGearControl*>(findResponder(makeTag("gear"), hardware::OTHER, 0));
    if (vehicleLink().isAirplane(owner_)) vehicleLink().associate(owner_, this);
}

// Answers 1 as soon as one enabled check fails and 0 when none does. The wheel manager is
// preferred over the gear manager, and fully extended gear silences all the checks, so the limits
// matter only while the gear is up or moving.
std::int32_t CGearWarning::decideWarning() const {
    const CGearMover* gear = wheelManager ? wheelManager : gearManager;
    if (!gear || gear->isGearExtended()) return 0;
    if (lowThrottle > 0.0f && engineManager && engineManager->minimumThrottle() < lowThrottle) {
        // Without a speed limit low throttle is enough to warn. With one, the airplane must also
        // be slower than it: at a limit of 168.9 ft/s, 150 warns and 200 does not. Being too fast
        // ends just this check; the ones below are still made.
        if (airspeedLimit <= 0.0f) return 1;
        const double trueSpeed = owner_ ? owner_->airspeed() : 0.0;
        const auto* vehicle = dynamic_cast<const CVehicle*>(owner_);
        const double indicated = vehicle ? vehicle->calibratedAirspeed(trueSpeed) : trueSpeed;
        if (indicated < airspeedLimit) return 1;
    }
    // A check whose control the vehicle lacks has nothing to warn about.
    if (lowAltitude > 0.0f && owner_ && owner_->altitudeAboveGround() < lowAltitude) return 1;
    if (flapAngle > 0.0f && flapControl && flapControl->getIndication() > flapAngle) return 1;
    if (groundCheck && owner_ && owner_->isOnGround()) return 1;
    if (leverAgreement && gearControl && gearControl->handle() != gearControl->gear()) return 1;
    return 0;
}

void CGearWarning::poll(float&) {
    const std::int32_t warning = decideWarning();
    if (warning != state_) setState(warning);
    // Set at each poll, not just when the warning changes, because the activity also depends on
    // power and can change while the state stays the same.
    announcer.setValue(isActive());
}

int CGearWarning::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!isAddressedBy(message)) return 0;
    if (id != kMessageGetData) return CDependent::receiveMessage(id, group, message);
    message.replyInt(this, state_);
    return 1;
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

// Copies the base part and the stall settings for the clones of this class and its subclasses. The
// wing section is not among them: connect looks it up again by name.
void CStallWarning::copyStall(const CStallWarning& o) {
    CDependent::operator=(o);
    wingName = o.wingName;
    threshold = o.threshold;
    ratioScale = o.ratioScale;
    nearStallFactor = o.nearStallFactor;
}

void CStallWarning::connect() {
    CDependent::connect();
    CVehicleLink& link = vehicleLink();
    // The fatal reports return only in tests: the warning then stays without a wing.
    if (!link.isAirplane(owner_)) {
        GTFO("StallWarning: Only for Airplanes");
        return;
    }
    if (wingName.length() == 0) {
        GTFO("StallWarning: No Wing Named");
        return;
    }
    wingSection = link.wingSection(owner_, wingName.text());
    if (!wingSection) {
        GTFO("StallWarning: Unknown Wing: %s", wingName.text());
        return;
    }
    // The threshold is where the warning begins and the scale maps the rest of the range to 0..1.
    // A stall angle of 16 with a factor of 0.75 gives a threshold of 12, a range of 4 and a scale
    // of 0.25. Both are worked out here and not again at a poll, so a stall angle that changes
    // later is not followed.
    const auto stall = static_cast<float>(link.wingSectionFlow(owner_, wingSection).stallAngle);
    threshold = stall * nearStallFactor;
    const float range = stall - threshold;
    ratioScale = range > 0.0f ? 1.0f / range : 0.0f;
    link.associate(owner_, this);
}

std::int32_t CStallWarning::isNearStall() const {
    // Below 20 knots the answer is 0 whatever the angle of attack, so an airplane standing or
    // rolling slowly gives no warning.
    if (!wingSection || !owner_ || owner_->airspeed() < kNoStallBelow) return 0;
    return vehicleLink().wingSectionFlow(owner_, wingSection).angleOfAttack >= threshold ? 1 : 0;
}

// 0 at the threshold, rising to 1 at the stall angle and held there beyond it. With a threshold of
// 12 and a scale of 0.25, an angle of 15 gives 0.75. The isNearStall check also keeps the
// difference from going negative and ensures that there is a wing section to ask.
float CStallWarning::stallRatio() const {
    if (!isNearStall()) return 0.0f;
    const auto angle = static_cast<float>(vehicleLink().wingSectionFlow(owner_, wingSection).angleOfAttack);
    // A threshold at or beyond the stall angle (factor 1 or more) leaves no range: near stall
    // is stall.
    if (ratioScale <= 0.0f) return 1.0f;
    return std::min(1.0f, (angle - threshold) * ratioScale);
}

int CStallWarning::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!isAddressedBy(message)) return 0;
    if (id != kMessageGetData) return CDependent::receiveMessage(id, group, message);
    message.replyFloat(this, stallRatio());
    return 1;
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
    copy->pusherHold = pusherHold;
    copy->shaker = shaker;
    copy->pusher = pusher;
    return copy;
}

void CStallIdent::connect() {
    CStallWarning::connect();
    shaker.setMessage(makeTag("shak"), messageInfo_);
    listAnnouncer(&shaker);
    pusher.setMessage(makeTag("push"), messageInfo_);
    listAnnouncer(&pusher);
}

void CStallIdent::poll(float& elapsed) {
    CVehicleLink& link = vehicleLink();
    // While the hold runs, the stall is not looked at again and the stick controls are left as
    // they are, so the pusher does not flutter when the angle drops at once. Polled every 0.25 s,
    // a hold of 2 s lasts eight polls, and the ninth decides anew. Losing activity skips this
    // branch and releases both controls at that poll.
    if (isActive() && pusherHold > 0.0f) {
        pusherHold -= elapsed;
        shaker.setValue(1);
        pusher.setValue(1);
        return;
    }
    if (isActive() && isNearStall()) {
        shaker.setValue(1);
        pusher.setValue(1);
        // Above nine tenths of the way to the stall the pusher takes over from the shaker and the
        // hold starts; up to there the shaker is switched on. Both announcers read 1 in either
        // case.
        if (stallRatio() > 0.9f) {
            link.setStickPusher(owner_, 1);
            link.setStickShaker(owner_, 0);
            pusherHold = 2.0f;
        } else {
            link.setStickShaker(owner_, 1);
        }
        return;
    }
    link.setStickShaker(owner_, 0);
    link.setStickPusher(owner_, 0);
    shaker.setValue(0);
    pusher.setValue(0);
}

int CStallIdent::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (message.group != unitId_) return 0;
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    CAnnouncer* announcer = dataTag == makeTag("push") ? &pusher : dataTag == makeTag("shak") ? &shaker : nullptr;
    if (announcer && id == kMessageGetData) {
        message.replyInt(this, announcer->getValue());
        return 1;
    }
    if (announcer && id == kMessageSetData) {
        const std::int32_t value = message.intValue();
        // A set goes to the announcer and straight to the stick control, without waiting for a
        // poll. poll writes the same announcers and controls, so a value set here can be replaced
        // by the next one.
        announcer->setValue(value);
        message.replyInt(this, announcer->getValue());
        if (announcer == &pusher)
            vehicleLink().setStickPusher(owner_, value);
        else
            vehicleLink().setStickShaker(owner_, value);
        return 1;
    }
    return CStallWarning::receiveMessage(id, group, message);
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
    // The speed ratio is part of a saved situation ("levl"), while the two limits belong to the
    // vehicle description, so the two callers get different tags.
    if (stream.callerIs("levl")) writeFloat(stream, "spdR", "-- Speed Ratio --", speedRatio);
    if (!stream.callerIs("sveh")) return;
    if (outerLimit > 0.0f) {
        stream.writeTag("outL", "-- Outer Speed Limit (KIAS) --");
        stream.writeDouble(outerLimit * 0.5920663);
    }
    if (innerLimit > 0.0f) {
        stream.writeTag("inrL", "-- Inner Speed Limit (KIAS) --");
        stream.writeDouble(innerLimit * 0.5920663);
    }
}

CFastSlowMeter* CFastSlowMeter::clone() const {
    auto* copy = new CFastSlowMeter;
    copy->copyStall(*this);
    copy->referenceSpeed = referenceSpeed;
    copy->speedRatio = speedRatio;
    copy->outerLimit = outerLimit;
    copy->innerLimit = innerLimit;
    copy->fastSlowState = fastSlowState;
    return copy;
}

// Keeps the ratio within 1.2 to 1.5 whether it comes from a description or a message: 1.0 becomes
// 1.2 and 2.0 becomes 1.5.
void CFastSlowMeter::setSpeedRatio(float ratio) { speedRatio = std::clamp(ratio, 1.2f, 1.5f); }

float CFastSlowMeter::deviation() const {
    const double trueSpeed = owner_ ? owner_->airspeed() : 0.0;
    return static_cast<float>(trueSpeed) - targetSpeed();
}

void CFastSlowMeter::updateFastSlowState() {
    const float d = deviation();
    // The outer limits are tested first, since a deviation beyond them is normally beyond the
    // inner ones too. With limits of 16.89 and 8.445 ft/s (10 and 5 knots), 20 is very fast, 10 is
    // fast, 5 is on speed and -10 is slow. A deviation exactly on a limit falls in the milder
    // state.
    if (d > outerLimit)
        fastSlowState = kVeryFast;
    else if (d < -outerLimit)
        fastSlowState = kVerySlow;
    else if (d > innerLimit)
        fastSlowState = kFast;
    else if (d < -innerLimit)
        fastSlowState = kSlow;
    else
        fastSlowState = kOnSpeed;
}

float CFastSlowMeter::deflection() const {
    // The result runs from -1 (slow) to 1 (fast): half the outer limit gives 0.5. The test for 0
    // avoids a division by zero and a clamp with its bounds reversed.
    if (outerLimit <= 0.0f) return 0.0f;
    return std::clamp(deviation(), -outerLimit, outerLimit) / outerLimit;
}

float CFastSlowMeter::liftRatio() const {
    if (!wingSection) return 0.0f;
    const SWingSectionFlow flow = vehicleLink().wingSectionFlow(owner_, wingSection);
    // A section without a maximum has no ratio to show.
    return flow.maxLiftCoefficient != 0.0 ? static_cast<float>(flow.liftCoefficient / flow.maxLiftCoefficient)
                                          : 0.0f;
}

void CFastSlowMeter::poll(float&) {
    referenceSpeed = static_cast<float>(vehicleLink().stallSpeed(owner_));
    updateFastSlowState();
}

int CFastSlowMeter::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!isAddressedBy(message)) return 0;
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData) {
        switch (dataTag) {
            case makeTag("FOSm"):
                message.replyInt(this, fastSlowState);
                return 1;
            case makeTag("___F"):
                // The comparisons here and for ___S rely on the order of the states, from very
                // fast through on speed to very slow: fast covers the two before on speed, slow
                // the two after it. Reordering the enumeration would change these answers.
                message.replyInt(this, fastSlowState <= kFast ? 1 : 0);
                return 1;
            case makeTag("___O"):
                message.replyInt(this, fastSlowState == kOnSpeed ? 1 : 0);
                return 1;
            case makeTag("___S"):
                message.replyInt(this, fastSlowState >= kSlow ? 1 : 0);
                return 1;
            case makeTag("lftR"):
                message.replyFloat(this, liftRatio());
                return 1;
            case makeTag("spdR"):
                message.replyFloat(this, speedRatio);
                return 1;
            default:
                break;
        }
    }
    if (id == kMessageSetData && dataTag == makeTag("spdR")) {
        setSpeedRatio(static_cast<float>(message.realValue()));
        // Answers with the ratio actually kept: a set of 2.0 is answered with 1.5.
        message.replyFloat(this, speedRatio);
        return 1;
    }
    return CStallWarning::receiveMessage(id, group, message);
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
            // The words are compared exactly, capitals included, and a word that is neither leaves
            // the mode as it was.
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
    // The limit is kept in feet per second, so it is divided by the factor used when reading to
    // give knots again.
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
    // The whole array is copied, so the clone takes over the lamps, the broadcast switch and the
    // poll count together with the mark of the last computation. They must stay in step for
    // alreadyComputed to judge rightly.
    std::memcpy(copy->working, working, sizeof working);
    return copy;
}

void CMarkerPanel::poll(float& elapsed) {
    CDependent::poll(elapsed);
    // The count is a stamp for alreadyComputed, which tests it just for equality, so going back to
    // 0 after 100000 does no harm.
    working[kPollCount] = working[kPollCount] >= 100000 ? 0 : working[kPollCount] + 1;
}

// Besides answering, this marks the current poll as computed, so a second call before the next
// poll gives 1. Calling it without then computing would leave the old lamps standing for that
// poll.
std::int32_t CMarkerPanel::alreadyComputed() {
    if (working[kPollCount] == working[kLastComputed]) return 1;
    working[kLastComputed] = working[kPollCount];
    return 0;
}

// Returns 0 when the lamps of this poll are already known and 1 after working them out. The old
// lamps are kept for the broadcast and then cleared, so a lamp is lit only if a marker in reach is
// found now; without an owner or a database all three go dark.
std::int32_t CMarkerPanel::computeMarkers() {
    if (alreadyComputed()) return 0;
    const std::int32_t before[3] = {working[kOuter], working[kMiddle], working[kInner]};
    working[kOuter] = working[kMiddle] = working[kInner] = 0;
    if (owner_ && gDBCache) {
        constexpr double kHalfWidth = 4200.0;
        const double height = owner_->altitudeAboveGround();
        // Below 1000 ft the reach shrinks with the height: 500 ft gives 2100, half the full 4200,
        // and at height 0 no marker can light. x and z are tested separately, so the area is a
        // square around the marker, and d.y plays no part.
        const double reach = height < 1000.0 ? height * 0.001 * kHalfWidth : kHalfWidth;
        CILSIter it(&gDBCache->ilsList);
        while (CILS* ils = it.getItem(true)) {
            const int lamp = ils->type == kOuterMarker    ? kOuter
                             : ils->type == kMiddleMarker ? kMiddle
                             : ils->type == kInnerMarker  ? kInner
                                                          : -1;
            if (lamp < 0) continue;
            const SVector d = subtractPosition(ils->position, owner_->position());
            if (std::fabs(d.x) >= kHalfWidth || std::fabs(d.z) >= kHalfWidth) continue;
            if (height < 1000.0 && (std::fabs(d.x) >= reach || std::fabs(d.z) >= reach)) continue;
            working[lamp] = 1;
        }
    }
    if (working[kBroadcast]) {
        static const char* const kLampTags[3] = {"outr", "midl", "innr"};
        for (int i = 0; i < 3; ++i) {
            // Sends a notice just for a lamp that changed, so outer going from 0 to 1 gives a
            // single message. The index links tag and lamp, which requires the outer, middle and
            // inner entries to follow one another in the array. As poll does not compute, a change
            // is announced when the lamps are next asked for.
            if (working[kOuter + i] == before[i]) continue;
            EventMessage notice(this);
            notice.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(kLampTags[i])));
            notice.setIntValue(working[kOuter + i]);
            notice.send(makeTag("chan"), makeTag("mrkr"), 0);
        }
    }
    return 1;
}

bool CMarkerPanel::isOuterLit() {
    computeMarkers();
    return working[kOuter] != 0;
}

bool CMarkerPanel::isMiddleLit() {
    computeMarkers();
    return working[kMiddle] != 0;
}

bool CMarkerPanel::isInnerLit() {
    computeMarkers();
    return working[kInner] != 0;
}

// Computes once and then copies, so the three values belong to the same poll.
void CMarkerPanel::getMarkers(std::int32_t& outer, std::int32_t& middle, std::int32_t& inner) {
    computeMarkers();
    outer = working[kOuter];
    middle = working[kMiddle];
    inner = working[kInner];
}

std::int32_t CMarkerPanel::setBroadcast(std::int32_t on) { return working[kBroadcast] = on ? 1 : 0; }

int CMarkerPanel::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Gets and sets addressed to this panel are taken whatever their data tag. A set changes no
    // lamp, since the lamps come from the position alone.
    if ((id != kMessageGetData && id != kMessageSetData) || !isAddressedBy(message))
        return CDependent::receiveMessage(id, group, message);
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData && (dataTag == makeTag("outr") || dataTag == makeTag("midl") || dataTag == makeTag("innr"))) {
        computeMarkers();
        const int lamp = dataTag == makeTag("outr") ? kOuter : dataTag == makeTag("midl") ? kMiddle : kInner;
        message.replyInt(this, working[lamp]);
    } else {
        message.setResponder(this);  // taken, with no value to answer
    }
    return 1;
}

CHistory* CHistory::clone() const {
    CHistory* copy = copyBase(*this);
    // copyBase leaves this field at its default, so the history gathered so far has to be copied
    // here.
    copy->working = working;
    return copy;
}
