// Autopilot control modules and the manager that runs them. A module carries one control law
// and claims a set of control channels; the manager engages modules so that every channel has
// at most one master, clears the channel outputs once a step and runs the engaged laws, which
// write through links into the manager's outputs. Modules are made from their class tag in
// the registry family 'aapt' when the manager reads a 'loop' entry.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/streamable.h"
#include "core/math/vector.h"
#include "core/navdb/segment.h"
#include "support/dslist.h"
#include "support/stringsb.h"

class CAirplane;
class CController;
class CStream;
class CTable;
class CVehicle;

// Channel bits of a module's mask and of the manager's engaged mask.
namespace apchannel {
inline constexpr std::int32_t kRudder = 1;
inline constexpr std::int32_t kAileron = 2;
inline constexpr std::int32_t kElevator = 4;
inline constexpr std::int32_t kThrottle = 8;
inline constexpr std::int32_t kFlaps = 16;
inline constexpr std::int32_t kBrakes = 32;
inline constexpr std::int32_t kRudderTrim = 64;
inline constexpr std::int32_t kAileronTrim = 128;
inline constexpr std::int32_t kElevatorTrim = 256;
}  // namespace apchannel

// The channel mask of a module class by its tag ('ptrm' included); 0 for a tag no class has.
std::int32_t airplaneApChannels(std::uint32_t classTag);

// The nine channel outputs a manager keeps, one per channel.
struct SApOutputs {
    double elevator = 0.0;
    double rudder = 0.0;
    double aileron = 0.0;
    double throttle = 0.0;
    double flaps = 0.0;
    double brakes = 0.0;
    double elevatorTrim = 0.0;
    double rudderTrim = 0.0;
    double aileronTrim = 0.0;
};

class CAirplaneAp : public CStreamableObject {
public:
    // The four characters of the class tag.
    explicit CAirplaneAp(const char* tagText);
    ~CAirplaneAp() override;
    CAirplaneAp(const CAirplaneAp&) = delete;
    CAirplaneAp& operator=(const CAirplaneAp&) = delete;

    // Prepares the gain table for lookups (readEnd).
    void readFinished() override;
    int handleTag(const char* tagText, CStream& stream) override;
    // Gains and limits, only into a vehicle description ('sveh').
    void writeBody(CStream& stream) override;

    // Composites give the owner to their inner module too.
    virtual void setOwner(CVehicle* vehicle) { owner = vehicle; }
    // Every class overrides it; the base one is fatal.
    virtual CAirplaneAp* clone() const;
    // Composites copy their output links into the inner module and link it in turn.
    virtual void linkInner() {}
    // The control law, once a step while engaged.
    virtual void update() {}
    // Draws the module's debug line at (x, *y) and moves *y down one line.
    virtual void drawDebugText(int x, int* y) {
        (void)x;
        (void)y;
    }
    // Error, integrator, rate and target to 0, first update again, half bank and turbulence
    // off; composites then reset their inner module.
    virtual void reset();
    virtual void copyOutputLinks(const CAirplaneAp& from);
    // The attitude the module commands: a pitch or bank hold's target, a composite's inner one.
    virtual double pitchCommand() const { return 0.0; }
    virtual double bankCommand() const { return 0.0; }
    virtual void setHalfBank(std::int32_t word) { halfBankWord = word; }
    virtual void setTurbulenceMode(std::int32_t word) { turbulenceWord = word; }
    // The debug strip chart: at most five (value, full scale) pairs at a time.
    virtual void scopeClear();
    virtual void scopeAdd(double value, double scale);
    virtual void scopeDraw();
    virtual std::int32_t isEngaged() const { return engaged; }
    // Disengages without a reset.
    virtual void release() { engaged = 0; }
    virtual std::int32_t captureState() const { return captureState_; }
    virtual void setTrackSuspended(std::int32_t value) { trackSuspended = value; }
    // The base part only, then the whole module with its inner module and own fields.
    virtual void assignBase(const CAirplaneAp& other);
    virtual void assign(const CAirplaneAp& other) { assignBase(other); }
    // Sets the target and runs the law at once; the steering classes take a segment instead.
    virtual void command(double value) {
        target = value;
        update();
    }
    virtual void commandSegment(const CSegment& path) {
        segment.copy(path);
        update();
    }

