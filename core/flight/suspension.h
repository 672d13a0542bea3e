// The struts, wheels and skids a vehicle stands on. Each strut finds the ground under its
// contact point, compresses a spring and damper along the ground normal, adds rolling
// resistance, braking and a cornering force by slip angle and ground type, and returns a force
// and moment in body axes. The manager sums them at the centre of gravity, holds a stopped
// vehicle, lifts a vehicle sunk into the ground and takes out the velocity into it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/includefile.h"
#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/sim/boundingsurface.h"
#include "core/sim/vehicleparts.h"
#include "core/subsystems/vehiclelink.h"
#include "support/stringsb.h"

class CBoundingSurface;
class CBoundingSurfaceManager;
class CSuspensionManager;
class CTable;
class CVehicle;

// The index of a suspension type name, exact; 0 for an unknown name.
int suspensionTypeIndex(const char* name);

class CSuspension : public CStreamableObject {
public:
    static constexpr double kPi = 3.1415926535898;
    static constexpr int kGroundTypes = 14;

    CSuspension() = default;
    // A copy is made by default construction followed by assignment, so a strut cannot be passed
    // or stored by value.
    CSuspension(const CSuspension&) = delete;
    CSuspension& operator=(const CSuspension& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    virtual void prepare();
    virtual void updateModel() { animateParts(); }
    virtual void animateParts();
    virtual int computeForces();
    // Stores plain pointers and takes no ownership, so the vehicle and the manager must stay alive
    // as long as the strut uses them.
    virtual void setOwner(CVehicle* v, CSuspensionManager* m) {
        vehicle = v;
        manager = m;
    }
    // Any non-zero steerable lets the input through unchanged, -1 included; its sign is not
    // applied here. A fixed strut is set to 0 rather than left with an old input.
    virtual void setSteering(double input) { steeringInput = steerable ? input : 0.0; }
    virtual void setBrake(double value, int group);
    virtual void setParkingBrake(int on, int group);
    virtual int isParkingBrakeSet() const { return parkingBrake; }
    virtual double steeringAngle() const;
    virtual void toggleParkingBrake();
    virtual void applyBrake(int group);
    virtual void updateBrake();
    virtual int isBraking() const { return brake > 0.0; }
    virtual int getContactPosition(SPosition& out) const;
    // True for one contact step only. The count runs on while the strut stays down and, past
    // 32768, resumes at 2 and not 1, so a long stand is never reported as a new touchdown.
    virtual int justTouchedDown() const { return contactCount == 1; }
    // An assignment, not a comparison: any non-zero flag is stored as 1, and the stored value is
    // returned.
    virtual int setActive(int flag) { return active = flag != 0; }
    virtual double rollingCoefficient(int groundType) const;
    virtual double slidingCoefficient(int groundType) const;
    virtual void computeSpringConstants();
    virtual void queryGround(double& altitude, SVector& normal);
    virtual void computeDrag(SVector& outForce, SVector& outMoment) const;
    virtual double corneringGrip() const;

    // Group 0 addresses every strut that has a brake; another group must match exactly, sign
    // included. Group 1 therefore misses a strut with brakeGroup -1, and a brakeGroup of 0 is
    // reached by nothing.
    bool reachesBrake(int group) const { return brakeGroup != 0 && (group == 0 || group == brakeGroup); }

    CVehicle* vehicle = nullptr;
    CBoundingSurface* surface = nullptr;
    CSuspensionManager* manager = nullptr;
    double brake = 0.0;
    double steeringInput = 0.0;
    double maxSteeringAngle = 0.0;
    std::int32_t steerable = 0;
    std::int32_t brakeGroup = 0;
    std::int32_t parkingBrake = 0;
    SVector force, moment;
    SVector contactPoint;
    SVector brakeForce, rollingForce, sideForce, springForce;
    SVector staticFriction;
    SVector partRestPosition;
    StringSB name;
    StringSB regionName;
    // Travel taken up, in feet, and 0 in the air. When computeForces starts it still holds the
    // previous step's value, from which the damper gets its rate, so it must not be cleared
    // between steps.
    double compression = 0.0;
    double maxCompression = 1.0;
    // The strut's share of the maximum weight divided by maxCompression: mass 70 at 32.174 with a
    // share of 0.2 over 1 ft gives 450.436 per foot. It is 0 when there is no travel to divide by.
    double springConstant = 0.0;
    // Negative on a prepared strut. With that sign fast compression adds to the spring force and
    // fast extension takes from it; the sum is held between 0 and the vehicle's weight.
    double damperConstant = 0.0;
    double loadFraction = 0.0;
    double dampingRatio = 1.0;
    double penetration = 0.0;
    SVector groundVelocityCorrection;
    SVector attachPoint;
    double heightAdjustment = 0.0;
    std::int32_t brakeHold = 0;
    std::int32_t contactCount = 0;
    SPosition contactPosition;
    std::int32_t active = 1;
    std::int32_t action = 0;
    SVector partToAttach;
    double brakeFactor = 1.0;
    double dragArea = 0.0;
    double surfaceFactor = 1.0;
    // 0.2 per degree of slip turned into a value per radian, about 11.46.
    double corneringStiffness = 0.2 * 180.0 / kPi;
    double groundSpeed = 0.0;
    float rollingFactor = 1.0f;
    // The strut travel its surface's scrape points were last moved by.
    double surfaceOffset = 0.0;
};

// One object seen through three bases. Most of the short overrides only forward to this class's
// own virtual methods, so changing such a method changes the answer for callers on either side.
class CSuspensionManager : public CVehiclePart, public CSuspensionContacts, public CBrakeMover {
public:
    // A description may name another file, even itself; this bounds how deep such reading nests.
    static constexpr int kMaxFileDepth = kMaxIncludeDepth;

