/*
 * Reads an airplane's sound names and messages from a tagged description, then starts, follows and
 * stops its voices as the aircraft's state changes. update() polls the vehicle once per frame and
 * passes new sounds through playVehicleEffect() to playEffect(), which checks the view and the
 * sound switches and keeps one handle per kind of effect. A finished gyro spin-up comes back
 * through queueTrigger() and runTrigger(), which start the running loop. A description is read
 * before bind(), which chooses the view and sets up the messages that the vehicle links. Radio
 * idents are timed separately, and their handles are not kept.
 */
#include "core/vehsfx/planesfx.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/base/stream.h"
#include "core/object/msgreader.h"
#include "support/gtfo.h"

// Indexed by arithmetic in morseCode(), so the order must not change: '7' is entry 26 + 7 = 33,
// "--...". A namespace-scope const would normally be private to its source file; the extern
// declaration in the header makes this table visible elsewhere.
const char* const kMorseTable[36] = {
    ".-",    "-...",  "-.-.",  "-..",   ".",     "..-.",  "--.",   "....",  "..",    ".---",  "-.-",   ".-..",
    "--",    "-.",    "---",   ".--.",  "--.-",  ".-.",   "...",   "-",     "..-",   "...-",  ".--",   "-..-",
    "-.--",  "--..",  "-----", ".----", "..---", "...--", "....-", ".....", "-....", "--...", "---..", "----.",
};

namespace {

// Indexed by letter minus 'A', so the names must stay in alphabetical order with none left out.
const char* const kPhoneticLetters[26] = {
    "alpha.wav",  "bravo.wav",   "charlie.wav", "delta.wav", "echo.wav",    "foxtrot.wav", "golf.wav",
    "hotel.wav",  "india.wav",   "juliett.wav", "kilo.wav",  "lima.wav",    "mike.wav",    "november.wav",
    "oscar.wav",  "papa.wav",    "quebec.wav",  "romeo.wav", "sierra.wav",  "tango.wav",   "uniform.wav",
    "victor.wav", "whiskey.wav", "x-ray.wav",   "yankee.wav", "zulu.wav",
};
const char* const kPhoneticDigits[10] = {"zero.wav", "one.wav", "two.wav",   "three.wav", "four.wav",
                                         "five.wav", "six.wav", "seven.wav", "eight.wav", "nine.wav"};

// Ident timers in frame-step units (1/65536 s).
constexpr std::int32_t kNav1IdentPeriod = 0xA0000;
// 0x80000 / 65536 is 8 seconds, against 10 seconds for the first receiver, so the two idents do
// not keep falling on the same frame.
constexpr std::int32_t kNav2IdentPeriod = 0x80000;
// 0x50000 / 65536 is 5 seconds, counted from the frame in which an ident is started, not from the
// end of its last word.
constexpr std::int32_t kAdfIdentPeriod = 0x50000;

// Setting specified tells bind() to keep the group and address read here. The message id is
// overwritten there in either case.
void readPlaneSfxMessage(CStream& stream, EventMessage& message) {
    EventMessageReader reader(message);
    reader.readFrom(stream, 0);
    message.specified = 1;
}

void readSingleName(CStream& stream, std::string& name) {
    StringSB text;
    stream.readString(text);
    name = text.text();
}

}  // namespace

// The cast matters because toupper() is undefined for negative values other than EOF, which a
// plain char can hold. Characters without a code give null, and callers skip them.
const char* morseCode(char c) {
    const int u = std::toupper(static_cast<unsigned char>(c));
    if (u >= 'A' && u <= 'Z') return kMorseTable[u - 'A'];
    if (u >= '0' && u <= '9') return kMorseTable[26 + (u - '0')];
    return nullptr;
}

const char* phoneticSoundName(char c) {
    const int u = std::toupper(static_cast<unsigned char>(c));
    if (u >= 'A' && u <= 'Z') return kPhoneticLetters[u - 'A'];
    if (u >= '0' && u <= '9') return kPhoneticDigits[u - '0'];
    return nullptr;
}

