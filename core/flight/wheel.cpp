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
#include "core/math/filters.h"
#include "core/math/intersect.h"
#include "core/models/modelmanager.h"
#include "core/object/alerthook.h"
#include "core/object/eventmsg.h"
#include "core/object/registry.h"
#include "core/sim/boundingsurface.h"
#include "core/sim/flightevents.h"
#include "core/sim/situation.h"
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

const SClassInfo CWheelSubsystem::classRecord("CWheelSubsystem", makeTag("whls"),
                                              &newObjectAs<CSubsystem, CWheelSubsystem>, &CDependent::classRecord, 0);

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
constexpr double kGravityFt = 32.174;
constexpr double kKnotsPerFps = 0.5920663;
constexpr double kFpsPerKnot = 1.689;
constexpr double kMaxSlip = 5.0 * kWheelPi / 180.0;

const char* const kSurfaceNames[kSurfaceCount] = {"Concrete", "Asphalt", "Turf",    "Dirt",   "Gravel",
                                                  "Metal",    "Sand",    "Wood",    "Water",  "Mats",
                                                  "Snow",     "Ice",     "Grooved", "Treated"};
// Dynamic, static and rolling friction of each surface.
const float kFrictionDefaults[kSurfaceCount][3] = {
    {0.5f, 0.5f, 0.03f},   {0.5f, 0.5f, 0.03f},   {0.3f, 0.3f, 0.05f}, {0.4f, 0.4f, 0.05f}, {0.4f, 0.4f, 0.01f},
    {0.3f, 0.3f, 0.01f},   {0.3f, 0.3f, 0.09f},   {0.3f, 0.3f, 0.01f}, {1.0f, 1.0f, 1.0f},  {0.3f, 0.3f, 0.01f},
    {0.08f, 0.08f, 0.01f}, {0.05f, 0.05f, 0.01f}, {0.4f, 0.4f, 0.03f}, {0.4f, 0.4f, 0.02f}};

void seedDefaults(SFriction* dynamic, SFriction* rolling, SFriction* stat) {
    for (int i = 0; i < kSurfaceCount; ++i) {
        dynamic[i] = {kFrictionDefaults[i][0], 0};
        stat[i] = {kFrictionDefaults[i][1], 0};
        rolling[i] = {kFrictionDefaults[i][2], 0};
    }
}

