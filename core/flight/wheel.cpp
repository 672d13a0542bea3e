#include "core/flight/wheel.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/base/includefile.h"
#include "core/base/podset.h"
#include "core/base/stream.h"
#include "core/base/table.h"
#include "core/flight/wheeleffects.h"
#include "core/flight/vehiclewheels.h"
#include "core/flight/wheel_detail.h"
#include "core/math/filters.h"
#include "core/math/intersect.h"
#include "core/models/modelmanager.h"
#include "core/object/alerthook.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/sim/boundingsurface.h"
#include "core/sim/flightevents.h"
#include "core/sim/vehicle.h"
#include "core/sound/soundengine.h"
#include "core/sound/soundhandles.h"
#include "core/terrain/globe.h"
#include "core/weather/effectspawn.h"
#include "core/weather/objweather.h"
#include "platform/random.h"
#include "support/filelookup.h"
#include "support/gtfo.h"
#include "support/tag.h"
#include "support/translate.h"

using namespace wheelparts;

int ignoreWheelDamage = 0;
int wheelDetectionMode = 1;
double wheelDebugTime = 0.0;

namespace {
VisualEffectHook effectHook = nullptr;
}

VisualEffectHook setVisualEffectHook(VisualEffectHook hook) {
    const VisualEffectHook previous = effectHook;
    effectHook = hook;
    return previous;
}

void SVisualEffect::trigger(const SPosition& at, int on) {
    position = at;
    if (kind != 0) (effectHook ? effectHook : showWheelEffect)(*this, on);
}

void CWheelSound::play(int on) {
    CSoundHandleEngine* engine = soundHandleEngine();
    if (!on) {
        stop();
        playing = 0;
        return;
    }
    if (handle != 0 && engine && engine->isSoundPlaying(handle) != 0) return;
    stop();
    playing = 1;
    if (!engine || name.isEmpty()) return;
    // Placed at the vehicle: a loop in the engine category (its loop flag is the category),
    // a one-shot, which would fall in no category and never sound, among the aircraft's.
    // Then it is made non-positional as every sound-handle record is. Whether it loops is
    // the sample's own (its loop file), so a touchdown or a blowout plays once.
    handle = engine->playSound(name.text(), static_cast<CVehicle*>(vehicle),
                               looping ? kEngineSoundCategory : kAircraftSoundCategory, 1);
    if (handle != 0) engine->addSoundFlags(handle, 31);
}

void CWheelSound::stop() {
    if (handle != 0)
        if (CSoundHandleEngine* engine = soundHandleEngine()) engine->stopSound(handle);
    handle = 0;
}

void CWheelSound::resume() {
    if (looping && playing && handle == 0) play(1);
}

namespace {

constexpr double kWheelPi = 3.1415926535898;
constexpr double kFpsPerKnot = 1.689;
constexpr double kMaxSlip = 5.0 * kWheelPi / 180.0;

}  // namespace

int surfaceIndex(const char* name) {
    if (!name) return 0;
    if (sameText(name, "All")) return -1;
    for (int i = 0; i < kSurfaceCount; ++i)
        if (sameText(name, kSurfaceNames[i])) return i;
    return 0;
}

// ---- the wheel ----

CWheel::CWheel(CWheelManager* owner) : manager(owner) {
    seedDefaults(dynamicFriction, rollingFriction, staticFriction);
    for (CDamageData& d : damage) d.setWearFraction(0.0f);
}

CWheel::~CWheel() {
    delete longWear;
    delete latWear;
    if (debugFile_) std::fclose(debugFile_);
}

namespace {

// The keyed-part slot a plain or inverted tag names.
std::unique_ptr<CKeyedPartManager>& keySlot(CWheel& w, std::uint32_t tag) {
    switch (tag) {
        case makeTag("gear"):
        case makeTag("-gea"):
            return w.gearKeys;
        case makeTag("shck"):
            return w.strutKeys;
        case makeTag("tire"):
        case makeTag("-tir"):
            return w.tyreKeys;
        case makeTag("turn"):
        case makeTag("-trn"):
            return w.turnKeys;
        case makeTag("left"):
        case makeTag("-lef"):
            return w.leftKeys;
        case makeTag("righ"):
        case makeTag("-rig"):
            return w.rightKeys;
        default:
            return w.longKeys;
    }
}

// The kind a sound or effect line names; -1 for Blowout, -2 for a kind not known.
int effectKind(const std::string& word) {
    static const char* const kNames[CWheel::kEffectKinds] = {"Skid", "Retracted", "Roll", "Touchdown"};
    for (int i = 0; i < CWheel::kEffectKinds; ++i)
        if (sameText(word.c_str(), kNames[i])) return i;
    return sameText(word.c_str(), "Blowout") ? -1 : -2;
}

bool hasParts(const std::unique_ptr<CKeyedPartManager>& parts) { return parts && !parts->isEmpty(); }

}  // namespace

CKeyedPartManager& CWheel::keyedParts(std::unique_ptr<CKeyedPartManager>& slot) {
    if (!slot) {
        slot.reset(new (std::nothrow) CKeyedPartManager);
        if (!slot) GTFO("Unable to allocate Part Manager");
    }
    return *slot;
}

void CWheel::readSoundLine(const char* line) {
    const std::vector<std::string> w = words(line);
    if (w.size() < 3) {
        GTFO("Wheel Sound Fx Expects: Sound Type, Surface Type, WAV Filename");
        return;
    }
    const int kind = effectKind(w[0]);
    if (kind == -2) return;
    // A sound named outside the program folder is left out.
    if (!isProgramDataName(w[2].c_str())) return;
    void* owner = manager ? manager->carrier_ : nullptr;
    if (kind == -1) {
        blowoutSound = std::make_unique<CWheelSound>(w[2].c_str(), owner, false);
        return;
    }
    const int s = surfaceIndex(w[1].c_str());
    const bool loops = kind != kTouchdown;
    for (int i = 0; i < kSurfaceCount; ++i)
        if (s < 0 || i == s) sounds[kind][i] = std::make_unique<CWheelSound>(w[2].c_str(), owner, loops);
}

