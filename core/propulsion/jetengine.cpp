/*
 * Works out a jet engine's gas generator from a design point, and the state changes around it.
 * Reading a description checks that point, and prepareGasGenerator turns it into reference ratios.
 * Each step can then move tt4 by the governor, and solveGasGenerator scales the references to the
 * present air and tt4 to give air flow, fuel flow and spool speeds. prepare has to run before
 * solving, because it derives the gas constants used there. The functions at the end work on any
 * CEngine and handle throttle ranges, propeller blades, drags and worn ignition.
 */
#include "core/propulsion/jetengine.h"

#include <cmath>
#include <new>

#include "core/base/stream.h"
#include "core/base/tagmembers.h"
#include "core/math/filters.h"
#include "core/math/simutil.h"
#include "core/math/units.h"
#include "core/propulsion/propeller.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

// Drives both reading and copying, so a float added here is parsed and copied without further
// code. Floats kept out of the table need their own line in copyFrom.
constexpr STagMember<CJetEngine, float> kJetFloatTags[] = {
    {"_PcD", &CJetEngine::designPressureRatio},
    {"_PdD", &CJetEngine::designDiffuserRatio},
    {"_PbD", &CJetEngine::designBurnerRatio},
    {"_PnD", &CJetEngine::designNozzleRatio},
    {"PtHD", &CJetEngine::designHpTurbinePressureRatio},
    {"TtHD", &CJetEngine::designHpTurbineTemperatureRatio},
    {"_T0D", &CJetEngine::designAmbientTemperature},
    {"_M0D", &CJetEngine::designMach},
    {"_P0D", &CJetEngine::designAmbientPressure},
    {"Tt4D", &CJetEngine::designTt4},
    {"HprD", &CJetEngine::fuelHeatingValue},
    {"amfD", &CJetEngine::designAirFlow},
    {"maxL", &CJetEngine::maxN1},
    {"maxH", &CJetEngine::maxN1Reserve},
    {"minL", &CJetEngine::idleN1},
    {"minH", &CJetEngine::highIdleN1},
    {"govL", &CJetEngine::governorLimit},
    {"govK", &CJetEngine::governorGain},
    {"cEff", &CJetEngine::compressorEfficiency},
    {"tEff", &CJetEngine::turbineEfficiency},
    {"mEff", &CJetEngine::mechanicalEfficiency},
    {"bEff", &CJetEngine::burnerEfficiency},
    {"cSHR", &CJetEngine::compressorGamma},
    {"tSHR", &CJetEngine::turbineGamma},
    {"cshp", &CJetEngine::compressorCp},
    {"tshp", &CJetEngine::turbineCp},
    {"ruTk", &CJetEngine::spoolUpRate},
    {"rdTk", &CJetEngine::spoolDownRate},
    {"stTk", &CJetEngine::startRate},
    {"spTk", &CJetEngine::stopRate},
    {"cTt4", &CJetEngine::tt4},
};

// Ties a tag to the member pointer of its table, with the name passed on to readTable.
struct SJetTableTag {
    const char* tag;
    CTable* CJetEngine::*table;
    const char* name;
};
// Lists the tables the engine owns. Destructor, reading, copying and prepare all loop over it, so
// a table missing here would be neither loaded nor freed by them.
constexpr SJetTableTag kJetTables[] = {
    {"oilp", &CJetEngine::oilPressureTable, "oilPressureTable"},
    {"oilt", &CJetEngine::oilTemperatureTable, "oilTemperatureTable"},
    {"dItt", &CJetEngine::ittDamageTable, "ittDamageTable"},
    {"d_n2", &CJetEngine::n2DamageTable, "n2DamageTable"},
    {"dOil", &CJetEngine::oilDamageTable, "oilDamageTable"},
};

// A table left out of the description counts as 0 everywhere.
double jetLookup0(CTable* t, double x) { return t ? t->lookup(x) : 0.0; }

}  // namespace

CJetEngine::CJetEngine(const char* tag) : CEngine(tag) { contrailsEnabled = 1; }

CJetEngine::~CJetEngine() {
    for (const SJetTableTag& t : kJetTables) delete (this->*t.table);
}

