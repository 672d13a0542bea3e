/*
 * Holds what engine models share: reading and saving their state, copying, links to controls and
 * fuel, wear, air data, drag and part animation. Tags from a description or saved file arrive in
 * handleTag and fill the members; prepare then builds the contrail and readies the governors and
 * propeller. Controls and the fuel tap may be attached in either order. Once running, postUpdate
 * refreshes the contrail, the propeller's copy of the vehicle state and the animated parts. The
 * engine owns its parts, fuel data, governors, contrail and propeller, but only borrows the
 * vehicle, controls, fuel source and tap.
 */
#include "core/propulsion/engine.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "core/base/tagmembers.h"
#include "core/math/position.h"
#include "core/math/simutil.h"
#include "core/models/keyedparts.h"
#include "core/models/modelmanager.h"
#include "core/propulsion/propeller.h"
#include "core/sim/flightevents.h"
#include "core/sim/situation.h"
#include "core/subsystems/subsystem.h"
#include "core/weather/air.h"
#include "core/weather/contrail.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"

namespace {

// Indexed by governor mode minus 1, in step with kGovernorComments: mode 1 uses `ffGv` and mode 7
// uses `prGv`. The order is that of the governors array.
constexpr const char* kGovernorTags[CEngine::kGovernors] = {"ffGv", "n1Gv", "n2Gv", "npGv", "itGv", "otGv", "prGv"};
constexpr const char* kGovernorComments[CEngine::kGovernors] = {
    "-- Fuelflow Govenor Entry --",    "-- N1 Fuelflow Govenor Entry --",  "-- N2 Fuelflow Govenor Entry --",
    "-- Np Fuelflow Govenor Entry --", "-- ITT Fuelflow Govenor Entry --", "-- Rotor Fuelflow Govenor Entry --",
    "-- EPR Fuelflow Govenor Entry --"};
// Indexed by the mode itself, with NONE at 0, so these names sit one place later than the tags
// above. The words are written to and read from saved state.
constexpr const char* kGovernorModeNames[8] = {"NONE", "FUELFLOW", "N1", "N2", "NP", "ITT", "OTHER", "EPR"};

// Counts description files now being read, across all engines. It stops a file that names itself,
// directly or through another, from recursing without end.
int includeDepth = 0;
constexpr int kEngineFileDepth = 8;

// Makes the part manager on first use, so a list tag and its invert tag may come in either order.
// Returns null after the error report if memory runs out.
CKeyedPartManager* partsFor(CKeyedPartManager*& parts) {
    if (!parts) parts = new (std::nothrow) CKeyedPartManager;
    if (!parts) GTFO_AT("core\\simengn", 520, "Unable to allocate Part Manager");
    return parts;
}

}  // namespace

const char* engineStatusName(int status) {
    switch (status) {
        case CEngine::OFF:
            return "OFF";
        case CEngine::RUNNING:
            return "RUNNING";
        case CEngine::STOPPING:
            return "STOPPING";
        case CEngine::STARTING:
            return "STARTING";
        case CEngine::MOTORING:
            return "MOTORING";
        default:
            return "UNKNOWN";
    }
}

// Copies exactly four characters, without looking for a terminator, so the tag must have at least
// four.
CEngine::CEngine(const char* tag) { std::memcpy(typeTag, tag, 4); }

// Deletes only what the engine owns. The vehicle, controls, fuel source and fuel tap belong to
// others and are left alone.
CEngine::~CEngine() {
    delete cowlParts;
    delete reverserParts;
    delete fanParts;
    delete fuelData;
    for (CFuelGovernor* g : governors) delete g;
    delete contrail;
    delete propeller;
}

// Replaces any earlier table, so a tag that occurs twice keeps the last one. If allocation fails
// the member is left null, and users of the table must allow for that.
void CEngine::readTable(CTable*& table, CStream& stream, const char* tableName) {
    delete table;
    table = new (std::nothrow) CTable;
    if (!table) {
        GTFO_AT("core\\simengn", 1410, "Engine: Unable to allocate Table (%s)", tableName);
        return;
    }
    table->readFrom(stream, 1);
}

