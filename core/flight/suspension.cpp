/*
 * Works out how each wheel strut of a vehicle loads, rolls, brakes and steers on the ground, and
 * adds the sum to the vehicle's force and moment totals. The manager owns the struts and two speed
 * tables; bindSurfaces must give every strut a surface before prepareLoads can split the weight
 * and size the springs. In each step the manager's computeForces updates the brakes, lets every
 * strut find the ground below it, lifts a vehicle that has sunk in and trims friction near rest.
 * Struts keep their compression and contact count between steps, which the damper and
 * getContactPosition read.
 */
#include "core/flight/suspension.h"

#include <cmath>
#include <cstring>

#include "core/base/stream.h"
#include "core/base/table.h"
#include "core/flight/aeropart.h"
#include "core/math/filters.h"
#include "core/math/intersect.h"
#include "core/models/modelmanager.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/terrain/globe.h"
#include "core/weather/objweather.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

constexpr const char* kTypeNames[5] = {"TRICYCLE", "TAIL_DRAGGER", "FOUR_WHEELER", "FIVE_WHEELER", "SKIDS"};
constexpr int kTailDragger = 1;

constexpr double kRolling[CSuspension::kGroundTypes] = {0.03, 0.03, 0.05, 0.05, 0.01, 0.01, 0.09,
                                                        0.01, 1.0,  0.01, 0.01, 0.01, 0.03, 0.02};
constexpr double kSlidingTable[CSuspension::kGroundTypes] = {0.5, 0.5, 0.3, 0.4,  0.4,  0.3, 0.3,
                                                             0.3, 1.0, 0.3, 0.08, 0.05, 0.4, 0.4};

constexpr double kGravity = 32.174;
constexpr double kKnotsToFps = 1.689;
constexpr double kDeepPenetration = 0.05;  // ft
constexpr int kContactWrap = 32768;

// A zero vector stays zero instead of being divided by its length, so a strut at rest has no
// direction of travel and gets no rolling or braking force.
SVector unitOrZero(const SVector& v) {
    const double l = v.length();
    return l > 0.0 ? v * (1.0 / l) : SVector();
}

// Ground types past the tables are taken as the last one; negative ones as the first.
int tableIndex(int groundType) {
    if (groundType < 0) return 0;
    return groundType >= CSuspension::kGroundTypes ? CSuspension::kGroundTypes - 1 : groundType;
}

// With ignoreSlickness set the table value counts alone. Otherwise the strut's surfaceFactor
// scales it: a sliding 0.5 at a factor of 0.9 gives 0.45.
double frictionOf(const double (&table)[CSuspension::kGroundTypes], int groundType, double factor) {
    const double v = table[tableIndex(groundType)];
    return ignoreSlickness ? v : v * factor;
}

// Null without a vehicle, or when its active model manager has no articulated parts; callers test
// for that and leave the model alone.
CArticulatedPartAccess* articulatedModel(CVehicle* vehicle) {
    return vehicle ? dynamic_cast<CArticulatedPartAccess*>(vehicle->activeModelManager()) : nullptr;
}

// The new table is owned before it reads, so a read ended by a fatal report leaks nothing.
void readTable(CTable*& slot, CStream& stream) {
    delete slot;
    slot = new CTable;
    slot->readFrom(stream, 1);
}

void writeTable(CStream& stream, const char* tag, const char* comment, CTable* table) {
    // No table, no tag: reading the text back then leaves that slot as it was.
    if (!table) return;
    stream.writeTag(tag, comment);
    table->writeTo(stream, nullptr, nullptr);
}

}  // namespace

int suspensionTypeIndex(const char* name) {
    // Names must match exactly, case included. A null or unknown name gives 0, the tricycle.
    for (int i = 0; i < 5; ++i)
        if (name && std::strcmp(name, kTypeNames[i]) == 0) return i;
    return 0;
}

// ---- one strut ----

CSuspension& CSuspension::operator=(const CSuspension& other) {
    if (this == &other) return *this;
    // These three are plain pointers to things the strut does not own. The manager's assignment
    // clears them again after this copy.
    vehicle = other.vehicle;
    surface = other.surface;
    manager = other.manager;
    brake = other.brake;
    steeringInput = other.steeringInput;
    maxSteeringAngle = other.maxSteeringAngle;
    steerable = other.steerable;
    brakeGroup = other.brakeGroup;
    parkingBrake = other.parkingBrake;
    force = other.force;
    moment = other.moment;
    contactPoint = other.contactPoint;
    brakeForce = other.brakeForce;
    rollingForce = other.rollingForce;
    sideForce = other.sideForce;
    springForce = other.springForce;
    partRestPosition = other.partRestPosition;
    name = other.name;
    regionName = other.regionName;
    compression = other.compression;
    maxCompression = other.maxCompression;
    springConstant = other.springConstant;
    damperConstant = other.damperConstant;
    loadFraction = other.loadFraction;
    dampingRatio = other.dampingRatio;
    penetration = other.penetration;
    groundVelocityCorrection = other.groundVelocityCorrection;
    attachPoint = other.attachPoint;
    heightAdjustment = other.heightAdjustment;
    brakeHold = other.brakeHold;
    contactCount = other.contactCount;
    copyPosition(contactPosition, other.contactPosition);
    active = other.active;
    action = other.action;
    partToAttach = other.partToAttach;
    brakeFactor = other.brakeFactor;
    dragArea = other.dragArea;
    groundSpeed = other.groundSpeed;
    rollingFactor = other.rollingFactor;
    return *this;
}

