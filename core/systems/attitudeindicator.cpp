/*
 * Simulates a suction-driven attitude gyro and exposes its pitch and roll through two gauge
 * classes. Both gauges hold an SAttitudeGyro, and their poll passes it the owner, the suction
 * state and the elapsed time. advance then works out the indicated angles, which receiveMessage
 * hands out on request. The field rundown carries the gyro's phase from one poll to the next, so
 * the angles depend on past suction as well as on the present attitude. The newer gauge also
 * accepts writes and has a cage flag.
 */
#include "core/systems/attitudeindicator.h"

#include <cmath>

#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/math/filters.h"
#include "core/math/units.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/simobject.h"
#include "support/clone.h"
#include "support/tag.h"

// The base has a zero tag and no factory, while the two concrete gauges have tags that differ only
// in letter case, so the case must be kept.
const SClassInfo CAttitudeIndicatorBase::classRecord("CAttitudeIndicatorBase", 0, nullptr,
                                                     &CPneumaticSubsystem::classRecord, 0);
const SClassInfo CAttitudeIndicatorV1::classRecord("CAttitudeIndicatorV1", makeTag("atti"),
                                                   &newObjectAs<CSubsystem, CAttitudeIndicatorV1>,
                                                   &CAttitudeIndicatorBase::classRecord, 0);
const SClassInfo CAttitudeIndicator::classRecord("CAttitudeIndicator", makeTag("ATTI"),
                                                 &newObjectAs<CSubsystem, CAttitudeIndicator>,
                                                 &CPneumaticSystem::classRecord, 0);

namespace {

constexpr double kAttitudeDegreesPerRadian = 57.2957795;
constexpr double kAttitudeRadiansPerDegree = 3.14159265358979323846 / 180.0;

// A zero rate is left out of the stream, so on loading no prat tag arrives and precessionRate
// keeps the value it already had.
void writePrecessionRate(CStream& stream, float rate) {
    if (!stream.callerIs("sveh") || rate == 0.0f) return;
    stream.writeTag("prat", "-- precession rate --");
    stream.writeFloat(rate);
}

}  // namespace

// rundown selects the phase: 0 is erect, 0 down to -1 is a timed transition, and above 0 up to 1
// is the degree of running down. Erecting and winding down share the negative range, and only
// driven tells them apart. With no owner, or below one knot, the true attitude is taken as level.
void SAttitudeGyro::advance(const CSimulatedObject* owner, bool driven, bool inRange, float lagRate, float step) {
    float bank = 0.0f, pitch = 0.0f;
    if (owner && owner->velocityWorld().length() * KNOTS_PER_FPS >= 1.0) {
        const SVector angles = owner->getAngularPosition();
        pitch = static_cast<float>(angles.x * kAttitudeDegreesPerRadian);
        bank = static_cast<float>(angles.z * kAttitudeDegreesPerRadian);
    }
    // f is the value rundown heads for in the last branch: 0 with suction, 1 without.
    const float f = driven ? 0.0f : 1.0f;
    if (f == rundown && rundown == 0.0f) {
        if (inRange) {
            indicatedRoll = bank;
            indicatedPitch = pitch;
        } else {
            // With suction present but out of range, the display trails the true attitude instead
            // of matching it at once.
            lagFilter(bank, 1.0f, &indicatedRoll, step);
            lagFilter(pitch, 1.0f, &indicatedPitch, step);
        }
    } else if (rundown < 0.05f && f == 0.0f) {
        // Erecting: a growing share of the true attitude.
        rateLimit(-1.0f, 0.1f, &rundown, step);
        // At rundown -0.4, a true bank of 20 degrees shows as 8.
        indicatedRoll = -rundown * bank;
        indicatedPitch = -rundown * pitch;
        // At -1 the full attitude is already shown, so changing to 0 hands over to direct tracking
        // without a jump.
        if (rundown == -1.0f) rundown = 0.0f;
    } else if (f == 1.0f && rundown <= 0.0f) {
        // Winding down: the display follows ever more sluggishly.
        rateLimit(-1.0f, 0.1f, &rundown, step);
        // The follow rate falls from 5 at rundown 0 to nothing at -1; at -0.6 it is 2.
        const float rate = (rundown + 1.0f) * 5.0f;
        lagFilter(bank, rate, &indicatedRoll, step);
        lagFilter(pitch, rate, &indicatedPitch, step);
        // The small positive value leaves this branch for the next one; 0 would start the winding
        // down again.
        if (rundown == -1.0f) rundown = 0.001f;
    } else {
        // Running down, or spinning up from run down: the offset turns and grows or shrinks.
        lagFilter(f, lagRate, &rundown, step);
        // Precession slows as rundown nears 1: at 0.5 the angle turns at half of precessionRate,
        // which is in degrees per unit of step.
        precessionAngle = wrap180f(precessionAngle + (1.0f - rundown) * precessionRate * step);
        const double angle = precessionAngle * kAttitudeRadiansPerDegree;
        // Roll and pitch trace a circle of radius 45 * rundown degrees. With rundown 0.5 and an
        // angle of 90, roll is 22.5 and pitch about 0.
        indicatedRoll = static_cast<float>(std::sin(angle) * 45.0 * rundown);
        indicatedPitch = static_cast<float>(std::cos(angle) * 45.0 * rundown);
    }
}

