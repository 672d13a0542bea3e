/*
 * Turns the airflow over a wing element into lift, drag and moment coefficients, and those into a
 * force and a moment vector. Elements are filled tag by tag from a stream, then prepare() readies
 * their curves and builds the rotation matrix before anything is evaluated. A step runs in a fixed
 * order, since the stages communicate through member fields: updateAngleOfAttack sets the angle,
 * computeCoefficients reads it and leaves the coefficients, and computeForces scales those by
 * dynamic pressure and area. The aero centre takes flap and spoiler inputs through pointers, while
 * the wing section owns movable surfaces driven by a mixer; both share the base for curve lookup,
 * final corrections and force assembly.
 */
#include "core/flight/wing.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "core/base/stream.h"
#include "core/math/minmax.h"
#include "core/math/simutil.h"
#include "core/math/units.h"
#include "core/models/keyedparts.h"
#include "support/clone.h"
#include "support/gtfo.h"
#include "support/tag.h"

// While this is nonzero, finishCoefficients leaves the ice drag out, so ice changes nothing until
// the flag is cleared.
int ignoreWingIce = 1;
int ignoreWingDamage = 1;
int ignoreTurbulence = 1;

namespace {

constexpr double kWingPi = 3.1415926535898;
constexpr double kHalfPi = kWingPi / 2.0;
constexpr double kDegree = kWingPi / 180.0;
constexpr double kWingKnotsPerFps = 0.5920663114268798;

// Mirrors an angle beyond a quarter turn back into -90 to +90 degrees, the span in which the
// coefficient curves are then read. 150 degrees becomes 180 - 150 = 30, and -150 becomes 150 - 180
// = -30. Input is expected within half a turn either way, as an arctangent gives.
float foldAngle(float a) {
    if (a > kHalfPi) return static_cast<float>(kWingPi - a);
    if (a < -kHalfPi) return static_cast<float>(-a - kWingPi);
    return a;
}

// fullAtan2, its last answer kept by its arguments' bits: a wing's left and right sections
// mostly meet the very same airflow, so the second asks for the angle the first just had.
double airflowAngle(double y, double x) {
    struct Kept {
        std::uint64_t y = 0, x = 0;
        double angle = 0.0;
        bool valid = false;
    };
    // One entry per thread, so threads neither share nor lock it.
    thread_local Kept kept;
    // Comparing bits rather than values keeps 0.0 and -0.0 apart, which matters because an
    // arctangent can give different angles for them.
    std::uint64_t yBits, xBits;
    std::memcpy(&yBits, &y, sizeof yBits);
    std::memcpy(&xBits, &x, sizeof xBits);
    // The valid flag is needed because a first call with (0.0, 0.0) would otherwise match the
    // zeroed entry and return an angle that was never computed.
    if (!kept.valid || kept.y != yBits || kept.x != xBits) {
        kept.angle = fullAtan2(y, x);
        kept.y = yBits;
        kept.x = xBits;
        kept.valid = true;
    }
    return kept.angle;
}

void prepareTable(CTable* table) {
    if (table && !table->isPrepared()) table->prepare();
}

// Takes the pointer by reference so that the owner's field is replaced. A repeated tag frees the
// earlier table, and a null field is fine because deleting null does nothing.
void readNestedTable(CTable*& table, CStream& stream) {
    delete table;
    table = new CTable;
    table->readFrom(stream, 1);
}

}  // namespace

// ---- the base ----

CAeroBase::~CAeroBase() {
    // The element owns its curves and tables outright, which is why assignment clones them instead
    // of copying the pointers.
    delete liftCf;
    delete dragCf;
    delete momentCf;
    delete liftMach;
    delete dragMach;
    delete momentMach;
    if (dumpFile) std::fclose(dumpFile);
}

