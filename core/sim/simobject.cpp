/*
 * Keeps the state of a simulated object and of the tree of child objects it owns: reading and
 * writing it, copying it, and deriving bounds, mass, velocities and centre of gravity from it. Tag
 * reading fills in the raw values, and Prepare then picks the physics or animated mode and works
 * out what depends on them. In a frame, beforeSimulate, simulate and afterSimulate each branch on
 * that mode. Orientation comes before the values turned through it: cgPosition_ and the world
 * velocity are right only if orientation_ is current. Bounds and mass are gathered by walking down
 * the children, whose attachments are kept in raw file units.
 */
#include "core/math/minmax.h"
#include "core/sim/simobject.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "core/base/stream.h"
#include "core/input/controls.h"
#include "core/math/units.h"
#include "core/models/camera.h"
#include "core/models/modelmanager.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/boundingsurface.h"
#include "core/sim/hooks.h"
#include "core/weather/objweather.h"
#include "support/gtfo.h"
#include "support/tag.h"

// Counts the child objects being read at this moment. It is shared by all objects because the
// nesting runs through a different object at each level.
int CSimulatedObject::childDepth_ = 0;

namespace {

// Child angles are in units of 65,536 to the turn.
constexpr double kRadiansPerAngleUnit = 9.587379924285613e-05;

// The text goes through "%s" so that a percent sign in it is not taken as a format.
void simObjectFatal(int line, const char* text) { GTFO_AT("complexo", line, "%s", text); }

// The child's offset and angles as a rotation and a translation into the parent's axes.
void childTransform(const double angles[3], const double offset[3], SMatrix3x3& rotation, SVector& shift) {
    rotation.setFromAngles(
        SVector(angles[0] * kRadiansPerAngleUnit, angles[1] * kRadiansPerAngleUnit, angles[2] * kRadiansPerAngleUnit));
    shift = SVector(offset[0] / 256.0, offset[1] / 256.0, offset[2] / 256.0);
}

// Widens [low, high] by the box [a, b] carried through the rotation and shift.
void widenBy(SVector& low, SVector& high, const SVector& a, const SVector& b, const SMatrix3x3& rotation,
             const SVector& shift) {
    // The three bits of the counter choose the low or high side on each axis: corner 5 takes b.x,
    // a.y and b.z. All eight corners are needed, since after a rotation any of them may be the
    // outermost. fmin and fmax pass over a NaN, so a bad coordinate leaves that side as it was.
    for (int corner = 0; corner < 8; ++corner) {
        const SVector p((corner & 1) ? b.x : a.x, (corner & 2) ? b.y : a.y, (corner & 4) ? b.z : a.z);
        const SVector q = rotation.transform(p) + shift;
        low = SVector(std::fmin(low.x, q.x), std::fmin(low.y, q.y), std::fmin(low.z, q.z));
        high = SVector(std::fmax(high.x, q.x), std::fmax(high.y, q.y), std::fmax(high.z, q.z));
    }
}

}  // namespace

CSimulatedObject::CSimulatedObject() {
    // noGroundFollow is set from the start, so followGround does nothing until some code clears
    // the flag.
    gestalt_ |= gestalt::simulated | gestalt::selectable | gestalt::noGroundFollow | gestalt::interior;
    usesKeys_ = 1;
    controlManager_ = new CControlManager(0);
    controlManager_->setTarget(this);
    chaseCamera_ = new CChaseCamData;
}

CSimulatedObject::~CSimulatedObject() {
    delete motionHold_;
    motionHold_ = nullptr;
    deleteCollisionSurfaces();
    delete localWeather_;
    localWeather_ = nullptr;
    delete chaseCamera_;
    chaseCamera_ = nullptr;
    deleteChildren();
    delete hookHolder_;
    hookHolder_ = nullptr;
}

