// Polygon sets at two sizes, each against the same work on a polygon a tenth its size: adding
// a polygon finds its vertices in the x-ordered pool by halving, so ten times the vertices
// cost little more than ten times the time; ear clipping a regular polygon cuts every ear
// at vertex 0 after one pass over the edges, so ten times the vertices cost about a hundred
// times. The "ratio" counter is the large case's time over the small one's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "core/terrain/complexpolygon.h"
#include "fixed_iterations.h"
#include "side_by_side.h"

namespace polygon_bench {

// A counter-clockwise regular polygon in its own set.
struct RegularRing {
    CComplexPolygonSet set;
    std::unique_ptr<CComplexPolygon> polygon;
    explicit RegularRing(int n) : polygon(std::make_unique<CComplexPolygon>(&set)) {
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * std::numbers::pi * i / n;
            polygon->appendVertex(set.addVertex(SVector(10000.0 * std::cos(a), 0.0, 10000.0 * std::sin(a)), false));
        }
    }
};

// A set whose pool already holds the ring's vertices; each add stores a copy, taken out again.
struct AddInto {
    RegularRing ring;
    CComplexPolygonSet target;
    explicit AddInto(int n) : ring(n) {
        for (int i = 0; i < n; ++i) target.addVertex(*ring.polygon->vertexAt(i), false);
    }
    void run() {
        target.addPolygon(ring.polygon.get());
        benchmark::DoNotOptimize(target.polygonAt(0));
        target.removePolygonAt(0);
    }
};

void BM_AddPolygon10000Against1000(benchmark::State& state) {
    AddInto small(1000);
    AddInto large(10000);
    sideBySide(
        state, [&] { small.run(); }, [&] { large.run(); });
}
BENCHMARK(BM_AddPolygon10000Against1000)->UseManualTime()->Apply(fixedIterations);

struct TriangulateInto {
    RegularRing ring;
    CComplexPolygonSet target;
    explicit TriangulateInto(int n) : ring(n) {}
    void run() {
        ring.polygon->triangulateInto(&target);
        benchmark::DoNotOptimize(target.polygonCount());
        target.clear();
    }
};

void BM_Triangulate2000Against200(benchmark::State& state) {
    TriangulateInto small(200);
    TriangulateInto large(2000);
    sideBySide(
        state, [&] { small.run(); }, [&] { large.run(); });
}
BENCHMARK(BM_Triangulate2000Against200)->UseManualTime()->Apply(fixedIterations);

}  // namespace polygon_bench
