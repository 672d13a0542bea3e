/*
 * Simulates a piston engine with an optional propeller in fixed steps, going from air and fuel
 * flow through combustion and torque to rpm, temperatures, pressures and the forces on the
 * vehicle. A description fills the scales and lookup tables through handleTag, and prepare must
 * then run to derive the air flow limits, boost and starting temperatures that updateModel reads.
 * Within a step the order matters: the fuel/air ratio feeds stepCombustion, which sets the
 * indicated torque and ignitionOn, and those decide rpm, heating and status. The propeller is
 * stepped last with the new rpm, and its torque loads the engine in the following step. Wear is
 * charged separately in updateDamage from the temperatures, rpm and oil pressure that the step
 * left behind.
 */
#include "core/math/minmax.h"
#include "core/propulsion/pistonengine.h"

#include <cmath>
#include <new>

#include "core/base/stream.h"
#include "core/math/filters.h"
#include "core/math/simutil.h"
#include "core/propulsion/propeller.h"
#include "core/sim/damage.h"
#include "support/tag.h"

namespace {

constexpr double kInHgPerPsf = 0.01414;
constexpr double kPsfPerInHg = 70.7214;

// Pairs the tag found in the stream with the name handed to readTable.
struct STableTag {
    const char* tag;
    const char* name;
};
// In the order of the engine's table fields.
constexpr STableTag kTables[13] = {
    {"cbtb", "combustionTable"}, {"fttb", "frictionPowerTable"}, {"egtm", "egtMixTable"},    {"chtm", "chtMixTable"},
    {"egtr", "egtRPMTable"},     {"chtr", "chtRPMTable"},        {"egta", "egtAOATable"},    {"chta", "chtAOATable"},
    {"hpaf", "bhpAirflowTable"}, {"oilp", "oilPressureTable"},   {"dCht", "tableChtDamage"}, {"dRpm", "tableRpmDamage"},
    {"dOil", "tableOilDamage"}};

double clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }
// A table that the description leaves out contributes zero, so callers need no null test.
double lookupOr0(CTable* t, double x) { return t ? t->lookup(x) : 0.0; }

}  // namespace

// Shared by all piston engines: each one that runs rough moves it on, so the misfire pattern of
// one depends on the others.
int CPlaneEngine::roughCounter = 0;

// tableSlots holds the addresses of this object's own table fields, in the same order as kTables.
// A new table must take the same index in both lists, or its tag would fill the wrong field.
CPlaneEngine::CPlaneEngine()
    : CEngine("engP"), tableSlots{&combustionTable, &frictionPowerTable, &egtMixTable,    &chtMixTable,
                                  &egtRPMTable,     &chtRPMTable,        &egtAOATable,    &chtAOATable,
                                  &bhpAirflowTable, &oilPressureTable,   &tableChtDamage, &tableRpmDamage,
                                  &tableOilDamage} {
    // Rpm gained per second for each unit of net torque: a surplus of 20 over a step of 0.05 adds
    // 10 rpm.
    pxl = 10.0f;
}

// The engine owns its tables; slots never filled are null, which delete accepts.
CPlaneEngine::~CPlaneEngine() {
    for (CTable** slot : tableSlots) delete *slot;
}

// Table tags are tried first, then the scalar ones; what is left goes to the base class.
int CPlaneEngine::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    for (int i = 0; i < 13; ++i) {
        if (tag == makeTag(kTables[i].tag)) {
            readTable(*tableSlots[i], stream, kTables[i].name);
            return kHandled;
        }
    }
    switch (tag) {
        case makeTag("ffsc"):
            stream.readFloat(fullFuelFlow);
            // Flows are written per hour and held per second: 36 becomes 0.01.
            fullFuelFlow *= 1.0f / 3600.0f;
            return kHandled;
        case makeTag("idle"):
            stream.readFloat(idleFuelFlow);
            idleFuelFlow *= 1.0f / 3600.0f;
            return kHandled;
        case makeTag("egts"):
            stream.readFloat(egtScale);
            return kHandled;
        case makeTag("chts"):
            stream.readFloat(chtScale);
            return kHandled;
        case makeTag("bost"):
            // A boost altitude other than zero is what makes prepare and updateModel treat the
            // engine as boosted.
            stream.readFloat(boostAltitude);
            stream.readFloat(boostPressure);
            return kHandled;
        default:
            return CEngine::handleTag(tagText, stream);
    }
}