void CWheel::readEffectLine(const char* line) {
    const std::vector<std::string> w = words(line);
    if (w.size() < 3 || w.size() > 8) {
        GTFO("Wheel Visual Fx Expects: Visual Type, Surface Type, Visual Effect");
        return;
    }
    const int kind = effectKind(w[0]);
    if (kind == -2) return;
    SVisualEffect e;
    const std::string& look = w[2];
    e.kind = sameText(look.c_str(), "Smoke") || sameText(look.c_str(), "Dust")
                 ? 1
                 : (sameText(look.c_str(), "Sparks") ? 2 : (sameText(look.c_str(), "Splash") ? 3 : 0));
    if (w.size() > 3) e.parameter = static_cast<float>(std::strtod(w[3].c_str(), nullptr));
    for (std::size_t i = 4; i < w.size(); ++i)
        e.values[i - 4] = static_cast<std::int32_t>(std::strtol(w[i].c_str(), nullptr, 10));
    const int s = surfaceIndex(w[1].c_str());
    if (kind == -1) {
        e.surface = s < 0 ? 0 : s;
        blowoutEffect = e;
        return;
    }
    for (int i = 0; i < kSurfaceCount; ++i) {
        if (s >= 0 && i != s) continue;
        effects[kind][i] = e;
        effects[kind][i].surface = i;
    }
}

