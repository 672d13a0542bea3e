/*
 * Simulates two turbine engines whose behaviour comes from lookup tables read from tagged streams.
 * Model A adds and subtracts power on each spool step by step, while model B works out an airflow
 * and lets the spools lag toward table values for it. In both, handleTag fills tables and
 * settings, prepare readies the tables and applies the idle lever, and updateModel then runs
 * governor, air, ignition, thrust, oil, fuel draw and propeller in that order. Values such as
 * spool speeds carry over between steps, so the governor and ignition work from the step before.
 * The tag lists and slot lists are paired by index.
 */
#include "core/propulsion/tablejets.h"

#include <cmath>
#include <new>

#include "core/base/stream.h"
#include "core/base/tagmembers.h"
#include "core/math/filters.h"
#include "core/math/simutil.h"
#include "core/math/units.h"
#include "core/propulsion/jetengine.h"
#include "core/propulsion/propeller.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

// Spool speeds stay within 0..1000 percent whatever the tables give.
void keepSpool(float& v) { v = v < 0.0f ? 0.0f : (v > 1000.0f ? 1000.0f : v); }

// Pairs a stream tag with the name handed to readTable. An entry's position in its list picks the
// table slot at the same position.
struct STableJetTag {
    const char* tag;
    const char* name;  // null: read without a name
};

// The order must match kTableJetASlots, as handleTag uses one index for both: "cool" is at index
// 11 and fills slot 11, coolingTable. The size check further down finds a missing entry but not
// two swapped ones.
constexpr STableJetTag kTableJetATables[] = {
    {"oilP", nullptr}, {"oilT", nullptr}, {"airV", nullptr}, {"airD", nullptr}, {"--n1", nullptr},
    {"--n2", nullptr}, {"**n1", nullptr}, {"**n2", nullptr}, {"air1", nullptr}, {"air2", nullptr},
    {"hpFF", nullptr}, {"cool", "coolTable"}, {"thrm", "thermalTable"}, {"fanT", "fanThrustTable"},
    {"ab_T", "abThrustTable"}, {"abET", "abEGTTable"}, {"abFF", "abFuelflowTable"}};

// Each entry here has a name, so model B's handleTag passes it to readTable without the null check
// model A needs. The order must match kTableJetBSlots: "af_d" at index 3 fills airflowVsDensity.
constexpr STableJetTag kTableJetBTables[] = {{"oilP", "oilPressureTable"},
                                             {"oilT", "oilTemperatureTable"},
                                             {"af_v", "tableAirflowVsVelocity"},
                                             {"af_d", "tableAirflowVsDensity"},
                                             {"afff", "tableAirflowVsFuelflow"},
                                             {"n1af", "tableN1VsAirflow"},
                                             {"n2af", "tableN2VsAirflow"},
                                             {"ittf", "tableIttVsFuelflow"},
                                             {"ittr", "tableIttVsRatio"},
                                             {"hpaf", "tablePowerVsAirflow"},
                                             {"hp_t", "tablePowerVsTemperature"},
                                             {"fanT", "tableFanThrust"},
                                             {"ab_T", "tableAfterburnerThrust"},
                                             {"ab_E", "tableAfterburnerEGT"},
                                             {"abff", "tableAfterbunerFuelflow"},
                                             {"Bbrk", "tableBetaTorque"},
                                             {"dItt", "tableIttDamage"},
                                             {"d_n2", "tableN2Damage"},
                                             {"dOil", "tableOilDamage"}};

// Serves twice: handleTag reads a matching tag into the member, and copyFrom copies each member
// listed. A float added here is both loadable and cloned, while one kept out, such as idleLever,
// needs its own line in copyFrom.
constexpr STagMember<CJet_A_Engine, float> kTableJetAFloats[] = {
    {"iITT", &CJet_A_Engine::itt},           {"iEGT", &CJet_A_Engine::egt},
    {"iABC", &CJet_A_Engine::afterburnerCommand}, {"iABT", &CJet_A_Engine::afterburnerThrust},
    {"i_FT", &CJet_A_Engine::fanThrust},     {"i_n1", &CJet_A_Engine::n1Speed},
    {"i_n2", &CJet_A_Engine::n2Speed},       {"indV", &CJet_A_Engine::inductionFactor},
    {"pAir", &CJet_A_Engine::hotAirPower},   {"pMsc", &CJet_A_Engine::accessoryLoad},
    {"pStr", &CJet_A_Engine::starterPower},  {"pIgn", &CJet_A_Engine::ignitionPower},
    {"msc1", &CJet_A_Engine::accessoryToN1}, {"msc2", &CJet_A_Engine::accessoryToN2},
    {"tpff", &CJet_A_Engine::ittPerFuel},    {"extr", &CJet_A_Engine::egtRatio},
    {"a*n1", &CJet_A_Engine::airToN1},       {"a*n2", &CJet_A_Engine::airToN2},
    {"n1XL", &CJet_A_Engine::n1Response},    {"n2XL", &CJet_A_Engine::n2Response},
    {"k__T", &CJet_A_Engine::thrustPerHp},   {"k__Q", &CJet_A_Engine::torquePerHp},
    {"pCS1", &CJet_A_Engine::crossLossN1},   {"pCS2", &CJet_A_Engine::crossLossN2},
    {"tIgn", &CJet_A_Engine::ignitionDelay}};

