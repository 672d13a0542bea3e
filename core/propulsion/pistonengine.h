// The reciprocating aircraft engine (engP): throttle, mixture, carburettor heat, magnetos,
// starter and primer give air and fuel flow and a combustion efficiency; a horsepower table
// of air flow gives the indicated torque; friction and the propeller's load are taken off
// and the shaft speed is integrated; temperatures and pressures follow with lags.
#pragma once

#include "core/propulsion/engine.h"
#include "core/weather/air.h"

class CPlaneEngine : public CEngine {
public:
    static constexpr double kHpTorque = 5252.1131220325344;  // lb ft x rpm per horsepower

    CPlaneEngine();
    ~CPlaneEngine() override;

    int handleTag(const char* tagText, CStream& stream) override;
    CEngine* clone() const override;
    void prepare() override;
    void updateModel() override;
    void postUpdate() override;
    void printDebugInfo(CDebugTextTarget& display) override;
    double getRpmFactorAlt() const override { return getRpmFactor(); }
    double getReverseThrustLimit() const override;
    double getThrust() const override;
    double getTorque() const override;
    void setMixture(double v) override { mixture = v; }
    double getMixture() const override { return mixture; }
    void setAntiIce(double v) override { carbHeat = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
    double getAntiIce() const override { return carbHeat; }
    void setPrime(float amount) override;
    float getPrime() const override { return prime; }
    int getFeather() const override;
    double getEgt() const override { return egt; }
    void setEgt(double v) override { egt = v; }
    double getCht() const override { return cht; }
    void setCht(double v) override { cht = v; }
    double getManifoldPressure() const override { return manifoldPressure; }
    void setManifoldPressure(double v) override { manifoldPressure = v; }
    void updateDamage() override;
    void quickStart() override;
    void setIcingConditions(int v) override;
    void copyFrom(const CEngine& other) override;

    double getBrakePower();
    double getBrakePowerFraction() { return ratedPower != 0.0f ? getBrakePower() / ratedPower : 0.0; }
    double frictionTorque(double r);

    // The rough-running counter all piston engines share; tests put it back.
    static int roughCounter;

    float mixture = 1.0f;
    float combustion = 0.0f;
    float maxAirFlow = 0.0f;
    float idleAirFlow = 0.0f;
    float indicatedTorque = 0.0f;
    float fullFuelFlow = 0.0f;
    float idleFuelFlow = 0.0f;
    CTable* combustionTable = nullptr;
    CTable* frictionPowerTable = nullptr;
    CTable* egtMixTable = nullptr;
    CTable* chtMixTable = nullptr;
    CTable* egtRPMTable = nullptr;
    CTable* chtRPMTable = nullptr;
    CTable* egtAOATable = nullptr;
    CTable* chtAOATable = nullptr;
    CTable* bhpAirflowTable = nullptr;
    CTable* oilPressureTable = nullptr;
    CTable* tableChtDamage = nullptr;
    CTable* tableRpmDamage = nullptr;
    CTable* tableOilDamage = nullptr;
    float egtScale = 1.0f;
    float chtScale = 1.0f;
    float egt = 0.0f;
    float cht = 0.0f;
    float manifoldPressure = 0.0f;
    float carbHeat = 0.0f;
    float carbHeatLoss = 0.05f;
    float prime = 0.0f;
    CAir air;
    float boostAltitude = 0.0f;
    float boostPressure = 0.0f;
    float boostFactor = 1.0f;

private:
    CTable** tableSlots[13];
    void stepCombustion(float dt);
    double mixturePart(CTable* table, float scale, bool cylinderHead) const;
};
