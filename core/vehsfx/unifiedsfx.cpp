/*
 * Plays the sounds of engines described by data: each entry turns its engine's status and speed
 * into a sound state, and a change of state replaces the voice of its engine channel and then of
 * its propeller channel. An update first computes pitch and volume, then handles a state change,
 * then adjusts the playing voice or starts a missing one. A start sound sets a one-shot flag that
 * holds back state changes until its stop callback clears it. The callback finds the entry through
 * a token table with its own mutex, while voice handles are exchanged under the sound engine's
 * lock. Entries must be bound to the vehicle before updates have any effect.
 */
#include "core/vehsfx/unifiedsfx.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "core/base/stream.h"
#include "core/vehsfx/createsfx.h"
#include "core/vehsfx/jetsfx.h"
#include "core/vehsfx/turbopropsfx.h"
#include "support/stringsb.h"
#include "support/tag.h"

namespace {

constexpr int kEngineSfxCategory = 1;
// The group tells the stop callback which channel of the entry a voice belongs to, so the two
// values must differ.
constexpr std::uint32_t kEngineSfxGroup = makeTag("engn");
constexpr std::uint32_t kPropSfxGroup = makeTag("prop");

// Voice user data is 32 bits wide: entries are found again by a token.
struct EngineSfxTokens {
    std::mutex mutex;
    std::unordered_map<std::uint32_t, CEngineSfx*> entries;
    std::uint32_t next = 0;
};

EngineSfxTokens& engineSfxTokens() {
    // Allocated once and never deleted, so the table and its mutex still exist when entries or
    // callbacks use them during program exit.
    static auto* tokens = new EngineSfxTokens;
    return *tokens;
}

std::uint32_t registerEngineSfx(CEngineSfx* entry) {
    EngineSfxTokens& t = engineSfxTokens();
    std::lock_guard<std::mutex> guard(t.mutex);
    // Skips 0 and, once the counter has wrapped around, tokens that are still held by living
    // entries.
    do {
        ++t.next;
    } while (t.next == 0 || t.entries.count(t.next));
    t.entries[t.next] = entry;
    return t.next;
}

void forgetEngineSfx(std::uint32_t token) {
    EngineSfxTokens& t = engineSfxTokens();
    std::lock_guard<std::mutex> guard(t.mutex);
    t.entries.erase(token);
}

bool engineSfxSoundsOn() { return sfxSound().isEngineSoundEnabled(); }

// Reads a name pair; a missing exterior name stays empty, so that sound is silent outside.
void readEngineSfxNames(CStream& stream, std::string (&pair)[2]) {
    for (std::string& name : pair) {
        StringSB text;
        stream.readString(text);
        name = text.text();
    }
}

// A pitch range keeps its old ends when the description gives non-finite ones.
void readEngineSfxRange(CStream& stream, float& low, float& high) {
    // The locals begin as the old ends and each end is judged alone: "nan" and "inf" leave the
    // default range 1 to 2 as it was.
    float a = low, b = high;
    stream.readFloat(a);
    stream.readFloat(b);
    if (std::isfinite(a)) low = a;
    if (std::isfinite(b)) high = b;
}

// 60 % to 100 % over the pitch range; a range that is empty or inverted counts as its low end.
float engineSfxVolume(float pitch, float low, float high, int view, float current) {
    if (view != 0 && view != 1) return current;
    // Written as a negation so that a NaN pitch also ends here.
    if (!(pitch > 0.0f)) return 0.6f;
    const float r = high - low;
    float c = 0.0f;
    if (r > 0.0f) c = r <= 1.0f ? (pitch - low) / r : std::min(pitch - low, 1.0f);
    return (40.0f * c + 60.0f) * 0.01f;
}

}  // namespace

CEngineSfx::CEngineSfx(CSfxVehicle& vehicle) : vehicle_(vehicle), token_(registerEngineSfx(this)) {}

// Silencing comes first, while the token still resolves. After the token is erased, a late
// callback finds no entry and returns.
CEngineSfx::~CEngineSfx() {
    silence();
    forgetEngineSfx(token_);
}

