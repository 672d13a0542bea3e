/*
 * Moves flaps and high-lift devices between stored positions and shows the flap angle on a gauge.
 * Lever methods and set messages end in setDetent() or setHighLiftPosition(), which clamp the
 * index, publish it as selected_ and call updateActivity(); that passes it on to current_ while
 * the subsystem is active. poll() then moves indication_ toward the angle stored for current_. The
 * arrays have to be read before connect(), which bounds dumpIndex_ by the number of detents. The
 * gauge finds the flap control with a message in its own connect() and reads the angle from it on
 * each active poll.
 */
#include "core/subsystems/flapcontrol.h"

#include <cmath>
#include <cstdio>

#include "core/base/stream.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/flightevents.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/aerocontrol.h"
#include "core/subsystems/vehiclelink.h"
#include "support/clone.h"
#include "support/tag.h"
#include "support/translate.h"

const SClassInfo CFlapControl::classRecord("CFlapControl", makeTag("flap"), &newObjectAs<CSubsystem, CFlapControl>,
                                           &kControllerRecord, 0);
const SClassInfo CHighLiftControl::classRecord("CHighLiftControl", makeTag("hild"),
                                               &newObjectAs<CSubsystem, CHighLiftControl>, &kControllerRecord, 0);
const SClassInfo CFlapGage::classRecord("CFlapGage", makeTag("flpg"), &newObjectAs<CSubsystem, CFlapGage>,
                                        &CDependent::classRecord, 0);

namespace {

// Feet per second in one knot: 168.9 ft/s divided by this gives 100 kt.
constexpr double kFeetPerSecondPerKnot = 1.689;
// More entries than any lever has detents; a larger count in a file is cut here.
constexpr std::int32_t kMaxArray = 256;

// Reads a count and then that many values, each taken by the callback from the same stream. The
// old contents are dropped first, so a repeated tag replaces the list instead of extending it. A
// negative count leaves the list empty.
template <class T, class Read>
void readArray(CStream& stream, std::vector<T>& out, Read read) {
    std::int32_t count = 0;
    stream.readInt(count);
    out.clear();
    // Each value takes at least two bytes of text (four binary): a count the rest of the
    // file cannot hold is cut before anything is kept.
    const std::uint32_t left = stream.getLength() > stream.tell() ? stream.getLength() - stream.tell() : 0;
    // Half of a 32-bit byte count is at most 2147483647, so the cast cannot overflow. With 12
    // bytes of text left, no more than 6 values are accepted.
    const std::int32_t fits = static_cast<std::int32_t>(left / (stream.isText() ? 2 : 4));
    if (count > fits) count = fits;
    if (count > kMaxArray) count = kMaxArray;
    for (std::int32_t i = 0; i < count && !stream.atEnd(); ++i) {
        T value{};
        read(value);
        out.push_back(value);
    }
}

// Writes the layout that readArray() expects: the count first, then the values.
void writeIntArray(CStream& stream, const char* tag, const char* comment, const std::vector<std::int32_t>& values) {
    stream.writeTag(tag, comment);
    stream.writeInt(static_cast<std::int32_t>(values.size()));
    for (std::int32_t v : values) stream.writeInt(v);
}

// Airspeed in knots for the limit check in poll(). Without an owner it is 0, which exceeds no
// limit. A CVehicle supplies its calibrated airspeed, while other objects are taken at their plain
// airspeed.
double indicatedKnots(CSimulatedObject* owner) {
    if (!owner) return 0.0;
    auto* vehicle = dynamic_cast<CVehicle*>(owner);
    const double speed = vehicle ? vehicle->calibratedAirspeed(owner->airspeed()) : owner->airspeed();
    return speed / kFeetPerSecondPerKnot;
}

}  // namespace

// ---- flaps ----

CFlapControl::CFlapControl() : CController(makeTag("flap")) {
    unitId_ = makeTag("flap");
    // CFlapGage::connect() puts this hardware type into the address it searches with, so the two
    // must stay the same.
    hardware_ = hardware::SWITCH;
    silentState_ = 0;
}