int CSuspension::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("name"):
            stream.readString(name);
            return kHandled;
        case makeTag("damn"):
            stream.readString(regionName);
            return kHandled;
        case makeTag("ster"):
            stream.readInt(steerable);
            // Only the sign counts later: 1 and -1 steer in opposite directions and 0 not at all,
            // so 7 is stored as 1.
            steerable = steerable < -1 ? -1 : (steerable > 1 ? 1 : steerable);
            return kHandled;
        case makeTag("brak"):
            stream.readInt(brakeGroup);
            brakeGroup = (brakeGroup > 0) - (brakeGroup < 0);
            return kHandled;
        case makeTag("sprK"):
            stream.readDouble(springConstant);
            return kHandled;
        case makeTag("damK"):
            stream.readDouble(damperConstant);
            return kHandled;
        case makeTag("damR"):
            stream.readDouble(dampingRatio);
            return kHandled;
        case makeTag("maxC"):
            stream.readDouble(maxCompression);
            return kHandled;
        case makeTag("mStr"): {
            double degrees = 0.0;
            stream.readDouble(degrees);
            // The text holds degrees and the field radians; writeBody turns them back. 30 is
            // stored as about 0.5236.
            maxSteeringAngle = degrees * kPi / 180.0;
            return kHandled;
        }
        case makeTag("brkF"):
            stream.readDouble(brakeFactor);
            return kHandled;
        case makeTag("drag"):
            stream.readDouble(dragArea);
            return kHandled;
        case makeTag("fxht"):
            stream.readDouble(heightAdjustment);
            return kHandled;
        case makeTag("actn"):
            stream.readInt(action);
            return kHandled;
        case makeTag("rrFr"):
            stream.readFloat(rollingFactor);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CSuspension::writeBody(CStream& stream) {
    if (makeTag(stream.getTag()) != makeTag("sveh")) return;
    auto number = [&stream](const char* tag, const char* comment, double v) {
        stream.writeTag(tag, comment);
        stream.writeDouble(v);
    };
    stream.writeTag("name", "-- wheel part name --");
    stream.writeString(name);
    stream.writeTag("damn", "-- wheel part name --");
    stream.writeString(regionName);
    if (steerable) {
        stream.writeTag("ster", "-- steerable wheel --");
        stream.writeInt(steerable);
    }
    if (brakeGroup) {
        stream.writeTag("brak", "-- wheel has brake --");
        stream.writeInt(brakeGroup);
    }
    number("sprK", "-- Spring Konstant --", springConstant);
    number("damK", "-- Damper Constant --", damperConstant);
    number("damR", "-- Damping Ratio (bounciness) --", dampingRatio);
    number("maxC", "-- Max Compression --", maxCompression);
    number("mStr", "-- max Steering Angle (deg) --", maxSteeringAngle * 180.0 / kPi);
    stream.writeTag("actn", "-- Action (strut motion) --");
    stream.writeInt(action);
    if (brakeFactor != 1.0) number("brkF", "-- brake factor (%) --", brakeFactor);
    if (dragArea > 0.0) number("drag", "-- Drag Constant (Drag Cf * Area) --", dragArea);
    if (heightAdjustment != 0.0) number("fxht", "-- Strut Height Adjustment (ft) --", heightAdjustment);
    // Written too, so a written description keeps it.
    if (rollingFactor != 1.0f) {
        stream.writeTag("rrFr", "-- rolling resistance factor --");
        stream.writeFloat(rollingFactor);
    }
}

double CSuspension::rollingCoefficient(int groundType) const { return frictionOf(kRolling, groundType, surfaceFactor); }

double CSuspension::slidingCoefficient(int groundType) const {
    return frictionOf(kSlidingTable, groundType, surfaceFactor);
}

void CSuspension::computeSpringConstants() {
    // A strut without travel would get an infinite spring: it gets none.
    if (!(maxCompression > 0.0)) {
        springConstant = 0.0;
        damperConstant = 0.0;
        return;
    }
    const double twoPi = 2.0 * kPi;
    const double omega = twoPi * std::sqrt(kGravity / (twoPi * twoPi * maxCompression));
    const double m = (vehicle ? vehicle->maxMass() : 0.0) * loadFraction;
    springConstant = m * omega * omega;
    // The minus sign matches computeForces, where the rate is old minus new compression: negative
    // while the strut is pressed in, so the product adds force.
    damperConstant = -(2.0 * m * omega * dampingRatio);
}

void CSuspension::prepare() {
    // 0.2 per degree of slip, turned into about 11.46 per radian. At the 5 degree limit in
    // computeForces this makes 1.0, so the side force tops out at the sliding coefficient times
    // the load.
    corneringStiffness = 0.2 * 180.0 / kPi;
    if (!surface) return;
    attachPoint = surface->getCentre();
    attachPoint.y += heightAdjustment;
    // A strut without a part name still carries load; it has no model part to move.
    if (name.length() == 0) return;
    if (CArticulatedPartAccess* model = articulatedModel(vehicle)) {
        model->partPosition(name.text(), partRestPosition);
        partRestPosition.y += heightAdjustment;
        partToAttach = attachPoint - partRestPosition;
    }
}

double CSuspension::steeringAngle() const {
    double f = 1.0;
    // The table is read in knots while groundSpeed is in ft/s, so 16.89 looks up 10. groundSpeed
    // changes only while the wheel point is below the ground; in the air the last value still
    // applies.
    if (manager && manager->steeringTable) f = manager->steeringTable->lookup(groundSpeed / kKnotsToFps);
    return maxSteeringAngle * steeringInput * f;
}

void CSuspension::setBrake(double value, int group) {
    if (!reachesBrake(group)) return;
    brake = value;
    // -1 holds the value until another brake call changes it, because updateBrake lets the brake
    // fade only at a hold of 0.
    brakeHold = value != 0.0 ? -1 : 0;
}

void CSuspension::setParkingBrake(int on, int group) {
    if (!reachesBrake(group)) return;
    // While this is set, applyBrake and updateBrake leave the brake alone, so it stays at exactly
    // 1.0, the value computeForces tests for.
    parkingBrake = on != 0;
    brake = on ? 1.0 : 0.0;
}