// Returns null when memory runs out; otherwise the caller owns the copy.
CEngine* CPlaneEngine::clone() const {
    auto* copy = new (std::nothrow) CPlaneEngine;
    if (copy) copy->copyFrom(*this);
    return copy;
}

void CPlaneEngine::copyFrom(const CEngine& otherBase) {
    // Without this test a self-copy would delete each table and then try to clone it.
    if (&otherBase == this) return;
    CEngine::copyFrom(otherBase);
    // An engine of another type hands over its base part only.
    const auto* other = dynamic_cast<const CPlaneEngine*>(&otherBase);
    if (!other) return;
    mixture = other->mixture;
    combustion = other->combustion;
    maxAirFlow = other->maxAirFlow;
    idleAirFlow = other->idleAirFlow;
    indicatedTorque = other->indicatedTorque;
    fullFuelFlow = other->fullFuelFlow;
    idleFuelFlow = other->idleFuelFlow;
    // Tables are cloned rather than shared, since both engines delete their own.
    for (int i = 0; i < 13; ++i) {
        delete *tableSlots[i];
        *tableSlots[i] = *other->tableSlots[i] ? (*other->tableSlots[i])->clone() : nullptr;
    }
    egtScale = other->egtScale;
    chtScale = other->chtScale;
    egt = other->egt;
    cht = other->cht;
    manifoldPressure = other->manifoldPressure;
    carbHeat = other->carbHeat;
    carbHeatLoss = other->carbHeatLoss;
    prime = other->prime;
    air = other->air;
    boostAltitude = other->boostAltitude;
    boostPressure = other->boostPressure;
    boostFactor = other->boostFactor;
}

void CPlaneEngine::prepare() {
    CEngine::prepare();
    // Works back from the boost pressure at the boost altitude to the surface conditions that
    // produce it, so that the engine's own air has that pressure there.
    if (boostAltitude != 0.0f) {
        air.setAltitude(boostAltitude);
        const float tF = static_cast<float>(air.getTemperature() - 459.67);
        const double t0 = seaLevelTemperature(tF, boostAltitude);
        const double p0 = seaLevelPressure(boostPressure, tF, boostAltitude) * kPsfPerInHg;
        air.setStandardDay(0);
        air.setSurfaceConditions(t0 + 459.67, p0);
        // Boost relative to 2116.2 psf: 40 inHg gives 40 * 70.7214 / 2116.2 = 1.337. It scales the
        // fuel flow to match the denser air.
        boostFactor = static_cast<float>(boostPressure * kPsfPerInHg / 2116.2);
        air.setAltitude(boostAltitude);
    } else {
        boostFactor = 1.0f;
    }
    if (propeller) {
        propeller->spin = propellerSpin;
        propeller->name = propellerPartName;
        propeller->bindModelManager(vehicle ? vehicle->getModelManager() : nullptr);
        propeller->prepare();
    }
    // Tables already prepared are skipped, so prepare can run again.
    for (CTable** slot : tableSlots)
        if (*slot && !(*slot)->isPrepared()) (*slot)->prepare();
    // The air limits follow from the fuel limits at 15 parts of air to one of fuel.
    maxAirFlow = fullFuelFlow * 15.0f;
    idleAirFlow = idleFuelFlow * 15.0f;
    const bool animated = vehicle && vehicle->isAnimated();
    // Exactly zero oil temperature counts as not yet set. Any other value is kept, so preparing
    // again does not cool a warm engine, unless the vehicle is animated.
    if (animated || oilTemperature == 0.0f) {
        const float t = animated ? 58.9963193f : static_cast<float>(getAirTemperature() - 459.67);
        oilTemperature = cht = egt = t;
    }
}

// The table gives friction as power, with negative values taken as zero. Dividing by rpm turns it
// into torque; at 1 rpm and below the division is left out so that the result cannot blow up near
// standstill.
double CPlaneEngine::frictionTorque(double r) {
    if (!frictionPowerTable) return 0.0;
    const double h = maxOf(frictionPowerTable->lookup(r), 0.0);
    return r > 1.0 ? h * kHpTorque / r : h * kHpTorque;
}

