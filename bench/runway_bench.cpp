// Runway drawing at night. BM_AirportFrame draws both passes of a four-runway precision
// airport (each end: ALSF approach lights, touchdown zone, centreline, PAPI, edge lights) from
// a 3-nm final through the pipeline into a renderer that does nothing; BM_ProjectBaseline
// projects as many points as the frame emits sprites with a plain transformToEye loop.
// Counters: "ms" per frame, "sprites" per frame, "allocations" after the first frame, and
// "ratio", the frame over the baseline. BM_LightLine draws a 1,000-light line ("ns_per_light")
// against BM_LightLineBaseline, the same 1,000 positions projected in a plain loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/airport/lightbatch.h"
#include "core/airport/runway.h"
#include "core/math/position.h"
#include "core/models/modelmanager.h"
#include "core/sim/airportdraw.h"
#include "engine/framebuffer.h"
#include "engine/mini3d.h"
#include "engine/renderer.h"

namespace runway_bench {

int spritesThisFrame = 0;

int nullLitList(const SLitVertex*, int n, const std::uint16_t*, int, int) {
    spritesThisFrame += n / 4;
    return 0;
}
int nullList(const SVertex*, int, const std::uint16_t*, int, int) { return 0; }

// The pipeline as the program draws runways, for the length of one benchmark: made, then put
// back as it was found, so the benchmarks that run after it in the program see none of it.
class ScopedRunwayPipeline {
public:
    ScopedRunwayPipeline() {
        CMini3D::resetState();
        createLightLists();
        createRunwayDrawing();
        rendererEntries = {};
        rendererEntries.APIDLLpolyListD3DL = &nullLitList;
        rendererEntries.APIDLLpolyList = &nullList;
        rendererActive = 1;
        CMini3D::setViewport(0, 0, 639, 479);
        CMini3D::setProjectionScale(1);
        CMini3D::fogStart = 1e6f;
        CMini3D::fogEnd = 2e6f;
        CMini3D::ambientLight = 0.2f;
        projScaleX = 319 << 16;
    }
    ~ScopedRunwayPipeline() {
        rendererActive = 0;
        rendererEntries = {};
        freeRunwayDrawing();
        freeLightLists();
        CMini3D::resetState();
    }
    ScopedRunwayPipeline(const ScopedRunwayPipeline&) = delete;
    ScopedRunwayPipeline& operator=(const ScopedRunwayPipeline&) = delete;
};

void lookFrom(float x, float y, float z) {
    const float pitch = 0.05f;  // a little down
    const float m[9] = {1, 0, 0, 0, std::cos(pitch), -std::sin(pitch), 0, std::sin(pitch), std::cos(pitch)};
    const float angles[3] = {pitch, 0, 0};
    CMini3D::setViewRotation(m, angles);
    CMini3D::setEyePosition(x, y, z);
}

struct SAirportScene {
    std::vector<std::unique_ptr<CRunway>> runways;
    SPosition origin = makePosition(47 * 3600.0, 8 * 3600.0, 0);

