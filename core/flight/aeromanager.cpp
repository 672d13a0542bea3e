/*
 * Holds the lifting elements of a vehicle, feeds them the airflow and sums their forces and
 * moments. Reading gathers airfoils and elements, and readFinished then gives each element its own
 * clones of the airfoil it names. A step runs updateAirflow, computeCoefficients and computeForces
 * in that order, as each works on what the one before left in the elements, and the totals are
 * read last. The two derived managers read different element types from the wing tag, and
 * CWingSubsystem answers messages about a single section. The manager owns its airfoils and
 * elements and deletes them.
 */
#include "core/flight/aeromanager.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "core/flight/airvehicle.h"
#include "core/math/filters.h"
#include "core/math/minmax.h"
#include "core/math/simutil.h"
#include "core/math/units.h"
#include "core/models/keyedparts.h"
#include "core/object/alerthook.h"
#include "core/object/eventmsg.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {

// About 0.1745 radian, the angle of attack from which groundEffectFactor gives its full share.
constexpr double kTenDegrees = 10.0 * 3.1415926535898 / 180.0;

void decay(float& value, float rate, float dt) {
    if (rate <= 0.0f || rate * dt >= 1.0f)
        value = 0.0f;
    else
        value += dt * rate * (0.0f - value);
}

}  // namespace

// ---- the base ----

CAeroBaseManager::~CAeroBaseManager() {
    for (CAirfoil* foil : airfoils) delete foil;
    for (CAeroBase* element : elements) delete element;
}

// Copies the airfoils and settings but leaves the elements as they are; the clone methods call
// copyElements for those.
CAeroBaseManager& CAeroBaseManager::operator=(const CAeroBaseManager& o) {
    if (this == &o) return *this;
    for (CAirfoil* foil : airfoils) delete foil;
    airfoils.clear();
    for (const CAirfoil* foil : o.airfoils) airfoils.push_back(foil->clone());
    density = o.density;
    heightAboveGround = o.heightAboveGround;
    velocity = o.velocity;
    angularRate = o.angularRate;
    vehicleAngleOfAttack = o.vehicleAngleOfAttack;
    mach = o.mach;
    maxDynamicPressure = o.maxDynamicPressure;
    outputMode = o.outputMode;
    groundEffectOn = o.groundEffectOn;
    groundEffectHeight = o.groundEffectHeight;
    groundEffectGain = o.groundEffectGain;
    parasiteDragArea = o.parasiteDragArea;
    acOffset = o.acOffset;
    aeroDatum = o.aeroDatum;
    fileName = o.fileName;
    return *this;
}

// An element whose clone comes back null is left out, so the ones after it move down a number.
void CAeroBaseManager::copyElements(const CAeroBaseManager& o) {
    for (CAeroBase* element : elements) delete element;
    elements.clear();
    for (const CAeroBase* element : o.elements)
        if (CAeroBase* copy = element->clone()) elements.push_back(copy);
}

int CAeroBaseManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("+ac+"):
            stream.readFloat(acOffset);
            return kHandled;
        case makeTag("+cd+"):
            stream.readFloat(parasiteDragArea);
            return kHandled;
        case makeTag("dpLm"):
            stream.readFloat(maxDynamicPressure);
            return kHandled;
        case makeTag("gAGL"):
            stream.readFloat(groundEffectHeight);
            return kHandled;
        case makeTag("geff"):
            stream.readFloat(groundEffectGain);
            return kHandled;
        case makeTag("DofA"):
        case makeTag("_AD_"):
            stream.readVector(aeroDatum);
            return kHandled;
        // Either output tag makes outputMode nonzero, which has readFinished open a dump for each
        // element. If both appear, the later one decides.
        case makeTag("outp"):
            outputMode = 1;
            return kHandled;
        case makeTag("aply"):
            outputMode = 2;
            return kHandled;
        case makeTag("grnd"):
            groundEffectOn = 1;
            return kHandled;
        case makeTag("foil"): {
            // The unique_ptr frees the airfoil if reading it throws; release hands it to the
            // manager's list afterwards.
            auto foil = std::make_unique<CAirfoil>();
            foil->readFrom(stream, 1);
            addAirfoil(foil.release());
            return kHandled;
        }
        case makeTag("file"): {
            stream.readString(fileName);
            // A file that names itself, directly or through another, would be read for ever.
            for (const StringSB& open : filesBeingRead_)
                if (open.compare(fileName, false) == 0) return kHandled;
            // A refused name, or a file that doesn't open, still counts as handled, so the rest of
            // the object is read without it.
            if (!isProgramDataName(fileName.text())) return kHandled;
            CPodFileStream file("world", fileName.text(), "rb", "sveh", CStream::kTextMode);
            if (!file.isOpen()) return kHandled;
            // The name stays listed just for the nested read, so one file may be named twice in a
            // row but not from within itself. The list is needed because a file tag inside the
            // nested read overwrites fileName.
            filesBeingRead_.push_back(fileName);
            readFrom(file, 1);
            filesBeingRead_.pop_back();
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Binding waits until the object has been read, so an airfoil may come after the element that
// names it. The number passed to openDump is the element's index, counted from 1.
void CAeroBaseManager::readFinished() {
    for (int i = 1; i <= count(); ++i) {
        CAeroBase* element = item(i);
        bindAirfoil(*element);
        if (outputMode != 0) element->openDump(i);
    }
}

void CAeroBaseManager::bindAirfoil(CAeroBase& element) {
    if (element.airfoilName.length() == 0) {
        GTFO_AT("core\\wing", 0, "AeroBaseManager: No Airfoil Name");
        return;
    }
    // The names must match exactly, case included, and the first of two airfoils with the same
    // name wins.
    const CAirfoil* found = nullptr;
    for (const CAirfoil* foil : airfoils)
        if (std::strcmp(foil->name.text(), element.airfoilName.text()) == 0) {
            found = foil;
            break;
        }
    if (!found) {
        // An element without coefficients must never be evaluated.
        GTFO_AT("core\\wing", 0, "AeroBaseManager: Airfoil not found (%s)", element.airfoilName.text());
        return;
    }
    // The old coefficients go first, so an element can be bound again without leaking. It gets
    // clones because the blend factor is kept inside the coefficient: a shared one would let
    // setBlend on one element change the others.
    delete element.liftCf;
    delete element.dragCf;
    delete element.momentCf;
    element.liftCf = found->lift.clone();
    element.dragCf = found->drag.clone();
    element.momentCf = found->moment.clone();
    for (auto [mine, theirs] : {std::pair{&element.liftMach, found->liftMach},
                                {&element.dragMach, found->dragMach},
                                {&element.momentMach, found->momentMach}}) {
        delete *mine;
        *mine = theirs ? theirs->clone() : nullptr;
    }
    element.minLift = found->minLift;
    element.maxLift = found->maxLift;
    element.stallAngleMin = found->stallAngleMin;
    element.stallAngleMax = found->stallAngleMax;
}

// Lists the file just when it can be opened, with the folder put in front of its name.
void CAeroBaseManager::listFiles(StringList& files) {
    if (fileName.length() == 0 || !isProgramDataName(fileName.text())) return;
    CPodFileStream file("world", fileName.text(), "rb", "sveh", CStream::kTextMode);
    if (!file.isOpen()) return;
    auto* path = new StringSB("world\\");
    path->append(fileName);
    files.append(path);
}

void CAeroBaseManager::addAirfoil(CAirfoil* airfoil) {
    if (airfoil) airfoils.push_back(airfoil);
}

// Takes ownership of the element, which the destructor deletes. A null is ignored, so the loops
// over elements needn't test for it.
void CAeroBaseManager::addElement(CAeroBase* element) {
    if (element) elements.push_back(element);
}

// Indices run from 1 to count(), and others give null. CWingSectionManager::debugInfo relies on
// that to show the totals for an index such as 0.
CAeroBase* CAeroBaseManager::item(int index) const {
    return index >= 1 && index <= count() ? elements[static_cast<std::size_t>(index - 1)] : nullptr;
}

void CAeroBaseManager::prepare() {
    for (CAeroBase* e : elements) {
        e->prepare();
        // With the manager's ground effect on, the elements' own is switched off; totalForce adds
        // it for the whole vehicle, and it would otherwise count twice.
        if (groundEffectOn) e->groundEffectOn = 0;
        // A limit of zero or less means that none was given and leaves each element its own.
        if (maxDynamicPressure > 0.0f) e->maxDynamicPressure = maxDynamicPressure;
    }
}

void CAeroBaseManager::debugInfo(CDebugTextTarget& sink, int index) {
    (void)sink;
    (void)index;
}

void CAeroBaseManager::updateAirflow(float dt) {
    // Takes y as up and z as forward: a velocity of y -10 and z 100 gives a positive angle whose
    // tangent is 0.1.
    vehicleAngleOfAttack = static_cast<float>(fullAtan2(-velocity.y, velocity.z));
    for (CAeroBase* e : elements) {
        // The turning motion adds its own velocity at each element's offset, so in a roll the two
        // wing tips meet different airflows. cgOffset comes from placeElements, which therefore
        // has to run first. The transposed matrix turns the sum from body axes into the element's.
        e->localAirflow = e->orientationMatrix.transformTransposed(velocity + crossProduct(angularRate, e->cgOffset));
        e->updateAngleOfAttack(dt);
    }
}

// The equivalent airspeed scales the true speed by the root of the density ratio: at a quarter of
// 0.002377 a speed of 200 counts as 100.
void CAeroBaseManager::computeCoefficients() {
    // The density is still the last step's.
    const float eas = static_cast<float>(safeSqrt(density / 0.002377) * velocity.length());
    for (CAeroBase* e : elements) e->computeCoefficients(heightAboveGround, mach, eas);
}

void CAeroBaseManager::computeForces() {
    for (CAeroBase* e : elements) e->computeForces(density);
}

// Half the density times the speed squared, capped when a positive limit is set. A density of
// 0.002 and a speed of 100 give 10, or 8 under a limit of 8.
float CAeroBaseManager::dynamicPressure() const {
    float q = static_cast<float>(0.5 * density * velocity.lengthSquared());
    if (maxDynamicPressure > 0.0f && maxDynamicPressure <= q) q = maxDynamicPressure;
    return q;
}

SVector CAeroBaseManager::totalForce() const {
    SVector f;
    for (const CAeroBase* e : elements) f = f + e->force;
    const double a = vehicleAngleOfAttack;
    // The parasite drag acts along the airflow, straight back in z at an angle of 0 and tilting
    // towards y as the angle grows.
    if (parasiteDragArea != 0.0f) {
        const double q = dynamicPressure();
        f.y += std::sin(a) * parasiteDragArea * q;
        f.z -= std::cos(a) * parasiteDragArea * q;
    }
    if (groundEffectOn) {
        const double g = groundEffectFactor(heightAboveGround);
        if (g > 0.0) {
            // Projects the force on the direction square to the airflow, (cos a, sin a) in y and
            // z, and adds the share g of it in that same direction. A lift of 2000 with a g of 0.1
            // gains 200. The parasite drag added above is square to this direction and contributes
            // nothing.
            const double lift = (std::cos(a) * f.y + std::sin(a) * f.z) * g;
            f.y += std::cos(a) * lift;
            f.z += std::sin(a) * lift;
        }
    }
    return f;
}

// Sums the elements alone: the parasite drag and the manager's ground effect change totalForce but
// add no moment here.
SVector CAeroBaseManager::totalMoment() const {
    SVector m;
    for (const CAeroBase* e : elements) m = m + e->moment;
    return m;
}

// Elements that aren't horizontal are left out, and the ground effect that totalForce adds isn't
// included.
float CAeroBaseManager::totalLift() const {
    float sum = 0.0f;
    for (const CAeroBase* e : elements)
        if (e->orientation == CAeroBase::kHorizontal) sum += e->liftForce;
    return sum;
}

// Unlike the lift, drag counts for elements of any orientation, along with the parasite drag.
float CAeroBaseManager::totalDrag() const {
    float sum = 0.0f;
    for (const CAeroBase* e : elements) sum += e->dragForce;
    if (parasiteDragArea != 0.0f) sum += dynamicPressure() * parasiteDragArea;
    return sum;
}

// Sets the angles directly, without an airflow. The vehicle's angle holds until the next
// updateAirflow works it out from the velocity again.
void CAeroBaseManager::setAngleOfAttack(float a) {
    for (CAeroBase* e : elements) e->angleOfAttack = a;
    vehicleAngleOfAttack = a;
}

void CAeroBaseManager::clearLocalAirflow() {
    for (CAeroBase* e : elements) e->localAirflow = SVector();
}

// A null name is compared as an empty one, so it finds the first unnamed element if there is one.
CAeroBase* CAeroBaseManager::findByName(const char* elementName) const {
    for (CAeroBase* e : elements)
        if (std::strcmp(e->name.text(), elementName ? elementName : "") == 0) return e;
    return nullptr;
}

void CAeroBaseManager::setIce(float value) {
    // Limits the ice to the range 0 to 1, so a value of 1.3 is stored as 1.
    const float v = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    for (CAeroBase* e : elements) e->ice = v;
}

void CAeroBaseManager::setAirflowBlocked(int on) {
    for (CAeroBase* e : elements) e->airflowBlocked = on;
}

void CAeroBaseManager::setMinimumAirspeed(float v) {
    for (CAeroBase* e : elements) e->minimumAirspeed = v;
}

// The first element speaks for the rest, since setMinimumAirspeed gives them all the same value.
float CAeroBaseManager::getMinimumAirspeed() const {
    return elements.empty() ? 0.0f : elements.front()->minimumAirspeed;
}

// The greatest lift divided by the speed squared, so the root of weight over this factor is the
// speed at which that lift just carries the weight. A weight of 2300 and a factor of 0.23 give
// 100.
double CAeroBaseManager::maxLiftFactor() const {
    double sum = 0.0;
    for (CAeroBase* e : elements)
        if (e->orientation == CAeroBase::kHorizontal) sum += e->maxLiftCoefficient() * e->area;
    return 0.5 * density * sum;
}

void CAeroBaseManager::shiftPositions(const SVector& v) {
    for (CAeroBase* e : elements) e->addToPosition(v);
}

void CAeroBaseManager::shiftAngles(const SVector& v) {
    for (CAeroBase* e : elements) e->addToAngles(v);
}

void CAeroBaseManager::advanceDumpTime(float dt) {
    for (CAeroBase* e : elements) e->dumpTime += dt;
}

void CAeroBaseManager::writeDumpLines() {
    for (CAeroBase* e : elements) e->writeDumpLine();
}

float CAeroBaseManager::groundEffectFactor(float h) const {
    // Returning here also avoids a division by zero when the effect's height is 0 and h is not
    // negative.
    if (h >= groundEffectHeight) return 0.0f;
    float depth = (groundEffectHeight - h) / groundEffectHeight;
    // Halfway down the depth is 0.5 and counts as 0.25. The cap matters for a negative h, where
    // the depth exceeds 1.
    depth = minOf(depth * depth, 1.0f);
    const double a = vehicleAngleOfAttack;
    // Grows evenly from 0 at a zero or negative angle to 1 at ten degrees. At 5 degrees and half
    // the height, a gain of 0.2 gives 0.2 * 0.25 * 0.5 = 0.025.
    const double share = a >= 0.0 ? std::fmin(a, kTenDegrees) / kTenDegrees : 0.0;
    return static_cast<float>(groundEffectGain * depth * share);
}

// Stored in both places because dynamicPressure caps with the manager's value, while the elements
// carry their own.
void CAeroBaseManager::setMaxDynamicPressure(float q) {
    maxDynamicPressure = q;
    for (CAeroBase* e : elements) e->maxDynamicPressure = q;
}

// Works out each offset afresh from bodyPosition, which it leaves alone, so repeated calls don't
// add up.
void CAeroBaseManager::placeElements(const SVector& offset) {
    const SVector datum = aeroDatum + offset;
    for (CAeroBase* e : elements) {
        SVector p = e->bodyPosition + datum;
        const float z = acOffset + static_cast<float>(offset.z) + static_cast<float>(aeroDatum.z);
        // The z part is replaced because it alone takes acOffset: a position of 2, a datum of 1,
        // an offset of 0.5 and an acOffset of 0.25 give 3.75.
        p.z = z + e->bodyPosition.z;
        e->cgOffset = p;
    }
}

SVector CAeroBaseManager::aeroReference() const {
    SVector r = aeroDatum;
    r.z += acOffset;
    return r;
}

void CAeroBaseManager::applyLoadDamage(float value) {
    if (ignoreWingDamage) return;
    // The same load wears the elements at different rates, each by its own loadDamageFactor.
    for (CAeroBase* e : elements) e->damage.consumeHours(value * e->loadDamageFactor);
}

// A side of -1 breaks the elements at negative x, 1 those at positive x and another value all of
// them. An element exactly at x 0 therefore survives a break of one side.
void CAeroBaseManager::breakElements(int side) {
    if (ignoreWingDamage) return;
    for (CAeroBase* e : elements) {
        const double x = e->bodyPosition.x;
        if ((side == -1 && x < 0.0) || (side == 1 && x > 0.0) || (side != -1 && side != 1))
            e->damage.setWearFraction(1.0f);
    }
}

bool CAeroBaseManager::isDamaged() const {
    for (const CAeroBase* e : elements)
        if (e->damage.isWornOut()) return true;
    return false;
}

// Works even while ignoreWingDamage is set, unlike the methods that add damage.
void CAeroBaseManager::repair() {
    for (CAeroBase* e : elements) e->damage.setWearFraction(0.0f);
}

double CAeroBaseManager::totalDamage() const {
    double sum = 0.0;
    for (const CAeroBase* e : elements) sum += e->damageReading();
    return sum;
}

// An element counts just when its damage is enabled and it has a rated life above zero; one such
// element is enough.
bool CAeroBaseManager::damageTracked() const {
    if (ignoreWingDamage) return false;
    for (const CAeroBase* e : elements)
        if (e->damage.enabled && e->damage.ratedLife.hours() > 0.0) return true;
    return false;
}

// Gives a new gust to one element a call and lets the others' gusts decay, so the wing is shaken
// unevenly. It returns the number of the next frame.
int CAeroBaseManager::stepTurbulence(float gust, float rate, float dt) {
    const int n = count();
    CAeroBase* chosen = nullptr;
    if (n > 0) {
        // With five elements a random value of 0.5 picks number 3, as 0.5 * 4 + 1 = 3. With one
        // element the result is 1 whatever the random value.
        const int k = static_cast<int>(randomUnit() * static_cast<float>(n - 1) + 1.0f);
        // An element already stamped with the current frame number is passed over for the next
        // one, or for the first when there is no next.
        if (item(k) && item(k)->frameId != frameId)
            chosen = item(k);
        else if (k + 1 <= n && item(k + 1))
            chosen = item(k + 1);
        else
            chosen = item(1);
    }
    const bool ignore = ignoreTurbulence != 0;
    for (CAeroBase* e : elements) {
        if (e == chosen) {
            e->frameId = frameId;
            // With turbulence ignored the gust is cleared at once. Otherwise a gust of 0 lets the
            // chosen element decay like the rest, and another value replaces its old gust
            // outright: a gain of 0.5 and a gust of 10 give 8.445.
            if (ignore)
                e->gustVelocity = 0.0f;
            else if (gust == 0.0f)
                decay(e->gustVelocity, rate, dt);
            else
                e->gustVelocity = e->turbulenceGain * gust * 1.689f;
        } else if (ignore) {
            e->gustVelocity = 0.0f;
        } else {
            decay(e->gustVelocity, rate, dt);
        }
    }
    // The numbers run from 0 to 10000 and then start again.
    if (++frameId > 10000) frameId = 0;
    return frameId;
}

// ---- aero centres ----

int CAeroCenterManager::handleTag(const char* tagText, CStream& stream) {
    // Adds CAeroCenter elements and nothing else, which the casts in hingeMoment and
    // setDeflectionSource depend on.
    if (makeTag(tagText) != makeTag("wing")) return CAeroBaseManager::handleTag(tagText, stream);
    auto centre = std::make_unique<CAeroCenter>();
    centre->readFrom(stream, 1);
    addElement(centre.release());
    return kHandled;
}

CAeroBaseManager* CAeroCenterManager::clone() const {
    auto* copy = new CAeroCenterManager;
    // The cast picks the base assignment, which covers the settings and airfoils; copyElements
    // then adds the elements.
    static_cast<CAeroBaseManager&>(*copy) = *this;
    copy->copyElements(*this);
    return copy;
}

void CAeroCenterManager::debugInfo(CDebugTextTarget& sink, int index) {
    if (CAeroBase* e = item(index)) e->debugInfo(sink);
}

float CAeroCenterManager::hingeMoment(const char* code) const {
    float sum = 0.0f;
    for (const CAeroBase* e : elements) {
        const auto* c = static_cast<const CAeroCenter*>(e);
        // Four letters are compared, so elements sharing a control code add up and one with
        // another code contributes nothing.
        if (std::strncmp(c->controlCode, code, 4) == 0) sum += c->hingeMoment;
    }
    return sum;
}

// The elements keep the pointer, not the number, so the value must stay in place for as long as
// they may read it. A spoiler has a slot of its own, so one element can follow a spoiler and
// another control at once.
void CAeroCenterManager::setDeflectionSource(const char* code, const double* value) {
    const bool spoiler = std::strcmp(code, "splr") == 0;
    for (CAeroBase* e : elements) {
        auto* c = static_cast<CAeroCenter*>(e);
        if (spoiler && std::strncmp(c->spoilerCode, code, 4) == 0) c->spoilerSource = value;
        if (!spoiler && std::strncmp(c->controlCode, code, 4) == 0) c->flapSource = value;
    }
}

// ---- wing sections ----

int CWingSectionManager::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("wing")) return CAeroBaseManager::handleTag(tagText, stream);
    StringSB line;
    stream.readString(line);
    // The type code, a blank, the name.
    const char* text = line.text();
    // Splits at the first blank alone, so a name may contain blanks: "wing Left Tip" gives the
    // code "wing" and the name "Left Tip". Without a blank the name is empty.
    const char* blank = std::strchr(text, ' ');
    std::string code = blank ? std::string(text, blank) : std::string(text);
    std::string sectionName = blank ? std::string(blank + 1) : std::string();
    // The stream's tag decides what the entry means. A hist or levl stream restores state into a
    // section that already exists, while a sveh stream creates a new one.
    const std::uint32_t kind = makeTag(stream.getTag());
    if (kind == makeTag("hist") || kind == makeTag("levl")) {
        CAeroBase* found = findByName(sectionName.c_str());
        // The fifth byte stays zero and ends the four-letter code, so it can be compared as a
        // string.
        char foundCode[5] = {};
        if (found) found->typeCode(foundCode);
        // Both the name and the type must match before the saved state is read into a section.
        if (found && code == foundCode) {
            found->readFrom(stream, 1);
        } else {
            showAlert("Unable to match wing section\nSave Game Invalid");
            // The unmatched entry's object would otherwise end the manager's own read.
            stream.skipObject();
        }
        return kHandled;
    }
    if (kind == makeTag("sveh")) {
        auto section = std::make_unique<CWingSection>();
        section->name = StringSB(sectionName.c_str());
        section->readFrom(stream, 1);
        addSection(section.release());
    }
    // For other stream tags just the line is consumed and no section is added.
    return kHandled;
}