int CJetEngine::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    if (readTagMember(stream, tag, *this, kJetFloatTags)) return kHandled;
    for (const SJetTableTag& t : kJetTables) {
        if (tag == makeTag(t.tag)) {
            readTable(this->*t.table, stream, t.name);
            return kHandled;
        }
    }
    switch (tag) {
        case makeTag("_n1_"):
            stream.readFloat(n1Actual);
            // The restored speed also becomes the target, so the spool does not start off chasing
            // an old one.
            n1Target = n1Actual;
            return kHandled;
        case makeTag("_n2_"):
            stream.readFloat(n2Actual);
            return kHandled;
        default:
            return CEngine::handleTag(tagText, stream);
    }
}

// The counter lets a nested call on the same engine return without checking, so the design point
// is judged once, when the outermost read has taken in every tag. Only a description (sveh) is
// checked; saved state does not carry the design point.
void CJetEngine::readFrom(CStream& stream, int callHooks) {
    ++readDepth_;
    CEngine::readFrom(stream, callHooks);
    --readDepth_;
    if (readDepth_ != 0 || !stream.callerIs("sveh")) return;
    // Completeness comes first, because computing the ratios divides by the very values it checks.
    bool sound = designPointComplete();
    if (sound) {
        computeDesignRatios();
        sound = designRatiosSound();
    }
    if (!sound) GTFO_AT("core\\simengn", 2210, "%s: incomplete design point", designPointName());
}

// Guards what the solver later divides by: 1 - designTauTL, designTauTL itself and designTauC - 1.
// The form !(v > 0) also rejects NaN, which fails every comparison, and isfinite rejects an
// overflowed ratio.
bool CJetEngine::designRatiosSound() const {
    const float positive[] = {designTauLambda, designTauR, designPiTL, compressorIsentropicEfficiency,
                              lpTurbineIsentropicEfficiency, coreCriticalRatio};
    for (float v : positive)
        if (!(v > 0.0f) || !std::isfinite(v)) return false;
    // The low-pressure turbine must take some of the work, and not more than there is.
    return designTauTL > 0.0f && designTauTL < 1.0f && designTauC > 1.0f;
}

bool CJetEngine::designPointComplete() const {
    // Each of these is a divisor or a factor of the cycle, so 0 or less in any one makes the
    // design point unusable.
    const float positive[] = {designDiffuserRatio,
                              designBurnerRatio,
                              designNozzleRatio,
                              designHpTurbinePressureRatio,
                              designHpTurbineTemperatureRatio,
                              designAmbientTemperature,
                              designAmbientPressure,
                              designTt4,
                              fuelHeatingValue,
                              designAirFlow,
                              compressorEfficiency,
                              turbineEfficiency,
                              mechanicalEfficiency,
                              burnerEfficiency,
                              compressorCp,
                              turbineCp};
    for (float v : positive)
        if (!(v > 0.0f)) return false;
    // Ratios of 1 and ideal-gas exponents of 0 leave nothing to divide by.
    return compressorGamma > 1.0f && turbineGamma > 1.0f && designPressureRatio > 1.0f && designMach >= 0.0f &&
           designHpTurbineTemperatureRatio < 1.0f;
}

void CJetEngine::writeBody(CStream& stream) {
    CEngine::writeBody(stream);
    // Saved state holds just the moving values: the two spool speeds and tt4. Everything else is
    // read again from the description.
    if (!stream.callerIs("levl")) return;
    stream.writeTag("_n1_", "-- N1 --");
    stream.writeFloat(n1Actual);
    stream.writeTag("_n2_", "-- N2 --");
    stream.writeFloat(n2Actual);
    stream.writeTag("cTt4", "-- Tt4 --");
    stream.writeFloat(tt4);
}

// Builds a plain CJetEngine with the same type tag; the caller owns it, and it is null when memory
// runs out.
CEngine* CJetEngine::clone() const {
    auto* copy = new (std::nothrow) CJetEngine(typeTag);
    if (copy) copy->copyFrom(*this);
    return copy;
}

