// The running simulation. So far it holds what the program has of the world: the class
// registry and the input controls; the rest of its singletons join as they are built.
#pragma once

#include <cstdint>

#include "core/math/position.h"

class CWorldObject;

class CSituation {
public:
    // Creates the class registry and the input controls, and loads the controls' settings.
    CSituation();
    // Deletes the registry and the controls, then writes the key file.
    virtual ~CSituation();
    CSituation(const CSituation&) = delete;
    CSituation& operator=(const CSituation&) = delete;

    // Once a frame: the controls are polled and their events dispatched.
    void processControls();

    // What the world objects ask of the situation so far.
    // Takes the object out of every list without deleting it.
    virtual void removeObject(CWorldObject* object, int queue);
    virtual bool isSceneryEditorActive() const { return false; }
    virtual bool acceptsDetailLevel(std::int32_t level) const;
    const SPosition& getListenerPosition() const { return listenerPosition; }
    float getFrameSeconds() const { return frameSeconds; }
    // 0 morning twilight, 1 day, 2 evening twilight, 3 night.
    std::int32_t getDayPhase() const { return dayPhase; }

protected:
    SPosition listenerPosition;
    float frameSeconds = 0.0f;
    std::int32_t dayPhase = 1;
};

// The one running situation; null before start-up and after shut-down.
extern CSituation* situation;

void startSituation();
void stopSituation();