// Some fields answer to two tags. The tags are case labels, so makeTag must be usable at compile
// time, and two tags of equal value would not compile. Tags not known here go on to CModelObject.
int CSimulatedObject::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("CofG"):
        case makeTag("dcen"):
            stream.readVector(cgDesign_);
            return kHandled;
        case makeTag("OofG"):
        case makeTag("rcen"):
            stream.readVector(cgOffset_);
            return kHandled;
        case makeTag("aion"):
            aiPilotOn_ = 1;
            return kHandled;
        case makeTag("bang"):
            stream.readVector(angularVelocity_);
            return kHandled;
        case makeTag("bvel"):
            stream.readVector(velocityBody_);
            return kHandled;
        case makeTag("chas"):
            delete chaseCamera_;
            chaseCamera_ = new CChaseCamData;
            chaseCamera_->readFrom(stream, 1);
            return kHandled;
        case makeTag("chld"): {
            const std::uint32_t classTag = stream.readCode();
            // A description whose children name it again would never end.
            if (childDepth_ >= kMaxChildDepth || !gZylInstance) {
                stream.skipObject();
                return kHandled;
            }
            // The unique_ptr deletes the new object if it turns out not to be a simulated one, or
            // if reading it throws. Ownership passes to the child list only at the release below.
            std::unique_ptr<CStreamableObject> made(gZylInstance->create(category::wobj, classTag));
            auto* child = dynamic_cast<CSimulatedObject*>(made.get());
            if (!child) {
                stream.skipObject();
                return kHandled;
            }
            {
                // A guard object lowers the depth again even when readFrom leaves by an exception.
                // Without that, later objects would reach the limit too early.
                struct Depth {
                    Depth() { ++childDepth_; }
                    ~Depth() { --childDepth_; }
                } depth;
                child->readFrom(stream, 1);
            }
            made.release();
            addChild(child);
            return kHandled;
        }
        // Mass and weight are set together from whichever of the two tags is read, so if a stream
        // holds both, the later one decides.
        case makeTag("emas"):
            stream.readDouble(emptyMass_);
            emptyWeight_ = emptyMass_ * kGravity;
            return kHandled;
        case makeTag("ewei"):
            stream.readDouble(emptyWeight_);
            emptyMass_ = emptyWeight_ * kSlugsPerPound;
            return kHandled;
        case makeTag("hoks"):
            delete hookHolder_;
            hookHolder_ = new CCaptainHook;
            hookHolder_->readFrom(stream, 1);
            hookHolder_->setOwner(this);
            return kHandled;
        case makeTag("imbl"): {
            double value = 0.0;
            stream.readDouble(value);
            // The check fires when mxCG has already given all three limits. imbl sets x alone and
            // leaves cgLimitsGiven_ unset, so cgFraction still derives y and z.
            if (cgLimitsGiven_) simObjectFatal(0, "Icompatible Specification of CG");
            cgLimits_.x = value;
            return kHandled;
        }
        case makeTag("lofi"):
            setAnimatedMode();
            return kHandled;
        case makeTag("mine"):
            stream.readVector(inertia_);
            return kHandled;
        case makeTag("mxCG"):
            stream.readVector(cgLimits_);
            cgLimitsGiven_ = 1;
            return kHandled;
        case makeTag("mxdt"): {
            double rate = 0.0;
            stream.readDouble(rate);
            // The stream holds a rate, and the step is its inverse: 25 gives 0.04 s. A rate that
            // is zero, negative or NaN gives 0, which Prepare replaces with 0.04.
            maxStep_ = rate > 0.0 ? 1.0 / rate : 0.0;
            return kHandled;
        }
        case makeTag("ornt"):
            // Three angles come first and then three offsets, in the raw units childTransform
            // expects. writeBody must keep the same order.
            for (double& a : childAngles_) stream.readDouble(a);
            for (double& o : childOffset_) stream.readDouble(o);
            return kHandled;
        case makeTag("pAng"):
            stream.readVector(parkAngles_);
            return kHandled;
        case makeTag("pine"):
            stream.readVector(productsOfInertia_);
            return kHandled;
        default:
            return CModelObject::handleTag(tagText, stream);
    }
}