    // ---- shared terms of the control laws ----
    // False, after the fatal "Owner is null", when there is no owner.
    bool ownerPresent() const;
    // The owner's simulation step, seconds (0 without an owner).
    double stepTime() const;
    // The gain factor D: the table's value at the owner's dynamic pressure, else the owner's
    // own dyno ratio.
    double dynoFactor() const;
    // D within ±maxDynoRatio when that is above 0.
    double boundedDynoFactor() const;
    // The target through the command filter (state follows at filterConstant per second).
    double filteredCommand(double value);
    // The owner's control of a role (CAeroControlAccess::kElevator ...); null when the owner is
    // no airplane or has no such control.
    CController* ownerControl(int role) const;

    std::uint32_t classTag = 0;
    double proportionalGain = 0.0;
    double integralGain = 0.0;
    double derivativeGain = 0.0;
    double error = 0.0;
    double integrator = 0.0;
    double errorRate = 0.0;
    double target = 0.0;
    CSegment segment;
    double filterState = 0.0;
    double filterConstant = 0.0;
    std::int32_t engaged = 0;
    std::int32_t scope = 0;
    double rateLimit = 0.0;
    double maxDynoRatio = 0.0;
    std::int32_t simplified = 0;
    std::int32_t halfBankWord = 0;
    std::int32_t turbulenceWord = 0;
    std::int32_t captureState_ = 0;
    std::int32_t trackSuspended = 0;
    std::int32_t firstUpdate = 1;
    CTable* dynoRatioTable = nullptr;  // owned
    CVehicle* owner = nullptr;
    double* elevatorOut = nullptr;
    double* rudderOut = nullptr;
    double* aileronOut = nullptr;
    double* throttleOut = nullptr;
    double* flapOut = nullptr;
    double* brakeOut = nullptr;
    double* elevatorTrimOut = nullptr;
    double* rudderTrimOut = nullptr;
    double* aileronTrimOut = nullptr;
    SVector* velocityStepOut = nullptr;
    SVector* attitudeStepOut = nullptr;
    std::int32_t channels = 0;

private:
    // The owner as an airplane, cast again only when the owner changes: the laws ask every
    // step, and a cast walks the class chain comparing names.
    mutable const CVehicle* castOwner_ = nullptr;
    mutable const CAirplane* ownerAirplane_ = nullptr;
};

class CAirplaneApList : public DSTypedList<CAirplaneAp> {
public:
    CAirplaneApList() : DSTypedList(false) {}
};
class CAirplaneApIter : public DSTypedIter<CAirplaneAp> {
    using DSTypedIter::DSTypedIter;
};

// The gain factor of a vehicle without a table: its reference dynamic pressure over the
// current one, 1 for a vehicle the flight model does not integrate. The flight model installs
// its ratio; until then every vehicle gives 1.
using AirplaneApDynoRatioSource = double (*)(const CVehicle& vehicle);
AirplaneApDynoRatioSource setAirplaneApDynoRatioSource(AirplaneApDynoRatioSource source);  // returns the previous

// The strip chart's pairs as the modules left them (for the debug display and tests).
struct SApScopePoint {
    double value;
    double scale;
};
int airplaneApScopeCount();
const SApScopePoint* airplaneApScopePoints();

class CAirplaneApManager : public CStreamableObject {
public:
    CAirplaneApManager() = default;
    ~CAirplaneApManager() override;
    CAirplaneApManager(const CAirplaneApManager&) = delete;
    CAirplaneApManager& operator=(const CAirplaneApManager&) = delete;

    // 'fcsf' (a description file of the world folder) and 'loop' (one module).
    int handleTag(const char* tagText, CStream& stream) override;
    // 'loop' entries, only into a vehicle description ('sveh').
    void writeBody(CStream& stream) override;

    // Takes the module: owner, output links, inner links, then appended.
    void addModule(CAirplaneAp* module);
    // Engages the listed module of the class, disengaging (with a reset) every other engaged
    // module whose channels overlap; the new engaged mask, 0 when no listed module matched.
    std::int32_t engage(std::uint32_t classTag, double value);
    std::int32_t engageSegment(std::uint32_t classTag, const CSegment& path);

