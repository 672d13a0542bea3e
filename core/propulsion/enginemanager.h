// The engine manager: a vehicle's engines, created by class tag from its description, matched
// by name in saved state, stepped once per integration step, and driven by the engine keys and
// by the joystick axes through control sets, which tie one axis to several engines.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/framestep.h"
#include "core/base/streamable.h"
#include "core/math/vector.h"
#include "core/object/eventhdl.h"
#include "core/propulsion/engine.h"
#include "core/sim/vehicleparts.h"
#include "core/subsystems/enginelink.h"
#include "support/stringsb.h"

class CControlManager;
class CEffectDisplayList;

class CEngineControlSet : public CStreamableObject {
public:
    enum Type : std::int32_t { NONE = 0, LEFT = 1, RIGHT = 2, CENTER = 3 };
    static constexpr int kMaxEngines = 10;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    virtual void copyFrom(const CEngineControlSet& other);
    // -1 for an unknown name; null outside the table.
    static std::int32_t typeFromName(const char* name);
    static const char* nameOfType(std::int32_t type);
    bool add(std::int32_t engineNumber);
    bool remove(std::int32_t engineNumber);

    std::int32_t axis = -1;
    std::int32_t type = NONE;
    std::int32_t engineNumbers[kMaxEngines] = {};
    std::int32_t engineCount = 0;
    float value = 0.0f;
};

class CEngineManager : public CVehiclePart, public CEventHandler, public CEngineManagerLink {
public:
    // The axis groups and their first axis in the aircraft axis record.
    enum Group { kNoGroup = -1, kThrottleGroup = 0, kMixtureGroup = 1, kPropellerGroup = 2 };
    struct SSetGroup {
        CEngineControlSet* center = nullptr;
        CEngineControlSet* left = nullptr;
        CEngineControlSet* right = nullptr;
    };

    explicit CEngineManager(CVehicle* vehicle = nullptr);
    ~CEngineManager() override;
    CEngineManager(const CEngineManager&) = delete;
    CEngineManager& operator=(const CEngineManager&) = delete;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    void classSignature(char (&out)[5]) const override;

    // The vehicle part.
    void setVehicle(CVehicle* vehicle) override;
    // A vehicle keeps its engine manager only when it has an engine.
    bool isKept() const override { return !engines.empty(); }
    CVehiclePart* clone() const override;
    void prepare() override;
    void activate(bool on) override;
    void step(double dt) override { updateEngines(static_cast<float>(dt)); }
    void postStep(double) override {
        keyClock += frameStep;
        postUpdateAll();
    }
    void listFiles(StringList& files) override;
    bool isDamaged() const override { return anyDamaged(); }
    bool damageFraction(std::uint32_t tag, double& out) const override;
    void repair() override { repairAll(); }
    // A crash stops every engine.
    void crash() override { shutDownAll(); }
    int engineCount() const override { return getEngineCount(); }
    int engineState(int n) const override { return getEngineStatus(n); }
    double engineSpeed(int n) const override { return getEngineRpm(n); }
    void setEnginesRunning(int on) override;
    // Engine n's lines; the manager has none of its own.
    void debugMemberText(CDebugTextTarget& target, int index) override;

    // The link the subsystems use.
    CEngine* getEngine(std::int32_t n) const override;
    std::int32_t getEngineCount() const override { return static_cast<std::int32_t>(engines.size()); }
    void startAllAtOnce() override { quickStartAll(); }
    bool allEnginesRunning() const override;
    bool allEnginesStopped() const override;
    bool noEngineRunning() const override;

    virtual void copyFrom(const CEngineManager& other);
    // Gives every engine the vehicle environment it reads air and speed from.
    virtual void setEngineVehicle(CEngineVehicle* environment);
    virtual double sumReverseThrustLimit() const;
    virtual double getEngineRpm(std::int32_t n) const;
    virtual double getEngineThrust(std::int32_t n) const;
    virtual void setAllThrottles(float value, bool direct);
    virtual void setIcingConditionsAll(int on);
    virtual int getEngineStatus(std::int32_t n) const;
    virtual CEngine* getApu(int k) const;
    virtual int countApus() const;
    virtual void setAllRunningAt(float fraction);
    virtual double getMeanRpmFraction() const;
    virtual void setEngineThrottle(std::int32_t n, float value);
    virtual double getEngineThrottle(std::int32_t n) const;
    virtual void setEngineMixture(std::int32_t n, float value);
    virtual void setEngineBladeAngle(std::int32_t n, float value);
    virtual void attachEngineControl(std::int32_t n, CEngineControlLink* control);
    void attachEngineFuelTap(std::int32_t n, CEngineFuelTap* tap) override;
    virtual void updateEngines(float dt);
    virtual void postUpdateAll();
    virtual void registerDrawAll(CEffectDisplayList& list);
    virtual void markControlSetsDirty() { controlSetsDirty = 1; }
    virtual void setKeysActive(bool on);
    virtual void bindKeys();
    virtual void releaseKeys();
    virtual void unlockAllThrottles();
    virtual void lockAllThrottles();

