// The two-spool separate-exhaust turbofan (Tfan): thrust, fuel flow and spool speeds from
// an off-design cycle solution each frame, with the start and stop states around it.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/propulsion/jetengine.h"

class CTurbofanEngine : public CJetEngine {
public:
    CTurbofanEngine();

    int handleTag(const char* tagText, CStream& stream) override;
    void writeBody(CStream& stream) override;
    CEngine* clone() const override;
    void prepare() override;
    void updateModel() override;
    void printDebugInfo(CDebugTextTarget& display) override;
    void setIdle(double x) override { fuelCutoff = x > 0.1 ? 0 : 1; }
    double getIdle() const override { return fuelCutoff ? 0.0 : 1.0; }
    int setRunningAt(float fraction) override;
    void quickStart() override;
    void copyFrom(const CEngine& other) override;
    void solveCycle(double m0, double t0, double p0, double tt4Now);
    // The share of the inlet's best total-pressure recovery kept at that flight Mach.
    static double inletRecovery(double m0) { return m0 <= 1.0 ? 1.0 : 1.0 - 0.075 * std::pow(m0 - 1.0, 1.35); }

    float designBypassRatio = 0.0f;
    float designFanRatio = 0.0f;
    float fanNozzleRatio = 0.0f;
    float fanEfficiency = 0.0f;
    float designFanTauF = 0.0f;
    float designFanNozzleMach = 0.0f;
    float fanNozzleCriticalRatio = 0.0f;
    float fanIsentropicEfficiency = 0.0f;
    float fanTauF = 0.0f;
    float bypassRatio = 0.0f;
    float fanExitMach = 0.0f;
    std::int32_t fuelCutoff = 1;
    float reverserFactor = 0.0f;
    // The nozzles the last solution took as choked.
    bool fanNozzleChoked = false;
    bool coreNozzleChoked = false;

protected:
    bool designPointComplete() const override;
    const char* designPointName() const override { return "Turbofan"; }
    void computeDesignRatios() override;
    bool designRatiosSound() const override;
};