// Used for loading and copying like model A's list. The n1Tk, n2Tk and afTk values go to lagFilter
// as rates, whereas model A's n1XL and n2XL scale power into spool speed.
constexpr STagMember<CJet_B_Engine, float> kTableJetBFloats[] = {
    {"iITT", &CJet_B_Engine::itt},          {"iEGT", &CJet_B_Engine::egt},
    {"i_n1", &CJet_B_Engine::n1Speed},      {"i_n2", &CJet_B_Engine::n2Speed},
    {"over", &CJet_B_Engine::overspeedRpm}, {"iABC", &CJet_B_Engine::afterburnerCommand},
    {"iABT", &CJet_B_Engine::afterburnerThrust}, {"i_FT", &CJet_B_Engine::fanThrust},
    {"indV", &CJet_B_Engine::inductionFactor}, {"igaf", &CJet_B_Engine::ignitionAirFactor},
    {"igN2", &CJet_B_Engine::ignitionN2},   {"k__T", &CJet_B_Engine::thrustPerHp},
    {"k__Q", &CJet_B_Engine::torquePerHp},  {"kEPR", &CJet_B_Engine::eprPerThrust},
    {"staf", &CJet_B_Engine::starterAirflow}, {"n1Tk", &CJet_B_Engine::n1Rate},
    {"n2Tk", &CJet_B_Engine::n2Rate},       {"afTk", &CJet_B_Engine::airflowRate},
    {"extr", &CJet_B_Engine::egtRatio}};

// Holds pointers to members, not to tables, so one list works for any engine object. The
// destructor, copyFrom, prepare and handleTag all walk it, so a table left out would be neither
// loaded, copied, prepared nor freed.
CTable* CJet_A_Engine::*const kTableJetASlots[] = {
    &CJet_A_Engine::oilPressureTable, &CJet_A_Engine::oilTemperatureTable, &CJet_A_Engine::airVsSpeed,
    &CJet_A_Engine::airVsDensity,     &CJet_A_Engine::n1Drag,              &CJet_A_Engine::n2Drag,
    &CJet_A_Engine::n1DragDensity,    &CJet_A_Engine::n2DragDensity,       &CJet_A_Engine::n1AirFactor,
    &CJet_A_Engine::n2AirFactor,      &CJet_A_Engine::fuelPowerFactor,     &CJet_A_Engine::coolingTable,
    &CJet_A_Engine::thermalTable,     &CJet_A_Engine::fanThrustTable,      &CJet_A_Engine::afterburnerThrustTable,
    &CJet_A_Engine::afterburnerEgtTable, &CJet_A_Engine::afterburnerFuelTable};

CTable* CJet_B_Engine::*const kTableJetBSlots[] = {
    &CJet_B_Engine::oilPressureTable,   &CJet_B_Engine::oilTemperatureTable, &CJet_B_Engine::airflowVsVelocity,
    &CJet_B_Engine::airflowVsDensity,   &CJet_B_Engine::airflowVsFuelflow,   &CJet_B_Engine::n1VsAirflow,
    &CJet_B_Engine::n2VsAirflow,        &CJet_B_Engine::ittVsFuelflow,       &CJet_B_Engine::ittVsRatio,
    &CJet_B_Engine::powerVsAirflow,     &CJet_B_Engine::powerVsTemperature,  &CJet_B_Engine::fanThrustTable,
    &CJet_B_Engine::afterburnerThrustTable, &CJet_B_Engine::afterburnerEgtTable, &CJet_B_Engine::afterburnerFuelTable,
    &CJet_B_Engine::betaTorqueTable,    &CJet_B_Engine::ittDamageTable,      &CJet_B_Engine::n2DamageTable,
    &CJet_B_Engine::oilDamageTable};

// Stops the build when a tag is added without its slot or a slot without its tag. The loops count
// slots but index the tag list too, so unequal lengths would read past the end of one.
static_assert(sizeof(kTableJetASlots) / sizeof(kTableJetASlots[0]) == sizeof(kTableJetATables) / sizeof(kTableJetATables[0]));
static_assert(sizeof(kTableJetBSlots) / sizeof(kTableJetBSlots[0]) == sizeof(kTableJetBTables) / sizeof(kTableJetBTables[0]));

// Replaces whatever the slot held, so a tag that comes twice keeps the later table. If allocation
// fails the slot is null instead of pointing at the deleted table, and updateModel then treats the
// table as absent.
void readUnnamedTable(CTable*& table, CStream& stream) {
    delete table;
    table = new (std::nothrow) CTable;
    if (!table) {
        GTFO_AT("core\\simengn", 2640, "Engine: Unable to allocate Table ");
        return;
    }
    table->readFrom(stream, 1);
}

// Lets a missing table act as a neutral value: callers pass 1.0 where the result is a factor and
// 0.0 where it is a drag, a pressure, a temperature or a spool target.
double tableOr(CTable* t, double x, double otherwise) { return t ? t->lookup(x) : otherwise; }

// Inlet and cross speeds of the engine's point: the axial part, and the rest.
void inletSpeeds(const CEngine& e, float& inlet, float& cross, double crossFloor) {
    // Uses the velocity of the engine's own point rather than one for the whole vehicle. The split
    // below holds if inletAxis has unit length.
    const SVector v = e.getPointVelocity();
    inlet = static_cast<float>(v.dot(e.inletAxis));
    const double speed = v.length();
    // The cross part is what Pythagoras leaves of the total: a speed of 100 with 80 along the axis
    // gives sqrt(10000 - 6400) = 60. At or below the floor it is simply zero.
    cross = speed > crossFloor ? static_cast<float>(safeSqrt(speed * speed - static_cast<double>(inlet) * inlet)) : 0.0f;
}

// The throttle cutoff gate shared by both models; true while the fuel is cut.
void applyCutoffGate(CEngine& e, std::int32_t& cutoff) {
    // A gate of zero or less turns this off. With a gate of 0.1, throttle 0.2 clears both the open
    // flag and the cutoff. Throttle 0.05 cuts the fuel if the gate is open; if not, cutoff keeps
    // its value, including one set by setIdle.
    if (!(e.throttleCutoffGate > 0.0f)) return;
    if (e.throttle > e.throttleCutoffGate) {
        e.cutoffGateOpen = 0;
        cutoff = 0;
    } else if (e.cutoffGateOpen) {
        cutoff = 1;
    }
}

