// The turbine auxiliary power unit (Tapu): the turboprop's gas generator held at a fixed
// governed speed, no thrust; fuel from a tap or from an APU fuel source subsystem.
#pragma once

#include "core/propulsion/jetengine.h"

class CAPUFuelSource;

class CTurbineAPU : public CJetEngine {
public:
    CTurbineAPU();

    CEngine* clone() const override;
    void prepare() override;
    void attachSubsystem(CSubsystem* subsystem) override;
    void updateModel() override;
    void printDebugInfo(CDebugTextTarget& display) override;
    int isApu() const override { return 1; }
    bool hasFuel() override;
    void consumeFuel() override;
    void solveCycle(double m0, double t0, double p0, double tt4Now);

    // The vehicle's APU fuel source, which attaches itself when its systems connect; not owned.
    CAPUFuelSource* apuFuelSource = nullptr;

protected:
    const char* designPointName() const override { return "APU"; }
    void computeDesignRatios() override { prepareGasGenerator(); }
};
