// Throughput of the geodesy and attitude math that every simulated object runs each step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/math/intersect.h"
#include "core/math/position.h"
#include "core/math/quaternion.h"
#include "platform/random.h"

namespace math_bench {

using Clock = std::chrono::steady_clock;

// The baseline the geodesy is measured against: one sine and one cosine of a value the
// compiler cannot see, in a plain loop.
double baselineNanoseconds(std::int64_t passes) {
    double x = 0.5;
    const auto begin = Clock::now();
    for (std::int64_t i = 0; i < passes; ++i) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(std::sin(x) + std::cos(x));
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
}

// Runs the body for every iteration and reports its time over the baseline's for as many
// passes, run right after it so that both see the same load on the machine.
template <typename Body>
void runAgainstBaseline(benchmark::State& state, Body body) {
    const auto begin = Clock::now();
    for (auto _ : state) body();
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
    const double baseline = baselineNanoseconds(state.iterations());
    if (baseline > 0) state.counters["ratio"] = ns / baseline;
}

void BM_BaselineSinCos(benchmark::State& state) {
    double x = 0.5;
    runAgainstBaseline(state, [&] {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(std::sin(x) + std::cos(x));
    });
}
BENCHMARK(BM_BaselineSinCos);

void BM_GreatCircleDistance(benchmark::State& state) {
    const SPosition a = makePosition(162000, 300000, 0);
    SPosition b = makePosition(163000, 1295000, 0);
    runAgainstBaseline(state, [&] {
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(greatCircleDistance(a, b));
    });
}
BENCHMARK(BM_GreatCircleDistance);

void BM_CourseAndDistance(benchmark::State& state) {
    const SPosition a = makePosition(162000, 300000, 0);
    SPosition b = makePosition(163000, 1295000, 0);
    double course, distance;
    runAgainstBaseline(state, [&] {
        benchmark::DoNotOptimize(b);
        a.courseAndDistance(b, course, distance);
        benchmark::DoNotOptimize(course);
        benchmark::DoNotOptimize(distance);
    });
}
BENCHMARK(BM_CourseAndDistance);

// The point reached along a course: a short hop and a path over a quarter of the earth.
void BM_PositionFromCourseDistance(benchmark::State& state) {
    const SPosition origin = makePosition(162000, 300000, 1000);
    double feet = static_cast<double>(state.range(0));
    double course = 1.0;
    runAgainstBaseline(state, [&] {
        benchmark::DoNotOptimize(feet);
        benchmark::DoNotOptimize(course);
        SPosition p;
        p.setFromCourseDistance(origin, feet, course);
        benchmark::DoNotOptimize(p);
    });
}
BENCHMARK(BM_PositionFromCourseDistance)->Arg(100000)->Arg(40000000);

void BM_PositionPlusOffset(benchmark::State& state) {
    SPosition p = makePosition(162000, 1295990, 1000);
    SVector v(120.5, -3.0, 80.25);
    runAgainstBaseline(state, [&] {
        benchmark::DoNotOptimize(v);
        SPosition moved = addVector(p, v);
        benchmark::DoNotOptimize(moved);
    });
}
BENCHMARK(BM_PositionPlusOffset);

void BM_QuaternionDerivativeAndNormalise(benchmark::State& state) {
    SQuaternion q;
    q.setFromAngles(SVector(0.3, -2.0, 1.0));
    const SVector omega(0.01, 0.2, -0.05);
    SQuaternion d;
    const double dt = 1.0 / 600;
    for (auto _ : state) {
        d.derivative(q, omega);
        q.w += d.w * dt;
        q.q1 += d.q1 * dt;
        q.q2 += d.q2 * dt;
        q.q3 += d.q3 * dt;
        const double len = safeSqrt(q.w * q.w + q.q1 * q.q1 + q.q2 * q.q2 + q.q3 * q.q3);
        q.w /= len;
        q.q1 /= len;
        q.q2 /= len;
        q.q3 /= len;
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_QuaternionDerivativeAndNormalise);

struct Vertex {
    float x, y, z;
    float rest[5];
};

// A 10,000-triangle terrain-like sheet with the segment dropping through its middle.
void BM_SegmentAgainst10000Triangles(benchmark::State& state) {
    constexpr int side = 71;  // 70 x 70 quads, two triangles each: 9,800, topped up below
    std::vector<Vertex> vertices;
    platform::seedRandom(7);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            vertices.push_back({static_cast<float>(c), platform::nextRandom() / 32767.0f, static_cast<float>(r), {}});
    std::vector<std::uint16_t> tris;
    for (int r = 0; r + 1 < side; ++r) {
        for (int c = 0; c + 1 < side; ++c) {
            const auto i = static_cast<std::uint16_t>(r * side + c);
            const std::uint16_t quad[6] = {i,
                                           static_cast<std::uint16_t>(i + 1),
                                           static_cast<std::uint16_t>(i + side),
                                           static_cast<std::uint16_t>(i + 1),
                                           static_cast<std::uint16_t>(i + side + 1),
                                           static_cast<std::uint16_t>(i + side)};
            tris.insert(tris.end(), quad, quad + 6);
        }
    }
    while (tris.size() < 3 * 10000) tris.insert(tris.end(), tris.begin(), tris.begin() + 3);
    const int count = static_cast<int>(tris.size() / 3);
    const SVector start(35.3, 5, 35.6), end(35.3, -5, 35.6);
    for (auto _ : state) {
        STriangleHit hit;
        benchmark::DoNotOptimize(segmentTrianglesIntersect(vertices.data(), tris.data(), count, start, end, hit));
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SegmentAgainst10000Triangles);

}  // namespace math_bench