// Starts the voices for the whole ident at once and spaces them with start delays, so no later
// frame has to continue it. With 0.1 s elements, "ET" puts the dot at 0; the dash follows at 0.1 +
// 0.1 + 0.25 = 0.45 s. A null ident plays nothing, a character without a code adds neither sound
// nor gap, and a tone other than 1350 uses the 1020 files.
void playMorseIdent(const char* ident, int tone, const void* object, int viewIndex) {
    if (!ident) return;
    CSfxSound& sound = sfxSound();
    const char* dot = tone == 1350 ? "1350dot.wav" : "1020dot.wav";
    const char* dash = tone == 1350 ? "1350dash.wav" : "1020dash.wav";
    double t = 0.0;
    for (const char* p = ident; *p; ++p) {
        const char* code = morseCode(*p);
        if (!code) continue;
        for (const char* e = code; *e; ++e) {
            const std::uint32_t h = sound.playObjectSound(*e == '.' ? dot : dash, object, 3, viewIndex);
            sound.addSoundFlags(h, 31);
            sound.setStartDelay(h, static_cast<float>(t));
            // The length is asked of the voice just started, so the gap holds for sound files of
            // different lengths.
            t += sound.getSoundDuration(h) + 0.1;
        }
        // Adds to the 0.1 s already behind the last element, making 0.35 s of silence between
        // characters.
        t += 0.25;
    }
}

CPlaneSfx::CPlaneSfx(CSfxVehicle& vehicle) : CVehicleSfx(vehicle) {
    if (!vehicle.isAirVehicle()) gtfo("Invalid vehicle type requesting airplane sfx.");
}

// The spin-up voice carries this set's key for its stop callback, so it is stopped while the
// members still exist.
CPlaneSfx::~CPlaneSfx() { stopHeldVoices(); }

// The gyro voice is the one voice to which this class attaches a stop callback. A further voice
// with a callback would have to be stopped here too.
void CPlaneSfx::stopHeldVoices() { stopVoice(gyroVoice_); }

// Reads the data behind one tag into the matching member and reports it handled; a tag unknown
// here goes to the base class. Each case must consume exactly its own data, since the next tag is
// read from the same stream. The case labels work because makeTag() can be evaluated at compile
// time.
int CPlaneSfx::handleTag(const char* tagText, CStream& stream) {
    switch (makeTag(tagText)) {
        case makeTag("gmsg"):
            readPlaneSfxMessage(stream, powerMessage_);
            return kHandled;
        case makeTag("fmsg"):
            readPlaneSfxMessage(stream, flapMessage_);
            return kHandled;
        case makeTag("eltm"):
            readPlaneSfxMessage(stream, eltMessage_);
            return kHandled;
        case makeTag("elt_"):
            readSingleName(stream, elt_);
            return kHandled;
        case makeTag("flap"):
            // One list of pairs serves both directions, so extending and retracting over the same
            // number of notches sound alike.
            flapCount_ = readSfxNamePairs(stream, flapUp_, kMaxFlaps, flapDown_);
            return kHandled;
        case makeTag("flpu"):
            // Both directions share flapCount_, so when "flpu" and "flpd" both occur, the one read
            // last sets the count for both.
            flapCount_ = readSfxNamePairs(stream, flapUp_, kMaxFlaps);
            return kHandled;
        case makeTag("flpd"):
            flapCount_ = readSfxNamePairs(stream, flapDown_, kMaxFlaps);
            return kHandled;
        case makeTag("geru"):
            readSfxNamePair(stream, gearUp_);
            return kHandled;
        case makeTag("gerd"):
            readSfxNamePair(stream, gearDown_);
            return kHandled;
        case makeTag("gwrn"):
            readSfxNamePair(stream, gearWarning_);
            return kHandled;
        case makeTag("gyro"):
            // The order is fixed: first the spin-up sound, then the loop that follows it.
            readSingleName(stream, gyroSpinUp_);
            readSingleName(stream, gyroRunning_);
            return kHandled;
        case makeTag("outr"):
            readSingleName(stream, outerMarker_);
            return kHandled;
        case makeTag("midl"):
            readSingleName(stream, middleMarker_);
            return kHandled;
        case makeTag("innr"):
            readSingleName(stream, innerMarker_);
            return kHandled;
        case makeTag("stal"):
            readSfxNamePair(stream, stall_);
            return kHandled;
        case makeTag("wind"):
            readSfxNamePair(stream, wind_);
            return kHandled;
        default:
            return CVehicleSfx::handleTag(tagText, stream);
    }
}

