/*
 * Turns a propeller description, engine speed and airflow into thrust, torque, ice buildup and
 * visible blade motion. Tagged data is read first, then prepare() derives geometry, builds disc
 * models from the bound model manager and writes the requested sweep files. Each update()
 * evaluates the forces into forceRecord, turns them into vectors, then steps ice and blade angle.
 * animate() works out apparentTurn and the blur alpha, which the draw callback later uses to
 * choose between the model's own disc and a fan of rotated quads. The sweep searches run the same
 * force code on the same fields as the flight update.
 */
#include "core/math/minmax.h"
#include "core/propulsion/propeller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "core/base/stream.h"
#include "core/math/filters.h"
#include "core/math/simutil.h"
#include "core/models/keyedparts.h"
#include "core/models/modelmanager.h"
#include "core/propulsion/propenv.h"
#include "core/sim/flightevents.h"
#include "core/subsystems/aerocontrol.h"
#include "core/systems/ports.h"
#include "core/weather/air.h"
#include "platform/paths.h"
#include "support/clone.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 57.295779513082195;
constexpr double kBladeReturnRate = 0.17453292519943334;  // 10 x pi/180 degrees per second
// Bounds both power searches, so they end even when no rpm or blade angle gives the target power.
constexpr int kMaxSweepTrials = 1000;
constexpr int kMaxSweepLines = 2000;
// Description files may name further files; a file naming itself stops here.
int propellerIncludeDepth = 0;
// The count is shared by all propellers and covers nested reads only: readFile() raises it just
// before reading and lowers it right after, and its early returns come before the raise, so it is
// back at 0 when the outermost read ends.
constexpr int kMaxPropellerIncludeDepth = 8;

// Takes the pointer by reference so the member itself is replaced. A repeated tag therefore drops
// the earlier table and the last one read wins. If allocation fails the member stays null, which
// the force code accepts by using 0 for that lookup.
void replaceTable(CTable*& table, CStream& stream) {
    delete table;
    table = new (std::nothrow) CTable;
    if (!table) {
        GTFO_AT("core\\prop", 300, "No memory for new data");
        return;
    }
    table->readFrom(stream, 1);
}

