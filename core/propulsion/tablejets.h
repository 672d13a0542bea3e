// The two table-driven gas turbines. Model A (JetA) balances horsepower between the spools;
// model B (JetB) follows the air through lagged tables. Spool speeds are percent (0..1000),
// temperatures deg R inside and deg F at the get/set operations. Either may drive a
// propeller with the turboprop's throttle ranges.
#pragma once

#include <cstdint>

#include "core/propulsion/engine.h"

// Every field is public and the accessors are thin, so the tests and other code can reach the raw
// state. Code that touches itt or egt directly works in deg R, while getItt, setItt, getEgt and
// setEgt convert to and from deg F.
class CJet_A_Engine : public CEngine {
public:
    CJet_A_Engine();
    ~CJet_A_Engine() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CEngine* clone() const override;
    void prepare() override;
    void updateModel() override;
    void postUpdate() override;
    void printDebugInfo(CDebugTextTarget& display) override;
    double getSpoolFactor() const override;
    int getApr() const override { return governorEngaged; }
    // Any nonzero value is reduced to 1 first, so 5 and -1 both engage the reserve. The tests
    // expect the fuel-flow governor's reserve flag to follow.
    void setApr(int v) override { setGovernorEngaged(v != 0 ? 1 : 0); }
    void setIdle(double x) override;
    double getIdle() const override { return idleLever; }
    // The offset between the two scales is 459.67, so a stored 518.67 reads as 59. The starting
    // value 0 reads as -459.67 until something writes the field.
    double getEgt() const override { return egt - 459.67; }
    void setEgt(double v) override { egt = static_cast<float>(v + 459.67); }
    double getItt() const override { return itt - 459.67; }
    void setItt(double v) override { itt = static_cast<float>(v + 459.67); }
    double getN1() const override { return n1Speed; }
    void setN1(double v) override { n1Speed = static_cast<float>(v); }
    double getN2() const override { return n2Speed; }
    void setN2(double v) override { n2Speed = static_cast<float>(v); }
    double getNp() const override { return np; }
    void setNp(double v) override { np = static_cast<float>(v); }
    // This is the running accessory load, not a target speed or flow, in spite of the inherited
    // name.
    float getGovernorSetValue() const override { return accessoryLoad; }
    // The argument is a change, not a new value: two calls with 20 raise the load by 40, and a
    // negative argument lowers it.
    void setGovernorSetValue(float v) override { accessoryLoad += v; }
    double getPStr() const override { return starterPower; }
    void setPStr(double v) override { starterPower = static_cast<float>(v); }
    bool getRpmFraction(float& out) const override;
    void consumeFuel() override;
    void quickStart() override;
    void copyFrom(const CEngine& other) override;

    // Deg R. While the engine runs it is held between the air temperature and kMaxItt, limits the
    // tests check by forcing extreme heating and then no air power.
    float itt = 0.0f;
    float egt = 0.0f;
    // Set by the word after the ittU tag: RANKINE gives 0, KELVIN 1, FAHRENHEIT 2 and CELSIUS 3. A
    // clone must carry it along.
    std::int32_t ittUnit = 0;
    float afterburnerCommand = 0.0f;
    float afterburnerThrust = 0.0f;
    float fanThrust = 0.0f;
    float n1Speed = 0.0f;
    float n2Speed = 0.0f;
    float np = 0.0f;
    // Not the same as ignitionOn: it can be 1 with the engine still unlit because the air power
    // has not passed ignitionPower.
    std::int32_t combustion = 0;
    std::int32_t fuelOn = 0;
    // Becomes 1 inside setIdle when the lever is under cutoffThreshold, for example 0.05 against
    // 0.1, without waiting for the next step.
    std::int32_t cutoff = 0;
    float idleLever = 0.0f;
    float cutoffThreshold = 0.0f;
    float highIdleThreshold = 1.0f;
    float inductionFactor = 1.0f;
    float hotAirPower = 0.0f;
    float accessoryLoad = 0.0f;
    float starterPower = 0.0f;
    // The level coldAirPower has to exceed before the engine can light. It applies even when there
    // is no fuelPowerFactor table.
    float ignitionPower = 0.0f;
    float accessoryToN1 = 0.0f;
    float accessoryToN2 = 0.0f;
    float ittPerFuel = 0.0f;
    float egtRatio = 0.0f;
    float airToN1 = 0.0f;
    float airToN2 = 0.0f;
    float n1Response = 0.0f;
    float n2Response = 0.0f;
    float thrustPerHp = 0.0f;
    float torquePerHp = 0.0f;
    float crossSpeedLow = 0.0f;
    float crossSpeedScale = 0.0f;
    float crossLossN1 = 0.0f;
    float crossLossN2 = 0.0f;
    float ignitionDelay = 0.0f;
    CTable* oilPressureTable = nullptr;
    CTable* oilTemperatureTable = nullptr;
    CTable* airVsSpeed = nullptr;
    CTable* airVsDensity = nullptr;
    CTable* n1Drag = nullptr;
    CTable* n2Drag = nullptr;
    CTable* n1DragDensity = nullptr;
    CTable* n2DragDensity = nullptr;
    CTable* n1AirFactor = nullptr;
    CTable* n2AirFactor = nullptr;
    // May be null; the model then steps without it. Anyone who deletes the table must also clear
    // this pointer.
    CTable* fuelPowerFactor = nullptr;
    CTable* coolingTable = nullptr;
    CTable* thermalTable = nullptr;
    CTable* fanThrustTable = nullptr;
    CTable* afterburnerThrustTable = nullptr;
    CTable* afterburnerEgtTable = nullptr;
    CTable* afterburnerFuelTable = nullptr;
    float n1DragPower = 0.0f;
    float n2DragPower = 0.0f;
    float n1AirStep = 1.0f;
    float n2AirStep = 1.0f;
    float powerToN1 = 0.0f;
    float powerToN2 = 0.0f;
    float warming = 0.0f;
    float cooling = 0.0f;
    float inletSpeed = 0.0f;
    float crossSpeed = 0.0f;
    float coldAirPower = 0.0f;