    SAirportScene() {
        runwayViewOrigin = origin;
        const double headings[4] = {0, 45, 90, 135};
        for (int i = 0; i < 4; ++i) {
            auto r = std::make_unique<CRunway>(nullptr);
            r->length = 10000;
            r->width = 150;
            r->extentLeft = -175;
            r->extentRight = 175;
            r->extentBack = -2400;
            r->extentAhead = 12400;
            r->lightsOn = 1;
            r->ownTextureCount = 1;
            std::strcpy(r->ownTextures[0], "asph1.raw");
            r->base.trueHeading = headings[i];
            r->base.pos = addVector(origin, {i * 800.0 - 1200.0, 0, i * 300.0});
            r->base.id = "09L";
            r->recip.id = "27R";
            for (CRunwayEndData* end : {&r->base, &r->recip}) {
                end->markings = 7;
                end->lights = CRunwayEndData::kEdgeLights | CRunwayEndData::kEndLights |
                              CRunwayEndData::kCenterlineLights | CRunwayEndData::kTouchdownLights;
                end->numLightSystems = 2;
                end->lightSystems[0] = 10;
                end->lightSystems[1] = 50;
                end->glideslopeConfiguration = 4;
                end->glideslopePlacement = 'L';
                end->aimingDistance = 1000;
            }
            runways.push_back(std::move(r));
        }
    }
    void drawFrame() {
        spritesThisFrame = 0;
        for (auto& r : runways) r->draw(0);
        for (auto& r : runways) r->draw(1);
    }
};

void BM_AirportFrame(benchmark::State& state) {
    ScopedRunwayPipeline pipeline;
    SAirportScene scene;
    lookFrom(-1200, 950, -18228);
    scene.drawFrame();  // the lists reach their size
    const long long before = allocationCount.load();
    int sprites = 0;
    for (auto _ : state) {
        scene.drawFrame();
        sprites = spritesThisFrame;
    }
    const long long allocations = allocationCount.load() - before;
    state.counters["sprites"] = sprites;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["ms"] = benchmark::Counter(1e-3 * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The baseline in the same process, for the ratio.
    const int points = sprites * 4;
    std::vector<float> xyz(static_cast<std::size_t>(points) * 3);
    for (int i = 0; i < points; ++i) {
        xyz[i * 3] = static_cast<float>(i % 100);
        xyz[i * 3 + 2] = static_cast<float>(1000 + i);
    }
    auto timed = [](auto&& work, int rounds) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
    };
    const double frame = timed([&] { scene.drawFrame(); }, 50);
    const double baseline = timed(
        [&] {
            SClipVertex v;
            int sum = 0;
            for (int i = 0; i < points; ++i) sum += CMini3D::transformToEye(&xyz[i * 3], v);
            benchmark::DoNotOptimize(sum);
        },
        50);
    state.counters["ratio"] = baseline > 0 ? frame / baseline : 0;
}
BENCHMARK(BM_AirportFrame)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

void BM_ProjectBaseline(benchmark::State& state) {
    ScopedRunwayPipeline pipeline;
    lookFrom(-1200, 950, -18228);
    const int points = static_cast<int>(state.range(0));
    std::vector<float> xyz(static_cast<std::size_t>(points) * 3);
    for (int i = 0; i < points; ++i) {
        xyz[i * 3] = static_cast<float>(i % 100);
        xyz[i * 3 + 2] = static_cast<float>(1000 + i);
    }
    for (auto _ : state) {
        SClipVertex v;
        int sum = 0;
        for (int i = 0; i < points; ++i) sum += CMini3D::transformToEye(&xyz[i * 3], v);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ProjectBaseline)->Arg(4000)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

// A line of 1,000 green lights seen from the side, so none merge.
void lineView() {
    const float m[9] = {0, 0, 1, 0, 1, 0, -1, 0, 0};  // looking along +x
    const float angles[3] = {0, 0, 0};
    CMini3D::setViewRotation(m, angles);
    CMini3D::setEyePosition(-5000, 10, 5000);
    CMini3D::translateTo(0, 0, 0);
}

void BM_LightLine(benchmark::State& state) {
    ScopedRunwayPipeline pipeline;
    lineView();
    CRunway owner(nullptr);
    CLightLine line(&owner, 0, 0, 0, 9990, 10);  // 1,000 positions
    line.colour = 250;
    for (auto _ : state) {
        runwayLightBatch.reset();
        line.draw();
    }
    state.counters["lights"] = lightLists[kGreenLights]->triangleCount / 2;
    state.counters["ns_per_light"] = benchmark::Counter(1e-9 * 1000 * static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LightLine)->Apply(fixedIterations);

void BM_LightLineBaseline(benchmark::State& state) {
    ScopedRunwayPipeline pipeline;
    lineView();
    float xyz[3] = {0, 0, 0};
    for (auto _ : state) {
        SClipVertex v;
        int sum = 0;
        for (int i = 0; i < 1000; ++i) {
            xyz[2] = static_cast<float>(i) * 10;
            sum += CMini3D::transformToEye(xyz, v);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_light"] = benchmark::Counter(1e-9 * 1000 * static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LightLineBaseline)->Apply(fixedIterations);

}  // namespace runway_bench