// The mode runs from 1 to 7 and picks slot mode - 1; 0 (NONE) has no slot and must not be passed.
void CEngine::readGovernor(int mode, CStream& stream) {
    CFuelGovernor*& g = governors[mode - 1];
    // Saved state names only the governed values: it is read into the governor the
    // description made, which keeps its tables, gains and limits.
    if (g && (stream.callerIs("levl") || stream.callerIs("hist"))) {
        g->readFrom(stream, 1);
        return;
    }
    // A description replaces the governor whole, so no gain or limit of an earlier one survives
    // into the new one.
    delete g;
    g = new (std::nothrow) CFuelGovernor;
    if (!g) {
        GTFO_AT("core\\simengn", 1440, "No memory for new data");
        return;
    }
    g->readFrom(stream, 1);
}

// Keeps the name even when the file can't be read, then reads the file's tags into this same
// engine. Tags that follow in the outer stream are handled later and so override the file's
// values. A name that fails the program-data check, or a ninth nested level, is skipped without a
// message.
void CEngine::readDescriptionFile(CStream& stream) {
    stream.readString(descriptionFile);
    if (!isProgramDataName(descriptionFile.text()) || includeDepth >= kEngineFileDepth) return;
    CPodFileStream file("world", descriptionFile.text(), "rb", "sveh", CStream::kTextMode);
    if (!file.isOpen()) return;
    ++includeDepth;
    readFrom(file, 1);
    --includeDepth;
}

