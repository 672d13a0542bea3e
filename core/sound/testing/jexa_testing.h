// Test support: the engine core over a capture host with a fresh state, put back as it was
// found (closed, the SDL host, the platform's warning box) when the test ends.
#pragma once

#include <cstdio>
#include <map>
#include <string>

#include "core/sound/jexa.h"
#include "core/sound/jexadriver.h"
#include "core/sound/mixpass.h"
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
        JEXA::listener() = {};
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