    std::int32_t engageHeadingHold(double value);
    std::int32_t engageBankHold(double value);
    std::int32_t engagePitchHold(double value);
    std::int32_t engageSpeedHold(double value);
    std::int32_t engageAOAHold(double value);
    std::int32_t engageGroundSteering(double value);
    std::int32_t engageAltitudeHold(double value);
    std::int32_t engageAGLHold(double value);
    std::int32_t engageVerticalRateHold(double value);
    std::int32_t engageLateralBeam(const CSegment& path);
    std::int32_t engageVerticalBeam(const CSegment& path);
    std::int32_t engageGroundSegment(const CSegment& path);
    // Full modules only: nothing in simplified mode.
    std::int32_t engageBrakeHold(double value);
    std::int32_t engagePitchSpeedHold(double value);
    std::int32_t engageYawDamper(double value);
    std::int32_t engageAileronTrim();
    std::int32_t engageElevatorTrim();

    void toggleByTag(std::uint32_t classTag, double value);
    // Zeroes every output and both vectors whether or not the tag is listed.
    void disengageByTag(std::uint32_t classTag);
    void disengageAll();
    std::int32_t isEngagedByTag(std::uint32_t classTag) const;
    bool isChannelEngaged(std::int32_t bits) const { return (engagedChannels & bits) != 0; }
    // Disengages, without a reset, every engaged module overlapping the bits.
    void releaseChannels(std::int32_t bits);

    double pitchCommand();
    double bankCommand();
    double headingTarget() const { return targetOf("ahdg"); }
    double bankTarget() const { return targetOf("ayaw"); }
    double pitchTarget() const { return targetOf("apit"); }
    double speedTarget() const { return targetOf("aspd"); }
    double altitudeTarget() const { return targetOf("aalt"); }
    double aglTarget() const { return targetOf("aagl"); }
    double verticalRateTarget() const { return targetOf("avrh"); }

    // Clears the outputs and runs every engaged module in list order.
    void update();
    void setHalfBank(std::int32_t word);
    void setTurbulenceMode(std::int32_t word);
    void setSimplifiedMode() {
        simplifiedMode = 1;
        ++changes_;
    }
    void clearSimplifiedMode() {
        simplifiedMode = 0;
        ++changes_;
    }
    // Moves whenever the modules, what is engaged or a module's target may have changed: a
    // caller that engaged a hold and sees the same count knows the hold stands as it left it.
    std::uint32_t changeCount() const { return changes_; }
    // Deletes every module whose simplified marker equals the argument.
    void removeModules(std::int32_t simplifiedMarker);
    void setOwner(CVehicle* vehicle);
    CAirplaneApManager* clone() const;
    void assign(const CAirplaneApManager& other);
    // "world\<systemFile>" when it exists on disk.
    void listDataFiles(StringList& list) const;

    // The first listed module with the tag; null when none.
    CAirplaneAp* findModule(std::uint32_t classTag) const;
    std::uint32_t moduleCount() const { return modules ? modules->count() : 0; }
    CAirplaneAp* moduleAt(std::uint32_t index) const { return modules ? modules->at(index) : nullptr; }

    CAirplaneApList* modules = nullptr;  // owned
    std::int32_t engagedChannels = 0;
    CAirplaneAp* pitchSource = nullptr;
    CAirplaneAp* bankSource = nullptr;
    std::int32_t simplifiedMode = 0;
    StringSB systemFile;
    std::int32_t halfBankWord = 0;
    std::int32_t turbulenceWord = 0;
    CVehicle* owner = nullptr;
    SApOutputs outputs;
    SVector velocityStep;
    SVector attitudeStep;

private:
    double targetOf(const char* tagText) const;
    void linkOutputs(CAirplaneAp& module);
    void clearOutputs();
    void dropSource(const CAirplaneAp* module);
    // The cached engaged module of the channel, found first when there is none.
    CAirplaneAp* sourceOf(std::int32_t bit, CAirplaneAp*& cached) const;
    void readModule(CStream& stream);
    std::int32_t engageRequest(std::uint32_t classTag, std::int32_t mask, double value, const CSegment& path);

    std::int32_t fileDepth_ = 0;
    std::uint32_t changes_ = 0;
    std::vector<CAirplaneAp*> engagedList_;
    std::uint32_t engagedListAt_ = 0;
    bool engagedListKnown_ = false;
};
