/*
 * Runs a turboprop frame by frame: the condition lever decides whether fuel may flow, a governor
 * sets the turbine temperature, the gas-generator cycle turns that into horsepower, and the
 * horsepower is integrated against the propeller's load to give rpm. updateModel calls these steps
 * in order, and each leaves its result in members that later ones read. The shaft step comes
 * before the propeller step, so it works with the torque left by the previous propeller step.
 * postUpdate hands the rpm to the propeller for its animation.
 */
#include "core/propulsion/turboprop.h"

#include <cmath>
#include <new>
#include <numbers>

#include "core/base/stream.h"
#include "core/math/filters.h"
#include "core/math/simutil.h"
#include "core/math/units.h"
#include "core/propulsion/propeller.h"
#include "support/tag.h"

namespace {
}

CTurbopropEngine::CTurbopropEngine() : CJetEngine("Tprp") {}

int CTurbopropEngine::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("btaP"):
            stream.readFloat(betaPowerCut);
            return kHandled;
        case makeTag("dRPM"):
            stream.readFloat(designRpmSpare);
            return kHandled;
        case makeTag("pCon"):
            stream.readFloat(powerConditioner);
            return kHandled;
        case makeTag("pcHi"):
            stream.readFloat(conditionerHigh);
            return kHandled;
        case makeTag("pcLo"):
            stream.readFloat(conditionerLow);
            return kHandled;
        default:
            return CJetEngine::handleTag(tagText, stream);
    }
}

void CTurbopropEngine::writeBody(CStream& stream) {
    CJetEngine::writeBody(stream);
    if (!stream.callerIs("levl")) return;
    stream.writeTag("pCon", "-- power conditioner --");
    stream.writeFloat(powerConditioner);
}

CEngine* CTurbopropEngine::clone() const {
    auto* copy = new (std::nothrow) CTurbopropEngine;
    if (copy) copy->copyFrom(*this);
    return copy;
}

// The base part is copied before the type check, so a source of another engine kind still goes
// through CJetEngine::copyFrom and only the turboprop fields are left out.
void CTurbopropEngine::copyFrom(const CEngine& otherBase) {
    if (&otherBase == this) return;
    CJetEngine::copyFrom(otherBase);
    const auto* o = dynamic_cast<const CTurbopropEngine*>(&otherBase);
    if (!o) return;
    n2Cycle = o->n2Cycle;
    n1Cycle = o->n1Cycle;
    shaftHorsepower = o->shaftHorsepower;
    propellerPower = o->propellerPower;
    corePower = o->corePower;
    designRpmSpare = o->designRpmSpare;
    conditionerState = o->conditionerState;
    powerConditioner = o->powerConditioner;
    conditionerLow = o->conditionerLow;
    conditionerHigh = o->conditionerHigh;
    betaPowerCut = o->betaPowerCut;
}

void CTurbopropEngine::prepare() {
    CJetEngine::prepare();  // binds and prepares the propeller
    computeDesignRatios();
}

void CTurbopropEngine::postUpdate() {
    CEngine::postUpdate();
    if (!propeller) return;
    // For an animated vehicle the run state is inferred from rpm alone: a turning shaft counts as
    // RUNNING.
    if (vehicle && vehicle->isAnimated()) {
        timeStep = static_cast<float>(vehicle->getStepTime());
        status = rpm > 0.0f ? RUNNING : OFF;
    }
    propeller->stepTime = timeStep;
    propeller->rpm = rpm;
    propeller->animate(timeStep);
}

// Gives 1 at or below idle and 2 at maxN1: with idle 60 and maximum 100, an N1 of 80 gives 20 / 40
// + 1 = 1.5. The first test keeps equal limits from dividing by zero.
double CTurbopropEngine::getSpoolFactor() const {
    if (maxN1 <= idleN1) return 1.0;
    return std::fmax(getN1() - idleN1, 0.0) / (maxN1 - idleN1) + 1.0;
}

double CTurbopropEngine::getReverseThrustLimit() const { return propeller ? propeller->reverseThrustLimit() : 0.0; }
int CTurbopropEngine::getFeather() const { return propeller ? propeller->feathered : 0; }

void CTurbopropEngine::setIcingConditions(int v) {
    icingConditions = v;
    if (propeller) propeller->icingConditions = v;
}