// Words split at white space and commas.
std::vector<std::string> words(const char* line) {
    std::vector<std::string> out;
    std::string word;
    for (const char* p = line; *p; ++p) {
        const char c = *p;
        if (c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

// The lines of a block up to "<endf>"; the reader of each line is given it.
template <class F>
void readBlock(CStream& stream, F each) {
    char line[CStream::kLineBufferSize];
    while (stream.nextLine(line, CStream::kMaxLine) != 0) {
        if (std::strstr(line, "<endf>")) return;
        each(line);
    }
}

bool sameText(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

double clampTo(double v, double low, double high) { return v < low ? low : (v > high ? high : v); }

bool isStateStream(const CStream& stream) {
    const std::uint32_t tag = makeTag(stream.getTag());
    return tag == makeTag("hist") || tag == makeTag("levl");
}

void setFriction(SFriction* table, int surface, float value, std::int32_t flag) {
    if (surface < 0) {
        for (int i = 0; i < kSurfaceCount; ++i) table[i] = {value, flag};
    } else {
        table[surface] = {value, flag};
    }
}

SFriction* frictionTable(const std::string& type, SFriction* dynamic, SFriction* rolling, SFriction* stat) {
    if (sameText(type.c_str(), "Static")) return stat;
    if (sameText(type.c_str(), "Dynamic")) return dynamic;
    if (sameText(type.c_str(), "Rolling") || sameText(type.c_str(), "Longitudinal")) return rolling;
    return nullptr;
}

// The slot owns the new table before it reads, so a read ended by a fatal report frees it.
void readWheelTable(CTable*& slot, CStream& stream) {
    delete slot;
    slot = new (std::nothrow) CTable;
    if (!slot) {
        GTFO("Wheel: Unable to allocate Table ()");
        return;
    }
    slot->readFrom(stream, 1);
}

bool hasLife(const CDamageData& d) { return d.ratedLife.hours() > 0.0; }

}  // namespace

int surfaceIndex(const char* name) {
    if (!name) return 0;
    if (sameText(name, "All")) return -1;
    for (int i = 0; i < kSurfaceCount; ++i)
        if (sameText(name, kSurfaceNames[i])) return i;
    return 0;
}

const char* surfaceName(int index) { return index >= 0 && index < kSurfaceCount ? kSurfaceNames[index] : ""; }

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

int CWheel::surface() const { return manager ? manager->surface() : 0; }

bool CWheel::incompatibleNow() const {
    const int s = surface();
    return s >= 0 && s < kSurfaceCount && !compatibility[s].compatible;
}

double CWheel::sinkNow(int s) const {
    if (s < 0 || s >= kSurfaceCount) return 0.0;
    const SCompatibility& c = compatibility[s];
    if (c.compatible) return c.sinkDepth;
    if (c.sinkTimer > 0.0f && c.sinkRate > 0.0f) return std::min(c.sinkTimer * c.sinkRate, c.sinkDepth);
    return 0.0;
}

double CWheel::waveHeight() const {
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

double CWheel::gearRatio() const { return transitTime > 0.0f ? gearPosition / transitTime : 1.0; }

void CWheel::computeStrut(double step) {
    compressRate = step > 0.0 ? static_cast<float>((previousCompression - compression) / step) : 0.0f;
    previousCompression = compression;
    const double weight = manager ? manager->weight : 0.0;
    strutForce = static_cast<float>(clampTo(compressRate * dampingK + springK * compression, 0.0, weight));
    strutVector = bodyNormal * SVector(0.0, strutForce, 0.0).dot(bodyNormal);
}

void CWheel::computeFriction() {
    const bool blown = isBlown();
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

void CWheel::groundUnder(CWheelVehicle& vehicle, double& height) {
    // With object collisions off the only surface is the ground the vehicle already knows,
    // so the segment query per wheel and sub-step is left out.
    if ((wheelDetectionMode & dynamic) && (objectCollisions & 6))
        vehicle.objectGroundAt(contactPosition, height, worldNormal);
    else
        vehicle.groundAt(contactPosition, height, worldNormal);
}

bool CWheel::contactWheel() {
    CWheelVehicle* vehicle = manager ? manager->vehicle() : nullptr;
    const SVector cg = manager ? manager->cg : SVector();
    arm = SVector(mountPosition.x - cg.x, mountPosition.y, mountPosition.z - cg.z);
    arm.y -= maxCompression;
    const double ratio = gearRatio();
    if (retractHeight != 0.0f)
        arm.y += retractHeight * ratio;
    else
        arm.y *= ratio;
    if (damageLevel(kTyre) > 0.99) arm.y += tyreRadius - rimRadius;
    const double strutDamage = std::min(damageLevel(kLeft) + damageLevel(kRight) + damageLevel(kLongitudinal), 1.0);
    arm.y *= 1.0 - strutDamage;

    if (!vehicle) return false;
    contactPosition = vehicle->pointPosition(arm);
    double ground = 0.0;
    groundUnder(*vehicle, ground);
    bodyNormal = vehicle->toBody(worldNormal);
    ground -= sinkNow(surface());
    ground -= waveHeight();
    groundHeight = static_cast<float>(ground);
    const double penetration = ground - contactPosition.altitude;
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
            computeFriction();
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
    CWheelVehicle* vehicle = manager ? manager->vehicle() : nullptr;
    const SVector cg = manager ? manager->cg : SVector();
    arm = SVector(mountPosition.x - cg.x, mountPosition.y - maxCompression, mountPosition.z - cg.z);
    force = moment = SVector();
    if (!vehicle) return false;
    contactPosition = vehicle->pointPosition(arm);
    double ground = 0.0;
    groundUnder(*vehicle, ground);
    bodyNormal = vehicle->toBody(worldNormal);
    groundHeight = static_cast<float>(ground);
    remaining = static_cast<float>(ground - contactPosition.altitude);
    if (!(remaining > 0.0f)) {
        compression = 0.0f;
        contactCount = 0;
        return false;
    }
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
    if ((!manager || !(manager->settleTimer() > 0.0f)) && !vehicle->isAnimated()) checkCollapse();
    if (manager && (damageLevel(kLeft) > 0.99 || damageLevel(kRight) > 0.99 || damageLevel(kLongitudinal) > 0.99))
        manager->crashFlag = 1;
    return true;
}

int CWheel::deepestResponse() {
    if (incompatibleNow()) return 0;
    if (damageLevel(kLeft) > 0.99 || damageLevel(kRight) > 0.99 || damageLevel(kLongitudinal) > 0.99 ||
        gearState == kRetracted) {
        if (contactCount > 10 && slidingSpeed < kFpsPerKnot * 10.0) {
            if (manager) manager->crashFlag = 1;
            return 0;
        }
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
    dragForce = dragMoment = SVector();
    CWheelVehicle* vehicle = manager ? manager->vehicle() : nullptr;
    if (gearState == kRetracted || dynamic == kBumper || !(dragArea > 0.0f) || !vehicle) return 0;
    const SVector v = vehicle->inertialBodyVelocity();
    const double q = v.lengthSquared();
    if (q <= 1.0) return 1;
    const double density = vehicle->airDensity();
    dragForce = v * (-(density * q * 0.5 * dragArea) / std::sqrt(q));
    const SVector a(mountPosition.x, gearRatio() * mountPosition.y, mountPosition.z);
    dragMoment = crossProduct(a, dragForce);
    return 1;
}

void CWheel::checkDamage(double step) {
    checkCollapse();
    checkTyreWear(step);
    checkSideLoad(step);
    checkScrape(step);
}

void CWheel::checkCollapse() {
    if (gearState == kRetracted || !(collapsePower > 0.0f)) return;
    if (damageLevel(kLeft) > 0.99 || damageLevel(kRight) > 0.99 || damageLevel(kLongitudinal) > 0.99) return;
    if (!hasLife(damage[kLeft]) && !hasLife(damage[kRight]) && !hasLife(damage[kLongitudinal])) return;
    const SVector v = manager ? manager->bodyVelocity : SVector();
    const double d = v.dot(bodyNormal);
    if (d >= 0.0) return;
    const double power = d * bodyNormal.dot(manager ? manager->totalForce : SVector());
    if (!(std::fabs(power) > collapsePower)) return;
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

// ---- the manager ----

namespace {

// The wheels' view of a simulated vehicle.
class CVehicleWheels : public CWheelVehicle {
public:
    explicit CVehicleWheels(CVehicle& vehicle) : v_(vehicle) {}
    SPosition pointPosition(const SVector& arm) override { return v_.positionOfBodyPoint(arm); }
    SVector toWorld(const SVector& body) override { return v_.orientation().transform(body); }
    SVector toBody(const SVector& world) override { return v_.orientation().transformTransposed(world); }
    // The ground under the vehicle: the runways are flat under the whole airplane.
    void groundAt(const SPosition&, double& height, SVector& normal) override {
        height = v_.groundHeight();
        normal = v_.groundNormal();
    }
    // The nearest surface from above the vehicle's model to below it: an object the wheel
    // stands on, else the terrain's slope at the point and the vehicle's ground elevation.
    void objectGroundAt(const SPosition& at, double& height, SVector& normal) override {
        SPosition upper, lower;
        copyPosition(upper, at);
        copyPosition(lower, at);
        upper.altitude += v_.totalBoundsMax().y + 5.0;
        lower.altitude += v_.totalBoundsMin().y - 5.0;
        SSegmentHit hit;
        clearSegmentHit(hit);
        if (situation && situation->intersectSegment(upper, lower, 251, hit, &v_, 0) && hit.hasHit) {
            auto* object = static_cast<CWorldObject*>(hit.object);
            if (!object || !object->testGestalt(gestalt::interior)) {
                height = hit.position.altitude;
                normal = hit.normal;
                return;
            }
        }
        normal = globe ? globe->groundNormalAt(at) : v_.groundNormal();
        height = v_.groundHeight();
    }
    bool obstacleOn(const SPosition& from, const SPosition& to) override {
        if (!situation) return false;
        SSegmentHit hit;
        clearSegmentHit(hit);
        return situation->intersectSegment(from, to, 2, hit, &v_, 0) && hit.hasHit;
    }
    bool isAnimated() override { return v_.isAnimatedMode(); }
    double heightAboveGround() override { return v_.cgPosition().altitude - v_.groundHeight(); }
    int subStepCount() override { return v_.lastSubStepCount(); }
    SVector inertialBodyVelocity() override { return v_.velocityBody(); }
    double airDensity() override { return v_.localWeather() ? v_.localWeather()->density() : 0.002377; }
    void raise(double feet) override {
        SPosition p;
        v_.getPosition(p);
        p.altitude += feet;
        v_.setPosition(p);
    }

private:
    CVehicle& v_;
};

}  // namespace

void CWheelManager::setVehicle(CVehicle* vehicle) {
    carrier_ = vehicle;
    ownVehicle_ = vehicle ? std::make_unique<CVehicleWheels>(*vehicle) : nullptr;
    vehicle_ = ownVehicle_.get();
}

int CWheelManager::groundContact(double subStep, SVector& totals, SVector& moments, SVector& velocity) {
    if (!carrier_) return -1;
    CVehicle& v = *carrier_;
    step = subStep;
    inertia = v.inertia();
    bodyVelocity = v.velocityBody();
    worldVelocity = velocity;
    angularVelocity = v.angularVelocity();
    totalForce = totals;
    totalMoment = moments;
    cg = v.getCG();
    weight = v.totalWeight();
    height = vehicle_->heightAboveGround();
    setSurface(v.groundType());
    int result = computeForces() ? 1 : 0;
    if (result) {
        totals = totalForce;
        moments = totalMoment;
    }
    if (pushBackFlag) {
        velocity = worldVelocity;
        result |= 2;
    }
    if (invertedFlag) postFlightEvent(translateText("Ouch!"), 2, carrier_, makeTag("ouch"), 5);
    if (crashFlag) {
        // Reported once: the vehicle lies frozen from now on, until it is revived.
        crashFlag = 0;
        crash();
    }
    return result;
}

CWheelManager::CWheelManager(CWheelVehicle* vehicle) : vehicle_(vehicle) {
    seedDefaults(dynamicFriction_, rollingFriction_, staticFriction_);
}

CWheelManager::~CWheelManager() {
    delete steeringTable_;
    delete brakeTable_;
}

CWheel* CWheelManager::createWheel(const char* signatureWord) {
    struct Kind {
        const char* signature;
        std::int32_t dynamic;
        const char* lines[3];
    };
    static const Kind kKinds[] = {
        {"whel", CWheel::kWheel, {"All 1", "Water 0 20 1", nullptr}},
        {"bmpr", CWheel::kBumper, {"All 1", "Water 0 20 1", nullptr}},
        {"flot", CWheel::kFloat, {"All 0", "Water 1 2 1", "Snow 1 2 1"}},
        {"ski_", CWheel::kSki, {"All 0", "Water 0 20 1", "Snow 1 2 1"}},
    };
    for (const Kind& k : kKinds) {
        if (std::strncmp(signatureWord, k.signature, 4) != 0 || std::strlen(signatureWord) != 4) continue;
        auto* wheel = new (std::nothrow) CWheel(this);
        if (!wheel) {
            GTFO("Unable to allocate Suspension");
            return nullptr;
        }
        std::memcpy(wheel->signature, k.signature, 4);
        wheel->dynamic = k.dynamic;
        for (const char* line : k.lines)
            if (line) wheel->applyCompatibilityLine(line);
        return wheel;
    }
    GTFO("Invalid Signature");
    return nullptr;
}

void CWheelManager::addWheel(CWheel* wheel) {
    wheel->manager = this;
    wheels_.emplace_back(wheel);
    if (wheel->dynamic == CWheel::kWheel) wheelDynamics_.push_back(wheel);
    if (wheel->dynamic == CWheel::kBumper) bumpers_.push_back(wheel);
}

void CWheelManager::readFrictionLine(const char* line) {
    const std::vector<std::string> w = words(line);
    if (w.size() < 3) {
        GTFO("Wheel Friction Expects: Friction Type, Surface Type, Friction Value");
        return;
    }
    const int s = surfaceIndex(w[1].c_str());
    bool known = s >= 0;
    if (known && s == 0) known = sameText(w[1].c_str(), kSurfaceNames[0]);
    if (!known) {
        GTFO("WheelManager: invalid surface type");
        return;
    }
    if (SFriction* table = frictionTable(w[0], dynamicFriction_, rollingFriction_, staticFriction_))
        setFriction(table, s, static_cast<float>(std::strtod(w[2].c_str(), nullptr)), 0);
}

void CWheelManager::readSavedWheel(const char* signatureWord, const char* wheelName, CStream& stream) {
    for (const auto& wheel : wheels_) {
        if (!sameText(wheel->name.text(), wheelName)) continue;
        if (std::strncmp(wheel->signature, signatureWord, 4) == 0) {
            wheel->readFrom(stream, 1);
            return;
        }
        break;
    }
    showAlert("Unable to match wheels\nSave Game Invalid");
    // The saved object is passed over whole, so the rest of the situation reads on.
    stream.skipObject();
}

int CWheelManager::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("btbl"):
            readWheelTable(brakeTable_, stream);
            return kHandled;
        case makeTag("stbl"):
            readWheelTable(steeringTable_, stream);
            return kHandled;
        case makeTag("file"):
            readIncludedFile(*this, stream, fileName_, fileDepth_);
            return kHandled;
        case makeTag("frcn"):
            readBlock(stream, [this](const char* line) { readFrictionLine(line); });
            return kHandled;
        case makeTag("gSkd"):
            stream.readFloat(skidGain_);
            return kHandled;
        case makeTag("outp"):
            debugOutput_ = 1;
            return kHandled;
        case makeTag("pSkd"): {
            StringSB line;
            stream.readString(line);
            if (!skidParts_) skidParts_ = std::make_unique<CKeyedPartManager>();
            skidParts_->readPartList(line);
            return kHandled;
        }
        case makeTag("rSkd"):
            if (!skidParts_) skidParts_ = std::make_unique<CKeyedPartManager>();
            skidParts_->setInverted(1);
            return kHandled;
        case makeTag("rMas"):
            stream.readFloat(ratedMass_);
            return kHandled;
        case makeTag("spdT"):
            stream.readFloat(holdSpeed_);
            return kHandled;
        case makeTag("susp"): {
            StringSB text;
            stream.readString(text);
            const std::vector<std::string> w = words(text.text());
            const std::string signatureWord = w.empty() ? std::string() : w[0];
            std::string wheelName;
            for (std::size_t i = 1; i < w.size(); ++i) wheelName += (i > 1 ? " " : "") + w[i];
            const std::uint32_t caller = makeTag(stream.getTag());
            if (caller == makeTag("sveh")) {
                CWheel* wheel = createWheel(signatureWord.c_str());
                if (!wheel) return kHandled;
                wheel->name = wheelName.c_str();
                addWheel(wheel);
                wheel->readFrom(stream, 1);
            } else if (isStateStream(stream)) {
                readSavedWheel(signatureWord.c_str(), wheelName.c_str(), stream);
            } else {
                stream.skipObject();
            }
            return kHandled;
        }
        case makeTag("type"): {
            StringSB word;
            stream.readString(word);
            static const char* const kLayouts[] = {"TRICYCLE", "TAIL_DRAGGER", "FOUR_WHEELER", "FIVE_WHEELER", "SKIDS"};
            layout_ = kTricycle;
            for (int i = 0; i < 5; ++i)
                if (std::strcmp(word.text(), kLayouts[i]) == 0) layout_ = i;
            return kHandled;
        }
        case makeTag("wave"):
            wave_.readFrom(stream, 1);
            return kHandled;
        default:
            return CVehiclePart::handleTag(tagText, stream);
    }
}

void CWheelManager::writeBody(CStream& stream) {
    for (const auto& wheel : wheels_) {
        stream.writeTag("susp", "---- Dynamics Entry ----");
        StringSB line(wheel->signature);
        line.appendText(" ");
        line.appendText(wheel->name.text());
        stream.writeString(line);
        wheel->writeTo(stream, nullptr, nullptr);
    }
}

void CWheelManager::readFinished() {}

void CWheelManager::listFiles(StringList& files) {
    if (fileName_.length() != 0) {
        auto* path = new StringSB("world\\");
        path->appendText(fileName_.text());
        files.append(path);
    }
    for (const auto& wheel : wheels_) wheel->listFiles(files);
}

CWheelManager* CWheelManager::clone() const {
    auto* copy = new CWheelManager(vehicle_);
    copy->wheelContacts = wheelContacts;
    copy->contacts = contacts;
    copy->layout_ = layout_;
    copy->ratedMass_ = ratedMass_;
    copy->contactFlag = contactFlag;
    copy->pushBackFlag = pushBackFlag;
    copy->invertedFlag = invertedFlag;
    copy->crashFlag = crashFlag;
    copy->fileName_ = fileName_;
    for (const auto& wheel : wheels_) copy->addWheel(wheel->clone());
    copy->steeringTable_ = steeringTable_ ? steeringTable_->clone() : nullptr;
    copy->brakeTable_ = brakeTable_ ? brakeTable_->clone() : nullptr;
    copy->keyframeModel_ = keyframeModel_;
    copy->skidGain_ = skidGain_;
    copy->skidValue_ = skidValue_;
    if (skidParts_) copy->skidParts_.reset(skidParts_->clone());
    std::memcpy(copy->dynamicFriction_, dynamicFriction_, sizeof dynamicFriction_);
    std::memcpy(copy->rollingFriction_, rollingFriction_, sizeof rollingFriction_);
    std::memcpy(copy->staticFriction_, staticFriction_, sizeof staticFriction_);
    return copy;
}

void CWheelManager::copyFrictionDefaults() {
    for (const auto& wheel : wheels_) {
        for (int i = 0; i < kSurfaceCount; ++i) {
            if (!wheel->dynamicFriction[i].set) wheel->dynamicFriction[i] = dynamicFriction_[i];
            if (!wheel->rollingFriction[i].set) wheel->rollingFriction[i] = rollingFriction_[i];
            if (!wheel->staticFriction[i].set) wheel->staticFriction[i] = staticFriction_[i];
        }
    }
}

void CWheelManager::prepare() {
    // The springs are sized for the load shares about the vehicle's CG as it is now.
    if (carrier_) cg = carrier_->getCG();
    if (steeringTable_) steeringTable_->prepare();
    if (brakeTable_) brakeTable_->prepare();
    if (wave_.speed > 0.0f) wave_.meanPeriod = wave_.period = wave_.interval / wave_.speed;
    copyFrictionDefaults();
    int i = 0;
    for (const auto& wheel : wheels_) {
        wheel->index = ++i;
        wheel->prepare();
    }
    const int n = wheelDynamicCount();
    if (n == 3 && layout_ == kTailDragger)
        layoutTailDragger();
    else if (n == 3)
        layoutTricycle();
    else if (n == 4)
        layoutQuad();
    else if (n != 5)
        GTFO("This wheel count is not supported");
}

namespace {

void nameIfUnnamed(CWheel* wheel, const char* name) {
    if (wheel->name.length() == 0) wheel->name = name;
}

void invalidLocations() { GTFO("WheelManager: Invalid wheel locations"); }

}  // namespace

void CWheelManager::layoutTricycle() {
    CWheel* nose = wheelDynamics_[0];
    CWheel* left = nose;
    CWheel* right = nose;
    for (CWheel* w : wheelDynamics_) {
        if (w->mountPosition.z > nose->mountPosition.z) nose = w;
        if (w->mountPosition.x < left->mountPosition.x) left = w;
        if (w->mountPosition.x > right->mountPosition.x) right = w;
    }
    nameIfUnnamed(nose, "NoseWheel");
    nameIfUnnamed(left, "LeftWheel");
    nameIfUnnamed(right, "RightWheel");
    const double base = nose->mountPosition.z - right->mountPosition.z;
    if (!(base > 0.0)) return invalidLocations();
    nose->loadShare = static_cast<float>((cg.z - right->mountPosition.z) / base);
    left->loadShare = right->loadShare = static_cast<float>((nose->mountPosition.z - cg.z) / base * 0.5);
    nose->sizeSpring();
    right->sizeSpring();
    left->sizeSpring();
}

void CWheelManager::layoutTailDragger() {
    CWheel* tail = wheelDynamics_[0];
    CWheel* left = tail;
    CWheel* right = tail;
    for (CWheel* w : wheelDynamics_) {
        if (w->mountPosition.z < tail->mountPosition.z) tail = w;
        if (w->mountPosition.x < left->mountPosition.x) left = w;
        if (w->mountPosition.x > right->mountPosition.x) right = w;
    }
    nameIfUnnamed(tail, "TailWheel");
    nameIfUnnamed(left, "LeftWheel");
    nameIfUnnamed(right, "RightWheel");
    const double base = right->mountPosition.z - tail->mountPosition.z;
    if (!(base > 0.0)) return invalidLocations();
    tail->loadShare = static_cast<float>((right->mountPosition.z - cg.z) / base);
    left->loadShare = right->loadShare = static_cast<float>((cg.z - tail->mountPosition.z) / base * 0.5);
    tail->sizeSpring();
    right->sizeSpring();
    left->sizeSpring();
}

void CWheelManager::layoutQuad() {
    CWheel* rf = wheelDynamics_[0];
    CWheel* lf = rf;
    CWheel* rr = rf;
    CWheel* lr = rf;
    for (CWheel* w : wheelDynamics_) {
        const SVector& p = w->mountPosition;
        if (p.z >= rf->mountPosition.z && p.x >= rf->mountPosition.x) rf = w;
        if (p.z >= lf->mountPosition.z && p.x <= lf->mountPosition.x) lf = w;
        if (p.z <= rr->mountPosition.z && p.x >= rr->mountPosition.x) rr = w;
        if (p.z <= lr->mountPosition.z && p.x <= lr->mountPosition.x) lr = w;
    }
    nameIfUnnamed(rf, "RightFrontWheel");
    nameIfUnnamed(lf, "LeftFrontWheel");
    nameIfUnnamed(rr, "RightRearWheel");
    nameIfUnnamed(lr, "LeftRearWheel");
    const double base = lf->mountPosition.z - lr->mountPosition.z;
    if (!(base > 0.0)) return invalidLocations();
    rr->loadShare = lr->loadShare = static_cast<float>((lf->mountPosition.z - cg.z) / base * 0.5);
    rf->loadShare = lf->loadShare = static_cast<float>((cg.z - lr->mountPosition.z) / base * 0.5);
    lf->sizeSpring();
    rf->sizeSpring();
    lr->sizeSpring();
    rr->sizeSpring();
}

int CWheelManager::contactState() const {
    if (wheelContacts > 0) return wheelContacts == wheelDynamicCount() ? 2 : 3;
    return contacts > 0 ? 1 : 0;
}

void CWheelManager::ageBrake(CWheel& w) {
    if (w.parkingHold) return;
    if (w.brakeChannel == 0 || w.brakeMarker != 0) {
        const int steps = vehicle_ ? vehicle_->subStepCount() : 1;
        if (w.brakeMarker > steps)
            w.brakeMarker = 0;
        else if (w.brakeMarker > 0)
            ++w.brakeMarker;
        return;
    }
    float value = w.brake;
    rateLimit(0.0f, 1.0f, &value, static_cast<float>(step));
    w.brake = static_cast<float>(clampTo(value, 0.0, 1.0));
}

int CWheelManager::resolveContacts() {
    if (wheels_.empty()) return 0;
    savedForce = totalForce;
    savedMoment = totalMoment;
    for (CWheel* w : wheelDynamics_) {
        ageBrake(*w);
        if (w->brake > 0.0f) brakeActive_ = 1;
    }
    if (contactState() == 2) wave_.step(step);
    wheelContacts = contacts = 0;
    CWheel* deepest = nullptr;
    for (const auto& owned : wheels_) {
        CWheel* w = owned.get();
        if (!w->enabled) continue;
        bool touching = false;
        switch (w->dynamic) {
            case CWheel::kWheel:
            case CWheel::kFloat:
            case CWheel::kSki:
                touching = w->contactWheel();
                break;
            case CWheel::kBumper:
                touching = w->contactBumper();
                break;
            default:
                GTFO("Unknown Wheel Dynamic");
                return 0;
        }
        if (!touching) continue;
        ++contacts;
        if (!deepest || w->remaining > deepest->remaining) deepest = w;
        force = force + w->force;
        moment = moment + w->moment;
        if (w->dynamic != CWheel::kBumper) ++wheelContacts;
    }
    if (layout_ == kSkids) {
        const float target = static_cast<float>(clampTo(skidGain_ * moment.z, -1.0, 1.0));
        lagFilter(target, 3.0f, &skidValue_, static_cast<float>(step));
    }
    if (!contacts) return 0;
    const int bits =
        deepest->dynamic == CWheel::kBumper ? deepest->deepestBumperResponse() : deepest->deepestResponse();
    if ((bits & 1) && vehicle_) vehicle_->raise(deepest->remaining);
    if (bits & 2) {
        pushBackFlag = 1;
        worldVelocity = worldVelocity - deepest->intoGround;
    }
    for (double* c : {&force.x, &force.y, &force.z, &moment.x, &moment.y, &moment.z})
        if (std::fabs(*c) <= 0.0001) *c = 0.0;
    if (wheelContacts == wheelDynamicCount() && bodyVelocity.length() < holdSpeed_ && step > 0.0) {
        const SVector holdForce = bodyVelocity * (-(weight / kGravityFt / step)) - savedForce;
        const SVector holdMoment =
            SVector(inertia.x * angularVelocity.x, inertia.y * angularVelocity.y, inertia.z * angularVelocity.z) *
                (-1.0 / step) -
            savedMoment;
        auto limit = [](double& summed, double hold) {
            if ((hold > 0.0 && summed > hold) || (hold < 0.0 && summed < hold)) summed = hold;
        };
        limit(force.x, holdForce.x);
        limit(force.z, holdForce.z);
        limit(moment.y, holdMoment.y);
        // Wheels locked by the parking brake do not roll: the tyres' grip holds the vehicle
        // still against whatever pushes it (the engine at full power too), up to that grip.
        // The brake's own force fades to nothing at rest, so without this it creeps.
        const double grip = parkingGrip();
        const double wanted = std::hypot(holdForce.x, holdForce.z);
        if (grip > 0.0 && wanted > 0.0) {
            const double share = std::min(1.0, grip / wanted);
            force.x = holdForce.x * share;
            force.z = holdForce.z * share;
            if (share >= 1.0) moment.y = holdMoment.y;
        }
    }
    return 1;
}

double CWheelManager::parkingGrip() const {
    const int s = surface_ >= 0 && surface_ < kSurfaceCount ? surface_ : 0;
    double grip = 0.0;
    for (const CWheel* w : wheelDynamics_) {
        if (!w->enabled || !w->parkingHold || w->brakeChannel == 0 || w->contactCount <= 0 || w->isBlown()) continue;
        grip += static_cast<double>(w->staticFriction[s].value) * w->strutVector.length() * w->brakeFactor;
    }
    return grip;
}

int CWheelManager::computeForces() {
    if (wheels_.empty()) return 0;
    contactFlag = pushBackFlag = invertedFlag = 0;
    force = moment = SVector();
    if (resolveContacts()) contactFlag = 1;
    SVector dragForce, dragMoment, sumForce, sumMoment;
    bool drag = false;
    for (CWheel* w : wheelDynamics_) {
        if (w->gearDrag(dragForce, dragMoment)) {
            drag = true;
            sumForce = sumForce + dragForce;
            sumMoment = sumMoment + dragMoment;
        }
    }
    if (drag) {
        contactFlag = 1;
        force = force + sumForce;
        moment = moment + sumMoment;
    }
    if (contactFlag) {
        totalForce = totalForce + force;
        totalMoment = totalMoment + moment;
    }
    if (settleTimer_ > 0.0f) {
        crashFlag = 0;
        settleTimer_ -= static_cast<float>(step);
        if (settleTimer_ < 0.0f) settleTimer_ = 0.0f;
    }
    return contactFlag;
}

void CWheelManager::animate(double dt) {
    if (layout_ == kSkids && skidParts_) skidParts_->setKeyValue((skidValue_ + 1.0f) * 0.5f);
    for (const auto& wheel : wheels_) wheel->animateWheel(dt);
    if (!debugOutput_) return;
    for (const auto& wheel : wheels_) wheel->writeDebugFile(wheelDebugTime);
    wheelDebugTime += dt;
}

void CWheelManager::stopSounds() {
    for (const auto& wheel : wheels_) wheel->stopSounds();
}

void CWheelManager::bindModel(CModelManager* model) {
    keyframeModel_ = dynamic_cast<CKeyframeModelManager*>(model);
    if (skidParts_) skidParts_->setModelManager(keyframeModel_);
    for (const auto& wheel : wheels_) wheel->bindModel(keyframeModel_);
}

void CWheelManager::postStep(double dt) {
    animate(dt);
    if (carrier_) checkObstacle(dt, carrier_->position(), carrier_->velocityWorld());
}

bool CWheelManager::checkObstacle(double dt, const SPosition& position, const SVector& velocity) {
    SVector path = velocity * dt;
    const double length = path.length();
    // Standing still there is no path to meet anything along.
    if (!vehicle_ || !(length > 0.0)) return false;
    if (length < 1.0) path = path * (1.0 / length);
    SPosition end;
    copyPosition(end, position);
    end = addVector(end, path);
    if (!vehicle_->obstacleOn(position, end)) return false;
    crash();
    return true;
}

void CWheelManager::crash() {
    postFlightEvent(translateText("Crashed"), 2, carrier_, makeTag("fatl"), 5);
    if (carrier_) carrier_->freeze();
}

void CWheelManager::resumeSounds() {
    for (const auto& wheel : wheels_) wheel->resumeSounds();
}

void CWheelManager::debugPrint(CDebugTextTarget& target, int i) {
    if (i > 0) {
        if (CWheel* wheel = getWheel(i)) wheel->debugLines(target);
        return;
    }
    debugPrintVector(target, force, "F %6.0f %6.0f %6.0f");
    debugPrintVector(target, moment, "M %6.0f %6.0f %6.0f");
    debugPrintVector(target, totalForce, "tF %6.0f %6.0f %6.0f");
    debugPrintVector(target, totalMoment, "tM %6.0f %6.0f %6.0f");
    debugPrintVector(target, bodyVelocity, "bGS %6.0f %6.0f %6.0f");
}

void CWheelManager::setSurface(int i) {
    if (i >= 0 && i < kSurfaceCount)
        surface_ = i;
    else if (surface_ < 0)
        surface_ = 0;
}

void CWheelManager::setSurfaceCondition(int c) {
    static const float kFactors[] = {1.0f, 0.95f, 0.9f, 0.8f, 0.5f, 0.1f};
    const float factor = c >= 1 && c <= 5 ? kFactors[c] : 1.0f;
    for (CWheel* w : wheelDynamics_) w->condition = factor;
}

double CWheelManager::steerFrictionFactor() const {
    const int s = surface_ >= 0 && surface_ < kSurfaceCount ? surface_ : 0;
    for (const CWheel* w : wheelDynamics_) {
        if (w->steerMode == 0) continue;
        double friction = w->dynamicFriction[s].value;
        if (!ignoreSlickness) friction *= w->condition;
        return friction * w->lateralSlope * w->loadShare * w->maxSteer;
    }
    return 0.0;
}

bool CWheelManager::isAnyRetractable() const {
    for (const auto& w : wheels_)
        if (w->transitTime > 0.0f) return true;
    return false;
}

bool CWheelManager::isCompatibleWith(int i) const {
    if (i < 0) i = surface_;
    if (i < 0 || i >= kSurfaceCount) return true;
    for (CWheel* w : wheelDynamics_)
        if (!w->compatibility[i].compatible) return false;
    return true;
}

bool CWheelManager::isAnyWorn() const {
    for (const auto& w : wheels_)
        for (const CDamageData& d : w->damage)
            if (d.isWornOut()) return true;
    return false;
}

void CWheelManager::repairAll() {
    for (const auto& w : wheels_) w->repair();
    if (contacts > 0 && !isGearExtended()) setAllExtended();
    settleTimer_ = 2.0f;
}

double CWheelManager::totalDamage() const {
    double sum = 0.0;
    for (CWheel* w : wheelDynamics_)
        for (int i = 0; i < CWheel::kDamageCount; ++i)
            if (w->damage[i].enabled && hasLife(w->damage[i])) sum += w->damageLevel(static_cast<CWheel::Damage>(i));
    return sum;
}

void CWheelManager::setAllRetracted() {
    for (const auto& w : wheels_) {
        w->gearState = CWheel::kRetracted;
        w->gearPosition = 0.0f;
    }
}

void CWheelManager::setAllExtended() {
    for (const auto& w : wheels_) {
        w->gearState = CWheel::kExtended;
        w->gearPosition = w->transitTime;
    }
}

void CWheelManager::setSteering(double x) {
    for (CWheel* w : wheelDynamics_) w->steering = w->steerMode != 0 ? static_cast<float>(x) : 0.0f;
}

void CWheelManager::noteBrakeActive() {
    for (CWheel* w : wheelDynamics_)
        if (w->brake > 0.0f) brakeActive_ = 1;
}

void CWheelManager::setBrakes(double value, int channel) {
    for (CWheel* w : wheelDynamics_) {
        if (w->brakeChannel == 0 || (channel != 0 && channel != w->brakeChannel)) continue;
        w->brake = static_cast<float>(value);
        w->brakeMarker = value != 0.0 ? -1 : 0;
    }
    noteBrakeActive();
}

void CWheelManager::rateBrakes(int channel) {
    for (CWheel* w : wheelDynamics_) {
        if (w->brakeChannel == 0 || (channel != 0 && channel != w->brakeChannel) || w->parkingHold) continue;
        float value = w->brake;
        rateLimit(1.0f, 0.3333f, &value, static_cast<float>(step));
        w->brake = static_cast<float>(clampTo(value, 0.0, 1.0));
        w->brakeMarker = 1;
    }
    noteBrakeActive();
}

void CWheelManager::setParkingBrake(int on, int channel) {
    for (CWheel* w : wheelDynamics_) {
        if (w->brakeChannel == 0 || (channel != 0 && channel != w->brakeChannel)) continue;
        w->parkingHold = on;
        w->brake = on ? 1.0f : 0.0f;
    }
    noteBrakeActive();
}

void CWheelManager::toggleParkingBrake() {
    for (CWheel* w : wheelDynamics_) {
        if (w->brakeChannel == 0) continue;
        w->parkingHold = w->parkingHold ? 0 : 1;
        w->brake = w->parkingHold ? 1.0f : 0.0f;
    }
    noteBrakeActive();
}

bool CWheelManager::isParkingBrakeSet() const {
    for (CWheel* w : wheelDynamics_)
        if (w->parkingHold) return true;
    return false;
}

bool CWheelManager::isAnyBrakeApplied() const {
    for (CWheel* w : wheelDynamics_)
        if (w->brake != 0.0f) return true;
    return false;
}

int CWheelManager::takeBrakeActive() {
    const int active = brakeActive_;
    brakeActive_ = 0;
    return active;
}

void CWheelManager::retractGear() {
    for (CWheel* w : wheelDynamics_)
        if (w->gearState != CWheel::kRetracted) w->gearState = CWheel::kRetracting;
}

void CWheelManager::extendGear() {
    for (CWheel* w : wheelDynamics_)
        if (w->gearState != CWheel::kExtended) w->gearState = CWheel::kExtending;
}

bool CWheelManager::isGearRetracted() const {
    for (CWheel* w : wheelDynamics_)
        if (w->gearState != CWheel::kRetracted) return false;
    return true;
}

std::int32_t CWheelManager::legState(std::int32_t leg) const {
    const CWheel* wheel = getWheel(leg);
    return wheel ? wheel->gearState : 0;
}

bool CWheelManager::isGearExtended() const {
    for (CWheel* w : wheelDynamics_)
        if (w->gearState != CWheel::kExtended) return false;
    return true;
}

bool CWheelManager::isGearInTransit() const {
    for (CWheel* w : wheelDynamics_)
        if (w->gearState != CWheel::kRetracted && w->gearState != CWheel::kExtended) return true;
    return false;
}

double CWheelManager::steeringGain(double feetPerSecond) const {
    return steeringTable_ ? steeringTable_->lookup(feetPerSecond * kKnotsPerFps) : 1.0;
}

double CWheelManager::brakeGain(double feetPerSecond) const {
    return brakeTable_ ? brakeTable_->lookup(feetPerSecond * kKnotsPerFps) : 1.0;
}

// ---- the wheel subsystem ----

int CWheelSubsystem::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) == makeTag("wNum")) {
        stream.readInt(wheelNumber_);
        return kHandled;
    }
    return CDependent::handleTag(tagText, stream);
}

void CWheelSubsystem::connect() { manager_ = dynamic_cast<CWheelManager*>(vehicleLink().wheelManager(owner_)); }

CWheelSubsystem* CWheelSubsystem::clone() const {
    auto* copy = new CWheelSubsystem;
    static_cast<CDependent&>(*copy) = *this;
    copy->manager_ = manager_;
    copy->wheelNumber_ = wheelNumber_;
    return copy;
}

int CWheelSubsystem::receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) {
    if ((id != kMessageGetData && id != kMessageSetData) || message.group != unitId_)
        return CDependent::receiveMessage(id, group, message);
    const bool set = id == kMessageSetData;
    CWheel* w = manager_ ? manager_->getWheel(wheelNumber_) : nullptr;
    std::int32_t answer = 0;
    switch (static_cast<std::uint32_t>(message.addressPart(kAddressDataTag))) {
        case makeTag("_dn_"):
            if (w && set && w->gearState != CWheel::kExtended) w->gearState = CWheel::kExtending;
            answer = w && w->gearState == CWheel::kExtended;
            break;
        case makeTag("_up_"):
            if (w && set && w->gearState != CWheel::kRetracted) w->gearState = CWheel::kRetracting;
            answer = w && w->gearState == CWheel::kRetracted;
            break;
        case makeTag("_is_"):
            answer = w && w->transitTime > 0.0f;
            break;
        case makeTag("xsit"):
            if (w && set) {
                if (w->gearState == CWheel::kRetracted)
                    w->gearState = CWheel::kExtending;
                else if (w->gearState == CWheel::kExtended)
                    w->gearState = CWheel::kRetracting;
            }
            answer = w && w->gearState != CWheel::kRetracted && w->gearState != CWheel::kExtended;
            break;
        case makeTag("fail"):
            if (w && set) w->failed = message.intValue() != 0;
            answer = w ? w->failed : 0;
            break;
        case makeTag("nabl"):
            if (w && set) w->enabled = message.intValue() != 0;
            answer = w ? w->enabled : 0;
            break;
        case makeTag("wNum"):
            if (set) wheelNumber_ = message.intValue();
            answer = wheelNumber_;
            break;
        default:
            return CDependent::receiveMessage(id, group, message);
    }
    message.replyInt(this, answer);
    return 1;
}