void stepOil(CEngine& e, CTable* pressure, CTable* temperature, double n2) {
    double target = tableOr(pressure, n2, 0.0);
    if (target < 0.0) target = 0.0;
    lagFilter(static_cast<float>(target), 1.0f, &e.oilPressure, e.timeStep);
    // Rankine to Fahrenheit: 518.67 becomes 59. With a table the oil aims at the warmer of the
    // table value and the outside air, and without one it settles toward the outside air. The
    // filter moves it there gradually.
    const double outside = e.getAirTemperature() - 459.67;
    const double hot = temperature ? std::fmax(temperature->lookup(n2), outside) : outside;
    lagFilter(static_cast<float>(hot), 0.1f, &e.oilTemperature, e.timeStep);
}

}  // namespace

// ---- model A ----

CJet_A_Engine::CJet_A_Engine() : CEngine("JetA") { contrailsEnabled = 1; }

// The engine owns the tables in its slots. Deleting a null pointer does nothing, so slots that
// were never loaded need no check.
CJet_A_Engine::~CJet_A_Engine() {
    for (CTable* CJet_A_Engine::*slot : kTableJetASlots) delete (this->*slot);
}

// Tries the tables, then the float list, then the tags with a layout of their own, and passes the
// rest to CEngine. A tag matched here never reaches the base class, so a tag both of them knew
// would be taken by this model.
int CJet_A_Engine::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    for (std::size_t i = 0; i < sizeof(kTableJetASlots) / sizeof(kTableJetASlots[0]); ++i) {
        if (tag != makeTag(kTableJetATables[i].tag)) continue;
        if (kTableJetATables[i].name)
            readTable(this->*kTableJetASlots[i], stream, kTableJetATables[i].name);
        else
            readUnnamedTable(this->*kTableJetASlots[i], stream);
        return kHandled;
    }
    if (readTagMember(stream, tag, *this, kTableJetAFloats)) return kHandled;
    switch (tag) {
        case makeTag("ittU"): {
            StringSB word;
            stream.readString(word);
            static constexpr const char* kUnits[] = {"RANKINE", "KELVIN", "FAHRENHEIT", "CELSIUS"};
            // The unit is kept as the word's position in the list, so "CELSIUS" stores 3. An
            // unknown word leaves ittUnit as it was, and the tag still counts as handled.
            for (int i = 0; i < 4; ++i)
                if (word == kUnits[i]) ittUnit = i;
            return kHandled;
        }
        // Three floats in a fixed order. They are just stored here; prepare applies the lever
        // through setIdle, which needs both thresholds.
        case makeTag("idls"):
            stream.readFloat(idleLever);
            stream.readFloat(cutoffThreshold);
            stream.readFloat(highIdleThreshold);
            return kHandled;
        case makeTag("CSSL"): {
            float low = 0.0f, high = 0.0f;
            stream.readFloat(low);
            stream.readFloat(high);
            crossSpeedLow = low;
            // Turns the range into a multiplier once. A range of 20 to 70 stores 1 / 50 = 0.02, so
            // a cross speed of 45 later gives (45 - 20) * 0.02 = 0.5. An empty or reversed range
            // stores 0, which avoids a division by zero and switches the cross-flow loss off in
            // updateModel.
            crossSpeedScale = high > low ? 1.0f / (high - low) : 0.0f;
            return kHandled;
        }
        default:
            return CEngine::handleTag(tagText, stream);
    }
}

namespace {

// The running state both table jets keep in a saved situation.
void writeSavedJetState(CStream& stream, float itt, float egt, float n1, float n2) {
    // Each value must directly follow its tag. These four tags must also stay in both models'
    // float lists, since that is how handleTag finds the members when the state is read back.
    stream.writeTag("iITT", "-- Initial ITT (rankine) --");
    stream.writeFloat(itt);
    stream.writeTag("iEGT", "-- Initial EGT (rankine) --");
    stream.writeFloat(egt);
    stream.writeTag("i_n1", "-- Initial N1 --");
    stream.writeFloat(n1);
    stream.writeTag("i_n2", "-- Initial N2 --");
    stream.writeFloat(n2);
}

}  // namespace

void CJet_A_Engine::writeBody(CStream& stream) {
    CEngine::writeBody(stream);
    // Settings from the base class are written for any caller, but temperatures and spool speeds
    // go out only under "levl".
    if (!stream.callerIs("levl")) return;
    writeSavedJetState(stream, itt, egt, n1Speed, n2Speed);
}

// Gives null when allocation fails, so the caller must check the result. On success the caller
// holds a separate engine with tables of its own.
CEngine* CJet_A_Engine::clone() const {
    auto* copy = new (std::nothrow) CJet_A_Engine;
    if (copy) copy->copyFrom(*this);
    return copy;
}

void CJet_A_Engine::copyFrom(const CEngine& otherBase) {
    // Needed for more than speed: copying an engine onto itself would delete each table in the
    // loop below and then try to clone the deleted one.
    if (&otherBase == this) return;
    CEngine::copyFrom(otherBase);
    const auto* o = dynamic_cast<const CJet_A_Engine*>(&otherBase);
    // A source of another type has given its base state by now; the tables and settings of this
    // model stay untouched.
    if (!o) return;
    for (const auto& f : kTableJetAFloats) this->*f.member = o->*f.member;
    ittUnit = o->ittUnit;
    np = o->np;
    combustion = o->combustion;
    fuelOn = o->fuelOn;
    cutoff = o->cutoff;
    idleLever = o->idleLever;
    cutoffThreshold = o->cutoffThreshold;
    highIdleThreshold = o->highIdleThreshold;
    crossSpeedLow = o->crossSpeedLow;
    crossSpeedScale = o->crossSpeedScale;
    // Tables are cloned, not shared, because each engine deletes its own slots and a shared
    // pointer would be freed twice. A null slot in the source also empties the slot here.
    for (CTable* CJet_A_Engine::*slot : kTableJetASlots) {
        delete (this->*slot);
        this->*slot = o->*slot ? (o->*slot)->clone() : nullptr;
    }
}