    CSuspensionManager() = default;
    ~CSuspensionManager() override;
    CSuspensionManager(const CSuspensionManager&) = delete;
    CSuspensionManager& operator=(const CSuspensionManager& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    // ---- the vehicle part ----
    bool isKept() const override { return !isEmpty(); }
    void setVehicle(CVehicle* v) override { setOwner(v); }
    // The copy is allocated on the heap and belongs to the caller, who deletes it.
    CVehiclePart* clone() const override;
    void prepare() override { prepareLoads(); }
    void postStep(double) override { updateModels(); }
    void listFiles(StringList& list) override;
    int groundState() const override { return contactState(); }
    double steeringGrip() const override;
    void setSteering(double input) override;
    CSuspensionContacts* suspensionContacts() override { return this; }

    // ---- the contact pass ----
    bool ownsPoint(const CScrapePoint* point) const override;
    int getGroundState() const override { return contactState(); }
    bool computeContacts(CBoundingSurfaceManager& surfaces) override { return computeForces(surfaces) != 0; }
    void bindToSurfaces(CBoundingSurfaceManager& surfaces) override { bindSurfaces(surfaces, 0); }
    void sumForces(SVector& f, SVector& m, int aboutCg) override { sumDrag(f, m, aboutCg); }

    virtual void removeAll();
    virtual int getCount() const { return static_cast<int>(struts_.size()); }
    virtual bool isEmpty() const { return struts_.empty(); }
    virtual CSuspension* addSuspension(CSuspension* strut);
    virtual void setOwner(CVehicle* v);
    void setBrakes(double value, int group) override;
    virtual void toggleParkingBrakes();
    // The vehicle's parking-brake key without wheels.
    void toggleParkingBrake() override { toggleParkingBrakes(); }
    virtual void applyBrakes(int group);
    // ---- as the brake control moves them ----
    void rampBrakes(int group) override { applyBrakes(group); }
    void setParkingBrake(int on, int group) override { setParkingBrakes(on, group); }
    bool isParkingBrakeSet() const override { return anyParkingBrake() != 0; }
    virtual void updateBrakes();
    int anyBraking() const override;
    virtual void setParkingBrakes(int on, int group);
    int anyParkingBrake() const override;
    // Reading clears the flag, so a second call with no change in between returns 0.
    // takeBrakeChanged shares the same flag, and whichever is called first uses it up.
    virtual int takeChanged();
    int takeBrakeChanged() override { return takeChanged(); }
    // 0 in the air and 2 with struts on the ground. A ground hold also gives 2 without contact,
    // but not for a manager that has no struts.
    virtual int contactState() const;
    virtual int touchdownCount() const;
    virtual void setSuspensionActive(int index, int flag);
    // Splits the weight among the struts by their z positions, so owner, surfaces and struts must
    // be set first. An unsupported number of struts, or a nose level with the mains, ends in the
    // fatal report.
    virtual void prepareLoads();
    virtual void updateModels();
    virtual int computeForces(CBoundingSurfaceManager& surfaces);
    virtual void bindSurfaces(CBoundingSurfaceManager& surfaces, int keep);
    virtual void sumDrag(SVector& f, SVector& m, int aboutCg) const;
    virtual void setSurfaceCondition(int code);
    virtual int isPrepared() const { return prepared; }
    // Lifts a vehicle whose struts are below the ground; one above it is moved down only if
    // forceSettle is set.
    virtual void settleOnGround();
    virtual void setForceSettle(int flag) { forceSettle = flag; }
    void setGroundHold(int flag) override { groundHold = flag != 0 ? 1 : 0; }
    virtual void prepareTricycle();
    virtual void prepareFourWheeler();
    virtual void prepareTailDragger();
    virtual int noteChange(int flag);

    const std::vector<CSuspension*>& struts() const { return struts_; }
    // Counts from 1, so index 1 is struts_[0]. The range is checked before the cast, which would
    // turn 0 or a negative index into a huge one.
    CSuspension* strut(int index) const {
        return index >= 1 && index <= getCount() ? struts_[static_cast<std::size_t>(index - 1)] : nullptr;
    }

    CVehicle* vehicle = nullptr;
    std::int32_t contactCount = 0;
    std::int32_t type = 0;
    std::int32_t prepared = 0;
    std::int32_t forceSettle = 0;
    std::int32_t groundHold = 0;
    std::int32_t changed = 0;
    double cgForceScalar = 0.0;
    // Distance along z from the main struts to the centre of gravity: 1 with the centre at z = 1
    // and the mains at 0. Over a 5 ft base this puts 1/5 of the weight on the nose.
    double cgArm = 0.0;
    SVector externalForce, externalMoment;
    SVector groundForce, groundMoment;
    CTable* steeringTable = nullptr;
    CTable* brakeTable = nullptr;
    StringSB fileName;

private:
    void checkSurfaces() const;
    std::vector<CSuspension*> struts_;  // owned
    int fileDepth_ = 0;
    // The gravity share of the centre-of-gravity moment, taken at its first use and kept for
    // this manager (not for every vehicle of the run).
    double cgMomentFactor_ = 0.0;
    // Tells a factor that came out as 0 from one not yet taken.
    bool cgMomentFactorKnown_ = false;
};
