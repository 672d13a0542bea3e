/*
 * Models a turbofan as a fan stream and a core stream, each with its own nozzle. Design ratios are
 * worked out once in prepare, and solveCycle then scales from them to find thrust, fuel flow and
 * spool speeds at the current flight condition, so prepare has to come first. Each updateModel
 * call picks the run state, governs the turbine inlet temperature, solves the cycle where the
 * state needs it and passes on the fuel used. The fan and low-pressure turbine ratios found in one
 * solution are kept as the starting guess for the next.
 */
#include "core/propulsion/turbofan.h"

#include <cmath>
#include <new>

#include "core/base/stream.h"
#include "core/math/filters.h"
#include "core/math/simutil.h"
#include "core/math/units.h"
#include "support/tag.h"

CTurbofanEngine::CTurbofanEngine() : CJetEngine("Tfan") {}

int CTurbofanEngine::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bprD"):
            stream.readFloat(designBypassRatio);
            return kHandled;
        case makeTag("_PfD"):
            stream.readFloat(designFanRatio);
            return kHandled;
        case makeTag("PfnD"):
            stream.readFloat(fanNozzleRatio);
            return kHandled;
        case makeTag("fEff"):
            stream.readFloat(fanEfficiency);
            return kHandled;
        case makeTag("cOff"):
            stream.readInt(fuelCutoff);
            return kHandled;
        case makeTag("kRev"):
            stream.readFloat(reverserFactor);
            // The factor multiplies the force in updateModel, so it has to be negative to turn
            // thrust around. Data may give either sign: 0.4 and -0.4 both end as -0.4.
            if (reverserFactor > 0.0f) reverserFactor = -reverserFactor;
            return kHandled;
        default:
            return CJetEngine::handleTag(tagText, stream);
    }
}

// The overall pressure ratio must exceed the fan's because their quotient is the high-pressure
// compressor's ratio: 30 over 1.5 leaves 20. A fan ratio of exactly 1 is refused, since the fan
// efficiency formula would divide by zero. A bypass ratio of zero is allowed.
bool CTurbofanEngine::designPointComplete() const {
    return CJetEngine::designPointComplete() && designFanRatio > 1.0f && designPressureRatio > designFanRatio &&
           fanNozzleRatio > 0.0f && fanEfficiency > 0.0f && designBypassRatio >= 0.0f;
}

// Beyond what the base class writes, only the cutoff is stored, and only for a "levl" caller. The
// design values read by handleTag are not written here.
void CTurbofanEngine::writeBody(CStream& stream) {
    CJetEngine::writeBody(stream);
    if (!stream.callerIs("levl")) return;
    stream.writeTag("cOff", "-- cutoff --");
    stream.writeInt(fuelCutoff);
}

CEngine* CTurbofanEngine::clone() const {
    auto* copy = new (std::nothrow) CTurbofanEngine;
    if (copy) copy->copyFrom(*this);
    return copy;
}

void CTurbofanEngine::copyFrom(const CEngine& otherBase) {
    if (&otherBase == this) return;
    CJetEngine::copyFrom(otherBase);
    const auto* o = dynamic_cast<const CTurbofanEngine*>(&otherBase);
    // A source of another engine type still hands over its base data; the fan fields here then
    // keep their values.
    if (!o) return;
    designBypassRatio = o->designBypassRatio;
    designFanRatio = o->designFanRatio;
    fanNozzleRatio = o->fanNozzleRatio;
    fanEfficiency = o->fanEfficiency;
    designFanTauF = o->designFanTauF;
    designFanNozzleMach = o->designFanNozzleMach;
    fanNozzleCriticalRatio = o->fanNozzleCriticalRatio;
    fanIsentropicEfficiency = o->fanIsentropicEfficiency;
    fanTauF = o->fanTauF;
    bypassRatio = o->bypassRatio;
    fanExitMach = o->fanExitMach;
    fuelCutoff = o->fuelCutoff;
    reverserFactor = o->reverserFactor;
}

void CTurbofanEngine::prepare() {
    CJetEngine::prepare();
    computeDesignRatios();
    // solveCycle divides by this temperature, so it must not stay at zero. A value already set is
    // kept.
    if (tt4 == 0.0f) tt4 = static_cast<float>(kStandardTemperature);
}

