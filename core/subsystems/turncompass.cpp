/*
 * Computes what a turn coordinator and a magnetic compass show from their owner's motion, each
 * step forming a target that a lag filter approaches. The coordinator works in poll, while the
 * compass works in advance, which subStep calls with the vehicle link's time step. Both do nothing
 * without an owner and answer data requests from their stored, filtered values, so a reply never
 * triggers a new calculation. Tags and messages they do not handle themselves go on to CDependent.
 */
#include "core/subsystems/turncompass.h"

#include <cmath>

#include "core/base/stream.h"
#include "core/math/angles.h"
#include "core/math/filters.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/simobject.h"
#include "core/sim/vehicle.h"
#include "core/subsystems/vehiclelink.h"
#include "support/clone.h"
#include "support/tag.h"

// The tag here is the same one the constructor hands to CDependent; keep the two in step. The same
// holds for the compass below.
const SClassInfo CTurnCoordinater::classRecord("CTurnCoordinater", makeTag("TURN"),
                                               &newObjectAs<CSubsystem, CTurnCoordinater>, &CDependent::classRecord, 0);
const SClassInfo CMagneticCompass::classRecord("CMagneticCompass", makeTag("mcmp"),
                                               &newObjectAs<CSubsystem, CMagneticCompass>, &CDependent::classRecord, 0);

namespace {

constexpr double kCompassDegreesPerRadian = 57.29577951308232;
// 1 / (3 x 0.0174533): radians per second to standard-rate units.
const double kTurnRateScale = 1.0 / (3.0 * 0.0174533);

double clampSymmetric(double x, double limit) { return x < -limit ? -limit : x > limit ? limit : x; }

// The vehicle's magnetic heading in degrees; a plain moving object has no variation.
double compassHeading(const CSimulatedObject& owner, const CVehicle* vehicle) {
    if (vehicle) return vehicle->magneticHeading();
    // The angle is in radians and may be negative: -0.5 becomes about -28.6 degrees and wraps to
    // about 331.4.
    return wrap360(owner.getAngularPosition().y * kCompassDegreesPerRadian);
}

}  // namespace

// ---- turn coordinator ----

CTurnCoordinater::CTurnCoordinater() : CDependent(makeTag("TURN")) {}

// The copy constructor builds a default object and then calls this, so a new field must be added
// here or copies will silently keep its default.
CTurnCoordinater& CTurnCoordinater::operator=(const CTurnCoordinater& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    turnRate_ = other.turnRate_;
    turnLag_ = other.turnLag_;
    ballGain_ = other.ballGain_;
    ballLimit_ = other.ballLimit_;
    ballLocation_ = other.ballLocation_;
    return *this;
}

CTurnCoordinater* CTurnCoordinater::clone() const { return cloneOf(*this); }

int CTurnCoordinater::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bLoc"):
            stream.readVector(ballLocation_);
            return kHandled;
        case makeTag("balF"):
            stream.readFloat(ballGain_);
            return kHandled;
        case makeTag("balL"):
            stream.readFloat(ballLimit_);
            return kHandled;
        case makeTag("tilt"):
            stream.readFloat(turnLag_);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CTurnCoordinater::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // Written as a negated comparison so that a NaN lag is skipped along with zero and negative
    // ones.
    if (!stream.callerIs("sveh") || !(turnLag_ > 0.0f)) return;
    stream.writeTag("tilt", "-- Tilt Time Constant --");
    stream.writeFloat(turnLag_);
}

// The dependent's poll is not run: the instrument reads the airframe's motion, powered or not.
void CTurnCoordinater::poll(float& elapsed) {
    if (!owner_) return;
    const SVector& a = owner_->accelerationBody();
    const SVector& r = ballLocation_;
    const double t = a.z * r.y - a.y * r.z;
    const double mass = owner_->totalMass();
    // A body without mass has no weight term (the ball would read NaN from then on).
    const double g = mass > 0.0 ? owner_->gravityForce().x / mass : 0.0;
    // The ball centres when the weight term equals the body's x acceleration and `t` is 0. With
    // gain 1, limit 1 and no weight term or `t`, an a.x of 0.3 gives 0.3, and an a.x of 2 stops at
    // 1.
    const double ball = clampSymmetric(-(g - a.x + t) * ballGain_, ballLimit_);
    lagIndication(static_cast<float>(ball), elapsed);

    double pitch = 0.0, heading = 0.0, roll = 0.0;
    owner_->getAngularPositionParts(pitch, heading, roll);
    const SVector& w = owner_->angularVelocity();
    const double cosPitch = std::cos(pitch);
    // Turns body rates into the rate of heading change; with wings and nose level it is simply
    // w.y. Only an exactly zero cosine takes the -w.z branch. Close to vertical the quotient can
    // grow very large, and the limit on the needle below bounds it.
    double rate = cosPitch == 0.0 ? -w.z : (w.x * std::sin(roll) + w.y * std::cos(roll)) / cosPitch;
    // Below a speed of 1 the needle's target is 0, so an object turned on the spot shows no turn;
    // the needle still settles through its lag.
    if (owner_->velocityWorld().length() < 1.0) rate = 0.0;
    // A turn of 6 degrees per second, about 0.105 radians, gives 2. The stop at 5 corresponds to
    // 15 degrees per second.
    const double needle = clampSymmetric(rate * kTurnRateScale, 5.0);
    lagFilter(static_cast<float>(needle), turnLag_, &turnRate_, elapsed);
}