// Runs once the description has been read, because flapCount_ must be final: only that many flap
// pairs are completed, the same range that playEffect(), activate() and listFiles() use.
void CPlaneSfx::afterRead() {
    CVehicleSfx::afterRead();
    for (int i = 0; i < flapCount_; ++i) {
        flapUp_[i].complete();
        flapDown_[i].complete();
    }
    for (SfxNamePair* pair : {&wind_, &stall_, &gearWarning_, &gearUp_, &gearDown_}) pair->complete();
}

void CPlaneSfx::updateWindVoice(const SVector& velocity, double speed) {
    CSfxSound& sound = sfxSound();
    sound.setSoundLocation(windVoice_, vehicle_.position());
    sound.setSoundVelocity(windVoice_, velocity);
    const double s = std::min(speed, 200.0) * 0.005;
    const double volume =
        (0.125 * vehicle_.flapFraction() + 0.125 * vehicle_.gearFraction() + 0.25 * s) / volumeDivisor_;
    sound.setSoundVolume(windVoice_, static_cast<float>(volume));
    sound.setSoundPitchSmooth(windVoice_, static_cast<float>(s + 0.5));
}

// Starts one effect and returns its handle, or 0 when it may not sound. The cases handled here
// stop the previous voice of that kind before testing the switches, so asking for an effect that
// is now disabled still ends the old one. Cockpit effects need both the cockpit switch and view 0.
std::uint32_t CPlaneSfx::playEffect(std::uint32_t tag, const SPosition& at, int variant) {
    CSfxSound& sound = sfxSound();
    const void* object = vehicle_.soundObject();
    const bool cockpitInside = sound.isCockpitSoundEnabled() && viewIndex_ == 0;
    // Stops what the handle refers to before overwriting it; otherwise the old voice would play on
    // with nothing left to stop it. A failed start leaves 0 in the handle, so callers can test the
    // result. The flags are added just for voices started with positional 0, which is also the
    // inside value of viewIndex_.
    auto start = [&](std::uint32_t& held, const std::string& name, int category, int positional) {
        stopVoice(held);
        held = sound.playCategorySoundAt(name.c_str(), at, object, category, positional);
        if (held) {
            sound.setSoundVelocity(held, vehicle_.velocity());
            if (positional == 0) sound.addSoundFlags(held, 31);
        }
        return held;
    };
    switch (tag) {
        case makeTag("elt_"):
            stopVoice(eltVoice_);
            return cockpitInside ? start(eltVoice_, elt_, 3, 0) : 0;
        case makeTag("flpu"):
        case makeTag("flpd"): {
            stopVoice(flapVoice_);
            // The range test must come before the arrays are indexed: update() passes -1 for a
            // move of less than one notch, and a large move can exceed the pairs that were read.
            if (!sound.isAircraftSoundEnabled() || variant < 0 || variant >= flapCount_) return 0;
            const SfxNamePair& pair = tag == makeTag("flpu") ? flapUp_[variant] : flapDown_[variant];
            return start(flapVoice_, pair.pick(viewIndex_), 2, viewIndex_);
        }
        case makeTag("geru"):
        case makeTag("gerd"):
            stopVoice(gearVoice_);
            if (!sound.isAircraftSoundEnabled()) return 0;
            return start(gearVoice_, (tag == makeTag("geru") ? gearUp_ : gearDown_).pick(viewIndex_), 2, viewIndex_);
        case makeTag("gwrn"):
            stopVoice(gearWarningVoice_);
            return cockpitInside ? start(gearWarningVoice_, gearWarning_.interior, 3, 0) : 0;
        case makeTag("gyrl"): {
            stopVoice(gyroVoice_);
            if (!cockpitInside || gyroRunning_.empty()) return 0;
            // The spin-up file is released here because the loop takes over from it.
            sound.unloadSound(gyroSpinUp_.c_str(), 0);
            sound.lock();
            start(gyroVoice_, gyroRunning_, 3, 0);
            sound.unlock();
            return gyroVoice_;
        }
        case makeTag("gyro"):
            stopVoice(gyroVoice_);
            if (!cockpitInside || gyroSpinUp_.empty()) return 0;
            if (start(gyroVoice_, gyroSpinUp_, 3, 0)) {
                // The key leads soundEndCallback back to this set and the group says which sound
                // ended. Both are in place before the callback is attached, so it cannot run
                // without them.
                sound.setUserData(gyroVoice_, callbackKey());
                sound.setGroup(gyroVoice_, makeTag("gyro"));
                sound.setStopCallback(gyroVoice_, soundEndCallback);
            }
            return gyroVoice_;
        case makeTag("outr"):
        case makeTag("midl"):
        case makeTag("innr"): {
            // The three marker tones share one handle, so starting one ends another.
            stopVoice(markerVoice_);
            if (!cockpitInside) return 0;
            const std::string& name =
                tag == makeTag("outr") ? outerMarker_ : tag == makeTag("midl") ? middleMarker_ : innerMarker_;
            if (start(markerVoice_, name, 3, 0)) {
                SfxRadios radios;
                vehicle_.radios(radios);
                // Without an audio panel there is no marker volume to apply, and the voice keeps
                // the volume it started with.
                if (radios.audioPanel) sound.setSoundVolume(markerVoice_, radios.markerVolume / volumeDivisor_);
            }
            return markerVoice_;
        }
        case makeTag("stal"):
            stopVoice(stallVoice_);
            // The stall warning follows the aircraft switch and category 2, unlike the gear
            // warning, which follows the cockpit switch and category 3. Both sound just in view 0.
            return sound.isAircraftSoundEnabled() && viewIndex_ == 0 ? start(stallVoice_, stall_.interior, 2, 0) : 0;
        case makeTag("wind"):
            stopVoice(windVoice_);
            if (!sound.isEnvironmentSoundEnabled()) return 0;
            // The lock spans the start and the first volume and pitch settings, so they take
            // effect together with the new voice.
            sound.lock();
            if (start(windVoice_, wind_.pick(viewIndex_), 4, viewIndex_))
                updateWindVoice(vehicle_.velocity(), vehicle_.speed());
            sound.unlock();
            return windVoice_;
        default:
            return CVehicleSfx::playEffect(tag, at, variant);
    }
}

