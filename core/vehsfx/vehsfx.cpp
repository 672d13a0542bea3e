/*
 * Plays a vehicle's contact, ground roll, wave and rain sounds and holds the sound names read from
 * its description. Reading fills the name pairs through handleTag, and afterRead then completes
 * them, so that picking a name for the exterior view finds one. Each update takes the vehicle's
 * state, runs a pending trigger, sounds changes of ground contact and keeps the loops going
 * through stored voice handles, where 0 means no voice. A key table under a mutex leads a stop
 * callback on another thread back to its set.
 */
#include "core/vehsfx/vehsfx.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "core/base/podset.h"
#include "core/base/stream.h"
#include "platform/random.h"

namespace {

// Stop callbacks run on the mixer thread and carry 32 bits of user data: sets are found by key.
std::mutex gSfxKeyMutex;
// The pointers are not owned: a set enters the table in its constructor and leaves it in its
// destructor, so a later lookup of its key gives null.
std::unordered_map<std::uint32_t, CVehicleSfx*> gSfxByKey;
std::uint32_t gNextSfxKey = 1;

std::uint32_t registerSfxKey(CVehicleSfx* set) {
    std::lock_guard<std::mutex> hold(gSfxKeyMutex);
    std::uint32_t key = gNextSfxKey++;
    // Key 0 stands for "no set" in soundEndCallback, so it is skipped when the counter wraps:
    // after 0xFFFFFFFF the next call draws 0, draws again and returns 1.
    if (key == 0) key = gNextSfxKey++;
    gSfxByKey[key] = set;
    return key;
}

void forgetSfxKey(std::uint32_t key) {
    std::lock_guard<std::mutex> hold(gSfxKeyMutex);
    gSfxByKey.erase(key);
}

constexpr int kSurfaceWater = 8;
constexpr int kPrecipitationRain = 0x2000;

}  // namespace

CVehicleSfx* vehicleSfxForKey(std::uint32_t key) {
    std::lock_guard<std::mutex> hold(gSfxKeyMutex);
    auto it = gSfxByKey.find(key);
    return it == gSfxByKey.end() ? nullptr : it->second;
}

// Hands over through queueTrigger, which the base leaves empty, so a set takes part only by
// overriding it. A key whose set is gone is ignored.
void soundEndCallback(std::uint32_t sender, std::uint32_t userData, std::uint32_t group) {
    if (userData == 0) return;
    if (CVehicleSfx* set = vehicleSfxForKey(userData)) set->queueTrigger(sender, group);
}

void readSfxNamePair(CStream& stream, SfxNamePair& pair) {
    StringSB text;
    stream.readString(text);
    pair.interior = text.text();
    text = "";
    stream.readString(text);
    pair.exterior = text.text();
}

// With a count of 5 and a capacity of 3, pairs 0 to 2 are stored, pairs 3 and 4 go into a scratch
// pair so that the stream stands at the next tag, and 3 is returned. A negative count reads as 0.
// When given, second receives a copy of each stored pair.
int readSfxNamePairs(CStream& stream, SfxNamePair* pairs, int capacity, SfxNamePair* second) {
    std::int32_t n = 0;
    stream.readInt(n);
    if (n < 0) n = 0;
    SfxNamePair dropped;
    for (std::int32_t i = 0; i < n; ++i) {
        // A count far beyond the file must not keep reading an ended stream.
        if (i >= capacity && stream.atEnd()) break;
        SfxNamePair& into = i < capacity ? pairs[i] : dropped;
        readSfxNamePair(stream, into);
        if (second && i < capacity) second[i] = into;
    }
    return std::min<std::int32_t>(n, capacity);
}

CVehicleSfx::CVehicleSfx(CSfxVehicle& vehicle) : vehicle_(vehicle), callbackKey_(registerSfxKey(this)) {}

// The key goes first, so a stop callback raised while the voices below are stopped no longer finds
// this half-destroyed set.
CVehicleSfx::~CVehicleSfx() {
    forgetSfxKey(callbackKey_);
    stopVoice(groundRollVoice_);
    stopVoice(rainVoice_);
    stopVoice(waterVoice_);
}

// Each case must read exactly what its tag carries, or the next tag is read from the wrong place.
// Tags not known here go to the base class.
int CVehicleSfx::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("bend"):
            stream.readFloat(pitchLow_);
            stream.readFloat(pitchHigh_);
            return kHandled;
        case makeTag("brak"):
            readSfxNamePair(stream, brake_);
            return kHandled;
        // This tag carries no data: it only sets the bit without which activate preloads nothing.
        case makeTag("cach"):
            flags_ |= 1;
            return kHandled;
        case makeTag("enis"):
            readSfxNamePair(stream, engineSpoolDown_);
            return kHandled;
        case makeTag("ensi"):
            readSfxNamePair(stream, engineRunning_);
            return kHandled;
        case makeTag("ensp"):
            readSfxNamePair(stream, engineStop_);
            return kHandled;
        case makeTag("enst"):
            readSfxNamePair(stream, engineStart_);
            return kHandled;
        case makeTag("grnd"):
            readSfxNamePair(stream, groundRoll_);
            return kHandled;
        case makeTag("tire"):
            tireCount_ = readSfxNamePairs(stream, tires_, kMaxTires);
            return kHandled;
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