void CSuspension::toggleParkingBrake() {
    if (brakeGroup == 0) return;
    // Each strut flips its own state, so struts that differ before the call still differ after it.
    setParkingBrake(!parkingBrake, 0);
}

void CSuspension::applyBrake(int group) {
    if (!reachesBrake(group) || parkingBrake) return;
    const double dt = vehicle ? vehicle->subStep() : 0.0;
    rateLimitDouble(1.0, 0.3333, &brake, dt);
    brake = brake < 0.0 ? 0.0 : (brake > 1.0 ? 1.0 : brake);
    brakeHold = 1;
}

// Lets a released brake go back to 0. A positive hold is counted up first: with a lastSubStepCount
// of 4, a hold of 1 becomes 2, 3, 4, then passes the limit and returns to 0, and the next call
// starts the fade. This keeps the brake on across the sub steps between two calls of applyBrake. A
// hold of -1 is never counted.
void CSuspension::updateBrake() {
    if (parkingBrake) return;
    if (brakeGroup == 0 || brakeHold != 0) {
        if (brakeHold > 0 && ++brakeHold > (vehicle ? vehicle->lastSubStepCount() : 0)) brakeHold = 0;
        return;
    }
    const double dt = vehicle ? vehicle->subStep() : 0.0;
    rateLimitDouble(0.0, 1.0, &brake, dt);
    brake = brake < 0.0 ? 0.0 : (brake > 1.0 ? 1.0 : brake);
}

int CSuspension::getContactPosition(SPosition& out) const {
    // The position is copied out in every case; the result is 1 only in the first step of a
    // contact.
    copyPosition(out, contactPosition);
    return contactCount == 1;
}

void CSuspension::queryGround(double& altitude, SVector& normal) {
    CSimulatedObject& o = *vehicle;
    SPosition upper, lower;
    copyPosition(upper, contactPosition);
    copyPosition(lower, contactPosition);
    // The segment is vertical through the wheel point. With bounds from -6 to 4 it runs from 9 ft
    // above the point to 11 ft below it.
    upper.altitude += o.totalBoundsMax_.y + 5.0;
    lower.altitude += o.totalBoundsMin_.y - 5.0;
    SSegmentHit hit;
    clearSegmentHit(hit);
    const int kinds = (objectCollisions & 6) ? 251 : 1;
    if (situation && situation->intersectSegment(upper, lower, kinds, hit, vehicle, 0) && hit.hasHit) {
        auto* object = static_cast<CWorldObject*>(hit.object);
        // A hit without an object is taken as it is. One on an interior object is dropped, and the
        // terrain below answers instead.
        if (!object || !object->testGestalt(gestalt::interior)) {
            altitude = hit.position.altitude;
            normal = hit.normal;
            return;
        }
    }
    normal = globe ? globe->groundNormalAt(contactPosition) : SVector(0.0, 1.0, 0.0);
    altitude = groundAltitudeAt(o.position());
}

void CSuspension::computeDrag(SVector& outForce, SVector& outMoment) const {
    outForce = SVector();
    outMoment = SVector();
    if (!surface || !vehicle) return;
    const SVector a = vehicle->airVelocityBody();
    const double a2 = a.lengthSquared();
    // The negated test also catches a NaN speed, leaving both results at zero, and keeps the
    // division below away from zero.
    if (!(a2 > 1.0)) return;
    const double rho = vehicle->localWeather() ? vehicle->localWeather()->density() : 0.002377;
    // Dividing by the speed turns the air velocity into a direction, so the force is 0.5 * density
    // * dragArea * speed squared against it. At 100 ft/s, 0.002377 and a dragArea of 2 that is
    // 23.77.
    outForce = a * (-(a2 * rho * 0.5 * dragArea) / std::sqrt(a2));
    outMoment = crossProduct(surface->getCentre(), outForce);
}

// The side force at full steering angle as a share of the vehicle's weight, without the speed
// table and the 5 degree limit that computeForces applies.
double CSuspension::corneringGrip() const {
    return slidingCoefficient(vehicle ? vehicle->groundType() : 0) * corneringStiffness * loadFraction *
           maxSteeringAngle;
}