std::uint32_t CPlaneSfx::playVehicleEffect(std::uint32_t tag, int variant) {
    return playEffect(tag, vehicle_.position(), variant);
}

// Any of the marker tags, or the general "mrkr", stops the shared marker voice; other tags have no
// effect here.
void CPlaneSfx::stopEffect(std::uint32_t tag) {
    if (tag == makeTag("innr") || tag == makeTag("midl") || tag == makeTag("mrkr") || tag == makeTag("outr"))
        stopVoice(markerVoice_);
}

void CPlaneSfx::silence() {
    CVehicleSfx::silence();
    for (std::uint32_t* voice : {&flapVoice_, &windVoice_, &stallVoice_, &markerVoice_, &gearWarningVoice_,
                                 &gearVoice_, &gyroVoice_, &eltVoice_})
        stopVoice(*voice);
}

// Voices chosen for the old view are stopped before the index changes; update() then restarts what
// still applies with the names for the new view. Index 0 needs both an interior camera and this
// vehicle being the current one; in other cases it is 1.
void CPlaneSfx::viewChanged(const SfxCamera& camera) {
    silence();
    viewIndex_ = camera.interior && vehicle_.isCurrentObject() ? 0 : 1;
}

// Sets the view, completes the three query messages and hands them to the vehicle. The message ids
// are always set to "getd", while the default group and address go only to messages that the
// description did not supply.
void CPlaneSfx::bind(const SfxCamera& camera) {
    viewChanged(camera);
    struct Default {
        EventMessage* message;
        std::uint32_t group;
    };
    for (const Default& d : {Default{&powerMessage_, makeTag("mBat")}, Default{&flapMessage_, makeTag("flap")},
                             Default{&eltMessage_, makeTag("elts")}}) {
        d.message->id = makeTag("getd");
        if (!d.message->specified) {
            d.message->setAddressPart(1, 2);
            d.message->group = d.group;
        }
    }
    vehicle_.bindLinks({&powerMessage_, &flapMessage_, &eltMessage_});
    bound_ = true;
    double indication = 0.0, selected = 0.0;
    // The current flap setting becomes the reference, so flaps already extended when the set is
    // bound make no sound in the first update().
    if (vehicle_.flapControl(indication, selected)) {
        flapIndication_ = std::trunc(indication);
        flapPosition_ = selected;
    }
}

