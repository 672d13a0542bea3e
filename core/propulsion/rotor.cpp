/*
 * Simulates a rotor from its description tags to the force and moment on the vehicle and the
 * blurred disc drawn in place of fast blades. Tags fill the parameters, tables, controls and part
 * lists; bindModel and prepare then check them and derive what the step needs. In a step setMotion
 * must come before computeForces, which uses the hub velocity, body rates and gyro moment it
 * stores. animate turns the rotor's speed, thrust and controls into part keys, a blade fade and an
 * apparent step. The draw callback, registered with the model manager once the disc is built,
 * reads that fade and step.
 */
#include "core/propulsion/rotor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <numbers>

#include "core/base/includefile.h"
#include "core/base/stream.h"
#include "core/base/tagmembers.h"
#include "core/input/mixer.h"
#include "core/math/filters.h"
#include "core/math/simutil.h"
#include "core/math/xform.h"
#include "core/models/keyedparts.h"
#include "core/models/modelmanager.h"
#include "core/models/simplepart.h"
#include "core/propulsion/propdraw.h"
#include "core/propulsion/propenv.h"
#include "core/sim/flightevents.h"
#include "core/systems/ports.h"
#include "core/terrain/scene.h"
#include "core/weather/washeffect.h"
#include "support/clone.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"

// The switches named no and ignore are negative: 1 leaves a term out and 0 lets it act. By default
// gyro, settling and ground effects are on, while reaction torque, side force, translational
// terms, icing and damage are off.
int noRotorTorque = 1;
int noRotorSideForce = 1;
int noRotorTranslationalLift = 1;
int noRotorTranslationalRoll = 1;
int noRotorDensityEffects = 1;
int noRotorGyroEffects = 0;
int noRotorSettlingEffect = 0;
int noRotorGroundEffect = 0;
// The two adjustments are percentages multiplied by a sensitivity from the description. A
// rotorDamperAdjust of 10 with an snsd of 2 raises the damping by 20%.
int rotorDamperAdjust = 0;
int rotorHoverAdjust = 0;
int ignoreRotorIcing = 1;
int ignoreRotorDamage = 1;