int CEngine::handleTag(const char* tagText, CStream& stream) {
    // `mrpm` and `rrpm` both set maxRpm; if a stream has both, the later one wins.
    static constexpr STagMember<CEngine, float> kFloats[] = {{"drpm", &CEngine::rpm},
                                                             {"thro", &CEngine::throttle},
                                                             {"irpm", &CEngine::idleRpm},
                                                             {"mrpm", &CEngine::maxRpm},
                                                             {"rrpm", &CEngine::maxRpm},
                                                             {"srpm", &CEngine::starterRpm},
                                                             {"rbhp", &CEngine::ratedPower},
                                                             {"nGt_", &CEngine::negativeGRate},
                                                             {"cowT", &CEngine::cowlCooling},
                                                             {"cowD", &CEngine::cowlDrag},
                                                             {"%tco", &CEngine::throttleCutoffGate},
                                                             {"%tmx", &CEngine::throttleMaxGate},
                                                             {"beta", &CEngine::betaBoundary},
                                                             {"btLo", &CEngine::betaLow},
                                                             {"btMd", &CEngine::betaMid},
                                                             {"btHi", &CEngine::betaHigh},
                                                             {"p_XL", &CEngine::pxl},
                                                             {"revL", &CEngine::reverserLimit},
                                                             {"conT", &CEngine::contrailTemperature},
                                                             {"outD", &CEngine::outDrag},
                                                             {"unfD", &CEngine::unfeatheredDrag}};
    static constexpr STagMember<CEngine, std::int32_t> kInts[] = {
        {"stat", &CEngine::status},           {"ignr", &CEngine::igniters},     {"btaE", &CEngine::betaActive},
        {"_tco", &CEngine::cutoffGateOpen},   {"_tmx", &CEngine::maxGateOpen},  {"crit", &CEngine::critical},
        {"conE", &CEngine::contrailsEnabled}, {"spin", &CEngine::propellerSpin}};
    static constexpr STagMember<CEngine, SVector> kVectors[] = {{"tAxi", &CEngine::thrustAxis},
                                                                {"iAxi", &CEngine::inletAxis},
                                                                {"bPos", &CEngine::bodyPosition},
                                                                {"mPos", &CEngine::modelPosition}};
    static constexpr STagMember<CEngine, StringSB> kStrings[] = {{"unId", &CEngine::name},
                                                                 {"pnam", &CEngine::propellerPartName}};
    // These tags carry no value: their presence alone sets the flag, which is why writeBody writes
    // them bare and only when the flag is on.
    static constexpr STagMember<CEngine, std::int32_t> kFlags[] = {
        {"nSim", &CEngine::notSimulated}, {"igni", &CEngine::ignitionOn},        {"sttr", &CEngine::starterOn},
        {"fire", &CEngine::fireEnabled},  {"extr", &CEngine::extinguisherArmed}, {"extg", &CEngine::extinguishing},
        {"alrm", &CEngine::fireAlarm}};
    const std::uint32_t tag = makeTag(tagText);
    // Governor tags are tried first, then the member tables, then the tags that need their own
    // steps; what none of them knows goes to the base class.
    for (int i = 0; i < kGovernors; ++i) {
        if (tag == makeTag(kGovernorTags[i])) {
            readGovernor(i + 1, stream);
            return kHandled;
        }
    }
    StringSB word;
    if (readTagMember(stream, tag, *this, kFloats) || readTagMember(stream, tag, *this, kInts) ||
        readTagMember(stream, tag, *this, kVectors) || readTagMember(stream, tag, *this, kStrings) ||
        setTagFlag(tag, *this, kFlags))
        return kHandled;
    switch (tag) {
        case makeTag("file"):
        case makeTag("ngnf"):
            readDescriptionFile(stream);
            return kHandled;
        case makeTag("purp"):
            stream.readString(word);
            // An unknown word leaves the purpose as it was; `cmod` below treats its word the same
            // way.
            if (word == "UTILITY")
                purpose = UTILITY;
            else if (word == "POWER")
                purpose = POWER;
            else if (word == "THRUST")
                purpose = THRUST;
            return kHandled;
        case makeTag("cmod"):
            stream.readString(word);
            if (word == "INTERNAL")
                controlMode = 1;
            else if (word == "EXTERNAL")
                controlMode = 2;
            return kHandled;
        case makeTag("gvMd"):
            stream.readString(word);
            // Unlike the two tags above, an unknown word here resets the mode to NONE.
            governorMode = NONE;
            for (int i = 0; i < 8; ++i)
                if (word == kGovernorModeNames[i]) governorMode = i;
            return kHandled;
        case makeTag("eprt"):
            // The object after the tag must still be stepped over, or its contents would be taken
            // for tags of the engine.
            stream.skipObject();
            return kHandled;  // aero parts come with the flight model
        case makeTag("cprt"):
        case makeTag("fprt"):
        case makeTag("rprt"): {
            // The first letter picks the slot: c for cowl, f for fan, otherwise reverser. In the
            // inverting tags below the second letter does, as the first is a dash.
            CKeyedPartManager*& slot = tagText[0] == 'c' ? cowlParts : (tagText[0] == 'f' ? fanParts : reverserParts);
            stream.readString(word);
            if (partsFor(slot)) slot->readPartList(word);
            return kHandled;
        }
        case makeTag("-cpt"):
        case makeTag("-fpt"):
        case makeTag("-rpt"): {
            CKeyedPartManager*& slot = tagText[1] == 'c' ? cowlParts : (tagText[1] == 'f' ? fanParts : reverserParts);
            if (partsFor(slot)) slot->setInverted(1);
            return kHandled;
        }
        case makeTag("fuel"):
            delete fuelData;
            fuelData = new (std::nothrow) CEngineFuelDataSet;
            if (fuelData) fuelData->readFrom(stream, 1);
            return kHandled;
        case makeTag("dmge"):
            wear.readFrom(stream, 1);
            return kHandled;
        case makeTag("prop"):
            // An existing propeller is kept and read into, so the short entry in saved history
            // adds to the described propeller instead of replacing it.
            if (!propeller) propeller = new (std::nothrow) CPropeller;
            if (!propeller) {
                GTFO_AT("core\\simengn", 1530, "Unable to allocate Propeller");
                return kHandled;
            }
            propeller->readFrom(stream, 1);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Writes according to the kind of save. `hist` gets only wear: the engine's, and the propeller's
// when its damage is enabled and has a rated life. `levl` gets the running state, and any other
// caller gets nothing. Several values are left out when zero, so a reader must start from an
// engine that already holds those zeros.
void CEngine::writeBody(CStream& stream) {
    if (stream.callerIs("hist")) {
        stream.writeTag("dmge", "-- Engine Damage --");
        wear.writeTo(stream, nullptr, nullptr);
        if (propeller && propeller->damage.enabled && propeller->damage.ratedLife.hours() > 0.0) {
            stream.writeTag("prop", "-- Propeller Entry --");
            propeller->writeTo(stream, nullptr, nullptr);
        }
        return;
    }
    if (!stream.callerIs("levl")) return;
    if (rpm != 0.0f) {
        stream.writeTag("drpm", "-- current rpm --");
        stream.writeFloat(rpm);
    }
    if (throttle != 0.0f) {
        stream.writeTag("thro", "-- current throttle --");
        stream.writeFloat(throttle);
    }
    if (ignitionOn) stream.writeTag("igni", "-- ignition On --");
    if (starterOn) stream.writeTag("sttr", "-- Starter Enabled --");
    if (igniters != 0) {
        stream.writeTag("ignr", "-- Igniter State --");
        stream.writeLong(igniters);
    }
    if (status != 0) {
        stream.writeTag("stat", "-- Engine Status --");
        stream.writeInt(status);
    }
    if (fireEnabled) stream.writeTag("fire", "-- Engine Fire Enable --");
    if (extinguishing) stream.writeTag("extg", "-- Engine Fire Extinguishing --");
    if (fireAlarm) stream.writeTag("alrm", "-- Fire Alarm Enable --");
    stream.writeTag("tAxi", "-- Thrust Axis --");
    stream.writeVector(thrustAxis);
    for (int i = 0; i < kGovernors; ++i) {
        if (!governors[i]) continue;
        stream.writeTag(kGovernorTags[i], kGovernorComments[i]);
        governors[i]->writeTo(stream, nullptr, nullptr);
    }
    stream.writeTag("gvMd", "-- Govenor Mode --");
    // A mode outside 0 to 7 is saved as NONE, which keeps the lookup inside the name table.
    stream.writeString(StringSB(governorMode >= 0 && governorMode < 8 ? kGovernorModeNames[governorMode] : "NONE"));
}

// Makes this engine an independent copy: owned objects are cloned, while the vehicle, controls,
// fuel source and tap stay shared pointers. A new member must be added here by hand, and cloned if
// it is owned.
void CEngine::copyFrom(const CEngine& o) {
    // Needed because the owned objects are deleted before the source's are cloned; copying onto
    // itself would clone what was just freed.
    if (&o == this) return;
    name = o.name;
    number = o.number;
    notSimulated = o.notSimulated;
    thrustAxis = o.thrustAxis;
    inletAxis = o.inletAxis;
    rpm = o.rpm;
    fuelFlow = o.fuelFlow;
    airFlow = o.airFlow;
    fuelAirRatio = o.fuelAirRatio;
    throttle = o.throttle;
    oilTemperature = o.oilTemperature;
    oilPressure = o.oilPressure;
    torque = o.torque;
    power = o.power;
    thrust = o.thrust;
    force = o.force;
    moment = o.moment;
    ignitionOn = o.ignitionOn;
    timeStep = o.timeStep;
    starterOn = o.starterOn;
    idleRpm = o.idleRpm;
    maxRpm = o.maxRpm;
    starterRpm = o.starterRpm;
    ratedPower = o.ratedPower;
    bodyPosition = o.bodyPosition;
    modelPosition = o.modelPosition;
    negativeGRate = o.negativeGRate;
    std::memcpy(typeTag, o.typeTag, sizeof typeTag);
    status = o.status;
    vehicle = o.vehicle;
    descriptionFile = o.descriptionFile;
    fireEnabled = o.fireEnabled;
    extinguisherArmed = o.extinguisherArmed;
    extinguishing = o.extinguishing;
    fireAlarm = o.fireAlarm;
    igniters = o.igniters;
    icingConditions = o.icingConditions;
    cowl = o.cowl;
    cowlCooling = o.cowlCooling;
    cowlDrag = o.cowlDrag;
    reverser = o.reverser;
    apr = o.apr;
    betaActive = o.betaActive;
    negativeGFilter = o.negativeGFilter;
    assumeFuel = o.assumeFuel;
    throttleCutoffGate = o.throttleCutoffGate;
    throttleMaxGate = o.throttleMaxGate;
    cutoffGateOpen = o.cutoffGateOpen;
    maxGateOpen = o.maxGateOpen;
    gateLock = o.gateLock;
    for (int i = 0; i < 7; ++i) controls[i] = o.controls[i];
    fuelSource = o.fuelSource;
    fuelTap = o.fuelTap;
    critical = o.critical;
    purpose = o.purpose;
    controlMode = o.controlMode;
    aeroPartList = o.aeroPartList;
    // Each pair holds the address of this engine's pointer and the other engine's pointer value,
    // so the old part manager can be deleted and replaced in place.
    for (auto [mine, theirs] : {std::pair{&cowlParts, o.cowlParts}, std::pair{&reverserParts, o.reverserParts},
                                std::pair{&fanParts, o.fanParts}}) {
        delete *mine;
        *mine = theirs ? theirs->clone() : nullptr;
    }
    delete fuelData;
    fuelData = o.fuelData ? o.fuelData->clone() : nullptr;
    betaBladeAngle = o.betaBladeAngle;
    betaBoundary = o.betaBoundary;
    throttleRange = o.throttleRange;
    rangeLever = o.rangeLever;
    betaLow = o.betaLow;
    betaMid = o.betaMid;
    betaHigh = o.betaHigh;
    pxl = o.pxl;
    reverserLimit = o.reverserLimit;
    wear = o.wear;
    governorMode = o.governorMode;
    governorEngaged = o.governorEngaged;
    governorRange = o.governorRange;
    for (int i = 0; i < kGovernors; ++i) {
        delete governors[i];
        governors[i] = o.governors[i] ? o.governors[i]->clone() : nullptr;
    }
    delete contrail;
    contrail = o.contrail ? new (std::nothrow) CContrail(*o.contrail) : nullptr;
    contrailTemperature = o.contrailTemperature;
    contrailsEnabled = o.contrailsEnabled;
    delete propeller;
    propeller = o.propeller ? o.propeller->clone() : nullptr;
    propellerSpin = o.propellerSpin;
    propellerPartName = o.propellerPartName;
    outDrag = o.outDrag;
    unfeatheredDrag = o.unfeatheredDrag;
    testValue1 = o.testValue1;
    testValue2 = o.testValue2;
    testMode = o.testMode;
    ignitionTimer = o.ignitionTimer;
}

// Adds the description file under the same `world` folder that readDescriptionFile opens, then
// whatever the propeller uses.
void CEngine::listFiles(StringList& files) {
    if (!descriptionFile.isEmpty()) files.append(new StringSB(StringSB("world\\").plus(descriptionFile)));
    if (propeller) propeller->listFiles(files);
}

// Call after the tags are read and the vehicle is set. It can be repeated: the old contrail is
// deleted first, and a new one is made only for a keyframed model with contrails enabled.
void CEngine::prepare() {
    CModelManager* manager = vehicle ? vehicle->getModelManager() : nullptr;
    delete contrail;
    contrail = nullptr;
    if (manager && manager->isKeyframed() && contrailsEnabled) {
        contrail = new (std::nothrow) CContrail;
        if (!contrail) GTFO_AT("core\\simengn", 620, "unable to allocate memory for contrails.");
    }
    for (CFuelGovernor* g : governors)
        if (g) g->prepare();
    if (propeller) {
        // Spin and part name are read as the engine's own tags, possibly before a propeller
        // exists, so they are handed over here, ahead of the propeller's own prepare.
        propeller->spin = propellerSpin;
        propeller->name = propellerPartName;
        propeller->bindModelManager(manager);
        propeller->prepare();
    }
}

// Files the control under its kind, replacing an earlier one of that kind. The fuel source has its
// own pointer; kinds from throttle to thrust reverse index the controls array, and any other kind
// is ignored.
void CEngine::attachControl(CEngineControlLink* control) {
    if (!control) return;
    const CEngineControlLink::Kind kind = control->controlKind();
    if (kind == CEngineControlLink::kFuelSource)
        fuelSource = control;
    else if (kind >= CEngineControlLink::kThrottle && kind <= CEngineControlLink::kThrustReverse)
        controls[kind] = control;
    // The mixture control needs the fuel tap. This line and attachFuelTap each pass it on, so
    // whichever of the two arrives last completes the link.
    if (controls[CEngineControlLink::kMixture] && fuelTap) controls[CEngineControlLink::kMixture]->giveFuelTap(fuelTap);
}

void CEngine::attachSubsystem(CSubsystem* subsystem) {
    // The cast gives null for a subsystem that is no engine control, and attachControl ignores
    // null.
    attachControl(dynamic_cast<CEngineControlLink*>(subsystem));
}

void CEngine::attachFuelTap(CEngineFuelTap* tap) {
    if (!tap) return;
    fuelTap = tap;
    if (controls[CEngineControlLink::kMixture]) controls[CEngineControlLink::kMixture]->giveFuelTap(fuelTap);
}

void CEngine::postUpdate() {
    // Copied on each update, so a change of the damage setting takes effect while flying.
    wear.enabled = !ignoreEngineDamage;
    if (contrail && vehicle && purpose == THRUST) {
        // Rankine to Celsius by way of Fahrenheit: 400 R is -59.67 F, which is about -50.9 C.
        const double celsius = (getAirTemperature() - 459.67 - 32.0) * 5.0 / 9.0;
        if (celsius < contrailTemperature && status == RUNNING) {
            const SPosition at = addVector(vehicle->getPosition(), vehicle->bodyToWorld(modelPosition));
            contrail->addPointDefault(at, vehicle->getOrientation(), flyingDayPhase());
        }
        // Runs even when no point was added, so a trail already laid is still updated after the
        // engine stops or the air warms.
        contrail->update(timeStep);
    }
    if (propeller && vehicle) {
        propeller->vehiclePosition = vehicle->getPosition();
        propeller->vehicleVelocity = vehicle->getWorldVelocity();
        propeller->vehicleOrientation = vehicle->getOrientation();
    }
    animateFanParts();
    animateReverserParts();
    animateCowlParts();
}

void CEngine::registerDraw(CEffectDisplayList& list) {
    if (contrail && contrail->liveSegments() > 0 && vehicle) contrail->queueDraw(list);
}

void CEngine::unlockThrottle() {
    if (controls[CEngineControlLink::kThrottle]) controls[CEngineControlLink::kThrottle]->releaseUserLockout();
}

void CEngine::lockThrottle() {
    if (controls[CEngineControlLink::kThrottle]) controls[CEngineControlLink::kThrottle]->lockUserOut();
}

void CEngine::printState(CDebugTextTarget& display) const { debugPrintf(display, "State: %s", printStateLine()); }

const char* CEngine::printStateLine() const { return engineStatusName(status); }

void CEngine::printDebugInfo(CDebugTextTarget& display) {
    printState(display);
    const double r = getAirTemperature();
    debugPrintf(display, "Air Temp: %.1fF %.1fR", r - 459.67, r);
    debugPrintf(display, "Air Density: %f", getAirDensity());
}

// Gives 1.0 at or below idle and 2.0 at maxRpm, and goes on rising above that. With idle 600 and
// maximum 2700, 1650 rpm gives 1.5. A maximum not above idle returns 1.0, which avoids dividing by
// zero.
double CEngine::getRpmFactor() const {
    if (maxRpm <= idleRpm) return 1.0;
    return 1.0 + std::fmax(static_cast<double>(rpm) - idleRpm, 0.0) / (maxRpm - idleRpm);
}

// Binds only the propeller to the vehicle's model, or unbinds it for null; the cowl, reverser and
// fan parts are bound by attachToModel.
void CEngine::setVehicle(CEngineVehicle* v) {
    vehicle = v;
    if (propeller) propeller->bindModelManager(v ? v->getModelManager() : nullptr);
}

void CEngine::attachToModel(CModelManager* manager) {
    if (propeller) propeller->bindModelManager(manager);
    for (CKeyedPartManager* p : {cowlParts, reverserParts, fanParts})
        if (p) p->setModelManager(manager);
}

// Igniter 1 is bit 1 and igniter 2 is bit 2: switching on 2 while 1 is on makes 3, and switching
// off 1 then leaves 2. Other numbers are ignored.
void CEngine::setIgniter(int n, int on) {
    if (n != 1 && n != 2) return;
    const int bit = 1 << (n - 1);
    igniters = on ? (igniters | bit) : (igniters & ~bit);
}

// Any nonzero setting also turns beta on; going back to 0 does not turn it off here.
void CEngine::setReverser(double v) {
    reverser = static_cast<float>(v);
    if (reverser != 0.0f) betaActive = 1;
}

void CEngine::setBladeAngle(float v) {
    if (!propeller) return;
    // The value is a control setting held to 0 through 1, and getBladeAngle returns this same
    // setting.
    propeller->bladeControl = v < 0.0f ? 0.0 : (v > 1.0f ? 1.0 : v);
    propeller->setBladeControl(false);
}

float CEngine::getBladeAngle() const { return propeller ? static_cast<float>(propeller->bladeControl) : 0.0f; }

void CEngine::setPropellerDeIce(int on) {
    if (propeller) propeller->deIceOn = on;
}

void CEngine::setFeather(int on) {
    if (propeller) propeller->feathered = on;
}

// The fraction counts from idle, not from zero: with idle 600 and maximum 2700, 0.5 gives 1650
// rpm.
int CEngine::setRunningAt(float fraction) {
    rpm = idleRpm + (maxRpm - idleRpm) * fraction;
    status = fraction != 0.0f ? RUNNING : OFF;
    return status;
}

// Looks up the tapped fuel's grade and returns its power or wear factor. Without fuel data or a
// tap, or when grades are ignored, the factor is a neutral 1.0; `missing` is returned only when
// there is data but the grade is not in it.
double CEngine::fuelGradeFactor(bool powerFactor, double missing) {
    if (!fuelData || fuelData->isEmpty() || !fuelTap || ignoreFuelGrade) return 1.0;
    const CEngineFuelData* e = fuelData->findGrade(fuelTap->fuelGrade());
    if (!e) return missing;
    return powerFactor ? e->powerFactor : e->wearFactor;
}

void CEngine::updateDamage() {
    if (ignoreEngineDamage || status != RUNNING) return;
    // Time is scaled by the fuel's wear factor: with a factor of 2, a step of 0.05 s uses up 0.1 s
    // of life. A grade not listed wears at the normal rate.
    wear.consumeSeconds(static_cast<float>(fuelGradeFactor(false, 1.0) * timeStep));
}

// The sign tells the range: from idle up the result is the share of maxRpm, below idle it is minus
// the share of idleRpm. With idle 600 and maximum 2700, 1350 rpm gives 0.5 and 300 rpm gives -0.5.
// On false, `out` is left untouched.
bool CEngine::getRpmFraction(float& out) const {
    if (idleRpm <= 0.0f || maxRpm <= 0.0f || rpm < 0.0f) return false;
    out = rpm >= idleRpm ? rpm / maxRpm : -(rpm / idleRpm);
    return true;
}

bool CEngine::getPropRpmFraction(float& out) const {
    // Set before the checks, so unlike getRpmFraction this leaves 0 in `out` when it returns
    // false.
    out = 0.0f;
    if (!propeller || maxRpm <= 0.0f || rpm < 0.0f) return false;
    out = rpm / maxRpm;
    return true;
}

bool CEngine::isDamaged() const { return wear.isWornOut() || (propeller && propeller->damage.isWornOut()); }

void CEngine::repairDamage() {
    wear.setWearFraction(0.0f);
    if (propeller) propeller->damage.setWearFraction(0.0f);
}

// The used-up share of life, 0 for new. Without a rated life there is nothing to measure against
// and the damage counts as 0.
double CEngine::getDamage() const { return wear.ratedLife.hours() > 0.0 ? 1.0 - wear.lifeFraction() : 0.0; }

double CEngine::getPropellerDamage() const {
    if (!propeller || propeller->damage.ratedLife.hours() <= 0.0) return 0.0;
    return 1.0 - propeller->damage.lifeFraction();
}

void CEngine::shutDown() {
    status = OFF;
    ignitionOn = 0;
    rpm = 0.0f;
}

// Null without a vehicle. The getters below then return fixed values, with ratios of 1.0, so
// engine calculations still work; the fixed temperature is in Rankine and equals about 59 F.
const CAir* CEngine::getAir() const { return vehicle ? vehicle->getAir() : nullptr; }
double CEngine::getAirPressure() const { return getAir() ? getAir()->getPressure() : 2116.2; }
double CEngine::getAirDensity() const { return getAir() ? getAir()->getDensity() : 0.002377; }
double CEngine::getAirTemperature() const { return getAir() ? getAir()->getTemperature() : 518.6663193; }
double CEngine::getDensityRatio() const { return getAir() ? getAir()->densityRatio() : 1.0; }
double CEngine::getPressureRatio() const { return getAir() ? getAir()->getPressureRatio() : 1.0; }
double CEngine::getTemperatureRatio() const { return getAir() ? getAir()->getTemperatureRatio() : 1.0; }
double CEngine::getSpeedOfSound() const { return getAir() ? getAir()->getSpeedOfSound() : 1116.39; }

void CEngine::animateFanParts() {
    // N1 is in percent and the parts' key is a fraction: 85 becomes 0.85.
    if (fanParts) fanParts->setKeyValue(getN1() * 0.01f);
}

void CEngine::animateReverserParts() {
    // Follows the position of the reverser control, not the engine's `reverser` member, so without
    // that control the parts are not moved.
    if (reverserParts && controls[CEngineControlLink::kThrustReverse])
        reverserParts->setKeyValue(controls[CEngineControlLink::kThrustReverse]->position());
}

void CEngine::animateCowlParts() {
    if (cowlParts) cowlParts->setKeyValue(cowl);
}

// Without a tap the fuel source decides, and without either there is fuel. With a tap, the fuel
// must also be of a grade listed in the fuel data, unless grades are ignored or no data was given.
bool CEngine::hasFuel() {
    if (assumeFuel) {
        // Good for one call only: asking clears the flag, so the next call checks the real supply.
        assumeFuel = 0;
        return true;
    }
    if (!fuelTap) return fuelSource ? fuelSource->sourceHasFuel() : true;
    if (ignoreFuelGrade) return fuelTap->hasFuel();
    if (!fuelTap->hasFuel()) return false;
    if (!fuelData || fuelData->isEmpty()) return true;
    return fuelData->findGrade(fuelTap->fuelGrade()) != nullptr;
}

void CEngine::consumeFuel() {
    if (ignitionOn && fuelTap) fuelTap->setFuelFlow(fuelFlow, timeStep);
    // The source is told 0 when the ignition is off, so an earlier demand does not linger; the tap
    // is simply not called.
    if (fuelSource) fuelSource->setEngineDemand(ignitionOn ? fuelFlow : 0.0);
}

SVector CEngine::getPointVelocity() const { return vehicle ? vehicle->getPointVelocity(bodyPosition) : SVector{}; }

void CEngine::setGovernorEngaged(int v) {
    governorEngaged = v;
    // Acts on the governor of the current mode only, so the mode must be set first;
    // setGovernorRange below depends on it in the same way.
    if (CFuelGovernor* g = governor(governorMode)) g->reserve = v == 1;
}

void CEngine::setGovernorRange(int v) {
    governorRange = v;
    // Five bytes take the four characters and the terminator. Only 1 selects the high schedule.
    if (CFuelGovernor* g = governor(governorMode)) std::memcpy(g->idleSchedule, v == 1 ? "_HI_" : "_LO_", 5);
}

double CEngine::getRotorGovernorValue() const { return governors[OTHER - 1] ? governors[OTHER - 1]->feedback : 0.0; }

void CEngine::applyWearHours(float hours) {
    if (ignoreEngineDamage) return;
    wear.consumeHours(hours);
}

// Returns true when the drag applies, even if standing still makes it zero; false means the engine
// runs or has no such drag. Both vectors are cleared first, so they can be added either way.
bool CEngine::getEngineOutDrag(SVector& f, SVector& m) const {
    f = m = SVector{};
    if (!(outDrag > 0.0f) || status == RUNNING) return false;
    const SVector v = getPointVelocity();
    const double speed = v.length();
    if (speed <= 0.0) return true;
    // One speed is divided out because v still carries its length, so the force grows with speed
    // squared and points against the motion. With outDrag 2, density 0.002377 and speed 200 it is
    // about 95.
    f = v * (-0.5 * getAirDensity() * speed * speed * outDrag / speed);
    m = crossProduct(bodyPosition, f);
    return true;
}

bool CEngine::getWindmillDrag(SVector& f, SVector& m) const {
    f = m = SVector{};
    // Feathering the propeller removes this drag, and so does a running engine.
    if (!(unfeatheredDrag > 0.0f) || status == RUNNING || !propeller || propeller->feathered) return false;
    const SVector v = getPointVelocity();
    const double speed = v.length();
    if (speed <= 0.0) return true;
    // The area scales with the circle the blade tips draw: 0.1 times a circumference of 20 gives
    // 2.
    const double area = unfeatheredDrag * propeller->tipCircumference();
    f = v * (-0.5 * getAirDensity() * speed * speed * area / speed);
    m = crossProduct(bodyPosition, f);
    return true;
}

// Draws once each time more than 300 seconds of steps have added up, with failure likelier as the
// engine wears.
void CEngine::checkRandomIgnitionFailure() {
    ignitionTimer += timeStep;
    if (ignitionTimer <= 300.0f) return;
    ignitionTimer = 0.0f;
    // With full life n is -10 and k is 0 for a draw below 0.5/11, about 0.045. With no life left n
    // is 0 and the bound rises to 0.5.
    const auto n = truncSaturatedInt(-10.0 * wear.lifeFraction());
    const auto k = truncSaturatedInt(randomUnit() * (1.0 - n) + 0.5);
    ignitionOn = k != 0;
    if (k == 0) postFlightEvent(translateText("Random Ignition Failure"), 2, nullptr, 0, 5);
}

void CEngine::printGovernorDebug(CDebugTextTarget& display) {
    static constexpr const char* kHeadings[] = {"--Fuelflow--", "-- N1 --",  "-- N2 --", "-- NP --",
                                                "-- ITT --",    "--Other--", "-- EPR --"};
    CFuelGovernor* g = governor(governorMode);
    if (!g) return;
    // The headings start at mode 1, hence the minus 1; the governor check above must come first,
    // since NONE has no heading.
    debugPrintf(display, "%s", kHeadings[governorMode - 1]);
    g->printDebugInfo(display);
}