int CSuspension::computeForces() {
    force = SVector();
    moment = SVector();
    if (!surface || !vehicle) {
        compression = 0.0;
        return 0;
    }
    CSimulatedObject& o = *vehicle;
    penetration = 0.0;
    groundVelocityCorrection = SVector();
    // A fully extended strut reaches maxCompression below its attach point, and compression is
    // measured from there.
    contactPoint = attachPoint;
    contactPoint.y -= maxCompression;
    const SVector w = o.rotateByOrientation(contactPoint);
    contactPosition = addVector(o.position(), w);
    double groundAltitude = 0.0;
    SVector n(0.0, 1.0, 0.0);
    queryGround(groundAltitude, n);
    const SVector nb = o.rotateByOrientationTransposed(n);
    // h is the wheel point's vertical height over the ground, d the gap along the normal. With n.y
    // = 0.8 and h = -1 the gap is 0.8 ft and d.y is -0.64; a negative d.y means the point is below
    // the ground.
    const double h = (o.position().altitude - groundAltitude) + w.y;
    const SVector d = n * (h * n.y);
    double x = 0.0;
    if (d.y < 0.0) {
        const SVector r = surface->getCentre() - (o.cgDesign_ + o.cgOffset_);
        const double yawRate = o.angularVelocity_.y;
        // Adds the speed that the yaw rate gives a point at r from the centre of gravity; pitch
        // and roll rates do not count here.
        SVector v = o.velocityBody_ + SVector(yawRate * r.z, 0.0, -yawRate * r.x);
        v.y += 0.5;
        const SVector vt = v.removeComponent(nb);
        groundSpeed = vt.length();
        const SVector t = unitOrZero(vt);
        const SVector lateral = unitOrZero(crossProduct(nb, t));
        SVector db = o.rotateByOrientationTransposed(d);
        // Travel is capped at twice maxCompression and the rest stays in db. With 0.5 ft and a
        // db.y of -1.3, x is 1.0 and -0.3 is left as penetration, by which the manager lifts the
        // vehicle.
        if (-db.y >= 2.0 * maxCompression) {
            x = 2.0 * maxCompression;
            db.y += 2.0 * maxCompression;
        } else {
            x = -db.y;
            db.y = 0.0;
        }
        if (x > 0.0) {
            const double dt = o.subStep_;
            // compression still holds the last step's value here, so the difference over dt is the
            // speed of the strut. With dt at 0 the damper drops out.
            double F = x * springConstant + (dt > 0.0 ? (compression - x) / dt : 0.0) * damperConstant;
            // The lower bound keeps a fast rebound from pulling the vehicle down; the upper one
            // keeps a single strut from pushing with more than the whole weight.
            F = F < 0.0 ? 0.0 : (F > o.totalWeight_ ? o.totalWeight_ : F);
            springForce = nb * (F * nb.y);
            const double Fn = springForce.y;
            const SVector e = n * o.rotateByOrientation(db).dot(n);
            penetration = -e.y;
            if (penetration > kDeepPenetration) {
                const double s = o.velocityWorld_.dot(n);
                // Only speed into the ground is recorded, so a vehicle already rising keeps its
                // speed.
                if (s < 0.0) groundVelocityCorrection = n * s;
            }
            const int ground = o.groundType_;
            const double mus = slidingCoefficient(ground);
            const double mur = rollingFactor * rollingCoefficient(ground);
            // Counting at least 10 ft/s as forward speed avoids wild slip angles at a crawl and a
            // division by zero at rest: vt.x = 1 and vt.z = 2 give atan(0.1), about 5.7 degrees,
            // instead of 26.6.
            const double forward = (vt.z >= 0.0 ? 1.0 : -1.0) * std::fmax(std::fabs(vt.z), 10.0);
            double a = std::atan(vt.x / forward);
            // Steering counts only above 1 ft/s, so turning the wheel of a standing vehicle makes
            // no side force.
            if (steerable && std::fabs(vt.z) > 1.0) a += steerable == 1 ? -steeringAngle() : steeringAngle();
            const double limit = 5.0 * kPi / 180.0;
            a = a > limit ? limit : (a < -limit ? -limit : a);
            const double c = std::cos(-a), sn = std::sin(-a);
            auto rotate = [c, sn](const SVector& u) { return SVector(u.x * c - u.z * sn, u.y, u.z * c + u.x * sn); };
            auto rotateBack = [c, sn](const SVector& u) {
                return SVector(u.x * c + u.z * sn, u.y, u.z * c - u.x * sn);
            };
            rollingForce = rotate(t) * (-Fn * mur);
            double B = 0.0;
            if (brakeGroup != 0) {
                const double k =
                    manager && manager->brakeTable ? manager->brakeTable->lookup(groundSpeed / kKnotsToFps) : 1.0;
                // The brake adds what lies between rolling and sliding friction. With mus 0.5, mur
                // 0.03 and Fn 1000, rolling takes 30 and a full brake 470 if brakeFactor and k are
                // 1, together the sliding limit of 500.
                B = -((mus - mur) * brakeFactor * k * brake * Fn);
                // The last factor falls from 1.0 at 0.99 ft/s to 0.01 at rest, so the force does
                // not change sides at full strength around a stop.
                brakeForce = rotate(t) * B * (std::fmin(std::fabs(vt.z), 0.99) + 0.01);
            } else {
                brakeForce = SVector();
            }
            const double S = a * corneringStiffness * mus * Fn;
            sideForce = rotateBack(lateral) * (-S);
            staticFriction = SVector();
            // Near rest, the friction the strut could offer is kept apart in staticFriction; it is
            // not part of force.
            if (std::fabs(v.x) < 0.1 && std::fabs(v.z) < 0.1) {
                staticFriction.x = S;
                if (brakeGroup != 0 && brake == 1.0) staticFriction.z = -B;
            }
            // From here on contactPoint is the compressed wheel, which the moment uses and
            // animateParts reads later.
            contactPoint.y += x;
            force = brakeForce + rollingForce + sideForce + springForce;
            moment = crossProduct(contactPoint, force);
            const double offset = contactPoint.y - attachPoint.y;
            // raiseRegion gets only the change since the last call. With 0.5 ft of travel and x
            // going from 0.1 to 0.3, offset goes from -0.4 to -0.2 and the region rises by 0.2.
            surface->raiseRegion(offset - surfaceOffset);
            surfaceOffset = offset;
        }
    }
    SVector fd, md;
    computeDrag(fd, md);
    force = force + fd;
    moment = moment + md;
    // Stored after the damper has used the old value. Off the ground it returns to 0, so the next
    // landing starts from an extended strut.
    compression = x;
    if (x > 0.0) {
        // Wraps to 2 and not to 1, because 1 marks the first step of a contact and would look like
        // a new touchdown.
        if (++contactCount > kContactWrap) contactCount = 2;
    } else {
        contactCount = 0;
    }
    return contactCount >= 1;
}