void CJet_A_Engine::prepare() {
    CEngine::prepare();
    // Without a vehicle the steps below are skipped, so the tables stay unprepared and the idle
    // lever is not applied.
    if (!vehicle) {
        GTFO_AT("core\\simengn", 2690, "CJet_A_Engine: Unknown Parent");
        return;
    }
    for (CTable* CJet_A_Engine::*slot : kTableJetASlots)
        if (this->*slot && !(this->*slot)->isPrepared()) (this->*slot)->prepare();
    // Comes after loading, because setIdle compares the lever with thresholds that handleTag
    // reads. It also settles whether the engine starts with its fuel cut.
    setIdle(idleLever);
    itt = egt = static_cast<float>(getAirTemperature());
    // The timer counts down in updateModel and is refilled there when the flame lights or goes
    // out. This gives the first start its full delay.
    ignitionTimer = ignitionDelay;
}

void CJet_A_Engine::setIdle(double x) {
    cutoff = 0;
    idleLever = static_cast<float>(x);
    if (x >= cutoffThreshold)
        setGovernorRange(x > highIdleThreshold ? 1 : 0);
    else
        cutoff = 1;
}

// Grows from 1 at standstill to 6 at an N1 of 100 (100 * 0.05 + 1). A negative N1 counts as zero,
// so the factor does not drop below 1.
double CJet_A_Engine::getSpoolFactor() const { return std::fmax(getN1(), 0.0) * 0.05 + 1.0; }

// The sign of out tells which side of idle the spool is on. With idleRpm 60 and maxRpm 100, an
// n2Speed of 90 gives 0.9 and one of 30 gives -0.5. When the result is false, out is not written.
bool CJet_A_Engine::getRpmFraction(float& out) const {
    if (idleRpm <= 0.0f || maxRpm <= 0.0f || n2Speed < 0.0f) return false;
    out = n2Speed >= idleRpm ? n2Speed / maxRpm : -(n2Speed / idleRpm);
    return true;
}

void CJet_A_Engine::consumeFuel() {
    if (fuelTap) fuelTap->setFuelFlow(fuelFlow, timeStep);
}

// Sets the flame directly and so skips the ignition delay. The next updateModel still puts it out
// if fuel is cut or the air power is not above ignitionPower. The igniter bits are added to those
// already set.
void CJet_A_Engine::quickStart() {
    ignitionOn = 1;
    igniters |= 3;
    n1Speed = n2Speed = 100.0f;
}

void CJet_A_Engine::postUpdate() {
    CEngine::postUpdate();
    if (propeller) propeller->animate(timeStep);
}

