// Test support: the globe's settings, put back as a test found them when it ends.
#pragma once

#include "core/terrain/globe.h"
#include "support/testing/scoped_value.h"

class ScopedGlobeSettings {
public:
    ScopedGlobeSettings() = default;
    ScopedGlobeSettings(const ScopedGlobeSettings&) = delete;
    ScopedGlobeSettings& operator=(const ScopedGlobeSettings&) = delete;

private:
    ScopedValue<int> high_{highDetailRadius}, medium_{medDetailRadius};
    ScopedValue<float> visibility_{maxUserVisibility};
    ScopedValue<int> water_{animateWater}, nightLights_{enableNightLights};
};