    // The cap on itt. Through getItt it reads as 2292 - 459.67 = 1832.33 deg F.
    static constexpr float kMaxItt = 2292.0f;  // deg R
};

// Two things set this model apart for its callers: the fuelFlow field holds pounds per hour
// instead of per second, and surgeCounter is static, so one engine's use of it moves the surge of
// all the others.
class CJet_B_Engine : public CEngine {
public:
    CJet_B_Engine();
    ~CJet_B_Engine() override;

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CEngine* clone() const override;
    void prepare() override;
    void updateModel() override;
    void postUpdate() override;
    void printDebugInfo(CDebugTextTarget& display) override;
    // A negative N1 counts as 0, so the factor never drops under 1. N1 of 100 gives 100 * 0.05 + 1
    // = 6.
    double getSpoolFactor() const override { return (n1Speed > 0.0f ? n1Speed : 0.0f) * 0.05 + 1.0; }
    int getApr() const override { return governorEngaged; }
    void setApr(int v) override { setGovernorEngaged(v != 0 ? 1 : 0); }
    // Takes lbm/s and stores lbm/h, so 0.5 is kept as 1800. Code that reads the fuelFlow field
    // itself must divide by 3600, as getFuelFlow does, before passing it on.
    void setFuelFlow(double v) override { fuelFlow = static_cast<float>(v * 3600.0); }
    double getFuelFlow() const override { return fuelFlow / 3600.0; }
    void setIdle(double x) override;
    double getIdle() const override { return idleLever; }
    double getEgt() const override { return egt - 459.67; }
    void setEgt(double v) override { egt = static_cast<float>(v + 459.67); }
    double getItt() const override { return itt - 459.67; }
    void setItt(double v) override { itt = static_cast<float>(v + 459.67); }
    double getN1() const override { return n1Speed; }
    void setN1(double v) override { n1Speed = static_cast<float>(v); }
    double getN2() const override { return n2Speed; }
    void setN2(double v) override { n2Speed = static_cast<float>(v); }
    double getNp() const override { return np; }
    void setNp(double v) override { np = static_cast<float>(v); }
    double getEpr() const override { return epr; }
    void setEpr(double v) override { epr = static_cast<float>(v); }
    // Returns the number of the current throttle range as a float, not a propeller speed;
    // setPropRpm takes the same number back.
    float getPropRpm() const override { return static_cast<float>(throttleRange); }
    void setPropRpm(float mode) override { throttleRange = truncSaturatedInt(mode); }
    void updateDamage() override;
    bool getRpmFraction(float& out) const override;
    void consumeFuel() override;
    void quickStart() override;
    void copyFrom(const CEngine& other) override;

    // The throttle the fuel governor sees: the pilot's, or a surging one while worn or tested.
    float governingThrottle();
    // The surge counter every engine of this class shares; tests put it back.
    static int surgeCounter;

    float itt = 0.0f;
    float egt = 0.0f;
    float n1Speed = 0.0f;
    float n2Speed = 0.0f;
    float np = 0.0f;
    // Proportional to thrust in the tests and 0 without any, so it does not rest at 1 as a true
    // pressure ratio would.
    float epr = 0.0f;
    float rpmStep = 0.0f;
    // Left at 0 when the description does not give it. The tests then expect the propeller shaft
    // to stay at 0 rpm even while the engine makes power.
    float overspeedRpm = 0.0f;
    float afterburnerCommand = 0.0f;
    float afterburnerThrust = 0.0f;
    float fanThrust = 0.0f;
    std::int32_t combustion = 0;
    std::int32_t fuelOn = 0;
    std::int32_t cutoff = 0;
    float idleLever = 0.0f;
    float cutoffThreshold = 0.0f;
    float highIdleThreshold = 0.0f;
    float inductionFactor = 0.0f;
    float ignitionAirFactor = 0.0f;
    // N2 in percent, like n2Speed. The engine does not light on its starter until N2 has passed
    // it.
    float ignitionN2 = 0.0f;
    float thrustPerHp = 0.0f;
    float torquePerHp = 0.0f;
    float eprPerThrust = 0.0f;
    float starterAirflow = 0.0f;
    float spare = 0.0f;
    float n1Rate = 0.0f;
    float n2Rate = 0.0f;
    float airflowRate = 0.0f;
    float egtRatio = 0.0f;
    CTable* oilPressureTable = nullptr;
    CTable* oilTemperatureTable = nullptr;
    CTable* airflowVsVelocity = nullptr;
    CTable* airflowVsDensity = nullptr;
    CTable* airflowVsFuelflow = nullptr;
    CTable* n1VsAirflow = nullptr;
    CTable* n2VsAirflow = nullptr;
    CTable* ittVsFuelflow = nullptr;
    CTable* ittVsRatio = nullptr;
    CTable* powerVsAirflow = nullptr;
    CTable* powerVsTemperature = nullptr;
    CTable* fanThrustTable = nullptr;
    CTable* afterburnerThrustTable = nullptr;
    CTable* afterburnerEgtTable = nullptr;
    CTable* afterburnerFuelTable = nullptr;
    CTable* betaTorqueTable = nullptr;
    CTable* ittDamageTable = nullptr;
    CTable* n2DamageTable = nullptr;
    CTable* oilDamageTable = nullptr;
    float egtOverAmbient = 0.0f;
    float inletSpeed = 0.0f;
    float crossSpeed = 0.0f;
};