int CWheel::handleTag(const char* tagText, CStream& stream) {
    float f = 0.0f;
    std::int32_t i = 0;
    switch (makeTag(tagText)) {
        case makeTag("name"):
            stream.readString(name);
            return kHandled;
        case makeTag("mPos"):
            stream.readVector(mountPosition);
            return kHandled;
        case makeTag("maxC"):
            stream.readFloat(maxCompression);
            return kHandled;
        case makeTag("mStr"):
            stream.readFloat(f);
            maxSteer = static_cast<float>(f * kWheelPi / 180.0);
            return kHandled;
        case makeTag("ster"):
            stream.readInt(i);
            steerMode = i < -1 ? -1 : (i > 1 ? 1 : i);
            return kHandled;
        case makeTag("brak"):
            stream.readInt(i);
            brakeChannel = i >= 1 ? 1 : (i < 0 ? -1 : 0);
            return kHandled;
        case makeTag("brkF"):
            stream.readFloat(brakeFactor);
            return kHandled;
        case makeTag("sprK"):
            stream.readFloat(springK);
            return kHandled;
        case makeTag("damK"):
            stream.readFloat(dampingK);
            return kHandled;
        case makeTag("damR"):
            stream.readFloat(dampingRatio);
            return kHandled;
        case makeTag("bmpF"):
            stream.readFloat(bumperNormal);
            stream.readFloat(bumperFriction);
            return kHandled;
        case makeTag("rgHt"):
            stream.readFloat(retractHeight);
            return kHandled;
        case makeTag("time"):
            stream.readFloat(transitTime);
            return kHandled;
        case makeTag("stat"):
            stream.readInt(gearState);
            if (gearState == kRetracted) gearPosition = 0.0f;
            if (gearState == kExtended) gearPosition = transitTime;
            return kHandled;
        case makeTag("tirR"):
            stream.readFloat(tyreRadius);
            return kHandled;
        case makeTag("rimR"):
            stream.readFloat(rimRadius);
            return kHandled;
        case makeTag("rrFr"):
            stream.readFloat(rollingFactor);
            return kHandled;
        case makeTag("drag"):
            stream.readFloat(dragArea);
            return kHandled;
        case makeTag("boff"):
            stream.readFloat(blownRolling);
            return kHandled;
        case makeTag("dvvd"):
            stream.readFloat(strutTravel);
            return kHandled;
        case makeTag("whel"):
            dynamic = kWheel;
            return kHandled;
        case makeTag("bmpr"):
            dynamic = kBumper;
            return kHandled;
        case makeTag("flot"):
            dynamic = kFloat;
            return kHandled;
        case makeTag("ski_"):
            dynamic = kSki;
            return kHandled;
        case makeTag("frcn"):
            readBlock(stream, [this](const char* line) { applyFrictionLine(line, true); });
            return kHandled;
        case makeTag("sCom"):
            readBlock(stream, [this](const char* line) { applyCompatibilityLine(line); });
            return kHandled;
        case makeTag("sfx_"):
            readBlock(stream, [this](const char* line) { readSoundLine(line); });
            return kHandled;
        case makeTag("vfx_"):
            readBlock(stream, [this](const char* line) { readEffectLine(line); });
            return kHandled;
        case makeTag("oy_T"):
            damage[kTyre].readFrom(stream, 1);
            return kHandled;
        case makeTag("oy_L"):
            damage[kLeft].readFrom(stream, 1);
            return kHandled;
        case makeTag("oy_R"):
            damage[kRight].readFrom(stream, 1);
            return kHandled;
        case makeTag("oy_N"):
            damage[kLongitudinal].readFrom(stream, 1);
            return kHandled;
        case makeTag("powL"):
            stream.readFloat(collapsePower);
            return kHandled;
        case makeTag("bend"):
            stream.readFloat(bendLimit);
            return kHandled;
        case makeTag("bndR"):
            stream.readFloat(bendRate);
            return kHandled;
        case makeTag("ntwt"):
            readWheelTable(longWear, stream);
            return kHandled;
        case makeTag("ltwt"):
            readWheelTable(latWear, stream);
            return kHandled;
        case makeTag("spnr"):
            for (float& r : spinRates) stream.readFloat(r);
            return kHandled;
        case makeTag("gear"):
        case makeTag("shck"):
        case makeTag("tire"):
        case makeTag("turn"):
        case makeTag("left"):
        case makeTag("righ"):
        case makeTag("long"): {
            StringSB line;
            stream.readString(line);
            keyedParts(keySlot(*this, makeTag(tagText))).readPartList(line);
            return kHandled;
        }
        case makeTag("-gea"):
        case makeTag("-tir"):
        case makeTag("-trn"):
        case makeTag("-lef"):
        case makeTag("-rig"):
        case makeTag("-lon"):
            keyedParts(keySlot(*this, makeTag(tagText))).setInverted(1);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CWheel::writeBody(CStream& stream) {
    if (makeTag(stream.getTag()) != makeTag("hist")) return;
    static const char* const kTags[kDamageCount][2] = {{"oy_T", "-- Tire Damage --"},
                                                       {"oy_L", "-- Left Lateral Damage --"},
                                                       {"oy_R", "-- Right Lateral Damage --"},
                                                       {"oy_N", "-- Longitudinal Damage --"}};
    for (int i = 0; i < kDamageCount; ++i) {
        stream.writeTag(kTags[i][0], kTags[i][1]);
        damage[i].writeTo(stream, nullptr, nullptr);
    }
}

void CWheel::readFinished() {
    if (gearState == kRetracted) gearPosition = 0.0f;
    if (gearState == kExtended) gearPosition = transitTime;
}

CWheel* CWheel::clone() const {
    auto* copy = new CWheel(nullptr);
    copy->enabled = enabled;
    copy->mountPosition = mountPosition;
    copy->retractHeight = retractHeight;
    copy->brake = brake;
    copy->steering = steering;
    copy->maxSteer = maxSteer;
    copy->steerMode = steerMode;
    copy->brakeChannel = brakeChannel;
    copy->parkingHold = parkingHold;
    copy->maxCompression = maxCompression;
    copy->compression = compression;
    copy->previousCompression = previousCompression;
    copy->springK = springK;
    copy->dampingK = dampingK;
    copy->bumperNormal = bumperNormal;
    copy->bumperFriction = bumperFriction;
    copy->loadShare = loadShare;
    copy->dampingRatio = dampingRatio;
    copy->dynamic = dynamic;
    std::memcpy(copy->signature, signature, sizeof signature);
    copy->brakeFactor = brakeFactor;
    copy->dragArea = dragArea;
    copy->condition = condition;
    copy->lateralSlope = lateralSlope;
    copy->rollingFactor = rollingFactor;
    copy->blownRolling = blownRolling;
    copy->tyreRadius = tyreRadius;
    copy->rimRadius = rimRadius;
    copy->transitTime = transitTime;
    copy->gearPosition = gearPosition;
    copy->failed = failed;
    copy->gearState = gearState;
    copy->strutTravel = strutTravel;
    copy->index = index;
    copy->name = name;
    for (int i = 0; i < kDamageCount; ++i) {
        copy->damage[i].lifeLeft = damage[i].lifeLeft;
        copy->damage[i].ratedLife = damage[i].ratedLife;
        copy->damage[i].repairThreshold = damage[i].repairThreshold;
        copy->damage[i].levelCount = damage[i].levelCount;
        copy->damage[i].lifeLoaded = damage[i].lifeLoaded;
        copy->damage[i].enabled = damage[i].enabled;
    }
    copy->blowoutTimer = blowoutTimer;
    copy->collapsePower = collapsePower;
    copy->bendLimit = bendLimit;
    copy->bendRate = bendRate;
    copy->longWear = longWear ? longWear->clone() : nullptr;
    copy->latWear = latWear ? latWear->clone() : nullptr;
    std::memcpy(copy->spinRates, spinRates, sizeof spinRates);
    for (auto [from, to] : {std::pair{&gearKeys, &copy->gearKeys}, std::pair{&strutKeys, &copy->strutKeys},
                            std::pair{&tyreKeys, &copy->tyreKeys}, std::pair{&turnKeys, &copy->turnKeys},
                            std::pair{&leftKeys, &copy->leftKeys}, std::pair{&rightKeys, &copy->rightKeys},
                            std::pair{&longKeys, &copy->longKeys}})
        if (*from) to->reset((*from)->clone());
    copy->visualCompressionRatio = visualCompressionRatio;
    copy->spinFraction = spinFraction;
    std::memcpy(copy->dynamicFriction, dynamicFriction, sizeof dynamicFriction);
    std::memcpy(copy->rollingFriction, rollingFriction, sizeof rollingFriction);
    std::memcpy(copy->staticFriction, staticFriction, sizeof staticFriction);
    std::memcpy(copy->compatibility, compatibility, sizeof compatibility);
    auto copySound = [](const std::unique_ptr<CWheelSound>& from) {
        return from ? std::make_unique<CWheelSound>(from->name.text(), from->vehicle, from->looping) : nullptr;
    };
    for (int k = 0; k < kEffectKinds; ++k)
        for (int i = 0; i < kSurfaceCount; ++i) {
            copy->sounds[k][i] = copySound(sounds[k][i]);
            copy->effects[k][i] = effects[k][i];
        }
    copy->blowoutSound = copySound(blowoutSound);
    copy->blowoutEffect = blowoutEffect;
    return copy;
}

void CWheel::listFiles(StringList& files) {
    for (const auto& kind : sounds)
        for (const auto& sound : kind)
            if (sound && !sound->name.isEmpty()) findSoundFile(sound->name.text(), files);
}

void CWheel::playSound(CWheelSound* sound, int on) {
    if (!sound) return;
    if (!sound->vehicle && manager) sound->vehicle = manager->carrier_;
    sound->play(on);
}

bool CWheel::triggerAt(SVisualEffect& effect, const SVector& bodyPoint) {
    CWheelVehicle* vehicle = manager ? manager->vehicle() : nullptr;
    if (effect.kind == 0 || !vehicle) return false;
    effect.trigger(vehicle->pointPosition(bodyPoint), 1);
    return true;
}

void CWheel::stopSounds() {
    for (auto& kind : sounds)
        for (auto& sound : kind)
            if (sound) sound->stop();
    if (blowoutSound) blowoutSound->stop();
}

void CWheel::bindModel(CModelManager* model) {
    for (auto* slot : {&gearKeys, &strutKeys, &tyreKeys, &turnKeys, &leftKeys, &rightKeys, &longKeys})
        if (*slot) (*slot)->setModelManager(model);
}

void CWheel::resumeSounds() {
    for (auto& kind : sounds)
        for (auto& sound : kind)
            if (sound) sound->resume();
    if (blowoutSound) blowoutSound->resume();
}

void CWheel::applyFrictionLine(const char* line, bool allowAll) {
    const std::vector<std::string> w = words(line);
    if (w.size() < 3) {
        GTFO("Wheel Friction Expects: Friction Type, Surface Type, Friction Value");
        return;
    }
    const int s = surfaceIndex(w[1].c_str());
    if (s < 0 && !allowAll) return;
    if (SFriction* table = frictionTable(w[0], dynamicFriction, rollingFriction, staticFriction))
        setFriction(table, s, static_cast<float>(std::strtod(w[2].c_str(), nullptr)), 1);
}

void CWheel::applyCompatibilityLine(const char* line) {
    const std::vector<std::string> w = words(line);
    if (w.size() < 2) {
        GTFO("Wheel Compatibility Expects: Surface Type, Compatible (0|1), Sink Depth, Sink Rate");
        return;
    }
    if (w.size() > 4) return;
    const int s = surfaceIndex(w[0].c_str());
    for (int i = 0; i < kSurfaceCount; ++i) {
        if (s >= 0 && i != s) continue;
        SCompatibility& c = compatibility[i];
        c.compatible = static_cast<std::int32_t>(std::strtol(w[1].c_str(), nullptr, 10));
        if (w.size() > 2) c.sinkDepth = static_cast<float>(std::strtod(w[2].c_str(), nullptr));
        if (w.size() > 3) c.sinkRate = static_cast<float>(std::strtod(w[3].c_str(), nullptr));
    }
}

void CWheel::prepare() {
    lateralSlope = static_cast<float>(0.2 * 57.29577951308232);
    if (!(maxCompression > 0.0f)) {
        GTFO("Must set max compression to a positive value");
        return;
    }
    compression = maxCompression;
    if (longWear) longWear->prepare();
    if (latWear) latWear->prepare();
    // The model's parts carry no positions yet, so the strut's visual travel comes from `dvvd`.
    visualCompressionRatio = static_cast<float>(strutTravel / (2.0 * maxCompression));
}

void CWheel::sizeSpring() {
    const double f = std::sqrt(kGravityFt / ((2.0 * kWheelPi) * (2.0 * kWheelPi) * maxCompression));
    const double omega = 2.0 * kWheelPi * f;
    const double m = (manager ? manager->ratedMass() : 0.0f) * loadShare;
    if (!(m > 0.0)) {
        GTFO("Wheel: Rated Mass is zero");
        return;
    }
    if (springK == 0.0f) springK = static_cast<float>(m * omega * omega);
    if (dampingK == 0.0f) dampingK = static_cast<float>(-(2.0 * m * omega * dampingRatio));
}

inline double CWheel::waveHeight() const {
    if (!manager || manager->surface() != 8 || !compatibility[8].compatible) return 0.0;
    const CWaveGenerator& w = manager->waves();
    SVector d = manager->worldVelocity;
    const double speed = d.length();
    if (speed > 0.0)
        d = d * (1.0 / speed);
    else if (manager->vehicle())
        d = manager->vehicle()->toWorld(SVector(0.0, 0.0, 1.0));
    const double phase = w.speed > 0.0f ? d.dot(mountPosition) / w.speed : 0.0;
    const double angle = w.period > 0.0f ? (phase + w.timer) * 2.0 * kWheelPi / w.period : 0.0;
    return (std::cos(angle) * w.height + w.height) * 0.5;
}

// The steps below run for every wheel each sub-step and are called from this file alone:
// inline, so a wheel's contact makes fewer calls.
inline void CWheel::computeStrut(double step) {
    compressRate = step > 0.0 ? static_cast<float>((previousCompression - compression) / step) : 0.0f;
    previousCompression = compression;
    const double weight = manager ? manager->weight : 0.0;
    strutForce = static_cast<float>(clampTo(compressRate * dampingK + springK * compression, 0.0, weight));
    strutVector = bodyNormal * SVector(0.0, strutForce, 0.0).dot(bodyNormal);
}

inline void CWheel::computeFriction(bool blown) {
    const double n = strutVector.length();
    const SVector omega = manager ? manager->angularVelocity : SVector();
    SVector v = crossProduct(omega, arm) + (manager ? manager->bodyVelocity : SVector());
    v.y += 0.5;
    const SVector t = v - bodyNormal * v.dot(bodyNormal);
    slidingSpeed = static_cast<float>(t.length());
    const SVector tHat = slidingSpeed > 0.0f ? t * (1.0 / slidingSpeed) : SVector();
    SVector lHat = crossProduct(bodyNormal, tHat);
    const double lLength = lHat.length();
    lHat = lLength > 0.0 ? lHat * (1.0 / lLength) : SVector();

    int s = manager ? manager->surface() : 0;
    const bool applyCondition = s >= 0;
    if (s < 0 || s >= kSurfaceCount) s = 0;
    double muD = dynamicFriction[s].value;
    double muR = rollingFriction[s].value;
    if (applyCondition && !ignoreSlickness) {
        muD *= condition;
        muR *= condition;
    }
    muR *= rollingFactor;
    currentDynamic = static_cast<float>(muD);
    currentRolling = static_cast<float>(muR);

    const double forward = t.z < 0.0 ? -std::max(std::fabs(t.z), 10.0) : std::max(std::fabs(t.z), 10.0);
    double beta = std::atan(t.x / forward);
    if (steerMode != 0 && std::fabs(t.z) > 1.0 && !blown) {
        const double g = manager ? manager->steeringGain(slidingSpeed) : 1.0;
        const double turn = maxSteer * steering * g;
        beta += steerMode == 1 ? -turn : turn;
    }
    beta = clampTo(beta, -kMaxSlip, kMaxSlip);
    double sn, c;
    ::sincos(-beta, &sn, &c);  // glibc's pair: the same values as std::sin and std::cos

    SVector r = tHat * (-n * muR);
    if (blown) r = r * blownRolling;
    rollingForce = SVector(c * r.x - sn * r.z, r.y, c * r.z + sn * r.x);

    if (brakeChannel != 0) {
        const double k =
            blown ? 0.0 : (manager ? manager->brakeGain(slidingSpeed) : 1.0) * (muD - muR) * brakeFactor * brake;
        const SVector b = tHat * (-k * n);
        brakeForce = SVector(c * b.x - sn * b.z, b.y, c * b.z + sn * b.x) * (std::min(std::fabs(t.z), 0.99) + 0.01);
    } else {
        brakeForce = SVector();
    }
    const SVector l = lHat * (-(beta * lateralSlope * muD * n));
    lateralForce = SVector(c * l.x + sn * l.z, l.y, c * l.z - sn * l.x);
}

template <class Vehicle>
inline bool CWheel::groundUnder(Vehicle& vehicle, double& height) {
    // With object collisions off the only surface is the ground the vehicle already knows,
    // so the segment query per wheel and sub-step is left out.
    if (probesObjects()) return vehicle.objectGroundAt(contactPosition, height, worldNormal);
    vehicle.groundAt(contactPosition, height, worldNormal);
    return true;
}

template <class Vehicle>
inline bool CWheel::probeGround(Vehicle& vehicle, double altitude, double& height, bool& normalKnown) {
    // The place is worked out only where the height alone does not settle the ground (a wheel
    // or scrape point mostly stands well clear of it).
    bool settled;
    if (probesObjects()) {
        // Up in the air, clear of the terrain and of every object, the probe meets nothing. A
        // wheel touching the sub-step before mostly still does: the probe is asked straight
        // away. The arm's length is bounded by the sum of its parts' sizes, which needs no root.
        normalKnown = false;
        settled = contactCount == 0 &&
                  vehicle.surfacesOutOfReach(altitude, std::fabs(arm.x) + std::fabs(arm.y) + std::fabs(arm.z), height);
    } else {
        normalKnown = true;
        settled = vehicle.uniformGround(height, worldNormal);
    }
    if (settled) return false;
    contactPosition = vehicle.pointPosition(arm);
    normalKnown = groundUnder(vehicle, height);
    return true;
}

template <class Vehicle>
inline void CWheel::measureNormal(Vehicle& vehicle, bool normalKnown) {
    if (!normalKnown) worldNormal = vehicle.groundSlopeAt(contactPosition);
    bodyNormal = vehicle.toBody(worldNormal);
}

bool CWheel::contactWheel() {
    // The vehicle's own adapter is asked directly, its answers inline.
    if (manager && manager->ownWheels_) return contactWheelOn(manager->ownWheels_);
    return contactWheelOn(manager ? manager->vehicle() : nullptr);
}

template <class Vehicle>
bool CWheel::contactWheelOn(Vehicle* vehicle) {
    const SVector cg = manager ? manager->cg : SVector();
    arm = SVector(mountPosition.x - cg.x, mountPosition.y, mountPosition.z - cg.z);
    arm.y -= maxCompression;
    const double ratio = gearRatio();
    if (retractHeight != 0.0f)
        arm.y += retractHeight * ratio;
    else
        arm.y *= ratio;
    const bool blown = isBlown();  // the tyre's record does not change before the friction reads it
    if (blown) arm.y += tyreRadius - rimRadius;
    const double strutDamage = std::min(damageLevel(kLeft) + damageLevel(kRight) + damageLevel(kLongitudinal), 1.0);
    arm.y *= 1.0 - strutDamage;

    if (!vehicle) return false;
    const double altitude = vehicle->pointAltitude(arm);
    double ground = 0.0;
    bool normalKnown = true;
    const bool placed = probeGround(*vehicle, altitude, ground, normalKnown);
    ground -= sinkNow(surface());
    ground -= waveHeight();
    groundHeight = static_cast<float>(ground);
    const double penetration = ground - altitude;
    // The normals are read only for a wheel in the ground: in the air they keep their last.
    if (penetration > 0.0) {
        if (!placed) contactPosition = vehicle->pointPosition(arm);
        measureNormal(*vehicle, normalKnown);
    }
    if (bodyNormal.y < 0.0 && penetration > 0.0 && manager && manager->bumpers_.empty()) manager->invertedFlag = 1;

    const double step = manager ? manager->step : 0.0;
    force = moment = SVector();
    if (!(penetration > 0.0)) {
        compression = previousCompression = 0.0f;
        remaining = 0.0f;
    } else {
        compression = static_cast<float>(std::min(penetration, 2.0 * maxCompression));
        remaining = static_cast<float>(penetration - compression);
        if (compression > 0.0f) {
            computeStrut(step);
            computeFriction(blown);
            force = brakeForce + rollingForce + lateralForce + strutVector;
            moment = crossProduct(arm, force);
            if ((!manager || !(manager->settleTimer() > 0.0f)) && !vehicle->isAnimated()) checkDamage(step);
        }
        if (incompatibleNow()) compatibility[surface()].sinkTimer += static_cast<float>(step);
    }
    if (compression > 0.0f) {
        if (contactCount != 1) ++contactCount;
        if (contactCount > 32768) contactCount = 2;
    } else {
        contactCount = 0;
    }
    return contactCount > 0;
}

bool CWheel::contactBumper() {
    if (manager && manager->ownWheels_) return contactBumperOn(manager->ownWheels_);
    return contactBumperOn(manager ? manager->vehicle() : nullptr);
}

template <class Vehicle>
bool CWheel::contactBumperOn(Vehicle* vehicle) {
    const SVector cg = manager ? manager->cg : SVector();
    arm = SVector(mountPosition.x - cg.x, mountPosition.y - maxCompression, mountPosition.z - cg.z);
    force = moment = SVector();
    if (!vehicle) return false;
    const double altitude = vehicle->pointAltitude(arm);
    double ground = 0.0;
    // probeGround's answer where the ground is one height everywhere, asked here at once.
    if (probesObjects() || !vehicle->uniformGround(ground, worldNormal)) return bumperProbed(*vehicle, altitude, ground);
    return bumperStands(*vehicle, altitude, ground, false, true);
}

template <class Vehicle>
inline bool CWheel::bumperStands(Vehicle& vehicle, double altitude, double ground, bool placed, bool normalKnown) {
    groundHeight = static_cast<float>(ground);
    remaining = static_cast<float>(ground - altitude);
    if (!(remaining > 0.0f)) {
        compression = 0.0f;
        contactCount = 0;
        return false;
    }
    return bumperTouches(vehicle, placed, normalKnown);
}

// Out of line, as bumperTouches: the way out of a scrape point clear of the one-height ground
// then needs no registers kept for them.
template <class Vehicle>
[[gnu::noinline]] bool CWheel::bumperProbed(Vehicle& vehicle, double altitude, double ground) {
    bool normalKnown = true;
    const bool placed = probeGround(vehicle, altitude, ground, normalKnown);
    return bumperStands(vehicle, altitude, ground, placed, normalKnown);
}

template <class Vehicle>
[[gnu::noinline]] bool CWheel::bumperTouches(Vehicle& vehicle, bool placed, bool normalKnown) {
    if (!placed) contactPosition = vehicle.pointPosition(arm);
    measureNormal(vehicle, normalKnown);
    compression = remaining;
    strutVector = bodyNormal * bumperNormal;
    int s = surface();
    if (s < 0 || s >= kSurfaceCount) s = 0;
    const double muD = dynamicFriction[s].value;
    const SVector v = manager ? manager->bodyVelocity : SVector();
    const double q = v.lengthSquared();
    rollingForce = SVector();
    if (q > 25.0) {
        const SVector vHat = v * (1.0 / std::sqrt(q));
        const SVector t = vHat - bodyNormal * vHat.dot(bodyNormal);
        double ratio = 1.0;
        if (incompatibleNow()) {
            const double full = (kFpsPerKnot * 30.0) * (kFpsPerKnot * 30.0);
            ratio = q > full ? 1.0 : q / full;
        }
        rollingForce = t * (-bumperFriction * muD * ratio);
    }
    brakeForce = lateralForce = SVector();
    force = brakeForce + rollingForce + lateralForce + strutVector;
    moment = crossProduct(arm, force);
    if (incompatibleNow() && manager) compatibility[s].sinkTimer += static_cast<float>(manager->step);
    contactCount = contactCount > 0 ? contactCount : 1;
    // A scrape point meets the ground as hard as a strut may: beyond its power limit the part
    // of the airframe it stands for breaks, and an airframe broken on the ground is a crash
    // (without this a wing tip could fall onto the runway at any speed and bounce off).
    if ((!manager || !(manager->settleTimer() > 0.0f)) && !vehicle.isAnimated()) checkCollapse();
    if (manager && (damageLevel(kLeft) > 0.99 || damageLevel(kRight) > 0.99 || damageLevel(kLongitudinal) > 0.99))
        manager->crashFlag = 1;
    return true;
}

int CWheel::deepestResponse() {
    if (incompatibleNow()) return 0;
    // A broken or retracted gear sliding slowly after ten contact steps is a crash; its
    // motion is asked first, before the damage records.
    if (contactCount > 10 && slidingSpeed < kFpsPerKnot * 10.0 &&
        (damageLevel(kLeft) > 0.99 || damageLevel(kRight) > 0.99 || damageLevel(kLongitudinal) > 0.99 ||
         gearState == kRetracted)) {
        if (manager) manager->crashFlag = 1;
        return 0;
    }
    if (!(remaining > 0.01f)) {
        intoGround = SVector();
        return 0;
    }
    if (damageLevel(kLeft) > 0.99 || damageLevel(kRight) > 0.99 || damageLevel(kLongitudinal) > 0.99)
        if (manager) manager->crashFlag = 1;
    if (2.0f * maxCompression > compression) return 1;
    const double e = manager ? manager->worldVelocity.dot(worldNormal) : 0.0;
    intoGround = e >= 0.0 ? SVector() : worldNormal * e;
    return 3;
}

int CWheel::deepestBumperResponse() {
    CWheelVehicle* vehicle = manager ? manager->vehicle() : nullptr;
    const double agl = vehicle ? vehicle->heightAboveGround() : 0.0;
    if (incompatibleNow()) {
        const SCompatibility& c = compatibility[surface()];
        if (sinkNow(surface()) >= c.sinkDepth || (agl < 0.0 && -agl > c.sinkDepth))
            if (manager) manager->crashFlag = 1;
        return 0;
    }
    if (bodyNormal.y < 0.0) {
        if (agl < -2.0 && manager) manager->crashFlag = 1;
        return 0;
    }
    if (manager && manager->bodyVelocity.length() < kFpsPerKnot * 5.0) {
        manager->crashFlag = 1;
        return 0;
    }
    int result = remaining > 0.01f ? 1 : 0;
    if (compression < 0.0f) {
        intoGround = SVector();
        return result;
    }
    const double e = manager ? manager->worldVelocity.dot(worldNormal) : 0.0;
    intoGround = e < 0.0 ? worldNormal * e : SVector();
    return result | 2;
}

int CWheel::gearDrag(SVector& dragForce, SVector& dragMoment) {
    SDragAir air;
    return gearDrag(dragForce, dragMoment, air);
}

int CWheel::gearDrag(SVector& dragForce, SVector& dragMoment, SDragAir& air) {
    dragForce = dragMoment = SVector();
    CWheelVehicle* vehicle = manager ? manager->vehicle() : nullptr;
    if (gearState == kRetracted || dynamic == kBumper || !(dragArea > 0.0f) || !vehicle) return 0;
    if (!air.known) {
        air.velocity = vehicle->inertialBodyVelocity();
        air.known = true;
    }
    const SVector v = air.velocity;
    const double q = v.lengthSquared();
    if (q <= 1.0) return 1;
    if (!(air.density >= 0.0)) air.density = vehicle->airDensity();
    const double density = air.density;
    dragForce = v * (-(density * q * 0.5 * dragArea) / std::sqrt(q));
    const SVector a(mountPosition.x, gearRatio() * mountPosition.y, mountPosition.z);
    dragMoment = crossProduct(a, dragForce);
    return 1;
}

inline void CWheel::checkDamage(double step) {
    checkCollapse();
    checkTyreWear(step);
    // The first tests of the last two, which a rolling gear mostly ends at, asked here.
    if (gearState != kRetracted && bendLimit > 0.0f) checkSideLoad(step);
    if (gearState != kExtended) checkScrape(step);
}

void CWheel::checkCollapse() {
    if (gearState == kRetracted || !(collapsePower > 0.0f)) return;
    // The power the strut takes is asked before the damage records: it mostly stays in bounds.
    const SVector v = manager ? manager->bodyVelocity : SVector();
    const double d = v.dot(bodyNormal);
    if (d >= 0.0) return;
    const double power = d * bodyNormal.dot(manager ? manager->totalForce : SVector());
    if (!(std::fabs(power) > collapsePower)) return;
    if (damageLevel(kLeft) > 0.99 || damageLevel(kRight) > 0.99 || damageLevel(kLongitudinal) > 0.99) return;
    if (!hasLife(damage[kLeft]) && !hasLife(damage[kRight]) && !hasLife(damage[kLongitudinal])) return;
    Damage which = v.z > std::fabs(v.x) ? kLongitudinal : (v.x > 0.0 ? kRight : kLeft);
    if (!hasLife(damage[which])) which = kLongitudinal;
    damage[which].setWearFraction(1.0f);
    playSound(blowoutSound.get(), 1);
}

void CWheel::checkTyreWear(double step) {
    CDamageData& tyre = damage[kTyre];
    if (gearState == kRetracted || isBlown() || contactCount <= 0 || !tyre.enabled || !hasLife(tyre)) return;
    const SVector v = manager ? manager->bodyVelocity : SVector();
    const int s = std::clamp(surface(), 0, kSurfaceCount - 1);
    if (longWear) tyre.consumeSeconds(static_cast<float>(longWear->lookup(std::fabs(v.z * kKnotsPerFps)) * step));
    if (latWear) {
        const double sideways = std::fabs(v.x * kKnotsPerFps);
        tyre.consumeSeconds(static_cast<float>(latWear->lookup(sideways) * step));
        if (sideways > 0.0) {
            playSound(sounds[kSkid][s].get(), 1);
            triggerAt(effects[kSkid][s], arm);
        } else {
            playSound(sounds[kSkid][s].get(), 0);
        }
    }
    if (tyre.isWornOut()) blowoutTimer -= static_cast<float>(step);
    if (blowoutTimer < 0.0f) {
        blowoutTimer += 300.0f;
        const double r = platform::nextRandom() / static_cast<double>(platform::randMax);
        if ((1.0 - damageLevel(kTyre)) * r * 1000.0 < 1.0) {
            tyre.setWearFraction(1.0f);
            playSound(blowoutSound.get(), 1);
            triggerAt(blowoutEffect, arm);
        }
    }
}

// Side load: a lateral force above the limit bends the strut on the side it pushes toward;
// below the limit the strut takes no wear.
void CWheel::checkSideLoad(double step) {
    if (gearState == kRetracted || !(bendLimit > 0.0f) || contactCount <= 0) return;
    if (damageLevel(kLeft) > 0.99 || damageLevel(kRight) > 0.99) return;
    if (!hasLife(damage[kLeft]) && !hasLife(damage[kRight])) return;
    if (!(lateralForce.length() > bendLimit)) return;
    CDamageData& strut = lateralForce.x > 0.0 ? damage[kLeft] : damage[kRight];
    if (strut.enabled && hasLife(strut)) strut.consumeSeconds(static_cast<float>(bendRate * step));
}

void CWheel::checkScrape(double step) {
    if (gearState == kExtended || isBlown() || contactCount < 1) return;
    const SVector v = manager ? manager->bodyVelocity : SVector();
    const double knots = v.length() * kKnotsPerFps;
    CDamageData& tyre = damage[kTyre];
    if (tyre.enabled && hasLife(tyre)) tyre.consumeSeconds(static_cast<float>(step * knots * 3600.0));
    const int s = std::clamp(surface(), 0, kSurfaceCount - 1);
    playSound(sounds[kScrape][s].get(), 1);
    if (knots > 2.0) triggerAt(effects[kScrape][s], arm);
}

void CWheel::animateWheel(double dt) {
    CWheelVehicle* vehicle = manager ? manager->vehicle() : nullptr;
    const bool animated = vehicle && vehicle->isAnimated();
    // Strut compression.
    if (!animated && hasParts(strutKeys)) {
        visualCompression = visualCompressionRatio * compression;
        strutKeys->setKeyValue(static_cast<float>((1.0 - clampTo(visualCompression, 0.0, 1.0)) * 0.033333335));
    }
    // The gear moves with its model's parts; without them it stays where it is.
    if (hasParts(gearKeys) && transitTime > 0.0f && !failed) {
        if (gearState == kRetracting) {
            gearPosition -= static_cast<float>(dt);
            if (gearPosition < 0.0f) {
                gearPosition = 0.0f;
                gearState = kRetracted;
            }
        } else if (gearState == kExtending) {
            gearPosition += static_cast<float>(dt);
            if (gearPosition > transitTime) {
                gearPosition = transitTime;
                gearState = kExtended;
            }
        }
        const double down = gearState == kRetracted ? 0.0 : (gearState == kExtended ? 1.0 : gearPosition / transitTime);
        gearKeys->setKeyValue(static_cast<float>(1.0 - down));
    }
    // Tyre spin: the tyre spins up in contact and runs down in the air, faster under the brake.
    if (!animated && hasParts(tyreKeys)) {
        const double revolutions =
            tyreRadius > 0.0f && manager ? manager->worldVelocity.z / tyreRadius / 6.2831853071796 : 0.0;
        const bool braking = brake > 0.0f;
        if (contactCount > 0)
            spinFraction =
                std::min(1.0f, spinFraction + static_cast<float>(dt * (braking ? spinRates[2] * brake : spinRates[0])));
        else
            spinFraction =
                std::max(0.0f, spinFraction - static_cast<float>(dt * (braking ? spinRates[3] * brake : spinRates[1])));
        tyreKeys->advanceKey(static_cast<float>(revolutions * dt * spinFraction));
    }
    if (!animated && hasParts(turnKeys)) {
        const double gain = manager ? manager->steeringGain(slidingSpeed) : 1.0;
        turnKeys->setKeyValue(contactCount > 0 ? static_cast<float>((steering * gain + 1.0) * 0.5) : 0.5f);
    }
    if (!animated) {
        const bool ignore = ignoreWheelDamage != 0;
        for (CDamageData& d : damage) d.enabled = ignore ? 0 : 1;
        if (longKeys) longKeys->setKeyValue(static_cast<float>(damageLevel(kLongitudinal)));
        if (leftKeys) leftKeys->setKeyValue(static_cast<float>(damageLevel(kLeft)));
        if (rightKeys) rightKeys->setKeyValue(static_cast<float>(damageLevel(kRight)));
        if (damageLevel(kLeft) > 0.99 || damageLevel(kRight) > 0.99 || damageLevel(kLongitudinal) > 0.99) failed = 1;
    }
    const int s = std::clamp(surface(), 0, kSurfaceCount - 1);
    if (contactCount > 0 && manager && manager->bodyVelocity.lengthSquared() > 25.0)
        triggerAt(effects[kRoll][s], SVector(arm.x, arm.y - 0.5, arm.z - 0.5));
    // Touchdown: the second count marks that its effects have been given. A scrape point has
    // no tyre to squeal: it only scrapes.
    if (contactCount == 1 && dynamic != kBumper) {
        contactCount = 2;
        SVisualEffect& touchdown = effects[kTouchdown][s];
        if (triggerAt(touchdown, arm)) {
            // The surface landed on also throws up its impact puff (a splash on water).
            SEffectSpawn puff;
            puff.kind = 2;
            puff.variant = touchdown.surface;
            puff.size = touchdown.parameter;
            updateEffectSpawn(puff, touchdown.position, 1);
        }
        playSound(sounds[kTouchdown][s].get(), 1);
    }
}

void CWheel::repair() {
    for (CDamageData& d : damage) d.setWearFraction(0.0f);
    blowoutTimer = 300.0f;
    playSound(blowoutSound.get(), 0);
    failed = 0;
    for (SCompatibility& c : compatibility) c.sinkTimer = 0.0f;
}

void CWheel::writeDebugFile(double time) {
    if (!debugFile_) {
        char fileName[32];
        std::snprintf(fileName, sizeof fileName, "Wheel%d.out", index);
        debugFile_ = openFileInFolder("", fileName, "w");
        if (!debugFile_) return;
    }
    std::fprintf(debugFile_, "%.2f,%d\n", time, contactCount);
}

void CWheel::debugLines(CDebugTextTarget& target) {
    static const char* const kDynamics[] = {"None", "Wheel", "Bumper", "", "Float", "", "", "", "Ski"};
    static const char* const kStates[] = {"Retracted", "Extended", "Retracting", "Extending"};
    debugPrintf(target, "%s", name.text());
    debugPrintf(target, "%s", dynamic >= 0 && dynamic <= kSki && kDynamics[dynamic][0] ? kDynamics[dynamic] : "huh");
    debugPrintf(target, "%s", gearState >= kRetracted && gearState <= kExtending ? kStates[gearState - 1] : "huh");
    debugPrintf(target, "%s", enabled ? "Enabled" : "Disabled");
    debugPrintf(target, "Brake(%2d) %4.2f", brakeChannel, brake);
    const double gain = manager ? manager->steeringGain(slidingSpeed) : 1.0;
    debugPrintf(target, "Steer(%2d) %4.2f", steerMode, maxSteer * steering * gain * 57.29577951308232);
    debugPrintf(target, "Compression %4.2f %4.2f %.0f%c", compression, maxCompression,
                maxCompression != 0.0f ? compression / maxCompression * 50.0 : 0.0, '%');
    debugPrintf(target, "Penetration %f", remaining);
    debugPrintf(target, "strutForce %.0f", strutForce);
    debugPrintf(target, "compressRate %f", compressRate);
    debugPrintf(target, "onGround %d", contactCount);
    debugPrintf(target, "wtShare %d%c", static_cast<int>(loadShare * 100.0f), '%');
    debugPrintf(target, "VVD %f", strutTravel);
    debugPrintf(target, "visComp %f %.0f%c", visualCompression,
                strutTravel != 0.0f ? visualCompression / strutTravel * 100.0 : 0.0, '%');
    debugPrintf(target, "lastComp %f", previousCompression);
    debugPrintf(target, "dFriction %.3f", currentDynamic);
    debugPrintf(target, "rFriction %.3f", currentRolling);
    debugPrintf(target, "waveHt %.3f", waveHeight());
    debugPrintVector(target, manager ? manager->worldVelocity : SVector(), "iGS %6.0f %6.0f %6.0f");
    debugPrintVector(target, force, "gF %6.0f %6.0f %6.0f");
    debugPrintVector(target, moment, "gM %6.0f %6.0f %6.0f");
    debugPrintVector(target, mountPosition, "mPos %.2f %.2f %.2f");
    debugPrintVector(target, arm, "cPos %.2f %.2f %.2f");
    // The parts carry no model positions yet: the strut's line shows its rest at the origin.
    if (hasParts(strutKeys)) debugPrintVector(target, SVector(), "vPos %.2f %.2f %.2f");
    if (hasLife(damage[kTyre])) debugPrintf(target, "TireWear %f", damageLevel(kTyre) * 100.0);
    debugPrintVector(target, brakeForce, "brake %6.0f %6.0f %6.0f");
    debugPrintVector(target, rollingForce, "frict %6.0f %6.0f %6.0f");
    debugPrintVector(target, lateralForce, "later %6.0f %6.0f %6.0f");
    debugPrintVector(target, strutVector, "strut %6.0f %6.0f %6.0f");
}

// ---- waves ----

int CWaveGenerator::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("_ht_"):
            stream.readFloat(height);
            return kHandled;
        case makeTag("sped"):
            stream.readFloat(speed);
            return kHandled;
        case makeTag("intr"):
            stream.readFloat(interval);
            return kHandled;
        case makeTag("vary"):
            stream.readFloat(variation);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

void CWaveGenerator::step(double dt) {
    timer += static_cast<float>(dt);
    if (timer <= period) return;
    timer -= period;
    const float low = std::max(meanPeriod - variation, 0.0f);
    const float high = std::max(meanPeriod + variation, low);
    period = low + (high - low) * static_cast<float>(platform::nextRandom()) / 32767.0f;
}
