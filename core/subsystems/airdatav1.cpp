/*
 * Models four panel instruments: altimeter, vertical speed, airspeed and turn coordinator. Three
 * of them are polled and move their needles towards a target through lagFilter, while airspeeds
 * are worked out when a message asks for them. A get for one of an instrument's own groups must
 * first pass versionOneUnitMatches, or it returns 0; then versionOneAnswer sends the value. Other
 * messages go on to the base class. Settings are written only when the stream's caller is "sveh".
 */
#include "core/subsystems/airdatav1.h"

#include <cmath>

#include "core/base/stream.h"
#include "core/math/filters.h"
#include "core/math/units.h"
#include "core/object/eventmsg.h"
#include "core/object/hardwaretype.h"
#include "core/object/registry.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/subsystems/versionone.h"
#include "core/weather/air.h"
#include "core/weather/objweather.h"
#include "support/clone.h"
#include "support/tag.h"

// Each record ties a class name and tag to a factory and to a parent record. The tag must equal
// the one its constructor passes to the base.
const SClassInfo CAltimeterV1::classRecord("CAltimeterV1", makeTag("alti"), &newObjectAs<CSubsystem, CAltimeterV1>,
                                           &CPitotStaticSubsystem::classRecord, 0);
const SClassInfo CVerticalSpeedIndicatorV1::classRecord("CVerticalSpeedIndicatorV1", makeTag("vsi_"),
                                                        &newObjectAs<CSubsystem, CVerticalSpeedIndicatorV1>,
                                                        &CPitotStaticSubsystem::classRecord, 0);
const SClassInfo CAirspeedIndicatorV1::classRecord("CAirspeedIndicatorV1", makeTag("sped"),
                                                   &newObjectAs<CSubsystem, CAirspeedIndicatorV1>,
                                                   &CAirspeedIndicatorBase::classRecord, 0);
const SClassInfo CTurnCoordinaterV1::classRecord("CTurnCoordinaterV1", makeTag("turn"),
                                                 &newObjectAs<CSubsystem, CTurnCoordinaterV1>, &CDependent::classRecord,
                                                 0);

namespace {

// Multiplies feet per second into knots: 100 ft/s is about 59.2 knots.
constexpr double kAirDataKnotsPerFps = 0.5920663;
constexpr double kAirDataSeaLevelDensity = 0.002377;
// a x sqrt(sigma) at sea level, for an owner without air.
constexpr double kAirDataSpeedOfSound = 1116.39;
// 1 / (3 degrees in radians): radians per second to standard-rate units.
constexpr double kStandardRateUnits = 19.0985932;
// The inverse of 32.174, gravity in feet per second squared; it turns an acceleration into g.
constexpr double kAirDataGInverse = 0.031080997;

bool isAirDataGet(std::uint32_t id) { return id == kMessageGetData; }

}  // namespace

// ---- altimeter ----

CAltimeterV1::CAltimeterV1() : CAltimeterBase(makeTag("alti")) { hardware_ = hardware::GAUGE; }

// The stored altitude must be copied as well, because indicatedAltitude falls back on it when no
// static source is present.
CAltimeterV1& CAltimeterV1::operator=(const CAltimeterV1& other) {
    if (&other == this) return *this;
    CAltimeterBase::operator=(other);
    staticAltitude_ = other.staticAltitude_;
    return *this;
}

CAltimeterV1* CAltimeterV1::clone() const { return cloneOf(*this); }

// A description also carries the unit and the limits.
void CAltimeterV1::writeBody(CStream& stream) {
    CAltimeterBase::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    // The unit is a bare tag: its presence alone means millibars, and no value follows it.
    if (kollsmanUnit_ == 1) stream.writeTag("mbar", "-- Kollsman Unit (millibar) --");
    stream.writeTag("hiKn", "-- Max Kollsman Setting --");
    stream.writeFloat(maxKollsman_);
    stream.writeTag("loKn", "-- Min Kollsman Setting --");
    stream.writeFloat(minKollsman_);
}

void CAltimeterV1::readFinished() { versionOneAfterRead(*this); }

// The sources are tried in order: the owner's true altitude while slewing, 0 for a group number of
// 0 or less, then the altitude of the static pressure. If none applies, the last stored altitude
// stays, so the instrument freezes and does not drop to 0.
float CAltimeterV1::indicatedAltitude() {
    if (situation && situation->isSlewCurrent()) {
        if (owner_) staticAltitude_ = static_cast<float>(owner_->getAltitude());
    } else if (groupNumber_ <= 0) {
        staticAltitude_ = 0.0f;
    } else if (hasStaticSource()) {
        staticAltitude_ = static_cast<float>(pressureAltitude(staticPressure()));
    }
    // The correction is taken off the returned value only. Storing the result would subtract it
    // again on the next call that keeps the old altitude.
    return staticAltitude_ - altitudeCorrection_;
}

