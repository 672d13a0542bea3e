// The ground contact of a vehicle: the wheel manager with its wheels, bumpers, floats and
// skis. Each integration sub-step the manager asks every wheel for its contact, sums their
// strut, rolling, brake and lateral forces into the vehicle's totals, holds a parked vehicle
// still, and answers the brake, steering and gear commands of the subsystems.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/math/simutil.h"
#include "core/math/vector.h"
#include "core/models/keyedparts.h"
#include "core/sim/damage.h"
#include "core/sim/simobject.h"  // objectCollisions
#include "core/sim/vehicleparts.h"
#include "core/subsystems/dependent.h"
#include "core/subsystems/vehiclelink.h"
#include "support/stringsb.h"

class CTable;
class CWheelManager;

// The SIM setting that stops wheel wear.
extern int ignoreWheelDamage;
// The SIM setting naming the wheel dynamics (bit mask) that may stand on world objects.
extern int wheelDetectionMode;

inline constexpr int kSurfaceCount = 14;
// The ground surface's index by name (any case); "All" gives -1, an unknown name 0.
int surfaceIndex(const char* name);

namespace wheelparts {
class CVehicleWheels;
}

// What the wheels need of their vehicle. The vehicle's adapter answers in production; tests
// give their own ground.
class CWheelVehicle {
public:
    virtual ~CWheelVehicle() = default;
    // The geographic position of a point given relative to the CG in body axes.
    virtual SPosition pointPosition(const SVector& arm) = 0;
    virtual SVector toWorld(const SVector& body) = 0;
    virtual SVector toBody(const SVector& world) = 0;
    // Ground height (ft) and world normal under a position.
    virtual void groundAt(const SPosition& position, double& height, SVector& normal) = 0;
    // The same, standing on the world objects under the position too. False when nothing was
    // met: the height is then the vehicle's ground and the normal is left for groundSlopeAt,
    // which only a wheel that touches needs.
    virtual bool objectGroundAt(const SPosition& position, double& height, SVector& normal) {
        groundAt(position, height, normal);
        return true;
    }
    virtual SVector groundSlopeAt(const SPosition&) { return SVector(0.0, 1.0, 0.0); }
    // pointPosition(arm).altitude, for the wheels whose height alone settles their contact.
    virtual double pointAltitude(const SVector& arm) { return pointPosition(arm).altitude; }
    // groundAt's answer when it is the same wherever it is asked; false when it hangs on the place.
    virtual bool uniformGround(double&, SVector&) { return false; }
    // True when objectGroundAt at a point no more than `reach` feet from the CG (at `altitude`)
    // would surely meet nothing: the height is then its answer, the vehicle's ground.
    virtual bool surfacesOutOfReach(double /*altitude*/, double /*reach*/, double& /*height*/) { return false; }
    // Once a sub-step, before the wheels ask.
    virtual void beginContacts() {}
    virtual void endContacts() {}
    // True when the segment meets a world object other than the vehicle.
    virtual bool obstacleOn(const SPosition&, const SPosition&) { return false; }
    virtual bool isAnimated() = 0;
    virtual double heightAboveGround() = 0;
    // Sub-steps of the current frame.
    virtual int subStepCount() = 0;
    // The inertial body-axis velocity, for the drag of extended gear.
    virtual SVector inertialBodyVelocity() = 0;
    virtual double airDensity() = 0;
    // The vehicle position moved up by the given height.
    virtual void raise(double feet) = 0;
};

// A wheel sound: a file played for the vehicle through the flight sound engine's handles.
// Skid, scrape and roll sounds loop, so a resume restarts them; touchdown and blowout play
// once.
class CWheelSound {
public:
    CWheelSound(const char* file, void* owner, bool loops) : name(file), vehicle(owner), looping(loops) {}
    CWheelSound(const CWheelSound&) = delete;
    CWheelSound& operator=(const CWheelSound&) = delete;
    ~CWheelSound() { stop(); }
    // 1 starts the sound unless it still plays; 0 stops it.
    void play(int on);
    // Lets go of the voice but remembers that it played, so resume can restart a loop.
    void stop();
    void resume();

    StringSB name;
    void* vehicle = nullptr;
    bool looping = false;
    std::int32_t handle = 0;
    std::int32_t playing = 0;
};