namespace {

constexpr double kRotorDegToRad = std::numbers::pi / 180.0;
// A debug dump: however wide the pitch range a description gives, the file stays short.
constexpr int kMaxRotorSweepLines = 2000;

// unit(v), a zero vector staying zero.
SVector rotorUnit(const SVector& v) {
    const double length = v.length();
    return length > 0.0 ? v * (1.0 / length) : SVector{};
}

SVector rotorComponentProduct(const SVector& a, const SVector& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// s(v) = 2v - 1 of a control; 0 for a missing one.
double rotorSignedValue(const CRotorControl* control) { return control ? 2.0 * control->getValue() - 1.0 : 0.0; }
double rotorPlainValue(const CRotorControl* control) { return control ? control->getValue() : 0.0; }

// A repeated tag frees the earlier table and the last one read wins. When the allocation fails the
// member becomes null, so it never keeps a pointer to the freed table.
void replaceRotorTable(CTable*& table, CStream& stream, const char* tagText) {
    delete table;
    table = new (std::nothrow) CTable;
    if (!table) {
        GTFO_AT("core\\rotor", 0, "Rotor: Unable to allocate Table (%.4s)", tagText);
        return;
    }
    table->readFrom(stream, 1);
}

// Creates the manager on first use through the owner's own pointer, so a part list and its
// inversion tag may come in either order.
CKeyedPartManager* ensureRotorParts(CKeyedPartManager*& parts, const char* failure) {
    if (!parts) parts = new (std::nothrow) CKeyedPartManager;
    if (!parts) GTFO_AT("core\\rotor", 0, "%s", failure);
    return parts;
}

void readRotorPartsLine(CKeyedPartManager*& parts, CStream& stream, const char* failure) {
    // The line is read before the manager is asked for, so the stream moves past it even when the
    // allocation fails.
    StringSB line;
    stream.readString(line);
    if (CKeyedPartManager* p = ensureRotorParts(parts, failure)) p->readPartList(line);
}

void prepareRotorTable(CTable* table) {
    // Preparing a rotor again must not prepare its tables a second time.
    if (table && !table->isPrepared()) table->prepare();
}

}  // namespace

// ---- the control channel ----

CRotorControl::~CRotorControl() { delete parts; }

int CRotorControl::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("chan"):
            stream.readString(chan);
            return kHandled;
        case makeTag("part"):
            readRotorPartsLine(parts, stream, "Unable to allocate parts manager");
            return kHandled;
        // This tag carries no value; its presence alone inverts the parts.
        case makeTag("revP"):
            if (CKeyedPartManager* p = ensureRotorParts(parts, "Unable to allocate parts manager")) p->setInverted(1);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// The mixer is shared with the source, since the control does not own it, while the parts are
// cloned because the destructor deletes them.
CRotorControl& CRotorControl::operator=(const CRotorControl& other) {
    // Without this test a self-assignment would delete the parts and then clone from freed memory.
    if (&other == this) return *this;
    chan = other.chan;
    channel = other.channel;
    mixer = other.mixer;
    delete parts;
    parts = cloneOrNull(other.parts);
    return *this;
}

CRotorControl* CRotorControl::clone() const {
    auto* copy = new (std::nothrow) CRotorControl;
    if (copy) *copy = *this;
    return copy;
}

// Gives the channel's value held to 0..1. Without a mixer it is 0, which rotorSignedValue turns
// into -1; that function gives 0 only for a null control or one standing at 0.5.
float CRotorControl::getValue() const {
    if (!mixer) return 0.0f;
    const float v = mixer->getNormal(channel);
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// ---- the rotor ----

CRotor::CRotor() { updateShaftAxis(); }

CRotor::~CRotor() {
    // The registered callback holds a pointer to this rotor, so it has to go before the members it
    // would draw from.
    unregisterDrawCallback();
    for (CTable* table : {lift, drag, tAOA, qAOA, CvsL, mech, tftv, nftv, pmtv, rmtv}) delete table;
    for (CRotorControl* control : {latC, lonC, coll, ltCt, lnCt, colt}) delete control;
    for (CKeyedPartManager* parts : {prtR, prtB, prtC}) delete parts;
}

// Gives the six controls a fixed numbering so that the assignment can pair them up; an index
// outside 0 to 5 yields null.
CRotorControl** CRotor::controlSlot(int k) {
    CRotorControl** slots[6] = {&latC, &lonC, &coll, &ltCt, &lnCt, &colt};
    return k >= 0 && k < 6 ? slots[k] : nullptr;
}

void CRotor::readControl(CRotorControl*& slot, CStream& stream, const char* failure) {
    auto* control = new (std::nothrow) CRotorControl;
    if (!control) {
        GTFO_AT("core\\rotor", 0, "%s", failure);
        // The control's nested object is still in the stream. Skipping it keeps the following tags
        // in step.
        stream.skipObject();
        return;
    }
    // A second tag of the same control replaces the first, which goes with it.
    delete slot;
    slot = control;
    control->readFrom(stream, 1);
}

void CRotor::readFile(CStream& stream) { readIncludedFile(*this, stream, file, includeDepth_); }

// Plain members are matched against the tables of tag names first, then owned tables and part
// lists, then tags with a special layout. What is still unknown goes to the base class.
int CRotor::handleTag(const char* tagText, CStream& stream) {
    static constexpr STagMember<CRotor, float> kFloats[] = {
        {"cord", &CRotor::cord}, {"diam", &CRotor::diam}, {"gear", &CRotor::gear}, {"inrt", &CRotor::inrt},
        {"mnbp", &CRotor::mnbp}, {"mxbp", &CRotor::mxbp}, {"trmp", &CRotor::trmp}, {"cycp", &CRotor::cycp},
        {"cycr", &CRotor::cycr}, {"mnbr", &CRotor::mnbr}, {"mxbr", &CRotor::mxbr}, {"cntr", &CRotor::cntr},
        {"facT", &CRotor::facT}, {"facQ", &CRotor::facQ}, {"qbrk", &CRotor::qbrk}, {"gyro", &CRotor::gyro},
        {"snsd", &CRotor::snsd}, {"snsh", &CRotor::snsh}, {"mnTh", &CRotor::mnTh}, {"mxTh", &CRotor::mxTh},
        {"dmpT", &CRotor::dmpT}, {"irps", &CRotor::irps}, {"iceR", &CRotor::iceR}, {"idcf", &CRotor::idcf},
        {"blur", &CRotor::blur}, {"eyer", &CRotor::eyer}, {"fadF", &CRotor::fadF}, {"irot", &CRotor::irot}};
    static constexpr STagMember<CRotor, std::int32_t> kInts[] = {
        {"blad", &CRotor::blad}, {"spin", &CRotor::spin}, {"vrsn", &CRotor::vrsn}};
    static constexpr STagMember<CRotor, SVector> kVectors[] = {
        {"bPos", &CRotor::bPos}, {"bAng", &CRotor::bAng}, {"aroQ", &CRotor::aroQ}, {"damp", &CRotor::damp}};
    // A flag tag has no value in the stream, which is why setTagFlag is not given one.
    static constexpr STagMember<CRotor, std::int32_t> kFlags[] = {{"conQ", &CRotor::conQ}};
    static constexpr STagMember<CRotor, CTable*> kTables[] = {
        {"lift", &CRotor::lift}, {"drag", &CRotor::drag}, {"tAOA", &CRotor::tAOA}, {"qAOA", &CRotor::qAOA},
        {"CvsL", &CRotor::CvsL}, {"mech", &CRotor::mech}, {"tftv", &CRotor::tftv}, {"nftv", &CRotor::nftv},
        {"pmtv", &CRotor::pmtv}, {"rmtv", &CRotor::rmtv}};
    static constexpr STagMember<CRotor, CKeyedPartManager*> kPartLists[] = {
        {"prtR", &CRotor::prtR}, {"prtB", &CRotor::prtB}, {"prtC", &CRotor::prtC}};
    const std::uint32_t tag = makeTag(tagText);
    // The tests stop at the first match, so a tag's value is read from the stream once.
    if (readTagMember(stream, tag, *this, kFloats) || readTagMember(stream, tag, *this, kInts) ||
        readTagMember(stream, tag, *this, kVectors) || setTagFlag(tag, *this, kFlags))
        return kHandled;
    if (CTable** member = tagMember(*this, tag, kTables)) {
        replaceRotorTable(*member, stream, tagText);
        return kHandled;
    }
    if (CKeyedPartManager** member = tagMember(*this, tag, kPartLists)) {
        readRotorPartsLine(*member, stream, "Unable to allocate Part Manager");
        return kHandled;
    }
    switch (tag) {
        case makeTag("file"):
            readFile(stream);
            return kHandled;
        case makeTag("latC"):
            readControl(latC, stream, "Rotor: Unable to allocate Lateral Cyclic Control");
            return kHandled;
        case makeTag("lonC"):
            readControl(lonC, stream, "Rotor: Unable to allocate Longitudinal Cyclic Control");
            return kHandled;
        case makeTag("coll"):
            readControl(coll, stream, "Rotor: Unable to allocate Collective Control");
            return kHandled;
        case makeTag("ltCt"):
            readControl(ltCt, stream, "Rotor: Unable to allocate Lateral Cyclic Trim Control");
            return kHandled;
        case makeTag("lnCt"):
            readControl(lnCt, stream, "Rotor: Unable to allocate Longitudinal Cyclic Trim Control");
            return kHandled;
        case makeTag("colt"):
            readControl(colt, stream, "Rotor: Unable to allocate Collective Trim Control");
            return kHandled;
        case makeTag("%brk"):
            stream.readFloat(brake);
            // NaN falls to 0 with the rest of the values below the range.
            brake = brake > 1.0f ? 1.0f : (brake > 0.0f ? brake : 0.0f);
            return kHandled;
        // First the gain, then the height below which the ground effect acts. computeForces treats
        // a gain of 0 as no ground effect.
        case makeTag("geft"):
            stream.readFloat(geft[0]);
            stream.readFloat(geft[1]);
            return kHandled;
        // First the gain, then half the width of the climb-rate band in which settlingForce acts.
        // prepare objects to a gain without a band.
        case makeTag("setl"):
            stream.readFloat(setl[0]);
            stream.readFloat(setl[1]);
            return kHandled;
        case makeTag("dmge"):
            dmge.readFrom(stream, 1);
            return kHandled;
        case makeTag("revR"):
        case makeTag("revB"):
        case makeTag("revC"): {
            // The three tags share one case; the fourth letter picks the part list.
            CKeyedPartManager*& parts = tagText[3] == 'R' ? prtR : (tagText[3] == 'B' ? prtB : prtC);
            if (CKeyedPartManager* p = ensureRotorParts(parts, "Unable to allocate Part Manager")) p->setInverted(1);
            return kHandled;
        }
        case makeTag("blrR"):
            stream.readFloat(blrR[0]);
            stream.readFloat(blrR[1]);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Writes what the kind of caller needs: damage for hist, and the rotation rate for levl if the
// rotor is turning. Both use tags that handleTag reads back.
void CRotor::writeBody(CStream& stream) {
    if (stream.callerIs("hist")) {
        stream.writeTag("dmge", "-- Rotor Damage --");
        dmge.writeTo(stream, nullptr, nullptr);
    } else if (stream.callerIs("levl") && irps > 0.0f) {
        stream.writeTag("irps", "-- Rotation Rate (rps) --");
        stream.writeFloat(irps);
    }
}

void CRotor::getClassCode(char (&code)[5]) const {
    code[0] = 'r';
    code[1] = 'o';
    code[2] = 't';
    code[3] = 'r';
    code[4] = '\0';
}

// ---- animation ----

namespace {

// A turn's fraction: above 1 it loses its whole part, below 0 its whole part and gains 1
// (exactly 1 stays 1).
float wrapRotorTurn(double t) {
    // Here 1.25 becomes 0.25. In the branch below, -1.25 loses -1 and gains 1 to give 0.75, and a
    // whole -2 gives 1 rather than 0.
    if (t > 1.0) return static_cast<float>(t - std::floor(t));
    if (t < 0.0) return static_cast<float>(t - std::trunc(t) + 1.0);
    return static_cast<float>(t);
}

// Keys one part of a manager, through the manager's inversion, and sets its visibility.
void keyRotorPart(const CKeyedPartManager& parts, CKeyedPart& part, double key, float visibility) {
    part.visibility = visibility;
    part.setKey(static_cast<float>(parts.isInverted() ? 1.0 - key : key));
}

// The parts' keys and visibilities handed to the model's parts of the same names.
void showRotorParts(CKeyedPartManager* parts, CModelManager* manager) {
    // The cast gives null for a missing manager and for one that is not keyframed; such a rotor
    // simply has no parts to move.
    auto* model = dynamic_cast<CKeyframeModelManager*>(manager);
    if (!parts || !model) return;
    // Parts are numbered from 1, here and in the loops below.
    for (std::uint32_t i = 1; i <= parts->getCount(); ++i) {
        const CKeyedPart& part = *parts->getPart(i);
        // A blade of hide mode 16 shows only while wholly visible; the disc draws it fading.
        const float shown =
            part.hideMode == CKeyedPart::kOstrel ? (part.visibility >= 1.0f ? 1.0f : 0.0f) : part.visibility;
        model->setPartKey(part.name.text(), shown, part.key);
    }
}

}  // namespace

// The order matters: the head's turn is settled first because the blade azimuths use irot, the
// fade comes before the blades that carry it, and the model receives the keys last, when they are
// all set.
void CRotor::animate(float frameTime) {
    dmge.enabled = ignoreRotorDamage ? 0 : 1;
    // irps is in radians per second and revs in turns per frame: 31.4 rad/s is 5 turns per second,
    // or 0.25 turns in a frame of 0.05 s.
    const double revs = irps / (2.0 * std::numbers::pi) * frameTime;
    azimuth = wrapRotorTurn(azimuth + spin * revs);
    // A frame of no time shows no turn (the step per eye sample would divide by 0).
    const double eyeTime = static_cast<double>(frameTime) * eyer;
    // The degrees turned between two samples of an eye that takes eyer samples per second. The
    // frame time cancels out: 5 turns per second at an eyer of 17.5 give 5 x 360 / 17.5 = 103
    // degrees.
    apparentStep = eyeTime != 0.0 ? static_cast<float>(revs / eyeTime * 360.0) : 0.0f;

    if (prtR) {
        // With hardly any turn in the frame the drawn head keeps its last position.
        if (!prtR->isEmpty() && revs > 0.0001) {
            // The drawn head does not follow the true speed. It turns at blrR[0] turns per second,
            // or at blrR[1] once the blur rate is reached, unless rotorVisualMethod is 0 and it
            // takes the true azimuth.
            const double rate = apparentStep >= blur ? blrR[1] : blrR[0];
            irot = wrapRotorTurn(prtR->keyValue() + frameTime * rate * spin);
            if (rotorVisualMethod == 0) irot = azimuth;
        }
        prtR->setKeyValue(irot);
    }

    float fade = 1.0f;
    // At the blur rate the blades vanish and the disc replaces them. Without a disc they stay
    // fully visible, as nothing else would show the rotor. The cap also limits how far
    // drawBlurDisc sweeps.
    if (apparentStep >= blur) {
        apparentStep = blur;
        if (discBuilt) fade = 0.0f;
    } else if (apparentStep > blur * 0.5f && discBuilt) {
        // With blur 270 and fadF 0.5 a step of 200 gives 1 - 200 / 270 x 0.5 = 0.63. Just above
        // half the blur rate the value is about 0.75, so the fade starts with a drop.
        fade = 1.0f - apparentStep / blur * fadF;
    }

    const double latS = rotorSignedValue(latC), lonS = rotorSignedValue(lonC);
    // The blade's azimuth: its place among the blades plus the head's turn, in radians.
    auto bladeAzimuth = [this](std::uint32_t i, std::uint32_t n) {
        // With four blades and irot at 0.1 the third blade stands at 2/4 + 0.1 of a turn, 216
        // degrees.
        return (static_cast<double>(i - 1) / n + irot) * 2.0 * std::numbers::pi;
    };
    if (prtB) {
        const std::uint32_t n = prtB->getCount();
        // In the simplified mode, the one in which computeForces takes thrust straight from the
        // collective, the blades show the collective alone without cyclic.
        const bool simplified = noRotorTorque && conQ;
        const double base = mnbp + rotorPlainValue(coll) * (mxbp - mnbp) + rotorSignedValue(colt) * trmp;
        // The key covers the pitch from mnbp - cycp to mxbp + cycp. With limits of 0 and 12 and a
        // cycp of 6 the range is 24, so half collective and centred cyclic give (6 + 6) / 24 =
        // 0.5.
        const double range = (mxbp - mnbp) + 2.0 * cycp;
        for (std::uint32_t i = 1; i <= n; ++i) {
            double key = rotorPlainValue(coll);
            if (!simplified) {
                const double psi = bladeAzimuth(i, n);
                // The cyclic part changes once per turn with the blade's azimuth, lateral control
                // by the cosine and longitudinal by the sine.
                const double p = base + latS * cycp * std::cos(psi) + lonS * cycp * std::sin(psi);
                key = range > 0.0 ? (p - (mnbp - cycp)) / range : 0.0;
            }
            keyRotorPart(*prtB, *prtB->getPart(i), key, fade);
        }
    }
    if (prtC) {
        const std::uint32_t n = prtC->getCount();
        // Coning follows the thrust of the last computeForces through the CvsL table; without the
        // table the blades only flap with the cyclic.
        const double cone = CvsL ? CvsL->lookup(thrust) : 0.0;
        const double range = (mxbr - mnbr) + 2.0 * cycr;
        for (std::uint32_t i = 1; i <= n; ++i) {
            const double psi = bladeAzimuth(i, n);
            const double flap = cone + std::cos(psi) * cycr * latS + std::sin(psi) * cycr * lonS;
            // A flap below mnbr is held at key 0, and a range of 0 gives key 0 instead of a
            // division by zero.
            const double key = range > 0.0 ? std::fmax(flap - mnbr, 0.0) / range : 0.0;
            keyRotorPart(*prtC, *prtC->getPart(i), key, fade);
        }
    }
    // A blurred rotor of some size whips up spray; the wash keeps it only over water.
    if (apparentStep >= blur && diam > 15.0f)
        gWashEffectManager.addSpot(vehiclePosition, vehicleOrientation, diam * 0.75f, 75.0f, terrainGround());
    // Each control's own parts, such as a stick in the cockpit, take the control's value directly
    // as their key.
    for (CRotorControl* control : {latC, lonC, coll, ltCt, lnCt, colt})
        if (control && control->parts) control->parts->setKeyValue(control->getValue());

    for (CKeyedPartManager* parts : {prtR, prtB, prtC}) showRotorParts(parts, modelManager);
    for (CRotorControl* control : {latC, lonC, coll, ltCt, lnCt, colt})
        if (control) showRotorParts(control->parts, modelManager);
}

// Tables, controls and part managers are cloned because each rotor deletes its own, while the
// model manager is shared. Disc data and the callback registration are not copied, so a copy has
// to be prepared to get a disc of its own.
CRotor& CRotor::operator=(const CRotor& o) {
    // Guards the deletions below, which would otherwise free the very objects about to be cloned.
    if (&o == this) return *this;
    name = o.name;
    bPos = o.bPos;
    bAng = o.bAng;
    workAngles = o.workAngles;
    vehiclePosition = o.vehiclePosition;
    blad = o.blad;
    spin = o.spin;
    cord = o.cord;
    diam = o.diam;
    file = o.file;
    gear = o.gear;
    inrt = o.inrt;
    designRpm = o.designRpm;
    mnbp = o.mnbp;
    mxbp = o.mxbp;
    cycp = o.cycp;
    trmp = o.trmp;
    mnbr = o.mnbr;
    mxbr = o.mxbr;
    cycr = o.cycr;
    for (auto [mine, theirs] :
         {std::pair{&lift, o.lift}, std::pair{&drag, o.drag}, std::pair{&tAOA, o.tAOA}, std::pair{&qAOA, o.qAOA},
          std::pair{&CvsL, o.CvsL}, std::pair{&mech, o.mech}, std::pair{&tftv, o.tftv}, std::pair{&nftv, o.nftv},
          std::pair{&pmtv, o.pmtv}, std::pair{&rmtv, o.rmtv}}) {
        delete *mine;
        *mine = cloneOrNull(theirs);
    }
    bladeArea = o.bladeArea;
    radius = o.radius;
    thrust = o.thrust;
    torque = o.torque;
    bladeAoa = o.bladeAoa;
    inPlaneVelocity = o.inPlaneVelocity;
    axialVelocity = o.axialVelocity;
    force = o.force;
    moment = o.moment;
    vrsn = o.vrsn;
    facT = o.facT;
    facQ = o.facQ;
    timeStep = o.timeStep;
    irps = o.irps;
    density = o.density;
    heightAboveGround = o.heightAboveGround;
    hubAirVelocity = o.hubAirVelocity;
    bodyRates = o.bodyRates;
    modelManager = o.modelManager;
    deiceOn = o.deiceOn;
    icingConditions = o.icingConditions;
    ice = o.ice;
    iceR = o.iceR;
    idcf = o.idcf;
    brake = o.brake;
    qbrk = o.qbrk;
    shaftAxis = o.shaftAxis;
    orientation = o.orientation;
    icePercent = o.icePercent;
    lastIcePercent = o.lastIcePercent;
    for (int k = 0; k < 6; ++k) {
        CRotorControl** mine = controlSlot(k);
        // controlSlot has no const form. The cast lets it look up the source's pointer, which is
        // only read here.
        const CRotorControl* theirs = *const_cast<CRotor&>(o).controlSlot(k);
        delete *mine;
        *mine = theirs ? theirs->clone() : nullptr;
    }
    azimuth = o.azimuth;
    cntr = o.cntr;
    for (auto [mine, theirs] : {std::pair{&prtR, o.prtR}, std::pair{&prtB, o.prtB}, std::pair{&prtC, o.prtC}}) {
        delete *mine;
        *mine = cloneOrNull(theirs);
    }
    damp = o.damp;
    aroQ = o.aroQ;
    cyclicMomentAxis = o.cyclicMomentAxis;
    conQ = o.conQ;
    mnTh = o.mnTh;
    mxTh = o.mxTh;
    dmpT = o.dmpT;
    gyroMoment = o.gyroMoment;
    gyro = o.gyro;
    snsd = o.snsd;
    snsh = o.snsh;
    blur = o.blur;
    eyer = o.eyer;
    fadF = o.fadF;
    blrR[0] = o.blrR[0];
    blrR[1] = o.blrR[1];
    apparentStep = o.apparentStep;
    dmge = o.dmge;
    geft[0] = o.geft[0];
    geft[1] = o.geft[1];
    setl[0] = o.setl[0];
    setl[1] = o.setl[1];
    irot = o.irot;
    return *this;
}

// The caller owns the copy, and gets null when memory runs out.
CRotor* CRotor::clone() const {
    auto* copy = new (std::nothrow) CRotor;
    if (copy) *copy = *this;
    return copy;
}

// The include file is listed relative to the program folder: a file x.rot is reported as
// world\x.rot. Without an include file nothing is added.
void CRotor::addDependentFiles(StringList& list) {
    if (!file.isEmpty()) list.append(new StringSB(StringSB("world\\").plus(file)));
}

// A name from elsewhere is kept. An unnamed rotor takes its index padded to eight digits, 12
// giving 00000012.
void CRotor::ensureName(int index) {
    if (!name.isEmpty()) return;
    char text[16];
    std::snprintf(text, sizeof text, "%08d", index);
    name = StringSB(text);
}

// Binding the same manager again keeps the built disc. A different one drops the disc and its
// callback, and prepare has to run before the new model gets them.
void CRotor::bindModel(CModelManager* manager) {
    if (manager != modelManager) {
        // The disc was built from the old model's blades.
        unregisterDrawCallback();
        discBuilt = boundsDone = 0;
    }
    modelManager = manager;
    for (CKeyedPartManager* parts : {prtR, prtB, prtC})
        if (parts) parts->setModelManager(manager);
    for (CRotorControl* control : {latC, lonC, coll, ltCt, lnCt, colt})
        if (control && control->parts) control->parts->setModelManager(manager);
}

// Checks the description, derives radius and blade area, readies tables and parts, and finally
// tries to build the disc. It belongs after the tags and after bindModel, since the disc is taken
// from the bound model.
void CRotor::prepare() {
    // "Not above 0" refuses NaN as well.
    if (!(inrt > 0.0f)) GTFO_AT("core\\rotor", 0, "%s", "Rotor: Invalid Rotor Inertia");
    // dumpPitchSweep divides by this ratio.
    if (!(gear > 0.0f)) GTFO_AT("core\\rotor", 0, "%s", "Rotor: Invalid Rotor Gear Ratio");
    if (!(diam > 0.0f)) GTFO_AT("core\\rotor", 0, "%s", "Rotor: Invalid Rotor Diameter");
    if (!(cord > 0.0f)) GTFO_AT("core\\rotor", 0, "%s", "Rotor: Invalid Rotor Chord");
    // The disc divides 72 by the blade count, so 0 must not get through.
    if (!(blad > 0)) GTFO_AT("core\\rotor", 0, "%s", "Rotor: Invalid Rotor Blade Count");
    // The aerodynamic model in use looks its tables up every step.
    if (vrsn == 2) {
        if (!tAOA) GTFO_AT("core\\rotor", 0, "%s", "Rotor: Missing Thrust Table");
        if (!qAOA) GTFO_AT("core\\rotor", 0, "%s", "Rotor: Missing Torque Table");
    } else {
        if (!lift) GTFO_AT("core\\rotor", 0, "%s", "Rotor: Missing Lift Table");
        if (!drag) GTFO_AT("core\\rotor", 0, "%s", "Rotor: Missing Drag Table");
    }
    // A settling term over a band of no width would divide 0 by 0.
    if (setl[0] != 0.0f && !(setl[1] > 0.0f)) GTFO_AT("core\\rotor", 0, "%s", "Rotor: Invalid Settling Band");
    radius = diam * 0.5f;
    // The area of all blades together: 4 blades of 20 ft by 1 ft make 80 square feet.
    bladeArea = static_cast<float>(blad) * radius * cord;
    for (CTable* table : {lift, drag, tAOA, qAOA, CvsL, mech, tftv, nftv, pmtv, rmtv}) prepareRotorTable(table);
    updateShaftAxis();
    for (CKeyedPartManager* parts : {prtR, prtC, prtB})
        if (parts) parts->resolveParts();
    for (CRotorControl* control : {latC, lonC, coll, ltCt, lnCt, colt})
        if (control && control->parts) control->parts->resolveParts();
    // Flap and pitch parts show only while their visibility is at least 1.
    for (CKeyedPartManager* parts : {prtC, prtB})
        if (parts) parts->setHideMode(16);
    // The callback is registered only when there is something to draw. A second prepare finds the
    // disc built, and registering removes the old entry first, so one callback remains.
    if (modelManager && buildBlurDisc()) registerDrawCallback();
}

// ---- what the subsystems read ----

double CRotor::getLatCyclicAngle() const { return latC ? rotorSignedValue(latC) * cycr : 0.0; }
// These angles are in degrees, like cycr: a control at 0.5 gives 0, at 1 it gives +cycr and at 0
// it gives -cycr.
double CRotor::getLonCyclicAngle() const { return lonC ? rotorSignedValue(lonC) * cycr : 0.0; }
double CRotor::getLatCyclicTrimAngle() const { return ltCt ? rotorSignedValue(ltCt) * cycr : 0.0; }
double CRotor::getLonCyclicTrimAngle() const { return lnCt ? rotorSignedValue(lnCt) * cycr : 0.0; }

// The limit applies to the signed value, so a cntr of 0.05 accepts controls from 0.475 to 0.525. A
// missing control counts as centred.
bool CRotor::isCyclicCentred() const {
    return std::fabs(rotorSignedValue(latC)) <= cntr && std::fabs(rotorSignedValue(lonC)) <= cntr;
}

// In degrees. With limits of 2 and 14, half collective gives 8; a trim control at 0.75 with a trmp
// of 2 adds 1 more.
double CRotor::getCollectivePitch() const {
    double pitch = mnbp + rotorPlainValue(coll) * (mxbp - mnbp);
    if (colt) pitch += rotorSignedValue(colt) * trmp;
    return pitch;
}

// Momentum theory: the speed is the root of thrust over twice the density times the disc area. For
// 10000 lb, a radius of 20 ft and a density of 0.002377 that is about 41 ft/s. It takes the sign
// of the thrust, and a zero input returns 0 before the division.
double CRotor::getInducedVelocity() const {
    if (thrust == 0.0f || radius == 0.0f || density == 0.0f) return 0.0;
    const double v = std::sqrt(std::fabs(thrust) / (2.0 * density * std::numbers::pi * radius * radius));
    return thrust < 0.0f ? -v : v;
}

// Without a design rpm it returns false and leaves the output untouched, so the caller must test
// the result.
bool CRotor::getRpmFraction(float& out) const {
    if (!(designRpm > 0.0f)) return false;
    out = static_cast<float>(irps * 60.0 / (2.0 * std::numbers::pi) / designRpm);
    return true;
}

double CRotor::getPercentRpm() const {
    const double design = designRpm > 0.0f ? designRpm : 1.0;
    return irps * 60.0 / (2.0 * std::numbers::pi) * 100.0 / design;
}

// ---- the force model ----

void CRotor::setMotion(const SVector& airVelocityWorld, const SVector& airVelocityBody, const SVector& rates) {
    // Only the direction is kept; settlingForce uses its vertical part.
    airDirection = rotorUnit(airVelocityWorld);
    // Turning the body moves the hub as well: rates of (0.1, 0, 0) with the hub at (0, 5, 0) add
    // (0, 0, 0.5) to the air velocity.
    hubAirVelocity = airVelocityBody + crossProduct(rates, bPos);
    bodyRates = rates;
    // Uses the shaft axis of the last update, as computeForces tilts it afresh only later. When
    // the effect is off the moment is cleared, so no old value lingers.
    if (!noRotorGyroEffects && gyro != 0.0f)
        gyroMoment = crossProduct(rates * inrt, shaftAxis * static_cast<double>(spin)) * gyro;
    else
        gyroMoment = SVector{};
}

void CRotor::updateShaftAxis() {
    const double lon = (rotorSignedValue(lonC) + rotorSignedValue(lnCt)) * cycr;
    const double lat = (rotorSignedValue(latC) + rotorSignedValue(ltCt)) * cycr;
    const double a = -std::sin(lon * kRotorDegToRad);
    const double b = -std::sin(lat * kRotorDegToRad);
    // The moment axis takes (a, b), the tilt (b, a).
    cyclicMomentAxis = rotorComponentProduct(aroQ, SVector{a, b, 0.0});
    workAngles = bAng;
    orientation.setFromAngles(workAngles * kRotorDegToRad);
    // The untilted shaft is the z axis of the rotor's frame. The tilt is added to it, turned by
    // the mounting angles into body axes and scaled back to length 1, which the dot products in
    // computeForces rely on.
    shaftAxis = rotorUnit(orientation.transform(SVector{b, a, 1.0}));
}

// Ice counts in full up to 0.1, stays at 0.1 up to 0.5, then climbs to 1: ice of 0.75 gives 0.5 x
// 0.9 + 0.1 = 0.55. The pieces meet, so the drag does not jump as ice grows. NaN and values below
// 0 give no drag.
double CRotor::iceDragIncrement() const {
    if (!(ice > 0.0f)) return 0.0;
    double f = 0.0;
    if (ice < 0.1f)
        f = ice;
    else if (ice < 0.5f)
        f = 0.1;
    else
        f = (2.0 * ice - 1.0) * 0.9 + 0.1;
    return f * idcf;
}

// Treats the whole rotor as one blade section moving at tip speed. Lift and drag coefficients are
// found at the section's angle of attack and resolved along the shaft into thrust and across it
// into torque.
void CRotor::bladeElementModel(SRotorBladeState& s) {
    const double u = static_cast<double>(radius) * s.speed;
    // Below a tip speed of 1 ft/s there is no force, which also keeps a standing rotor from
    // dividing by 0 in the next step. bladeAoa keeps its earlier value then.
    if (u < 1.0) {
        s.thrust = 0.0f;
        s.torque = 0.0f;
        return;
    }
    // Flow along the shaft takes away angle of attack: 60 ft/s at a tip speed of 600 is an inflow
    // of 5.7 degrees, leaving 4.3 of a 10 degree pitch.
    const double phi = std::atan(s.axialSpeed / u);
    const double alpha = s.pitch - phi;
    bladeAoa = static_cast<float>(alpha);
    // Missing tables are refused when the rotor is prepared; the engineering sweep may still
    // run this model on a table rotor, which then gives nothing.
    s.liftCoefficient = lift ? static_cast<float>(lift->lookup(alpha)) : 0.0f;
    s.dragCoefficient = drag ? static_cast<float>(drag->lookup(alpha)) : 0.0f;
    s.dragCoefficient += static_cast<float>(iceDragIncrement());
    // The pressure of the resultant flow, tip speed and axial speed combined.
    const double q = 0.5 * s.density * (u * u + static_cast<double>(s.axialSpeed) * s.axialSpeed);
    const double cl = s.liftCoefficient, cd = s.dragCoefficient;
    s.thrust = static_cast<float>(q * bladeArea * facT * (cl * std::cos(phi) - cd * std::sin(phi)));
    s.torque = static_cast<float>(q * bladeArea * facQ * (cl * std::sin(phi) + cd * std::cos(phi)) * radius);
}

// The tables hold thrust and torque themselves, not coefficients. Speed enters only through the
// inflow angle, and the result is scaled by density.
void CRotor::tableModel(SRotorBladeState& s) {
    const double u = static_cast<double>(radius) * s.speed;
    if (u < 1.0) {
        s.thrust = 0.0f;
        s.torque = 0.0f;
        return;
    }
    const double phi = std::atan(s.axialSpeed / u);
    const double alpha = s.pitch - phi;
    bladeAoa = static_cast<float>(alpha);
    // The tables apply to sea level density; air half as dense gives half the thrust and torque.
    const double sigma = s.density / kRotorSeaLevelDensity;
    // These tables are looked up in degrees, while the lift and drag tables take radians.
    const double degrees = alpha / kRotorDegToRad;
    s.thrust = tAOA ? static_cast<float>(tAOA->lookup(degrees) * sigma * facT) : 0.0f;
    s.torque = qAOA ? static_cast<float>(qAOA->lookup(degrees) * sigma * facQ) : 0.0f;
}

SVector CRotor::settlingForce() const {
    const double band = setl[1];
    if (!(band > 0.0)) return {};
    // The effect centres on sinking as fast as the rotor's own wake. With an induced velocity of
    // 40 and a band of 10 it acts from -50 to -30, in full at -40 and by half at -35.
    const double c = -getInducedVelocity();
    // Written as a negated range test, so a NaN climb rate gives no force.
    if (!(climbRate >= c - band && climbRate <= c + band)) return {};
    double g = 1.0 - std::fabs(climbRate - c) / band;
    g = g < 0.0 ? 0.0 : (g > 1.0 ? 1.0 : g);
    // Scaled by the vertical part of the air's direction, so the effect weakens as the flow turns
    // horizontal.
    return shaftAxis * (g * setl[0] * thrust * airDirection.y);
}

// Tilts the shaft, evaluates the blade model along it, then builds force and moment term by term.
// The shaft update has to come first because the axial speed and most later terms are measured
// against that axis.
void CRotor::computeForces() {
    const double omega = irps;
    updateShaftAxis();
    bladeState.speed = irps;
    bladeState.axialSpeed = static_cast<float>(shaftAxis.dot(hubAirVelocity));
    bladeState.density = density;
    bladeState.pitch = static_cast<float>(getCollectivePitch() * kRotorDegToRad);
    if (vrsn == 2)
        tableModel(bladeState);
    else
        bladeElementModel(bladeState);
    thrust = bladeState.thrust;
    torque = bladeState.torque;

    const double rpm = omega * 60.0 / (2.0 * std::numbers::pi);
    // An optional torque by rpm that comes on top of the aerodynamic one.
    if (mech) torque += static_cast<float>(mech->lookup(rpm));
    // The brake, a share from 0 to 1 of qbrk, adds torque only while the rotor turns, so it cannot
    // drive a standing one.
    if (omega > 0.0) torque += qbrk * brake;

    // The simplified mode replaces the blade model's result. At 100% rpm, half collective and
    // thrust limits of 0 and 8000 the thrust is 4000, less dmpT for each unit of flow along the
    // shaft. No torque is left.
    if (noRotorTorque && conQ) {
        thrust = static_cast<float>(getPercentRpm() * (mnTh + rotorPlainValue(coll) * (mxTh - mnTh)) * 0.01 -
                                    hubAirVelocity.dot(shaftAxis) * dmpT);
        torque = 0.0f;
    }

    force = shaftAxis * thrust;

    if (!noRotorGroundEffect && geft[0] != 0.0f) {
        // The height of the hub rather than of the vehicle's origin.
        const double h = heightAboveGround + bPos.y;
        if (h < geft[1] && thrust > 0.0f) {
            // With a gain of 0.2 and a limit of 40 ft, a hub at 10 ft gets (1 - 0.25) x 0.2 = 15%
            // more thrust. The clamp keeps the extra to at most twice the gain, even for heights
            // far below zero.
            double r = h / geft[1];
            r = r < -1.0 ? -1.0 : (r > 1.0 ? 1.0 : r);
            force = force + (shaftAxis * ((1.0 - r) * thrust * geft[0]));
        }
    }

    if (!noRotorSettlingEffect && setl[0] != 0.0f) force = force + (settlingForce());

    // Taken before the next line may clear the force, so the hub's moment on the body remains. The
    // table terms further down still add to a cleared force.
    moment = crossProduct(bPos, force);
    if (noRotorSideForce && conQ) force = SVector{};

    // The body is turned against the rotor, hence the sign by spin; a spin of 0 gives no reaction.
    if (!noRotorTorque) {
        if (spin > 0)
            moment = moment + (shaftAxis * -static_cast<double>(torque));
        else if (spin < 0)
            moment = moment + (shaftAxis * static_cast<double>(torque));
    }
    if (!noRotorGyroEffects && gyro != 0.0f) moment = moment + (gyroMoment);

    // Splits the hub's air velocity into flow along the shaft and flow across the disc. The
    // pressure of the cross flow drives the four optional tables.
    axialVelocity = shaftAxis * hubAirVelocity.dot(shaftAxis);
    inPlaneVelocity = hubAirVelocity - axialVelocity;
    const double qt = inPlaneVelocity.lengthSquared() * density * 0.5;
    // In still air both directions are zero vectors, so the terms that use them vanish rather than
    // divide by 0.
    const SVector nA = rotorUnit(axialVelocity);
    const SVector nP = rotorUnit(inPlaneVelocity);
    if (nftv && !noRotorTranslationalLift) force = force + (nA * nftv->lookup(qt));
    if (tftv) force = force + (nP * (tftv->lookup(qt) * (1.0 + rotorHoverAdjust * snsh * 0.01)));
    if (pmtv) moment = moment + (crossProduct(nP, nA) * pmtv->lookup(qt));
    if (rmtv && !noRotorTranslationalRoll) moment = moment + (nP * rmtv->lookup(qt));

    const double tip = radius * omega;
    // Cyclic moment and damping grow with the square of the tip speed, so the controls lose their
    // grip as the rotor slows.
    const double q = tip * tip * bladeArea * density * 0.5;
    moment = moment + (orientation.transform(cyclicMomentAxis * q));
    // Each body rate is opposed on its own axis, with damp given in the rotor's frame and turned
    // into body axes first.
    moment = moment - rotorComponentProduct(
                          bodyRates, orientation.transform(damp * (q * (1.0 + rotorDamperAdjust * snsd * 0.01))));

    // Comes last, so ice gained in this step adds drag from the next one on.
    updateIce();
}

// Ice grows toward 1 at iceR per second in icing conditions. It melts at that rate outside them
// and ten times as fast with de-icing on. Ignoring icing clears what has built up.
void CRotor::updateIce() {
    if (ignoreRotorIcing) {
        ice = 0.0f;
        return;
    }
    if (icingConditions && !deiceOn && ice < 1.0f) {
        rateLimitPlain(1.0f, iceR, &ice, timeStep);
    } else if (ice > 0.0f && (!icingConditions || deiceOn)) {
        rateLimitPlain(0.0f, deiceOn ? 10.0f * iceR : iceR, &ice, timeStep);
    }
    // Cut down to whole tens: ice of 0.37 is reported as 30%.
    icePercent = truncSaturatedInt(ice * 10.0) * 10;
    // A message goes out when the reported ten changes, up or down, and not on each step.
    if (enableIcingMessage == 2 && icePercent != lastIcePercent) {
        lastIcePercent = icePercent;
        char text[128];
        std::snprintf(text, sizeof text, "%s%d%%", translateText("Warning: Rotor ice accumulation "), icePercent);
        postFlightEvent(text, 0x20002, nullptr, makeTag("iceP"), 5);
    }
}

// ---- engineering output ----

void CRotor::printDebugInfo(CDebugTextTarget& panel) const {
    const double rpm = irps * 60.0 / (2.0 * std::numbers::pi);
    const double design = designRpm > 0.0f ? designRpm : 1.0;
    // Held to 90 degrees either way so the value fits the display.
    double aoa = bladeAoa / kRotorDegToRad;
    aoa = aoa < -90.0 ? -90.0 : (aoa > 90.0 ? 90.0 : aoa);
    debugPrintf(panel, "Rotor");
    debugPrintf(panel, "RPM: %6.0f (%.2f)", rpm, rpm * 100.0 / design);
    debugPrintf(panel, "Thrust: %6.0f", static_cast<double>(thrust));
    // The factor pi / 16500 is 2 pi / 33000, which turns rpm times pound-feet into horsepower: 300
    // rpm at 10000 lb-ft is 571.
    debugPrintf(panel, "BHP: %6.1f", rpm * std::numbers::pi / 16500.0 * torque);
    debugPrintf(panel, "AOA: %4.1f", aoa);
    debugPrintf(panel, "Angle: %4.1f", bladeState.pitch / kRotorDegToRad);
    debugPrintf(panel, "chord: %.3f", static_cast<double>(cord));
    debugPrintf(panel, "Tff: %.3f", static_cast<double>(facT));
    debugPrintf(panel, "Qff: %.3f", static_cast<double>(facQ));
    debugPrintf(panel, "rev: %f", static_cast<double>(azimuth));
    debugPrintf(panel, "rotF: %f", static_cast<double>(irot));
}

// Writes pitch, thrust, torque and their ratio for each whole degree of blade pitch, in still air
// at sea level density. The last trial stays in bladeState; computeForces sets all its inputs
// again before use.
void CRotor::dumpPitchSweep(int index) {
    bladeState.density = static_cast<float>(kRotorSeaLevelDensity);
    bladeState.axialSpeed = 0.0f;
    // Converts revolutions per minute to the radians per second that the blade model expects,
    // after the gear reduction.
    bladeState.speed = static_cast<float>(6317.0 / gear * std::numbers::pi / 30.0);
    char fileName[32];
    std::snprintf(fileName, sizeof fileName, "Rotor%d.out", index);
    std::FILE* out = openFileInFolder("", fileName, "w");
    if (!out) return;
    // Whole degrees counted in integers: a float pitch stops growing past 2^24.
    const double span = static_cast<double>(mxbp) - mnbp;
    // Both ends count: limits of 0 and 12.5 give 13 lines, 0 to 12. A range that runs backward or
    // is NaN gives none.
    const long long steps = span >= 0.0 ? truncSaturated(span) + 1 : 0;
    for (long long i = 0; i < steps && i < kMaxRotorSweepLines; ++i) {
        const double p = mnbp + static_cast<double>(i);
        bladeState.pitch = static_cast<float>(p * kRotorDegToRad);
        bladeElementModel(bladeState);
        const double t = bladeState.thrust, q = bladeState.torque;
        // The ratio is written as 0 when there is no torque to divide by.
        std::fprintf(out, "%f,%f,%f,%f\n", p, t, q, q != 0.0 ? t / q : 0.0);
    }
    std::fclose(out);
}

// ---- the blur disc ----

namespace {

constexpr std::uint32_t kRotorModelCode = makeTag("comp");
// Also keeps vertex numbers well inside the 16-bit indices of a batch.
constexpr int kDiscBatchVertices = 1000;
// The band's outer edge never fades below this, so the tips stay visible.
constexpr float kLeastEdgeAlpha = 0.09f;

double rotorAxisValue(const SVector& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// The body axis a disc axis code makes the disc's normal.
int discNormalAxis(int code) {
    // computeDiscBounds numbers the six orders of the box's extents, and the axis returned is the
    // one with the smallest extent: code 1 means x over z over y, so the disc lies flat across y.
    switch (code) {
        case 3:
        case 5:
            return 0;
        case 1:
        case 4:
            return 1;
        default:
            return 2;
    }
}

// A point turned by `degrees` about the body axis through the centre.
SVector turnAbout(const SVector& p, const SVector& centre, int axis, double degrees) {
    // A positive angle turns x toward y, y toward z and z toward x, depending on the axis.
    const double a = degrees * kRotorDegToRad, c = std::cos(a), s = std::sin(a);
    const SVector d = p - centre;
    SVector r = d;
    if (axis == 0) {
        r.y = d.y * c - d.z * s;
        r.z = d.y * s + d.z * c;
    } else if (axis == 1) {
        r.z = d.z * c - d.x * s;
        r.x = d.z * s + d.x * c;
    } else {
        r.x = d.x * c - d.y * s;
        r.y = d.x * s + d.y * c;
    }
    return centre + r;
}

// Leaves out the transform's translation, as a normal has a direction but no place.
SVector transformDirection(const SXform& xf, const SVector& v) {
    return {xf.m[0][0] * v.x + xf.m[0][1] * v.y + xf.m[0][2] * v.z,
            xf.m[1][0] * v.x + xf.m[1][1] * v.y + xf.m[1][2] * v.z,
            xf.m[2][0] * v.x + xf.m[2][1] * v.y + xf.m[2][2] * v.z};
}

SVector meshPosition(const SVertex& v) { return {v.x, v.y, v.z}; }

CKeyframeModelManager* keyframeManager(CModelManager* manager) { return dynamic_cast<CKeyframeModelManager*>(manager); }

}  // namespace

// Collects the meshes of each listed blade and of the parts below it. Three lists grow in step:
// mesh, part index and blade number. Entries of one blade stay next to each other, which the alpha
// loop in buildBlurDisc depends on.
void CRotor::findBladeModels(std::vector<int>& bladeOfModel) {
    CKeyframeModelManager* model = keyframeManager(modelManager);
    bladeModels.clear();
    bladeModelParts.clear();
    for (std::uint32_t i = 1; i <= prtB->getCount(); ++i) {
        const int blade = model->findPartIndex(prtB->getPart(i)->name.text(), kRotorModelCode);
        if (blade <= 0) continue;  // the first part is the body, never a blade
        std::vector<int> parts{blade};
        model->listDescendants(blade, parts, kRotorModelCode);
        for (int part : parts) {
            auto* mesh = dynamic_cast<CSimpleModelPart*>(model->getPartModel(part, kRotorModelCode));
            if (!mesh || !mesh->model.vertices || !mesh->model.faces || mesh->model.faceCount <= 0) continue;
            // Points into the model's own mesh, so it is good only while that model stays bound;
            // bindModel marks the disc unbuilt when the manager changes.
            bladeModels.push_back(&mesh->model);
            bladeModelParts.push_back(part);
            bladeOfModel.push_back(static_cast<int>(i));
        }
    }
    bladeModelCount = static_cast<std::int32_t>(bladeModels.size());
}

// Turns the head through a full circle and boxes the blades' vertices at each position. The box's
// thinnest side gives the axis of the disc and its middle the centre of the turning.
void CRotor::computeDiscBounds() {
    CKeyframeModelManager* model = keyframeManager(modelManager);
    SVector low{1e30, 1e30, 1e30}, high{-1e30, -1e30, -1e30};
    // Keys run from 0 to 30/31; key 1 would repeat key 0. Without a head part there is nothing to
    // turn and the present position has to do.
    const int positions = prtR && !prtR->isEmpty() ? 31 : 1;
    for (int step = 0; step < positions; ++step) {
        if (positions > 1)
            for (std::uint32_t i = 1; i <= prtR->getCount(); ++i)
                model->setPartKey(prtR->getPart(i)->name.text(), 1.0f, static_cast<float>(step) / 31.0f);
        for (int m = 0; m < bladeModelCount; ++m) {
            SXform xf;
            model->getPartMatrix(bladeModelParts[m], xf, kRotorModelCode);
            const CSimpleModel& mesh = *bladeModels[m];
            for (int v = 0; v < mesh.vertexCount; ++v) {
                const SVector p = xf.transformPoint(meshPosition(mesh.vertices[v]));
                low = SVector{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
                high = SVector{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
            }
        }
    }
    // Puts back the keys and visibilities that were overwritten for the measurement.
    if (positions > 1)
        for (std::uint32_t i = 1; i <= prtR->getCount(); ++i)
            model->setPartKey(prtR->getPart(i)->name.text(), prtR->getPart(i)->visibility, prtR->getPart(i)->key);
    const double ex = std::fabs(high.x - low.x), ey = std::fabs(high.y - low.y), ez = std::fabs(high.z - low.z);
    // With extents of 40, 2 and 38 along x, y and z the code is 1, and discNormalAxis reads it as
    // y.
    if (ex > ey && ex > ez)
        discAxis = ey > ez ? 0 : 1;
    else if (ey > ex && ey > ez)
        discAxis = ex > ez ? 2 : 3;
    else if (ez > ex && ez > ey)
        discAxis = ex > ey ? 4 : 5;
    discCentre = (low + high) * 0.5;
    boundsDone = 1;
}

// The segment's flat faces toward the reference side, cut to the middle third of its width;
// its edge points the ends of what is left along its length.
void CRotor::buildBladeSegment(int m, SBladeEdgePoint& inner, SBladeEdgePoint& outer) {
    const CSimpleModel& mesh = *bladeModels[m];
    SXform xf;
    keyframeManager(modelManager)->getPartMatrix(bladeModelParts[m], xf, kRotorModelCode);
    const int normalAxis = discNormalAxis(discAxis);
    // A far point on the disc's normal, on the side away from the centre: a centre at a height of
    // 8 gives -2000 there. It serves to pick one face of the blade.
    SVector reference;
    (normalAxis == 0 ? reference.x : (normalAxis == 1 ? reference.y : reference.z)) =
        rotorAxisValue(discCentre, normalAxis) > 0.0 ? -2000.0 : 2000.0;

    struct SFace {
        SDiscVertex corner[3];
        int dominant;
    };
    std::vector<SFace> faces;
    double area[3] = {0.0, 0.0, 0.0};
    for (int f = 0; f < mesh.faceCount; ++f) {
        SFace face;
        SVector p[3], normal;
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const int index = mesh.faces[f * 3 + k];
            // A triangle with a vertex number out of range is dropped. Vertex 0 is read in its
            // place merely to finish the loop within the array.
            if (index >= mesh.vertexCount) valid = false;
            const SVertex& v = mesh.vertices[index < mesh.vertexCount ? index : 0];
            p[k] = meshPosition(v);
            normal = normal + SVector{v.nx, v.ny, v.nz};
            face.corner[k] = SDiscVertex{v.x, v.y, v.z, v.u, v.v};
        }
        if (!valid) continue;
        const SVector n = crossProduct(p[1] - p[0], p[2] - p[0]);
        const double an[3] = {std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
        face.dominant = an[0] >= an[1] && an[0] >= an[2] ? 0 : (an[1] >= an[2] ? 1 : 2);
        const double la = (p[1] - p[0]).length(), lb = (p[2] - p[1]).length(), lc = (p[0] - p[2]).length();
        const double half = (la + lb + lc) * 0.5;
        // Heron's formula; rounding on a sliver could make the product negative, hence the floor
        // of 0. Area is summed before the side test, so both faces of the blade help decide which
        // way it is flat.
        area[face.dominant] += std::sqrt(std::fmax(half * (half - la) * (half - lb) * (half - lc), 0.0));
        // The averaged normal as the part now carries it, against the reference.
        const SVector carried = rotorUnit(transformDirection(xf, normal));
        const double side = carried.dot(reference);
        // Against a reference 2000 long, a value above 1 drops faces pointing away and those seen
        // almost edge-on.
        if (side > 1.0) faces.push_back(face);
    }
    const int flat = area[0] >= area[1] && area[0] >= area[2] ? 0 : (area[1] >= area[2] ? 1 : 2);
    std::erase_if(faces, [flat](const SFace& f) { return f.dominant != flat; });

    // Length and width: the longer and the shorter of the other two axes.
    const int a = (flat + 1) % 3, b = (flat + 2) % 3;
    double low[3] = {1e30, 1e30, 1e30}, high[3] = {-1e30, -1e30, -1e30};
    for (const SFace& f : faces)
        for (const SDiscVertex& c : f.corner) {
            const double v[3] = {c.x, c.y, c.z};
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], v[k]);
                high[k] = std::max(high[k], v[k]);
            }
        }
    const int lengthAxis = high[a] - low[a] >= high[b] - low[b] ? a : b;
    const int widthAxis = lengthAxis == a ? b : a;
    // A width from 0 to 1.5 keeps the strip from 0.5 to 1.0, clear of the rounded leading and
    // trailing edges.
    const float third = static_cast<float>((high[widthAxis] - low[widthAxis]) / 3.0);
    const float cutLow = static_cast<float>(low[widthAxis]) + third,
                cutHigh = static_cast<float>(high[widthAxis]) - third;

    // The ends along the length: searched from 10000 ft and -10000 ft, the corners at each
    // end averaged.
    double nearEnd = 10000.0, farEnd = -10000.0;
    std::vector<SDiscVertex> kept;
    for (const SFace& f : faces) {
        // Cutting a triangle by one line leaves at most 4 corners and a second cut at most 5.
        SDiscVertex once[4], twice[5];
        const int n1 = clipDiscPolygon(f.corner, 3, widthAxis, cutLow, false, once);
        const int n2 = n1 >= 3 ? clipDiscPolygon(once, n1, widthAxis, cutHigh, true, twice) : 0;
        for (int k = 0; k < n2; ++k) {
            const double along = rotorAxisValue(SVector{twice[k].x, twice[k].y, twice[k].z}, lengthAxis);
            nearEnd = std::min(nearEnd, along);
            farEnd = std::max(farEnd, along);
            kept.push_back(twice[k]);
        }
    }
    // Averages position and texture coordinates of the corners within 1e-4 of the given end. If
    // there are none, the point stays at its defaults.
    auto endPoint = [&](double at) {
        SBladeEdgePoint point;
        int count = 0;
        for (const SDiscVertex& c : kept)
            if (std::fabs(rotorAxisValue(SVector{c.x, c.y, c.z}, lengthAxis) - at) < 1e-4) {
                point.position = point.position + SVector{c.x, c.y, c.z};
                point.u += c.u;
                point.v += c.v;
                ++count;
            }
        if (count > 0) {
            point.position = point.position * (1.0 / count);
            point.u /= static_cast<float>(count);
            point.v /= static_cast<float>(count);
        }
        point.axis = lengthAxis;
        return point;
    };
    inner = endPoint(nearEnd);
    outer = endPoint(farEnd);
    // With no face left both points are still at their defaults and there is no order to settle.
    if (kept.empty()) return;
    // The inner point is the one a turn of 5 degrees about the disc's axis moves less.
    const SVector pi = xf.transformPoint(inner.position), po = xf.transformPoint(outer.position);
    // The distance moved grows with the distance from the axis: 0.087 at a radius of 1, 1.74 at
    // 20.
    const double moveInner = (turnAbout(pi, discCentre, normalAxis, 5.0) - pi).length();
    const double moveOuter = (turnAbout(po, discCentre, normalAxis, 5.0) - po).length();
    if (moveOuter < moveInner) {
        std::swap(inner.position, outer.position);
        // Only the texture coordinate that differs more between the two ends changes places with
        // the positions; the other stays put.
        if (std::fabs(inner.u - outer.u) >= std::fabs(inner.v - outer.v))
            std::swap(inner.u, outer.u);
        else
            std::swap(inner.v, outer.v);
    }
}

// Finds the blade meshes, measures the disc, reduces each mesh to an inner and an outer edge
// point, and lays out alphas and indices. Returns false without blades or a keyframed model, and
// true at once if already built.
bool CRotor::buildBlurDisc() {
    if (discBuilt) return true;
    if (!prtB || prtB->isEmpty() || !keyframeManager(modelManager)) return false;
    std::vector<int> bladeOfModel;
    findBladeModels(bladeOfModel);
    if (bladeModelCount == 0) return false;
    if (!boundsDone) computeDiscBounds();

    innerEdges.assign(static_cast<std::size_t>(bladeModelCount), SBladeEdgePoint{});
    outerEdges.assign(static_cast<std::size_t>(bladeModelCount), SBladeEdgePoint{});
    for (int m = 0; m < bladeModelCount; ++m) buildBladeSegment(m, innerEdges[m], outerEdges[m]);
    // The alpha falls from 1 at the hub by each segment's share of the blade's squared length.
    for (int m = 0; m < bladeModelCount;) {
        int end = m;
        double sum = 0.0;
        // Gathers the run of segments belonging to one blade, so that the fade restarts at 1 for
        // the next.
        while (end < bladeModelCount && bladeOfModel[end] == bladeOfModel[m]) {
            const double length =
                rotorAxisValue(outerEdges[end].position - innerEdges[end].position, outerEdges[end].axis);
            sum += length * length;
            ++end;
        }
        float alpha = 1.0f;
        for (int k = m; k < end; ++k) {
            const double length = rotorAxisValue(outerEdges[k].position - innerEdges[k].position, outerEdges[k].axis);
            innerEdges[k].alpha = alpha;
            // Segments of length 3 and 4 have shares of 9/25 and 16/25: the alpha goes from 1 to
            // 0.64 and then to 0, which is raised to 0.09. Each segment starts at the alpha where
            // the one before it ended.
            const double share = sum > 0.0 ? length * length / sum : 1.0;
            alpha = std::max(static_cast<float>(alpha - share), kLeastEdgeAlpha);
            outerEdges[k].alpha = alpha;
        }
        m = end;
    }
    // A full turn holds 72 steps divided among the blades, so 4 blades get 18 quads each.
    // drawBlurDisc must arrive at the same number, since it finds its entries by it.
    const int quads = 72 / blad;
    discIndices.clear();
    for (int m = 0; m < bladeModelCount; ++m)
        for (int q = 0; q < quads; ++q) {
            // Both windings: the band is seen from above and below whatever the culling.
            const auto b = static_cast<std::uint16_t>(q * 4);
            const auto c1 = static_cast<std::uint16_t>(b + 1), c2 = static_cast<std::uint16_t>(b + 2),
                       c3 = static_cast<std::uint16_t>(b + 3);
            discIndices.push_back({b, c1, c2, b, c2, c3, b, c2, c1, b, c3, c2});
        }
    discBuilt = 1;
    return true;
}

// Any earlier registration goes first, so the rotor is never drawn twice. The manager is
// remembered because the removal must reach the same one later.
void CRotor::registerDrawCallback() {
    unregisterDrawCallback();
    if (CKeyframeModelManager* model = keyframeManager(modelManager)) {
        model->addDrawCallback(&CRotor::drawCallback, this);
        callbackManager_ = modelManager;
    }
}

void CRotor::unregisterDrawCallback() {
    if (CKeyframeModelManager* model = keyframeManager(callbackManager_))
        model->removeDrawCallback(&CRotor::drawCallback, this);
    callbackManager_ = nullptr;
}

void CRotor::drawCallback(void* data) {
    auto* rotor = static_cast<CRotor*>(data);
    CPropDrawServices* s = propDrawServices();
    // Draws for the vehicle model being rendered and for nothing else; without draw services there
    // is nothing to do.
    if (!rotor || !s || !s->isDrawnVehicleModel(rotor->modelManager)) return;
    SXform view;
    // The services decide whether the model's transform still has to be pushed. Either way the
    // fading blades are drawn before the swept band.
    switch (s->modelView(rotor->modelManager, view)) {
        case EDiscModelView::kViewTransform:
            s->pushTransform(view);
            rotor->drawBlurDiscSimple(0);
            rotor->drawBlurDisc();
            s->popMatrix();
            break;
        case EDiscModelView::kOwnTransform:
            rotor->drawBlurDiscSimple(1);
            rotor->drawBlurDisc();
            break;
        case EDiscModelView::kHidden:
            break;
    }
}

// Draws the real blade meshes translucent while they fade, because showRotorParts hides blades of
// mode 16 as soon as they are less than fully visible.
void CRotor::drawBlurDiscSimple(int flag) {
    CPropDrawServices* s = propDrawServices();
    CKeyframeModelManager* model = keyframeManager(modelManager);
    if (!s || !model || !discBuilt || bladeModels.empty()) return;
    // The first blade speaks for them all, since animate gives every blade the same fade.
    const float a = prtB->getPart(1)->visibility;
    // Invisible blades need no drawing. With the flag set, fully visible ones are skipped too.
    if (a == 0.0f || (flag && a == 1.0f)) return;
    const float previous = s->alpha();
    const int depthMode = s->zBufferMode();
    s->useModelTexture(*bladeModels.front());
    s->setZBufferMode(0x40);
    s->enableBlending();
    s->setAlpha(255.0f * a);
    for (int m = 0; m < bladeModelCount; ++m) {
        SXform xf;
        model->getPartMatrix(bladeModelParts[m], xf, kRotorModelCode);
        s->drawModel(*bladeModels[m], xf);
    }
    s->setAlpha(previous);
    s->disableBlending();
    s->setZBufferMode(depthMode);
}

// Sweeps each segment's edge points around the disc in small steps and joins them into a band of
// quads, shaded by the ambient light and faded toward the tip.
void CRotor::drawBlurDisc() {
    CPropDrawServices* s = propDrawServices();
    CKeyframeModelManager* model = keyframeManager(modelManager);
    // Steps of 10 degrees or less show no band; the negated test also turns away NaN.
    if (!s || !model || !discBuilt || bladeModels.empty() || !(apparentStep > 10.0f)) return;
    // The degrees covered by one quad, against the sign of spin: a step of 200 with a spin of 1
    // gives -2.78.
    const double e = -spin * apparentStep / 72.0;
    const int samples = 72 / blad + 1;
    int level = static_cast<int>(s->ambientLevel() * 255.0f);
    // Dim light is doubled to keep the band visible: 0.3 gives 76, drawn as 152.
    if (level < 128) level *= 2;
    level = std::clamp(level, 0, 255);
    const bool blurred = apparentStep >= blur;
    // Once the blades are gone the band is drawn at full strength; before that it shares their
    // fade.
    const float alpha = blurred ? 255.0f : 255.0f * prtB->getPart(1)->visibility;
    const int normalAxis = discNormalAxis(discAxis);

    std::vector<SDiscLitVertex> corners;
    std::vector<std::uint16_t> indices;
    // Hands over one batch, counted in triangles, and starts the next; an empty batch is not sent.
    auto flush = [&] {
        if (!indices.empty())
            s->drawLitIndexedList(corners.data(), static_cast<int>(corners.size()), indices.data(),
                                  static_cast<int>(indices.size() / 3));
        corners.clear();
        indices.clear();
    };
    auto corner = [&](const SVector& p, const SBladeEdgePoint& edge) {
        // Clamped before the conversion, as a negative float has no defined unsigned value. The
        // result is packed as alpha, red, green and blue, the last three equal.
        const auto a = static_cast<std::uint32_t>(std::clamp(alpha * edge.alpha, 0.0f, 255.0f));
        const auto grey = static_cast<std::uint32_t>(level);
        return SDiscLitVertex{static_cast<float>(p.x),
                              static_cast<float>(p.y),
                              static_cast<float>(p.z),
                              a << 24 | grey << 16 | grey << 8 | grey,
                              edge.u,
                              edge.v};
    };
    const int depthMode = s->zBufferMode();
    s->useModelTexture(*bladeModels.front());
    s->setZBufferMode(0x40);
    s->setDestBlend(0);
    s->enableBlending();
    const int quads = samples - 1;
    for (int m = 0; m < bladeModelCount; ++m) {
        // Flushes before a segment would overrun the batch. With 4 blades a segment takes 18 x 4 =
        // 72 vertices, so 13 fit and the fourteenth starts a new batch.
        if (static_cast<int>(corners.size()) + quads * 4 > kDiscBatchVertices) flush();
        SXform xf;
        model->getPartMatrix(bladeModelParts[m], xf, kRotorModelCode);
        SVector inner = xf.transformPoint(innerEdges[m].position), outer = xf.transformPoint(outerEdges[m].position);
        // At full blur the band is centred on the blade by starting half its width back; at lower
        // speeds it starts at the blade itself.
        if (blurred) {
            inner = turnAbout(inner, discCentre, normalAxis, -samples * e / 2.0);
            outer = turnAbout(outer, discCentre, normalAxis, -samples * e / 2.0);
        }
        const auto base = static_cast<std::uint32_t>(corners.size());
        for (int q = 0; q < quads; ++q) {
            const SVector nextInner = turnAbout(inner, discCentre, normalAxis, e);
            const SVector nextOuter = turnAbout(outer, discCentre, normalAxis, e);
            // Inner, outer, next outer, next inner: the corner order that the index lists of
            // buildBlurDisc assume.
            corners.push_back(corner(inner, innerEdges[m]));
            corners.push_back(corner(outer, outerEdges[m]));
            corners.push_back(corner(nextOuter, outerEdges[m]));
            corners.push_back(corner(nextInner, innerEdges[m]));
            inner = nextInner;
            outer = nextOuter;
        }
        // Picks this segment's index lists and shifts them to where its vertices begin in the
        // batch.
        for (int q = 0; q < quads; ++q)
            for (std::uint16_t index : discIndices[static_cast<std::size_t>(m * quads + q)])
                indices.push_back(static_cast<std::uint16_t>(base + index));
    }
    flush();
    s->disableBlending();
    // The depth mode found on entry is put back for whatever is drawn next.
    s->setZBufferMode(depthMode);
}
