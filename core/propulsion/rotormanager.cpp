/*
 * Carries a vehicle's rotors from file to simulation. Tags read through handleTag fill the shaft
 * settings and the owned rotor list, prepare derives rated speeds and the shared inverse inertia,
 * and the setters then copy each step's conditions into the rotors. Engine torque gathers in
 * torqueSum until update runs the rotors, sets their loads against it and turns what is left into
 * a new systemSpeed, from which every rotor's irps follows. Force sums, engine rpm and per-rotor
 * values are read from the state update leaves behind. Rotors are numbered from 1 throughout.
 */
#include "core/propulsion/rotormanager.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <string>

#include "core/base/stream.h"
#include "core/base/table.h"
#include "core/math/simutil.h"
#include "core/models/modelmanager.h"
#include "core/input/mixer.h"
#include "core/object/alerthook.h"
#include "core/propulsion/rotor.h"
#include "support/gtfo.h"
#include "support/tag.h"

namespace {


// The `rotr` line: the class code, then the name made of the remaining words.
void splitRotorLine(const StringSB& line, std::string& code, std::string& name) {
    // Runs of separators count as one, so "ABCD  left,rear" gives code "ABCD" and name "left
    // rear". The name is appended to, so the caller must pass in empty strings.
    std::string word;
    bool first = true;
    auto flush = [&] {
        if (word.empty()) return;
        if (first) {
            code = word;
            first = false;
        } else {
            if (!name.empty()) name += ' ';
            name += word;
        }
        word.clear();
    };
    for (const char* p = line.text(); *p; ++p) {
        if (*p == ' ' || *p == '\t' || *p == ',' || *p == '\r' || *p == '\n')
            flush();
        else
            word += *p;
    }
    // The last word has no separator after it, so it is still pending when the loop ends.
    flush();
}

}  // namespace

CRotorManager::~CRotorManager() {
    deleteRotors();
    delete maxQ;
}

// Clearing the list after the deletes lets operator= refill it without leaving dangling pointers.
void CRotorManager::deleteRotors() {
    for (CRotor* rotor : rotors) delete rotor;
    rotors.clear();
}

// Takes ownership of the rotor. Null is dropped, so the list holds no empty entries and the loops
// over it need no check.
void CRotorManager::addRotor(CRotor* rotor) {
    if (rotor) rotors.push_back(rotor);
}

int CRotorManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("irpm"): {
            float rpm = 0.0f;
            stream.readFloat(rpm);
            // Files hold rpm while the shaft speed is kept in rad/s: 300 rpm becomes 300 * 2 * pi
            // / 60 = 31.4. writeBody applies the inverse.
            systemSpeed = static_cast<float>(rpm * 2.0 * std::numbers::pi / 60.0);
            return kHandled;
        }
        case makeTag("dRPM"):
            stream.readFloat(dRPM);
            return kHandled;
        case makeTag("gear"):
            stream.readFloat(gear);
            return kHandled;
        case makeTag("dabl"):
            disabled = 1;
            return kHandled;
        case makeTag("nabl"):
            disabled = 0;
            return kHandled;
        case makeTag("maxQ"): {
            // The new table is allocated before the old one is deleted, so a failed allocation
            // keeps the table already held and skips the object in the stream.
            auto* table = new (std::nothrow) CTable;
            if (!table) {
                GTFO_AT("core\\rotor", 0, "%s", "Rotor: Unable to allocate Table (maxQ)");
                stream.skipObject();
                return kHandled;
            }
            // A second table replaces the first rather than leaking it.
            delete maxQ;
            maxQ = table;
            table->readFrom(stream, 1);
            return kHandled;
        }
        case makeTag("rotr"):
            readRotorEntry(stream);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// The enclosing object decides what an entry means. Under "sveh" it creates a rotor; under "hist"