// A visual effect placed at a point: 0 none, 1 smoke or dust, 2 sparks, 3 splash.
struct SVisualEffect {
    std::int32_t kind = 0;
    SPosition position;
    float parameter = -1.0f;
    std::int32_t surface = 0;
    std::int32_t values[4] = {};
    // Places the effect and starts (1) or stops (0) it as particles (`showWheelEffect`).
    void trigger(const SPosition& at, int on);
};
// Tests watch the effects through a hook of their own; none shows them as particles. Returns
// the previous hook.
using VisualEffectHook = void (*)(const SVisualEffect& effect, int on);
VisualEffectHook setVisualEffectHook(VisualEffectHook hook);

// The seconds the wheels' debug files have run, one count for the whole program.
extern double wheelDebugTime;

struct SFriction {
    float value = 0.0f;
    std::int32_t set = 0;
};

struct SCompatibility {
    std::int32_t compatible = 1;
    float sinkDepth = 0.0f;
    float sinkRate = 0.0f;
    float sinkTimer = 0.0f;
};

class CWheel : public CStreamableObject {
public:
    enum Dynamic : std::int32_t { kNone = 0, kWheel = 1, kBumper = 2, kFloat = 4, kSki = 8 };
    enum GearState : std::int32_t { kRetracted = 1, kExtended = 2, kRetracting = 3, kExtending = 4 };
    enum Damage { kTyre, kLeft, kRight, kLongitudinal, kDamageCount };
    // The kinds of sound and effect that have one record per surface.
    enum Effect { kSkid, kScrape, kRoll, kTouchdown, kEffectKinds };

    CWheel(CWheelManager* manager = nullptr);
    CWheel(const CWheel&) = delete;
    CWheel& operator=(const CWheel&) = delete;
    ~CWheel() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readFinished() override;
    virtual CWheel* clone() const;
    virtual void listFiles(StringList& files);

    void prepare();
    // One sub-step; true when in contact.
    bool contactWheel();
    bool contactBumper();
    int deepestResponse();
    int deepestBumperResponse();
    int gearDrag(SVector& dragForce, SVector& dragMoment);
    // The vehicle's airflow as gearDrag reads it, asked once for all the wheels.
    struct SDragAir {
        bool known = false;
        SVector velocity;
        double density = -1.0;  // read only when the velocity calls for it
    };
    int gearDrag(SVector& dragForce, SVector& dragMoment, SDragAir& air);
    double waveHeight() const;
    void sizeSpring();
    void applyFrictionLine(const char* line, bool allowAll);
    void applyCompatibilityLine(const char* line);
    void repair();
    // The damage checks of a contact sub-step, in the order they run.
    void checkCollapse();
    void checkTyreWear(double step);
    void checkSideLoad(double step);
    void checkScrape(double step);
    // The visual update: strut, gear, tyre spin, steering, damage keys, roll and touchdown.
    void animateWheel(double dt);
    void animate(double dt) { animateWheel(dt); }
    void debugLines(CDebugTextTarget& target);
    void stopSounds();
    void resumeSounds();
    void bindModel(CModelManager* model);
    // One line of the wheel's debug file ("Wheel<index>.out").
    void writeDebugFile(double time);
    // The record's wear, 0 for one without a life (read several times a sub-step).
    double damageLevel(Damage which) const {
        if (CDamageData::crashState) return 1.0;
        const CDamageData& d = damage[which];
        const double rated = d.ratedLife.hours();
        if (!(rated > 0.0)) return 0.0;
        return 1.0 - d.lifeLeft.hours() / rated;  // wearFraction, the crash state already read
    }
    bool isBlown() const { return damageLevel(kTyre) > 0.99; }
    // The retraction ratio: 1 down, 0 up.
    double gearRatio() const;
    double sinkNow(int surface) const;