int CEngineSfx::handleTag(const char* tagText, CStream& stream) {
    // Both tables follow the order of the Sound enum, because the index of the matching tag is
    // also the index into the names.
    static constexpr const char* kEngineTags[kSounds] = {"strt", "idle", "fly_", "stop", "rmpu", "rmpd"};
    static constexpr const char* kPropTags[kSounds] = {"pstr", "pidl", "pfly", "psto", "prmu", "prmd"};
    const std::uint32_t tag = makeTag(tagText);
    for (int s = 0; s < kSounds; ++s) {
        if (tag == makeTag(kEngineTags[s])) {
            readEngineSfxNames(stream, engineSounds.names[s]);
            return kHandled;
        }
        if (tag == makeTag(kPropTags[s])) {
            readEngineSfxNames(stream, propSounds.names[s]);
            // Ramps come after the four state sounds in the enum; a ramp alone does not switch the
            // propeller channel on.
            if (s < kRampUp) hasPropSounds = 1;
            return kHandled;
        }
    }
    switch (tag) {
        case makeTag("enum"): {
            std::int32_t n = engineNumber_;
            stream.readInt(n);
            engineNumber_ = n;
            return kHandled;
        }
        case makeTag("bend"):
            readEngineSfxRange(stream, engineSounds.low, engineSounds.high);
            return kHandled;
        case makeTag("pben"):
            readEngineSfxRange(stream, propSounds.low, propSounds.high);
            return kHandled;
        case makeTag("frqt"): {
            float v = flightThreshold_;
            stream.readFloat(v);
            if (std::isfinite(v)) flightThreshold_ = v;
            return kHandled;
        }
        default:
            return CStreamableObject::handleTag(tagText, stream);
    }
}

int CEngineSfx::soundState() const {
    if (!engine_) return kEngineSfxOff;
    switch (const int state = engine_->getStatus()) {
        case kSfxEngineOff:
            return kEngineSfxOff;
        case kSfxEngineRunning: {
            float ratio = 0.0f;
            return engine_->soundSpeedRatio(ratio) && ratio > flightThreshold_ ? kEngineSfxFlight : kEngineSfxIdle;
        }
        case kSfxEngineStopping:
            return kEngineSfxStop;
        case kSfxEngineStarting:
        case kSfxEngineMotoring:
            return kEngineSfxStart;
        default:
            return state;
    }
}

void CEngineSfx::updatePitchAndVolume(int view) {
    if (!engine_) return;
    float v = 0.0f;
    if (engine_->soundSpeedRatio(v) && v < 0.0f) v = 0.0f;
    if (!std::isfinite(v)) v = 0.0f;
    // A ratio of 0.4 over the range 1 to 2 gives pitch 1.4. The volumes below are derived from the
    // pitch, so they must come after it.
    engineSounds.pitch = engineSounds.low + (engineSounds.high - engineSounds.low) * v;
    if (hasPropSounds) {
        float w = 0.0f;
        if (engine_->propSpeedRatio(w) && w < 0.0f) w = 0.0f;
        if (!std::isfinite(w)) w = 0.0f;
        propSounds.pitch = propSounds.low + (propSounds.high - propSounds.low) * w;
    }
    engineSounds.volume = engineSfxVolume(engineSounds.pitch, engineSounds.low, engineSounds.high, view,
                                          engineSounds.volume);
    if (hasPropSounds)
        propSounds.volume =
            engineSfxVolume(propSounds.pitch, propSounds.low, propSounds.high, view, propSounds.volume);
}

// Takes both values in one locked section, so that update decides on a matching pair of handle and
// flag.
void CEngineSfx::readVoice(const Channel& channel, std::uint32_t& voice, std::uint8_t& oneShot) const {
    CSfxSound& sounds = sfxSound();
    sounds.lock();
    voice = channel.voice;
    oneShot = channel.oneShot;
    sounds.unlock();
}

void CEngineSfx::stopVoice(Channel& channel) {
    CSfxSound& sounds = sfxSound();
    sounds.lock();
    const std::uint32_t voice = channel.voice;
    // Cleared before the stop, so that a stop callback finds no voice here and doesn't stop the
    // same one again.
    channel.voice = 0;
    if (voice) sounds.stopSound(voice);
    sounds.unlock();
}