// or "levl" it restores state into a rotor that already exists, and the list does not grow.
void CRotorManager::readRotorEntry(CStream& stream) {
    StringSB line;
    stream.readString(line);
    std::string code, name;
    splitRotorLine(line, code, name);
    if (stream.callerIs("sveh")) {
        auto* rotor = new (std::nothrow) CRotor;
        if (!rotor) {
            GTFO_AT("core\\rotor", 0, "%s", "RotorManager: Unable to allocate Rotor");
            stream.skipObject();
            return;
        }
        // Holds the rotor while it is being read, so an exception on the way deletes it; release
        // then hands it to the list.
        std::unique_ptr<CRotor> made(rotor);
        rotor->name = StringSB(name.c_str());
        rotor->readFrom(stream, 1);
        addRotor(made.release());
        return;
    }
    if (stream.callerIs("hist") || stream.callerIs("levl")) {
        CRotor* match = nullptr;
        for (int i = 1; i <= getCount(); ++i) {
            CRotor* rotor = getRotor(i);
            // Uses the same number as prepare, so a rotor is named by its position whichever of
            // the two runs first.
            rotor->ensureName(i);
            if (name == rotor->name.text()) {
                match = rotor;
                break;
            }
        }
        // Zero-filled with room for a terminator, so a four-character code compares as a proper
        // string. Name and code must both agree; with duplicate names only the first rotor is
        // considered.
        char matchCode[5] = {};
        if (match) match->getClassCode(matchCode);
        if (match && code == matchCode) {
            match->readFrom(stream, 1);
            return;
        }
        // A saved situation that names a rotor this vehicle lacks: warn and go on without it.
        showAlert("Unable to match rotor\nSave Game Invalid");
        stream.skipObject();
    }
}

void CRotorManager::writeBody(CStream& stream) {
    // Shaft speed and the enabled state are written only inside a "levl" object. The rotor entries
    // below are written for every caller.
    if (stream.callerIs("levl")) {
        stream.writeTag("irpm", "-- Initial Rotor RPM --");
        stream.writeFloat(static_cast<float>(systemSpeed * 60.0 / (2.0 * std::numbers::pi)));
        if (disabled == 0)
            stream.writeTag("nabl", "-- Enable Simulation --");
        else
            stream.writeTag("dabl", "-- Disable Simulation --");
    }
    for (CRotor* rotor : rotors) {
        stream.writeTag("rotr", "-- Rotor Entry --");
        char code[5] = {};
        rotor->getClassCode(code);
        // Code, one space, name: the layout that splitRotorLine takes apart again on reading.
        StringSB line(code);
        line.append(" ");
        line.append(rotor->name);
        stream.writeString(line);
        rotor->writeTo(stream, nullptr, nullptr);
    }
}

CRotorManager& CRotorManager::operator=(const CRotorManager& other) {
    // Without this test, self-assignment would delete the very rotors it is about to clone.
    if (&other == this) return *this;
    disabled = other.disabled;
    timeStep = other.timeStep;
    systemSpeed = other.systemSpeed;
    torqueSum = other.torqueSum;
    loadTorque = other.loadTorque;
    inverseInertia = other.inverseInertia;
    dRPM = other.dRPM;
    gear = other.gear;
    deleteRotors();
    for (const CRotor* rotor : other.rotors) addRotor(rotor->clone());
    delete maxQ;
    maxQ = other.maxQ ? other.maxQ->clone() : nullptr;
    return *this;
}

CRotorManager* CRotorManager::clone() const {
    // The copy constructor is deleted, so a copy is default-built and then assigned, which clones
    // the rotors and maxQ. Returns null if the allocation fails.
    auto* copy = new (std::nothrow) CRotorManager;
    if (copy) *copy = *this;
    return copy;
}

void CRotorManager::addDependentFiles(StringList& list) {
    for (CRotor* rotor : rotors) rotor->addDependentFiles(list);
}

void CRotorManager::forwardA(float value) {
    for (CRotor* rotor : rotors) rotor->emptyHookA(value);
}

void CRotorManager::forwardB(float value) {
    for (CRotor* rotor : rotors) rotor->emptyHookB(value);
}

// ---- preparation and binding ----

void CRotorManager::bindModel(CModelManager* manager) {
    // A missing manager or one that is not keyframed reaches the rotors as null, which replaces
    // any earlier binding with null too.
    CModelManager* keyframed = manager && manager->isKeyframed() ? manager : nullptr;
    for (CRotor* rotor : rotors) rotor->bindModel(keyframed);
}

void CRotorManager::prepare() {
    for (int i = 1; i <= getCount(); ++i) {
        CRotor* rotor = getRotor(i);
        rotor->ensureName(i);
        rotor->prepare();
        // dRPM is the rated shaft speed, so with dRPM 3000 and a rotor gear of 10 the rotor is
        // rated at 300 rpm. A gear of 0 or less leaves designRpm alone.
        if (rotor->gear > 0.0f) rotor->designRpm = dRPM / rotor->gear;
    }
    // Runs after the loop so that the sum sees every rotor in its prepared state.
    computeSystemInertia();
    if (maxQ && !maxQ->isPrepared()) maxQ->prepare();
    for (int i = 1; i <= getCount(); ++i) getRotor(i)->dumpPitchSweep(i);
}