void CSuspension::animateParts() {
    if (name.length() == 0 || !surface || !vehicle || vehicle->isFrozen()) return;
    CArticulatedPartAccess* model = articulatedModel(vehicle);
    if (!model) return;
    if (steerable) {
        SVector angles;
        model->partOrientation(name.text(), angles);
        // A part already turned about x or z keeps its pose; steering would overwrite it.
        if (angles.x == 0.0 && angles.z == 0.0)
            model->setPartOrientation(name.text(),
                                      SVector(0.0, steerable == -1 ? -steeringAngle() : steeringAngle(), 0.0));
    }
    // In the air the strut hangs at full length. On the ground this is compression minus
    // maxCompression, so the part sits at its rest position when pressed in by exactly
    // maxCompression.
    const double o = contactCount > 0 ? contactPoint.y - attachPoint.y : -maxCompression;
    if (action == 0) {
        SVector target = partRestPosition;
        target.y += o;
        SVector current;
        model->partPosition(name.text(), current);
        if (current.x != target.x || current.y != target.y || current.z != target.z)
            model->setPartPosition(name.text(), target);
    } else if (action == 1) {
        // Swings the part about z instead of sliding it. With partToAttach at (3, -4, 0) the arm
        // is 5 long: o = 0 gives asin(-0.8) + 0.927 = 0, the rest pose, and o = -0.5 gives
        // asin(-0.9) + 0.927, about -0.19 rad.
        const SVector& q = partToAttach;
        const double dAngle = std::atan(q.y / q.x);
        const double length = std::sqrt(std::fmax(0.0, q.x * q.x + q.y * q.y));
        double ratio = length > 0.0 ? (o + q.y) / length : 0.0;
        // Travel beyond the arm's length would take asin out of its range and give NaN.
        ratio = ratio < -1.0 ? -1.0 : (ratio > 1.0 ? 1.0 : ratio);
        const double angle = (std::asin(ratio) + std::fabs(dAngle)) * (dAngle > 0.0 ? -1.0 : 1.0);
        SVector current;
        model->partOrientation(name.text(), current);
        if (current.x != 0.0 || current.y != 0.0 || current.z != angle)
            model->setPartOrientation(name.text(), SVector(0.0, 0.0, angle));
    }
}

// ---- the manager ----

CSuspensionManager::~CSuspensionManager() {
    // The struts and both tables are owned here; the vehicle and the surfaces are only borrowed.
    removeAll();
    delete steeringTable;
    delete brakeTable;
}

CSuspensionManager& CSuspensionManager::operator=(const CSuspensionManager& other) {
    // Assigning to itself would delete the struts before they are copied.
    if (this == &other) return *this;
    vehicle = other.vehicle;
    contactCount = other.contactCount;
    type = other.type;
    prepared = other.prepared;
    forceSettle = other.forceSettle;
    cgForceScalar = other.cgForceScalar;
    cgArm = other.cgArm;
    fileName = other.fileName;
    removeAll();
    for (const CSuspension* from : other.struts_) {
        auto* strut = new CSuspension;
        *strut = *from;
        // Copied struts start without owner or surface. setOwner and bindSurfaces have to run
        // before they can carry load.
        strut->vehicle = nullptr;
        strut->manager = nullptr;
        strut->surface = nullptr;
        addSuspension(strut);
    }
    delete steeringTable;
    steeringTable = other.steeringTable ? other.steeringTable->clone() : nullptr;
    delete brakeTable;
    brakeTable = other.brakeTable ? other.brakeTable->clone() : nullptr;
    return *this;
}

CVehiclePart* CSuspensionManager::clone() const {
    auto* copy = new CSuspensionManager;
    *copy = *this;
    // Assignment keeps the vehicle but a clone drops it, so computeForces returns 0 until setOwner
    // names one.
    copy->vehicle = nullptr;
    return copy;
}

int CSuspensionManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("type"): {
            StringSB word;
            stream.readString(word);
            type = suspensionTypeIndex(word.text());
            return kHandled;
        }
        case makeTag("cgFx"):
            stream.readDouble(cgForceScalar);
            return kHandled;
        case makeTag("stbl"):
            readTable(steeringTable, stream);
            return kHandled;
        case makeTag("btbl"):
            readTable(brakeTable, stream);
            return kHandled;
        case makeTag("file"):
            readIncludedFile(*this, stream, fileName, fileDepth_);
            return kHandled;
        case makeTag("susp"): {
            auto* strut = new CSuspension;
            strut->setOwner(vehicle, this);
            // Added to the list before it reads, so the manager already owns the strut if a fatal
            // report ends the read.
            addSuspension(strut);
            // The type number's line before the object is not a tag; without it the line
            // skipped is the object's opening, which the strut does not need.
            stream.skipLine();
            strut->readFrom(stream, 1);
            return kHandled;
        }
        default:
            return CVehiclePart::handleTag(tagText, stream);
    }
}

void CSuspensionManager::writeBody(CStream& stream) {
    if (makeTag(stream.getTag()) != makeTag("sveh")) return;
    stream.writeTag("type", "-- Suspension Type --");
    // A type outside the five names is written as the first one, which keeps the index inside the
    // array.
    stream.writeLine(kTypeNames[type >= 0 && type < 5 ? type : 0]);
    if (cgForceScalar != 0.0) {
        stream.writeTag("cgFx", "-- CG Fx Force Scalar --");
        stream.writeDouble(cgForceScalar);
    }
    // The tables are written too, so a written description keeps them.
    writeTable(stream, "stbl", "-- Steering Table --", steeringTable);
    writeTable(stream, "btbl", "-- Braking Table --", brakeTable);
    for (CSuspension* strut : struts_) {
        stream.writeTag("susp", "---- suspension entry ----");
        // handleTag skips this line when it reads the entry back.
        stream.writeInt(type);
        strut->writeTo(stream, nullptr, nullptr);
    }
}

void CSuspensionManager::listFiles(StringList& list) {
    if (fileName.length() == 0) return;
    auto* path = new StringSB("world\\");
    path->append(fileName);
    list.append(path);
}

void CSuspensionManager::removeAll() {
    for (CSuspension* strut : struts_) delete strut;
    struts_.clear();
}

CSuspension* CSuspensionManager::addSuspension(CSuspension* strut) {
    if (!strut) gtfo("%s", "No memory for new susp");
    struts_.push_back(strut);
    return strut;
}