void CSimulatedObject::writeBody(CStream& stream) {
    CModelObject::writeBody(stream);
    // The simulation state is written only when the stream's own tag is levl. Other streams get
    // just the base class's part, without children.
    if (makeTag(stream.getTag()) != makeTag("levl")) return;
    if (aiPilotOn_) stream.writeTag("aion", "---- AI Pilot On ----");
    if (isAnimatedMode()) stream.writeTag("lofi", "---- Lo Fidelity Sim ----");
    stream.writeTag("bvel", "---- body velocity ----");
    // Only the body velocity is stored. The world velocity is derived again from it and the
    // orientation in Prepare.
    stream.writeVector(velocityBody_);
    stream.writeTag("bang", "---- body angular velocity ----");
    stream.writeVector(angularVelocity_);
    if (parent_) {
        stream.writeTag("ornt", "----  child orientation info ----");
        for (double a : childAngles_) stream.writeDouble(a);
        for (double o : childOffset_) stream.writeDouble(o);
    }
    if (children_) {
        CSimulatedObjectIter walker(children_);
        while (CSimulatedObject* child = walker.getItem(true)) {
            char classTag[5];
            child->classSignature(classTag);
            stream.writeTag("chld", "---- child object ----");
            // The class code must come before the child's own data, because the reader needs it to
            // create the object that then reads the rest.
            stream.writeCode(classTag);
            child->writeTo(stream, nullptr, nullptr);
        }
    }
}

// Makes this object a copy with its own children, camera, hooks and motion hold, so that neither
// object deletes what the other uses. The parent is not taken over. Weather is dropped, and
// Prepare makes a new record when there is none.
void CSimulatedObject::copySimulatedFrom(const CSimulatedObject& other) {
    assignFrom(other);
    aiPilotOn_ = other.aiPilotOn_;
    mode_ = other.mode_;
    std::memcpy(childOffset_, other.childOffset_, sizeof childOffset_);
    std::memcpy(childAngles_, other.childAngles_, sizeof childAngles_);
    ownBoundsMin_ = other.ownBoundsMin_;
    ownBoundsMax_ = other.ownBoundsMax_;
    totalBoundsMin_ = other.totalBoundsMin_;
    totalBoundsMax_ = other.totalBoundsMax_;
    airVelocityWorld_ = other.airVelocityWorld_;
    airVelocityBody_ = other.airVelocityBody_;
    angularVelocity_ = other.angularVelocity_;
    airspeed_ = other.airspeed_;
    emptyWeight_ = other.emptyWeight_;
    totalWeight_ = other.totalWeight_;
    emptyMass_ = other.emptyMass_;
    totalMass_ = other.totalMass_;
    velocityWorld_ = other.velocityWorld_;
    velocityBody_ = other.velocityBody_;
    quaternion_ = other.quaternion_;
    inertia_ = other.inertia_;
    productsOfInertia_ = other.productsOfInertia_;
    accelerationWorld_ = other.accelerationWorld_;
    accelerationBody_ = other.accelerationBody_;
    forceTotal_ = other.forceTotal_;
    momentTotal_ = other.momentTotal_;
    extraForce_ = other.extraForce_;
    extraMoment_ = other.extraMoment_;
    groundContact_ = other.groundContact_;
    groundNormal_ = other.groundNormal_;
    groundHeight_ = other.groundHeight_;
    groundType_ = other.groundType_;
    maxStep_ = other.maxStep_;
    subStep_ = other.subStep_;
    copyPosition(cgPosition_, other.cgPosition_);
    cgDesign_ = other.cgDesign_;
    cgOffset_ = other.cgOffset_;
    windTerm_ = other.windTerm_;
    windBody_ = other.windBody_;
    windSpeed_ = other.windSpeed_;
    windSpeedSmoothed_ = other.windSpeedSmoothed_;
    windDirection_ = other.windDirection_;
    cgLimits_ = other.cgLimits_;
    warp_ = other.warp_;
    rates_ = other.rates_;
    if (other.motionHold_)
        setMotionHold(*other.motionHold_);
    else
        clearMotionHold();
    subStepCount_ = other.subStepCount_;
    frozen_ = other.frozen_;
    skipWindOnce_ = other.skipWindOnce_;
    deleteChildren();
    if (other.children_) {
        CSimulatedObjectIter walker(other.children_);
        // Each child is cloned with its own subtree, and addChild points the clone's parent at
        // this object rather than at the source.
        while (CSimulatedObject* child = walker.getItem(true))
            if (auto* copy = dynamic_cast<CSimulatedObject*>(child->clone())) addChild(copy);
    }
    delete chaseCamera_;
    chaseCamera_ = other.chaseCamera_ ? other.chaseCamera_->clone() : nullptr;
    delete hookHolder_;
    hookHolder_ = other.hookHolder_ ? other.hookHolder_->clone() : nullptr;
    // The cloned hooks must name this object as owner, or they would act for the source.
    if (hookHolder_) hookHolder_->setOwner(this);
    delete localWeather_;
    localWeather_ = nullptr;
    deleteCollisionSurfaces();
    if (other.boundingSurfaces_) {
        boundingSurfaces_ = other.boundingSurfaces_->cloneEmpty();
        boundingSurfaces_->setOwner(this);
    }
}