// Leaves each channel's last state alone. An update after this finds no voice and starts the
// current state's sound again, unless the engine is off or engine sounds are disabled.
void CEngineSfx::silence() {
    stopVoice(engineSounds);
    stopVoice(propSounds);
}

void CEngineSfx::update(int view, float volumeDivisor) {
    if (!engine_) return;
    CSfxSound* sounds = &sfxSound();
    worldPosition_ = vehicle_.positionOfBodyPoint(engine_->bodyPosition());
    velocity_ = vehicle_.velocity();
    // Must precede the state change below, which starts new voices with this pitch and volume.
    updatePitchAndVolume(view);
    const int state = soundState();
    const float step = static_cast<float>(vehicle_.frameStep());
    const auto place = [&](std::uint32_t voice) {
        sounds->setSoundLocation(voice, worldPosition_);
        sounds->setSoundVelocity(voice, velocity_);
    };

    std::uint32_t voice = 0;
    std::uint8_t oneShot = 0;
    readVoice(engineSounds, voice, oneShot);
    // While the one-shot flag is set, a new state waits, so the start sound isn't cut off. With
    // engine sounds disabled the last state stays unchanged, and the change is carried out in the
    // first frame after they are enabled.
    if (state != engineSounds.lastState && !oneShot) {
        if (engineSfxSoundsOn())
            engineSoundChanged(view, volumeDivisor);
        else
            stopVoice(engineSounds);
        // The change has replaced or cleared the handle, so it has to be read again before use.
        readVoice(engineSounds, voice, oneShot);
    }
    if (voice && sounds->isSoundPlaying(voice)) {
        Channel& e = engineSounds;
        // The frame that starts a ramp already counts. With a delay of 2.14 s and steps of 0.5 s,
        // the pitch is left alone for four frames and follows the engine from the fifth.
        e.pitchRampTimer = std::max(e.pitchRampTimer - step, 0.0f);
        if (e.pitch > 0.0f) {
            if (e.pitchRampTimer == 0.0f) sounds->setSoundPitch(voice, e.pitch, 1.0f);
            sounds->setSoundVolume(voice, e.volume / volumeDivisor);
        }
        place(voice);
    } else {
        sounds->lock();
        // Forgets the handle only if the channel still holds the one that was tested, as the value
        // was read in an earlier locked section.
        if (engineSounds.voice == voice) engineSounds.voice = 0;
        sounds->unlock();
        if (state != kEngineSfxOff && engineSfxSoundsOn()) engineSoundChanged(view, volumeDivisor);
    }

    if (!hasPropSounds) return;
    Channel& p = propSounds;
    readVoice(p, voice, oneShot);
    // Compares with the state the engine channel has taken, not with the engine's present one, so
    // a change that waits for the start sound waits in this test too.
    if (p.lastState != engineSounds.lastState && !oneShot) {
        if (engineSfxSoundsOn())
            propSoundChanged(view, volumeDivisor);
        else
            stopVoice(p);
        readVoice(p, voice, oneShot);
    }
    if (voice && sounds->isSoundPlaying(voice)) {
        // The spool level counts seconds from 0 to 3, so 1.5 gives half the channel's volume. It
        // replaces the full volume that a state change has just set.
        const auto spoolVolume = [&] { sounds->setSoundVolume(voice, propSpoolLevel_ / 3.0f * p.volume / volumeDivisor); };
        if (p.lastState == kEngineSfxIdle || p.lastState == kEngineSfxFlight) {
            propSpoolLevel_ = std::min(propSpoolLevel_ + step, 3.0f);
            p.pitchRampTimer = std::max(p.pitchRampTimer - step, 0.0f);
            if (p.pitch > 0.0f) {
                if (p.pitchRampTimer == 0.0f) sounds->setSoundPitch(voice, p.pitch, 1.0f);
                spoolVolume();
            }
        } else if (p.lastState == kEngineSfxStop && propSpoolLevel_ > 0.0f) {
            // Counts down from wherever the level stood, so an engine stopped after one second of
            // running fades for one second only.
            propSpoolLevel_ = std::max(propSpoolLevel_ - step, 0.0f);
            spoolVolume();
        }
        place(voice);
    } else {
        sounds->lock();
        if (p.voice == voice) p.voice = 0;
        sounds->unlock();
        if (engineSounds.lastState != kEngineSfxOff && engineSfxSoundsOn()) propSoundChanged(view, volumeDivisor);
    }
}

