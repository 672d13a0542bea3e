// The free-turbine turboprop (Tprp): a gas-generator cycle gives shaft and core power, the
// shaft rpm integrates that against the propeller's load; alpha, beta and reverse throttle
// ranges and a condition lever (cutoff, low and high idle).
#pragma once

#include <cstdint>

#include "core/propulsion/jetengine.h"

// Keeps two sets of spool speeds: solveCycle writes n1Cycle and n2Cycle, which the accessors
// report, while updateModel lags or floors the n1Actual and n2Actual that its start logic works
// with.
class CTurbopropEngine : public CJetEngine {
public:
    CTurbopropEngine();

    // Until the first cycle solution getN1 would report 0, so the loaded running speed stands in
    // for it.
    void readFinished() override { n1Cycle = n1Actual; }
    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CEngine* clone() const override;
    void prepare() override;
    void updateModel() override;
    void postUpdate() override;
    void printDebugInfo(CDebugTextTarget& display) override;
    double getSpoolFactor() const override;
    double getReverseThrustLimit() const override;
    void setIdle(double x) override { powerConditioner = static_cast<float>(x); }
    double getIdle() const override { return powerConditioner; }
    int getFeather() const override;
    double getN1() const override { return n1Cycle * 100.0f; }
    void setN1(double v) override { n1Cycle = static_cast<float>(v * 0.01); }
    double getN2() const override { return n2Cycle * 100.0f; }
    void setN2(double v) override { n2Cycle = static_cast<float>(v * 0.01); }
    // The throttle range travels over the propeller-rpm channel; range 0 is the one in which the
    // lever governs fuel.
    float getPropRpm() const override { return static_cast<float>(throttleRange); }
    void setPropRpm(float mode) override { throttleRange = truncSaturatedInt(mode); }
    int setRunningAt(float fraction) override;
    void quickStart() override;
    void setIcingConditions(int v) override;
    double getN1Fraction() const override { return n1Cycle; }
    void copyFrom(const CEngine& other) override;

    void solveCycle(double m0, double t0, double p0, double tt4Now);
    void updatePropeller();
    void updateConditioner();
    void updateThrottleRange();
    void updateShaft();

    float n2Cycle = 0.0f;
    float n1Cycle = 0.0f;
    float shaftHorsepower = 0.0f;
    float propellerPower = 0.0f;
    float corePower = 0.0f;
    float designRpmSpare = 0.0f;
    // 0 cuts the fuel, 1 is low idle and 2 high idle. With lever and limits all at 0,
    // updateConditioner gives 1, not 0.
    std::int32_t conditionerState = 0;
    float powerConditioner = 0.0f;
    float conditionerLow = 0.0f;
    float conditionerHigh = 0.0f;
    // Horsepower taken off the shaft at rangeLever 0 when throttleRange is not 0; nothing comes
    // off at lever 1.
    float betaPowerCut = 0.0f;

protected:
    const char* designPointName() const override { return "Turboprop"; }
    void computeDesignRatios() override { prepareGasGenerator(); }
};
