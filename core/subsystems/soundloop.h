// The looped sound of a subsystem: started while its owner is on, through the flight sound
// engine's handles.
#pragma once
#include <cstdint>

#include "support/stringsb.h"

class CSubsystem;

// A looped sound tied to a subsystem's on/off state.
struct SSoundHandle {
    StringSB name;
    CSubsystem* owner = nullptr;
    std::int32_t handle = 0;
    std::uint8_t active = 0;
    std::int32_t lastState = -1;  // no state seen yet

    SSoundHandle() = default;
    SSoundHandle(const char* soundName, CSubsystem* soundOwner) : name(soundName), owner(soundOwner) {}
};

void cloneSoundHandle(SSoundHandle& target, const SSoundHandle& source);
void stopSoundHandle(SSoundHandle& sound);
// 0 stops the sound, 1 starts it; any other state returns state - 1.
int releaseSoundHandle(SSoundHandle& sound, int state);
// Follows the owner's state: starts the sound when it turns on, and answers the state.
int updateSoundHandle(SSoundHandle& sound);