void CEngineSfx::engineSoundChanged(int view, float volumeDivisor) {
    soundChanged(engineSounds, kEngineSfxGroup, view, volumeDivisor);
}

void CEngineSfx::propSoundChanged(int view, float volumeDivisor) {
    soundChanged(propSounds, kPropSfxGroup, view, volumeDivisor);
}

// Both channels use this one routine, which leaves the old voice, the new one and the last state
// consistent under a single lock. The cases read the previous state to choose between a direct
// start and a ramp, so the new state is stored only at the end.
void CEngineSfx::soundChanged(Channel& c, std::uint32_t group, int view, float volumeDivisor) {
    const int state = soundState();
    CSfxSound* sounds = &sfxSound();
    const auto named = [&](Sound s) { return !c.name(s, view).empty(); };
    const auto play = [&](Sound s) -> std::uint32_t {
        if (!named(s)) return 0;
        return sounds->playObjectSound(c.name(s, view).c_str(), vehicle_.soundObject(), kEngineSfxCategory, view);
    };
    const auto stop = [&] {
        if (c.voice) sounds->stopSound(c.voice);
        c.voice = 0;
    };
    const auto playNow = [&](Sound s) {
        c.voice = play(s);
        sounds->setSoundPitch(c.voice, c.pitch, 0.0f);
    };
    const auto setVolume = [&] { sounds->setSoundVolume(c.voice, c.volume / volumeDivisor); };
    // The ramp plays out on its own; the sound after it waits for it at the current pitch.
    const auto rampInto = [&](Sound ramp, Sound next) {
        // The ramp's handle isn't kept in the channel, so a later stop reaches only the sound that
        // follows it.
        const std::uint32_t r = play(ramp);
        sounds->setSoundPitch(r, c.pitch, 2.0f);
        const double length = sounds->getSoundDuration(r);
        // Played at pitch 1.4, a ramp of 3 s lasts 3 / 1.4 = 2.14 s. A pitch of zero can't divide,
        // so the plain length is used.
        const float delay = static_cast<float>(c.pitch > 0.0f ? length / c.pitch : length);
        c.pitchRampTimer = delay;
        playNow(next);
        setVolume();
        sounds->setStartDelay(c.voice, delay);
    };

    sounds->lock();
    c.pitchRampTimer = 0.0f;
    switch (state) {
        case kEngineSfxStart:
            stop();
            c.voice = play(kStart);
            if (c.voice) {
                // The callback gets only these values back: the token leads to the entry and the
                // group to its channel.
                sounds->setUserData(c.voice, token_);
                sounds->setGroup(c.voice, group);
                sounds->setStopCallback(c.voice, engineSfxStopCallback);
            }
            // Without a start sound nothing would ever clear the flag and the entry would freeze.
            c.oneShot = c.voice ? 1 : 0;
            break;
        case kEngineSfxIdle:
            stop();
            if (c.lastState == kEngineSfxFlight && named(kRampDown)) {
                rampInto(kRampDown, kIdle);
            } else {
                playNow(kIdle);
                setVolume();
            }
            break;
        case kEngineSfxFlight:
            // Coming from off or stop there is no idle sound to ramp up from, so the flight sound
            // starts directly.
            if (c.lastState != kEngineSfxStart && c.lastState != kEngineSfxIdle) {
                stop();
                playNow(kFlight);
                setVolume();
            } else if (named(kFlight)) {
                stop();
                rampInto(kRampUp, kFlight);
            } else {
                // Without a flight sound, an idle voice that is still playing is kept and not
                // restarted; after the start state, the idle sound is started here.
                if (!(c.lastState == kEngineSfxIdle && c.voice && sounds->isSoundPlaying(c.voice))) {
                    stop();
                    playNow(kIdle);
                }
                setVolume();
            }
            break;
        case kEngineSfxStop:
            stop();
            if (c.lastState == kEngineSfxFlight && named(kRampDown))
                rampInto(kRampDown, kStop);
            else
                c.voice = play(kStop);
            break;
        // Off and passed-through states leave the voice as it is, so a stop sound plays on when
        // the engine goes from stopping to off.
        default:
            break;
    }
    c.lastState = state;
    sounds->unlock();
}