// ---- version one ----

CAttitudeIndicatorBase::CAttitudeIndicatorBase(std::uint32_t classTag) : CPneumaticSubsystem(classTag) {
    hardware_ = hardware::GAUGE;
}

CAttitudeIndicatorBase& CAttitudeIndicatorBase::operator=(const CAttitudeIndicatorBase& other) {
    if (&other == this) return *this;
    CPneumaticSubsystem::operator=(other);
    // The gyro's running state is copied along with its settings, so the target carries on from
    // the same phase.
    gyro_ = other.gyro_;
    return *this;
}

CAttitudeIndicatorBase* CAttitudeIndicatorBase::clone() const { return cloneOf(*this); }

int CAttitudeIndicatorBase::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("prat")) return CPneumaticSubsystem::handleTag(tagText, stream);
    stream.readFloat(gyro_.precessionRate);
    return kHandled;
}

void CAttitudeIndicatorBase::writeBody(CStream& stream) {
    CPneumaticSubsystem::writeBody(stream);
    writePrecessionRate(stream, gyro_.precessionRate);
}

void CAttitudeIndicatorBase::poll(float& elapsed) {
    gyro_.advance(owner_, suctionAvailable() != 0, suctionInRange() != 0, lagRate_, elapsed);
}

CAttitudeIndicatorV1* CAttitudeIndicatorV1::clone() const { return cloneOf(*this); }

// Answers reads only, and only when group, hardware and unit number all match; other requests fall
// through to CDependent.
int CAttitudeIndicatorV1::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (id == kMessageGetData && message.group == unitId_ && message.matchAddressPart(kAddressHardware, hardware_) &&
        message.matchAddressPart(kAddressUnit, unitNumber_)) {
        switch (static_cast<std::uint32_t>(message.addressPart(kAddressDataTag))) {
            case makeTag("pich"):
                message.replyFloat(this, gyro_.indicatedPitch);
                return 1;
            case makeTag("roll"):
                message.replyFloat(this, gyro_.indicatedRoll);
                return 1;
            default:
                break;
        }
    }
    return CDependent::receiveMessage(id, group, message);
}

// ---- the newer instrument ----

CAttitudeIndicator::CAttitudeIndicator() : CPneumaticSystem(makeTag("ATTI")) { hardware_ = hardware::GAUGE; }

CAttitudeIndicator& CAttitudeIndicator::operator=(const CAttitudeIndicator& other) {
    if (&other == this) return *this;
    copyFrom(other);
    gyro_ = other.gyro_;
    caged_ = other.caged_;
    return *this;
}

CAttitudeIndicator* CAttitudeIndicator::clone() const { return cloneOf(*this); }

int CAttitudeIndicator::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("cage"):
            // The tag's presence alone sets the flag; no value is read from the stream.
            caged_ = 1;
            return kHandled;
        case makeTag("prat"):
            stream.readFloat(gyro_.precessionRate);
            return kHandled;
        default:
            return CPneumaticSystem::handleTag(tagText, stream);
    }
}

void CAttitudeIndicator::writeBody(CStream& stream) {
    CPneumaticSystem::writeBody(stream);
    writePrecessionRate(stream, gyro_.precessionRate);
}

void CAttitudeIndicator::poll(float& elapsed) {
    // Must stay ahead of the suction queries in the next statement, which decide the gyro's phase
    // for this step.
    updateSuction(elapsed);
    gyro_.advance(owner_, suctionAvailable() != 0, isSuctionNormal() != 0, lagRate_, elapsed);
}

// Matches on group alone, without checking hardware or unit number. A set is also answered, with
// the value held afterwards.
int CAttitudeIndicator::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (message.group != unitId_ || (id != kMessageGetData && id != kMessageSetData))
        return CPneumaticSystem::receiveMessage(id, group, message);
    const bool set = id == kMessageSetData;
    float* field = nullptr;
    switch (static_cast<std::uint32_t>(message.addressPart(kAddressDataTag))) {
        case makeTag("cage"):
            if (set) {
                message.getIntConverted(caged_);
                if (caged_ != 0) {
                    gyro_.indicatedPitch = gyro_.indicatedRoll = 0.0f;
                    // Zero marks the gyro as erect, so with suction the next advance tracks
                    // directly and skips the erecting phase; without suction it starts winding
                    // down.
                    gyro_.rundown = 0.0f;
                }
            }
            message.replyInt(this, caged_);
            return 1;
        case makeTag("pich"):
            field = &gyro_.indicatedPitch;
            break;
        case makeTag("roll"):
            field = &gyro_.indicatedRoll;
            break;
        default:
            return CPneumaticSystem::receiveMessage(id, group, message);
    }
    // A written angle is short-lived: the next advance either replaces it or uses it as the
    // starting point for its lag filter.
    if (set) *field = static_cast<float>(message.realValue());
    message.replyFloat(this, *field);
    return 1;
}