// NaN passes through unchanged because both comparisons are false, so clamping does not hide a bad
// value.
double clampDouble(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

CPropeller::CPropeller() = default;

// Frees what the propeller owns. articModelManager and keyframeModelManager are borrowed pointers
// that copies share, so they must not be deleted here.
CPropeller::~CPropeller() {
    delete liftTable;
    delete dragTable;
    delete tangentialLossTable;
    delete inflowTable;
    delete torqueFadeTable;
    delete ownModelManager;
    delete speedSweep;
    delete pitchSweep;
    delete rotatingParts;
    delete blurParts;
}

// The first four numbers have the same layout for both kinds. The fifth is the quantity held fixed
// during the sweep: blade angle for a pitch sweep, where rpm is searched, or rpm for a speed
// sweep, where blade angle is searched. A repeated block replaces the earlier one.
void CPropeller::readSweep(SPropSweep*& sweep, CStream& stream, bool pitch) {
    delete sweep;
    sweep = new (std::nothrow) SPropSweep;
    if (!sweep) return;
    stream.readFloat(sweep->targetPower);
    stream.readFloat(sweep->altitude);
    stream.readInt(sweep->endSpeed);
    stream.readInt(sweep->speedStep);
    stream.readFloat(pitch ? sweep->bladeAngle : sweep->rpm);
}

// Reads a further description into this same object, so its tags override values read before it
// and tags after it override the file. The name is kept even when the file is refused or cannot be
// opened, and listFiles() reports it.
void CPropeller::readFile(CStream& stream) {
    stream.readString(fileName);
    // A name from data stays inside the program folder.
    if (!platform::isSafeRelativePath(fileName.text()) || propellerIncludeDepth >= kMaxPropellerIncludeDepth) return;
    CPodFileStream file("world", fileName.text(), "rb", "sveh", CStream::kTextMode);
    if (!file.isOpen()) return;
    ++propellerIncludeDepth;
    readFrom(file, 1);
    --propellerIncludeDepth;
}

int CPropeller::handleTag(const char* tagText, CStream& stream) {
    double d = 0.0;
    switch (makeTag(tagText)) {
        case makeTag("blad"):
            stream.readInt(blades);
            return kHandled;
        case makeTag("clck"):
            stream.readInt(spin);
            // Here 0 becomes 1, whereas the "spin" tag below stores 0 as given. A stored 0 counts
            // as positive in update(), but bladePhase does not advance with it.
            if (spin == 0) spin = 1;
            return kHandled;
        case makeTag("spin"):
            stream.readInt(spin);
            return kHandled;
        case makeTag("vrsn"):
            stream.readInt(version);
            return kHandled;
        case makeTag("mode"):
            // Any version other than 2 selects bladeElementForces(), so this tag picks that model
            // without reading a number.
            version = 1;
            return kHandled;
        case makeTag("cord"):
            stream.readDouble(chord);
            return kHandled;
        case makeTag("diam"):
            stream.readDouble(diameter);
            return kHandled;
        case makeTag("pFac"):
            stream.readDouble(pFactorGain);
            return kHandled;
        case makeTag("qFac"):
            stream.readDouble(torqueGain);
            return kHandled;
        case makeTag("facT"):
            stream.readDouble(thrustFactor);
            return kHandled;
        case makeTag("facQ"):
            stream.readDouble(torqueFactor);
            return kHandled;
        case makeTag("iceR"):
            stream.readDouble(iceRate);
            return kHandled;
        case makeTag("idcf"):
            stream.readDouble(iceDragFactor);
            return kHandled;
        case makeTag("mnbd"):
            stream.readDouble(minBlade);
            return kHandled;
        case makeTag("mxbd"):
            stream.readDouble(maxBlade);
            return kHandled;
        case makeTag("minb"):
            stream.readDouble(d);
            // This pair of tags gives the limits in radians while minBlade and maxBlade are kept
            // in degrees, so 0.5 becomes about 28.6. The "mnbd" and "mxbd" tags store their
            // numbers unconverted.
            minBlade = d * kDegreesPerRadian;
            return kHandled;
        case makeTag("maxb"):
            stream.readDouble(d);
            maxBlade = d * kDegreesPerRadian;
            return kHandled;
        case makeTag("blur"):
            stream.readFloat(blurRate);
            return kHandled;
        case makeTag("eyer"):
            stream.readFloat(eyeRate);
            return kHandled;
        case makeTag("fadF"):
            stream.readFloat(blurFade);
            return kHandled;
        case makeTag("blrR"):
            stream.readFloat(phaseLagRate);
            stream.readFloat(strobeRate);
            return kHandled;
        case makeTag("name"):
            stream.readString(name);
            return kHandled;
        case makeTag("lift"):
            replaceTable(liftTable, stream);
            return kHandled;
        case makeTag("drag"):
            replaceTable(dragTable, stream);
            return kHandled;
        case makeTag("rift"):
            replaceTable(tangentialLossTable, stream);
            return kHandled;
        case makeTag("pirt"):
            replaceTable(inflowTable, stream);
            return kHandled;
        case makeTag("qFad"):
            replaceTable(torqueFadeTable, stream);
            return kHandled;
        case makeTag("dmge"):
            damage.readFrom(stream, 1);
            return kHandled;
        case makeTag("modl"):
            // The first model block wins, unlike the tables, where a later block replaces the
            // earlier one.
            if (ownModelManager) {
                GTFO_AT("core\\prop", 420, "Already have a model manager for this prop");
                return kHandled;
            }
            ownModelManager = new (std::nothrow) CModelManager;
            if (!ownModelManager) {
                GTFO_AT("core\\prop", 424, "No memory for new prop model manager");
                return kHandled;
            }
            ownModelManager->readFrom(stream, 1);
            return kHandled;
        case makeTag("prtR"):
        case makeTag("prtB"): {
            // The fourth letter picks the list, and the reference makes a new list land in the
            // member. Both this case and the "rev" case create the list on demand, so the two tags
            // may come in either order.
            CKeyedPartManager*& parts = tagText[3] == 'R' ? rotatingParts : blurParts;
            if (!parts) parts = new (std::nothrow) CKeyedPartManager;
            if (!parts) {
                GTFO_AT("core\\prop", 440, "Unable to allocate Part List");
                return kHandled;
            }
            StringSB line;
            stream.readString(line);
            parts->readPartList(line);
            return kHandled;
        }
        case makeTag("revR"):
        case makeTag("revB"): {
            CKeyedPartManager*& parts = tagText[3] == 'R' ? rotatingParts : blurParts;
            if (!parts) parts = new (std::nothrow) CKeyedPartManager;
            if (!parts) {
                GTFO_AT("core\\prop", 450, "Unable to allocate Part List");
                return kHandled;
            }
            parts->setInverted(1);
            return kHandled;
        }
        case makeTag("datS"):
            readSweep(speedSweep, stream, false);
            return kHandled;
        case makeTag("datP"):
            readSweep(pitchSweep, stream, true);
            return kHandled;
        case makeTag("file"):
        case makeTag("prpf"):
            readFile(stream);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Only damage is written, and only when the caller is "hist"; everything else comes from the
// description. The tag must stay the same as the one handleTag() reads back into damage.
void CPropeller::writeBody(CStream& stream) {
    if (!stream.callerIs("hist")) return;
    stream.writeTag("dmge", "-- Prop Damage --");
    damage.writeTo(stream, nullptr, nullptr);
}

// Owned tables, part lists, sweeps and the own model manager are duplicated, while the two bound
// model managers are shared as plain pointers. Disc models and the draw registration are not
// copied; prepare() sets them up for the copy. A new field has to be added here by hand, or
// clone() will lose it.
CPropeller& CPropeller::operator=(const CPropeller& other) {
    // Needed because owned objects are deleted before their counterparts are cloned;
    // self-assignment would otherwise clone freed memory.
    if (&other == this) return *this;
    blades = other.blades;
    spin = other.spin;
    chord = other.chord;
    diameter = other.diameter;
    name = other.name;
    fileName = other.fileName;
    pFactorGain = other.pFactorGain;
    torqueGain = other.torqueGain;
    delete ownModelManager;
    ownModelManager = other.ownModelManager ? other.ownModelManager->clone() : nullptr;
    articModelManager = other.articModelManager;
    keyframeModelManager = other.keyframeModelManager;
    minBlade = other.minBlade;
    maxBlade = other.maxBlade;
    // Each pair holds the address of this object's table pointer and the other's table, so one
    // loop can free and replace all five. A table that is null in the source ends up null here.
    for (auto [mine, theirs] :
         {std::pair{&liftTable, other.liftTable}, std::pair{&dragTable, other.dragTable},
          std::pair{&tangentialLossTable, other.tangentialLossTable}, std::pair{&inflowTable, other.inflowTable},
          std::pair{&torqueFadeTable, other.torqueFadeTable}}) {
        delete *mine;
        *mine = cloneOrNull(theirs);
    }
    bladeControl = other.bladeControl;
    modelAngle = other.modelAngle;
    solidity = other.solidity;
    bladeAngle = other.bladeAngle;
    radius = other.radius;
    thrust = other.thrust;
    torque = other.torque;
    bladeAngleOfAttack = other.bladeAngleOfAttack;
    inflowRatio = other.inflowRatio;
    thrustVector = other.thrustVector;
    torqueVector = other.torqueVector;
    version = other.version;
    thrustFactor = other.thrustFactor;
    torqueFactor = other.torqueFactor;
    stepTime = other.stepTime;
    rpm = other.rpm;
    density = other.density;
    airspeed = other.airspeed;
    deIceOn = other.deIceOn;
    icingConditions = other.icingConditions;
    ice = other.ice;
    iceRate = other.iceRate;
    iceDragFactor = other.iceDragFactor;
    feathered = other.feathered;
    governed = other.governed;
    axis = other.axis;
    icePercent = other.icePercent;
    lastIcePercent = other.lastIcePercent;
    delete speedSweep;
    speedSweep = other.speedSweep ? new (std::nothrow) SPropSweep(*other.speedSweep) : nullptr;
    delete pitchSweep;
    pitchSweep = other.pitchSweep ? new (std::nothrow) SPropSweep(*other.pitchSweep) : nullptr;
    forceRecord = other.forceRecord;
    bladePhase = other.bladePhase;
    delete rotatingParts;
    rotatingParts = other.rotatingParts ? other.rotatingParts->clone() : nullptr;
    delete blurParts;
    blurParts = other.blurParts ? other.blurParts->clone() : nullptr;
    damage = other.damage;
    damageEnabled = other.damageEnabled;
    blurRate = other.blurRate;
    eyeRate = other.eyeRate;
    blurFade = other.blurFade;
    phaseLagRate = other.phaseLagRate;
    strobeRate = other.strobeRate;
    apparentTurn = other.apparentTurn;
    vehicleOrientation = other.vehicleOrientation;
    vehicleVelocity = other.vehicleVelocity;
    vehiclePosition = other.vehiclePosition;
    return *this;
}

// Returns null when memory runs out; otherwise the caller owns the copy.
CPropeller* CPropeller::clone() const {
    auto* copy = new (std::nothrow) CPropeller;
    if (copy) *copy = *this;
    return copy;
}

void CPropeller::listFiles(StringList& files) {
    if (ownModelManager) ownModelManager->listFiles(files);
    for (const char* art : {"shadow.raw", "shadow.act"}) files.append(new StringSB(StringSB("ART\\").plusText(art)));
    if (!fileName.isEmpty()) files.append(new StringSB(StringSB("world\\").plus(fileName)));
}

// Call after the part lists are read and before prepare(), which builds the disc models only if a
// keyframed manager is bound. Any other manager, or null, clears keyframeModelManager, and
// animate() then falls back to the own model manager if there is one.
void CPropeller::bindModelManager(CModelManager* manager) {
    keyframeModelManager = manager && manager->isKeyframed() ? manager : nullptr;
    articModelManager = nullptr;  // articulated models come with the model work
    if (rotatingParts) rotatingParts->setModelManager(manager);
    if (blurParts) blurParts->setModelManager(manager);
}

// May run more than once: prepared tables are skipped and drawing is registered once per model,
// though the disc models are rebuilt each time. Radius and tables must be ready before
// writeSweeps(), which runs the full force calculation.
void CPropeller::prepare() {
    bladeAngle = minBlade;
    // Blade area as a share of the disc in chord terms: 3 blades of chord 0.5 on a diameter of 6
    // give 1.5 / 18.85, about 0.08.
    solidity = blades * chord / (diameter * kPi);
    radius = diameter * 0.5;
    if (name.isEmpty()) name = "prop";
    for (CTable* t : {liftTable, dragTable, tangentialLossTable, inflowTable, torqueFadeTable})
        if (t && !t->isPrepared()) t->prepare();
    if (rotatingParts) rotatingParts->resolveParts();
    if (blurParts) blurParts->resolveParts();
    // The engine and the piston model both prepare the propeller: one registration per model.
    if (keyframeModelManager && buildDiscModels() && drawRegisteredWith != keyframeModelManager) {
        propDrawServices()->registerModelCallback(&propDrawCallback, this);
        drawRegisteredWith = keyframeModelManager;
    }
    writeSweeps();
    if (blurParts) blurParts->setHideMode(16);
}

// bladeControl has two meanings. In direct mode it is the blade angle itself in degrees; when
// governed it is the fraction of the way from minBlade to maxBlade, so 0.5 with limits 15 and 45
// gives 30. If neither applies the angle stays as it is, and a feathered propeller ignores the
// control so that stepBladeAngle() alone moves it.
void CPropeller::setBladeControl(bool direct) {
    if (feathered) return;
    if (direct)
        bladeAngle = bladeControl;
    else if (governed)
        bladeAngle = minBlade + (maxBlade - minBlade) * bladeControl;
}

// Extra drag coefficient from ice, in three joined pieces: it grows with ice up to 0.1, stays at
// 0.1 until ice reaches 0.5, then climbs to 1.0 at full ice. Ice of 0.75 gives 0.5 x 0.9 + 0.1 =
// 0.55, which iceDragFactor then scales.
double CPropeller::iceDrag() const {
    if (ice <= 0.0) return 0.0;
    double w = 0.0;
    if (ice < 0.1)
        w = ice;
    else if (ice < 0.5)
        w = 0.1;
    else
        w = (2.0 * ice - 1.0) * 0.9 + 0.1;
    return w * iceDragFactor;
}

// Treats the whole propeller as one blade section at the tip radius. It finds the inflow angle phi
// from axial speed over tip speed, corrects it by two table lookups, then resolves the lift and
// drag coefficients along and across the axis. Input comes from forceRecord, so evaluateForces()
// must fill that first.
void CPropeller::bladeElementForces() {
    const double R = radius;
    const double omega = forceRecord.omega;
    const double V = forceRecord.axialSpeed;
    double beta = forceRecord.bladeAngle * (kPi / 180.0);
    double v = V;
    // Keeps the axial speed away from zero but preserves its sign, so reverse flow still gives a
    // negative inflow angle.
    if (std::fabs(v) <= 0.01) v = v < 0.0 ? -0.01 : 0.01;
    double phi = 0.0;
    // A stopped propeller has no tip speed to divide by; the flow then meets the blade straight
    // along the axis, which is a quarter turn.
    if (omega == 0.0) {
        inflowRatio = 0.0;
        phi = kPi / 2.0;
    } else {
        inflowRatio = v / (omega * R);
        phi = clampDouble(std::atan(inflowRatio), -kPi / 2.0, kPi / 2.0);
    }
    // k compares the inflow angle with the blade angle and is the key for both tables. It stays 1
    // once phi reaches beta; with phi 0.2 and beta 0.5 radians it is 0.4. The small minimum size
    // for b avoids dividing by a zero blade angle.
    double k = 1.0;
    if (phi < beta) {
        double b = beta;
        if (std::fabs(b) < 0.001) b = b < 0.0 ? -0.001 : 0.001;
        k = phi / b;
    }
    const double rf = tangentialLossTable ? tangentialLossTable->lookup(k) : 0.0;
    const double p = clampDouble(inflowTable ? inflowTable->lookup(k) : 0.0, 0.0, 1.0);
    // p is 0 when there is no inflow table or the table gives 0 or less; the uncorrected angle is
    // used then instead of dividing by zero.
    const double phiE = p == 0.0 ? phi : phi / p;
    // Reverse axial flow counts as 0 here, so it adds nothing to the dynamic pressure, though its
    // sign still affects phi.
    const double va = maxOf(0.0, v * p * (1.0 - rf));
    const double vt = (1.0 - rf) * R * omega;
    const double q = 0.5 * forceRecord.density * (va * va + vt * vt);
    bladeAngleOfAttack = beta - phiE;
    const double cl = liftTable ? liftTable->lookup(bladeAngleOfAttack) : 0.0;
    const double cd = (dragTable ? dragTable->lookup(bladeAngleOfAttack) : 0.0) + iceDrag();
    const double c = std::cos(phiE), s = std::sin(phiE);
    const double area = q * blades * chord * R;
    forceRecord.liftCoefficient = static_cast<float>(cl);
    forceRecord.dragCoefficient = static_cast<float>(cd);
    // phiE is the angle of the local flow, so drag takes away from thrust and lift adds to torque.
    // Torque has one more factor of R as its lever arm.
    forceRecord.thrust = static_cast<float>((cl * c - cd * s) * thrustFactor * area);
    forceRecord.torque = static_cast<float>((cd * c + cl * s) * torqueFactor * R * area);
}

// The model for version 2: the same section at the tip radius, but with the plain inflow angle and
// no loss or inflow tables. It leaves inflowRatio untouched.
void CPropeller::simpleElementForces() {
    const float vt = static_cast<float>(forceRecord.omega * radius);
    // Guards the division by vt below. Since vt is signed, a propeller turning backwards also ends
    // here with no thrust or torque; the coefficients and angle of attack keep their previous
    // values.
    if (vt < 1.0f) {
        forceRecord.thrust = forceRecord.torque = 0.0f;
        return;
    }
    const double V = forceRecord.axialSpeed;
    const double phi = std::atan(V / vt);
    bladeAngleOfAttack = forceRecord.bladeAngle * (kPi / 180.0) - phi;
    const double cl = liftTable ? liftTable->lookup(bladeAngleOfAttack) : 0.0;
    const double cd = (dragTable ? dragTable->lookup(bladeAngleOfAttack) : 0.0) + iceDrag();
    const double q = 0.5 * forceRecord.density * (double(vt) * vt + V * V);
    const double area = q * blades * chord * radius;
    forceRecord.liftCoefficient = static_cast<float>(cl);
    forceRecord.dragCoefficient = static_cast<float>(cd);
    forceRecord.thrust = static_cast<float>(area * (cl * std::cos(phi) - cd * std::sin(phi)) * thrustFactor);
    forceRecord.torque = static_cast<float>(area * (cd * std::cos(phi) + cl * std::sin(phi)) * torqueFactor * radius);
}

// The one entry to both force models, used by update() and by the power searches. It snapshots the
// inputs into forceRecord, converting rpm to radians per second (2400 becomes about 251.3) and
// taking only the airspeed component along the axis.
void CPropeller::evaluateForces() {
    forceRecord.omega = static_cast<float>(rpm * kPi / 30.0);
    forceRecord.axialSpeed = static_cast<float>(axis.dot(airspeed));
    forceRecord.density = static_cast<float>(density);
    forceRecord.bladeAngle = static_cast<float>(bladeAngle);
    if (version == 2)
        simpleElementForces();
    else
        bladeElementForces();
    thrust = forceRecord.thrust;
    torque = forceRecord.torque;
}

// The NaN checks come before and after the force evaluation, so the events show whether a bad
// value came in as input or arose in the calculation. They only report; the step carries on.
void CPropeller::update() {
    const double V = axis.dot(airspeed);
    const std::uint32_t nan = makeTag("_nan");
    if (std::isnan(rpm)) postFlightEvent(translateText("Prop RPM is NaN"), 0x20002, nullptr, nan, 5);
    if (std::isnan(V)) postFlightEvent(translateText("Prop TAS is NaN"), 0x20002, nullptr, nan, 5);
    if (std::isnan(density)) postFlightEvent(translateText("Prop Density is NaN"), 0x20002, nullptr, nan, 5);
    evaluateForces();
    if (std::isnan(thrust)) postFlightEvent(translateText("Prop Thrust is NaN"), 0x20002, nullptr, nan, 5);
    if (std::isnan(torque)) postFlightEvent(translateText("Prop Torque is NaN"), 0x20002, nullptr, nan, 5);

    thrustVector = axis * thrust;
    const double speed = airspeed.length();
    // The speed threshold also keeps the division by speed below away from zero.
    if (speed > 10.0 && !noPfactor && pFactorGain > 0.0) {
        // Tilts the thrust sideways in proportion to the angle between airflow and thrust: the
        // cross product is zero when the two are parallel. Spin direction picks the side.
        const SVector t = crossProduct(airspeed, thrustVector) * ((spin >= 0 ? -1.0 : 1.0) / speed * pFactorGain);
        thrustVector = thrustVector + t;
        // Adding the sideways part lengthened the vector; this restores the computed size, so the
        // effect changes direction only.
        thrustVector.setLength(std::fabs(thrust));
    }
    torqueVector = SVector{};
    if (!noPropTorque && torqueGain > 0.0) {
        double h = torque;
        if (torqueFadeTable) h *= torqueFadeTable->lookup(speed * 0.5920663114268798);
        h *= torqueGain;
        // The airframe feels the reaction, so the sign is opposite to the spin.
        torqueVector = axis * (spin >= 0 ? -h : h);
    }
    stepIce();
    stepBladeAngle();
}

// Ice runs from 0 to 1. It builds while conditions are icing and de-icing is off, and otherwise
// clears, ten times faster with de-icing on.
void CPropeller::stepIce() {
    if (ignorePropIce) {
        ice = 0.0;
        return;
    }
    if (icingConditions && !deIceOn && ice < 1.0) {
        rateLimitPlainDouble(1.0, iceRate, &ice, stepTime);
    } else if (ice > 0.0 && !(icingConditions && !deIceOn)) {
        // The repeated test matters at full ice: the first branch is skipped once ice reaches 1.0,
        // and without the test this one would start clearing it while icing still goes on.
        rateLimitPlainDouble(0.0, deIceOn ? 10.0 * iceRate : iceRate, &ice, stepTime);
    }
    // Rounds down to steps of ten, so 0.37 gives 30. The message is therefore posted once per
    // step, on the way down as well as up, not on every update.
    icePercent = truncSaturatedInt(ice * 10.0) * 10;
    if (enableIcingMessage == 2 && icePercent != lastIcePercent) {
        lastIcePercent = icePercent;
        char text[128];
        std::snprintf(text, sizeof text, "%s%d%%", translateText("Warning: Propeller ice accumulation "), icePercent);
        postFlightEvent(text, 0x20002, nullptr, makeTag("iceP"), 5);
    }
}

// Moves the blade only while feathered or while above maxBlade, as after feathering. Both cases
// clear governed, which keeps a governed setBladeControl() from changing the angle until the blade
// is back within range.
void CPropeller::stepBladeAngle() {
    double d = 0.0;
    if (feathered) {
        // d is a rate in degrees per second, capped at 10 and equal to the remaining angle below
        // that. At 30 degrees the blade moves at 10 per second, at 85 only at 5, so it eases into
        // the feathered position.
        d = clampDouble(90.0 - bladeAngle, -10.0, 10.0);
    } else if (bladeAngle <= maxBlade) {
        governed = 1;
        return;
    } else {
        d = clampDouble(minBlade - bladeAngle, -kBladeReturnRate, kBladeReturnRate);
    }
    governed = 0;
    bladeAngle += d * stepTime;
}

// With a keyframed model this keys the rotating parts, works out apparentTurn and fades the disc;
// otherwise it only turns modelAngle for the own model manager. drawDisc() and drawSweep() rely on
// the alpha and apparentTurn left here.
void CPropeller::animate(float dt) {
    damageEnabled = !ignorePropDamage;
    if (keyframeModelManager) {
        const float turns = static_cast<float>(rpm * dt / 60.0);
        bladePhase += static_cast<float>(spin) * turns;
        // Wraps to the range 0 to 1 for either spin direction: -0.7 has floor -1 and becomes 0.3.
        bladePhase -= std::floor(bladePhase);
        // Degrees turned in one eyeRate-th of a second, independent of frame length: 2400 rpm with
        // eyeRate 30 gives 40 / 30 x 360 = 480. A zero dt would divide by zero, so it counts as no
        // turn.
        apparentTurn = dt > 0.0f ? turns / (dt * eyeRate) * 360.0f : 0.0f;
        if (rotatingParts && !rotatingParts->isEmpty() && turns > 0.0001f) {
            float p = rotatingParts->keyValue();
            if (apparentTurn >= blurRate) {
                // Past the blur threshold the real phase is dropped and the parts drift at
                // strobeRate turns per second in the spin direction.
                p += dt * strobeRate * static_cast<float>(spin);
            } else if (rpm > 0.0) {
                const float s = dt * phaseLagRate;
                if (bladePhase > p || bladePhase - p < s)
                    p += static_cast<float>(spin) * s;
                else
                    p = bladePhase;
            }
            // trunc keeps the sign, so a backwards-turning key can be negative here; adding 1
            // brings -0.3 to 0.7.
            p -= std::trunc(p);
            if (p < 0.0f) p += 1.0f;
            if (rotorVisualMethod == 0) p = bladePhase;
            rotatingParts->setKeyValue(p);
        }
        float alpha = 1.0f;
        if (apparentTurn < blurRate && apparentTurn > blurRate / 2.0f && discBuilt) {
            // Partial fade between half of blurRate and blurRate: at three quarters of it with
            // blurFade 0.8, alpha is 1 - 0.75 x 0.8 = 0.4.
            alpha = 1.0f - (apparentTurn / blurRate) * blurFade;
        } else if (apparentTurn >= blurRate) {
            // The cap limits the angle between the quads in drawSweep() and tells it to draw at
            // full strength, while zero alpha makes drawDisc() skip the model's own disc.
            apparentTurn = blurRate;
            if (discBuilt) alpha = 0.0f;
        }
        if (blurParts) {
            const double range = maxBlade - minBlade;
            // The blur parts are keyed by blade pitch, not rotation: 0 at minBlade and 1 at
            // maxBlade. An empty range uses 0 instead of dividing by it.
            const double key = range > 0.0 ? clampDouble((bladeAngle - minBlade) / range, 0.0, 1.0) : 0.0;
            blurParts->setKeyValue(static_cast<float>(key));
            blurParts->setAlpha(alpha);
        }
    } else if (ownModelManager) {
        double f = blades * rpm / 900.0;
        f -= std::floor(f);
        // Only the fractional part f drives the step: 2 blades at 675 rpm give 1.5, so f is 0.5,
        // and a stepTime of 0.02 advances the angle by 39321.
        long long step = truncSaturatedInt(f * stepTime * 3932160.0);
        if (spin < 0) step = -step;
        const long long angle = modelAngle + step;  // wide: a step from data cannot overflow
        // Wraps while keeping the sign, so -70000 becomes -4464 and modelAngle stays between
        // -65535 and 65535.
        modelAngle = static_cast<std::int32_t>(angle < 0 ? -((-angle) % 65536) : angle % 65536);
    }
}

void CPropeller::debugInfo(CDebugTextTarget& display) const {
    debugPrintf(display, "-- Propeller --");
    debugPrintf(display, "RPM: %6.0f", rpm);
    debugPrintf(display, "Thrust: %6.0f", thrust);
    debugPrintf(display, "Torque: %6.0f", torque);
    // Torque 500 at 2400 rpm is shown as about 228.5.
    debugPrintf(display, "BHP: %6.1f", torque * rpm * 2.0 * kPi / 33000.0);
    // The angle of attack is held in radians and converted here, while bladeAngle on the next line
    // is already in degrees.
    debugPrintf(display, "AOA: %4.1f", clampDouble(bladeAngleOfAttack * kDegreesPerRadian, -90.0, 90.0));
    debugPrintf(display, "Angle: %4.1f", clampDouble(bladeAngle, -90.0, 90.0));
    debugPrintf(display, "Tff: %.3f", thrustFactor);
    debugPrintf(display, "Qff: %.3f", torqueFactor);
}

// Finds the rpm that absorbs targetPower at the current blade angle, airspeed and density, taking
// power to rise with rpm. It widens the 500 to 1000 bracket until the target lies inside, then
// closes in by linear interpolation. Each trial writes rpm and the forces into the propeller, and
// the optional count receives the trials used.
double CPropeller::searchRpm(double targetPower, int* iterations) {
    double lo = 500.0, hi = 1000.0;
    auto powerAt = [this](double r) {
        rpm = r;
        evaluateForces();
        return absorbedPower();
    };
    double pLo = powerAt(lo), pHi = powerAt(hi);
    double trial = hi;
    int n = 0;
    for (; n < kMaxSweepTrials; ++n) {
        if (targetPower < pLo) {
            // The step down follows the power gap plus 1, at most 100 rpm: a gap of 30 moves 500
            // to 469. It never goes below 100 rpm, and the search gives up there if the power is
            // still too high.
            lo = std::fmax(100.0, lo - std::fmin(100.0, std::fabs(targetPower - pLo) + 1.0));
            pLo = powerAt(lo);
            trial = lo;
            if (lo <= 100.0 && targetPower < pLo) break;
        } else if (targetPower > pHi) {
            hi += std::fmin(100.0, std::fabs(targetPower - pHi) + 1.0);
            pHi = powerAt(hi);
            trial = hi;
        } else {
            // With 20 at 500 rpm, 160 at 1000 and a target of 90, the next trial is 500 + 500 x 70
            // / 140 = 750. Equal end powers would divide by zero, so the lower end is tried
            // instead.
            trial = pHi == pLo ? lo : lo + (hi - lo) * (targetPower - pLo) / (pHi - pLo);
            const double p = powerAt(trial);
            if (std::fabs(p - targetPower) < 0.0001) break;
            if (p < targetPower) {
                lo = trial;
                pLo = p;
            } else {
                hi = trial;
                pHi = p;
            }
            if (hi - lo < 1e-9) break;
        }
    }
    if (iterations) *iterations = n;
    rpm = trial;
    // Evaluates once more so that rpm, thrust and torque all belong to the returned value,
    // whichever way the loop ended.
    evaluateForces();
    return trial;
}

// Same method as searchRpm(), but it varies the blade angle in degrees at fixed rpm, with a looser
// tolerance.
double CPropeller::searchBladeAngle(double targetPower, int* iterations) {
    double lo = 10.0, hi = 20.0;
    auto powerAt = [this](double b) {
        bladeAngle = b;
        evaluateForces();
        return absorbedPower();
    };
    double pLo = powerAt(lo), pHi = powerAt(hi);
    double trial = hi;
    int n = 0;
    for (; n < kMaxSweepTrials; ++n) {
        if (targetPower < pLo) {
            // Moves by a tenth of the power gap but at least 1 degree: a gap of 4 gives 1 degree,
            // a gap of 50 gives 5. No limit applies to the angle in either direction.
            lo -= std::fmax(std::fabs(targetPower - pLo), 10.0) * 0.1;
            pLo = powerAt(lo);
            trial = lo;
        } else if (targetPower > pHi) {
            hi += std::fmax(std::fabs(targetPower - pHi), 10.0) * 0.1;
            pHi = powerAt(hi);
            trial = hi;
        } else {
            trial = pHi == pLo ? lo : lo + (hi - lo) * (targetPower - pLo) / (pHi - pLo);
            const double p = powerAt(trial);
            if (std::fabs(p - targetPower) < 0.001) break;
            if (p < targetPower) {
                lo = trial;
                pLo = p;
            } else {
                hi = trial;
                pHi = p;
            }
            if (hi - lo < 1e-9) break;
        }
    }
    if (iterations) *iterations = n;
    bladeAngle = trial;
    evaluateForces();
    return trial;
}

// Writes one text file per sweep read from the description, with a line per speed: knots, thrust,
// the rpm or angle found, angle of attack in degrees and inflow ratio. It runs on the live fields,
// so after a sweep rpm, density, airspeed and the forces hold its values; bladeAngle goes back to
// minBlade.
void CPropeller::writeSweeps() {
    for (SPropSweep* sweep : {pitchSweep, speedSweep}) {
        if (!sweep) continue;
        const bool pitch = sweep == pitchSweep;
        std::FILE* out = openFileInFolder("", pitch ? "kPitch.out" : "kSpeed.out", "w");
        if (!out) continue;
        CAir air;
        air.setAltitude(sweep->altitude);
        density = air.getDensity();
        if (pitch)
            bladeAngle = sweep->bladeAngle;
        else
            rpm = sweep->rpm;
        const int step = sweep->speedStep == 0 ? 1 : std::abs(sweep->speedStep);  // a step of 0 would never end
        // A debug dump: its length is bounded whatever the description asks for.
        int lines = 0;
        // The wide counter cannot overflow when step is added near the top of the int range. The
        // end speed is included: 200 in steps of 50 gives five lines, and a negative end speed
        // gives none.
        for (long long knots = 0; knots <= sweep->endSpeed && lines < kMaxSweepLines; knots += step, ++lines) {
            airspeed = SVector{0.0, 0.0, knots * 1.689};
            const double found = pitch ? searchRpm(sweep->targetPower) : searchBladeAngle(sweep->targetPower);
            std::fprintf(out, "%f,%f,%f,%f,%f\n", static_cast<double>(knots), thrust, found,
                         bladeAngleOfAttack * kDegreesPerRadian, inflowRatio);
        }
        std::fclose(out);
    }
    bladeAngle = minBlade;
}

// Measures the model parts once so drawing needs no geometry work: first the axis the blades turn
// about, then for each blur part its triangles, facing axis, texture range and two corner
// vertices. Returns true only if at least one disc model was kept, and drawSweep() relies on this
// when it takes the first one.
bool CPropeller::buildDiscModels() {
    CPropDrawServices* s = propDrawServices();
    discModels.clear();
    discBuilt = 0;
    if (!s || !blurParts || blurParts->isEmpty()) return false;

    // The box the turning blades sweep through one turn.
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    bool swept = false;
    if (rotatingParts) {
        // Part lists count from 1, so the last index is getCount() itself.
        for (std::uint32_t i = 1; i <= rotatingParts->getCount(); ++i) {
            const char* part = rotatingParts->getPart(i)->name.text();
            if (!s->hasPart(part)) continue;
            for (int step = 0; step < 30; ++step) {
                // Poses the part at 30 evenly spaced keys from 0 up to 29/30 to gather its bounds;
                // the call after the loop puts its own key back.
                s->keyPart(part, step / 30.0f);
                float l[3], h[3];
                if (!s->partBounds(part, l, h)) continue;
                swept = true;
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::fmin(lo[k], l[k]);
                    hi[k] = std::fmax(hi[k], h[k]);
                }
            }
            s->keyPart(part, rotatingParts->getPart(i)->key);
        }
    }
    // 0 to 2 name an axis, 3 means the box has no clearly thinnest side, and 4 means nothing was
    // measured. drawSweep() turns about axis 2 for both 3 and 4.
    sweepAxisCase = 4;
    if (swept) {
        const float e[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
        int least = 0;
        for (int k = 1; k < 3; ++k)
            if (e[k] < e[least]) least = k;
        // The blades turn about the axis the swept box is thinnest along, when that is clear.
        bool clear = true;
        // Both other extents must exceed the least by more than a tenth: 6, 6 and 0.5 give axis 2,
        // while 6, 6 and 5.8 are unclear.
        for (int k = 0; k < 3; ++k)
            if (k != least && e[k] <= e[least] * 1.1f) clear = false;
        sweepAxisCase = clear ? least : 3;
    }

    for (std::uint32_t i = 1; i <= blurParts->getCount(); ++i) {
        SDiscModel d;
        d.part = blurParts->getPart(i)->name;
        if (!s->hasPart(d.part.text())) continue;
        s->partTriangles(d.part.text(), d.triangles);
        if (d.triangles.size() < 3) continue;
        double area[3] = {0.0, 0.0, 0.0};
        float bl[3] = {1e30f, 1e30f, 1e30f}, bh[3] = {-1e30f, -1e30f, -1e30f};
        d.uMin = d.vMin = 1e30f;
        d.uMax = d.vMax = -1e30f;
        // Three vertices in a row make one triangle; the bound leaves out an incomplete group at
        // the end.
        for (std::size_t t = 0; t + 2 < d.triangles.size(); t += 3) {
            const SDiscVertex* v = &d.triangles[t];
            const SVector a{v[0].x, v[0].y, v[0].z}, b{v[1].x, v[1].y, v[1].z}, c{v[2].x, v[2].y, v[2].z};
            const double la = (b - a).length(), lb = (c - b).length(), lc = (a - c).length();
            const double half = (la + lb + lc) * 0.5;
            // Heron's formula. Rounding can make the product slightly negative for a sliver
            // triangle, and the floor at 0 keeps the square root from giving NaN.
            const double heron = std::sqrt(std::fmax(half * (half - la) * (half - lb) * (half - lc), 0.0));
            const SVector n = crossProduct(b - a, c - a);
            const double an[3] = {std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
            const int dominant = an[0] >= an[1] && an[0] >= an[2] ? 0 : (an[1] >= an[2] ? 1 : 2);
            // Each triangle adds its area to the axis its normal points along most, so the part's
            // facing is decided by surface, not by triangle count.
            area[dominant] += heron;
        }
        d.facingAxis = area[0] >= area[1] && area[0] >= area[2] ? 0 : (area[1] >= area[2] ? 1 : 2);
        for (const SDiscVertex& v : d.triangles) {
            const float p[3] = {v.x, v.y, v.z};
            for (int k = 0; k < 3; ++k) {
                bl[k] = std::fmin(bl[k], p[k]);
                bh[k] = std::fmax(bh[k], p[k]);
            }
            d.uMin = std::fmin(d.uMin, v.u);
            d.uMax = std::fmax(d.uMax, v.u);
            d.vMin = std::fmin(d.vMin, v.v);
            d.vMax = std::fmax(d.vMax, v.v);
        }
        const float e[3] = {bh[0] - bl[0], bh[1] - bl[1], bh[2] - bl[2]};
        // The six orders of the extents, largest first: xyz xzy yxz yzx zxy zyx.
        int order[3] = {0, 1, 2};
        std::stable_sort(order, order + 3, [&e](int i, int j) { return e[i] > e[j]; });
        // The first axis picks a pair and the order of the other two picks within it. Extents 1,
        // 5, 3 sort to y, z, x, giving 1 x 2 + 1 = 3, the yzx entry counting from 0.
        d.extentOrder = order[0] * 2 + (order[1] > order[2] ? 1 : 0);
        // A corner of the bounding box need not be a vertex of the part, so the closest real
        // vertex stands for it and brings its own texture coordinates. It is returned by value, so
        // it stays valid when the triangle list is moved.
        auto nearest = [&d](const float corner[3]) {
            const SDiscVertex* best = &d.triangles[0];
            double bestDistance = 1e300;
            for (const SDiscVertex& v : d.triangles) {
                const double dx = v.x - corner[0], dy = v.y - corner[1], dz = v.z - corner[2];
                const double distance = dx * dx + dy * dy + dz * dz;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = &v;
                }
            }
            return *best;
        };
        d.low = nearest(bl);
        d.high = nearest(bh);
        d.texture = s->partTexture(d.part.text());
        discModels.push_back(std::move(d));
    }
    discBuilt = discModels.empty() ? 0 : 1;
    return discBuilt != 0;
}

// Draws the blur parts' own triangles with the alpha set by animate(), scaled from 0..1 to 0..255.
// At alpha 0 nothing is drawn, leaving the picture to drawSweep().
void CPropeller::drawDisc() {
    CPropDrawServices* s = propDrawServices();
    if (!s || !discBuilt || !blurParts) return;
    const float alpha = blurParts->getAlpha();
    if (alpha == 0.0f) return;
    for (const SDiscModel& d : discModels) {
        s->useTexture(d.texture);
        s->setZBufferMode(0x40);
        s->enableBlending();
        s->setAlpha(255.0f * alpha);
        for (std::size_t t = 0; t + 2 < d.triangles.size(); t += 3) s->drawPolygon(&d.triangles[t], 3);
        s->disableBlending();
    }
}

// Draws the blur as a fan of rotated copies of one quad behind each blade. Slow turning shows no
// fan, and the test on blades also protects the divisions by it below.
void CPropeller::drawSweep() {
    CPropDrawServices* s = propDrawServices();
    if (!s || !discBuilt || apparentTurn <= 10.0f || blades <= 0) return;
    const float partsAlpha = blurParts ? blurParts->getAlpha() : 1.0f;
    const float alpha = apparentTurn < blurRate ? 255.0f * partsAlpha : 255.0f;
    // The more blades, the fewer copies each gets: 3 blades give 25, spaced one seventy-second of
    // apparentTurn apart. The step has the opposite sign to spin, so the copies run back against
    // the rotation.
    const int segments = 72 / blades + 1;
    const float step = -static_cast<float>(spin) * apparentTurn / 72.0f;
    const int axis = sweepAxisCase <= 2 ? sweepAxisCase : 2;
    const SDiscModel& d = discModels.front();
    // A quad between the two kept corners, in the plane the model faces.
    SDiscVertex quad[4] = {d.low, d.low, d.high, d.high};
    const int across = (d.facingAxis + 1) % 3;
    float* lowAcross = across == 0 ? &quad[1].x : (across == 1 ? &quad[1].y : &quad[1].z);
    float* highAcross = across == 0 ? &quad[3].x : (across == 1 ? &quad[3].y : &quad[3].z);
    // Swapping one coordinate turns the two doubled corners into a rectangle. For a model facing z
    // the swap is in x, giving (low x, low y), (high x, low y), (high x, high y), (low x, high y).
    // The u values are then set to match the swapped side.
    std::swap(*lowAcross, *highAcross);
    quad[1].u = d.high.u;
    quad[3].u = d.low.u;
    s->useTexture(d.texture);
    s->setZBufferMode(0x40);
    s->enableBlending();
    s->setAlpha(alpha);
    for (int blade = 0; blade < blades; ++blade) {
        for (int k = 0; k < segments; ++k) {
            // Blades are spread evenly, so with 3 they start at 0, 120 and 240 degrees. Each
            // rotation is popped right after its quad, so the angles do not add up.
            s->pushRotation(
                axis, 360.0f / static_cast<float>(blades) * static_cast<float>(blade) + step * static_cast<float>(k));
            s->drawPolygon(quad, 4);
            s->popMatrix();
        }
    }
    s->disableBlending();
}

// Queues the same callback that prepare() registers with the model, as a display item instead.
void CPropeller::registerDraw() {
    if (CPropDrawServices* s = propDrawServices()) s->addDisplayItem(&propDrawCallback, this, 128);
}

// The data pointer must be the CPropeller given at registration, since the cast from void* cannot
// check it.
void CPropeller::propDrawCallback(void* data) {
    auto* propeller = static_cast<CPropeller*>(data);
    if (!propeller) return;
    propeller->drawDisc();
    propeller->drawSweep();
}