void CJetEngine::copyFrom(const CEngine& otherBase) {
    if (&otherBase == this) return;
    CEngine::copyFrom(otherBase);
    // An engine of another kind has only the base part in common, so copying ends there and the
    // jet fields keep their values.
    const auto* o = dynamic_cast<const CJetEngine*>(&otherBase);
    if (!o) return;
    for (const auto& t : kJetFloatTags) this->*t.member = o->*t.member;
    itt = o->itt;
    cycleHeatingValue = o->cycleHeatingValue;
    compressorExponent = o->compressorExponent;
    turbineExponent = o->turbineExponent;
    compressorGasConstant = o->compressorGasConstant;
    turbineGasConstant = o->turbineGasConstant;
    designPiCH = o->designPiCH;
    designTauLambda = o->designTauLambda;
    designTauR = o->designTauR;
    designPiR = o->designPiR;
    designTauC = o->designTauC;
    designTauCH = o->designTauCH;
    designTauTL = o->designTauTL;
    designPiTL = o->designPiTL;
    designExitMach = o->designExitMach;
    coreCriticalRatio = o->coreCriticalRatio;
    compressorIsentropicEfficiency = o->compressorIsentropicEfficiency;
    lpTurbineIsentropicEfficiency = o->lpTurbineIsentropicEfficiency;
    iterationCount = o->iterationCount;
    spareCount = o->spareCount;
    currentTauTL = o->currentTauTL;
    currentPiTL = o->currentPiTL;
    exitMach = o->exitMach;
    compressorRatio = o->compressorRatio;
    tsfc = o->tsfc;
    n1Target = o->n1Target;
    n2Target = o->n2Target;
    n1Actual = o->n1Actual;
    n2Actual = o->n2Actual;
    for (const SJetTableTag& t : kJetTables) {
        // Frees the old table before taking a clone, so each engine owns its tables alone. The
        // self-check at the top keeps this from deleting the source.
        delete (this->*t.table);
        this->*t.table = o->*t.table ? (o->*t.table)->clone() : nullptr;
    }
}

// The exponent (gamma - 1) / gamma is 0.4 / 1.4 = 0.286 for gamma 1.4, and times the specific heat
// it gives the gas constant. prepareGasGenerator works from the gammas directly and so does not
// depend on this having run.
void CJetEngine::prepare() {
    CEngine::prepare();
    compressorExponent = (compressorGamma - 1.0f) / compressorGamma;
    turbineExponent = (turbineGamma - 1.0f) / turbineGamma;
    compressorGasConstant = static_cast<float>(compressorExponent * compressorCp * kJoule);
    turbineGasConstant = static_cast<float>(turbineExponent * turbineCp * kJoule);
    // Oil starts as warm as the outside air, as in an engine that has stood cold.
    oilTemperature = static_cast<float>(outsideAirF());
    for (const SJetTableTag& t : kJetTables)
        if (this->*t.table && !(this->*t.table)->isPrepared()) (this->*t.table)->prepare();
}

void CJetEngine::printDebugInfo(CDebugTextTarget& d) {
    CEngine::printDebugInfo(d);  // state line, air temperature and density
    debugPrintf(d, "Throttle: %4.2f", throttle);
    debugPrintf(d, "Tt4: %6.0f", tt4);
    // The percentage is shown as 0 when no design temperature is set, which avoids a division by
    // zero; the reciprocal of the fuel-air ratio is guarded in the same way.
    debugPrintf(d, "Tt4/Tt4D: %3d", truncSaturatedInt(designTt4 != 0.0f ? tt4 / designTt4 * 100.0 : 0.0));
    debugPrintf(d, "Thrust: %6.0f", thrust);
    debugPrintf(d, "ff: %f", fuelFlow * 3600.0);
    debugPrintf(d, "af: %f", airFlow);
    debugPrintf(d, "1/f: %f", fuelAirRatio > 0.0f ? 1.0 / fuelAirRatio : 0.0);
    debugPrintf(d, "wdc: %d", iterationCount);
    debugPrintf(d, "BEM: %d", spareCount);
    debugPrintf(d, "M9: %f", exitMach);
    debugPrintf(d, "Pc: %f", compressorRatio);
    debugPrintf(d, "TSFC: %f", tsfc);
    debugPrintf(d, "N1: %f", getN1());
    debugPrintf(d, "N2: %f", getN2());
}