// Creates a plain CSimulatedObject whatever the real type is, so a subclass must supply its own
// clone to keep its type and extra fields.
CWorldObject* CSimulatedObject::clone() {
    auto* copy = new CSimulatedObject;
    copy->copySimulatedFrom(*this);
    return copy;
}

void CSimulatedObject::drawDetail() {
    CModelObject::drawDetail();
    if (!children_) return;
    CSimulatedObjectIter walker(children_);
    while (CSimulatedObject* child = walker.getItem(true)) child->drawDetail();
}

void CSimulatedObject::beforeSimulate() {
    refreshCollisionSurfaces();
    if (isPhysicsMode()) preSimulatePhysics();
}

// The mode is tested anew in each of the three phases. A change of mode between them would finish
// one mode's step with the other's closing work.
void CSimulatedObject::simulate() {
    if (isPhysicsMode())
        simulateFrame();
    else
        simulateAnimated();
}

void CSimulatedObject::afterSimulate() {
    if (isPhysicsMode())
        postSimulatePhysics();
    else
        postSimulateAnimated();
}

void CSimulatedObject::setPosition(const SPosition& position) {
    CModelObject::setPosition(position);
    updateCGPosition();
}

// The orientation is rebuilt first because the centre of gravity is turned through it, and the
// weather comes last because it is looked up at the new cgPosition_.
void CSimulatedObject::syncAfterMove() {
    refreshFromOrientation();
    updateCGPosition();
    if (localWeather_) localWeather_->update(cgPosition_);
}

// The angles and the body velocity are the source here, and the matrix, quaternion and world
// velocity follow from them. A change made only to velocityWorld_ is therefore lost. The airspeed
// is set to the ground speed, with no wind counted.
void CSimulatedObject::refreshFromOrientation() {
    orientation_.setFromAngles(angularPosition_);
    velocityWorld_ = orientation_.transform(velocityBody_);
    airspeed_ = velocityWorld_.length();
    quaternion_.setFromMatrix(orientation_);
}

void CSimulatedObject::Prepare() {
    CModelObject::Prepare();
    if (checkLatitudeLimit()) copyPosition(cgPosition_, position_);
    // The user flag alone decides the mode, so this replaces a choice made by a lofi tag. It has
    // to come before updateCGPosition, which applies the centre of gravity offset only in physics
    // mode.
    if (gestalt_ & gestalt::user)
        setPhysicsMode();
    else
        setAnimatedMode();
    computeBounds();
    refreshFromOrientation();
    updateCGPosition();
    massPass();
    if (maxStep_ == 0.0) maxStep_ = 0.04;
    // The record starts from cgPosition_, so it is made after that has been brought up to date.
    if (!localWeather_) localWeather_ = new CObjectWeatherData(cgPosition_);
}

void CSimulatedObject::setStateBits(std::uint32_t bits) { CModelObject::setStateBits(bits); }