float CAltimeterV1::radarAltitude() {
    return isActive() && owner_ ? static_cast<float>(owner_->heightAboveGround()) : 0.0f;
}

void CAltimeterV1::poll(float& elapsed) {
    CAltimeterBase::poll(elapsed);
    // The indication is the lagged radar height, not the barometric altitude. The "alti" group
    // therefore calls indicatedAltitude, and "rAlt" answers with this field.
    lagFilter(radarAltitude(), lagRate_, &indication_, elapsed);
    // The comparison is strict: with a decision height of 200, an indication of 200 still passes 0
    // and 199.9 passes 1.
    decisionHeightAnnouncer_.setValue(indication_ < decisionHeight_ ? 1 : 0);
}

int CAltimeterV1::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    double answer = 0.0;
    if (isAirDataGet(id)) {
        // Sorts out groups that are not the altimeter's own before the unit check. Otherwise a get
        // that the base class can answer would be turned away with 0. A new group must be added to
        // this switch and to the one below.
        switch (group) {
            case makeTag("alti"):
            case makeTag("baro"):
            case makeTag("dh__"):
            case makeTag("rAlt"):
                break;
            default:
                return CAltimeterBase::receiveMessage(id, group, message);
        }
        if (!versionOneUnitMatches(*this, message)) return 0;
        switch (group) {
            case makeTag("alti"):
                answer = indicatedAltitude();
                break;
            case makeTag("baro"):
                answer = getKollsman();
                break;
            case makeTag("dh__"):
                answer = getDecisionHeight();
                break;
            // Only "rAlt" can arrive here, since the first switch has sent unknown groups to the
            // base class.
            default:
                answer = indication_;
                break;
        }
        return versionOneAnswer(*this, message, answer);
    }
    // A set of these two values is accepted with 1 and no reply is sent, unlike a get.
    if (id == kMessageSetData && (group == makeTag("baro") || group == makeTag("dh__"))) {
        if (!versionOneUnitMatches(*this, message)) return 0;
        const auto value = static_cast<float>(message.realValue());
        if (group == makeTag("baro"))
            setKollsman(value);
        else
            setDecisionHeight(value);
        return 1;
    }
    return CAltimeterBase::receiveMessage(id, group, message);
}

// ---- vertical speed indicator ----

CVerticalSpeedIndicatorV1::CVerticalSpeedIndicatorV1() : CPitotStaticSubsystem(makeTag("vsi_")) {
    hardware_ = hardware::GAUGE;
}

CVerticalSpeedIndicatorV1& CVerticalSpeedIndicatorV1::operator=(const CVerticalSpeedIndicatorV1& other) {
    if (&other == this) return *this;
    CPitotStaticSubsystem::operator=(other);
    verticalSpeed_ = other.verticalSpeed_;
    return *this;
}

CVerticalSpeedIndicatorV1* CVerticalSpeedIndicatorV1::clone() const { return cloneOf(*this); }

void CVerticalSpeedIndicatorV1::readFinished() { versionOneAfterRead(*this); }

// Power does not matter; without a static port the needle settles at 0.
void CVerticalSpeedIndicatorV1::poll(float& elapsed) {
    float target = 0.0f;
    // Turns a rate per second into one per minute: a climb of 10 ft/s gives a target of 600.
    if (hasStaticSource() && owner_) target = static_cast<float>(owner_->velocityWorld().y * 60.0);
    // The filter needs its previous output, so verticalSpeed_ must last between polls and go along
    // in a copy. The message handler answers with it too, so other systems see the lagged value.
    lagFilter(target, lagRate_, &verticalSpeed_, elapsed);
    indication_ = verticalSpeed_;
}

int CVerticalSpeedIndicatorV1::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!isAirDataGet(id) || group != makeTag("vsi_")) return CPitotStaticSubsystem::receiveMessage(id, group, message);
    if (!versionOneUnitMatches(*this, message)) return 0;
    return versionOneAnswer(*this, message, verticalSpeed_);
}

// ---- airspeed indicator ----

CAirspeedIndicatorV1::CAirspeedIndicatorV1() : CAirspeedIndicatorBase(makeTag("sped")) { hardware_ = hardware::GAUGE; }

CAirspeedIndicatorV1& CAirspeedIndicatorV1::operator=(const CAirspeedIndicatorV1& other) {
    if (&other == this) return *this;
    CAirspeedIndicatorBase::operator=(other);
    lastIndicatedAirspeed_ = other.lastIndicatedAirspeed_;
    referenceMmo_ = other.referenceMmo_;
    referenceVmo_ = other.referenceVmo_;
    return *this;
}