void CJet_A_Engine::updateModel() {
    const float T = timeStep;
    force = moment = SVector{};
    // EPR is passed over because this model works out no pressure ratio to feed back. For the
    // other modes the feedback is what the previous step left, since spool speeds and itt are
    // updated further down.
    if (governorMode != NONE && governorMode != EPR) {
        if (CFuelGovernor* g = governor(governorMode)) {
            g->throttleInput = throttle;
            switch (governorMode) {
                case FUELFLOW: g->feedback = fuelFlow; break;
                case N1: g->feedback = n1Speed; break;
                case N2: g->feedback = n2Speed; break;
                case NP: g->feedback = np; break;
                case ITT: g->feedback = itt; break;
                default: break;  // the rotor governor's feedback comes from the manager
            }
            if (T > 0.0f) g->stepFromThrottle(T);  // its derivative term divides by the step
            fuelFlow = static_cast<float>(g->getFlow(0));
        }
    }
    // The starter adds speed in proportion to its power: 10 with a response of 0.5 over a step of
    // 0.02 adds 0.1. Doing it first lets the air lookup below see the faster spool.
    if (starterOn) {
        n1Speed += starterPower * n1Response * T;
        keepSpool(n1Speed);
    }
    const double densityRatio = getDensityRatio();
    hotAirPower = 0.0f;
    inletSpeeds(*this, inletSpeed, crossSpeed, 10.0);
    // Looks up the larger of the inlet speed, taken as at least 5, and the suction of the spool.
    // With n1Speed 50 and inductionFactor 200 the suction is 100, so a turning engine draws air
    // even when the vehicle stands still. With no table the air power stays zero.
    if (airVsSpeed)
        hotAirPower += static_cast<float>(
            airVsSpeed->lookup(std::fmax(std::fmax(inletSpeed, 5.0f), n1Speed * 0.01f * inductionFactor)));
    if (airVsDensity) hotAirPower *= static_cast<float>(airVsDensity->lookup(densityRatio));
    if (crossSpeedScale > 0.0f && crossSpeed > crossSpeedLow) {
        // The share of the cross-speed range that has been covered, held at 1 beyond its top. Each
        // spool loses speed by this share of its own loss setting.
        float k = (crossSpeed - crossSpeedLow) * crossSpeedScale;
        k = k < 0.0f ? 0.0f : (k > 1.0f ? 1.0f : k);
        n1Speed -= k * crossLossN1 * n1Response * T;
        n2Speed -= k * crossLossN2 * n2Response * T;
        keepSpool(n1Speed);
        keepSpool(n2Speed);
    }
    // The air passes the N1 stage first and the N2 stage second. Each stage's factor is looked up
    // before that spool's drag is taken off, so moving the drag lines up would change the air
    // power.
    n1AirStep = static_cast<float>(tableOr(n1AirFactor, n1Speed, 1.0));
    hotAirPower *= n1AirStep;
    // The density factor is looked up only when there is a drag table to scale; with no drag table
    // the drag is zero.
    n1DragPower = static_cast<float>(tableOr(n1Drag, n1Speed, 0.0) * (n1Drag ? tableOr(n1DragDensity, densityRatio, 1.0) : 1.0));
    n1Speed -= n1Response * T * n1DragPower;
    keepSpool(n1Speed);
    n2AirStep = static_cast<float>(tableOr(n2AirFactor, n2Speed, 1.0));
    hotAirPower *= n2AirStep;
    n2DragPower = static_cast<float>(tableOr(n2Drag, n2Speed, 0.0) * (n2Drag ? tableOr(n2DragDensity, densityRatio, 1.0) : 1.0));
    n2Speed -= n2Response * T * n2DragPower;
    keepSpool(n2Speed);

    const bool passes = hasFuel();
    applyCutoffGate(*this, cutoff);
    fuelOn = passes && !cutoff;
    // ignitionOn still holds the previous step's value here, so a burning flame keeps itself going
    // with the igniters off, as long as fuel flows.
    combustion = (igniters != 0 || ignitionOn) && fuelOn;
    // Lighting takes enough air power for longer than ignitionDelay. With a delay of 2 and steps
    // of 0.5 the timer runs 1.5, 1, 0.5, 0 and the flame lights at -0.5, in the fifth step. An
    // interruption before that pauses the count, while losing a lit flame refills it.
    if (combustion && hotAirPower > ignitionPower) {
        if (!ignitionOn) {
            ignitionTimer -= T;
            if (ignitionTimer < 0.0f) {
                ignitionOn = 1;
                ignitionTimer = ignitionDelay;
            }
        }
    } else if (ignitionOn) {
        ignitionOn = 0;
        ignitionTimer = ignitionDelay;
    }
    // Keeps the air power from before the fuel's heat, so the debug page can show both. The fuel
    // factor is looked up by flow times 3600, the same figure that page prints.
    coldAirPower = hotAirPower;
    if (combustion && fuelPowerFactor) hotAirPower *= static_cast<float>(fuelPowerFactor->lookup(fuelFlow * 3600.0));

    const float ambient = static_cast<float>(getAirTemperature());
    // Temperature is a running balance. A flow of 0.5 with ittPerFuel 400 warms by 200 a second,
    // or 4 over a step of 0.02, and the cooling table then takes its part off. Neither step leaves
    // itt below the outside air, and kMaxItt bounds it when warming outruns cooling.
    if (combustion && fuelFlow > 0.0f) {
        warming = fuelFlow * ittPerFuel;
        itt += warming * T;
        if (itt < ambient) itt = ambient;
    } else {
        warming = 0.0f;
    }
    if (coolingTable) {
        cooling = static_cast<float>(coolingTable->lookup(n1Speed));
        itt -= cooling * T;
        if (itt < ambient) itt = ambient;
    }
    if (itt > kMaxItt) itt = kMaxItt;

    // Each spool gets its share of the air power less its share of the accessory load: 0.3 * 1000
    // - 0.5 * 40 = 280. A negative result slows the spool.
    powerToN1 = airToN1 * hotAirPower - accessoryToN1 * accessoryLoad;
    n1Speed += powerToN1 * n1Response * T;
    powerToN2 = airToN2 * hotAirPower - accessoryToN2 * accessoryLoad;
    n2Speed += powerToN2 * n2Response * T;
    keepSpool(n1Speed);
    keepSpool(n2Speed);
    // Must follow both spool lines, which work from the full air power. When accessoryToN1 and
    // accessoryToN2 add up to 1 the load cancels out, and the air loses just the airToN1 and
    // airToN2 shares. What is left makes jet thrust and shaft torque.
    hotAirPower -= powerToN1 + accessoryLoad + powerToN2;
    egt = egtRatio * itt;
    if (thermalTable && ambient > 0.0f) hotAirPower *= static_cast<float>(thermalTable->lookup(egt / ambient));

    fanThrust = fanThrustTable ? static_cast<float>(fanThrustTable->lookup(n1Speed) * densityRatio) : 0.0f;
    if (afterburnerThrustTable) afterburnerThrust = static_cast<float>(afterburnerThrustTable->lookup(afterburnerCommand));
    // The afterburner can raise egt but not lower it. The thermal lookup above has already used
    // the core's egt, and the next step derives egt from itt again, so this heat does not feed
    // back into power.
    if (afterburnerEgtTable) egt = static_cast<float>(std::fmax(afterburnerEgtTable->lookup(afterburnerCommand), egt));
    if (afterburnerFuelTable) fuelFlow += static_cast<float>(afterburnerFuelTable->lookup(afterburnerCommand));

    stepOil(*this, oilPressureTable, oilTemperatureTable, n2Speed);
    // Placed after the afterburner's flow is added, so the tap is given the total for this step.
    consumeFuel();

    // A lit flame wins over the starter, so an engine that has caught reads RUNNING even while the
    // starter still turns. With neither, the two spools must add up to more than 1 to count as
    // STOPPING.
    if (ignitionOn)
        status = RUNNING;
    else if (!starterOn)
        status = n1Speed + n2Speed > 1.0f ? STOPPING : OFF;
    else
        status = combustion ? STARTING : MOTORING;

    power = hotAirPower;
    torque = hotAirPower * torquePerHp * 550.0f;
    thrust = hotAirPower * thrustPerHp * 550.0f + afterburnerThrust + fanThrust;
    const SVector jet = thrustAxis * static_cast<double>(thrust);
    force = force + jet;
    moment = moment + crossProduct(bodyPosition, jet);

    if (propeller) {
        stepTurbinePropeller(*this, *propeller);
        // The shaft gains speed from whatever torque the propeller does not absorb: (500 - 400) *
        // 0.5 * 0.02 adds 1 rpm. This must come before torque is replaced by the propeller's value
        // below, or the difference would be zero.
        rpm += static_cast<float>((torque - propeller->torque) * pxl * T);
        if (rpm < 0.0f) rpm = 0.0f;
        force = force + limitedPropellerForce(*this, *propeller);
        // Rebuilt from the total force, as the earlier moment covered the jet alone. The
        // propeller's own torque is then added on top.
        moment = crossProduct(bodyPosition, force) + propeller->torqueVector;
        torque = static_cast<float>(propeller->torque);
        thrust += static_cast<float>(propeller->thrust);
        updateTurbineThrottleRange(*this);
    }
    addEngineOutDrags(*this, false);
}

