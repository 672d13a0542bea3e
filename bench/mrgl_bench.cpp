// Display lists on the software 3D layer: a list of 5,000 flat faces against one of 500 of the
// same kind and spread, drawn through a span routine that only counts rows, so the time is
// the interpreter's, the transform's, the plane test's, the clipper's and the edge walk's.
// Reported as "ratio": seconds per face of the large list over seconds per face of the small
// one, measured in the same process (target 1.2 at most).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench/fixed_iterations.h"
#include "bench/seconds_per_call.h"
#include "engine/mrgl.h"
#include "engine/spanfill.h"
#include "engine/testing/layer3d_state.h"
#include "engine/testing/mrgl_builder.h"
#include "platform/random.h"

namespace mrgl_bench {

constexpr int kSmallList = 500;
constexpr int kLargeList = 5000;
constexpr std::int32_t kFlatLitFace = 5;

std::int64_t rowsCounted = 0;
void countRow(int, const SPolygonEdge*, const SPolygonEdge*) { ++rowsCounted; }

// Faces of four vertices of their own, each a 60-unit square at a random place of the view
// (some reaching past its edges, so the clipper works too); the same seed for every size.
MRGLBuilder faceList(int faces) {
    platform::seedRandom(38);
    std::vector<MRGLBuilder::Point> points;
    points.reserve(static_cast<std::size_t>(faces) * 4);
    for (int i = 0; i < faces; ++i) {
        const auto z = static_cast<std::int32_t>(800 + platform::nextRandomUnit() * 1200);
        const auto x = static_cast<std::int32_t>((platform::nextRandomUnit() * 2.1 - 1.05) * z);
        const auto y = static_cast<std::int32_t>((platform::nextRandomUnit() * 2.1 - 1.05) * z);
        points.push_back({x, y, z});
        points.push_back({x + 60, y, z});
        points.push_back({x + 60, y + 60, z});
        points.push_back({x, y + 60, z});
    }
    MRGLBuilder b;
    b.vertices(0, points);
    b.color(-7);
    for (int i = 0; i < faces; ++i) b.face(kFlatLitFace, {0, 0, 0, 0}, {4 * i, 4 * i + 1, 4 * i + 2, 4 * i + 3});
    b.end();
    return b;
}

// The layer's state for a 640 x 480 frame and the counting routine, put back at the end.
class CountedLayer {
public:
    CountedLayer() : previous_(setSpanFillerOverride(countRow)) {}
    ~CountedLayer() { setSpanFillerOverride(previous_); }
    CountedLayer(const CountedLayer&) = delete;
    CountedLayer& operator=(const CountedLayer&) = delete;

private:
    ScopedLayerFrame frame_{32, 640, 480};
    SpanRoutine previous_;
};

void BM_DrawMRGLPerFace(benchmark::State& state) {
    CountedLayer layer;
    MRGLBuilder small = faceList(kSmallList), large = faceList(kLargeList);
    const double smallPerFace = secondsPerCall([&] { drawMRGL(small.data()); }, 20) / kSmallList;
    double total = 0;
    rowsCounted = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        drawMRGL(large.data());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += seconds;
        state.SetIterationTime(seconds);
    }
    const double perFace = state.iterations() > 0 ? total / static_cast<double>(state.iterations()) / kLargeList : 0;
    state.counters["ratio"] = smallPerFace > 0 ? perFace / smallPerFace : 0;
    state.counters["rowsPerFace"] =
        state.iterations() > 0 ? static_cast<double>(rowsCounted) / static_cast<double>(state.iterations()) / kLargeList
                               : 0;
}
BENCHMARK(BM_DrawMRGLPerFace)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace mrgl_bench
