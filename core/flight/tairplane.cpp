/*
 * Turns an airplane's motion through the air into aerodynamic force and moments by evaluating a
 * table of coefficient functions. Each term is read from its own numbered tag and written back in
 * the same order. On each force pass computeForces calls updateAirData, which derives angles,
 * rates, Mach and dynamic pressure from the body-axis velocity and acceleration; aeroForce and
 * aeroMoments then read those members, so they are only as fresh as the last update. Vectors hold
 * x to the side, y up and z forward, which fixes where each lift, drag, pitch, yaw or roll value
 * is stored.
 */
#include "core/flight/tairplane.h"

#include <cmath>
#include <cstdio>

#include "core/base/stream.h"
#include "core/math/units.h"
#include "core/propulsion/enginemanager.h"
#include "core/weather/objweather.h"
#include "support/tag.h"

namespace {

// The order must match the Term enum, since both are indexed by the same number. The texts go out
// only as comments beside the tags; reading goes by tag number. Leaving one out would still
// compile and put a null pointer at the end of the array.
constexpr const char* kTermNames[TAirplane::kTermCount] = {
    "clu",     "clAlpha", "clAlphaDot",    "clq",       "clde",      "cldf",       "drag from sideslip",
    "cdAlpha", "cdu",     "cdde",          "cddf",      "cyBeta",    "cyBetaDot",  "cyp",
    "cyr",     "cyda",    "cydr",          "clBeta",    "clBetaDot", "clp",        "clr",
    "clda",    "cldr",    "roll from aoa", "cmu",       "cmAlpha",   "cmAlphaDot", "cmq",
    "cmde",    "cmdf",    "cnBeta",        "cnBetaDot", "cnp",       "cnr",        "cnda",
    "cndr"};

// '004a', then '006a' to '040a': there is no '005a'.
int tagNumber(int index) { return index == 0 ? 4 : index + 5; }

// The index of a term's tag, or -1.
int termOfTag(const char* tagText) {
    // Testing all four characters first means the arithmetic below only sees digits, so n lies
    // between 0 and 999.
    if (tagText[3] != 'a' || tagText[0] < '0' || tagText[0] > '9' || tagText[1] < '0' || tagText[1] > '9' ||
        tagText[2] < '0' || tagText[2] > '9')
        return -1;
    // '006a' gives n = 6 and index 1, '040a' gives index 35, and '005a' falls through to -1. This
    // is the inverse of tagNumber, so the two must change together.
    const int n = (tagText[0] - '0') * 100 + (tagText[1] - '0') * 10 + (tagText[2] - '0');
    if (n == 4) return 0;
    if (n >= 6 && n <= 40) return n - 5;
    return -1;
}

constexpr double kDefaultStallAoa = 20.0 * RADIANS_PER_DEGREE;
// Applied by updateAirData to both signs of the angle of attack while the airplane is on the
// ground.
constexpr double kGroundAoaLimit = 19.0 * RADIANS_PER_DEGREE;

}  // namespace

TAirplane::TAirplane(const char* type) : CAirplane(type), stallAoa_(kDefaultStallAoa) {}

// Copies member by member, so a field added to the class must be added here too, or clone will
// lose it.
TAirplane& TAirplane::operator=(const TAirplane& other) {
    if (this == &other) return *this;
    CAirplane::operator=(other);
    for (int i = 0; i < kTermCount; ++i)
        terms_[static_cast<std::size_t>(i)] = other.terms_[static_cast<std::size_t>(i)];
    alpha_ = other.alpha_;
    beta_ = other.beta_;
    alphaRate_ = other.alphaRate_;
    betaRate_ = other.betaRate_;
    liftCoefficient_ = other.liftCoefficient_;
    dragCoefficient_ = other.dragCoefficient_;
    sideCoefficient_ = other.sideCoefficient_;
    stallAoa_ = other.stallAoa_;
    return *this;
}

// The copy constructor is deleted, so a copy is made by constructing with the same type text and
// then assigning. The caller receives a newly allocated object.
CWorldObject* TAirplane::clone() {
    auto* copy = new TAirplane(typeText());
    *copy = *this;
    return copy;
}