    CWheelManager* manager = nullptr;
    std::int32_t enabled = 1;
    SVector mountPosition;
    float retractHeight = 0.0f;
    float brake = 0.0f;
    float steering = 0.0f;
    float maxSteer = 0.0f;  // rad
    std::int32_t steerMode = 0;
    std::int32_t brakeChannel = 0;
    std::int32_t parkingHold = 0;
    SVector force, moment;
    SVector brakeForce, rollingForce, lateralForce, strutVector;
    float maxCompression = 1.0f;
    float compression = 0.0f;
    float previousCompression = 0.0f;
    float springK = 0.0f;
    float dampingK = 0.0f;
    float bumperNormal = 0.0f;
    float bumperFriction = 0.0f;
    float loadShare = 0.0f;
    float dampingRatio = 1.0f;
    float remaining = 0.0f;
    SVector intoGround;
    std::int32_t brakeMarker = 0;
    std::int32_t contactCount = 0;
    std::int32_t dynamic = kWheel;
    char signature[5] = {};
    SPosition contactPosition;
    float brakeFactor = 1.0f;
    float dragArea = 0.0f;
    float condition = 1.0f;
    float lateralSlope = 11.4591559f;
    float slidingSpeed = 0.0f;
    float rollingFactor = 1.0f;
    float blownRolling = 1.0f;
    float tyreRadius = 0.0f;
    float rimRadius = 0.0f;
    float transitTime = 0.0f;
    float gearPosition = 0.0f;
    std::int32_t failed = 0;
    std::int32_t gearState = kExtended;
    float strutTravel = 0.0f;
    SVector worldNormal{0.0, 1.0, 0.0};
    SVector bodyNormal{0.0, 1.0, 0.0};
    float groundHeight = 0.0f;
    float strutForce = 0.0f;
    SVector arm;
    float compressRate = 0.0f;
    std::int32_t index = 0;
    StringSB name;
    CDamageData damage[kDamageCount];
    float blowoutTimer = 300.0f;
    float collapsePower = 0.0f;
    float bendLimit = 0.0f;
    float bendRate = 0.0f;
    CTable* longWear = nullptr;  // owned
    CTable* latWear = nullptr;   // owned
    float spinRates[4] = {1.0f, 0.05f, 0.5f, 0.5f};
    // The model's keyed parts: gear, strut, tyre, steering and the three strut damage keys.
    std::unique_ptr<CKeyedPartManager> gearKeys, strutKeys, tyreKeys, turnKeys, leftKeys, rightKeys, longKeys;
    float visualCompressionRatio = 0.0f;
    float visualCompression = 0.0f;
    float spinFraction = 1.0f;
    SFriction dynamicFriction[kSurfaceCount];
    SFriction rollingFriction[kSurfaceCount];
    SFriction staticFriction[kSurfaceCount];
    SCompatibility compatibility[kSurfaceCount];
    float currentDynamic = 0.0f;
    float currentRolling = 0.0f;
    std::unique_ptr<CWheelSound> sounds[kEffectKinds][kSurfaceCount];
    std::unique_ptr<CWheelSound> blowoutSound;
    SVisualEffect effects[kEffectKinds][kSurfaceCount];
    SVisualEffect blowoutEffect;

private:
    void computeStrut(double step);
    void computeFriction(bool blown);
    void checkDamage(double step);
    void readSoundLine(const char* line);
    void readEffectLine(const char* line);
    void playSound(CWheelSound* sound, int on);
    // The effect of a kind on the current surface at a point given in body axes.
    // False when the record shows nothing or the wheel has no vehicle.
    bool triggerAt(SVisualEffect& effect, const SVector& bodyPoint);
    CKeyedPartManager& keyedParts(std::unique_ptr<CKeyedPartManager>& slot);
    std::FILE* debugFile_ = nullptr;
    // The ground height under contactPosition; false when worldNormal is still to be measured.
    template <class Vehicle>
    bool groundUnder(Vehicle& vehicle, double& height);
    // True when groundUnder asks for the world objects too.
    bool probesObjects() const { return (wheelDetectionMode & dynamic) && (objectCollisions & 6); }
    // The ground under the contact point at `altitude` (the arm's), from the altitude alone
    // where that settles it; true when contactPosition was placed on the way (it is needed
    // only for a point that touches).
    template <class Vehicle>
    bool probeGround(Vehicle& vehicle, double altitude, double& height, bool& normalKnown);
    // contactBumper's work for a scrape point in the ground, kept apart from the mostly taken
    // way out for one clear of it.
    template <class Vehicle>
    bool bumperTouches(Vehicle& vehicle, bool placed, bool normalKnown);
    // contactBumper from the ground height found: in it, or clear of it.
    template <class Vehicle>
    bool bumperStands(Vehicle& vehicle, double altitude, double ground, bool placed, bool normalKnown);
    // contactBumper where the ground is asked at the point itself.
    template <class Vehicle>
    bool bumperProbed(Vehicle& vehicle, double altitude, double ground);
    // worldNormal and bodyNormal for a wheel found touching.
    template <class Vehicle>
    void measureNormal(Vehicle& vehicle, bool normalKnown);
    // contactWheel and contactBumper with the vehicle they ask (null for none).
    template <class Vehicle>
    bool contactWheelOn(Vehicle* vehicle);
    template <class Vehicle>
    bool contactBumperOn(Vehicle* vehicle);
    int surface() const;
    bool incompatibleNow() const;
};

