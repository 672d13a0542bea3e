// The base of every world object that moves under forces: mass and inertia, centre of
// gravity, motion in world and body axes, force and moment accumulators, local weather,
// ground contact and child objects carried at fixed offsets.
#pragma once

#include <cstdint>

#include "core/math/polar.h"
#include "core/math/quaternion.h"
#include "core/math/simutil.h"
#include "core/sim/modelobject.h"
#include "core/sim/statevector.h"
#include "support/dslist.h"

class CBoundingSurfaceManager;
class CCaptainHook;
class CChaseCamData;
class CObjectWeatherData;
class CSimulatedObject;

// Settings of section SIM the motion reads. `windMode` below 0 means no wind, 0 wind only
// when a physics object forces it, 1 wind; the motion sets it. `objectCollisions` bits 1 and
// 2 select the object-collision hook and the wider surface mask.
extern int windMode;
extern int useStandardDay;
extern int objectCollisions;
extern int autoRevive;
extern int ignoreSlopeWind;
extern int minFrameRate;
// Set while some simulated object is frozen.
extern int objectFrozen;

// The travel warp of a simulated object: the factor and what one frame moved and counted.
struct SWarpRecord {
    std::int32_t factor = 1;     // 1 to 64
    SVector displacement;        // ft
    float totalDistance = 0.0f;  // ft
    float totalTime = 0.0f;      // s
    float averageSpeed = 0.0f;   // ft/s
};

// Receives the warp report: distance (nmi), time (s), speed (kt), time at the average speed (h).
using WarpReportSink = void (*)(double distanceNmi, double seconds, double speedKnots, double hours);
void setWarpReportSink(WarpReportSink sink);

class CSimulatedObjectList : public DSTypedList<CSimulatedObject> {
public:
    CSimulatedObjectList() : DSTypedList(true) {}
};

class CSimulatedObjectIter : public DSTypedIter<CSimulatedObject> {
public:
    using DSTypedIter::DSTypedIter;
};

class CSimulatedObject : public CModelObject {
public:
    static constexpr double kGravity = 32.174;
    static constexpr double kSlugsPerPound = 0.031080997078386276;
    // How deep `chld` objects may nest; deeper ones are skipped.
    static constexpr int kMaxChildDepth = 8;

    CSimulatedObject();
    ~CSimulatedObject() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void classSignature(char (&out)[5]) const override { tagToString(makeTag("comp"), out); }
    CWorldObject* clone() override;
    void drawDetail() override;
    void beforeSimulate() override;
    void simulate() override;
    void afterSimulate() override;
    void setPosition(const SPosition& position) override;
    bool movesBySimulation() const override { return true; }
    void Prepare() override;
    void setStateBits(std::uint32_t bits) override;
    // Also lets the searching hooks pick their partners, once every object is in place.
    void markState2() override;
    void listFiles(StringList& list) override;
    void gatherResources(SResourceRecord& record) override;
    void gatherResourceNames(StringList& list) override;
    void followGround() override;
    int RequestInfo(std::uint32_t request, void* in, void* out) override;
    int setModelTransform() override;

    virtual void teardown();
    virtual void resetMotion();
    virtual void setOrientation(const SVector& angles);
    // After a jump: rotation matrices, world velocities, the centre of gravity's place and the
    // weather subscription follow the new place at once, not at the next frame.
    void syncAfterMove() override;
    virtual SVector getExtent();
    virtual void getBoxInParent(SVector& low, SVector& high);
    virtual void simulateFrame();
    virtual void preSimulatePhysics();
    virtual void postSimulatePhysics();
    virtual void simulateAnimated();
    virtual void postSimulateAnimated();
    virtual CSimulatedObject* getParent() const { return parent_; }
    virtual void setParent(CSimulatedObject* parent) { parent_ = parent; }
    virtual void addChild(CSimulatedObject* child);
    virtual void removeChild(CSimulatedObject* child);
    virtual void deleteChildren();
    virtual void setChildAttachment(int a, int b, int c, int x, int y, int z);
    virtual void getChildAttachmentRaw(int out[6]) const;
    // Angles in radians and offsets in feet.
    virtual void getChildAttachment(double angles[3], double offset[3]) const;
    virtual CSimulatedObject* findById(const char* id);
    virtual void computeBounds();
    virtual void modelBounds(SVector& low, SVector& high);
    virtual void drawBounds() {}
    virtual void drawTotalBounds() {}
    // The contact skin (boundingsurface.cpp): built from the model's damage regions, rebuilt
    // each frame before the simulation, applied each sub-step.
    virtual void createCollisionSurfaces();
    virtual void refreshCollisionSurfaces();
    virtual void applyContactForces();
    virtual void deleteCollisionSurfaces();
    virtual void setPhysicsMode() { mode_ = 0; }
    virtual void setAnimatedMode() { mode_ = 1; }
    virtual bool isPhysicsMode() const { return mode_ == 0; }
    virtual bool isAnimatedMode() const { return mode_ == 1; }
    virtual void addChildOffset(double x, double y, double z);
    virtual void massPass();
    virtual void step();
    virtual void preStepHook() {}
    virtual void subStepHook() {}
    virtual void postStepHook() {}
    virtual void updateWeather();
    virtual void setWarpFactor(int factor);
    virtual int getWarpFactor() const { return warp_.factor; }
    virtual void reportWarp();
    virtual double warpAverageSpeed() const;
    virtual void setAirVelocityBody(const SVector& v);
    virtual void setAirVelocityWorld(const SVector& v);
    virtual void setForwardSpeed(double speed) { setAirVelocityBody(SVector(0.0, 0.0, speed)); }
    virtual void setAngularVelocity(const SVector& w) { angularVelocity_ = w; }
    virtual bool isOnGround() const;
    virtual SVector cgFraction();
    virtual double outsideTemperature() const;  // degrees F
    virtual double staticPressure() const;      // inches of mercury
    virtual double totalTemperature() const;    // degrees F
    virtual double speedOfSound() const;        // ft/s
    virtual double mach() const { return airspeed_ / speedOfSound(); }
    virtual int size();
    virtual SVector getCGDesign() const { return cgDesign_; }
    virtual SVector getCG() const { return cgDesign_ + cgOffset_; }
    virtual void freeze();
    virtual void unfreeze();
    virtual void revive();
    virtual void updateCGPosition();
    virtual void checkMass();