// Checks the results of computeDesignRatios rather than its inputs. solveCycle divides by several
// of these, and a NaN fails every greater-than test. Infinity would pass such a test, hence the
// separate isfinite on the fan efficiency.
bool CTurbofanEngine::designRatiosSound() const {
    return CJetEngine::designRatiosSound() && designFanTauF > 1.0f && designTauCH > 1.0f &&
           fanIsentropicEfficiency > 0.0f && std::isfinite(fanIsentropicEfficiency) && designPiCH > 0.0f;
}

void CTurbofanEngine::computeDesignRatios() {
    const double gc = compressorGamma, gt = turbineGamma;
    const double xc = (gc - 1.0) / gc;
    designPiCH = designPressureRatio / designFanRatio;
    const double tauLD = turbineCp * designTt4 / (compressorCp * designAmbientTemperature);
    const double tauRD = 1.0 + (gc - 1.0) / 2.0 * designMach * designMach;
    // fanEfficiency is applied in the exponent, as a polytropic efficiency, and the next line
    // derives the matching isentropic one. With gamma 1.4, a ratio of 1.6 and efficiency 0.89,
    // tauFD is about 1.163 and etaF about 0.88.
    const double tauFD = std::pow(designFanRatio, xc / fanEfficiency);
    const double etaF = (std::pow(designFanRatio, xc) - 1.0) / (tauFD - 1.0);
    const double tauCD = std::pow(designPressureRatio, xc / compressorEfficiency);
    const double etaC = (std::pow(designPressureRatio, xc) - 1.0) / (tauCD - 1.0);
    const double onePlusF =
        (tauLD - tauRD * tauCD) / (burnerEfficiency * fuelHeatingValue / (compressorCp * designAmbientTemperature) - tauLD) +
        1.0;
    // Power balance: the turbine's temperature drop pays for compressing the core air plus the
    // fan's work on the bypass air. With tauRD 1, tauCD 3, bypass 5 and tauFD 1.16 the work term
    // is 2.8; divided by a denominator of 7, that leaves tauT at 0.6.
    const double tauT = 1.0 - tauRD * ((tauCD - 1.0) + designBypassRatio * (tauFD - 1.0)) /
                                  (mechanicalEfficiency * onePlusF * tauLD);
    const double tauTLD = tauT / designHpTurbineTemperatureRatio;
    const double piTLD = std::pow(tauT, 1.0 / (compressorEfficiency * (gt - 1.0) / gt)) / designHpTurbinePressureRatio;
    designTauLambda = static_cast<float>(tauLD);
    designTauR = static_cast<float>(tauRD);
    designPiR = static_cast<float>(std::pow(tauRD, gc / (gc - 1.0)));
    designFanTauF = static_cast<float>(tauFD);
    fanIsentropicEfficiency = static_cast<float>(etaF);
    designTauC = static_cast<float>(tauCD);
    compressorIsentropicEfficiency = static_cast<float>(etaC);
    designTauCH = static_cast<float>(tauCD / tauFD);
    designTauTL = static_cast<float>(tauTLD);
    designPiTL = static_cast<float>(piTLD);
    lpTurbineIsentropicEfficiency = static_cast<float>((1.0 - tauTLD) / (1.0 - std::pow(tauTLD, 1.0 / turbineEfficiency)));
    // Both nozzles are taken as sonic at the design point. The reference mass flow parameters in
    // solveCycle use Mach 1.0 for the same reason, so the two places must agree.
    designFanNozzleMach = 1.0f;
    designExitMach = 1.0f;
    cycleHeatingValue = fuelHeatingValue;
    // Total-to-static pressure ratio at which a nozzle reaches Mach 1. For gamma 1.4 it is 1.2 to
    // the power 3.5, about 1.893.
    fanNozzleCriticalRatio = static_cast<float>(std::pow((gc + 1.0) / 2.0, gc / (gc - 1.0)));
    coreCriticalRatio = static_cast<float>(std::pow((gt + 1.0) / 2.0, gt / (gt - 1.0)));
    // The first solution starts iterating from the design point.
    currentTauTL = designTauTL;
    currentPiTL = designPiTL;
    fanTauF = designFanTauF;
}