// Refers each rotor's inertia to the shaft by dividing it by the gear squared. Inertias of 800 at
// gear 4 and 40 at gear 2 give 50 + 10 = 60, so inverseInertia is 1/60.
void CRotorManager::computeSystemInertia() {
    inverseInertia = 0.0f;
    double sum = 0.0;
    for (const CRotor* rotor : rotors) {
        const double reduction = 1.0 / rotor->gear;
        sum = sum + (reduction * reduction * rotor->inrt);
    }
    // Written as a negation so that a NaN sum is rejected as well. inverseInertia then stays 0 and
    // torque no longer changes the shaft speed.
    if (rotors.empty() || !(sum > 0.0)) {
        GTFO_AT("core\\rotor", 0, "%s", "RotorManager: Calculated invalid system inertia");
        return;
    }
    inverseInertia = static_cast<float>(1.0 / sum);
}

void CRotorManager::bindControlMixer(CControlMixerManager* mixer) {
    for (CRotor* rotor : rotors) {
        for (int k = 0; k < 6; ++k) {
            // A rotor may leave any of its six control slots empty.
            CRotorControl* control = *rotor->controlSlot(k);
            if (!control) continue;
            // Stored even when null, so a control does not keep pointing at an earlier mixer. The
            // report is made once per control.
            control->mixer = mixer;
            if (!mixer) {
                GTFO_AT("core\\rotor", 0, "%s", "RotorControl: No Control Mixer defined");
                continue;
            }
            control->channel = mixer->findChannel(control->chan.text());
            if (control->channel < 0) GTFO_AT("core\\rotor", 0, "%s", "RotorControl: Unknown channel name");
        }
    }
}

// ---- the sub-step ----

void CRotorManager::setTimeStep(float dt) {
    timeStep = dt;
    for (CRotor* rotor : rotors) rotor->timeStep = dt;
}

// Adds up over several calls, one per torque source if need be, until update uses the sum. Torque
// is multiplied by the gear just as engineRpm multiplies speed: 100 at gear 2 loads the shaft with
// 200.
void CRotorManager::addTorque(float q) { torqueSum += gear != 0.0f ? q * gear : q; }

void CRotorManager::setAirDensity(float rho) {
    // With the global switch set, the rho passed in is ignored and every rotor gets sea-level
    // density.
    const bool standard = noRotorDensityEffects != 0;
    for (CRotor* rotor : rotors) rotor->density = standard ? static_cast<float>(kRotorSeaLevelDensity) : rho;
}

void CRotorManager::setMotion(const SVector& airVelocityWorld, const SVector& airVelocityBody,
                              const SVector& bodyRates) {
    for (CRotor* rotor : rotors) rotor->setMotion(airVelocityWorld, airVelocityBody, bodyRates);
}

void CRotorManager::setPosition(const SPosition& position) {
    for (CRotor* rotor : rotors) rotor->vehiclePosition = position;
}

void CRotorManager::setOrientation(const SVector& angles) {
    for (CRotor* rotor : rotors) rotor->vehicleOrientation = angles;
}

void CRotorManager::setHeightAboveGround(float h) {
    for (CRotor* rotor : rotors) rotor->heightAboveGround = h;
}

void CRotorManager::setClimbRate(float w) {
    for (CRotor* rotor : rotors) rotor->climbRate = w;
}

// Expects the step's inputs and engine torque to be in place already. While disabled it returns at
// once, leaving forces, loads and speeds as they were.
void CRotorManager::update() {
    if (disabled) return;
    loadTorque = 0.0f;
    for (CRotor* rotor : rotors) {
        rotor->computeForces();
        // Rotor torque as felt at the shaft. With 500 of engine torque, a rotor torque of 1600 at
        // gear 4 takes off 400 and leaves 100; at an inverseInertia of 0.02 and a step of 0.01 the
        // shaft gains 0.02 rad/s.
        const float x = rotor->torque / rotor->gear;
        loadTorque += x;
        torqueSum -= x;
    }
    // No limit: a net drag torque takes the shaft below 0.
    systemSpeed += torqueSum * inverseInertia * timeStep;
    // Done after the integration so that all rotors leave the step geared to the same new shaft
    // speed.
    for (CRotor* rotor : rotors) rotor->irps = systemSpeed / rotor->gear;
    // Cleared so the next step starts from fresh engine torque. loadTorque is kept for
    // getLoadTorque and summedTorque.
    torqueSum = 0.0f;
}

SVector CRotorManager::sumForces() const {
    SVector sum;
    for (const CRotor* rotor : rotors) sum = sum + (rotor->force);
    return sum;
}