CAeroBase& CAeroBase::operator=(const CAeroBase& o) {
    // Without this test, self-assignment would delete the curves below and then clone from the
    // freed objects.
    if (this == &o) return *this;
    name = o.name;
    airfoilName = o.airfoilName;
    liftCoef = o.liftCoef;
    dragCoef = o.dragCoef;
    momentCoef = o.momentCoef;
    angleOfAttack = o.angleOfAttack;
    prevAngleOfAttack = o.prevAngleOfAttack;
    angleOfAttackRate = o.angleOfAttackRate;
    aoaLead = o.aoaLead;
    aspectRatio = o.aspectRatio;
    span = o.span;
    area = o.area;
    // Each old curve is freed before its replacement is stored, and a curve absent in the source
    // becomes null here too. dumpFile is not assigned at all: the destructor closes it, so two
    // elements sharing one handle would close it twice.
    for (auto [mine, theirs] : {std::pair{&liftCf, o.liftCf}, {&dragCf, o.dragCf}, {&momentCf, o.momentCf}}) {
        delete *mine;
        *mine = theirs ? theirs->clone() : nullptr;
    }
    for (auto [mine, theirs] :
         {std::pair{&liftMach, o.liftMach}, {&dragMach, o.dragMach}, {&momentMach, o.momentMach}}) {
        delete *mine;
        *mine = cloneOrNull(theirs);
    }
    cgOffset = o.cgOffset;
    bodyPosition = o.bodyPosition;
    localAirflow = o.localAirflow;
    bodyAngles = o.bodyAngles;
    force = o.force;
    moment = o.moment;
    orientationMatrix = o.orientationMatrix;
    orientation = o.orientation;
    liftForce = o.liftForce;
    dragForce = o.dragForce;
    pitchMoment = o.pitchMoment;
    groundEffectOn = o.groundEffectOn;
    maxLift = o.maxLift;
    minLift = o.minLift;
    stallAngleMax = o.stallAngleMax;
    stallAngleMin = o.stallAngleMin;
    debugFlag = o.debugFlag;
    liftEfficiency = o.liftEfficiency;
    dragEfficiency = o.dragEfficiency;
    momentEfficiency = o.momentEfficiency;
    iceDragFactor = o.iceDragFactor;
    ice = o.ice;
    airflowBlocked = o.airflowBlocked;
    minimumAirspeed = o.minimumAirspeed;
    groundEffectHeight = o.groundEffectHeight;
    groundEffectGain = o.groundEffectGain;
    maxDynamicPressure = o.maxDynamicPressure;
    dumpTime = o.dumpTime;
    damage = o.damage;
    loadDamageFactor = o.loadDamageFactor;
    return *this;
}

