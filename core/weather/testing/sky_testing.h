// The sky models as a program starts with them (one default model, no blend, swaps on),
// made before a test and put back after it.
#pragma once

#include "core/weather/domesky.h"

struct ScopedSkyModels {
    ScopedSkyModels() { clear(); }
    ~ScopedSkyModels() { clear(); }
    ScopedSkyModels(const ScopedSkyModels&) = delete;
    ScopedSkyModels& operator=(const ScopedSkyModels&) = delete;

    static void clear() {
        loadSkyModels("no such folder\\skies.ini");
        skyBlend() = SSkyBlend{};
        currentSkyModel().setDefaults();
        randomlySwapSkies = 1;
    }
};