// Finds the off-design match by iteration. The inner loop adjusts piTL until the core nozzle can
// pass the turbine's flow; the outer loop repeats that whenever a nozzle is newly found choked.
// Most terms are ratios to their design values, so at the design condition they reduce to 1.
void CTurbofanEngine::solveCycle(double m0, double t0, double p0, double tt4Now) {
    const double gc = compressorGamma, gt = turbineGamma;
    const double xc = (gc - 1.0) / gc, xt = (gt - 1.0) / gt;
    const double rc = compressorGasConstant, rt = turbineGasConstant;
    const double a0 = safeSqrt(gc * rc * kGc * t0);
    const double tauR = 1.0 + (gc - 1.0) / 2.0 * m0 * m0;
    const double piR = std::pow(tauR, gc / (gc - 1.0));
    const double piD = inletRecovery(m0) * designDiffuserRatio;
    const double tauLambda = turbineCp * tt4Now / (compressorCp * t0);
    const double tauFD = designFanTauF, tauRD = designTauR, tauLD = designTauLambda;
    const double mfpFanDesign = massFlowParameter(1.0, gc, rc);
    const double mfpCoreDesign = massFlowParameter(1.0, gt, rt);

    double tauF = fanTauF, tauTL = currentTauTL, piTL = currentPiTL;
    double tauCH = 0.0, piCH = 0.0, piF = 0.0, alpha = designBypassRatio;
    double pt19p9 = 1.0, pt9p9 = 1.0, m19 = 0.01, m9 = 0.01;
    bool fanChoked = false, coreChoked = false;
    int passes = 0;
    bool newlyChoked = false;
    // The choke flags only switch on during a call. Two flags can cause at most two repeats, so
    // the limit of 5 is a backstop.
    do {
        iterationCount = 0;
        spareCount = 0;
        double delta = 0.0;
        do {
            tauCH = 1.0 + (tauLambda / tauR) / (tauLD / tauRD) * (tauFD / tauF) * (designTauCH - 1.0);
            piCH = std::pow(1.0 + compressorIsentropicEfficiency * (tauCH - 1.0), gc / (gc - 1.0));
            piF = std::pow(1.0 + fanIsentropicEfficiency * (tauF - 1.0), gc / (gc - 1.0));
            // A choked nozzle is pinned at its critical ratio. Otherwise the ratio is floored at
            // 1, so the square root below never sees a total pressure under ambient.
            pt19p9 = fanChoked ? fanNozzleCriticalRatio : std::fmax(piR * piD * piF * fanNozzleRatio, 1.0);
            if (pt19p9 > 1.0) {
                m19 = safeSqrt(2.0 / (gc - 1.0) * (std::pow(pt19p9, xc) - 1.0));
            } else {
                m19 = 0.01;
                pt19p9 = 1.0;
            }
            pt9p9 = coreChoked ? coreCriticalRatio
                               : std::fmax(piTL * designNozzleRatio * designBurnerRatio * piD * piR * piCH * piF *
                                               designHpTurbinePressureRatio,
                                           1.0);
            if (pt9p9 > 1.0) {
                m9 = safeSqrt(2.0 / (gt - 1.0) * (std::pow(pt9p9, xt) - 1.0));
            } else {
                // A small nonzero Mach number keeps the flow parameter that divides the piTL
                // target above zero. A computed ratio of 0.95, for example, is raised to 1.0 and
                // gets Mach 0.01.
                m9 = 0.01;
                pt9p9 = 1.0;
            }
            alpha = designBypassRatio * (designPiCH / piCH) *
                    safeSqrt((tauLambda / (tauR * tauF)) / (tauLD / (tauRD * tauFD))) *
                    massFlowParameter(m19, gc, rc) / mfpFanDesign;
            tauF = 1.0 + ((1.0 - tauTL) / (1.0 - designTauTL)) * ((tauLambda / tauR) / (tauLD / tauRD)) *
                             ((1.0 + designBypassRatio) / (1.0 + alpha)) * (tauFD - 1.0);
            if (tauF < 0.0) tauF = 0.0;
            tauTL = 1.0 - lpTurbineIsentropicEfficiency * (1.0 - std::pow(piTL, xt));
            double target = designPiTL;
            if (m9 > 0.0) {
                target = mfpCoreDesign * safeSqrt(tauTL / designTauTL) * designPiTL / massFlowParameter(m9, gt, rt);
                target = target < 0.0 ? 0.0 : (target > 1.0 ? 1.0 : target);
            }
            ++iterationCount;
            delta = target - piTL;
            // Iteration 26 gives up on convergence: a zero delta ends the inner loop, and setting
            // both flags leaves the checks below nothing new to find, which ends the outer loop
            // too.
            if (iterationCount > 25) {
                delta = 0.0;
                fanChoked = coreChoked = true;
            }
            // Only a tenth of the error is applied, to damp the coupled ratios. From 0.40 with a
            // target of 0.30, piTL moves to 0.39. Such small steps make a close starting guess
            // matter.
            piTL += 0.1 * delta;
        } while (std::fabs(delta) > 0.0001);
        ++passes;
        newlyChoked = false;
        if (!fanChoked && pt19p9 >= fanNozzleCriticalRatio) fanChoked = newlyChoked = true;
        if (!coreChoked && pt9p9 >= coreCriticalRatio) coreChoked = newlyChoked = true;
    } while (passes < 5 && newlyChoked);

    fanNozzleChoked = fanChoked;
    coreNozzleChoked = coreChoked;
    fanTauF = static_cast<float>(tauF);
    currentTauTL = static_cast<float>(tauTL);
    currentPiTL = static_cast<float>(piTL);
    // Scales the design airflow by bypass, compressor delivery pressure and turbine temperature.
    // With all else equal, half the ambient pressure gives half the flow, and four times the
    // design tt4 also gives half.
    const double massFlow = designAirFlow * ((1.0 + alpha) / (1.0 + designBypassRatio)) * (piR * piD * piCH * piF * p0) /
                            (designPiR * designDiffuserRatio * designPiCH * designFanRatio * designAmbientPressure) *
                            safeSqrt(designTt4 / tt4Now);
    double f = (tauLambda - tauR * tauF * tauCH) / (burnerEfficiency * cycleHeatingValue / (compressorCp * t0) - tauLambda);
    // When the turbine inlet is cooler than the air leaving the compressor, the heat balance goes
    // negative; no fuel is burned then.
    if (f < 0.0) f = 0.0;
    const double v9a0 = m9 * safeSqrt((gt * rt) / (gc * rc) * tauLambda * designHpTurbineTemperatureRatio * tauTL *
                                      (compressorCp / turbineCp) / std::pow(pt9p9, xt));
    const double v19a0 = m19 * safeSqrt(tauR * tauF / std::pow(pt19p9, xc));
    // Each stream is floored at zero, so a jet slower than the flight speed adds no drag here.
    const double core = std::fmax((1.0 + f) * v9a0 - m0, 0.0);
    const double fan = std::fmax(v19a0 - m0, 0.0);
    const double specific = a0 / ((1.0 + alpha) * kGc) * (alpha * fan + core);
    // The guard avoids dividing by zero thrust. Multiplying tsfc by thrust below gives back core
    // airflow times f: 600 of total flow at bypass 5 is 100 through the core, and f of 0.02 then
    // burns 2. With no thrust, fuel flow is zero as well.
    tsfc = static_cast<float>(specific > 0.0 ? f / (specific * (1.0 + alpha)) : 0.0);
    const double fanD = std::pow(designFanRatio, xc) - 1.0;
    const double chD = std::pow(designPiCH, xc) - 1.0;
    // Speed goes with the square root of the temperature rise, relative to design. A quarter of
    // the design rise gives 0.5, and the design point gives 1.0. N2 below follows the same rule
    // for the high-pressure compressor.
    n1Target = static_cast<float>(
        safeSqrt((std::pow(piF, xc) - 1.0) * tauR * t0 / (fanD * designAmbientTemperature * tauRD)));
    n2Target = static_cast<float>(safeSqrt((std::pow(piCH, xc) - 1.0) * tauR * tauF * t0 /
                                           (chD * tauFD * designAmbientTemperature * tauRD)));
    exitMach = static_cast<float>(m9);
    fanExitMach = static_cast<float>(m19);
    bypassRatio = static_cast<float>(alpha);
    fuelAirRatio = static_cast<float>(f);
    airFlow = static_cast<float>(massFlow);
    thrust = static_cast<float>(specific * massFlow);
    fuelFlow = thrust * tsfc;
    compressorRatio = static_cast<float>(piCH * piF);
    // Applied after fuelFlow is computed, so the grade changes thrust but not consumption.
    thrust = static_cast<float>(thrust * fuelGradeFactor(true, 0.0));
}

