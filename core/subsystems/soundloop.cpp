/*
 * Starts, stops and tracks a subsystem's sound through an engine that may be absent. A handle of 0
 * means no voice is held, and lastState keeps the owner state last seen, so that updateSoundHandle
 * acts only on a change.
 */
#include "core/subsystems/soundloop.h"

#include "core/sim/simobject.h"
#include "core/sound/soundengine.h"
#include "core/sound/soundhandles.h"
#include "core/subsystems/subsystem.h"

// The handle number is copied too, so both structures then refer to one voice.
void cloneSoundHandle(SSoundHandle& target, const SSoundHandle& source) {
    target.name = source.name;
    target.owner = source.owner;
    target.handle = source.handle;
    target.active = source.active;
    target.lastState = source.lastState;
}

void stopSoundHandle(SSoundHandle& sound) {
    if (sound.handle != 0) {
        if (CSoundHandleEngine* engine = soundHandleEngine()) engine->stopSound(sound.handle);
    }
    sound.handle = 0;
    // With -1 here, the next update of a sound that is still active sees a change whatever state
    // its owner is in.
    sound.lastState = -1;
}

namespace {

int startSoundHandle(SSoundHandle& sound) {
    if (sound.owner == nullptr || sound.owner->getState() == 0) return 0;
    CSoundHandleEngine* engine = soundHandleEngine();
    // A voice that still plays is kept and its status returned, which prevents a second copy of
    // the loop.
    if (sound.handle != 0 && engine != nullptr) {
        const int status = engine->isSoundPlaying(sound.handle);
        if (status != 0) return status;
    }
    if (sound.name.isEmpty()) return 0;
    if (engine == nullptr) return 0;
    // Played for the subsystem's vehicle among the cockpit sounds, heard as in the cockpit.
    sound.handle = engine->playSound(sound.name.text(), sound.owner->owner(), kCockpitSoundCategory, 0);
    if (sound.handle == 0) return 0;
    engine->addSoundFlags(sound.handle, 31);
    sound.active = 1;
    sound.lastState = 1;
    return 1;
}

}  // namespace

int releaseSoundHandle(SSoundHandle& sound, int state) {
    if (state == 0) {
        stopSoundHandle(sound);
        sound.active = 0;
        sound.lastState = -1;
        return 0;
    }
    if (state == 1) return startSoundHandle(sound);
    return state - 1;
}

int updateSoundHandle(SSoundHandle& sound) {
    if (!sound.active) return 0;
    if (sound.owner == nullptr) return sound.active;
    const int state = sound.owner->getState();
    if (state == sound.lastState) return state;
    sound.lastState = state;
    if (state == 0) return 0;
    return startSoundHandle(sound);
}