SVector CRotorManager::sumMoments() const {
    SVector sum;
    for (const CRotor* rotor : rotors) sum = sum + (rotor->moment);
    return sum;
}

void CRotorManager::animateAll(float frameTime) {
    for (CRotor* rotor : rotors) rotor->animate(frameTime);
}

// Zeroes only the rotors' own speeds. systemSpeed is untouched, so the next enabled update sets
// irps from it again.
void CRotorManager::stopRotors() {
    for (CRotor* rotor : rotors) rotor->irps = 0.0f;
}

double CRotorManager::engineRpm() const {
    const double rpm = systemSpeed * 60.0 / (2.0 * std::numbers::pi);
    return gear != 0.0f ? rpm * gear : rpm;
}

// ---- the rotor subsystem's side ----

double CRotorManager::rotorValue(int number, EValue which) const {
    const CRotor* rotor = getRotor(number);
    if (!rotor) return 0.0;
    // An absent control reads as 0.
    auto input = [](const CRotorControl* control) { return control ? control->getValue() : 0.0; };
    switch (which) {
        case kSpeed:
            return rotor->irps;
        case kRatedRpm:
            return rotor->designRpm;
        case kBrake:
            return rotor->brake;
        case kThrust:
            return rotor->thrust;
        case kTorque:
            return rotor->torque;
        case kBladeAngleOfAttack:
            return rotor->bladeAoa;
        case kBladePitch:
            return input(rotor->coll);
        case kCyclicPitch:
            return input(rotor->lonC);
        case kPitchTrim:
            return input(rotor->lnCt);
        case kCyclicRoll:
            return input(rotor->latC);
        case kRollTrim:
            return input(rotor->ltCt);
        case kCentred:
            return rotor->isCyclicCentred() ? 1.0 : 0.0;
        case kInducedVelocity:
            return rotor->getInducedVelocity();
        // Relies on shaftAxis having unit length. A force of (3, 4, 12) on axis (0, 0, 1) gives 12
        // here and 5 for the tangential part; the sign is dropped.
        case kNormalForce:
            // The force along the shaft, and what lies across it.
            return std::fabs(rotor->force.dot(rotor->shaftAxis));
        case kTangentialForce:
            return (rotor->force - rotor->shaftAxis * rotor->force.dot(rotor->shaftAxis)).length();
    }
    return 0.0;
}

// Only the four values below can be written; the others, and unknown rotor numbers, are ignored. A
// speed set here lasts until an enabled update recomputes irps.
void CRotorManager::setRotorValue(int number, EValue which, double value) {
    CRotor* rotor = getRotor(number);
    if (!rotor) return;
    const auto v = static_cast<float>(value);
    switch (which) {
        case kSpeed:
            rotor->irps = v;
            break;
        case kBrake:
            rotor->brake = v;
            break;
        case kThrust:
            rotor->thrust = v;
            break;
        case kTorque:
            rotor->torque = v;
            break;
        default:
            break;
    }
}

SVector CRotorManager::rotorAxis(int number) const {
    const CRotor* rotor = getRotor(number);
    return rotor ? rotor->shaftAxis : SVector{};
}

// The axis is stored as given, without normalising, so the caller must supply a unit vector for
// the force split in rotorValue to hold.
void CRotorManager::setRotorAxis(int number, const SVector& axis) {
    if (CRotor* rotor = getRotor(number)) rotor->shaftAxis = axis;
}

// ---- queries ----

void CRotorManager::printDebugInfo(CDebugTextTarget& panel, int i) const {
    // An invalid number drops only the rotor's own lines; the totals over all rotors are still
    // printed.
    if (const CRotor* rotor = getRotor(i)) rotor->printDebugInfo(panel);
    const SVector f = sumForces();
    const SVector m = sumMoments();
    debugPrintf(panel, "Force : %6.1f %6.1f %6.1f", f.x, f.y, f.z);
    debugPrintf(panel, "Moment: %6.1f %6.1f %6.1f", m.x, m.y, m.z);
}

bool CRotorManager::anyRotorWorn() const {
    for (const CRotor* rotor : rotors)
        if (rotor->dmge.isWornOut()) return true;
    return false;
}

// A sum and not an average: rotors at 1.0, 0.5 and 0.5 give 2.0, and no rotors give 0.
float CRotorManager::totalRemainingFraction() const {
    double sum = 0.0;
    for (const CRotor* rotor : rotors) sum = sum + (rotor->dmge.lifeFraction());
    return static_cast<float>(sum);
}