int CTurbofanEngine::setRunningAt(float fraction) {
    // The N1 limits are percentages and the target is a fraction: idle 60, maximum 100 and
    // fraction 0.5 give 0.8. A zero fraction still sets the idle target, although the status
    // becomes OFF.
    n1Target = (idleN1 + (maxN1 - idleN1) * fraction) * 0.01f;
    status = fraction != 0.0f ? RUNNING : OFF;
    return status;
}

// Puts the engine in a state that looks already started: ignition on, fuel assumed, and speeds far
// above the 0.2 that updateModel needs to call it hot. The status is not set here; the next
// updateModel passes these conditions to updateRunState.
void CTurbofanEngine::quickStart() {
    ignitionOn = 1;
    igniters |= 3;
    n1Actual = n2Actual = 1.0f;
    assumeFuel = 1;
    tt4 = designTt4;
}

void CTurbofanEngine::updateModel() {
    checkGroundContact();
    const bool starves = negativeGStarves();
    // The cutoff acts like an empty tank: any nonzero value denies fuel.
    const bool fuelOK = hasFuel() && fuelCutoff == 0 && !starves;
    const bool lit = fuelOK && (igniters != 0 || ignitionOn);
    const bool hot = lit && n1Actual >= 0.2f;
    updateRunState(fuelOK, hot);
    const float zero = 0.0f;
    const float T = timeStep;
    const double m0 = vehicle ? vehicle->getSpeed() / getSpeedOfSound() : 0.0;
    const double t0 = getAirTemperature();
    const double p0 = getAirPressure() / 144.0;
    switch (status) {
        case RUNNING: {
            checkWornIgnition(*this);
            updateTt4Governor(throttle, idleN1, apr ? maxN1Reserve : maxN1);
            solveCycle(m0, t0, p0, tt4);
            // Below a tenth of throttle, thrust is faded by the throttle itself: 0.05 keeps a
            // twentieth and zero keeps none.
            if (throttle < 0.1f) thrust *= throttle;
            force = thrustAxis * static_cast<double>(thrust);
            // Any reverser opening above zero applies the full factor. Only force changes, while
            // the thrust field keeps its sign; the moment is taken afterwards so that it matches
            // the reversed force.
            if (reverser > 0.0f) force = force * static_cast<double>(reverserFactor);
            moment = crossProduct(bodyPosition, force);
            n1Actual = n1Target;
            n2Actual = n2Target;
            break;
        }
        case MOTORING:
            updateTt4Governor(zero, idleN1, maxN1);
            solveCycle(m0, t0, p0, tt4);
            fuelFlow = torque = 0.0f;
            force = moment = SVector{};
            lagFilter(0.25f, 1.0f, &n2Actual, T);
            lagFilter(n2Actual, 0.8f, &n1Actual, T);
            fuelFlow = 1e-8f;
            break;
        case STARTING:
            updateTt4Governor(zero, idleN1, maxN1);
            solveCycle(m0, t0, p0, tt4);
            // solveCycle has just written a thrust, so clearing has to come after it. Its fuelFlow
            // is left in place and is drawn during the start.
            torque = thrust = 0.0f;
            force = moment = SVector{};
            lagFilter(n1Target, 0.5f, &n1Actual, T);
            lagFilter(n2Target, 0.5f, &n2Actual, T);
            // Both spools must be within 0.05 of their targets, as 0.58 is to 0.62. lit was
            // computed earlier in this call, so the ignition set here first counts in the next
            // one.
            if (std::fabs(n1Actual - n1Target) < 0.05f && std::fabs(n2Actual - n2Target) < 0.05f) ignitionOn = 1;
            break;
        default:  // OFF, STOPPING
            runDown();
            if (status == OFF) updateTt4Governor(zero, idleN1, maxN1);  // an engine off sits at ambient
            break;
    }
    updateOilTemperature(n2Actual);
    updateOilPressure(n1Actual);
    updateItt(hot, lit, t0);
    // Comes after the switch so that it draws the fuelFlow this step settled on.
    consumeFuel();
}

void CTurbofanEngine::printDebugInfo(CDebugTextTarget& d) {
    debugPrintf(d, "Turbofan");
    CJetEngine::printDebugInfo(d);
    debugPrintf(d, "bpr: %f", bypassRatio);
    debugPrintf(d, "bprD: %f", designBypassRatio);
    if (const CEngineControlLink* r = controls[CEngineControlLink::kThrustReverse])
        debugPrintf(d, "Reverser: %.0f", r->position() * 100.0);
}