int CAeroBase::handleTag(const char* tagText, CStream& stream) {
    // makeTag runs at compile time in the case labels, so two labels with the same tag value would
    // fail to compile. Tags not listed go on to the parent class.
    switch (makeTag(tagText)) {
        case makeTag("name"):
            stream.readString(name);
            return kHandled;
        case makeTag("foil"):
            stream.readString(airfoilName);
            return kHandled;
        case makeTag("aoad"):
            stream.readFloat(aoaLead);
            return kHandled;
        case makeTag("span"):
            stream.readFloat(span);
            return kHandled;
        case makeTag("area"):
            stream.readFloat(area);
            return kHandled;
        case makeTag("bPos"):
            stream.readVector(bodyPosition);
            return kHandled;
        case makeTag("bAng"):
            stream.readVector(bodyAngles);
            // The stream holds degrees and the rest of the class works in radians, so 90 is stored
            // as about 1.5708. The matrix is not rebuilt here; prepare() does that.
            bodyAngles = bodyAngles * kDegree;
            return kHandled;
        case makeTag("orei"):
            stream.readInt(orientation);
            return kHandled;
        case makeTag("grnd"):
            // This tag is a bare switch: its presence turns the effect on and no value is read
            // after it.
            groundEffectOn = 1;
            return kHandled;
        case makeTag("dbug"):
            debugFlag = 1;
            return kHandled;
        case makeTag("effL"):
            stream.readFloat(liftEfficiency);
            return kHandled;
        case makeTag("effD"):
            stream.readFloat(dragEfficiency);
            return kHandled;
        case makeTag("effM"):
            stream.readFloat(momentEfficiency);
            return kHandled;
        case makeTag("idcf"):
            stream.readFloat(iceDragFactor);
            return kHandled;
        case makeTag("gAGL"):
            stream.readFloat(groundEffectHeight);
            return kHandled;
        case makeTag("geff"):
            stream.readFloat(groundEffectGain);
            return kHandled;
        case makeTag("dmge"):
            damage.readFrom(stream, 1);
            return kHandled;
        case makeTag("load"):
            stream.readFloat(loadDamageFactor);
            return kHandled;
        case makeTag("kTrb"):
            stream.readFloat(turbulenceGain);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CAeroBase::writeBody(CStream& stream) {
    // Only the damage state is written, and only when the stream's current tag is "hist"; for
    // other tags nothing is output.
    if (makeTag(stream.getTag()) != makeTag("hist")) return;
    stream.writeTag("dmge", "-- Wing Damage --");
    damage.writeTo(stream, nullptr, nullptr);
}

// Five bytes are four letters plus the terminating zero, which fills the array exactly.
void CAeroBase::typeCode(char (&out)[5]) const { std::memcpy(out, "arob", 5); }

void CAeroBase::prepare() {
    // The curves must be ready before the lift limits are evaluated from them further down.
    for (CAeroCf* cf : {liftCf, dragCf, momentCf})
        if (cf) cf->prepare();
    for (CTable* table : {liftMach, dragMach, momentMach}) prepareTable(table);
    orientationMatrix.setFromAngles(bodyAngles);
    if (liftCf) {
        // Zero means "not set", so a limit given beforehand survives, and one derived here is kept
        // if prepare() runs again. The limits are the lift coefficients at the two stall angles.
        if (maxLift == 0.0f) maxLift = liftCf->evaluate(stallAngleMax, 1.0f);
        if (minLift == 0.0f) minLift = liftCf->evaluate(stallAngleMin, 1.0f);
    }
    angleOfAttackRate = 0.0f;
    prevAngleOfAttack = angleOfAttack;
}

void CAeroBase::debugInfo(CDebugTextTarget& sink) {
    debugPrintf(sink, "%s", name.text());
    debugPrintf(sink, "cl: %f", liftCoef);
    debugPrintf(sink, "cd: %f", dragCoef);
    debugPrintf(sink, "cm: %f", momentCoef);
    // Skipped for zero or negative drag, which avoids a division by zero.
    if (dragCoef > 0.0f) debugPrintf(sink, "L/D: %f", liftCoef / dragCoef);
    debugPrintf(sink, "aoa: %f", angleOfAttack / kDegree);
    debugPrintf(sink, "damage: %f", damageReading());
}

void CAeroBase::writeDumpLine() {
    // Without an open file this does nothing, which also covers a failed fopen in openDump.
    if (!dumpFile) return;
    std::fprintf(dumpFile, "%f,%f,%f,%f,%f,%f,%f,%f,%f,%f\n", dumpTime, angleOfAttack, liftCoef, dragCoef, force.x,
                 force.y, force.z, moment.x, moment.y, moment.z);
}

void CAeroBase::openDump(int n) {
    // Closes a previous dump first so its handle is not lost. Mode "w" then empties an existing
    // file of the same name; n = 3 gives wing3.out.
    if (dumpFile) std::fclose(dumpFile);
    char fileName[32];
    std::snprintf(fileName, sizeof fileName, "wing%d.out", n);
    dumpFile = std::fopen(fileName, "w");
}

SVector CAeroBase::forceCoefficientVector() const {
    const double s = std::sin(angleOfAttack);
    const double c = std::cos(angleOfAttack);
    // Lift and drag lie across and along the airflow; these two lines turn them by the angle of
    // attack into the element's own axes. At angle 0 normal is the lift and axial is minus the
    // drag; at 90 degrees normal is the drag and axial is the lift.
    const double normal = liftCoef * c + dragCoef * s;
    const double axial = liftCoef * s - dragCoef * c;
    // A vertical element pushes sideways along negative x where others push along y. The matrix
    // then applies the element's mounting angles.
    const SVector v = orientation == kVertical ? SVector(-normal, 0.0, axial) : SVector(0.0, normal, axial);
    return orientationMatrix.transform(v);
}

// Derives the angle from localAirflow and the gust, then adds a lead term. Call it once per step,
// since each call moves the current angle into prevAngleOfAttack.
void CAeroBase::updateAngleOfAttack(float dt) {
    prevAngleOfAttack = angleOfAttack;
    const SVector& v = localAirflow;
    // Comparing squares avoids a square root, and "<=" also catches still air when minimumAirspeed
    // is 0, where the angle would have no meaning.
    if (airflowBlocked || v.lengthSquared() <= static_cast<double>(minimumAirspeed) * minimumAirspeed) {
        angleOfAttack = 0.0f;
    } else if (orientation == kHorizontal) {
        // The gust is added to the cross-flow component alone. The sign makes airflow along
        // negative y a positive angle; the vertical case below uses x without the negation.
        angleOfAttack = static_cast<float>(airflowAngle(-(gustVelocity + v.y), v.z));
    } else if (orientation == kVertical) {
        angleOfAttack = static_cast<float>(airflowAngle(gustVelocity + v.x, v.z));
    }
    // This is the plain change since the previous call, not divided by dt. The lead is added after
    // it, so the next call compares against the angle with lead included. With aoaLead at 0 the
    // angle stays as measured.
    angleOfAttackRate = angleOfAttack - prevAngleOfAttack;
    angleOfAttack = angleOfAttack + angleOfAttackRate * aoaLead * dt;
}

void CAeroBase::setAreaSpan(float newArea, float newSpan) {
    area = newArea;
    span = newSpan;
    // Span squared over area: a span of 10 and an area of 20 give 5. An area of zero yields 0
    // instead of dividing by it.
    aspectRatio = newArea != 0.0f ? newSpan * newSpan / newArea : 0.0f;
}

// Returns the lift multiplier near the ground: 1 from groundEffectHeight upward, rising to 1 +
// groundEffectGain at ground level and stall angle. With height 20, h 10, gain 0.4 and half the
// stall angle, depth is 0.5 squared = 0.25, so the result is 1 + 0.4 * 0.5 * 0.25 = 1.05.
float CAeroBase::groundEffectFactor(float h) const {
    if (h >= groundEffectHeight) return 1.0f;
    float a = angleOfAttack < 0.0f ? 0.0f : angleOfAttack;
    if (a > stallAngleMax) a = stallAngleMax;
    const float share = stallAngleMax != 0.0f ? a / stallAngleMax : 0.0f;
    float depth = (groundEffectHeight - h) / groundEffectHeight;
    // The cap matters when h is negative, where the squared depth would exceed 1.
    depth = minOf(depth * depth, 1.0f);
    return 1.0f + groundEffectGain * share * depth;
}

float CAeroBase::dragCoefficientAt(float a) { return dragCf ? dragCf->evaluate(foldAngle(a), 1.0f) : 0.0f; }
float CAeroBase::liftCoefficientAt(float a) { return liftCf ? liftCf->evaluate(foldAngle(a), 1.0f) : 0.0f; }
// The moment curve is stored with the opposite sign to momentCoef, hence the minus. Increments
// from flaps, spoilers and movable surfaces are added later without negation.
float CAeroBase::momentCoefficientAt(float a) { return momentCf ? -momentCf->evaluate(foldAngle(a), 1.0f) : 0.0f; }

void CAeroBase::addToAngles(const SVector& v) { setAngles(bodyAngles + v); }

// Angles are in radians. Change them through here once the element is prepared, because assigning
// bodyAngles directly would leave the matrix at the old orientation.
void CAeroBase::setAngles(const SVector& angles) {
    bodyAngles = angles;
    orientationMatrix.setFromAngles(bodyAngles);
}

// Inline, as computeBaseForces and the surfaces' deflection below: every element runs them
// each sub-step and only this file calls them.
inline void CAeroBase::finishCoefficients(float h, float machNumber) {
    // Runs last in computeCoefficients, so its corrections cover the flap and spoiler increments
    // as well as the base curves. Ground effect scales lift alone.
    if (groundEffectOn) {
        const float g = groundEffectFactor(h);
        lastGroundEffect = g;
        liftCoef *= g;
    }
    // Ice is added before the efficiency is applied and is therefore scaled with the rest: 0.05
    // drag plus ice 0.5 times factor 0.02 is 0.06, and an efficiency of 1.5 makes it 0.09.
    if (!ignoreWingIce && ice > 0.0f) dragCoef += ice * iceDragFactor;
    liftCoef *= liftEfficiency;
    dragCoef *= dragEfficiency;
    momentCoef *= momentEfficiency;
    // A Mach number of zero or below skips the compressibility tables, and a missing table leaves
    // its coefficient unchanged.
    if (machNumber > 0.0f) {
        if (liftMach) liftCoef = static_cast<float>(liftCoef * liftMach->lookup(machNumber));
        if (dragMach) dragCoef = static_cast<float>(dragCoef * dragMach->lookup(machNumber));
        if (momentMach) momentCoef = static_cast<float>(momentCoef * momentMach->lookup(machNumber));
    }
}

// Fills force and moment from the current coefficients and hands back dynamic pressure times area
// in qS. A false return means the air is too slow: the forces and moments computed here and qS are
// zero, and the caller should add nothing.
inline bool CAeroBase::computeBaseForces(float rho, float& qS) {
    const double v2 = localAirflow.lengthSquared();
    if (v2 <= static_cast<double>(minimumAirspeed) * minimumAirspeed) {
        liftForce = dragForce = pitchMoment = 0.0f;
        force = SVector();
        moment = SVector();
        qS = 0.0f;
        return false;
    }
    float q = static_cast<float>(0.5 * rho * v2);
    // A maxDynamicPressure of 0 means no limit; otherwise q stops growing there, and so do the
    // loads.
    if (maxDynamicPressure > 0.0f && q >= maxDynamicPressure) q = maxDynamicPressure;
    qS = q * area;
    liftForce = qS * liftCoef;
    dragForce = qS * dragCoef;
    // area / span serves as the mean chord, so area 20 and span 10 multiply by 2. A span of zero
    // gives no pitching moment.
    pitchMoment = span > 0.0f ? qS * momentCoef * area / span : 0.0f;
    force = forceCoefficientVector() * qS;
    // The force acts at cgOffset and so produces a moment of its own; the section's pitching
    // moment, taken about its x axis and rotated by the mounting angles, is added to it.
    moment = crossProduct(cgOffset, force);
    moment = moment + orientationMatrix.transform(SVector(pitchMoment, 0.0, 0.0));
    return true;
}

// ---- aero centres ----

CAeroCenter::~CAeroCenter() { delete flapSpeedTable; }

CAeroCenter& CAeroCenter::operator=(const CAeroCenter& o) {
    if (this == &o) return *this;
    CAeroBase::operator=(o);
    std::memcpy(controlCode, o.controlCode, sizeof controlCode);
    std::memcpy(spoilerCode, o.spoilerCode, sizeof spoilerCode);
    // The source pointers are copied as they are, so both elements read the same inputs. They are
    // not owned, and the destructor leaves them alone.
    flapSource = o.flapSource;
    spoilerSource = o.spoilerSource;
    flapLift = o.flapLift;
    flapDrag = o.flapDrag;
    flapMoment = o.flapMoment;
    spoilerLift = o.spoilerLift;
    spoilerDrag = o.spoilerDrag;
    spoilerMoment = o.spoilerMoment;
    delete flapSpeedTable;
    flapSpeedTable = cloneOrNull(o.flapSpeedTable);
    hingeMoment = o.hingeMoment;
    hingeFactor = o.hingeFactor;
    flapDeflection = o.flapDeflection;
    return *this;
}

int CAeroCenter::handleTag(const char* tagText, CStream& stream) {
    StringSB word;
    switch (makeTag(tagText)) {
        case makeTag("ctrl"):
            stream.readString(word);
            surfaceCodeFromName(word.text(), controlCode);
            return kHandled;
        case makeTag("splr"):
            stream.readString(word);
            // Cleared first, so a word other than "SPOILER" leaves the element with no spoiler
            // code. In CWingSection the same "splr" tag introduces a nested surface instead of a
            // word.
            std::memset(spoilerCode, 0, sizeof spoilerCode);
            if (std::strcmp(word.text(), "SPOILER") == 0) std::memcpy(spoilerCode, "splr", 4);
            return kHandled;
        case makeTag("flpL"):
            flapLift.readFrom(stream, 1);
            return kHandled;
        case makeTag("flpD"):
            flapDrag.readFrom(stream, 1);
            return kHandled;
        case makeTag("flpM"):
            flapMoment.readFrom(stream, 1);
            return kHandled;
        case makeTag("splL"):
            spoilerLift.readFrom(stream, 1);
            return kHandled;
        case makeTag("splD"):
            spoilerDrag.readFrom(stream, 1);
            return kHandled;
        case makeTag("splM"):
            spoilerMoment.readFrom(stream, 1);
            return kHandled;
        case makeTag("flpS"):
            readNestedTable(flapSpeedTable, stream);
            return kHandled;
        case makeTag("hnge"):
            stream.readFloat(hingeFactor);
            return kHandled;
        default:
            return CAeroBase::handleTag(tagText, stream);
    }
}

void CAeroCenter::typeCode(char (&out)[5]) const { std::memcpy(out, "_ac_", 5); }

void CAeroCenter::prepare() {
    CAeroBase::prepare();
    for (CAeroCf* cf : {&flapLift, &flapDrag, &flapMoment, &spoilerLift, &spoilerDrag, &spoilerMoment}) cf->prepare();
    prepareTable(flapSpeedTable);
}

void CAeroCenter::computeCoefficients(float h, float machNumber, float eas) {
    // A nearly destroyed element produces nothing. Zeroing flapDeflection as well removes the
    // hinge moment, which computeForces derives from it.
    if (damageReading() > 0.99) {
        liftCoef = dragCoef = momentCoef = 0.0f;
        flapDeflection = 0.0f;
        return;
    }
    liftCoef = liftCoefficientAt(angleOfAttack);
    dragCoef = dragCoefficientAt(angleOfAttack);
    momentCoef = momentCoefficientAt(angleOfAttack);
    // Beyond 90 degrees the air arrives from behind, so the control deflections below change sign.
    const bool reversed = std::fabs(angleOfAttack) > kHalfPi;
    // Control increments add lift only between the two stall angles; their moment and drag count
    // at every angle.
    const bool inWindow = stallAngleMin <= angleOfAttack && angleOfAttack <= stallAngleMax;
    if (flapSource) {
        float d = static_cast<float>(*flapSource);
        if (reversed) d = -d;
        float dl = flapLift.evaluate(d, 1.0f);
        const float dd = flapDrag.evaluate(d, 1.0f);
        momentCoef += flapMoment.evaluate(d, 1.0f);
        // The speed table is keyed in knots while eas arrives in feet per second: 250 becomes
        // about 148.
        if (flapSpeedTable) dl = static_cast<float>(dl * flapSpeedTable->lookup(eas * kWingKnotsPerFps));
        if (inWindow) liftCoef += dl;
        // A negative drag increment counts as zero, so a flap setting cannot lower the total drag.
        dragCoef += maxOf(dd, 0.0f);
        // Keeps the sign-corrected deflection for computeForces and maxLiftCoefficient, which
        // therefore reflect the latest coefficient pass.
        flapDeflection = d;
    } else {
        flapDeflection = 0.0f;
    }
    if (spoilerSource) {
        float d = static_cast<float>(*spoilerSource);
        if (reversed) d = -d;
        const float dl = spoilerLift.evaluate(d, 1.0f);
        const float dd = spoilerDrag.evaluate(d, 1.0f);
        momentCoef += spoilerMoment.evaluate(d, 1.0f);
        if (inWindow) liftCoef += dl;
        dragCoef += maxOf(dd, 0.0f);
    }
    finishCoefficients(h, machNumber);
}

void CAeroCenter::computeForces(float rho) {
    float qS = 0.0f;
    if (!computeBaseForces(rho, qS)) return;
    // Added after computeBaseForces because that call assigns moment afresh and would wipe out an
    // earlier addition.
    hingeMoment = flapDeflection * hingeFactor * qS;
    if (orientation == kHorizontal)
        moment.x += hingeMoment;
    else if (orientation == kVertical)
        moment.y += hingeMoment;
}

float CAeroCenter::maxLiftCoefficient() {
    // Base limit plus the flap's lift at its last deflection. The flap speed table, ground effect
    // and Mach correction are not part of it.
    float m = maxLift;
    if (flapSource) m += flapLift.evaluate(flapDeflection, 1.0f);
    return m * liftEfficiency;
}

CAeroBase* CAeroCenter::clone() const { return cloneOf(*this); }

// ---- movable surfaces ----

CMovableAeroSurface::~CMovableAeroSurface() {
    delete keyedParts;
    delete speedTable;
}

CMovableAeroSurface& CMovableAeroSurface::operator=(const CMovableAeroSurface& o) {
    if (this == &o) return *this;
    // mixer is not assigned here, so the target keeps the one it already had.
    channel = o.channel;
    channelName = o.channelName;
    reverseOnce = o.reverseOnce;
    lift = o.lift;
    drag = o.drag;
    moment = o.moment;
    deltaLift = o.deltaLift;
    deltaDrag = o.deltaDrag;
    deltaMoment = o.deltaMoment;
    deltaPitch = o.deltaPitch;
    delete keyedParts;
    keyedParts = o.keyedParts ? o.keyedParts->clone() : nullptr;
    delete speedTable;
    speedTable = cloneOrNull(o.speedTable);
    return *this;
}

int CMovableAeroSurface::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("chan"):
            stream.readString(channelName);
            return kHandled;
        case makeTag("dPch"):
            stream.readFloat(deltaPitch);
            return kHandled;
        case makeTag("lift"):
            lift.readFrom(stream, 1);
            return kHandled;
        case makeTag("drag"):
            drag.readFrom(stream, 1);
            return kHandled;
        case makeTag("mome"):
            moment.readFrom(stream, 1);
            return kHandled;
        case makeTag("part"): {
            StringSB line;
            stream.readString(line);
            // "part" and "nvrt" may come in either order; whichever is read first creates the
            // manager.
            if (!keyedParts) keyedParts = new CKeyedPartManager;
            keyedParts->readPartList(line);
            return kHandled;
        }
        case makeTag("nvrt"):
            if (!keyedParts) keyedParts = new CKeyedPartManager;
            keyedParts->setInverted(1);
            return kHandled;
        case makeTag("sped"):
            readNestedTable(speedTable, stream);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

CMovableAeroSurface* CMovableAeroSurface::clone() const { return cloneOf(*this); }

// Returns the deflection in radians from a mixer value in degrees, or 0 without a mixer. The call
// has a side effect: reverseOnce is cleared, so the sign flip applies to one reading, and
// computeCoefficients sets it again on each reversed pass.
inline float CMovableAeroSurface::deflection() {
    float d = mixer ? static_cast<float>(mixer->rawValue(channel) * kDegree) : 0.0f;
    if (reverseOnce) {
        reverseOnce = 0;
        d = -d;
    }
    return d;
}

// Unlike deflection(), this uses the mixer's value() and limits it to 0 to 1; it drives the pitch
// tilt and the animation.
float CMovableAeroSurface::position() const {
    if (!mixer) return 0.0f;
    const float v = mixer->value(channel);
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// ---- wing sections ----

CWingSection::~CWingSection() {
    for (CMovableAeroSurface* s : surfaces()) delete s;
}

CWingSection& CWingSection::operator=(const CWingSection& o) {
    if (this == &o) return *this;
    CAeroBase::operator=(o);
    // A copy starts with no model manager instead of sharing the source's.
    modelManager = nullptr;
    for (auto [mine, theirs] :
         {std::pair{&flap, o.flap}, {&spoiler, o.spoiler}, {&leadingEdgeFlap, o.leadingEdgeFlap}, {&trim, o.trim}}) {
        delete *mine;
        *mine = theirs ? theirs->clone() : nullptr;
    }
    return *this;
}

int CWingSection::handleTag(const char* tagText, CStream& stream) {
    CMovableAeroSurface** slot = nullptr;
    switch (makeTag(tagText)) {
        case makeTag("flap"):
            slot = &flap;
            break;
        case makeTag("splr"):
            slot = &spoiler;
            break;
        case makeTag("lead"):
            slot = &leadingEdgeFlap;
            break;
        case makeTag("trim"):
            slot = &trim;
            break;
        default:
            return CAeroBase::handleTag(tagText, stream);
    }
    // A second surface of the same kind replaces the first, which is freed.
    auto surface = std::make_unique<CMovableAeroSurface>();
    // The new surface is held by a unique_ptr until reading ends, so an exception while reading
    // frees it and leaves the old surface in its slot.
    surface->readFrom(stream, 1);
    delete *slot;
    *slot = surface.release();
    return kHandled;
}

void CWingSection::typeCode(char (&out)[5]) const { std::memcpy(out, "wing", 5); }

void CWingSection::prepare() {
    CAeroBase::prepare();
    for (CMovableAeroSurface* s : surfaces()) {
        if (!s) continue;
        s->lift.prepare();
        s->drag.prepare();
        s->moment.prepare();
        prepareTable(s->speedTable);
        // Parts are resolved here, after loading, when the part lists have been read.
        if (s->keyedParts) s->keyedParts->resolveParts();
    }
}

void CWingSection::debugInfo(CDebugTextTarget& sink) {
    CAeroBase::debugInfo(sink);
    const std::pair<CMovableAeroSurface*, const char*> shown[] = {
        {flap, "Flap"}, {trim, "Trim"}, {spoiler, "Spoiler"}, {leadingEdgeFlap, "LE Flap"}};
    for (const auto& [s, title] : shown) {
        if (!s) continue;
        debugPrintf(sink, "%s", title);
        debugPrintf(sink, "dCL: %f", s->deltaLift);
        debugPrintf(sink, "dCD: %f", s->deltaDrag);
        debugPrintf(sink, "dCM: %f", s->deltaMoment);
        debugPrintf(sink, "dPitch: %f", s->deltaPitch);
    }
}

void CWingSection::computeCoefficients(float h, float machNumber, float eas) {
    if (damageReading() > 0.99) {
        liftCoef = dragCoef = momentCoef = 0.0f;
        return;
    }
    // Surfaces with a deltaPitch tilt the whole section. Position 0 to 1 maps to -1 to +1, so
    // position 0.75 with deltaPitch 5 gives (1.5 - 1) * 5 = 2.5 degrees.
    float tilt = 0.0f;
    for (CMovableAeroSurface* s : surfaces())
        if (s && s->deltaPitch != 0.0f) tilt += (2.0f * s->position() - 1.0f) * s->deltaPitch;
    // The tilted angle is used for the base curves only; the reversal and stall tests below use
    // the untilted angleOfAttack.
    const float g = static_cast<float>(angleOfAttack + tilt * kDegree);
    liftCoef = liftCoefficientAt(g);
    dragCoef = dragCoefficientAt(g);
    momentCoef = momentCoefficientAt(g);
    const bool reversed = std::fabs(angleOfAttack) > kHalfPi;
    const bool inWindow = stallAngleMin <= angleOfAttack && angleOfAttack <= stallAngleMax;
    for (CMovableAeroSurface* s : surfaces()) {
        if (!s) continue;
        // Must be set before deflection() is called, which consumes it.
        if (reversed) s->reverseOnce = 1;
        // Without a mixer the stored deltas are not recomputed, but they are still added below.
        if (s->mixer) {
            const float d = s->deflection();
            s->deltaLift = s->lift.evaluate(d, 1.0f);
            s->deltaDrag = s->drag.evaluate(d, 1.0f);
            s->deltaMoment = s->moment.evaluate(d, 1.0f);
            if (s->speedTable)
                s->deltaLift = static_cast<float>(s->deltaLift * s->speedTable->lookup(eas * kWingKnotsPerFps));
        }
        momentCoef += s->deltaMoment;
        if (inWindow) liftCoef += s->deltaLift;
        dragCoef += maxOf(s->deltaDrag, 0.0f);
    }
    finishCoefficients(h, machNumber);
}

void CWingSection::computeForces(float rho) {
    float qS = 0.0f;
    // The result can be ignored because nothing is added to the base forces here.
    computeBaseForces(rho, qS);
}

float CWingSection::maxLiftCoefficient() {
    float m = maxLift;
    for (CMovableAeroSurface* s : surfaces())
        if (s) m += s->lift.evaluate(s->deflection(), 1.0f);
    return m * liftEfficiency;
}

CAeroBase* CWingSection::clone() const { return cloneOf(*this); }

void CWingSection::animateSurfaces() {
    // Passes each driven surface's clamped position to its keyed parts; no aerodynamic value is
    // changed.
    for (CMovableAeroSurface* s : surfaces())
        if (s && s->mixer && s->keyedParts) s->keyedParts->setKeyValue(s->position());
}