double CJetEngine::getSpoolFactor() const {
    // Without a maximum speed there is nothing to scale by, and 1 is also the factor of a spool at
    // rest.
    if (maxN1 <= 0.0f) return 1.0;
    // getN1 is already percent; the sound sets read the second x100 as they always have.
    return std::fmax(getN1() * 100.0, 0.0) / maxN1 + 1.0;
}

// Takes percent and stores a fraction, so 95 becomes 0.95. Actual and target move together;
// otherwise the spool would drift back to its old target. setN2 does the same for the other spool.
void CJetEngine::setN1(double v) { n1Actual = n1Target = static_cast<float>(v * 0.01); }
void CJetEngine::setN2(double v) { n2Actual = n2Target = static_cast<float>(v * 0.01); }

// The sign tells which scale applies: at idle or above it is the share of maximum, below idle the
// negative share of idle. With idle 0.6 and maximum 1.0, a speed of 0.8 gives 0.8 and 0.3 gives
// -0.5. On false, out is left untouched.
bool CJetEngine::getRpmFraction(float& out) const {
    if (!(idleRpm > 0.0f) || !(maxRpm > 0.0f) || n2Actual < 0.0f) return false;
    out = n2Actual >= idleRpm ? n2Actual / maxRpm : -(n2Actual / idleRpm);
    return true;
}

// The mass flow a duct passes at a given Mach number, in non-dimensional form. gamma must be above
// 1, or the exponent divides by zero. For Mach 1 and gamma 1.4 the base is 1.2 and the exponent
// 2.4 / 0.8 = 3, so the divisor is 1.728. A gas constant of 0 gives 0.
double CJetEngine::massFlowParameter(double mach, double gamma, double gasConstant) {
    const double root = gasConstant != 0.0 ? safeSqrt(gamma * kGc / gasConstant) : 0.0;
    const double base = 1.0 + (gamma - 1.0) / 2.0 * mach * mach;
    return mach * root / std::pow(base, (gamma + 1.0) / (2.0 * gamma - 2.0));
}

void CJetEngine::updateTt4Governor(const float& lever, const float& idle, const float& maximum) {
    const double t = getAirTemperature();
    // An engine that is off has no flame to govern; its tt4 just follows the air.
    if (status == OFF) {
        tt4 = static_cast<float>(t);
        return;
    }
    // idle and maximum are N1 in percent, hence the factor of 100 on the fraction. With idle 60,
    // maximum 100 and lever 0.5 the command is 80; at N1 0.7 the error is 10.
    const double commanded = idle + (maximum - idle) * lever;
    double error = commanded - 100.0 * getN1Fraction();
    // Capping the error caps how fast tt4 moves: at most governorLimit x governorGain a second
    // either way.
    if (error > governorLimit) error = governorLimit;
    if (error < -governorLimit) error = -governorLimit;
    const double next = tt4 + error * governorGain * timeStep;
    // Keeps tt4 no colder than the air and no more than 500 above its design value.
    tt4 = static_cast<float>(next < t ? t : std::fmin(next, designTt4 + 500.0));
}

void CJetEngine::updateOilPressure(double x) {
    double target = jetLookup0(oilPressureTable, x);
    // A table can run below zero at its ends, but a pressure cannot, so the target stops at 0.
    if (target < 0.0) target = 0.0;
    lagFilter(static_cast<float>(target), 1.0f, &oilPressure, timeStep);
}

void CJetEngine::updateOilTemperature(double x) {
    double target = outsideAirF();
    // Oil does not cool below the outside air, whatever the table says; without a table the air is
    // the target.
    if (oilTemperatureTable) target = std::fmax(oilTemperatureTable->lookup(x), target);
    lagFilter(static_cast<float>(target), 0.1f, &oilTemperature, timeStep);
}

void CJetEngine::consumeFuel() {
    // A jet burns what it is given, lit or not.
    if (fuelTap) fuelTap->setFuelFlow(fuelFlow, timeStep);
    // The tap and the source are told separately, and either may be absent.
    if (fuelSource) fuelSource->setEngineDemand(fuelFlow);
}