// The copy constructor also goes through here, so a field added to the class must be added to this
// list to survive copying.
CFlapControl& CFlapControl::operator=(const CFlapControl& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    selected_ = other.selected_;
    current_ = other.current_;
    detents_ = other.detents_;
    speedLimits_ = other.speedLimits_;
    circuitLoad_ = other.circuitLoad_;
    dumpIndex_ = other.dumpIndex_;
    dumpGate_ = other.dumpGate_;
    return *this;
}

CFlapControl* CFlapControl::clone() const { return cloneOf(*this); }

// Tags not listed here go to the base class with their value still unread in the stream.
int CFlapControl::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("flpP"):
            readArray(stream, detents_, [&](std::int32_t& v) { stream.readInt(v); });
            return kHandled;
        case makeTag("flpS"):
            readArray(stream, speedLimits_, [&](std::int32_t& v) { stream.readInt(v); });
            return kHandled;
        case makeTag("flod"):
            stream.readFloat(circuitLoad_);
            return kHandled;
        case makeTag("dump"):
            stream.readInt(dumpIndex_);
            return kHandled;
        case makeTag("timK"):
            // The flaps travel at a constant rate.
            stream.readFloat(rateLimitK_);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CFlapControl::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // Only this caller gets the flap description. Empty arrays and zero values are left out, and
    // neither the lever position nor the state of the gate is written here.
    if (!stream.callerIs("sveh")) return;
    if (!detents_.empty()) writeIntArray(stream, "flpP", "-- Flap Detents Array --", detents_);
    // Written too, so that a written description keeps its speed limits.
    if (!speedLimits_.empty()) writeIntArray(stream, "flpS", "-- Flap Speed Limits Array (kts) --", speedLimits_);
    if (circuitLoad_ != 0.0f) {
        stream.writeTag("flod", "-- Flap Circuit Load (amps) --");
        stream.writeFloat(circuitLoad_);
    }
    if (dumpIndex_ > 0) {
        stream.writeTag("dump", "-- Dump Index --");
        stream.writeInt(dumpIndex_);
    }
}

double CFlapControl::getScale() { return detents_.empty() ? 0.0 : detents_.back(); }

// Based on the angle reached so far, so it changes gradually during travel: 10 degrees with a last
// detent of 20 gives 0.5.
double CFlapControl::getFlapFraction() {
    const double last = getScale();
    return last != 0.0 ? indication_ / last : 0.0;
}

// The single place where the lever position changes; the other lever methods and set messages come
// through here and rely on its clamping.
void CFlapControl::setDetent(std::int32_t index) {
    std::int32_t highest = static_cast<std::int32_t>(detents_.size()) - 1;
    // While the gate is closed, the detent at dumpIndex_ and those above it are out of reach: with
    // dumpIndex_ 3 the highest selectable index is 2. A dumpIndex_ of 0 means there is no gate.
    if (dumpGate_ && dumpIndex_ > 0) highest = dumpIndex_ - 1;
    // The upper bound goes first. Without detents highest is -1, and the lower bound then lifts
    // the index back to 0.
    if (index > highest) index = highest;
    if (index < 0) index = 0;
    publishInt(selected_, index);
    updateActivity();
}

// Works only from the detent just below the gate. The test uses current_, so a selection made
// while inactive does not count until it has been taken over. With dumpIndex_ 0 it would need
// current_ to be -1, an index setDetent() never selects, so the gate stays closed.
void CFlapControl::openDumpGate() {
    if (current_ != dumpIndex_ - 1) return;
    // Must come before setDetent(), which would otherwise clamp the request back below the gate.
    dumpGate_ = 0;
    setDetent(dumpIndex_);
}

// Closes the gate and moves the lever to the detent just below it, so that no detent behind a
// closed gate stays selected.
void CFlapControl::closeDumpGate() {
    dumpGate_ = 1;
    setDetent(dumpIndex_ - 1);
}