int CTurbopropEngine::setRunningAt(float fraction) {
    rpm = idleRpm + (maxRpm - idleRpm) * fraction;
    n1Actual = (idleN1 + (maxN1 - idleN1) * fraction) * 0.01f;
    status = fraction != 0.0f ? RUNNING : OFF;
    return status;
}

void CTurbopropEngine::quickStart() {
    ignitionOn = 1;
    igniters |= 3;
    // The lower limit itself counts as state 1 in updateConditioner, so this setting lets fuel
    // through at low idle.
    powerConditioner = conditionerLow;
    n1Actual = n2Actual = 1.0f;
    tt4 = designTt4;
}

void CTurbopropEngine::solveCycle(double m0, double t0, double p0, double tt4Now) {
    const SGasGenerator g = solveGasGenerator(m0, t0, p0, tt4Now);
    const double gc = compressorGamma, gt = turbineGamma;
    const double rc = compressorGasConstant, rt = turbineGasConstant;
    n2Cycle = static_cast<float>(g.nCompressor);
    n1Cycle = static_cast<float>(g.nPower);
    const double t9t0 = (tt4Now / t0) * designHpTurbineTemperatureRatio * currentTauTL / std::pow(g.pt9p9, (gt - 1.0) / gt);
    const double v9a0 = g.m9 * safeSqrt(gt * rt / (gc * rc) * t9t0);
    // Jet work scales with flight Mach, so at a standstill corePower is 0 and the shaft gets the
    // propeller part alone. The test guards the division by v9a0 in the pressure term, which
    // vanishes when p0p9 is 1.
    double coreWork = 0.0;
    if (v9a0 > 0.0)
        coreWork = (gc - 1.0) * m0 *
                   ((1.0 + g.f) * v9a0 - m0 + (1.0 + g.f) * (rt / rc) * t9t0 / v9a0 * (1.0 - g.p0p9) / gc);
    // The power turbine's work is its temperature drop: a ratio of 0.75 takes a quarter of the
    // entering enthalpy. Capping the ratio at 1 keeps this term from going negative.
    const double propWork = (1.0 + g.f) * designHpTurbineTemperatureRatio * g.tauLambda * (1.0 - std::fmin(currentTauTL, 1.0));
    const double toHp = g.massFlow * compressorCp * t0 * kJoule / 550.0;
    corePower = static_cast<float>(coreWork * toHp);
    propellerPower = static_cast<float>(propWork * toHp);
    shaftHorsepower = corePower + propellerPower;
}

// Both limits belong to the middle state: with limits 0.3 and 0.7, a lever at 0.3 or 0.7 gives 1,
// 0.29 gives 0 and 0.71 gives 2.
void CTurbopropEngine::updateConditioner() {
    if (powerConditioner < conditionerLow)
        conditionerState = 0;
    else if (powerConditioner > conditionerHigh)
        conditionerState = 2;
    else
        conditionerState = 1;
}

void CTurbopropEngine::updateThrottleRange() { updateTurbineThrottleRange(*this); }

void CTurbopropEngine::updateShaft() {
    double p = fuelGradeFactor(true, 0.0) * shaftHorsepower;
    // Outside range 0 the lever trims shaft power: with a cut of 400 and the lever at 0.25, 300 hp
    // come off, but the result stops at zero.
    if (throttleRange != 0) p = std::fmax(p - (1.0 - rangeLever) * betaPowerCut, 0.0);
    const double load = propeller ? propeller->torque : 0.0;
    // The load in horsepower is 2 pi Q N / 33000 with the 2 cancelled: 1000 ft-lb at 1650 rpm
    // absorb about 314 hp.
    double net = p - std::numbers::pi * load * rpm / 16500.0;
    // The extra 50 hp of drag brings an unpowered shaft to rest when the propeller load alone is
    // too small to do it.
    if ((status == OFF || status == STOPPING) && p == 0.0 && net > -50.0) net -= 50.0;
    if (!starterOn) {
        // rpm changes by net horsepower times seconds, so a surplus of 200 hp over 0.02 s adds 4
        // rpm.
        rpm += static_cast<float>(1.0 * net * timeStep);
        if (rpm < 0.0f) rpm = 0.0f;
    }
}