int CTurnCoordinater::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (id == kMessageGetData && isAddressedBy(message)) {
        const auto dataTag = static_cast<std::uint32_t>(message.addressPart(kAddressDataTag));
        if (dataTag == makeTag("ball")) {
            message.replyFloat(this, indication_);
            return 1;
        }
        if (dataTag == makeTag("turn")) {
            message.replyFloat(this, turnRate_);
            return 1;
        }
    }
    // Reached also by an addressed data request whose tag is neither of the two above.
    return CDependent::receiveMessage(id, group, message);
}

// ---- magnetic compass ----

CMagneticCompass::CMagneticCompass()
    : CDependent(makeTag("mcmp")), rollFader_(static_cast<float>(30.0 / kCompassDegreesPerRadian)) {
    hardware_ = hardware::GAUGE;
    subStepFlag_ = 1;
}

CMagneticCompass& CMagneticCompass::operator=(const CMagneticCompass& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    rollFader_ = other.rollFader_;
    accelFader_ = other.accelFader_;
    filteredAccel_ = other.filteredAccel_;
    accelLag_ = other.accelLag_;
    // The cached cast belongs to the other object's owner. Clearing it makes the next advance work
    // it out anew, while the filtered acceleration is carried over.
    castOwner_ = nullptr;
    return *this;
}

CMagneticCompass* CMagneticCompass::clone() const { return cloneOf(*this); }

void CMagneticCompass::setOwner(CSimulatedObject* owner) {
    CDependent::setOwner(owner);
    // Cleared even if the pointer is unchanged: a new object may sit at an old one's address, and
    // the comparison in advance could not tell them apart.
    castOwner_ = nullptr;
}

int CMagneticCompass::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("roll"): {
            float degrees = 0.0f;
            stream.readFloat(degrees);
            // The text holds degrees and the field radians, so 30 is stored as about 0.5236;
            // writeBody converts back.
            rollFader_ = static_cast<float>(degrees / kCompassDegreesPerRadian);
            return kHandled;
        }
        case makeTag("acel"):
            stream.readFloat(accelFader_);
            return kHandled;
        case makeTag("tkXL"):
            stream.readFloat(accelLag_);
            return kHandled;
        default:
            return CDependent::handleTag(tagText, stream);
    }
}

void CMagneticCompass::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    if (rollFader_ > 0.0f) {
        stream.writeTag("roll", "-- Roll Fader (deg) --");
        stream.writeFloat(static_cast<float>(rollFader_ * kCompassDegreesPerRadian));
    }
    if (accelFader_ > 0.0f) {
        stream.writeTag("acel", "-- Aceleration Fader (fps2) --");
        stream.writeFloat(accelFader_);
    }
}

void CMagneticCompass::subStep() { advance(static_cast<float>(vehicleLink().timeStep(owner_))); }

void CMagneticCompass::advance(float dt) {
    if (!owner_) return;
    // Keeps dynamic_cast out of the regular sub-steps: it runs again only after the owner changes
    // or the cache is cleared.
    if (castOwner_ != owner_) {
        castOwner_ = owner_;
        ownerVehicle_ = dynamic_cast<const CVehicle*>(owner_);
    }
    const double heading = compassHeading(*owner_, ownerVehicle_);
    // Arc seconds to degrees: 162000 gives 45. The absolute value makes both hemispheres behave
    // alike.
    const double latitude = std::fabs(owner_->position().latitude / 3600.0);
    // Filtered before the speed check below, so the average stays current while the vehicle stands
    // still.
    lagFilter(static_cast<float>(owner_->accelerationBody().z), accelLag_, &filteredAccel_, dt);
    // A fader of 0 turns its error off instead of dividing by it.
    const double a = accelFader_ != 0.0f ? clampSymmetric(filteredAccel_ / accelFader_, 1.0) : 0.0;
    double pitch = 0.0, unused = 0.0, roll = 0.0;
    owner_->getAngularPositionParts(pitch, unused, roll);
    // The share of the full turning error: a 15 degree roll with a 30 degree fader gives 0.5, and
    // anything past 30 stays at 1. A fader of 0 switches the error off.
    const double b = rollFader_ != 0.0f ? clampSymmetric(roll / rollFader_, 1.0) : 0.0;
    double accelError = 0.0, turnError = 0.0;
    if (owner_->velocityWorld().length() >= 1.0) {
        const double h = heading / kCompassDegreesPerRadian;
        // The acceleration error peaks on east and west, the turning error on north and south. At
        // latitude 45, heading 90 and `a` 0.5 it is 22.5, so the target is 67.5. Heading 0 with
        // `b` 1 gives a turning error of -45 and a target of 45.
        accelError = latitude * a * std::sin(h);
        turnError = -latitude * b * std::cos(h);
    }
    const float target = wrap360f(static_cast<float>(heading - accelError - turnError));
    // The card turns the short way: across north it is carried over to the target's side.
    if (target - indication_ > 180.0f)
        indication_ += 360.0f;
    else if (target - indication_ < -180.0f)
        indication_ -= 360.0f;
    // With the card at 350 and a target of 10, the step above moves it to -10, so the filter
    // climbs 20 degrees instead of falling 340. Wrapping afterwards brings a value such as -5 back
    // to 355 for the next step and for replies.
    indication_ = wrap360f(lagIndication(target, dt));
}

int CMagneticCompass::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    // Once the message is addressed to this unit, the data tag is not examined here: the compass
    // has a single value to give.
    if (id == kMessageGetData && isAddressedBy(message)) {
        message.replyFloat(this, indication_);
        return 1;
    }
    return CDependent::receiveMessage(id, group, message);
}