// The tables give seconds of engine life used per second, so a value of 5 over a step of 0.02 uses
// 0.1 s. Wear from the fuel grade counts only while running. The table wear counts in any state,
// so an engine too hot after shutdown still ages.
void CJetEngine::updateDamage() {
    if (ignoreEngineDamage) return;
    if (isRunningNow()) wear.consumeSeconds(static_cast<float>(fuelGradeFactor(false, 1.0) * timeStep));
    if (ittDamageTable) wear.consumeSeconds(static_cast<float>(ittDamageTable->lookup(itt) * timeStep));
    if (n2DamageTable) wear.consumeSeconds(static_cast<float>(n2DamageTable->lookup(getN2()) * timeStep));
    if (oilDamageTable) wear.consumeSeconds(static_cast<float>(oilDamageTable->lookup(oilPressure) * timeStep));
}

double CJetEngine::damageFraction() const { return wear.wearFraction(); }

void CJetEngine::checkGroundContact() {
    if (!vehicle) return;
    const int contact = vehicle->getGroundContact();
    // Only the ignition is cut here; the status changes when updateRunState next sees it off.
    if (contact == 1 || contact == 4) ignitionOn = 0;
}

// The filter follows the load factor at a limited rate and has to fall below -0.95, so a short
// push is ridden out and only lasting negative g starves the engine. Clamping to -1 and 1 keeps a
// hard manoeuvre from driving it further. A rate of 0 or less turns the effect off, and without a
// vehicle the load is 1.
bool CJetEngine::negativeGStarves() {
    if (!(negativeGRate > 0.0f)) return false;
    double n = vehicle ? vehicle->getNormalLoadFactor() : 1.0;
    n = n < -1.0 ? -1.0 : (n > 1.0 ? 1.0 : n);
    rateLimit(static_cast<float>(n), negativeGRate, &negativeGFilter, timeStep);
    return negativeGFilter < -0.95f;
}

void CJetEngine::runDown() {
    fuelFlow = torque = thrust = 0.0f;
    force = moment = SVector{};
    // n1Actual is a fraction and idleN1 a percentage, hence the factor. The filter constant
    // changes from 0.3 to 0.1 once N1 is at idle or below.
    const float r = 100.0f * n1Actual <= idleN1 ? 0.1f : 0.3f;
    lagFilter(0.0f, r, &n2Actual, timeStep);
    // N2 falls towards 0 and N1 follows N2, so N2 has to be filtered first for N1 to chase this
    // step's value.
    lagFilter(n2Actual, r, &n1Actual, timeStep);
    lagFilter(static_cast<float>(kStandardTemperature), 0.3f, &tt4, timeStep);
    // The targets go down with the spools, so a relight carries on from the present speed and does
    // not jump to an old target.
    n1Target = n1Actual;
    n2Target = n2Actual;
}

// The order of the tests is the rule. A starter turning a cold engine means MOTORING, with or
// without fuel. With fuel, ignition gives RUNNING; without ignition, a hot engine on the starter
// is STARTING and a running one is STOPPING. Where none applies the status stays as it was.
void CJetEngine::updateRunState(bool fuelOK, bool hot) {
    if (starterOn && !hot) {
        status = MOTORING;
    } else if (fuelOK) {
        if (ignitionOn)
            status = RUNNING;
        else if (starterOn && hot)
            status = STARTING;
        else if (status == RUNNING)
            status = STOPPING;
    } else if (n1Actual < 0.01f) {
        status = OFF;
    } else {
        // Cutting the ignition means that returning fuel does not relight the engine by itself.
        // Below 1 % N1 the engine counts as OFF.
        ignitionOn = 0;
        status = STOPPING;
    }
}

// Subtracting 459.67 turns degrees Rankine into Fahrenheit, so a tt4 of 2000 shows as 1540.33. A
// lit engine that is not yet hot drifts towards the design value, and a cold one shows the air.
void CJetEngine::updateItt(bool hot, bool lit, double t0) {
    if (hot)
        itt = static_cast<float>(tt4 - 459.67);
    else if (lit)
        lagFilter(static_cast<float>(designTt4 - 459.67), 1.0f, &itt, timeStep);
    else
        itt = static_cast<float>(t0 - 459.67);
}

