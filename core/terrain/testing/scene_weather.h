// Test support: the weather a scene sees at the eye, given layer by layer, and a scene update
// from it with the global weather left out (it would blend its own status into the record).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/base/framestep.h"
#include "core/terrain/scene.h"
#include "core/weather/cloudlayer.h"
#include "core/weather/weather.h"
#include "core/weather/weatherstatus.h"

namespace scenetesting {

struct SLayer {
    std::int32_t kind = 1;
    float base = 0.0f;  // feet above the ground, as reported
    float thickness = 1000.0f;
};

// Visibility in statute miles; phenomena bits with their intensity code in the low 4 bits.
inline CWeatherStatus statusWith(std::initializer_list<SLayer> layers, float visibility = 50.0f,
                                 std::int32_t phenomena = 0) {
    CWeatherStatus s;
    s.clearCloudLayers();
    for (const SLayer& l : layers) s.addCloudLayer(l.kind, l.base, l.thickness);
    s.visibility = visibility;
    s.phenomena = phenomena;
    return s;
}

// The frame of a scene stepped with no situation: the frame step's time.
inline SCloudFrame frameOfStep() {
    SCloudFrame frame;
    frame.seconds = static_cast<float>(frameStep) / 65536.0f;
    return frame;
}

inline void updateWith(CScene& scene, const CWeatherStatus& status, const SCloudFrame& frame = frameOfStep()) {
    CWeather* const saved = weather;
    weather = nullptr;
    scene.weatherRecord().status = status;
    scene.update(frame);
    weather = saved;
}

}  // namespace scenetesting