// Ground roll is left out because update plays only its interior name. For the other pairs a
// missing exterior name would leave the exterior view with an empty one.
void CVehicleSfx::afterRead() {
    for (SfxNamePair* pair : {&engineRunning_, &engineSpoolDown_, &engineStart_, &engineStop_, &brake_}) pair->complete();
    for (int i = 0; i < tireCount_; ++i) tires_[i].complete();
}

// Returns the new voice's handle, or 0 when nothing plays, as for an empty tire list or a tag
// without a case here.
std::uint32_t CVehicleSfx::playEffect(std::uint32_t tag, const SPosition& at, int) {
    CSfxSound& sound = sfxSound();
    std::uint32_t handle = 0;
    switch (tag) {
        case makeTag("tire"): {
            if (tireCount_ <= 0) return 0;
            const int r = platform::nextRandom();
            const int index = static_cast<int>(r / 32767.0 * (tireCount_ - 1));
            handle = sound.playCategorySoundAt(tires_[index].pick(viewIndex_).c_str(), at, vehicle_.soundObject(), 2, 1);
            break;
        }
        case makeTag("watr"):
            handle = sound.playCategorySoundAt("water.wav", at, vehicle_.soundObject(), 2, 1);
            break;
        case makeTag("wave"):
            // The handle is kept so that update can restart or stop the waves; the "watr" splash
            // above is not kept and plays out by itself.
            waterVoice_ = handle = sound.playCategorySoundAt("waves.wav", at, vehicle_.soundObject(), 4, 1);
            break;
        default:
            return 0;
    }
    if (handle && viewIndex_ == 0) sound.addSoundFlags(handle, 31);
    return handle;
}

std::uint32_t CVehicleSfx::playVehicleEffect(std::uint32_t tag, int variant) {
    return playEffect(tag, vehicle_.position(), variant);
}

// Takes the handle by reference and zeroes it, so a second call does nothing and no stale handle
// stays behind.
void CVehicleSfx::stopVoice(std::uint32_t& handle) {
    if (handle) sfxSound().stopSound(handle);
    handle = 0;
}

// The contact state is kept, so an update after this can start the loops again without a new
// touchdown.
void CVehicleSfx::silence() {
    stopVoice(groundRollVoice_);
    stopVoice(rainVoice_);
    stopVoice(waterVoice_);
}

void CVehicleSfx::storeTrigger(std::uint32_t code) { tagToString(code, pendingTrigger_); }
// Copies five bytes to include the terminator. The text "NONE" marks the slot as empty, so it
// can't serve as a trigger itself.
void CVehicleSfx::clearTrigger() { std::memcpy(pendingTrigger_, "NONE", 5); }
// An override has to empty or refill the slot too, since update runs whatever it holds on every
// call.
void CVehicleSfx::runTrigger(std::uint32_t) { clearTrigger(); }