void CSuspensionManager::setOwner(CVehicle* v) {
    vehicle = v;
    for (CSuspension* strut : struts_) strut->setOwner(v, this);
}

void CSuspensionManager::setSteering(double input) {
    for (CSuspension* strut : struts_) strut->setSteering(input);
}

// Only sets the flag, so a strut that is not braking cannot hide an earlier one that is;
// takeChanged clears it.
int CSuspensionManager::noteChange(int flag) {
    if (flag) changed = 1;
    return flag;
}

void CSuspensionManager::setBrakes(double value, int group) {
    for (CSuspension* strut : struts_) {
        strut->setBrake(value, group);
        noteChange(strut->isBraking());
    }
}

void CSuspensionManager::toggleParkingBrakes() {
    for (CSuspension* strut : struts_) {
        strut->toggleParkingBrake();
        noteChange(strut->isBraking());
    }
}

void CSuspensionManager::applyBrakes(int group) {
    for (CSuspension* strut : struts_) {
        strut->applyBrake(group);
        noteChange(strut->isBraking());
    }
}

void CSuspensionManager::updateBrakes() {
    for (CSuspension* strut : struts_) {
        strut->updateBrake();
        noteChange(strut->isBraking());
    }
}

int CSuspensionManager::anyBraking() const {
    for (const CSuspension* strut : struts_)
        if (strut->brake != 0.0) return 1;
    return 0;
}

void CSuspensionManager::setParkingBrakes(int on, int group) {
    for (CSuspension* strut : struts_) {
        strut->setParkingBrake(on, group);
        noteChange(strut->isBraking());
    }
}

int CSuspensionManager::anyParkingBrake() const {
    for (const CSuspension* strut : struts_)
        if (strut->parkingBrake) return 1;
    return 0;
}

int CSuspensionManager::takeChanged() {
    const int was = changed;
    changed = 0;
    return was;
}

bool CSuspensionManager::ownsPoint(const CScrapePoint* point) const {
    if (!point) return false;
    for (const CSuspension* strut : struts_) {
        const CBoundingSurface* s = strut->surface;
        // Without the check for a region, a point that has none would match a surface that has
        // none.
        if (s && (s->hasVertex(point) || (s->region && point->region == s->region))) return true;
    }
    return false;
}

int CSuspensionManager::contactState() const {
    // 0 means no contact, 2 full and 3 partial contact: two of three struts down give 3.
    // groundHold reports full contact whatever the count, unless there are no struts.
    if (groundHold && !isEmpty()) return 2;
    if (contactCount == 0) return 0;
    return contactCount == getCount() ? 2 : 3;
}

int CSuspensionManager::touchdownCount() const {
    int n = 0;
    for (const CSuspension* strut : struts_) n += strut->justTouchedDown();
    return n;
}

void CSuspensionManager::setSuspensionActive(int index, int flag) {
    if (CSuspension* s = strut(index)) s->setActive(flag);
}

double CSuspensionManager::steeringGrip() const {
    // The first steerable strut speaks for the whole vehicle; without one the grip is 0.
    for (const CSuspension* s : struts_)
        if (s->steerable) return s->corneringGrip();
    return 0.0;
}

void CSuspensionManager::setSurfaceCondition(int code) {
    // The factor replaces the previous one and scales rolling and sliding friction alike: code 4
    // turns a sliding 0.5 into 0.25. Codes outside 1 to 5 restore 1.0.
    double factor = 1.0;
    switch (code) {
        case 1:
            factor = 0.95;
            break;
        case 2:
            factor = 0.9;
            break;
        case 3:
            factor = 0.8;
            break;
        case 4:
            factor = 0.5;
            break;
        case 5:
            factor = 0.1;
            break;
        default:
            break;
    }
    for (CSuspension* s : struts_) s->surfaceFactor = factor;
}

void CSuspensionManager::checkSurfaces() const {
    for (const CSuspension* s : struts_)
        if (!s->surface) gtfo("%s", "Need to associate Suspension with Damage Region");
}

void CSuspensionManager::prepareLoads() {
    if (steeringTable) steeringTable->prepare();
    if (brakeTable) brakeTable->prepare();
    if (prepared) return;
    for (CSuspension* s : struts_) {
        // prepared stays 0 here, so computeForces tries again in each step until every strut has
        // its surface.
        if (!s->surface) return;
    }
    for (CSuspension* s : struts_) s->prepare();
    prepared = 1;
    // The strut count picks the layout; type only tells a tail dragger from a tricycle when there
    // are three. Any count but 3 or 4 ends in a fatal report.
    const int count = getCount();
    if (count == 3 && type == kTailDragger)
        prepareTailDragger();
    else if (count == 3)
        prepareTricycle();
    else if (count == 4)
        prepareFourWheeler();
    else
        gtfo("%s", "I'm not prepared for this suspension");
}

namespace {

// The first strut with the greatest (or least) value; ties keep the first.
template <class Key>
CSuspension* extreme(const std::vector<CSuspension*>& struts, Key key, bool greatest) {
    CSuspension* best = nullptr;
    for (CSuspension* s : struts) {
        if (!best || (greatest ? key(s) > key(best) : key(s) < key(best))) best = s;
    }
    return best;
}

// Both keys read the surface without a test, so checkSurfaces has to come first.
double zOf(const CSuspension* s) { return s->surface->getCentre().z; }
double xOf(const CSuspension* s) { return s->surface->getCentre().x; }

// A nose or tail strut level with the mains gives no lever for the load split.
void refuseLevelStruts(double a, double b) {
    if (a == b) gtfo("%s", "Suspension struts share one z: no load split");
}

}  // namespace