// Works the cycle once at the design point; tau names total temperature ratios and pi pressure
// ratios. At Mach 0.8 and gamma 1.4, tauRD is 1 + 0.2 x 0.64 = 1.128 and piRD is 1.128 to the
// power 3.5, about 1.52.
void CJetEngine::prepareGasGenerator() {
    const double gc = compressorGamma, gt = turbineGamma;
    const double tauLD = turbineCp * designTt4 / (compressorCp * designAmbientTemperature);
    const double tauRD = 1.0 + (gc - 1.0) / 2.0 * designMach * designMach;
    const double piRD = std::pow(tauRD, gc / (gc - 1.0));
    // compressorEfficiency is the polytropic one, applied in the exponent; etaC is the isentropic
    // one that follows from it. Pressure ratio 10 with 0.9 and gamma 1.4 gives tauCD 2.08 and etaC
    // 0.86.
    const double tauCD = std::pow(designPressureRatio, (gc - 1.0) / (gc * compressorEfficiency));
    const double etaC = (std::pow(designPressureRatio, (gc - 1.0) / gc) - 1.0) / (tauCD - 1.0);
    const double burner = burnerEfficiency * fuelHeatingValue / (compressorCp * designAmbientTemperature) - tauLD;
    // The power balance: the turbine's temperature drop has to cover the compressor's rise,
    // allowing for mechanical losses and the added fuel. Dividing by the high-pressure turbine's
    // ratio then leaves the low-pressure share.
    const double tauT =
        1.0 - tauRD * (tauCD - 1.0) / (tauLD * mechanicalEfficiency * (1.0 + (tauLD - tauRD * tauCD) / burner));
    const double tauTLD = tauT / designHpTurbineTemperatureRatio;
    const double piTLD = std::pow(tauT, 1.0 / (compressorEfficiency * (gt - 1.0) / gt)) / designHpTurbinePressureRatio;
    const double etaTL = (1.0 - tauTLD) / (1.0 - std::pow(tauTLD, 1.0 / turbineEfficiency));
    designTauLambda = static_cast<float>(tauLD);
    designTauR = static_cast<float>(tauRD);
    designPiR = static_cast<float>(piRD);
    designTauC = static_cast<float>(tauCD);
    designTauTL = static_cast<float>(tauTLD);
    designPiTL = static_cast<float>(piTLD);
    compressorIsentropicEfficiency = static_cast<float>(etaC);
    lpTurbineIsentropicEfficiency = static_cast<float>(etaTL);
    designExitMach = 1.0f;
    cycleHeatingValue = fuelHeatingValue;
    // The pressure ratio at which the core nozzle chokes, about 1.85 for gamma 1.33. The solver
    // uses it to choose between its two nozzle cases.
    coreCriticalRatio = static_cast<float>(std::pow((gt + 1.0) / 2.0, gt / (gt - 1.0)));
    // Seeds the solver with the design answer, since each solution starts from the one before.
    currentTauTL = designTauTL;
    currentPiTL = designPiTL;
}