double CPlaneEngine::getBrakePower() { return (indicatedTorque - frictionTorque(rpm)) * rpm / kHpTorque; }

// Finds the combustion factor for this step and the indicated torque from it. Inside, a negative
// factor marks rough running; it is resolved to a misfire or to its magnitude before the torque is
// computed.
void CPlaneEngine::stepCombustion(float dt) {
    const double f = fuelAirRatio;
    if (igniters == 0) {
        combustion = 0.0f;
    } else {
        double c = 0.0;
        if (combustionTable) {
            c = combustionTable->lookup(f);
        } else if (f > 0.0) {
            // Here a is the air/fuel ratio. At 15 the curve gives 0.998, smooth; at 22 it gives
            // 0.818 but negated, so the engine runs rough; above 30 it does not burn.
            const double a = 1.0 / f;
            if (!(a < 0.01 || a > 30.0)) {
                const double curve = 0.0885 * a + 0.3649 - 0.0030856 * a * a;
                const double v = minOf(maxOf(curve, 0.0), 1.0);
                c = (a < 5.0 || a > 20.0) ? -v : v;
            }
        }
        combustion = static_cast<float>(c);

        // Level 0 leaves the mixture's result alone, 1 kills combustion, and 2 to 6 cause
        // misfires. Wear takes precedence over a test mode, and that over negative g.
        int level = 0;
        int period = 8;
        if (wear.isWornOut()) {
            level = truncSaturatedInt(wear.lifeFraction() * 5.0 + 1.0);
        } else if (testMode != 0) {
            level = testMode;
            // Mode 86 fails the engine gradually as testValue1 counts down from testValue2: 30
            // left of 60 gives 3.5, so level 3, and at the end level 1 stays.
            if (testMode == 86) {
                level = truncSaturatedInt(testValue1 / testValue2 * 5.0f + 1.0f);
                testValue1 -= dt;
                if (testValue1 < 0.0f) {
                    testValue1 = 0.0f;
                    level = 1;
                }
            }
        } else if (negativeGRate > 0.0f) {
            // The load factor is limited to -1..1 and followed at a limited rate, so a brief
            // push-over does little while a sustained one starves the engine in stages: a filter
            // at -0.6 gives level 3. Without a vehicle, 1 g is assumed.
            double n = vehicle ? vehicle->getNormalLoadFactor() : 1.0;
            n = n < -1.0 ? -1.0 : (n > 1.0 ? 1.0 : n);
            rateLimit(static_cast<float>(n), negativeGRate, &negativeGFilter, dt);
            if (negativeGFilter < -0.95f)
                level = 1;
            else if (negativeGFilter < -0.75f)
                level = 2;
            else if (negativeGFilter < -0.5f)
                level = 3;
            else if (negativeGFilter < -0.25f)
                level = 4;
            else if (negativeGFilter < 0.0f)
                level = 5;
        }
        // A shorter period means more frequent misfires.
        switch (level) {
            case 1:
                combustion = 0.0f;
                break;
            case 2:
                combustion = -0.5f;
                period = 4;
                break;
            case 3:
                combustion = -0.75f;
                period = 8;
                break;
            case 4:
                combustion = -combustion;
                period = 16;
                break;
            case 5:
            case 6:
                combustion = -combustion;
                period = 32;
                break;
            default:
                break;
        }
        // Counter and rpm together make a cheap irregular sequence. With period 8, a counter of 40
        // at 2000 rpm gives 204000, a multiple of 8, so this step misfires; at 2000.5 rpm 204050
        // leaves 2 and it fires.
        if (combustion < 0.0f) {
            if (--roughCounter < 0) roughCounter = 100;
            const auto k = truncSaturated((roughCounter + static_cast<double>(rpm)) * 100.0);
            combustion = k % period == 0 ? 0.0f : -combustion;
        }
        // Unless both low igniter bits are on, a tenth of the power is lost.
        if ((igniters & 3) != 3) combustion *= 0.9f;
    }
    // An engine that does not fire is dragged down by half its rpm, levelling off at 150: 200 rpm
    // gives -100. The drag vanishes at rest, and the 100 rpm limit keeps the division by rpm below
    // from running away.
    if (combustion == 0.0f || rpm < 100.0f) {
        ignitionOn = 0;
        indicatedTorque = static_cast<float>(maxOf(-static_cast<double>(rpm), -300.0) * 0.5);
    } else {
        // With the starter engaged, the engine counts as lit only from idle rpm up.
        if (!starterOn || rpm >= idleRpm) ignitionOn = 1;
        const double g = fuelGradeFactor(true, 0.0);
        indicatedTorque = static_cast<float>(lookupOr0(bhpAirflowTable, airFlow) * g * kHpTorque / rpm * combustion);
    }
}