void CJet_A_Engine::printDebugInfo(CDebugTextTarget& d) {
    printState(d);
    const double r = getAirTemperature();
    debugPrintf(d, "Air Temp: %.1fF %.1fR", r - 459.67, r);
    debugPrintf(d, "Air Density: %f", getAirDensity());
    debugPrintf(d, "Throttle: %4.2f", throttle);
    debugPrintf(d, "Fuel: %d", fuelOn);
    debugPrintf(d, "Cutoff: %d", cutoff);
    debugPrintf(d, "Igniter: %d", igniters);
    debugPrintf(d, "Ignited: %d", ignitionOn);
    debugPrintf(d, "Starter: %d", starterOn);
    debugPrintf(d, "Fuelflow: %f", fuelFlow * 3600.0);
    debugPrintf(d, "hpColdAir: %f", coldAirPower);
    debugPrintf(d, "hpHotAir: %f", hotAirPower);
    debugPrintf(d, "Thrust: %.2f", thrust);
    debugPrintf(d, "Power: %.2f", power);
    debugPrintf(d, "Torque: %.2f", torque);
    debugPrintf(d, "N1: %.2f", n1Speed);
    debugPrintf(d, "N2: %.2f", n2Speed);
    debugPrintf(d, "RPM: %.2f", rpm);
    // These two print the drag taken from the spools, while hpToN1 and hpToN2 below print the
    // power given to them.
    debugPrintf(d, "hpFromN1: %.2f", n1DragPower);
    debugPrintf(d, "hpFromN2: %.2f", n2DragPower);
    debugPrintf(d, "hpStepN1: %.2f", n1AirStep);
    debugPrintf(d, "hpStepN2: %.2f", n2AirStep);
    debugPrintf(d, "hpToN1: %f", powerToN1);
    debugPrintf(d, "hpToN2: %f", powerToN2);
    debugPrintf(d, "warm: %f", warming);
    debugPrintf(d, "cool: %f", cooling);
    debugPrintf(d, "itt: %f", itt);
    debugPrintf(d, "nSpd: %.0f", inletSpeed);
    debugPrintf(d, "tSpd: %.0f", crossSpeed);
    debugPrintf(d, "denRat: %f", getDensityRatio());
    printGovernorDebug(d);
}

// ---- model B ----

int CJet_B_Engine::surgeCounter = 0;

CJet_B_Engine::CJet_B_Engine() : CEngine("JetB") { contrailsEnabled = 1; }

CJet_B_Engine::~CJet_B_Engine() {
    for (CTable* CJet_B_Engine::*slot : kTableJetBSlots) delete (this->*slot);
}

int CJet_B_Engine::handleTag(const char* tagText, CStream& stream) {
    const std::uint32_t tag = makeTag(tagText);
    for (std::size_t i = 0; i < sizeof(kTableJetBSlots) / sizeof(kTableJetBSlots[0]); ++i) {
        if (tag == makeTag(kTableJetBTables[i].tag)) {
            readTable(this->*kTableJetBSlots[i], stream, kTableJetBTables[i].name);
            return kHandled;
        }
    }
    if (readTagMember(stream, tag, *this, kTableJetBFloats)) return kHandled;
    // One float here, where model A reads three under the same tag, so the data of the two models
    // is not interchangeable.
    if (tag == makeTag("idls")) {
        stream.readFloat(idleLever);
        return kHandled;
    }
    return CEngine::handleTag(tagText, stream);
}

void CJet_B_Engine::writeBody(CStream& stream) {
    CEngine::writeBody(stream);
    if (!stream.callerIs("levl")) return;
    writeSavedJetState(stream, itt, egt, n1Speed, n2Speed);
}

CEngine* CJet_B_Engine::clone() const {
    auto* copy = new (std::nothrow) CJet_B_Engine;
    if (copy) copy->copyFrom(*this);
    return copy;
}

void CJet_B_Engine::copyFrom(const CEngine& otherBase) {
    if (&otherBase == this) return;
    CEngine::copyFrom(otherBase);
    const auto* o = dynamic_cast<const CJet_B_Engine*>(&otherBase);
    if (!o) return;
    for (const auto& f : kTableJetBFloats) this->*f.member = o->*f.member;
    np = o->np;
    epr = o->epr;
    rpmStep = o->rpmStep;
    combustion = o->combustion;
    fuelOn = o->fuelOn;
    cutoff = o->cutoff;
    idleLever = o->idleLever;
    spare = o->spare;
    egtOverAmbient = o->egtOverAmbient;
    inletSpeed = o->inletSpeed;
    crossSpeed = o->crossSpeed;
    for (CTable* CJet_B_Engine::*slot : kTableJetBSlots) {
        delete (this->*slot);
        this->*slot = o->*slot ? (o->*slot)->clone() : nullptr;
    }
}

void CJet_B_Engine::prepare() {
    CEngine::prepare();
    if (!vehicle) {
        GTFO_AT("core\\simengn", 2780, "CJet_B_Engine: Unknown Parent");
        return;
    }
    for (CTable* CJet_B_Engine::*slot : kTableJetBSlots)
        if (this->*slot && !(this->*slot)->isPrepared()) (this->*slot)->prepare();
    setIdle(idleLever);
    itt = egt = static_cast<float>(getAirTemperature());
    // updateModel holds the throttle to its gates only while gateLock is zero, so an engine with a
    // propeller starts with them bypassed.
    if (propeller) gateLock = 1;
}

void CJet_B_Engine::setIdle(double x) {
    cutoff = 0;
    idleLever = static_cast<float>(x);
    if (x >= cutoffThreshold)
        setGovernorRange(x > highIdleThreshold ? 1 : 0);
    else
        cutoff = 1;
}

// Above idle N2 is read as a percentage, so 85 gives 0.85, where model A divides by maxRpm. Below
// idle the result is negative, as in model A, and maxRpm must still be positive for any result.
bool CJet_B_Engine::getRpmFraction(float& out) const {
    if (idleRpm <= 0.0f || maxRpm <= 0.0f || n2Speed < 0.0f) return false;
    out = n2Speed >= idleRpm ? n2Speed * 0.01f : -(n2Speed / idleRpm);
    return true;
}

void CJet_B_Engine::consumeFuel() {
    if (fuelTap) fuelTap->setFuelFlow(getFuelFlow(), timeStep);
}

// The spool speed matters as much as the flag: updateModel sets ignitionOn anew from n2Speed and
// ignitionN2, so a flag set on its own would be lost in the next step.
void CJet_B_Engine::quickStart() {
    ignitionOn = 1;
    igniters |= 3;
    n1Speed = n2Speed = 100.0f;
}