CAirspeedIndicatorV1* CAirspeedIndicatorV1::clone() const { return cloneOf(*this); }

int CAirspeedIndicatorV1::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("rMmo"):
            stream.readFloat(referenceMmo_);
            return kHandled;
        case makeTag("rVmo"):
            stream.readFloat(referenceVmo_);
            return kHandled;
        default:
            return CAirspeedIndicatorBase::handleTag(tagText, stream);
    }
}

void CAirspeedIndicatorV1::writeBody(CStream& stream) {
    CAirspeedIndicatorBase::writeBody(stream);
    if (!stream.callerIs("sveh")) return;
    // A reference of 0 or less is left out, so the text carries a limit only where one is given.
    if (referenceMmo_ > 0.0f) {
        stream.writeTag("rMmo", "-- Reference Maximum Operating Mach --");
        stream.writeFloat(referenceMmo_);
    }
    if (referenceVmo_ > 0.0f) {
        stream.writeTag("rVmo", "-- Reference Maximum Operating Airspeed (ktas) --");
        stream.writeFloat(referenceVmo_);
    }
}

void CAirspeedIndicatorV1::readFinished() { versionOneAfterRead(*this); }

// The pitot port senses total pressure, so taking off the static pressure leaves the part due to
// motion. It goes negative when static exceeds pitot, which is why the speeds below use safeSqrt.
float CAirspeedIndicatorV1::getDynamicPressure() { return pitotPressure() - staticPressure(); }

// Solves q = 1/2 x density x v squared for v, with the fixed sea-level density. For q = 23.77: 2 x
// 23.77 / 0.002377 = 20000, the root is 141.4 ft/s, and that is about 83.7 knots.
float CAirspeedIndicatorV1::getIndicatedAirspeed() {
    return static_cast<float>(safeSqrt(2.0 * getDynamicPressure() / kAirDataSeaLevelDensity) * kAirDataKnotsPerFps);
}

// The speed along the body's z axis. Ground speed returns it with its sign, while true airspeed
// stops at 0: a sum of -10 ft/s reads about -5.9 knots in one and 0 in the other.
float CAirspeedIndicatorV1::longitudinalKnots() const {
    if (!owner_) return 0.0f;
    return static_cast<float>((owner_->velocityBody().z + owner_->windBody().z) * kAirDataKnotsPerFps);
}

float CAirspeedIndicatorV1::getGroundSpeed() { return longitudinalKnots(); }

float CAirspeedIndicatorV1::getTrueAirspeed() {
    const float knots = longitudinalKnots();
    return knots < 0.0f ? 0.0f : knots;
}

float CAirspeedIndicatorV1::getDensityAirspeed() {
    const CObjectWeatherData* air = owner_ ? owner_->localWeather() : nullptr;
    if (!air) return 0.0f;
    return static_cast<float>(safeSqrt(2.0 * getDynamicPressure() / air->density()) * kAirDataKnotsPerFps);
}

// Turns the Mach limit into knots and returns the lower of the two limits. Without air data, a
// limit of Mach 0.8 gives 0.8 x 1116.39 x 0.5920663, about 529 knots, so a speed limit of 350
// wins. In thin air the Mach limit shrinks and can become the lower one. The fmax keeps a negative
// density ratio from making the root NaN.
float CAirspeedIndicatorV1::getMaxAllowableSpeed() {
    const CObjectWeatherData* air = owner_ ? owner_->localWeather() : nullptr;
    const double a =
        air ? air->speedOfSound() * std::sqrt(std::fmax(0.0, air->air().densityRatio())) : kAirDataSpeedOfSound;
    const auto mach = static_cast<float>(referenceMmo_ * a * kAirDataKnotsPerFps);
    return referenceVmo_ < mach ? referenceVmo_ : mach;
}

int CAirspeedIndicatorV1::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!isAirDataGet(id)) return CAirspeedIndicatorBase::receiveMessage(id, group, message);
    switch (group) {
        case makeTag("dvmo"):
        case makeTag("kdas"):
        case makeTag("kias"):
        case makeTag("sped"):
        case makeTag("ktas"):
        case makeTag("ktgs"):
            break;
        default:
            return CAirspeedIndicatorBase::receiveMessage(id, group, message);
    }
    if (!versionOneUnitMatches(*this, message)) return 0;
    double answer = 0.0;
    switch (group) {
        case makeTag("dvmo"):
            answer = getMaxAllowableSpeed();
            break;
        case makeTag("kdas"):
            answer = getDensityAirspeed();
            break;
        case makeTag("ktas"):
            answer = getTrueAirspeed();
            break;
        case makeTag("ktgs"):
            answer = getGroundSpeed();
            break;
        // "kias" and "sped" both end here, and the other groups leave the remembered airspeed as
        // it was.
        default:
            lastIndicatedAirspeed_ = getIndicatedAirspeed();
            answer = lastIndicatedAirspeed_;
            break;
    }
    return versionOneAnswer(*this, message, answer);
}

