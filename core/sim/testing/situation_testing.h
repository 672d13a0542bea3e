// Test support: a situation of the test's own, current while the scope lives, whose clock and
// daylight the test sets; the previous situation comes back at the end.
#pragma once

#include <memory>

#include "core/sim/situation.h"
#include "platform/testing/stream_capture.h"

// A situation saves the keys as it goes. Without a ScopedKeyManager that is the program's
// "system\default.key", which a test's folder has no folder for: what the program says about
// it goes to the test's folder, not the console.
inline void deleteTestSituation(CSituation* world) {
    const ScopedStreamCapture said;
    delete world;
}

// The same for the situation startSituation made.
inline void stopTestSituation() {
    const ScopedStreamCapture said;
    stopSituation();
}

class ScopedSituation {
public:
    ScopedSituation() : previous_(situation) { situation = world_.get(); }
    ~ScopedSituation() {
        situation = previous_;
        deleteTestSituation(world_.release());
    }
    ScopedSituation(const ScopedSituation&) = delete;
    ScopedSituation& operator=(const ScopedSituation&) = delete;

    CSituation& world() { return *world_; }

private:
    std::unique_ptr<CSituation> world_ = std::make_unique<CSituation>();
    CSituation* previous_;
};
