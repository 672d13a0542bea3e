// Model loading cost per megabyte: simple model records of 1 and 10 MB, and parts of 2,000
// and 20,000 vertices built from MRGL polygons. Per-byte cost should stay flat as the size
// grows (the larger's bytes per second at least 1/1.3 of the smaller's). The baseline walks
// the same record's lines with memchr. Also the triangle stripper over 20,000 faces.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/models/edmesh.h"
#include "core/models/simplemodel.h"
#include "core/models/stripper.h"
#include "fixed_iterations.h"
#include "support/charstream.h"

namespace models_bench {

// A record of a 50 x 50 grid of vertices with as many frames as reach the size.
std::string record(std::size_t bytes) {
    const int side = 50, vertices = side * side, faces = (side - 1) * (side - 1) * 2;
    std::string frame;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            frame += std::to_string(x * 1.25) + "," + std::to_string(y * 0.75) + ",3.5,0,0,1," +
                     std::to_string(x / 49.0) + "," + std::to_string(y / 49.0) + "\n";
    const int frames = static_cast<int>(bytes / frame.size()) + 1;
    std::string text = "1\n" + std::to_string(vertices) + "," + std::to_string(frames) + "," + std::to_string(faces) +
                       ",0\nv1\n1,1,32,0,0,grid.raw\n\"\"\n";
    for (int f = 0; f < frames; ++f) text += frame;
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x + 1 < side; ++x) {
            const int a = y * side + x;
            text += std::to_string(a) + "," + std::to_string(a + 1) + "," + std::to_string(a + side + 1) + "\n";
            text += std::to_string(a) + "," + std::to_string(a + side + 1) + "," + std::to_string(a + side) + "\n";
        }
    return text;
}

void BM_LoadRecord(benchmark::State& state) {
    const std::string text = record(static_cast<std::size_t>(state.range(0)) << 20);
    for (auto _ : state) {
        CSimpleModel model;
        CInStreamMemory in;
        in.attach(text.data(), static_cast<std::int32_t>(text.size()));
        model.load(in);
        benchmark::DoNotOptimize(model.vertices);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadRecord)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

void BM_BaselineRecordLines(benchmark::State& state) {
    const std::string text = record(static_cast<std::size_t>(state.range(0)) << 20);
    for (auto _ : state) {
        std::size_t lines = 0;
        for (const char* p = text.data();
             (p = static_cast<const char*>(std::memchr(p, '\n', text.data() + text.size() - p))); ++p)
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BaselineRecordLines)->Arg(1)->Arg(10)->Apply(fixedIterations);

// A part of about n distinct vertices as quads of textured MRGL polygons (four points each).
struct SPart {
    std::vector<std::int32_t> positions;
    std::vector<std::int32_t> polygons;  // records back to back
    explicit SPart(int n) {
        const int side = static_cast<int>(std::sqrt(static_cast<double>(n)));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) positions.insert(positions.end(), {x * 256, y * 256, 0});
        // Quads over every other row pair: a part's faces stay within the builders' limit.
        for (int y = 0; y + 1 < side; y += 2)
            for (int x = 0; x + 1 < side; ++x) {
                const int a = y * side + x;
                polygons.insert(polygons.end(), {14, 4, 0, 0, 65536, 0});
                for (int corner : {a, a + 1, a + side + 1, a + side})
                    polygons.insert(polygons.end(), {corner, (corner % side) << 16, (corner / side) << 16});
            }
    }
};

void BM_MRGLPart(benchmark::State& state) {
    const SPart part(static_cast<int>(state.range(0)));
    const int count = static_cast<int>(part.positions.size() / 3);
    for (auto _ : state) {
        CSimpleModel model;
        for (std::size_t at = 0; at < part.polygons.size(); at += 6 + 12)
            model.addMRGLFace(part.polygons.data() + at, part.positions.data(), nullptr, 0, count);
        benchmark::DoNotOptimize(model.faces);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * part.polygons.size() * 4));
}
BENCHMARK(BM_MRGLPart)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

void BM_StripTriangles(benchmark::State& state) {
    const int side = 101;  // 100 x 100 quads: 20,000 faces
    std::vector<std::uint16_t> grid;
    for (int y = 0; y + 1 < side; ++y)
        for (int x = 0; x + 1 < side; ++x) {
            const auto a = static_cast<std::uint16_t>(y * side + x);
            grid.insert(grid.end(), {a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + side + 1)});
            grid.insert(grid.end(),
                        {a, static_cast<std::uint16_t>(a + side + 1), static_cast<std::uint16_t>(a + side)});
        }
    for (auto _ : state) {
        std::vector<std::uint16_t> faces = grid;
        stripTriangles(static_cast<int>(faces.size() / 3), faces.data());
        benchmark::DoNotOptimize(faces.data());
    }
    state.counters["faces"] = static_cast<double>(grid.size() / 3);
}
BENCHMARK(BM_StripTriangles)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

// A grid of 92 x 92 quads: 16,928 faces, detached by the weld into 50,784 vertices.
void BM_WeldVertices(benchmark::State& state) {
    const int side = 93;
    for (auto _ : state) {
        state.PauseTiming();
        CEdMesh mesh;
        mesh.setMaterialCount(1);
        mesh.setPartCount(1);
        mesh.setVertexCount(side * side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) mesh.vertex(y * side + x).position = SVector(x, y, (x * y) % 7 * 0.1);
        mesh.setFaceCount((side - 1) * (side - 1) * 2);
        int f = 0;
        for (int y = 0; y + 1 < side; ++y)
            for (int x = 0; x + 1 < side; ++x) {
                const int a = y * side + x;
                const int corners[2][3] = {{a, a + 1, a + side + 1}, {a, a + side + 1, a + side}};
                for (const auto& c : corners) {
                    SMeshFace& face = mesh.face(f++);
                    for (int k = 0; k < 3; ++k) face.vertex[k] = c[k];
                }
            }
        state.ResumeTiming();
        mesh.weldVertices();
        benchmark::DoNotOptimize(mesh.vertexCount());
    }
    state.counters["vertices"] = (side - 1) * (side - 1) * 6;
}
BENCHMARK(BM_WeldVertices)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

}  // namespace models_bench