int TAirplane::handleTag(const char* tagText, CStream& stream) {
    // While the stream's tag is "hist", neither the terms nor the stall angle are read here; every
    // tag goes to the base class.
    if (makeTag(stream.getTag()) != makeTag("hist")) {
        const int index = termOfTag(tagText);
        if (index >= 0) {
            terms_[static_cast<std::size_t>(index)].readFrom(stream, 1);
            return kHandled;
        }
        if (makeTag(tagText) == makeTag("saoa")) {
            double degrees = 0.0;
            stream.readDouble(degrees);
            // The file holds degrees and the member radians; writeBody converts back.
            stallAoa_ = degrees * RADIANS_PER_DEGREE;
            return kHandled;
        }
    }
    return CAirplane::handleTag(tagText, stream);
}

void TAirplane::writeBody(CStream& stream) {
    CAirplane::writeBody(stream);
    if (makeTag(stream.getTag()) != makeTag("sveh")) return;
    for (int i = 0; i < kTermCount; ++i) {
        char tag[8], comment[40];
        std::snprintf(tag, sizeof tag, "%03da", tagNumber(i));
        std::snprintf(comment, sizeof comment, "- %s -", kTermNames[i]);
        stream.writeTag(tag, comment);
        terms_[static_cast<std::size_t>(i)].writeTo(stream, nullptr, nullptr);
    }
    // An exact comparison works because the constructor stores this very constant, so an airplane
    // that was never given a stall angle writes no tag.
    if (stallAoa_ != kDefaultStallAoa) {
        stream.writeTag("saoa", "-- Stall Angle of Attack (deg) --");
        stream.writeDouble(stallAoa_ * DEGREES_PER_RADIAN);
    }
}

// Clears the motion, the coefficients and the control deflections before the terms are prepared,
// so nothing carries over from an earlier run.
void TAirplane::Prepare() {
    CAirplane::Prepare();
    mach_ = alpha_ = beta_ = alphaRate_ = betaRate_ = 0.0;
    liftCoefficient_ = dragCoefficient_ = sideCoefficient_ = 0.0;
    aileron_ = elevator_ = rudder_ = flaps_ = 0.0;
    for (CAeroCf& cf : terms_) cf.prepare();
}

void TAirplane::updateAirData() {
    const SVector& v = airVelocityBody_;
    const double speed = v.length();
    const double density = localWeather() ? localWeather()->density() : kSeaLevelDensity;
    // Mach and dynamic pressure are set before the low-speed return, so they are current even when
    // the angles are zeroed.
    mach_ = speed / speedOfSound();
    dynamicPressure_ = 0.5 * density * speed * speed;
    if (speed < 1.0) {
        alpha_ = beta_ = alphaRate_ = betaRate_ = 0.0;
        return;
    }
    // Sideslip is a plain ratio, not an arcsine. The floor of 10 keeps it small at low speed: 3
    // sideways at a speed of 5 gives 0.3, not 0.6.
    beta_ = v.x / std::fmax(speed, 10.0);
    // Sinking through the air makes v.y negative and the angle positive.
    alpha_ = std::atan2(-v.y, v.z);
    if (isOnGround())
        alpha_ = alpha_ > kGroundAoaLimit ? kGroundAoaLimit : (alpha_ < -kGroundAoaLimit ? -kGroundAoaLimit : alpha_);
    const SVector& a = accelerationBody_;
    const double yz = v.y * v.y + v.z * v.z;
    // This is the time derivative of atan2(-v.y, v.z). The divisor is held to at least 100, the
    // square of the speed floor above, and the rate is not affected by the ground clamp.
    alphaRate_ = yz > 1.0 ? (v.y * a.z - v.z * a.y) / std::fmax(yz, 100.0) : 0.0;
    const double xz = v.x * v.x + v.z * v.z;
    betaRate_ = xz > 1.0 ? (v.z * a.x - v.x * a.z) / std::fmax(xz, 100.0) : 0.0;
}

SVector TAirplane::aeroCoefficients() {
    const double speed = airspeed_;
    // Half chord over speed makes the rate terms dimensionless; below a speed of 1 it is 0, which
    // drops them and avoids dividing by zero.
    const double k = speed >= 1.0 ? meanChord_ * 0.5 / speed : 0.0;
    const double p = angularVelocity_.z, q = angularVelocity_.x, r = angularVelocity_.y;
    liftCoefficient_ = value(kClAlpha, alpha_) + value(kClAlphaDot, alphaRate_) * k + value(kClu, mach_) -
                       value(kClq, q) * k + value(kClde, elevator_) + value(kCldf, flaps_);
    dragCoefficient_ = value(kCdAlpha, alpha_) + value(kCdu, mach_) + value(kCdde, elevator_) + value(kCddf, flaps_) +
                       value(kCdBeta, beta_);
    sideCoefficient_ = value(kCyBeta, beta_) + value(kCyBetaDot, betaRate_) * k + value(kCyp, p) * k +
                       value(kCyr, r) * k + value(kCyda, aileron_);
    // Side, lift and drag go out as x, y and z, the order rotateToBody expects. Drag is positive
    // here and only turns rearward in that rotation.
    return SVector(sideCoefficient_, liftCoefficient_, dragCoefficient_);
}