void CJet_B_Engine::postUpdate() {
    CEngine::postUpdate();
    if (propeller) propeller->animate(timeStep);
}

void CJet_B_Engine::updateDamage() {
    if (ignoreEngineDamage) return;
    if (isRunningNow()) wear.consumeSeconds(static_cast<float>(fuelGradeFactor(false, 1.0) * timeStep));
    if (ittDamageTable) wear.consumeSeconds(static_cast<float>(ittDamageTable->lookup(itt) * timeStep));
    if (n2DamageTable) wear.consumeSeconds(static_cast<float>(n2DamageTable->lookup(n2Speed) * timeStep));
    if (oilDamageTable) wear.consumeSeconds(static_cast<float>(oilDamageTable->lookup(oilPressure) * timeStep));
}

// Returns the throttle unchanged unless a test mode is set or the engine is worn out, and then
// disturbs it to imitate surging. The throttle member is not altered, but testValue1, ignitionOn
// and the surge counter can be, so it should run once per step.
float CJet_B_Engine::governingThrottle() {
    if (testMode == 0 && !wear.isWornOut()) return throttle;
    float t = throttle;
    int divisor = 8;
    int mode = testMode;
    // Turns a countdown into the modes below, by the share of testValue1 left against testValue2.
    // With 10 of 10 left the mode is 6, with 5 of 10 it is 3, and near the end it is 1, which puts
    // the flame out.
    if (mode == 86) {
        // A zero second value gives no quotient to count with: the surge ends at once.
        mode = testValue2 != 0.0f ? truncSaturatedInt(testValue1 / testValue2 * 5.0) + 1 : 1;
        testValue1 -= timeStep;
        if (testValue1 < 0.0f) {
            testValue1 = 0.0f;
            mode = 1;
        }
    }
    // A worn-out engine with no test mode arrives here with mode 0 and takes the default branch,
    // so it keeps its throttle and uses a divisor of 8.
    switch (mode) {
        case 1:
            t = 0.0f;
            ignitionOn = 0;
            break;
        case 2:
            t = 0.5f;
            divisor = 4;
            break;
        case 3:
            t = 0.75f;
            divisor = 8;
            break;
        case 4:
            divisor = 16;
            break;
        case 5:
        case 6:
            divisor = 32;
            break;
        default:
            divisor = 8;
            break;
    }
    // One counter is shared by all model B engines and runs from 100 down to 0 and round again.
    // With several engines each sees it move by more than one per step.
    if (--surgeCounter < 0) surgeCounter = 100;
    // A counter of 50 and an n2Speed of 87.5 give 13750, which leaves 6 when divided by 8, so the
    // throttle loses 0.25. Only exact multiples keep it whole, so a larger divisor makes the full
    // value rarer.
    const long long k = truncSaturated((surgeCounter + static_cast<double>(n2Speed)) * 100.0);
    if (k % divisor != 0) t -= 0.25f;
    return t;
}