class CWaveGenerator : public CStreamableObject {
public:
    int handleTag(const char* tagText, CStream& stream) override;
    void step(double dt);

    float timer = 0.0f;
    float meanPeriod = 0.0f;
    float period = 0.0f;
    float height = 0.3f;
    float speed = 1.0f;
    float interval = 4.0f;
    float variation = 2.0f;
};

class CWheelManager : public CVehiclePart, public CGearMover, public CBrakeMover {
public:
    enum Layout : std::int32_t { kTricycle, kTailDragger, kFourWheeler, kFiveWheeler, kSkids };

    explicit CWheelManager(CWheelVehicle* vehicle = nullptr);
    CWheelManager(const CWheelManager&) = delete;
    CWheelManager& operator=(const CWheelManager&) = delete;
    ~CWheelManager() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void readFinished() override;
    void listFiles(StringList& files) override;
    CWheelManager* clone() const override;
    bool isKept() const override { return !wheels_.empty(); }
    void prepare() override;
    void repair() override { repairAll(); }
    bool isDamaged() const override { return isAnyWorn(); }
    int groundState() const override { return contactState(); }

    // The vehicle that carries the wheels, reached through an adapter the manager owns.
    void setVehicle(CVehicle* vehicle) override;
    int groundContact(double subStep, SVector& totalForce, SVector& totalMoment, SVector& velocity) override;
    void postStep(double dt) override;
    CWheelVehicle* vehicle() const { return vehicle_; }
    CWheel* createWheel(const char* signatureWord);
    void addWheel(CWheel* wheel);
    void readFrictionLine(const char* line);
    // One sub-step with the inputs below set; returns the contact flag.
    int computeForces();
    int resolveContacts();
    // The grip of the wheels the parking brake holds that touch the ground (lb): the most
    // they can hold the vehicle against.
    double parkingGrip() const;
    // The vehicle crashes: the crash notice, and it freezes where it is.
    void crash() override;
    int contactState() const;
    void animate(double dt);
    // Index 0: the manager's lines; i: wheel i's lines.
    void debugPrint(CDebugTextTarget& target, int i);
    void debugMemberText(CDebugTextTarget& target, int index) override { debugPrint(target, index); }
    void stopSounds() override;
    void resumeSounds() override;
    // Keeps the model manager when it is a keyframe one and hands it to the keyed parts.
    void bindModel(CModelManager* model) override;
    CModelManager* keyframeModel() const { return keyframeModel_; }
    // Once a frame: a world object met along the path of the step crashes the vehicle.
    bool checkObstacle(double dt, const SPosition& position, const SVector& velocity);
    CKeyedPartManager* skidParts() const { return skidParts_.get(); }

    int wheelCount() const { return static_cast<int>(wheels_.size()); }
    bool isValidWheel(int i) const { return i >= 1 && i <= wheelCount(); }
    CWheel* getWheel(int i) const { return isValidWheel(i) ? wheels_[static_cast<std::size_t>(i - 1)].get() : nullptr; }
    void setSurface(int i);
    void setSurfaceCondition(int c);
    // The grip of the first wheel-dynamic wheel that steers, for the vehicle's minimum turn
    // radius; 0 when no wheel steers.
    double steerFrictionFactor() const;
    double steeringGrip() const override { return steerFrictionFactor(); }
    bool isAnyRetractable() const;
    bool isAnyWorn() const;
    void repairAll();
    double totalDamage() const;
    void setAllRetracted();
    void setAllExtended();

    void setSteering(double x) override;
    void setBrakes(double value, int channel) override;
    void rateBrakes(int channel);
    void rampBrakes(int channel) override { rateBrakes(channel); }
    void setParkingBrake(int on, int channel) override;
    void toggleParkingBrake() override;
    bool isParkingBrakeSet() const override;
    bool isAnyBrakeApplied() const;
    int takeBrakeActive();
    void retractGear() override;
    void extendGear() override;
    bool isGearRetracted() const override;
    bool isGearExtended() const override;
    bool isGearInTransit() const override;
    std::int32_t legCount() const override { return wheelCount(); }
    std::int32_t legState(std::int32_t leg) const override;