    // ---- motion ----
    // Sub-steps for a frame of T seconds: 1 up to one period, else T x rate truncated plus
    // one, at most kMaxSubSteps.
    virtual int subStepCount(double frameSeconds) const;
    virtual void eulerStep();
    virtual void integrateStep() { eulerStep(); }
    virtual void midpointStep();
    virtual void computeDerivatives();
    virtual void addGravity();
    virtual void computeForces() { addExtraForces(); }
    // The hooks' sub-step, then their force and moment into the sums.
    virtual void applyHookForces();
    virtual void contactForces() {}
    virtual void objectCollisionHook() {}
    virtual void addExtraForces();
    virtual void computeAccelerations();
    virtual void computeAngularAcceleration();
    virtual void integrate(double dt);
    virtual void limitAngularVelocity();
    virtual void afterIntegration();
    virtual void advanceFromState(const CStateVector&, double) {}
    virtual void updateGroundContact();
    virtual void resetMotionHold();
    virtual void setAcceleration(const SVector& a);
    // The geographic position of a point given relative to the CG in body axes; inline, as the
    // wheels ask it for each of theirs every sub-step.
    SPosition positionOfBodyPoint(const SVector& r) const { return addVector(cgPosition_, orientation_.transform(r)); }
    virtual SVector bodyPointAirVelocity(const SVector& r) const;
    // The vehicle's hooks: revive, and the end of a physics frame.
    virtual void reviveHook() {}
    virtual void postFrameHook() {}
    // The frame of physics mode for a given frame step (the situation's in simulateFrame).
    void simulateFrameFor(double frameSeconds);
    // The warp update of one frame: factor, velocity (world axes) and time.
    void updateWarp(const SVector& velocity, double seconds);

    static constexpr int kMaxSubSteps = 1000;
    static constexpr double kMaxAngularRate = 12.566;  // rad/s