// Writes the line that handleTag splits again, the code "wing", a blank and the name, followed by
// the section's own object.
void CWingSectionManager::writeBody(CStream& stream) {
    for (CAeroBase* e : elements) {
        stream.writeTag("wing", "---- Wing Section Entry ----");
        StringSB line("wing ");
        line.append(e->name);
        stream.writeString(line);
        e->writeTo(stream, nullptr, nullptr);
    }
}

CAeroBaseManager* CWingSectionManager::clone() const {
    auto* copy = new CWingSectionManager;
    static_cast<CAeroBaseManager&>(*copy) = *this;
    copy->copyElements(*this);
    return copy;
}

void CWingSectionManager::animateSurfaces() {
    for (int i = 1; i <= count(); ++i) section(i)->animateSurfaces();
}

// An index that names a section shows that section; another one shows the totals of the whole
// wing.
void CWingSectionManager::debugInfo(CDebugTextTarget& sink, int index) {
    if (CAeroBase* e = item(index)) {
        e->debugInfo(sink);
        return;
    }
    const float l = totalLift();
    const float d = totalDrag();
    debugPrintf(sink, "L: %f", l);
    debugPrintf(sink, "D: %f", d);
    // The ratio is left out when there is no drag to divide by.
    if (d > 0.0f) debugPrintf(sink, "L/D: %f", l / d);
    const SVector f = totalForce();
    const SVector m = totalMoment();
    debugPrintf(sink, "Fx: %f", f.x);
    debugPrintf(sink, "Fy: %f", f.y);
    debugPrintf(sink, "Fz: %f", f.z);
    debugPrintf(sink, "Mx: %f", m.x);
    debugPrintf(sink, "My: %f", m.y);
    debugPrintf(sink, "Mz: %f", m.z);
}