void CPlaneSfx::unbind() {
    vehicle_.unbindLinks();
    bound_ = false;
}

// Called when a sound has ended, so it merely notes the code; the next voice is started later, in
// runTrigger(). Codes other than "gyro" are dropped here.
void CPlaneSfx::queueTrigger(std::uint32_t, std::uint32_t code) {
    if (code == makeTag("gyro")) storeTrigger(code);
}

// The trigger is cleared for an unknown code too, so it cannot stay pending.
void CPlaneSfx::runTrigger(std::uint32_t code) {
    if (code == makeTag("gyro")) playVehicleEffect(makeTag("gyrl"), 0);
    clearTrigger();
}

// Counts three independent timers down and starts an ident when one falls below zero. They start
// at 0, so the first frame with a noticeable step triggers all three, while a zero step triggers
// none. Timers and counters run on even when the radio is deselected, so selecting it joins the
// cycle already under way.
void CPlaneSfx::playIdents() {
    CSfxSound& sound = sfxSound();
    // Converts seconds to timer units and drops the fraction: 0.02 s is 1310.72, counted as 1310.
    const std::int32_t step = static_cast<std::int32_t>(vehicle_.frameStep() * 65536.0);
    nav1Timer_ -= step;
    nav2Timer_ -= step;
    adfTimer_ -= step;
    SfxRadios radios;
    vehicle_.radios(radios);
    const void* object = vehicle_.soundObject();
    auto navIdent = [&](const SfxNavTuning& nav, bool navSelected, bool dmeSelected, int counter) {
        const bool cockpit = sound.isCockpitSoundEnabled();
        // Counters start at 1, so turns 3, 6, 9 belong to the DME if it has an ident to send: two
        // idents at 1020, then one at 1350. The nav ident stays silent on that turn even when the
        // DME is not selected. Without a DME, the third turn is an ordinary nav ident.
        const bool dmeTurn = counter % 3 == 0 && (!nav.dmeIdent.empty() || nav.navaidHasDme);
        if (radios.audioPanel && navSelected && cockpit && nav.present && !dmeTurn) {
            // The localizer ident is used just when the navaid has none.
            const std::string& ident = !nav.navaidIdent.empty() ? nav.navaidIdent : nav.localizerIdent;
            playMorseIdent(ident.c_str(), 1020, object, viewIndex_);
        }
        if (radios.audioPanel && dmeSelected && cockpit && nav.present && counter % 3 == 0) {
            if (!nav.dmeIdent.empty())
                playMorseIdent(nav.dmeIdent.c_str(), 1350, object, viewIndex_);
            else if (nav.navaidHasDme)
                playMorseIdent(nav.navaidIdent.c_str(), 1350, object, viewIndex_);
        }
    };
    if (nav1Timer_ < 0) {
        navIdent(radios.nav1, radios.nav1Selected, radios.dme1Selected, nav1Counter_);
        // The timer is reset to the full period, so time by which the last frame overshot zero is
        // not carried over.
        nav1Timer_ = kNav1IdentPeriod;
        ++nav1Counter_;
    }
    if (nav2Timer_ < 0) {
        navIdent(radios.nav2, radios.nav2Selected, radios.dme2Selected, nav2Counter_);
        nav2Timer_ = kNav2IdentPeriod;
        ++nav2Counter_;
    }
    if (adfTimer_ < 0) {
        if (radios.audioPanel && radios.adfSelected && sound.isCockpitSoundEnabled() && !radios.adfIdent.empty()) {
            double t = 0.0;
            for (char c : radios.adfIdent) {
                const char* name = phoneticSoundName(c);
                // A character without a spoken name leaves no pause; the next word takes its start
                // time.
                if (!name) continue;
                const std::uint32_t h = sound.playObjectSound(name, object, 3, viewIndex_);
                sound.addSoundFlags(h, 31);
                sound.setStartDelay(h, static_cast<float>(t));
                t += sound.getSoundDuration(h) + 0.5;
            }
        }
        adfTimer_ = kAdfIdentPeriod;
        ++adfCounter_;
    }
}

