// The spray a rotor whips up over water. The rotor reports a spot under its hub every frame
// while it turns fast; the manager keeps the spots a few frames, retires those the rotor keeps
// replacing, and draws each as two textured discs lying on the water, turning in opposite
// directions, with an animated layer on the newest.
#pragma once

#include <cstdint>

#include "core/math/position.h"
#include "core/math/vector.h"
#include "support/dslist.h"

class CGroundProbe;
struct SCloudFrame;

struct SWashEffect {
    SPosition position;   // the rotor hub
    SVector orientation;  // the hub's angles as the rotor keeps them: x pitch, y heading, z bank
    float size = 0.0f;    // feet, the spray disc's base radius
    float reach = 0.0f;   // feet: how high above the water the wash shows, and the disc's radius
    std::int32_t active = 0;
    std::int32_t age = 0;  // updates since it was added
};

class SWashEffectList : public DSTypedList<SWashEffect> {
    using DSTypedList::DSTypedList;
};
class SWashEffectIter : public DSTypedIter<SWashEffect> {
    using DSTypedIter::DSTypedIter;
};

struct SWashEffectManager {
    SWashEffectManager() = default;
    ~SWashEffectManager() { clear(); }
    SWashEffectManager(const SWashEffectManager&) = delete;
    SWashEffectManager& operator=(const SWashEffectManager&) = delete;

    // Answers the ground type under the hub, as the caller's terrain probes it; a spot is made
    // only over water (8).
    std::int32_t addSpot(const SPosition& position, const SVector& orientation, float size, float reach,
                         const CGroundProbe& ground);
    // Once a frame: spots live at most ten updates, fewer when fresh ones lie next to them.
    void age();
    // Hands the spots to the frame's display list while any is active; they are drawn with the
    // frame's time, lying on the frame's terrain.
    void queueDraw(const SCloudFrame& frame);
    // Deletes the list and its spots.
    void clear();

    std::int32_t activeCount = 0;
    float frameSeconds = 0.0f;             // of the frame they were last queued in
    const CGroundProbe* ground = nullptr;  // of that frame
    SPosition lastPosition;
    SWashEffectList* spots = nullptr;  // made on the first spot
};

// The discs' turn (degrees, opposite ways) and the animation's frame counter (6 a frame, the
// layer drawn is counter / 6: 1 to 11), advanced once for every drawing of the spots.
struct SWashAnimation {
    float angle1 = 0.0f;
    float angle2 = 0.0f;
    float frameCounter = 6.0f;
};
extern SWashAnimation washAnimation;

// The display list's callback: data is the manager.
int drawWashEffects(void* manager);

extern SWashEffectManager gWashEffectManager;