void CWingSectionManager::bindModelManager(CModelManager* manager) {
    for (int i = 1; i <= count(); ++i) {
        CWingSection* s = section(i);
        s->modelManager = manager;
        // surfaces() can hold null entries for controls the section lacks, and a surface may have
        // no keyed parts, so both are tested.
        for (CMovableAeroSurface* surface : s->surfaces())
            if (surface && surface->keyedParts) surface->keyedParts->setModelManager(manager);
    }
}

// Looks up each surface's channel number by name and stores it with the mixer. A missing mixer is
// reported at the first surface found, so a wing without movable surfaces accepts a null one.
void CWingSectionManager::bindControlMixer(const CControlMixerLink* mixer) {
    for (int i = 1; i <= count(); ++i) {
        for (CMovableAeroSurface* surface : section(i)->surfaces()) {
            if (!surface) continue;
            surface->mixer = mixer;
            if (!mixer) {
                GTFO_AT("core\\wing", 0, "MovableAeroSurface: No Control Mixer defined");
                return;
            }
            surface->channel = mixer->findChannel(surface->channelName.text());
            // A negative number means that the mixer has no channel of that name. Binding stops
            // there and later surfaces stay unbound.
            if (surface->channel < 0) {
                GTFO_AT("core\\wing", 0, "MovableAeroSurface: Unknown channel name");
                return;
            }
        }
    }
}