void CVehicleSfx::update() {
    CSfxSound& sound = sfxSound();
    const SPosition at = vehicle_.position();
    const SVector velocity = vehicle_.velocity();
    const double speed = vehicle_.speed();
    const int state = vehicle_.groundContactState();
    const bool current = vehicle_.isCurrentObject();
    // Only the current object refreshes the divisor; other vehicles keep their last value.
    if (current) volumeDivisor_ = (vehicle_.atcVolumeControl() && vehicle_.radioSpeechActive()) ? 2 : 1;
    if (std::strcmp(pendingTrigger_, "NONE") != 0) runTrigger(makeTag(pendingTrigger_));

    // Contact sounds hang on a change of state, so a state held over many frames sounds once.
    if (state != contactState_) {
        if (state == 0) stopVoice(waterVoice_);
        if (contactState_ == 0 || contactState_ == 1) {
            if (vehicle_.surfaceType() == kSurfaceWater) {
                playVehicleEffect(makeTag("watr"), 0);
            } else {
                std::uint32_t effect = makeTag("tire");
                if (vehicle_.isAirVehicle()) {
                    const double n = vehicle_.touchdownLoadFactor();
                    // A load of 4.2 against limits of 3.8 and -1.5 turns the effect into "crsh",
                    // for which the base playEffect has no sound.
                    if (n > vehicle_.positiveLoadLimit() || n < vehicle_.negativeLoadLimit()) effect = makeTag("crsh");
                }
                playVehicleEffect(effect, 0);
            }
        } else if (contactState_ == 3 && state == 2) {
            playVehicleEffect(makeTag("tire"), 0);
        }
        // Stored only now, because the branches above compare the old state with the new one; the
        // loops below use the new one.
        contactState_ = state;
    }

    if (contactState_ != 0 && current) {
        if (vehicle_.surfaceType() != kSurfaceWater) {
            if (viewIndex_ == 0) {
                // A roll that has ended is started again here, which keeps it sounding for as long
                // as the wheels roll.
                if (!groundRollVoice_ || !sound.isSoundPlaying(groundRollVoice_)) {
                    groundRollVoice_ =
                        sound.playCategorySoundAt(groundRoll_.interior.c_str(), at, vehicle_.soundObject(), 2, 1);
                    if (groundRollVoice_) sound.addSoundFlags(groundRollVoice_, 31);
                }
                if (groundRollVoice_) {
                    sound.setSoundLocation(groundRollVoice_, at);
                    sound.setSoundVelocity(groundRollVoice_, velocity);
                    // Volume grows with speed up to 100: a speed of 50 gives 0.5, or 0.25 while
                    // the divisor is 2.
                    sound.setSoundVolume(groundRollVoice_,
                                         static_cast<float>(std::min(speed, 100.0) * 0.01 / volumeDivisor_));
                }
            }
            stopVoice(waterVoice_);
        } else if (!waterVoice_ || !sound.isSoundPlaying(waterVoice_)) {
            playVehicleEffect(makeTag("wave"), 0);
        }
    } else if (groundRollVoice_) {
        stopVoice(groundRollVoice_);
    }

    if (!current) return;
    const bool precipitation = vehicle_.precipitationAtEye();
    const bool environment = sound.isEnvironmentSoundEnabled();
    if (rainVoice_ && (!precipitation || !environment)) stopVoice(rainVoice_);
    if ((!rainVoice_ || !sound.isSoundPlaying(rainVoice_)) && precipitation && environment) {
        // Drops the handle of an ended voice, so that precipitation other than rain leaves 0 and
        // the block below is skipped.
        rainVoice_ = 0;
        if (vehicle_.precipitationKind() == kPrecipitationRain) {
            const int intensity = vehicle_.precipitationIntensity();
            // Intensities other than 4 and 8 take the light loop. The choice is made only when a
            // voice starts, so a later change of intensity waits until that voice ends.
            const char* interior = intensity == 4 ? "i-med-rn.wav" : intensity == 8 ? "i-hvy-rn.wav" : "i-lit-rn.wav";
            const char* exterior = intensity == 4 ? "e-med-rn.wav" : intensity == 8 ? "e-hvy-rn.wav" : "e-lit-rn.wav";
            rainVoice_ = sound.playCategorySoundAt(viewIndex_ == 1 ? exterior : interior, at, vehicle_.soundObject(), 4,
                                                   viewIndex_);
        }
    }
    if (rainVoice_) {
        // Runs from 0 at rest to 1 at a speed of 200. At 100 it is 0.5, which gives volume 1.0
        // with divisor 1 and pitch 1.5.
        const double s = std::min(speed, 200.0) * 0.005;
        sound.lock();
        sound.setSoundVolume(rainVoice_, static_cast<float>((s + 0.5) / volumeDivisor_));
        sound.setSoundPitchSmooth(rainVoice_, static_cast<float>(s + 1.0));
        sound.setSoundLocation(rainVoice_, at);
        sound.setSoundVelocity(rainVoice_, velocity);
        sound.addSoundFlags(rainVoice_, 31);
        sound.unlock();
    }
}

void CVehicleSfx::preloadName(const std::string& name) {
    if (!name.empty()) sfxSound().preloadSound(name.c_str());
}

// Does nothing unless the description had the "cach" tag. Names left empty by missing tags are
// skipped in preloadName.
void CVehicleSfx::activate() {
    if (!(flags_ & 1)) return;
    for (const SfxNamePair* pair : {&engineRunning_, &engineSpoolDown_, &engineStart_, &engineStop_, &groundRoll_}) {
        preloadName(pair->interior);
        preloadName(pair->exterior);
    }
    for (int i = 0; i < tireCount_; ++i) {
        preloadName(tires_[i].interior);
        preloadName(tires_[i].exterior);
    }
    preloadName(brake_.interior);
    preloadName(brake_.exterior);
}

void CVehicleSfx::addSoundFileNames(StringList& list, const std::string& name) {
    if (!name.empty()) findSoundFile(name.c_str(), list);
}

// Lists names as they stand after afterRead, so a pair whose exterior was filled from its interior
// adds the same name twice.
void CVehicleSfx::listFiles(StringList& list) {
    for (const SfxNamePair* pair : {&engineRunning_, &engineSpoolDown_, &engineStart_, &engineStop_, &groundRoll_}) {
        addSoundFileNames(list, pair->interior);
        addSoundFileNames(list, pair->exterior);
    }
    for (int i = 0; i < tireCount_; ++i) {
        addSoundFileNames(list, tires_[i].interior);
        addSoundFileNames(list, tires_[i].exterior);
    }
    addSoundFileNames(list, brake_.interior);
    addSoundFileNames(list, brake_.exterior);
}
