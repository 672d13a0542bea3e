// The rotor system of one vehicle: every rotor turns off one engine-driven shaft through its
// own gear. The manager owns the rotors, reads and writes them, prepares them, fans the
// vehicle's motion and air out to them, runs their force model and integrates the shaft speed
// from the engine torque and the rotors' load torques.
#pragma once

#include <cstdint>
#include <vector>

#include "core/base/streamable.h"
#include "core/math/position.h"
#include "core/math/vector.h"
#include "core/subsystems/rotorlink.h"

class CControlMixerManager;
class CDebugTextTarget;
class CModelManager;
class CRotor;
class CTable;
class StringList;

class CRotorManager : public CStreamableObject, public CRotorManagerLink {
public:
    CRotorManager() = default;
    CRotorManager(const CRotorManager&) = delete;
    ~CRotorManager() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CRotorManager& operator=(const CRotorManager& other);
    virtual void addDependentFiles(StringList& list);
    virtual void forwardA(float value);
    virtual void forwardB(float value);
    virtual CRotorManager* clone() const;

    void addRotor(CRotor* rotor);
    void bindModel(CModelManager* manager);
    void prepare();
    void computeSystemInertia();
    void bindControlMixer(CControlMixerManager* mixer);

    // Per sub-step inputs, each handed to every rotor.
    void setTimeStep(float dt);
    void addTorque(float q);
    void setAirDensity(float rho);
    void setMotion(const SVector& airVelocityWorld, const SVector& airVelocityBody, const SVector& bodyRates);
    void setPosition(const SPosition& position);
    void setOrientation(const SVector& angles);
    void setHeightAboveGround(float h);
    void setClimbRate(float w);

    void update();
    SVector sumForces() const;
    SVector sumMoments() const;
    float getLoadTorque() const { return loadTorque; }
    void animateAll(float frameTime);
    void stopRotors();

    int getCount() const { return static_cast<int>(rotors.size()); }
    bool isValidIndex(int i) const { return i >= 1 && i <= getCount(); }
    CRotor* getRotor(int i) const { return isValidIndex(i) ? rotors[static_cast<std::size_t>(i - 1)] : nullptr; }
    void printDebugInfo(CDebugTextTarget& panel, int i) const;
    bool anyRotorWorn() const;
    float totalRemainingFraction() const;
    // The shaft speed the engines are given, in rpm: the system speed through the gear to them.
    double engineRpm() const;

    // The rotors as the rotor subsystem reads and moves them.
    int rotorCount() const override { return getCount(); }
    double summedTorque() const override { return loadTorque; }
    double rotorValue(int number, EValue which) const override;
    void setRotorValue(int number, EValue which, double value) override;
    SVector rotorAxis(int number) const override;
    void setRotorAxis(int number, const SVector& axis) override;

    std::vector<CRotor*> rotors;  // owned
    std::int32_t disabled = 0;
    float timeStep = 0.0f;
    float systemSpeed = 0.0f;  // rad/s
    float torqueSum = 0.0f;
    float loadTorque = 0.0f;
    float inverseInertia = 0.0f;
    float dRPM = 0.0f;
    float gear = 0.0f;  // 0 is direct drive
    CTable* maxQ = nullptr;

private:
    void readRotorEntry(CStream& stream);
    void deleteRotors();
};