// Runs one frame: the base class first, then each sound compared with the vehicle's state, then
// the idents. A vehicle that is not the current one is silenced and leaves early, which also holds
// its ident timers.
void CPlaneSfx::update() {
    CSfxSound& sound = sfxSound();
    const SPosition at = vehicle_.position();
    const SVector velocity = vehicle_.velocity();
    CVehicleSfx::update();
    if (!vehicle_.isCurrentObject()) {
        silence();
        return;
    }
    const double speed = vehicle_.speed();
    auto follow = [&](std::uint32_t h) {
        sound.setSoundLocation(h, at);
        sound.setSoundVelocity(h, velocity);
    };

    // Wind.
    if (windVoice_ && sound.isSoundPlaying(windVoice_)) {
        // Wind needs more than 20; at exactly 20 a playing voice stops and no new one starts.
        if (speed > 20.0)
            updateWindVoice(velocity, speed);
        else
            stopVoice(windVoice_);
    } else if (speed > 20.0) {
        playVehicleEffect(makeTag("wind"), 0);
    }

    if (flapVoice_) follow(flapVoice_);

    // Markers.
    SfxRadios radios;
    vehicle_.radios(radios);
    const bool anyLamp = radios.outerLit || radios.middleLit || radios.innerLit;
    if (!markerVoice_ || !sound.isSoundPlaying(markerVoice_)) {
        markerVoice_ = 0;
        // Tried in the order outer, middle, inner on the shared voice, so if several lamps are lit
        // together the innermost is the one left sounding.
        if (radios.audioPanel && radios.markerSelected) {
            if (radios.outerLit) playVehicleEffect(makeTag("outr"), 0);
            if (radios.middleLit) playVehicleEffect(makeTag("midl"), 0);
            if (radios.innerLit) playVehicleEffect(makeTag("innr"), 0);
        }
    } else {
        follow(markerVoice_);
        sound.setSoundVolume(markerVoice_, radios.markerVolume / volumeDivisor_);
        if (!anyLamp || !radios.markerSelected) stopVoice(markerVoice_);
    }

    // Gyro.
    int power = 0;
    if (vehicle_.powerState(power) && viewIndex_ == 0) {
        if (power) {
            if (!gyroVoice_ || !sound.isSoundPlaying(gyroVoice_))
                playVehicleEffect(previousPowerState_ ? makeTag("gyrl") : makeTag("gyro"), 0);
            if (gyroVoice_) follow(gyroVoice_);
        } else if (gyroVoice_ && sound.isSoundPlaying(gyroVoice_)) {
            stopVoice(gyroVoice_);
        }
        // Updated only in the inside view, so a power change made while outside is compared on
        // return with the last state seen from the cockpit.
        previousPowerState_ = power;
    }

    // Flaps.
    double indication = 0.0, selected = 0.0;
    if (vehicle_.flapControl(indication, selected)) {
        // Both values must have changed: moving the selector makes no sound until the indication
        // has moved as well.
        if (indication != flapIndication_ && selected != flapPosition_) {
            if (sound.isAircraftSoundEnabled()) {
                // The distance moved chooses the pair: from 1 to 4 is three notches, giving index
                // 2, the third pair. The direction chooses between the two arrays.
                const int variant = std::abs(static_cast<int>(selected - flapPosition_)) - 1;
                playVehicleEffect(selected > flapPosition_ ? makeTag("flpd") : makeTag("flpu"), variant);
            }
            // Stored even when aircraft sounds are off, so turning them on later does not play an
            // old move.
            flapIndication_ = indication;
            flapPosition_ = selected;
        }
    }

    // Gear.
    if (gearVoice_ && sound.isSoundPlaying(gearVoice_))
        follow(gearVoice_);
    else
        gearVoice_ = 0;

    // Gear warning.
    if (vehicle_.gearWarning()) {
        if (gearWarningVoice_ && sound.isSoundPlaying(gearWarningVoice_)) {
            follow(gearWarningVoice_);
        } else {
            gearWarningVoice_ = 0;
            if (sound.isCockpitSoundEnabled()) playVehicleEffect(makeTag("gwrn"), 0);
        }
    } else {
        stopVoice(gearWarningVoice_);
    }

    // ELT.
    int elt = 0;
    if (vehicle_.eltIndication(elt)) {
        // A receiver counts only if it is selected on an audio panel and tuned to the guard
        // frequency; one such receiver is enough to keep the tone going.
        const bool com1 = radios.audioPanel && radios.com1Selected && radios.com1OnGuard;
        const bool com2 = radios.audioPanel && radios.com2Selected && radios.com2OnGuard;
        if (elt == 0) {
            stopVoice(eltVoice_);
        } else if (eltVoice_ && sound.isSoundPlaying(eltVoice_)) {
            if (!com1 && !com2) stopVoice(eltVoice_);
        } else {
            eltVoice_ = 0;
            if (com1 && !elt_.empty()) playVehicleEffect(makeTag("elt_"), 0);
            // The second receiver is tried only if the first did not yield a voice, so the tone is
            // not started twice.
            if (!eltVoice_ && com2 && !elt_.empty()) playVehicleEffect(makeTag("elt_"), 0);
        }
    }

    // Stall.
    float level = 0.0f;
    if (vehicle_.stallWarning(level)) {
        if (stallVoice_ && sound.isSoundPlaying(stallVoice_)) {
            follow(stallVoice_);
            // A voice started below gets its level here on the next frame.
            sound.setSoundVolume(stallVoice_, level / volumeDivisor_);
        } else {
            stallVoice_ = 0;
            if (sound.isCockpitSoundEnabled()) playVehicleEffect(makeTag("stal"), 0);
        }
    } else {
        stopVoice(stallVoice_);
    }

    // Comes after the check for the current vehicle, so other aircraft send no idents.
    playIdents();
}