void CTurbopropEngine::updatePropeller() {
    if (!propeller) {
        force = moment = SVector{};
        torque = thrust = 0.0f;
        return;
    }
    stepTurbinePropeller(*this, *propeller);
    force = limitedPropellerForce(*this, *propeller);
    moment = crossProduct(bodyPosition, force) + propeller->torqueVector;
    torque = static_cast<float>(propeller->torque);
    thrust = static_cast<float>(propeller->thrust);
    addEngineOutDrags(*this, true);
}

void CTurbopropEngine::updateModel() {
    checkGroundContact();
    updateConditioner();
    updateThrottleRange();
    const bool starves = negativeGStarves();
    const bool fuelOK = hasFuel() && conditionerState != 0 && !starves;
    const bool lit = fuelOK && (igniters != 0 || ignitionOn);
    // The motoring case below spools N1 toward 0.25, past this 0.2 threshold, so a cranked engine
    // can become hot.
    const bool hot = lit && n1Actual >= 0.2f;
    updateRunState(fuelOK, hot);
    const float zero = 0.0f;
    const float T = timeStep;
    if (status == RUNNING || status == MOTORING) {
        // Only range 0 passes the lever to the temperature governor; in the other ranges the
        // governor gets 0 and the lever acts in updateShaft.
        const float lever = throttleRange == 0 ? rangeLever : 0.0f;
        const float idle = conditionerState == 2 ? highIdleN1 : idleN1;
        updateTt4Governor(lever, idle, maxN1);
    } else {
        updateTt4Governor(zero, idleN1, maxN1);
        if (status != STARTING) fuelFlow = 0.0f;
    }
    const double m0 = vehicle ? vehicle->getSpeed() / getSpeedOfSound() : 0.0;
    const double t0 = getAirTemperature();
    const double p0 = getAirPressure() / 144.0;
    // Cleared first because OFF solves no cycle, and updateShaft must not see the last frame's
    // power.
    shaftHorsepower = 0.0f;
    switch (status) {
        case OFF:
            fuelFlow = torque = thrust = 0.0f;
            n1Actual = n2Actual = 0.0f;
            break;
        case RUNNING:
            checkWornIgnition(*this);
            solveCycle(m0, t0, p0, tt4);
            n1Actual = std::fmax(n1Cycle, idleN1 * 0.01f);
            n2Actual = n2Cycle;
            break;
        case STOPPING:
            runDown();
            break;
        case STARTING:
            solveCycle(m0, t0, p0, tt4);
            lagFilter(idleN1 * 0.01f, spoolUpRate, &n1Actual, T);
            lagFilter(idleN1 * 0.01f, spoolUpRate, &n2Actual, T);
            // ignitionOn is set within one hundredth of idle because a lag filter only approaches
            // its target: with idleN1 at 60 that is above 0.59.
            if (n1Actual > idleN1 * 0.01f - 0.01f) ignitionOn = 1;
            break;
        case MOTORING:
            lagFilter(0.25f, startRate, &n1Actual, T);
            lagFilter(n1Actual, startRate, &n2Actual, T);
            solveCycle(m0, t0, p0, tt4);
            fuelFlow = 1e-8f;
            break;
        default:
            break;
    }
    updateShaft();
    updatePropeller();
    consumeFuel();
    updateOilTemperature(n2Actual);
    updateOilPressure(n1Actual);
    updateItt(hot, lit, t0);
}

void CTurbopropEngine::printDebugInfo(CDebugTextTarget& d) {
    debugPrintf(d, "Turboprop");
    CJetEngine::printDebugInfo(d);
    debugPrintf(d, "N1: %f", n1Actual);
    debugPrintf(d, "N2: %f", n2Actual);
    debugPrintf(d, "ITTF: %f", itt);
    debugPrintf(d, "ITTC: %f", (itt - 32.0) * 5.0 / 9.0);
    debugPrintf(d, "CoreCf: %f", corePower);
    debugPrintf(d, "PropCf: %f", propellerPower);
    debugPrintf(d, "SHP: %f", shaftHorsepower);
    debugPrintf(d, "Q: %f", torque);
    debugPrintf(d, "TtL: %f", currentTauTL);
    debugPrintf(d, "PtL: %f", currentPiTL);
    if (propeller) propeller->debugInfo(d);
}