    // Accessors for the motion state.
    double emptyMass() const { return emptyMass_; }
    double emptyWeight() const { return emptyWeight_; }
    double totalMass() const { return totalMass_; }
    double totalWeight() const { return totalWeight_; }
    double maxStep() const { return maxStep_; }
    double airspeed() const { return airspeed_; }
    int mode() const { return mode_; }
    std::int32_t aiPilotOn() const { return aiPilotOn_; }
    const SVector& velocityBody() const { return velocityBody_; }
    const SVector& velocityWorld() const { return velocityWorld_; }
    const SVector& airVelocityBody() const { return airVelocityBody_; }
    const SVector& airVelocityWorld() const { return airVelocityWorld_; }
    const SVector& angularVelocity() const { return angularVelocity_; }
    const SVector& cgOffset() const { return cgOffset_; }
    const SVector& cgLimits() const { return cgLimits_; }
    const SVector& inertia() const { return inertia_; }
    const SVector& parkAngles() const { return parkAngles_; }
    const SPosition& cgPosition() const { return cgPosition_; }
    const SVector& totalBoundsMin() const { return totalBoundsMin_; }
    const SVector& totalBoundsMax() const { return totalBoundsMax_; }
    CSimulatedObjectList* children() const { return children_; }
    CObjectWeatherData* localWeather() const { return localWeather_; }
    CChaseCamData* chaseCamera() const { return chaseCamera_; }
    double groundHeight() const { return groundHeight_; }
    const SVector& groundNormal() const { return groundNormal_; }
    std::int32_t groundContact() const { return groundContact_; }
    std::int32_t groundType() const { return groundType_; }
    int lastSubStepCount() const { return subStepCount_; }
    double subStep() const { return subStep_; }
    const CStateVector& rates() const { return rates_; }
    const SWarpRecord& warp() const { return warp_; }
    const SQuaternion& quaternion() const { return quaternion_; }
    const SVector& forceTotal() const { return forceTotal_; }
    const SVector& momentTotal() const { return momentTotal_; }
    const SVector& accelerationWorld() const { return accelerationWorld_; }
    const SVector& accelerationBody() const { return accelerationBody_; }
    // The weight as a force in body axes, from the last force pass.
    const SVector& gravityForce() const { return gravityForce_; }
    const SVector& windTerm() const { return windTerm_; }
    // The wind in body axes, from the last weather pass.
    const SVector& windBody() const { return windBody_; }
    double windSpeed() const { return windSpeed_; }
    double windDirection() const { return windDirection_; }
    bool isFrozen() const { return frozen_ != 0; }
    void setMotionHold(const SMotionHold& hold);
    // Null while nothing is held.
    SMotionHold* motionHold() const { return motionHold_; }
    void clearMotionHold();
    void setMaxStep(double seconds) { maxStep_ = seconds; }
    void setMass(double slugs) {
        emptyMass_ = slugs;
        emptyWeight_ = slugs * kGravity;
    }
    void setInertia(const SVector& inertia) { inertia_ = inertia; }
    void setVelocityWorld(const SVector& v) { velocityWorld_ = v; }
    CBoundingSurfaceManager* boundingSurfaces() const { return boundingSurfaces_; }
    // The hooks read under `hoks`; null when the object has none.
    CCaptainHook* hookHolder() const { return hookHolder_; }

protected:
    void refreshFromOrientation();
    void copySimulatedFrom(const CSimulatedObject& other);

    std::int32_t mode_ = 1;
    std::int32_t aiPilotOn_ = 0;
    double childOffset_[3] = {};  // 1/256 ft
    double childAngles_[3] = {};  // 65,536 to the turn
    SVector ownBoundsMin_, ownBoundsMax_;
    SVector totalBoundsMin_, totalBoundsMax_;
    CSimulatedObject* parent_ = nullptr;
    CSimulatedObjectList* children_ = nullptr;
    SVector airVelocityWorld_, airVelocityBody_;
    SVector angularVelocity_;
    double airspeed_ = 0.0;
    double emptyWeight_ = 0.0;
    double totalWeight_ = 0.0;
    double emptyMass_ = 0.0;
    double totalMass_ = 0.0;
    SVector velocityWorld_, velocityBody_;
    SQuaternion quaternion_;
    double subStepCopy_ = 0.0;
    SVector inertia_, productsOfInertia_;
    SVector accelerationWorld_, accelerationBody_;
    SPosition previousPosition_;
    SVector forceTotal_, momentTotal_;
    SVector extraForce_, extraMoment_;
    std::int32_t groundContact_ = 0;
    SVector groundNormal_{0.0, 1.0, 0.0};
    double groundHeight_ = 0.0;
    std::int32_t groundType_ = -1;
    double maxStep_ = 0.0;
    double subStep_ = 0.0;
    CObjectWeatherData* localWeather_ = nullptr;
    SVector gravityForce_, gravityMoment_;
    SPolar airPolar_;
    SVector windTerm_, windBody_;
    double windSpeed_ = 0.0, windSpeedSmoothed_ = 0.0;
    double windDirection_ = 0.0;
    std::int32_t skipWindOnce_ = 0;
    SVector cgDesign_, cgOffset_;
    SVector subclassVectors_[3];
    SVector cgLimits_;
    std::int32_t cgLimitsGiven_ = 0;
    CChaseCamData* chaseCamera_ = nullptr;
    std::int32_t frozen_ = 0;
    SVector parkAngles_;
    SWarpRecord warp_;
    std::int32_t subStepCount_ = 0;
    SPosition cgPosition_;
    CStateVector rates_;
    SMotionHold* motionHold_ = nullptr;
    CBoundingSurfaceManager* boundingSurfaces_ = nullptr;
    CCaptainHook* hookHolder_ = nullptr;
    friend class CBoundingSurfaceManager;
    // The struts' ground reaction moves the vehicle and adds to its sums.
    friend class CSuspensionManager;
    friend class CSuspension;

    // `chld` objects being read right now, over every object.
    static int childDepth_;
};
