// The running simulation. So far it holds what the program has of the world: the class
// registry and the input controls; the rest of its singletons join as they are built.
#pragma once

class CSituation {
public:
    // Creates the class registry and the input controls, and loads the controls' settings.
    CSituation();
    // Deletes the registry and the controls, then writes the key file.
    ~CSituation();
    CSituation(const CSituation&) = delete;
    CSituation& operator=(const CSituation&) = delete;

    // Once a frame: the controls are polled and their events dispatched.
    void processControls();
};

// The one running situation; null before start-up and after shut-down.
extern CSituation* situation;

void startSituation();
void stopSituation();