void CPlaneSfx::activate() {
    CVehicleSfx::activate();
    // Bit 0 of flags_, examined after the base class has run, decides whether anything is
    // preloaded here.
    if (!(flags_ & 1)) return;
    for (int i = 0; i < flapCount_; ++i)
        for (const std::string* name :
             {&flapUp_[i].interior, &flapUp_[i].exterior, &flapDown_[i].interior, &flapDown_[i].exterior})
            preloadName(*name);
    for (const std::string* name : {&wind_.interior, &wind_.exterior, &stall_.interior, &stall_.exterior,
                                    &outerMarker_, &innerMarker_, &middleMarker_, &gearWarning_.interior,
                                    &gearWarning_.exterior})
        preloadName(*name);
}

// Adds the names for both views, whichever is active, plus the gear, gyro and ELT names that
// activate() does not preload here.
void CPlaneSfx::listFiles(StringList& list) {
    CVehicleSfx::listFiles(list);
    for (int i = 0; i < flapCount_; ++i)
        for (const std::string* name :
             {&flapUp_[i].interior, &flapUp_[i].exterior, &flapDown_[i].interior, &flapDown_[i].exterior})
            addSoundFileNames(list, *name);
    for (const std::string* name :
         {&wind_.interior, &wind_.exterior, &stall_.interior, &stall_.exterior, &outerMarker_, &middleMarker_,
          &innerMarker_, &gearWarning_.interior, &gearWarning_.exterior, &gearUp_.interior, &gearUp_.exterior,
          &gearDown_.interior, &gearDown_.exterior, &gyroSpinUp_, &gyroRunning_, &elt_})
        addSoundFileNames(list, *name);
}