double CPlaneEngine::mixturePart(CTable* table, float scale, bool cylinderHead) const {
    const double f = fuelAirRatio;
    if (table) return table->lookup(f) * scale;
    if (f > 0.1 || f < 0.05) return 0.0;
    double x = 0.0;
    if (cylinderHead)
        x = f >= 0.060606062 ? 1.0989 - 18.1319 * f : 125.4 * f - 7.6;
    else
        x = f >= 0.05882353 ? 1.4286 - 24.29 * f : 53.83 * f - 3.167;
    return minOf(x, 0.0) * scale;
}

void CPlaneEngine::updateModel() {
    const float T = timeStep;
    // Rebuilt from zero each step; propeller, cowl and engine-out parts are added below.
    force = moment = SVector{};

    if (boostAltitude != 0.0f) {
        // Below the boost altitude the engine breathes air as at that altitude; above it, boost
        // falls off with the climb. With 8000 set, flying at 3000 uses 8000 and flying at 12000
        // uses 12000.
        air.setAltitude(maxOf(static_cast<double>(boostAltitude), vehicle ? vehicle->getAltitude() : 0.0));
    } else if (vehicle && vehicle->getAir()) {
        air = *vehicle->getAir();
    }

    if (starterOn && (rpm < (starterRpm + idleRpm) * 0.5f || !ignitionOn)) lagFilter(starterRpm, 1.0f, &rpm, T);

    const float q = idleAirFlow + (maxAirFlow - idleAirFlow) * throttle;
    airFlow = static_cast<float>((air.getDensity() / 0.002377 - carbHeatLoss * carbHeat) * q);
    if (hasFuel() && rpm > 0.0f) {
        // Fuel follows the throttle demand q, not the thinned air flow, so the mixture grows
        // richer with height. Unboosted at full mixture and above idle, air/fuel is 11 at
        // sea-level density and 7.7 at 0.7 of it, without carburettor heat.
        fuelFlow = static_cast<float>(q * boostFactor * minOf(rpm / idleRpm, 1.0f) / 11.0);
        // Prime lets fuel through with the mixture lever at zero, so a primed engine can fire.
        if (!(mixture == 0.0f && prime > 0.0f)) fuelFlow *= mixture;
    } else {
        fuelFlow = 0.0f;
    }
    // No air through a closed throttle without an idle flow: no mixture rather than 0/0.
    fuelAirRatio = airFlow > 0.0f ? fuelFlow / airFlow : 0.0f;
    float primeRate = 0.1f;
    if (rpm < 1.0f)
        primeRate = 1.0f / 120.0f;
    else if (fuelAirRatio > 0.05f && !ignitionOn)
        primeRate = 1.0f / 30.0f;
    rateLimit(0.0f, primeRate, &prime, T);

    stepCombustion(T);

    // This is the propeller's torque from the previous step, as the propeller is updated further
    // down.
    const double load = propeller ? propeller->torque : 0.0;
    torque = static_cast<float>(indicatedTorque - frictionTorque(rpm) - load);
    // While the starter is engaged it alone sets rpm, through the filter above.
    if (!starterOn) rpm += torque * pxl * T;
    if (rpm < 0.0f) rpm = 0.0f;

    const float tAir = static_cast<float>(getAirTemperature() - 459.67);
    const double speed = vehicle ? vehicle->getSpeed() : 0.0;
    const double cool = clamp01(speed / 50.67);
    const double cowlTerm = cool * cowl * cowlCooling;
    const double aoa = propeller ? propeller->bladeAngleOfAttack : 0.0;
    if (ignitionOn) {
        // Exhaust and cylinder head targets are sums of propeller, mixture and rpm terms less cowl
        // cooling, and do not go below the outside air.
        const double egtTarget =
            maxOf(static_cast<double>(tAir), lookupOr0(egtAOATable, aoa) + mixturePart(egtMixTable, egtScale, false) +
                                lookupOr0(egtRPMTable, rpm) - cowlTerm);
        const double chtTarget =
            maxOf(static_cast<double>(tAir), lookupOr0(chtAOATable, aoa) + mixturePart(chtMixTable, chtScale, true) +
                                lookupOr0(chtRPMTable, rpm) - cowlTerm);
        lagFilter(static_cast<float>(egtTarget), 5.0f, &egt, T);
        lagFilter(static_cast<float>(chtTarget), 5.0f, &cht, T);
    } else {
        lagFilter(static_cast<float>(tAir - cowlTerm), 0.1f, &egt, T);
        lagFilter(static_cast<float>(tAir - cowlTerm), 0.1f, &cht, T);
    }
    // A closed throttle shows 15 inHg and an open one the full pressure of the engine's air, boost
    // included: 29.92 at half throttle gives 22.46. Below 100 rpm the gauge shows the outside air.
    manifoldPressure = rpm > 100.0f ? static_cast<float>((air.getPressure() * kInHgPerPsf - 15.0) * throttle + 15.0)
                                    : static_cast<float>(getAirPressure() * kInHgPerPsf);
    // Oil is cooled by propeller wash or forward speed, whichever is greater. Idling at 600 and
    // turning 1050 rpm while parked gives half cooling and a target of 400, capped at the cylinder
    // head temperature.
    const double r = maxOf((rpm - idleRpm) / (1500.0 - idleRpm), 0.0);
    const double w = maxOf(50.67 * r, vehicle ? vehicle->getForwardSpeed() : 0.0);
    const double cool2 = clamp01(w / 50.67);
    const double oilTarget = minOf((1.0 - cool2) * 400.0 + 200.0, static_cast<double>(cht));
    rateLimit(static_cast<float>(oilTarget), 0.1f, &oilTemperature, T);
    if (oilTemperature < tAir) oilTemperature = tAir;
    double pressureTarget = lookupOr0(oilPressureTable, rpm);
    float pressureRate = 0.1f;
    // Negative g takes the oil away from the pump, so pressure heads for zero with a stronger
    // filter setting.
    if (negativeGFilter < 0.0f) {
        pressureTarget = 0.0;
        pressureRate = 1.0f;
    }
    if (oilTemperature < 100.0f) pressureTarget -= 10.0;
    if (pressureTarget < 0.0) pressureTarget = 0.0;
    lagFilter(static_cast<float>(pressureTarget), pressureRate, &oilPressure, T);

    // Status is derived from the state above; ignition outranks the starter, so a lit engine reads
    // as running even with the starter still engaged.
    if (ignitionOn)
        status = RUNNING;
    else if (starterOn)
        status = STARTING;
    else if (rpm > 1.0f)
        status = STOPPING;
    else
        status = OFF;

    if (propeller) {
        propeller->stepTime = T;
        propeller->rpm = rpm;
        propeller->density = getAirDensity();
        propeller->airspeed = getPointVelocity();
        propeller->update();
        force = force + propeller->thrustVector;
        // Thrust acts at the engine's position, so it also adds a moment about the origin of body
        // axes.
        moment = moment + crossProduct(bodyPosition, propeller->thrustVector) + propeller->torqueVector;
    }
    if (cowlDrag > 0.0f) {
        // cowlDrag acts as the drag area with the cowl at 1; the force points along negative z.
        const double d = 0.5 * getAirDensity() * speed * speed * cowl * cowlDrag;
        const SVector drag{0.0, 0.0, -d};
        force = force + drag;
        moment = moment + crossProduct(bodyPosition, drag);
    }
    consumeFuel();
    SVector f, m;
    if (getEngineOutDrag(f, m)) {
        force = force + f;
        moment = moment + m;
    }
    // f and m are used only when the call reports drag, and are reused here.
    if (getWindmillDrag(f, m)) {
        force = force + f;
        moment = moment + m;
    }
}