// ---- turn coordinator ----

CTurnCoordinaterV1::CTurnCoordinaterV1() : CDependent(makeTag("turn")) { hardware_ = hardware::UNKNOWN; }

CTurnCoordinaterV1& CTurnCoordinaterV1::operator=(const CTurnCoordinaterV1& other) {
    if (&other == this) return *this;
    CDependent::operator=(other);
    turnNeedle_ = other.turnNeedle_;
    tiltRate_ = other.tiltRate_;
    return *this;
}

CTurnCoordinaterV1* CTurnCoordinaterV1::clone() const { return cloneOf(*this); }

int CTurnCoordinaterV1::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("tilt")) return CDependent::handleTag(tagText, stream);
    stream.readFloat(tiltRate_);
    return kHandled;
}

void CTurnCoordinaterV1::writeBody(CStream& stream) {
    CDependent::writeBody(stream);
    // Written as a negated comparison so that a NaN rate is left out as well.
    if (!stream.callerIs("sveh") || !(tiltRate_ > 0.0f)) return;
    stream.writeTag("tilt", "-- Tilt Time Constant --");
    stream.writeFloat(tiltRate_);
}

void CTurnCoordinaterV1::readFinished() { versionOneAfterRead(*this); }

// Power is not consulted: the instrument reads the airframe's motion directly.
void CTurnCoordinaterV1::poll(float& elapsed) {
    // Without an owner both needles stay where they are and do not settle to 0.
    if (!owner_) return;
    double pitch = 0.0, heading = 0.0, roll = 0.0;
    owner_->getAngularPositionParts(pitch, heading, roll);
    const SVector& v = owner_->velocityBody();
    const SVector& w = owner_->angularVelocity();
    const double cosPitch = std::cos(pitch), sinPitch = std::sin(pitch);
    const double cosRoll = std::cos(roll), sinRoll = std::sin(roll);

    double ball = 0.0;
    // The ball gets a target only above 1 ft/s of forward motion. Below that the target stays 0
    // and the ball drifts back to the centre through the lag.
    if (v.z * cosPitch - v.y * cosRoll * sinPitch > 1.0) {
        const double a = owner_->accelerationBody().x;
        // The acceleration goes in once at single precision and the rest scaled down to g.
        const double aSingle = static_cast<float>(a);
        const double mass = owner_->totalMass();
        // A body without mass has no weight term (the ball would otherwise read NaN forever).
        const double weight = mass > 0.0 ? owner_->gravityForce().x / mass : 0.0;
        // As a and aSingle differ only by rounding, the bracket is in effect a plus weight in g.
        // With no rotation, a = 0 and a weight of 16.087, the ball goes to -0.5; with a = 2 and no
        // weight it would be -2 and is held at -1.5.
        ball = (w.y * v.z - w.z * v.y) - (aSingle + (a + weight - aSingle) * kAirDataGInverse);
        ball = std::fmax(-1.5, std::fmin(1.5, ball));
    }
    lagFilter(static_cast<float>(ball), lagRate_, &indication_, elapsed);

    // Turns the body rates into a rate of heading change. The division fails with the nose
    // straight up or down, so -w.z stands in there. Just short of that point the quotient can be
    // huge, and the limit on the needle catches it.
    double rate = cosPitch == 0.0 ? -w.z : (w.x * sinRoll + w.y * cosRoll) / cosPitch;
    // Below 1 knot the rate counts as 0, so turning the aircraft on the spot does not move the
    // needle.
    if (owner_->airspeed() * kAirDataKnotsPerFps < 1.0) rate = 0.0;
    // A standard turn of 3 degrees per second is 0.05236 radians per second, and times 19.0986
    // that is 1. The stops at 5 thus stand for 15 degrees per second.
    const double needle = std::fmax(-5.0, std::fmin(5.0, rate * kStandardRateUnits));
    // The needle has its own lag rate and its own stored state, so the "tilt" setting changes it
    // without touching the ball.
    lagFilter(static_cast<float>(needle), tiltRate_, &turnNeedle_, elapsed);
}

int CTurnCoordinaterV1::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (!isAirDataGet(id) || (group != makeTag("ball") && group != makeTag("turn")))
        return CDependent::receiveMessage(id, group, message);
    if (!versionOneUnitMatches(*this, message)) return 0;
    return versionOneAnswer(*this, message, group == makeTag("ball") ? indication_ : turnNeedle_);
}
