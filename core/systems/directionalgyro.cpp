/*
 * Simulates heading gyros whose card follows the owner's heading while suction is available and
 * otherwise stands still. SHeadingGyro holds the card and does the arithmetic; two instrument
 * classes on different pneumatic bases wrap it and share the tag reading and writing. Each poll
 * takes the owner's heading and advances the card, and messages read the indicated heading or turn
 * the knob. prepareMessages must come before the first poll of a run, as it makes that poll set
 * the card afresh.
 */
#include "core/systems/directionalgyro.h"

#include <algorithm>

#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/vehicle.h"
#include "support/clone.h"
#include "support/tag.h"

// The two records differ in the case of their tags, 'gyro' and 'GYRO', and each ties its tag to
// the function that creates the class and to the record of its base.
const SClassInfo CDirectionalGyroV1::classRecord("CDirectionalGyroV1", makeTag("gyro"),
                                                 &newObjectAs<CSubsystem, CDirectionalGyroV1>,
                                                 &CPneumaticSubsystem::classRecord, 0);
const SClassInfo CDirectionalGyro::classRecord("CDirectionalGyro", makeTag("GYRO"),
                                               &newObjectAs<CSubsystem, CDirectionalGyro>,
                                               &CPneumaticSystem::classRecord, 0);

namespace {

constexpr double kGyroDegreesPerRadian = 57.29577951308232;

// Answers 0 for a tag that is not the gyro's, so that the caller can pass it on to its base class.
// 'nErr' has no value after it: its presence alone switches auto alignment on.
int readHeadingGyroTag(SHeadingGyro& gyro, std::uint32_t tag, CStream& stream) {
    switch (tag) {
        case makeTag("aRat"):
            stream.readFloat(gyro.alignmentRate);
            return 1;
        case makeTag("nErr"):
            gyro.autoAlign = 1;
            return 1;
        case makeTag("step"):
            stream.readFloat(gyro.headingStep);
            return 1;
        default:
            return 0;
    }
}

void writeHeadingGyro(CStream& stream, const SHeadingGyro& gyro) {
    // Gyro settings are written for the "sveh" caller only, and a step of 1, an unset flag or a
    // rate not above 0 is left out.
    if (!stream.callerIs("sveh")) return;
    if (gyro.headingStep != 1.0f) {
        stream.writeTag("step", "-- heading bug increment --");
        stream.writeFloat(gyro.headingStep);
    }
    if (gyro.autoAlign) stream.writeTag("nErr", "-- Auto Alignment Enabled --");
    if (gyro.alignmentRate > 0.0f) {
        stream.writeTag("aRat", "-- Alignment Rate (dps) --");
        stream.writeFloat(gyro.alignmentRate);
    }
}

// The knob's commands arrive as the four characters of 'incr' or 'decr'.
bool isKnobCommand(std::uint32_t command) { return command == makeTag("incr") || command == makeTag("decr"); }

}  // namespace

// A vehicle gives its magnetic heading in degrees. For other objects the y angle is turned from
// radians into degrees and wrapped, and without an owner the heading is 0.
float gyroOwnerHeading(const CSimulatedObject* owner) {
    if (!owner) return 0.0f;
    if (const auto* vehicle = dynamic_cast<const CVehicle*>(owner))
        return static_cast<float>(vehicle->magneticHeading());
    return wrap360f(static_cast<float>(owner->getAngularPosition().y * kGyroDegreesPerRadian));
}

void SHeadingGyro::advance(float heading, bool driven, float drift, float step) {
    // With card and previous heading both at 0, the first driven step adds the whole heading and
    // so sets the card to it. If there is no suction yet, the instrument still shows the heading
    // at this moment.
    if (!cardInitialised) {
        cardInitialised = 1;
        previousHeading = 0.0f;
        cardHeading = 0.0f;
        indicatedHeading = heading;
    }
    // An undriven card keeps its indication, and previousHeading stays at the last driven value. A
    // turn from 90 to 120 without suction is therefore added as 30 degrees in the next driven
    // step.
    if (!driven) return;
    // The difference is not wrapped first: from 350 to 10 it is -340, which takes a card at 350
    // straight to 10.
    cardHeading += heading - previousHeading;
    if (!noGyroDrift && drift != 0.0f) cardHeading += drift * step;
    cardHeading = wrap360f(cardHeading);
    if (autoAlign) {
        // The correction is limited to the alignment rate times the step: at 3 degrees per second
        // and 0.5 s it is at most 1.5 degrees. wrap180f picks the short way round, so from 350 to
        // 10 the error is 20 and not -340.
        const float limit = alignmentRate * step;
        cardHeading += std::clamp(wrap180f(heading - indicatedHeading), -limit, limit);
    }
    // The correction can push the card past 0 or 360, so the indication is wrapped again; the card
    // itself is wrapped in the next driven step.
    indicatedHeading = wrap360f(cardHeading);
    previousHeading = heading;
}

// The card shows where the knob put it: a driven gyro would show the same at its next poll,
// and an undriven one keeps showing it.
void SHeadingGyro::turnKnob(bool up) {
    cardHeading += up ? headingStep : -headingStep;
    indicatedHeading = wrap360f(cardHeading);
}

// Moves the card only; the indication follows at the next driven step.
void SHeadingGyro::turnCard(float degrees) { cardHeading = wrap360f(cardHeading + degrees); }

// ---- version one ----

