// The weather radar's blit of a 200 x 200 picture with its overlay (test bands, rings and
// labels) onto a 32-bit frame against fillRect of the same rectangle in the same iterations.
// "ratio" is the blit's time over the fill's (target: at most 3).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/side_by_side.h"
#include "core/subsystems/weatherradar.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"

namespace weatherradar_bench {

constexpr int kFrameWidth = 1024, kFrameHeight = 768, kSide = 200, kLeft = 300, kTop = 200;

void BM_WeatherRadarDrawScreen(benchmark::State& state) {
    ScopedDrawState drawState;
    MappedFrame frame(kFrameWidth, kFrameHeight, 32);
    CWeatherRadar radar;
    radar.setScreenSize(kSide, kSide);
    radar.setActive(1);
    radar.mode = CWeatherRadar::kTest;
    float warm = 70.0f;  // one sweep there and back paints the whole sector
    radar.poll(warm);
    sideBySide(
        state, [&] { fillRect(kLeft, kTop, kLeft + kSide - 1, kTop + kSide - 1, 7); },
        [&] { radar.drawScreen(kLeft, kTop); });
    benchmark::DoNotOptimize(frame.pixel(kLeft + kSide / 2, kTop + kSide / 2));
}
BENCHMARK(BM_WeatherRadarDrawScreen)->UseManualTime();

}  // namespace weatherradar_bench