// Turns about the side axis by alpha_, leaving x alone. At 10 degrees a lift of 1 becomes 0.985 up
// and 0.174 forward, while a drag of 1 becomes 0.174 up and 0.985 rearward.
SVector TAirplane::rotateToBody(const SVector& w) const {
    const double c = std::cos(alpha_), s = std::sin(alpha_);
    return SVector(w.x, c * w.y + s * w.z, s * w.y - c * w.z);
}

SVector TAirplane::aeroForce() { return rotateToBody(aeroCoefficients()) * (dynamicPressure_ * wingArea_); }

SVector TAirplane::aeroMoments() {
    const double speed = airspeed_;
    if (speed == 0.0) return SVector();
    // The floor of 10 limits only the damping terms, whose scale has speed in the divisor; the
    // other terms use dynamic pressure directly.
    const double vm = std::fmax(speed, 10.0);
    const double qS = wingArea_ * dynamicPressure_;
    const double qSb = qS * wingSpan_, qSc = qS * meanChord_;
    // Scales for the rate terms: half span or half chord over speed, times the matching moment
    // scale.
    const double eb = wingSpan_ * 0.5 / vm * qSb, ec = meanChord_ * 0.5 / vm * qSc;
    const double p = angularVelocity_.z, q = angularVelocity_.x, r = angularVelocity_.y;
    const double roll = -value(kRollDa, aileron_, qSb) + value(kRollDr, rudder_, qSb) - value(kRollBeta, beta_, qSb) +
                        value(kRollP, p, eb) - value(kRollR, r, eb) + value(kRollBetaDot, betaRate_, eb);
    // A positive moment about x is nose-down, hence the minus on cmAlpha: a slope of -1 at an
    // angle of 0.1 gives +0.1 qSc, pushing the nose back down.
    const double pitch = -value(kCmdf, flaps_, qSc) - value(kCmAlpha, alpha_, qSc) + value(kCmq, q, ec) -
                         value(kCmAlphaDot, alphaRate_, ec) - value(kCmde, elevator_, qSc);
    const double yaw = value(kCnBeta, beta_, qSb) - value(kCnda, aileron_, qSb) + value(kCnr, r, eb) -
                       value(kCnp, p, eb) + value(kCnBetaDot, betaRate_, eb) + value(kCndr, rudder_, qSb);
    return SVector(pitch, yaw, roll);
}

void TAirplane::computeForces() {
    airVehicleForces();
    // No coefficient carries thrust, so the engines' totals are added as the wing-model
    // airplane adds them.
    addEngineForces();
    // Must come before the two calls below, which use the angles and dynamic pressure it sets.
    updateAirData();
    forceTotal_ = forceTotal_ + aeroForce();
    momentTotal_ = momentTotal_ + aeroMoments();
}

double TAirplane::tableStallSpeed() {
    const double density = localWeather() ? localWeather()->density() : kSeaLevelDensity;
    // Solves weight = half density times speed squared times area times lift coefficient for the
    // speed, with the coefficient taken at the stall angle plus the present flap term.
    return std::sqrt(2.0 * totalWeight_ / (density * wingArea_ * (value(kClAlpha, stallAoa_) + value(kCldf, flaps_))));
}

double TAirplane::bestLiftDragAoa() const {
    // value() is not const, so this const method needs the cast to evaluate the terms.
    auto& self = const_cast<TAirplane&>(*this);
    double best = 0.0, bestRatio = 0.0;
    // Scans 0 to 19.99 degrees in steps of 0.01 and returns degrees, not radians. Only the two
    // angle-of-attack curves count. A tie keeps the smaller angle, and with no positive ratio the
    // result is 0.
    for (int step = 0; step < 2000; ++step) {
        const double degrees = step * 0.01;
        const double a = degrees * RADIANS_PER_DEGREE;
        const double drag = self.value(kCdAlpha, a);
        if (drag == 0.0) continue;
        const double ratio = self.value(kClAlpha, a) / drag;
        if (ratio > bestRatio) {
            bestRatio = ratio;
            best = degrees;
        }
    }
    return best;
}