void CFlapControl::updateActivity() {
    CDependent::updateActivity();
    // While inactive, current_ keeps its value: the lever can move without the flaps following.
    // The next active update takes over the latest selection.
    if (active_) current_ = selected_;
}

// Advances the flaps by the elapsed time, sets the electrical load and then checks the speed limit
// of the current detent. An index outside the detents, as with an empty list, gives a target of 0.
void CFlapControl::poll(float& elapsed) {
    const bool inRange = current_ >= 0 && current_ < static_cast<std::int32_t>(detents_.size());
    const float target = inRange ? static_cast<float>(detents_[current_]) : 0.0f;
    lagIndication(target, elapsed);
    // Compared after the step, so the poll that reaches the target already drops the load to 0.
    setLoad(target != indication_ ? circuitLoad_ : 0.0f);
    // The list of limits may be shorter than the list of detents; detents beyond its end have no
    // limit.
    if (speedLimits_.empty() || current_ >= static_cast<std::int32_t>(speedLimits_.size())) return;
    const std::int32_t limit = speedLimits_[current_];
    // Only whole knots count: at a limit of 100, a speed of 100.9 gives no warning and 101.5 does.
    // A limit below 1 switches the check off for that detent.
    const double knots = std::trunc(indicatedKnots(owner_));
    if (limit >= 1 && knots > limit) {
        char text[160];
        // The translated format must keep exactly one integer conversion, because limit is the
        // only argument. Longer text is cut to fit the buffer.
        std::snprintf(text, sizeof text, translateFormat("Exceeded Maximum Airspeed (%d) for this flap position"),
                      limit);
        postFlightEvent(text, 3, owner_, makeTag("fSpd"), 5);
    }
}

void CFlapControl::connect() {
    CDependent::connect();
    vehicleLink().associate(owner_, this);
    const std::int32_t last = static_cast<std::int32_t>(detents_.size()) - 1;
    // Without detents last is -1, and the second clamp turns that into 0, meaning no gate.
    if (dumpIndex_ > last) dumpIndex_ = last;
    if (dumpIndex_ < 0) dumpIndex_ = 0;
}

// A get returns the moving angle as a double for the data tag "angl", and the selected detent as
// an integer for other data tags.
int CFlapControl::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (id != kMessageGetData && id != kMessageSetData) return CDependent::receiveMessage(id, group, message);
    if (!isAddressedBy(message)) return 0;
    const bool angle = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag)) == makeTag("angl");
    if (id == kMessageGetData) {
        if (angle)
            message.replyDouble(this, indication_);
        else
            message.replyInt(this, selected_);
        return 1;
    }
    // The angle follows from the travel in poll(), so a request to set it is not handled here.
    if (angle) return CDependent::receiveMessage(id, group, message);
    setDetent(message.intValue());
    // The reply carries the detent after clamping, which can differ from the one asked for.
    message.replyInt(this, selected_);
    return 1;
}

// ---- high lift ----

CHighLiftControl::CHighLiftControl() : CController(makeTag("hild")) {
    unitId_ = makeTag("hild");
    hardware_ = hardware::HILIFT;
}

// direction_ is copied too, so a copy continues cycling the same way.
CHighLiftControl& CHighLiftControl::operator=(const CHighLiftControl& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    selected_ = other.selected_;
    current_ = other.current_;
    angles_ = other.angles_;
    direction_ = other.direction_;
    return *this;
}

CHighLiftControl* CHighLiftControl::clone() const { return cloneOf(*this); }

int CHighLiftControl::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("hldP")) {
        readArray(stream, angles_, [&](float& v) { stream.readFloat(v); });
        return kHandled;
    }
    return CDependent::handleTag(tagText, stream);
}

