// Test support: the engine core over a capture host with a fresh state, put back as it was
// found (closed, the SDL host, the platform's warning box) when the test ends.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "core/sound/jexa.h"
#include "core/sound/jexadriver.h"
#include "platform/audio.h"

class ScopedJexaEngine {
public:
    ScopedJexaEngine() {
        JEXA::resetState();
        platform::setAudioHost(&host);
        JEXA::forgetDeviceTable();
    }
    ~ScopedJexaEngine() {
        JEXA::state().hooks = {};  // they may point at the test's locals
        JEXA::resetState();
        platform::setAudioHost(nullptr);
        JEXA::setWarningBox(nullptr);
        JEXA::forgetDeviceTable();
    }
    ScopedJexaEngine(const ScopedJexaEngine&) = delete;
    ScopedJexaEngine& operator=(const ScopedJexaEngine&) = delete;

    // The flight engine's default format, set before its settings are read.
    static void useFlightDefaults() { JEXA::state().defaultFormat = {16, 22050, JEXA::STEREO}; }

    platform::CaptureAudioHost host;
};

// A key reader over a table of keys and values.
inline JEXA::KeyReader soundKeyTable(std::map<std::string, std::string> keys) {
    return [keys = std::move(keys)](const char* key, char* buffer) {
        const auto it = keys.find(key);
        if (it == keys.end()) return 0;
        std::snprintf(buffer, 128, "%s", it->second.c_str());
        return 1;
    };
}

// Waits for a condition with a generous limit; false when it never held.
inline bool waitForEngine(const std::function<bool()>& condition, int limitMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