void CPlaneEngine::postUpdate() {
    CEngine::postUpdate();
    if (!propeller) return;
    // For an animated vehicle the step time comes from the vehicle and the status from rpm alone.
    if (vehicle && vehicle->isAnimated()) {
        timeStep = static_cast<float>(vehicle->getStepTime());
        status = rpm > 0.0f ? RUNNING : OFF;
    }
    propeller->stepTime = timeStep;
    propeller->rpm = rpm;
    propeller->animate(timeStep);
}

// Base wear accrues only while running, but the table wear also applies to a stopped engine. The
// tables give life seconds used per second: 3 over a step of 0.05 consumes 0.15.
void CPlaneEngine::updateDamage() {
    if (ignoreEngineDamage) return;
    if (status == RUNNING) CEngine::updateDamage();
    if (tableChtDamage) wear.consumeSeconds(static_cast<float>(tableChtDamage->lookup(cht) * timeStep));
    if (tableRpmDamage) wear.consumeSeconds(static_cast<float>(tableRpmDamage->lookup(rpm) * timeStep));
    if (tableOilDamage) wear.consumeSeconds(static_cast<float>(tableOilDamage->lookup(oilPressure) * timeStep));
}

// Sets a state from which the next updateModel can keep the engine running: both igniters, rpm
// above the firing limit, and prime to pass fuel even at zero mixture. Oil starts just above the
// 100 below which pressure is reduced.
void CPlaneEngine::quickStart() {
    ignitionOn = 1;
    oilTemperature = 101.0f;
    igniters |= 3;
    rpm = maxRpm;
    prime = 2.0f;
}