CJetEngine::SGasGenerator CJetEngine::solveGasGenerator(double m0, double t0, double p0, double tt4Now) {
    SGasGenerator g;
    const double gc = compressorGamma, gt = turbineGamma;
    const double et = (gt - 1.0) / gt;
    g.a0 = safeSqrt(gc * compressorGasConstant * kGc * t0);
    g.tauR = 1.0 + (gc - 1.0) / 2.0 * m0 * m0;
    g.piR = std::pow(g.tauR, gc / (gc - 1.0));
    const double piD = designDiffuserRatio;
    const double tt4Ratio = (t0 > 0.0 ? tt4Now / t0 : 0.0) / (designTt4 / designAmbientTemperature);
    // The compressor's temperature rise scales with tt4 over the air temperature, both relative to
    // design. A designTauC of 2 gives 2 at design conditions and 1.5 when that ratio is half.
    g.tauC = 1.0 + (designTauC - 1.0) * (designTauR / g.tauR) * tt4Ratio;
    g.piC = std::pow(1.0 + compressorIsentropicEfficiency * (g.tauC - 1.0), gc / (gc - 1.0));
    compressorRatio = static_cast<float>(g.piC);
    g.tauLambda = turbineCp * tt4Now / (compressorCp * t0);
    // The burner cannot take heat out. Raising the ratio to the compressor's exit level makes the
    // fuel-air ratio 0 where it would turn negative.
    if (g.tauLambda < g.tauR * g.tauC) g.tauLambda = g.tauR * g.tauC;
    g.f = (g.tauLambda - g.tauR * g.tauC) / (burnerEfficiency * cycleHeatingValue / (compressorCp * t0) - g.tauLambda);
    // Air flow grows with the pressure at the turbine inlet and falls with the square root of tt4,
    // as for a choked turbine inlet.
    g.massFlow = designAirFlow * (g.piC * piD * g.piR * p0) /
                 (designPiR * designAmbientPressure * designPressureRatio * designDiffuserRatio) *
                 safeSqrt(designTt4 / tt4Now);
    const double mfpDesign = massFlowParameter(1.0, gt, turbineGasConstant);
    // Starts from the last solution, which lies close when conditions change little from step to
    // step and so takes few passes.
    double tauTL = currentTauTL, piTL = currentPiTL;
    iterationCount = 0;
    double delta = 0.0;
    do {
        tauTL = 1.0 - lpTurbineIsentropicEfficiency * (1.0 - std::pow(piTL, et));
        // The floor of 1 means that the nozzle does not run backwards, and it keeps the square
        // root for the exit Mach number from going negative.
        g.pt9p9 = std::fmax(g.piC * piTL * piD * g.piR * designHpTurbinePressureRatio * designNozzleRatio *
                                designBurnerRatio,
                            1.0);
        if (g.pt9p9 < coreCriticalRatio) {
            g.p0p9 = 1.0;
            g.m9 = safeSqrt(2.0 / (gt - 1.0) * (std::pow(g.pt9p9, et) - 1.0));
        } else {
            // Choked: the exit stays at Mach 1 and its pressure stands above the outside. A ratio
            // of 3.7 against a critical 1.85 gives p0p9 = 0.5. Below the critical ratio the jet
            // leaves at outside pressure.
            g.p0p9 = coreCriticalRatio / g.pt9p9;
            g.m9 = 1.0;
        }
        // With no exit flow the mass flow parameter is 0 and cannot be divided by, so the target
        // becomes 1.
        const double target =
            g.m9 > 0.0 ? safeSqrt(tauTL / designTauTL) * mfpDesign * designPiTL / massFlowParameter(g.m9, gt, turbineGasConstant)
                       : 1.0;
        ++iterationCount;
        delta = target - piTL;
        // Ends the loop after at most 26 passes even without agreement, since a delta of 0 meets
        // the exit test. The last estimate is then kept.
        if (iterationCount > 25) delta = 0.0;
        // Takes a tenth of the gap per pass, so 0.5 with a target of 0.6 goes to 0.51. The small
        // step damps the swing between nozzle and turbine.
        piTL += 0.1 * delta;
    } while (std::fabs(delta) > 0.0001);
    currentTauTL = static_cast<float>(tauTL);
    currentPiTL = static_cast<float>(piTL);
    exitMach = static_cast<float>(g.m9);
    // Both speeds are relative to design and come out as 1 there. The divisions hold because
    // designRatiosSound demands designTauC above 1 and designTauTL below 1.
    g.nCompressor = safeSqrt((g.tauR * t0 / (designTauR * designAmbientTemperature)) * (g.tauC - 1.0) / (designTauC - 1.0));
    g.nPower = safeSqrt((1.0 - tauTL) * (tt4Now / designTt4) / (1.0 - designTauTL));
    fuelAirRatio = static_cast<float>(g.f);
    airFlow = static_cast<float>(g.massFlow);
    fuelFlow = static_cast<float>(g.f * g.massFlow);
    return g;
}