    double steeringGain(double feetPerSecond) const;
    double brakeGain(double feetPerSecond) const;
    int wheelDynamicCount() const { return static_cast<int>(wheelDynamics_.size()); }
    std::int32_t layout() const { return layout_; }
    float ratedMass() const { return ratedMass_; }
    float holdSpeed() const { return holdSpeed_; }
    float settleTimer() const { return settleTimer_; }
    int surface() const { return surface_; }
    const CWaveGenerator& waves() const { return wave_; }
    const StringSB& fileName() const { return fileName_; }

    // The sub-step inputs the vehicle sets.
    double step = 0.0;
    SVector inertia;
    SVector bodyVelocity;
    SVector worldVelocity;
    SVector angularVelocity;
    SVector totalForce, totalMoment;
    SVector cg;
    double weight = 0.0;
    double height = 0.0;
    // The outputs and flags of the sub-step.
    SVector force, moment;
    SVector savedForce, savedMoment;
    std::int32_t contactFlag = 0, pushBackFlag = 0, invertedFlag = 0, crashFlag = 0;
    std::int32_t wheelContacts = 0, contacts = 0;

private:
    void copyFrictionDefaults();
    void layoutTricycle();
    void layoutTailDragger();
    void layoutQuad();
    void ageBrake(CWheel& wheel);
    void noteBrakeActive();
    void readSavedWheel(const char* signatureWord, const char* wheelName, CStream& stream);

    std::vector<std::unique_ptr<CWheel>> wheels_;
    std::vector<CWheel*> wheelDynamics_;
    std::vector<CWheel*> bumpers_;
    CWheelVehicle* vehicle_ = nullptr;
    std::unique_ptr<CWheelVehicle> ownVehicle_;
    wheelparts::CVehicleWheels* ownWheels_ = nullptr;  // ownVehicle_ as what it is
    CVehicle* carrier_ = nullptr;
    std::int32_t layout_ = kTricycle;
    std::int32_t brakeActive_ = 0;
    float ratedMass_ = 0.0f;
    float holdSpeed_ = 1.0f;
    CTable* steeringTable_ = nullptr;  // owned
    CTable* brakeTable_ = nullptr;     // owned
    StringSB fileName_;
    int fileDepth_ = 0;
    std::int32_t debugOutput_ = 0;
    float skidGain_ = 0.0f;
    float skidValue_ = 0.0f;
    std::unique_ptr<CKeyedPartManager> skidParts_;
    CModelManager* keyframeModel_ = nullptr;
    SFriction dynamicFriction_[kSurfaceCount];
    SFriction rollingFriction_[kSurfaceCount];
    SFriction staticFriction_[kSurfaceCount];
    float settleTimer_ = 2.0f;
    CWaveGenerator wave_;
    int surface_ = 0;
    friend class CWheel;
};

inline int CWheelManager::contactState() const {
    if (wheelContacts > 0) return wheelContacts == wheelDynamicCount() ? 2 : 3;
    return contacts > 0 ? 1 : 0;
}

// Asked several times a sub-step by every wheel: kept where the wheel's steps inline them.
inline int CWheel::surface() const { return manager ? manager->surface() : 0; }

inline bool CWheel::incompatibleNow() const {
    const int s = surface();
    return s >= 0 && s < kSurfaceCount && !compatibility[s].compatible;
}

inline double CWheel::gearRatio() const { return transitTime > 0.0f ? gearPosition / transitTime : 1.0; }

inline double CWheel::sinkNow(int s) const {
    if (s < 0 || s >= kSurfaceCount) return 0.0;
    const SCompatibility& c = compatibility[s];
    if (c.compatible) return c.sinkDepth;
    if (c.sinkTimer > 0.0f && c.sinkRate > 0.0f) return std::min(c.sinkTimer * c.sinkRate, c.sinkDepth);
    return 0.0;
}

// One wheel's gear state for panels and other subsystems, by event message.
class CWheelSubsystem : public CDependent {
public:
    static const SClassInfo classRecord;
    CWheelSubsystem() : CDependent(makeTag("whls")) {}
    int handleTag(const char* tagText, CStream& stream) override;
    const SClassInfo* classInfo() const override { return &classRecord; }
    // Links to the owner's wheel manager.
    void connect() override;
    CWheelSubsystem* clone() const override;
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override;

    void setManager(CWheelManager* manager) { manager_ = manager; }
    CWheelManager* manager() const { return manager_; }

private:
    CWheelManager* manager_ = nullptr;
    std::int32_t wheelNumber_ = 0;
};