void CPlaneEngine::setIcingConditions(int v) {
    CEngine::setIcingConditions(v);
    if (propeller) propeller->icingConditions = v;
}

// Adds to the prime still left, which updateModel drains; with no fuel, nothing is added.
void CPlaneEngine::setPrime(float amount) {
    if (hasFuel()) prime += amount;
}

// Without a propeller, this and the next three report zero.
double CPlaneEngine::getReverseThrustLimit() const { return propeller ? propeller->reverseThrustLimit() : 0.0; }
double CPlaneEngine::getThrust() const { return propeller ? static_cast<float>(propeller->thrust) : 0.0f; }
double CPlaneEngine::getTorque() const { return propeller ? static_cast<float>(propeller->torque) : 0.0f; }
int CPlaneEngine::getFeather() const { return propeller ? propeller->feathered : 0; }

void CPlaneEngine::printDebugInfo(CDebugTextTarget& d) {
    debugPrintf(d, "PlaneEngine");
    printState(d);
    const double r = getAirTemperature();
    debugPrintf(d, "Air Temp: %.1fF %.1fR", r - 459.67, r);
    debugPrintf(d, "Air Density: %f", getAirDensity());
    debugPrintf(d, "Throttle: %4.2f", throttle);
    debugPrintf(d, "Mixture: %4.3f", mixture);
    // A ratio of 0.01 or less prints as 0, which avoids dividing by zero when no fuel flows.
    debugPrintf(d, "a/f: %4.1f", fuelAirRatio > 0.01f ? 1.0 / fuelAirRatio : 0.0);
    debugPrintf(d, "BHP: %4.2f", getBrakePowerFraction());
    debugPrintf(d, "RPM: %6.0f", rpm);
    debugPrintf(d, "MAP: %4.1f", manifoldPressure);
    debugPrintf(d, "EGT: %4.0f", egt);
    debugPrintf(d, "CHT: %4.0f", cht);
    debugPrintf(d, "oilT: %4.0f", oilTemperature);
    debugPrintf(d, "oilP: %4.0f", oilPressure);
    debugPrintf(d, "ff: %f", fuelFlow);
    debugPrintf(d, "af: %f", airFlow);
    // The same flow as above, here per hour and divided by 6.
    debugPrintf(d, "ff: %f", fuelFlow * 3600.0 / 6.0);
    debugPrintf(d, "prime: %.1f", prime);
    debugPrintf(d, "Starter: %d", starterOn);
    debugPrintf(d, "Igniter: %d", igniters);
    if (propeller) propeller->debugInfo(d);
}