void engineSfxStopCallback(std::uint32_t, std::uint32_t userData, std::uint32_t group) {
    if (group != kEngineSfxGroup && group != kPropSfxGroup) return;
    std::uint32_t voice = 0;
    {
        EngineSfxTokens& t = engineSfxTokens();
        // An entry's destructor needs this mutex to erase its token, so the entry can't disappear
        // while its channel is changed here. The block ends before the voice is stopped, because a
        // nested callback would lock the same mutex again.
        std::lock_guard<std::mutex> guard(t.mutex);
        const auto found = t.entries.find(userData);
        if (found == t.entries.end()) return;
        CEngineSfx::Channel& c = group == kEngineSfxGroup ? found->second->engineSounds : found->second->propSounds;
        voice = c.voice;
        c.voice = 0;
        c.oneShot = 0;
    }
    // Stopping may call back again: by then the entry holds no voice.
    if (voice) sfxSound().stopSound(voice);
}

int CUnifiedVehicleSfx::handleTag(const char* tagText, CStream& stream) {
    if (makeTag(tagText) != makeTag("engn")) return CPlaneSfx::handleTag(tagText, stream);
    auto* entry = new CEngineSfx(vehicle_);
    // An entry without an "enum" tag keeps engine number 0; binding then gives it no engine and
    // its updates do nothing.
    entry->readFrom(stream, 1);
    entries_.append(entry);
    return kHandled;
}

void CUnifiedVehicleSfx::silence() {
    CEngineSfxIter it(&entries_);
    while (CEngineSfx* entry = it.getItem(true)) entry->silence();
    CPlaneSfx::silence();
}

void CUnifiedVehicleSfx::update() {
    // Every entry gets the view and volume divisor of the set, so they all change between inside
    // and outside names together.
    CEngineSfxIter it(&entries_);
    while (CEngineSfx* entry = it.getItem(true)) entry->update(viewIndex_, static_cast<float>(volumeDivisor_));
    CPlaneSfx::update();
}

// Has to run after the description is read, since entries look their engines up by the numbers
// found there.
void CUnifiedVehicleSfx::bind(const SfxCamera& camera) {
    CEngineSfxIter it(&entries_);
    while (CEngineSfx* entry = it.getItem(true)) entry->bind();
    CPlaneSfx::bind(camera);
}

void CUnifiedVehicleSfx::listFiles(StringList& list) {
    CEngineSfxIter it(&entries_);
    while (CEngineSfx* entry = it.getItem(true))
        entry->listFiles([&](const char* name) { addSoundFileNames(list, name); });
    CPlaneSfx::listFiles(list);
}

// Each maker returns a newly allocated set that the caller must delete, and the set keeps a
// reference to the vehicle, which has to outlive it.
void registerTurbineSoundSets() {
    setSoundSetMaker(makeTag("pstp"), [](CSfxVehicle& v) -> CVehicleSfx* { return new CSingleEngineTurboPropSfx(v); });
    setSoundSetMaker(makeTag("pdtp"), [](CSfxVehicle& v) -> CVehicleSfx* { return new CDualEngineTurboPropSfx(v); });
    setSoundSetMaker(makeTag("pdjt"), [](CSfxVehicle& v) -> CVehicleSfx* { return new CDualEngineJetSfx(v); });
    setSoundSetMaker(makeTag("usfx"), [](CSfxVehicle& v) -> CVehicleSfx* { return new CUnifiedVehicleSfx(v); });
}
