// The horizon ball's frame, its render and its copy of a 200 x 200 picture onto a 32-bit frame,
// against fillRect of the same square in the same iterations. "ratio" is the ball's time over
// the fill's (target: at most 12); the second run also re-shades at every frame, as a panel
// whose light changes every frame makes it (reported only).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/side_by_side.h"
#include "cockpit/gauges/horizonball.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"

namespace horizonball_bench {

constexpr int kFrameWidth = 1024, kFrameHeight = 768, kSide = 200, kLeft = 300, kTop = 200;

void runBall(benchmark::State& state, bool reshade) {
    ScopedDrawState drawState;
    MappedFrame frame(kFrameWidth, kFrameHeight, 32);
    setClipWindow(0, 0, kFrameWidth - 1, kFrameHeight - 1);
    CHorizonBall ball;
    ball.setSize(kSide, kSide);
    double level = 1.0;
    int frameCount = 0;
    sideBySide(
        state, [&] { fillRect(kLeft, kTop, kLeft + kSide - 1, kTop + kSide - 1, 7); },
        [&] {
            if (reshade) {
                level = level > 0.5 ? 0.4 : 0.9;
                ball.setBrightness(level);
            }
            // A gentle climbing turn and back.
            const double t = 0.01 * (++frameCount % 628);
            ball.render(0.4 * std::sin(t), 1.0 * std::sin(2.0 * t), 0.0);
            ball.draw(kLeft, kTop);
        });
    benchmark::DoNotOptimize(frame.pixel(kLeft + kSide / 2, kTop + kSide / 2));
}

void BM_HorizonBallFrame(benchmark::State& state) { runBall(state, false); }
BENCHMARK(BM_HorizonBallFrame)->UseManualTime();

void BM_HorizonBallFrameReshaded(benchmark::State& state) { runBall(state, true); }
BENCHMARK(BM_HorizonBallFrameReshaded)->UseManualTime();

}  // namespace horizonball_bench