void CSuspensionManager::prepareTricycle() {
    checkSurfaces();
    const SVector cg = vehicle ? vehicle->getCGDesign() : SVector();
    // Forward is +z, so the nose strut has the greatest z. The mains are the outermost struts in
    // x, and the right one's z stands for both.
    CSuspension* nose = extreme(struts_, zOf, true);
    CSuspension* left = extreme(struts_, xOf, false);
    CSuspension* right = extreme(struts_, xOf, true);
    const double nz = zOf(nose), rz = zOf(right);
    refuseLevelStruts(nz, rz);
    // The split follows the levers about the centre of gravity. A nose at 8, mains at -2 and cg.z
    // at 0 give the nose 2 / 10 = 0.2 and each main 8 / 10 * 0.5 = 0.4, 1.0 in all.
    nose->loadFraction = (cg.z - rz) / (nz - rz);
    left->loadFraction = (nz - cg.z) / (nz - rz) * 0.5;
    right->loadFraction = (nz - cg.z) / (nz - rz) * 0.5;
    // A positive arm switches on the moment for a shifted centre of gravity in computeForces, and
    // caps it.
    cgArm = cg.z - rz;
    nose->computeSpringConstants();
    right->computeSpringConstants();
    left->computeSpringConstants();
}

void CSuspensionManager::prepareTailDragger() {
    checkSurfaces();
    const SVector cg = vehicle ? vehicle->getCGDesign() : SVector();
    CSuspension* tail = extreme(struts_, zOf, false);
    CSuspension* left = extreme(struts_, xOf, false);
    CSuspension* right = extreme(struts_, xOf, true);
    const double tz = zOf(tail), rz = zOf(right);
    refuseLevelStruts(tz, rz);
    // With the tail at -18, the mains at 2 and cg.z at 0, the tail carries 2 / 20 = 0.1 and each
    // main 18 / 20 * 0.5 = 0.45.
    tail->loadFraction = (rz - cg.z) / (rz - tz);
    left->loadFraction = (cg.z - tz) / (rz - tz) * 0.5;
    right->loadFraction = (cg.z - tz) / (rz - tz) * 0.5;
    // Zero switches off the shifted centre of gravity's moment in computeForces.
    cgArm = 0.0;
    tail->computeSpringConstants();
    right->computeSpringConstants();
    left->computeSpringConstants();
}

void CSuspensionManager::prepareFourWheeler() {
    checkSurfaces();
    const SVector cg = vehicle ? vehicle->getCGDesign() : SVector();
    // The two struts furthest forward form the front pair.
    std::vector<CSuspension*> order = struts_;
    // Sorts a copy by z, greatest first. struts_ keeps its order, on which strut indices and the
    // first three struts in settleOnGround depend.
    for (std::size_t i = 1; i < order.size(); ++i)
        for (std::size_t j = i; j > 0 && zOf(order[j]) > zOf(order[j - 1]); --j) std::swap(order[j], order[j - 1]);
    const double front = zOf(order[0]), rear = zOf(order[3]);
    refuseLevelStruts(front, rear);
    for (int i = 0; i < 4; ++i) {
        // Only the outermost z values count, and each pair shares its part equally. A front of 6,
        // a rear of -4 and cg.z at 0 give 0.2 to each front strut and 0.3 to each rear one.
        order[static_cast<std::size_t>(i)]->loadFraction =
            i < 2 ? (cg.z - rear) / (front - rear) * 0.5 : (front - cg.z) / (front - rear) * 0.5;
    }
    for (CSuspension* s : struts_) s->computeSpringConstants();
}

void CSuspensionManager::updateModels() {
    for (CSuspension* s : struts_) s->updateModel();
}

void CSuspensionManager::bindSurfaces(CBoundingSurfaceManager& surfaces, int keep) {
    CVehiclePart* gear = vehicle ? vehicle->gearManager() : nullptr;
    // Unless keep is set, struts lose their surfaces while the gear is not fully extended, and
    // without one they give neither force nor drag.
    if (gear && gear->allExtended() == 0 && !keep) {
        for (CSuspension* s : struts_) s->surface = nullptr;
        return;
    }
    for (CSuspension* s : struts_) {
        CBoundingSurface* found = surfaces.findFacingSurface(s->regionName.text(), SVector(0.0, -1.0, 0.0));
        // The offset tells how far the old surface was raised; kept for a new one, it would move
        // that one by the wrong amount.
        if (found != s->surface) s->surfaceOffset = 0.0;
        s->surface = found;
    }
}

void CSuspensionManager::sumDrag(SVector& f, SVector& m, int aboutCg) const {
    for (const CSuspension* s : struts_) {
        if (!s->surface) continue;
        SVector fd, md;
        s->computeDrag(fd, md);
        f = f + fd;
        m = m + md;
    }
    // The cross product of f and the centre of gravity, in this order, moves the moment from the
    // body origin to that centre.
    if (aboutCg && vehicle) m = m + crossProduct(f, vehicle->getCGDesign() + vehicle->cgOffset());
}

