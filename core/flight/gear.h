// The retractable landing gear: one deploy timer run from 0 to the total deploy time
// (extending) or back (retracting); each leg changes state when the timer passes its window
// and each moving piece (doors, struts, wheels) is posed by interpolation over its own window.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/includefile.h"
#include "core/base/streamable.h"
#include "core/math/vector.h"
#include "core/sim/vehicleparts.h"
#include "core/subsystems/vehiclelink.h"
#include "support/stringsb.h"

// A part stores a CArticulatedPartAccess pointer but is handed a CModelManager, so one model
// object has to be both, as the tests' PoseModel is.
class CArticulatedPartAccess;
class CModelManager;
class CVehicle;

// One moving piece with two end poses. The pose follows the timer between beginTime and endTime: a
// door with angles 0 to 90 over 0 to 2 s stands at 1.5 / 2 * 90 = 67.5 degrees when the timer
// reads 1.5.
class CMovePart : public CStreamableObject {
public:
    CMovePart() = default;
    // Delegates to the default constructor first, so every field has its initial value before
    // operator= runs on the object. CGear and CGearManager copy the same way.
    CMovePart(const CMovePart& other) : CMovePart() { *this = other; }
    CMovePart& operator=(const CMovePart& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual CMovePart* clone() const;
    virtual void setModelManager(CModelManager* manager);
    virtual void update(float t);
    virtual void writePose(CStream& stream);
    virtual void setDirection(int d) { direction = d; }
    virtual void showHide(bool retracted);

    CArticulatedPartAccess* model = nullptr;
    StringSB name;
    std::int32_t axis = 3;  // 1 lateral, 2 vertical, 3 longitudinal
    float beginTime = 0.0f;
    float endTime = 0.0f;
    SVector beginAngles, endAngles;      // degrees
    SVector beginPosition, endPosition;  // ft
    std::int32_t hasAngles = 0;
    std::int32_t hasPositions = 0;
    std::int32_t hideWhenRetracted = 0;
    std::int32_t direction = 0;
};

class CGear : public CStreamableObject {
public:
    // The numbers are part of the saved format: `<stat>` 1 is read back as kRetracted, so they
    // must not be reordered. 1 and 2 are settled states, 3 and 4 the moves towards them.
    enum State : std::int32_t { kRetracted = 1, kExtended = 2, kRetracting = 3, kExtending = 4 };

    CGear() = default;
    ~CGear() override;
    CGear(const CGear& other) : CGear() { *this = other; }
    CGear& operator=(const CGear& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual CGear* clone() const;
    virtual void begin();
    virtual void update(float t);
    virtual void extend();
    virtual void retract();
    virtual void toggle();
    virtual int getState() const { return state; }
    virtual int isChanged() const { return changed; }
    virtual void clearChanged() { changed = 0; }
    virtual void setChanged() { changed = 1; }
    virtual void setRetractedAtOnce();
    virtual void setVehicle(CVehicle* v) { vehicle = v; }
    virtual void setHandle(int down);
    virtual float getPosition() const { return position; }
    // Stores the pointer without a null check, and the gear owns it from then on. Pass a part made
    // with new that nothing else deletes.
    virtual void addPart(CMovePart* part) { parts.push_back(part); }
    virtual void setModelManager(CModelManager* manager);
    virtual void writePoses(CStream& stream);
    virtual void setDirection(int d);
    virtual void showHide(bool retracted);

    std::int32_t state = kExtended;
    std::int32_t handle = 2;
    CVehicle* vehicle = nullptr;
    std::int32_t changed = 0;
    float position = 0.0f;
    std::vector<CMovePart*> parts;  // owned
    // The leg's window on the manager's timer, in seconds. Going up, the leg is retracted once the
    // timer has fallen to beginTime: at 1 for a window of 1 to 4.
    float beginTime = 0.0f;
    float endTime = 0.0f;
};

class CGearManager : public CVehiclePart, public CGearMover {
public:
    static constexpr int kMaxFileDepth = kMaxIncludeDepth;

    CGearManager() = default;
    ~CGearManager() override;
    CGearManager(const CGearManager& other) : CGearManager() { *this = other; }
    CGearManager& operator=(const CGearManager& other);

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;

    // ---- the vehicle part ----
    void setVehicle(CVehicle* v) override;
    CVehiclePart* clone() const override;
    void prepare() override;
    // Limits are checked in step and the legs move in postStep. Both ignore their argument; the
    // timer moves by the vehicle's own subStep.
    void step(double) override { checkSpeedLimits(); }
    void postStep(double) override { update(); }
    void listFiles(StringList& list) override;
    int allExtended() const override;

    virtual void extendAll();
    virtual void retractAll();
    virtual void toggleAll();
    virtual void retractAtOnce();
    virtual void start();
    virtual void update();
    virtual void checkSpeedLimits();
    virtual void addGear(CGear* gear) { gears.push_back(gear); }
    virtual int takeChanged();
    virtual int allChangedAndRetracted() const;
    virtual int anyChangedNotRetracted() const;
    int allRetracted() const override;
    virtual int anyMoving() const;
    virtual float getPosition() const { return gears.empty() ? 0.0f : gears.front()->position; }
    virtual void setHandle(int index, int down);
    virtual int gearState(int index) const;
    virtual void writePoseFile();
    virtual void showHideAll(bool retracted);
    // A retraction counts down from totalTime and an extension counts up from 0. With a total of 4
    // s, direction -1 starts at 4 and direction 1 at 0, wherever the timer stood before.
    virtual void resetTimer() { timer = direction == -1 ? totalTime : 0.0f; }
    // The vehicle's height above its terrain; the 200 ft rule reads it.
    virtual double vehicleHeight() const;

    // ---- what a gear handle moves: all legs together ----
    bool isGearInTransit() const override { return anyMoving() != 0; }
    // Not the opposite of isGearRetracted: both are false while legs travel, and both are true
    // when there are no legs.
    bool isGearExtended() const override { return allExtended() != 0; }
    void extendGear() override { extendAll(); }
    void retractGear() override { retractAll(); }
    bool isGearRetracted() const override { return allRetracted() != 0; }
    std::int32_t legCount() const override { return static_cast<std::int32_t>(gears.size()); }
    std::int32_t legState(std::int32_t leg) const override { return gearState(leg); }

    // Order matters: getPosition and the speed warnings read the first leg only, and leg numbers
    // count from 1 in this order.
    std::vector<CGear*> gears;  // owned
    CVehicle* vehicle = nullptr;
    std::int32_t changed = 0;
    float timer = 0.0f;
    float totalTime = 0.0f;
    std::int32_t direction = 1;
    std::int32_t tellPoses = 0;
    // The three limits are in whole knots, read from `<gSpd>` in this order: extended, extending,
    // retracting.
    std::int32_t maxExtendedSpeed = 0;
    std::int32_t maxExtendingSpeed = 0;
    std::int32_t maxRetractingSpeed = 0;
    StringSB fileName;

private:
    // Turns a leg number counted from 1 into an entry, or null outside the range, so callers must
    // test the result. With two legs, 1 gives gears[0], while 0 and 3 give null. The size is cast
    // to int so that a negative index compares as negative.
    CGear* leg(int index) const {
        return index >= 1 && index <= static_cast<int>(gears.size()) ? gears[static_cast<std::size_t>(index - 1)]
                                                                     : nullptr;
    }
    int fileDepth_ = 0;
};