// Sorts the lever into range 0 (alpha), 1 (beta) or 2 (reverse) and rescales it for that range.
// With the boundary at 0.3, throttle 0.65 is alpha with a lever of 0.35 / 0.7 = 0.5, and 0.15 is
// beta with 0.15 / 0.3 = 0.5.
void updateTurbineThrottleRange(CEngine& e) {
    const std::int32_t before = e.throttleRange;
    e.rangeLever = e.throttle;
    CEngineVehicle* v = e.getVehicle();
    // Above 100 over the ground beta is switched off, and nothing in this function turns it on
    // again.
    if (v && v->getHeightAboveGround() > 100.0) e.betaActive = 0;
    const bool onGround = v && v->getGroundContact() != 0;
    // Reverse needs ground contact as well as the reverser, so an engine without a vehicle cannot
    // enter it. The lever is held within 0 to 1, as the throttle may go past the boundary here.
    if (e.reverser != 0.0f && onGround) {
        e.throttleRange = 2;
        const float r = e.betaBoundary > 0.0f ? e.throttle / e.betaBoundary : 1.0f;
        e.rangeLever = r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
    } else if (e.throttle >= e.betaBoundary || e.betaActive == 0) {
        e.throttleRange = 0;
        // A boundary at full travel leaves no alpha range to divide.
        e.rangeLever = e.betaBoundary < 1.0f ? (e.throttle - e.betaBoundary) / (1.0f - e.betaBoundary) : 0.0f;
    } else {
        e.throttleRange = 1;
        e.rangeLever = e.throttle / e.betaBoundary;
    }
    if (e.throttleRange != before && e.getPropeller())
        e.betaBladeAngle = static_cast<float>(e.getPropeller()->bladeAngle);
}

void stepTurbinePropeller(CEngine& e, CPropeller& p) {
    if (e.throttleRange == 1 || e.throttleRange == 2) {
        // Beta runs from the middle angle to the high one, reverse from the same middle to the low
        // one, so the blades meet at one angle where the ranges join. With 5 and 20, a lever of
        // 0.5 gives 12.5. rangeLever must already belong to the present range.
        const float end = e.throttleRange == 1 ? e.betaHigh : e.betaLow;
        e.betaBladeAngle = e.betaMid + e.rangeLever * (end - e.betaMid);
        p.feathered = 0;
        p.bladeControl = e.betaBladeAngle;
        p.setBladeControl(true);
    }
    // The propeller keeps its own copies of these inputs, so they are refreshed before each
    // update; the blade angle above has to be in place by then too.
    p.stepTime = e.timeStep;
    p.axis = e.thrustAxis;
    p.rpm = e.rpm;
    p.density = e.getAirDensity();
    p.airspeed = e.getPointVelocity();
    p.update();
}

// A negative limit caps reverse thrust: with -500, a pull of -800 along the axis becomes -500. The
// result then lies along the thrust axis alone, so side forces drop out even when the cap is not
// reached. A limit of 0 or more returns the force unchanged.
SVector limitedPropellerForce(const CEngine& e, const CPropeller& p) {
    if (!(e.reverserLimit < 0.0f)) return p.thrustVector;
    return e.thrustAxis * std::fmax(p.thrustVector.dot(e.thrustAxis), static_cast<double>(e.reverserLimit));
}

// Adds to the force and moment already held, so call it once a step, after the engine has set its
// own. Each drag counts only when its getter returns true, and the windmill one is not asked for
// unless wanted.
void addEngineOutDrags(CEngine& e, bool windmill) {
    SVector f, m;
    if (e.getEngineOutDrag(f, m)) {
        e.force = e.force + f;
        e.moment = e.moment + m;
    }
    if (windmill && e.getWindmillDrag(f, m)) {
        e.force = e.force + f;
        e.moment = e.moment + m;
    }
}

// Above 0.99 wear the ignition is cut for certain. Short of that, a worn-out engine only runs the
// risk of a random failure at each call.
void checkWornIgnition(CEngine& e) {
    if (e.wear.wearFraction() > 0.99)
        e.ignitionOn = 0;
    else if (e.wear.isWornOut())
        e.checkRandomIgnitionFailure();
}
