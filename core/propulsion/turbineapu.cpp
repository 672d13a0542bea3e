/*
 * Runs an auxiliary gas turbine at a fixed speed command and turns its cycle results into spool
 * speeds, oil readings and a fuel demand, with force and moment held at zero while it runs. Each
 * updateModel call first settles fuel and run state, then moves the speeds for that state, and
 * reports fuel use near the end. A fuel tap takes precedence over an attached APU fuel source,
 * both when asking for fuel and when drawing it.
 */
#include "core/propulsion/turbineapu.h"

#include <cmath>
#include <new>

#include "core/math/filters.h"
#include "core/math/simutil.h"
#include "core/subsystems/fuelsubsystems.h"

CTurbineAPU::CTurbineAPU() : CJetEngine("Tapu") {
    purpose = UTILITY;
    controlMode = 2;
    critical = 0;
}

CEngine* CTurbineAPU::clone() const {
    // Allocation failure gives the caller null. This class adds no copying of its own, so
    // apuFuelSource starts null in the copy until a source is attached to it.
    auto* copy = new (std::nothrow) CTurbineAPU;
    if (copy) copy->copyFrom(*this);
    return copy;
}

void CTurbineAPU::prepare() {
    CJetEngine::prepare();
    computeDesignRatios();
}

void CTurbineAPU::attachSubsystem(CSubsystem* subsystem) {
    CJetEngine::attachSubsystem(subsystem);
    // Other kinds of subsystem leave the pointer alone; a second source replaces the first.
    if (auto* source = dynamic_cast<CAPUFuelSource*>(subsystem)) apuFuelSource = source;
}

// With a tap, the grade must also appear in fuelData, unless grades are ignored or the table is
// absent or empty. With neither tap nor source the answer is true, so an unconnected APU can run.
bool CTurbineAPU::hasFuel() {
    if (fuelTap) {
        if (!fuelTap->hasFuel()) return false;
        if (ignoreFuelGrade || !fuelData || fuelData->isEmpty()) return true;
        return fuelData->findGrade(fuelTap->fuelGrade()) != nullptr;
    }
    return apuFuelSource ? apuFuelSource->hasFuel() != 0 : true;
}

void CTurbineAPU::consumeFuel() {
    if (fuelTap)
        fuelTap->setFuelFlow(fuelFlow, timeStep);
    else if (apuFuelSource)
        apuFuelSource->setApuDemand(fuelFlow);
}

void CTurbineAPU::solveCycle(double m0, double t0, double p0, double tt4Now) {
    const SGasGenerator g = solveGasGenerator(m0, t0, p0, tt4Now);
    n1Target = static_cast<float>(g.nPower);
    n2Target = static_cast<float>(g.nCompressor);
}

void CTurbineAPU::updateModel() {
    checkGroundContact();
    const bool starves = negativeGStarves();
    igniters = 1;
    const bool fuelOK = hasFuel() && !starves;
    const bool hot = fuelOK && n1Actual >= 0.2f;
    updateRunState(fuelOK, hot);
    const float zero = 0.0f;
    const float governed = 0.9f;
    const float T = timeStep;
    const double m0 = vehicle ? vehicle->getSpeed() / getSpeedOfSound() : 0.0;
    const double t0 = getAirTemperature();
    const double p0 = getAirPressure() / 144.0;
    switch (status) {
        case RUNNING:
            updateTt4Governor(governed, idleN1, maxN1);
            solveCycle(m0, t0, p0, tt4);
            force = moment = SVector{};
            n1Actual = n1Target;
            n2Actual = n2Target;
            break;
        case MOTORING:
            torque = thrust = 0.0f;
            force = moment = SVector{};
            updateTt4Governor(zero, idleN1, maxN1);
            solveCycle(m0, t0, p0, tt4);
            // N2 is filtered toward 0.25 first, because N1 then follows the N2 just computed.
            lagFilter(0.25f, 1.0f, &n2Actual, T);
            lagFilter(n2Actual, 0.8f, &n1Actual, T);
            n1Target = n1Actual;
            n2Target = n2Actual;
            fuelFlow = 1e-9f;
            break;
        case STARTING:
            torque = thrust = 0.0f;
            force = moment = SVector{};
            updateTt4Governor(zero, idleN1, maxN1);
            solveCycle(m0, t0, p0, tt4);
            lagFilter(n1Target, 0.5f, &n1Actual, T);
            lagFilter(n2Target, 0.5f, &n2Actual, T);
            // This test must precede the two assignments below, which make targets equal actuals
            // and would let it pass at once. A target of 0.60 with an actual of 0.56 passes.
            if (std::fabs(n1Actual - n1Target) < 0.05f && std::fabs(n2Actual - n2Target) < 0.05f) ignitionOn = 1;
            n1Target = n1Actual;
            n2Target = n2Actual;
            break;
        default:  // OFF, STOPPING
            runDown();
            if (status == OFF) updateTt4Governor(zero, idleN1, maxN1);  // an engine off sits at ambient
            break;
    }
    updateOilTemperature(n2Actual);
    updateOilPressure(n1Actual);
    // Converts Rankine to Fahrenheit: 1459.67 becomes 1000.
    itt = static_cast<float>(tt4 - 459.67);
    consumeFuel();
    addEngineOutDrags(*this, false);
}

void CTurbineAPU::printDebugInfo(CDebugTextTarget& d) {
    debugPrintf(d, "APU");
    CJetEngine::printDebugInfo(d);
}