void CHighLiftControl::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh") || angles_.empty()) return;
    stream.writeTag("hldP", "-- Hilift Device positions array --");
    stream.writeInt(static_cast<std::int32_t>(angles_.size()));
    for (float v : angles_) stream.writeFloat(v);
}

// Clamps like setDetent(), upper bound first, so an empty list ends at index 0. There is no gate
// here.
void CHighLiftControl::setHighLiftPosition(std::int32_t index) {
    const std::int32_t highest = static_cast<std::int32_t>(angles_.size()) - 1;
    if (index > highest) index = highest;
    if (index < 0) index = 0;
    publishInt(selected_, index);
    updateActivity();
}

// Steps one position per call and turns round at the ends. With three positions starting from 0
// the sequence is 1, 2, 1, 0, 1. With one position or none, the second test wins and the clamp
// keeps the index at 0.
void CHighLiftControl::cycleHighLift() {
    const std::int32_t count = static_cast<std::int32_t>(angles_.size());
    if (direction_ < 0 && selected_ - 1 < 0) direction_ = 1;
    if (direction_ > 0 && selected_ + 1 >= count) direction_ = -1;
    if (direction_ < 0)
        retractHighLift();
    else
        extendHighLift();
}

void CHighLiftControl::updateActivity() {
    CDependent::updateActivity();
    if (active_) current_ = selected_;
}

void CHighLiftControl::poll(float& elapsed) {
    const bool inRange = current_ >= 0 && current_ < static_cast<std::int32_t>(angles_.size());
    lagIndication(inRange ? angles_[current_] : 0.0f, elapsed);
}

void CHighLiftControl::connect() {
    CDependent::connect();
    vehicleLink().associate(owner_, this);
}

// The data tag is not looked at. A get returns the selected index; a set stores the clamped index
// and writes no reply.
int CHighLiftControl::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (id != kMessageGetData && id != kMessageSetData) return CDependent::receiveMessage(id, group, message);
    if (!isAddressedBy(message)) return 0;
    if (id == kMessageGetData)
        message.replyInt(this, selected_);
    else
        setHighLiftPosition(message.intValue());
    return 1;
}

// ---- gauge ----

CFlapGage::CFlapGage() : CDependent(makeTag("flpg")) { hardware_ = hardware::GAUGE; }

// The copy points at the same flap control without owning it; calling connect() on the copy looks
// the control up again.
CFlapGage* CFlapGage::clone() const {
    auto* copy = new CFlapGage;
    static_cast<CDependent&>(*copy) = *this;
    copy->flapControl_ = flapControl_;
    return copy;
}

void CFlapGage::connect() {
    CDependent::connect();
    // The request only serves to find out who answers: the value in the reply is ignored and the
    // responder is kept. A responder that is not a CFlapControl leaves the pointer null without an
    // entry in the log.
    EventMessage message(this);
    message.setVoidValue(nullptr);
    message.setAddressPart(kAddressHardware, hardware::SWITCH);
    message.send(kMessageGetData, makeTag("flap"), 0);
    flapControl_ = dynamic_cast<CFlapControl*>(message.responder);
    if (!message.responder) {
        if (std::FILE* log = getLogFile()) {
            std::fputs("\nUnable to contact FlapControl Subsystem\n", log);
            dumpIdentity();
            std::fputs("FlapControl Subsystem Info\n", log);
            debugDump(message);
        }
    }
}

void CFlapGage::poll(float& elapsed) {
    // An inactive gauge holds its last indication instead of dropping to 0.
    if (!active_) return;
    // Without a flap control the gauge shows 0.
    const float value = flapControl_ ? std::trunc(static_cast<float>(flapControl_->getAngle())) : 0.0f;
    lagIndication(value, elapsed);
}

// Answers a get with what the gauge shows, which can trail the angle of the flap control. Other
// messages go to the base class.
int CFlapGage::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (id == kMessageGetData && isAddressedBy(message)) {
        message.replyDouble(this, indication_);
        return 1;
    }
    return CDependent::receiveMessage(id, group, message);
}