void CSimulatedObject::markState2() {
    CModelObject::markState2();
    if (hookHolder_) hookHolder_->findPartners();
}

// The freed pointers are set to null, so the destructor can run after this without deleting
// anything twice.
void CSimulatedObject::teardown() {
    delete localWeather_;
    localWeather_ = nullptr;
    deleteChildren();
    setAnimatedMode();
}

void CSimulatedObject::listFiles(StringList& list) {
    CModelObject::listFiles(list);
    if (!children_) return;
    CSimulatedObjectIter walker(children_);
    while (CSimulatedObject* child = walker.getItem(true)) child->listFiles(list);
}

void CSimulatedObject::gatherResources(SResourceRecord& record) {
    CModelObject::gatherResources(record);
    if (!children_) return;
    CSimulatedObjectIter walker(children_);
    while (CSimulatedObject* child = walker.getItem(true)) child->gatherResources(record);
}

void CSimulatedObject::gatherResourceNames(StringList& list) {
    CModelObject::gatherResourceNames(list);
    if (!children_) return;
    CSimulatedObjectIter walker(children_);
    while (CSimulatedObject* child = walker.getItem(true)) child->gatherResourceNames(list);
}

void CSimulatedObject::followGround() {
    if (gestalt_ & gestalt::noGroundFollow) return;
    CModelObject::followGround();
    updateCGPosition();
    refreshFromOrientation();
}

// For deps, out must point to a double. With a null out the request is still answered with 1, so a
// caller can ask whether it is supported.
int CSimulatedObject::RequestInfo(std::uint32_t request, void* in, void* out) {
    if (request == makeTag("deps")) {
        if (out) *static_cast<double*>(out) = airspeed_;
        return 1;
    }
    return CModelObject::RequestInfo(request, in, out);
}

int CSimulatedObject::setModelTransform() { return CModelObject::setModelTransform(); }

// Stops the rotation and clears the summed forces and moments, but keeps the body velocity. An
// animated object also gives up its weather record, after which the temperature, pressure and
// speed of sound fall back to fixed values.
void CSimulatedObject::resetMotion() {
    refreshFromOrientation();
    angularVelocity_ = SVector();
    forceTotal_ = SVector();
    momentTotal_ = SVector();
    if (isAnimatedMode()) {
        delete localWeather_;
        localWeather_ = nullptr;
    } else if (localWeather_) {
        localWeather_->update(cgPosition_);
    }
}

// Leaves both velocities as they are, so world and body velocity may disagree until
// refreshFromOrientation or one of the air velocity setters runs.
void CSimulatedObject::setOrientation(const SVector& angles) {
    angularPosition_ = angles;
    orientation_.setFromAngles(angles);
    quaternion_.setFromMatrix(orientation_);
}

SVector CSimulatedObject::getExtent() {
    SVector low, high;
    getBoxInParent(low, high);
    return high - low;
}

void CSimulatedObject::getBoxInParent(SVector& low, SVector& high) {
    computeBounds();
    SMatrix3x3 rotation;
    SVector shift;
    childTransform(childAngles_, childOffset_, rotation, shift);
    // The box starts inside out, so the first corner sets both sides.
    low = SVector(1e300, 1e300, 1e300);
    high = SVector(-1e300, -1e300, -1e300);
    widenBy(low, high, totalBoundsMin_, totalBoundsMax_, rotation, shift);
}

// Takes ownership: the child is deleted along with this object. It must not be in another object's
// list as well, or it would be deleted twice. Null is ignored.
void CSimulatedObject::addChild(CSimulatedObject* child) {
    if (!child) return;
    if (!children_) children_ = new CSimulatedObjectList;
    child->setParent(this);
    children_->append(child);
}

void CSimulatedObject::removeChild(CSimulatedObject* child) {
    if (children_) children_->remove(child);
}

void CSimulatedObject::deleteChildren() {
    if (!children_) return;
    CSimulatedObjectList* list = children_;
    // The list is detached before the children are deleted, so that a child's destructor calling
    // back into this object finds no list instead of changing the one being walked.
    children_ = nullptr;
    CSimulatedObjectIter walker(list);
    while (CSimulatedObject* child = walker.getItem(true)) delete child;
    delete list;
}