CDirectionalGyroV1::CDirectionalGyroV1() : CPneumaticSubsystem(makeTag("gyro")) {
    hardware_ = hardware::GAUGE;
    unitId_ = makeTag("gyro");
}

// The gyro's whole state is copied, including the card position and its initialised flag, so a
// copy goes on from the same indication instead of aligning anew.
CDirectionalGyroV1& CDirectionalGyroV1::operator=(const CDirectionalGyroV1& other) {
    if (&other == this) return *this;
    CPneumaticSubsystem::operator=(other);
    gyro_ = other.gyro_;
    return *this;
}

CDirectionalGyroV1* CDirectionalGyroV1::clone() const { return cloneOf(*this); }

int CDirectionalGyroV1::handleTag(const char* tagText, CStream& stream) {
    if (readHeadingGyroTag(gyro_, makeTag(tagText), stream)) return kHandled;
    return CPneumaticSubsystem::handleTag(tagText, stream);
}

void CDirectionalGyroV1::writeBody(CStream& stream) {
    CPneumaticSubsystem::writeBody(stream);
    writeHeadingGyro(stream, gyro_);
}

void CDirectionalGyroV1::prepareMessages() {
    CPneumaticSubsystem::prepareMessages();
    // Makes the next poll start the card from the owner's heading, which drops drift and knob
    // turns gathered before.
    gyro_.cardInitialised = 0;
}

void CDirectionalGyroV1::poll(float& elapsed) {
    // The lag rate is passed as drift, in degrees per second, and is added to the card only while
    // suction drives it.
    gyro_.advance(gyroOwnerHeading(owner_), suctionAvailable() != 0, lagRate_, elapsed);
}

int CDirectionalGyroV1::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    const std::int32_t unit = message.addressPart(kAddressUnit);
    // Unit 0 addresses whichever gyro gets the message; any other number must be this one's.
    if (unit != 0 && unit != unitNumber_) return 0;
    if (id == kMessageGetData && group == makeTag("yaw_")) {
        message.answerReal(this, gyro_.indicatedHeading);
        return 1;
    }
    if (id == kMessageSetData && group == makeTag("dgyr")) {
        // The knob command travels as the message's integer value. Another value is not answered
        // here and goes on to CDependent.
        const auto command = static_cast<std::uint32_t>(message.intValue());
        if (isKnobCommand(command)) {
            gyro_.turnKnob(command == makeTag("incr"));
            message.setResponder(this);
            return 1;
        }
    }
    return CDependent::receiveMessage(id, group, message);
}

// ---- the newer instrument ----

CDirectionalGyro::CDirectionalGyro() : CPneumaticSystem(makeTag("GYRO")) { hardware_ = hardware::GAUGE; }

// The autopilot's heading bug belongs to this class and not to the shared gyro state, so it needs
// a copy of its own.
CDirectionalGyro& CDirectionalGyro::operator=(const CDirectionalGyro& other) {
    if (&other == this) return *this;
    copyFrom(other);
    gyro_ = other.gyro_;
    autopilotHeadingBug_ = other.autopilotHeadingBug_;
    return *this;
}

CDirectionalGyro* CDirectionalGyro::clone() const { return cloneOf(*this); }

int CDirectionalGyro::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    if (readHeadingGyroTag(gyro_, tag, stream)) return kHandled;
    if (tag != makeTag("apbg")) return CPneumaticSystem::handleTag(tagText, stream);
    stream.readInt(autopilotHeadingBug_);
    // Brings a heading from the text into the circle, so 370 is kept as 10.
    autopilotHeadingBug_ = wrap360i(autopilotHeadingBug_);
    return kHandled;
}

void CDirectionalGyro::writeBody(CStream& stream) {
    CPneumaticSystem::writeBody(stream);
    writeHeadingGyro(stream, gyro_);
}

void CDirectionalGyro::prepareMessages() {
    CPneumaticSystem::prepareMessages();
    gyro_.cardInitialised = 0;
}

void CDirectionalGyro::poll(float& elapsed) {
    // Suction is brought up to date first, because the next line decides from it whether the card
    // is driven in this step.
    updateSuction(elapsed);
    gyro_.advance(gyroOwnerHeading(owner_), suctionAvailable() != 0, lagRate_, elapsed);
}

int CDirectionalGyro::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Only get and set messages for this unit's own group are looked at here; the data tag then
    // says which value or command is meant.
    if (message.group != unitId_ || (id != kMessageGetData && id != kMessageSetData))
        return CPneumaticSystem::receiveMessage(id, group, message);
    const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
    if (id == kMessageGetData) {
        if (dataTag == makeTag("apbg")) {
            message.replyInt(this, autopilotHeadingBug_);
            return 1;
        }
        if (dataTag == makeTag("yaw_")) {
            message.replyFloat(this, gyro_.indicatedHeading);
            return 1;
        }
    } else if (dataTag == makeTag("apbg")) {
        std::int32_t value = 0;
        message.getIntConverted(value);
        // The value is wrapped before it is stored, and the reply carries the stored one: a sender
        // that sets 370 is told 10.
        autopilotHeadingBug_ = wrap360i(value);
        message.replyInt(this, autopilotHeadingBug_);
        return 1;
    } else if (isKnobCommand(dataTag)) {
        // Here the command is the data tag itself, unlike in version one, and the reply gives the
        // heading shown after the turn.
        gyro_.turnKnob(dataTag == makeTag("incr"));
        message.replyFloat(this, gyro_.indicatedHeading);
        return 1;
    }
    return CPneumaticSystem::receiveMessage(id, group, message);
}