int CSuspensionManager::computeForces(CBoundingSurfaceManager&) {
    if (!vehicle) return 0;
    CSimulatedObject& o = *vehicle;
    groundForce = SVector();
    groundMoment = SVector();
    externalForce = o.forceTotal_;
    externalMoment = o.momentTotal_;
    if (!prepared) prepareLoads();
    // Comes before the struts, so that they use this step's brake value.
    updateBrakes();
    contactCount = 0;
    CSuspension* deepest = nullptr;
    for (CSuspension* s : struts_) {
        const int touching = s->computeForces();
        groundForce = groundForce + s->force;
        groundMoment = groundMoment + s->moment;
        if (!touching) continue;
        ++contactCount;
        // Lifting by the deepest strut alone frees the others too: 0.3 and 0.1 ft need 0.3, not
        // 0.4.
        if (!deepest || s->penetration > deepest->penetration) deepest = s;
    }
    // Without contact the vehicle's totals stay as they came; groundForce then holds only the drag
    // of the struts.
    if (contactCount == 0) return 0;
    if (deepest->penetration > kDeepPenetration) {
        // Both altitudes move together, so the centre of gravity keeps its place in the vehicle.
        o.position_.altitude += deepest->penetration;
        o.cgPosition_.altitude += deepest->penetration;
        const SVector& g = deepest->groundVelocityCorrection;
        if (g.x != 0.0 || g.y != 0.0 || g.z != 0.0) o.velocityWorld_ = o.velocityWorld_ - g;
    }
    groundForce.clearSmall(0.0001);
    // Strut moments are about the body origin; this moves their sum to the design centre of
    // gravity.
    groundMoment = groundMoment + crossProduct(groundForce, o.cgDesign_);
    groundMoment.clearSmall(0.0001);
    const double dt = o.subStep_;
    if (contactCount == getCount() && o.velocityBody_.length() < 1.0 && dt > 0.0) {
        // The force that, together with those already acting, stops the vehicle in exactly this
        // sub step: mass 100, dt 0.01 and 0.1 ft/s with no other force need -1000. It has to be
        // worked out before the ground force joins forceTotal_.
        const SVector fh = o.velocityBody_ * (-(o.totalMass_ / dt)) - o.forceTotal_;
        const SVector& w = o.angularVelocity_;
        const SVector mh =
            SVector(o.inertia_.x / -dt * w.x, o.inertia_.y / -dt * w.y, o.inertia_.z / -dt * w.z) - o.momentTotal_;
        auto hold = [](double& ground, double needed) {
            // Friction is only cut back, never raised: if -1000 is needed, -1500 becomes -1000 and
            // -400 stays. Uncut, it would push the vehicle past rest and make it rock.
            if ((needed > 0.0 && ground > needed) || (needed < 0.0 && ground < needed)) ground = needed;
        };
        hold(groundForce.x, fh.x);
        hold(groundForce.z, fh.z);
        hold(groundMoment.y, mh.y);
    }
    if (cgArm > 0.0) {
        // Worked out once, in the first step with a weight, and then kept. Gravity straight down
        // the body's y axis gives 1.
        if (!cgMomentFactorKnown_ && o.totalWeight_ != 0.0) {
            cgMomentFactor_ = -(o.gravityForce_.y / o.totalWeight_);
            cgMomentFactorKnown_ = true;
        }
        const double k = cgMomentFactor_;
        // Offsets are capped at cgArm, so neither moment exceeds cgForceScalar * k in size. An arm
        // of 2 and a cz of 0.5 give a quarter of that.
        const double cz = o.cgOffset_.z, cx = o.cgOffset_.x;
        double mx = 0.0;
        if (cz > 0.0)
            mx = std::fmin(cz, cgArm) / cgArm * cgForceScalar * k;
        else if (cz < 0.0)
            mx = -std::fmin(-cz, cgArm) / cgArm * cgForceScalar * k;
        const double mz = -k * std::fmin(std::fabs(cx), cgArm) / cgArm * cgForceScalar * (cx >= 0.0 ? 1.0 : -1.0);
        o.momentTotal_ = o.momentTotal_ + SVector(mx, 0.0, mz);
    }
    o.forceTotal_ = o.forceTotal_ + groundForce;
    o.momentTotal_ = o.momentTotal_ + groundMoment;
    return 1;
}

void CSuspensionManager::settleOnGround() {
    if (!vehicle) return;
    CSimulatedObject& o = *vehicle;
    contactCount = 0;
    const double terrain = groundAltitudeAt(o.position());
    const SVector hb = o.rotateByOrientationTransposed(SVector(0.0, o.position().altitude - terrain, 0.0));
    double lowest = hb.y + 1000.0;
    for (CSuspension* s : struts_) {
        const double e = hb.y + s->attachPoint.y;
        // Within 0.05 ft a strut counts as touching; forceSettle counts every strut, whatever its
        // height.
        if (e <= 0.05 || forceSettle) {
            ++contactCount;
            lowest = std::fmin(lowest, e);
        }
    }
    const SVector normal = globe ? globe->groundNormalAt(o.position()) : SVector(0.0, 1.0, 0.0);
    const SVector nb = o.rotateByOrientationTransposed(normal);
    if ((o.airspeed_ < 67.56 || forceSettle) && getCount() >= 3) {
        const SVector p1 = struts_[0]->attachPoint, p2 = struts_[1]->attachPoint, p3 = struts_[2]->attachPoint;
        // The normal of the plane through the first three attach points, turned to point up. Its z
        // gives the pitch, its x and y the bank, and the heading is kept. Three points in a line
        // give a zero vector and so a level attitude.
        SVector m = crossProduct(p1 - p2, p2 - p3);
        if (m.y < 0.0) m = m * -1.0;
        m = unitOrZero(m);
        const SVector current = o.getAngularPosition();
        const double ratio = m.z < -1.0 ? -1.0 : (m.z > 1.0 ? 1.0 : m.z);
        const SVector angles(-std::asin(ratio), current.y, std::atan2(m.x, m.y));
        if (angles.x != current.x || angles.y != current.y || angles.z != current.z) o.setOrientation(angles);
    }
    if (lowest < 0.0 || forceSettle) {
        // A lowest of -0.3 raises the vehicle by 0.3 ft. With forceSettle a positive gap also
        // brings it down to the ground.
        o.position_.altitude -= lowest;
        o.cgPosition_.altitude -= lowest;
    }
    // Takes out only the part of the air velocity that points into the ground; a vehicle moving
    // away from it keeps its own.
    if ((contactCount > 0 || forceSettle) && nb.dot(o.airVelocityBody_) < 0.0)
        o.airVelocityBody_ = o.airVelocityBody_.removeComponent(nb);
}