void CJet_B_Engine::updateModel() {
    const float T = timeStep;
    force = moment = SVector{};
    const float governing = governingThrottle();
    // EPR mode works here because epr is set near the end of this method; the governor sees the
    // value from the step before.
    if (governorMode != NONE) {
        if (CFuelGovernor* g = governor(governorMode)) {
            g->throttleInput = governing;
            switch (governorMode) {
                case FUELFLOW: g->feedback = fuelFlow; break;
                case N1: g->feedback = n1Speed; break;
                case N2: g->feedback = n2Speed; break;
                case ITT: g->feedback = itt; break;
                case EPR: g->feedback = epr; break;
                default: break;  // NP and the rotor governor take theirs from outside
            }
            if (T > 0.0f) g->stepFromThrottle(T);  // its derivative term divides by the step
            fuelFlow = static_cast<float>(g->flow);
        }
    }
    // While the starter turns, its airflow is the least the velocity lookup below can leave, since
    // the larger of the two is kept. Without that table it is the whole airflow.
    float a = starterOn ? starterAirflow : 0.0f;
    inletSpeeds(*this, inletSpeed, crossSpeed, 10.0);
    if (std::fabs(inletSpeed) <= 1.0f) inletSpeed = 0.0f;
    if (airflowVsVelocity)
        a = static_cast<float>(std::fmax(airflowVsVelocity->lookup(std::fmax(inletSpeed, n1Speed * 0.01f * inductionFactor)), a));
    if (airflowVsDensity) a *= static_cast<float>(airflowVsDensity->lookup(getAirDensity()));

    const bool passes = hasFuel();
    applyCutoffGate(*this, cutoff);
    fuelOn = passes && !cutoff;
    combustion = (igniters != 0 || ignitionOn) && fuelOn;
    // There is no delay as in model A. The flame is there in any step where fuel, a spark or last
    // step's flame, and enough N2 come together, and is gone as soon as one of them fails.
    ignitionOn = combustion && n2Speed > ignitionN2;
    if (ignitionOn) checkWornIgnition(*this);
    if (airflowVsFuelflow && combustion) a *= static_cast<float>(airflowVsFuelflow->lookup(fuelFlow));
    // Airflow drives the rest of the engine. It lags toward the target, and then both spools lag
    // toward table values for the new airflow. Burning fuel scales the target through
    // airflowVsFuelflow, so losing the flame changes the spool speeds by way of the air.
    lagFilter(a, airflowRate, &airFlow, T);
    lagFilter(static_cast<float>(tableOr(n1VsAirflow, airFlow, 0.0)), n1Rate, &n1Speed, T);
    lagFilter(static_cast<float>(tableOr(n2VsAirflow, airFlow, 0.0)), n2Rate, &n2Speed, T);

    // Worked out afresh each step instead of accumulated as in model A. Without combustion it is
    // zero, which the limits below raise to the outside temperature.
    itt = combustion ? static_cast<float>(tableOr(ittVsFuelflow, fuelFlow, 0.0)) : 0.0f;
    if (fuelFlow > 0.0f) {
        // Airflow per unit of fuel: 50 over 0.5 gives 100. The test for positive flow avoids a
        // division by zero, and with no flow the last ratio stays.
        fuelAirRatio = airFlow / fuelFlow;
        if (ittVsRatio) itt *= static_cast<float>(ittVsRatio->lookup(fuelAirRatio));
    }
    egt = egtRatio * itt;
    const float ambient = static_cast<float>(getAirTemperature());
    if (itt < ambient) itt = ambient;
    if (egt < ambient) egt = ambient;
    // Taken before the afterburner can raise egt, so powerVsTemperature responds to the core
    // alone.
    egtOverAmbient = ambient > 0.0f ? egt / ambient : 0.0f;

    if (powerVsAirflow) {
        power = static_cast<float>(std::fmax(powerVsAirflow->lookup(airFlow), 0.0));
        if (powerVsTemperature) power *= static_cast<float>(powerVsTemperature->lookup(egtOverAmbient));
    }
    // Expressed as a percentage of maxRpm: 1800 out of 2000 gives 90.
    if (maxRpm > 0.0f) np = static_cast<float>(getRotorGovernorValue() / maxRpm * 100.0);

    fanThrust = fanThrustTable ? static_cast<float>(fanThrustTable->lookup(n1Speed) * getDensityRatio()) : 0.0f;
    if (afterburnerThrustTable) afterburnerThrust = static_cast<float>(afterburnerThrustTable->lookup(afterburnerCommand));
    if (afterburnerEgtTable) egt = static_cast<float>(std::fmax(afterburnerEgtTable->lookup(afterburnerCommand), egt));
    if (afterburnerFuelTable) fuelFlow += static_cast<float>(afterburnerFuelTable->lookup(afterburnerCommand));

    stepOil(*this, oilPressureTable, oilTemperatureTable, n2Speed);
    consumeFuel();

    if (ignitionOn)
        status = RUNNING;
    else if (!starterOn)
        status = n1Speed + n2Speed > 1.0f ? STOPPING : OFF;
    else
        status = combustion ? STARTING : MOTORING;

    torque = power * torquePerHp * 550.0f;
    thrust = power * thrustPerHp * 550.0f + afterburnerThrust + fanThrust;
    // Based on the thrust before the propeller's part is added further down, so the EPR governor
    // does not react to the propeller.
    epr = thrust * eprPerThrust;
    const SVector jet = thrustAxis * static_cast<double>(thrust);
    force = force + jet;
    moment = moment + crossProduct(bodyPosition, jet);

    // A closed gate holds the throttle on its own side: with throttleCutoffGate at 0.1, a throttle
    // of 0.03 is pushed up to 0.1. The governor and the cutoff check have already run, so they see
    // the corrected value in the next step.
    if (!gateLock) {
        if (cutoffGateOpen == 0 && throttle < throttleCutoffGate)
            throttle = throttleCutoffGate;
        else if (maxGateOpen == 0 && throttle > throttleMaxGate)
            throttle = throttleMaxGate;
    }

    if (propeller) {
        stepTurbinePropeller(*this, *propeller);
        double net = torque;
        // Outside range 0 the beta table takes torque away from the shaft, but not beyond zero:
        // 300 less 350 leaves 0. The propeller's own load then slows the shaft.
        if (throttleRange != 0 && betaTorqueTable) net = std::fmax(net - betaTorqueTable->lookup(rangeLever), 0.0);
        rpmStep = static_cast<float>((net - propeller->torque) * pxl * T);
        rpm += rpmStep;
        if (rpm > overspeedRpm) rpm = overspeedRpm;
        if (rpm < 0.0f) rpm = 0.0f;
        force = force + limitedPropellerForce(*this, *propeller);
        moment = crossProduct(bodyPosition, force) + propeller->torqueVector;
        torque = static_cast<float>(propeller->torque);
        thrust += static_cast<float>(propeller->thrust);
        updateTurbineThrottleRange(*this);
    }
    addEngineOutDrags(*this, true);
}

void CJet_B_Engine::printDebugInfo(CDebugTextTarget& d) {
    printState(d);
    const double r = getAirTemperature();
    debugPrintf(d, "Air Temp: %.1fF %.1fR", r - 459.67, r);
    debugPrintf(d, "Air Density: %f", getAirDensity());
    debugPrintf(d, "Throttle: %4.2f", throttle);
    debugPrintf(d, "Fuel: %d", fuelOn);
    debugPrintf(d, "Cutoff: %d", cutoff);
    debugPrintf(d, "Igniter: %d", igniters);
    debugPrintf(d, "Ignited: %d", ignitionOn);
    debugPrintf(d, "Starter: %d", starterOn);
    // Printed as it is, without the factor of 3600 that model A's page applies.
    debugPrintf(d, "Fuelflow: %f", fuelFlow);
    debugPrintf(d, "Airflow: %f", airFlow);
    debugPrintf(d, "Mixture: %f", fuelAirRatio);
    debugPrintf(d, "Thrust: %.2f", thrust);
    debugPrintf(d, "Power: %.2f", power);
    debugPrintf(d, "Torque: %.2f", torque);
    debugPrintf(d, "N1: %.2f", n1Speed);
    debugPrintf(d, "N2: %.2f", n2Speed);
    debugPrintf(d, "RPM: %.2f", rpm);
    debugPrintf(d, "nSpd: %.0f", inletSpeed);
    debugPrintf(d, "tSpd: %.0f", crossSpeed);
    debugPrintf(d, "denRat: %f", getDensityRatio());
    if (betaBoundary > 0.0f) {
        static constexpr const char* kRanges[] = {"Alpha", "Beta", "Reverse"};
        // A range outside 0 to 2 shows as "Alpha", which keeps the index inside the array.
        debugPrintf(d, "%s", kRanges[throttleRange >= 0 && throttleRange <= 2 ? throttleRange : 0]);
        debugPrintf(d, "BetaThrottle: %f", rangeLever);
    }
    printGovernorDebug(d);
    if (propeller) propeller->debugInfo(d);
}