void CSimulatedObject::setChildAttachment(int a, int b, int c, int x, int y, int z) {
    childAngles_[0] = a;
    childAngles_[1] = b;
    childAngles_[2] = c;
    childOffset_[0] = x;
    childOffset_[1] = y;
    childOffset_[2] = z;
}

void CSimulatedObject::getChildAttachmentRaw(int out[6]) const {
    // Truncated toward zero; values from a file beyond the integer range are held at its ends.
    auto truncated = [](double v) {
        // Only NaN differs from itself. The range tests must come before the cast, since
        // converting a double that does not fit in an int is undefined. In range, -1.7 becomes -1.
        if (!(v == v)) return 0;
        if (v >= 2147483647.0) return 2147483647;
        if (v <= -2147483648.0) return static_cast<int>(-2147483647 - 1);
        return static_cast<int>(v);
    };
    for (int i = 0; i < 3; ++i) {
        out[i] = truncated(childAngles_[i]);
        out[3 + i] = truncated(childOffset_[i]);
    }
}

void CSimulatedObject::getChildAttachment(double angles[3], double offset[3]) const {
    for (int i = 0; i < 3; ++i) {
        angles[i] = childAngles_[i] * kRadiansPerAngleUnit;
        offset[i] = childOffset_[i] * (1.0 / 256.0);
    }
}

// Takes raw units like the stored offset: adding 256 moves the child by one length unit.
void CSimulatedObject::addChildOffset(double x, double y, double z) {
    childOffset_[0] += x;
    childOffset_[1] += y;
    childOffset_[2] += z;
}

// Searches depth first, starting with this object, and the first match wins. A null id matches
// nothing.
CSimulatedObject* CSimulatedObject::findById(const char* id) {
    if (id && identifier_.compareText(id, true) == 0) return this;
    if (!children_) return nullptr;
    CSimulatedObjectIter walker(children_);
    while (CSimulatedObject* child = walker.getItem(true))
        if (CSimulatedObject* found = child->findById(id)) return found;
    return nullptr;
}

void CSimulatedObject::modelBounds(SVector& low, SVector& high) { getBoundingBox(low, high); }

void CSimulatedObject::computeBounds() {
    modelBounds(ownBoundsMin_, ownBoundsMax_);
    totalBoundsMin_ = ownBoundsMin_;
    totalBoundsMax_ = ownBoundsMax_;
    if (!children_) return;
    CSimulatedObjectIter walker(children_);
    while (CSimulatedObject* child = walker.getItem(true)) {
        SVector low, high;
        // This call recomputes the child's bounds too, so one call at the top refreshes the whole
        // subtree. The box comes back in this object's axes, which is why the next line adds no
        // rotation or shift of its own.
        child->getBoxInParent(low, high);
        widenBy(totalBoundsMin_, totalBoundsMax_, low, high, SMatrix3x3(), SVector());
    }
}

// Adds up from the leaves: an empty mass of 100 with children of 20 and 5 gives 125. The offset is
// reset on each pass, so a value read from the stream does not outlast it.
void CSimulatedObject::massPass() {
    cgOffset_ = SVector();
    for (SVector& v : subclassVectors_) v = SVector();
    totalMass_ = emptyMass_;
    if (children_) {
        CSimulatedObjectIter walker(children_);
        while (CSimulatedObject* child = walker.getItem(true)) {
            child->massPass();
            totalMass_ += child->totalMass();
        }
    }
    totalWeight_ = totalMass_ * kGravity;
}

void CSimulatedObject::checkMass() {
    // Written as a negated comparison so that NaN is caught along with zero and negative mass.
    if (!(emptyMass_ > 0.0)) simObjectFatal(0, "emptyMass of ComplexObject not positive");
}