    // Key commands.
    virtual void throttleUp();
    virtual void throttleDown();
    virtual void throttleFull();
    virtual void throttleIdle();
    virtual void mixtureUp();
    virtual void mixtureDown();
    virtual void mixtureFull();
    virtual void mixtureCutOff();
    virtual void propellerUp();
    virtual void propellerDown();
    virtual void propellerHigh();
    virtual void propellerLow();
    virtual void selectNextEngine();
    virtual void selectPreviousEngine();
    virtual void toggleCarbHeat();
    virtual void prime();
    virtual void toggleThrustReversers();
    virtual void toggleBetaRange();

    virtual bool anyCriticalNotStopped() const;
    virtual bool anyCriticalNotRunning() const;
    bool anyCriticalRunning() const override;
    virtual bool anyCriticalNotOff() const;
    virtual bool isEngineRunning(std::int32_t n) const { return getEngineStatus(n) == CEngine::RUNNING; }
    virtual bool isEngineOff(std::int32_t n) const { return getEngineStatus(n) == CEngine::OFF; }
    virtual double getMinThrottle() const;
    virtual double getMaxThrottle() const;
    virtual void quickStartAll();
    virtual void announceFocus();

    // Control sets.
    static int groupOfAxis(std::int32_t axis);
    virtual void rebuildControlSets();
    virtual void loadControlSetFile();
    virtual void autoBuildControlSets(const float* axes);
    virtual void registerControlSets();
    virtual void removeEngineFromSets(std::int32_t number, const CEngineControlSet* keep);
    // The aircraft axis values, 18 of them; null when the input layer offers none.
    virtual const float* axisValues() const;

    bool isValidEngineNumber(std::int32_t n) const { return n >= 1 && n <= getEngineCount(); }
    void updateControls();
    SVector getForceSum() const;
    SVector getMomentSum() const;
    double totalTorque() const;
    bool anyDamaged() const;
    void repairAll();
    double getTotalDamage() const;
    double getTotalPropellerDamage() const;
    void shutDownAll();
    void setRotorGovernorFeedback(double rpm);
    // The helicopter's throttle axis: to the selected engine's throttle control, else to that
    // of every INTERNAL engine.
    void applyThrottleInput(float value);
    // Takes the engine; it becomes the next number.
    void addEngine(CEngine* engine);

    CControlManager* controlManager = nullptr;
    std::vector<CEngine*> engines;  // owned
    int focusIndex = -1;            // the focus cursor: -1 before the first engine
    CEngine* focusedEngine = nullptr;
    CVehicle* vehicle = nullptr;
    CEngineVehicle* engineVehicle = nullptr;
    StringSB fileName;
    std::vector<CEngineControlSet*> controlSets;  // owned
    StringSB controlSetFileName;
    std::int32_t controlSetsDirty = 1;
    SSetGroup groups[3];
    // The held lever keys' repeats, on a clock of the frames' steps, moved on after each frame.
    SKeyRepeat throttleAccumulator, mixtureAccumulator, propellerAccumulator;
    std::int64_t keyClock = 0;

private:
    std::unique_ptr<CEngineVehicle> vehicleEnvironment_;  // what the engines read of the vehicle

    void readEngineEntry(CStream& stream);
    void readFile(CStream& into, const StringSB& name);
    void readNamedFile(const StringSB& name);
    std::vector<StringSB> filesBeingRead_;
    void deleteControlSets();
    // Each kind of lever command goes to the selected engine, or every INTERNAL engine.
    template <class F>
    void forSelected(CEngineControlLink::Kind kind, F f);
    bool stepAccumulator(SKeyRepeat& accumulator);
    void applySet(const CEngineControlSet& set, int group);
};