// ---- the wing subsystem ----

int CWingSubsystem::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("wNum")) {
        stream.readInt(sectionNumber);
        return kHandled;
    }
    return CDependent::handleTag(tagText, stream);
}

void CWingSubsystem::connect() {
    CDependent::connect();
    // The manager belongs to the owner's aero model and is merely pointed to here. Without an
    // owner the pointer keeps its earlier value.
    if (owner()) sectionManager = airVehicleAeroModel(owner());
}

// Copies the section number alone; the copy finds its manager when it is connected itself.
CDependent* CWingSubsystem::clone() const {
    auto* copy = new CWingSubsystem;
    copy->sectionNumber = sectionNumber;
    return copy;
}

// Returns 0 for a message addressed to another unit and 1 once a value has been answered. Requests
// other than getting or setting data, and unknown data tags, go to the base class. When there is
// no section the numbers and vectors are answered as zero.
int CWingSubsystem::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if (message.group != unitId()) return 0;
    if (id != kMessageGetData && id != kMessageSetData) return CDependent::receiveMessage(id, group, message);
    CAeroBase* s = section();
    const bool set = id == kMessageSetData;
    // Takes the current vector as its fallback, so a set message without a buffer leaves the value
    // unchanged. The buffer has to hold three doubles, in the order x, y, z.
    auto replyVector = [&](SVector v) {
        void* buffer = nullptr;
        if (message.getVoidPointer(buffer) && buffer) {
            if (set) {
                std::memcpy(&v.x, static_cast<double*>(buffer), sizeof(double));
                std::memcpy(&v.y, static_cast<double*>(buffer) + 1, sizeof(double));
                std::memcpy(&v.z, static_cast<double*>(buffer) + 2, sizeof(double));
            }
        }
        return v;
    };
    // Fills the sender's buffer with three doubles and replies with the same pointer, or with null
    // if none was supplied.
    auto writeVector = [&](const SVector& v) {
        void* buffer = nullptr;
        if (message.getVoidPointer(buffer) && buffer) {
            const double parts[3] = {v.x, v.y, v.z};
            std::memcpy(buffer, parts, sizeof parts);
        }
        message.setVoidPointer(this, buffer);
    };
    switch (static_cast<std::uint32_t>(message.addressPart(kAddressDataTag))) {
        case makeTag("L_cf"):
            message.replyFloat(this, s ? s->liftCoef : 0.0f);
            return 1;
        case makeTag("D_cf"):
            message.replyFloat(this, s ? s->dragCoef : 0.0f);
            return 1;
        case makeTag("M_cf"):
            message.replyFloat(this, s ? s->momentCoef : 0.0f);
            return 1;
        case makeTag("_aoa"):
            message.replyFloat(this, s ? s->angleOfAttack : 0.0f);
            return 1;
        case makeTag("saoa"):
            message.replyFloat(this, s ? s->stallAngleMax : 0.0f);
            return 1;
        case makeTag("lift"):
            message.replyFloat(this, s ? s->liftForce : 0.0f);
            return 1;
        case makeTag("drag"):
            message.replyFloat(this, s ? s->dragForce : 0.0f);
            return 1;
        case makeTag("dmge"):
            // The new wear is stored before the reply is built, so the sender gets back the damage
            // as it stands after the change.
            if (set && s) s->damage.setWearFraction(static_cast<float>(message.realValue()));
            message.replyFloat(this, s ? static_cast<float>(s->damageReading()) : 0.0f);
            return 1;
        case makeTag("bAng"): {
            if (set && s) s->setAngles(replyVector(s->bodyAngles));
            writeVector(s ? s->bodyAngles : SVector());
            return 1;
        }
        case makeTag("bpos"):
            if (set && s) s->bodyPosition = replyVector(s->bodyPosition);
            writeVector(s ? s->bodyPosition : SVector());
            return 1;
        case makeTag("forc"):
            writeVector(s ? s->force : SVector());
            return 1;
        case makeTag("mome"):
            writeVector(s ? s->moment : SVector());
            return 1;
        case makeTag("wNum"):
            sectionNumber = message.intValue();
            message.replyInt(this, sectionNumber);
            return 1;
        default:
            return CDependent::receiveMessage(id, group, message);
    }
}

// Ties the class name and the wngs tag to the function that creates the object, and links to the
// record of the base class.
const SClassInfo CWingSubsystem::classRecord("CWingSubsystem", makeTag("wngs"),
                                             &newObjectAs<CSubsystem, CWingSubsystem>, &CDependent::classRecord, 0);