// Uses the object's own box without its children, as last set by computeBounds. The result is cut
// to a whole number and held at the largest int.
int CSimulatedObject::size() {
    const SVector extent = ownBoundsMax_ - ownBoundsMin_;
    const double largest = maxOf(extent.x, maxOf(extent.y, extent.z));
    return largest < 2147483647.0 ? static_cast<int>(largest) : 2147483647;
}

// Held within 1 to 64: 0 becomes 1 and 100 becomes 64.
void CSimulatedObject::setWarpFactor(int factor) { warp_.factor = factor < 1 ? 1 : factor > 64 ? 64 : factor; }

void CSimulatedObject::setAirVelocityBody(const SVector& v) {
    airVelocityBody_ = v;
    airVelocityWorld_ = orientation_.transform(v);
    // The wind term points to where the wind comes from, so it is subtracted to get the ground
    // velocity: -120 kt in the air with a term of -20 gives -100 over the ground. The transposed
    // matrix undoes the rotation to give the body velocity.
    velocityWorld_ = airVelocityWorld_ - windTerm_;
    velocityBody_ = orientation_.transformTransposed(velocityWorld_);
    airspeed_ = v.length();
}

void CSimulatedObject::setAirVelocityWorld(const SVector& v) {
    airVelocityWorld_ = v;
    airVelocityBody_ = orientation_.transformTransposed(v);
    velocityWorld_ = airVelocityWorld_ - windTerm_;
    velocityBody_ = orientation_.transformTransposed(velocityWorld_);
    airspeed_ = v.length();
}

// Measures from the centre of gravity, not from the bottom of the box, with 0.01 of slack. The
// negated test makes a NaN altitude count as on the ground.
bool CSimulatedObject::isOnGround() const { return !(cgPosition_.altitude - groundHeight_ > 0.01); }

SVector CSimulatedObject::cgFraction() {
    massPass();
    if (!cgLimitsGiven_) {
        // Without given limits, the limit is the full size of the box less the design position: a
        // height of 10 with the design at 4 leaves 6. The bounds must have been computed before.
        cgLimits_.y = (totalBoundsMax_.y - totalBoundsMin_.y) - cgDesign_.y;
        cgLimits_.z = (totalBoundsMax_.z - totalBoundsMin_.z) - cgDesign_.z;
    }
    // A limit of zero gives a fraction of 0 instead of a division by zero.
    auto ratio = [](double offset, double limit) { return limit == 0.0 ? 0.0 : offset / limit; };
    return {ratio(cgOffset_.x, cgLimits_.x), ratio(cgOffset_.y, cgLimits_.y), ratio(cgOffset_.z, cgLimits_.z)};
}

double CSimulatedObject::outsideTemperature() const {
    // Without weather the answer is 59 °F, the same as 15 °C through this formula: 15 * 1.8 + 32.
    return localWeather_ ? localWeather_->temperatureC() * 1.8 + 32.0 : 59.0;
}

double CSimulatedObject::staticPressure() const { return localWeather_ ? localWeather_->pressureInHg() : 29.92; }

double CSimulatedObject::speedOfSound() const { return localWeather_ ? localWeather_->speedOfSound() : 1116.39; }

double CSimulatedObject::totalTemperature() const {
    const double m = mach();
    // The temperature is raised to an absolute scale for the factor 1 + 0.2 m² and brought back
    // afterwards. At 59 °F and Mach 1, 518.67 * 1.2 = 622.4, which is about 162.7 °F.
    return (outsideTemperature() + 459.67) * (1.0 + 0.3999999999999999 * 0.5 * m * m) - 459.67;
}

void CSimulatedObject::updateCGPosition() {
    const SVector cg = cgDesign_ + cgOffset_;
    // The offset is in body axes and is turned into world axes by orientation_, which must already
    // be current. An animated object, or one with no offset, has its centre of gravity exactly at
    // position_.
    if ((cg.x != 0.0 || cg.y != 0.0 || cg.z != 0.0) && !isAnimatedMode())
        copyPosition(cgPosition_, addVector(position_, orientation_.transform(cg)));
    else
        copyPosition(cgPosition_, position_);
}
