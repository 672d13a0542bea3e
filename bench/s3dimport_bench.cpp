// The S3D import of the editable mesh over a 100,000-triangle model against reading the same
// file and splitting it into lines: the import should cost at most six times that ("ratio").
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/side_by_side.h"
#include "core/models/edmesh.h"
#include "platform/testing/temp_folder.h"

namespace s3dimport_bench {

// A grid of quads in four parts, two triangles each, one frame, as an exporter writes it.
std::string model(int triangles) {
    // For 100,000 triangles this gives 200 rows of 250 quads and 251 * 201 = 50,451 vertices. A
    // count that is not a multiple of 500 is rounded down to whole rows, so the header takes its
    // count from rows * columns * 2.
    const int columns = 250, rows = triangles / (2 * columns), side = columns + 1;
    const int vertices = side * (rows + 1), parts = 4;
    std::string text = "// bench\n103\n// counts\n";
    char line[160];
    std::snprintf(line, sizeof line, "2,%d,%d,%d,1,0,0\n// parts\n", rows * columns * 2, vertices, parts);
    text += line;
    for (int p = 0; p < parts; ++p) {
        // Each part gets a quarter of the triangles: at 200 rows, 25,000 each, starting at 0,
        // 25,000, 50,000 and 75,000. The division is exact because columns is even.
        std::snprintf(line, sizeof line, "0,0,%d,%d, \"part%d\"\n", p * rows * columns / 2, rows * columns / 2, p);
        text += line;
    }
    text += "// textures\nart\\skin.raw\nart\\wing.raw\n// triangles\n";
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Vertices are numbered row by row, so the one below is a whole side further on: r =
            // 1, c = 2 gives corners 253, 254, 504 and 505.
            const int a = r * side + c, b = a + 1, d = a + side, e = d + 1;
            // Both triangles share the diagonal from a to e, and c & 1 alternates the leading
            // index between neighbouring columns.
            std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", c & 1, a,
                          c, r, b, c + 1, r, e, c + 1, r + 1, c & 1, a, c, r, e, c + 1, r + 1, d, c, r + 1);
            text += line;
        }
    text += "// vertices\n";
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            std::snprintf(line, sizeof line, "%.4f,%.4f,%.4f\n", c * 0.25, r * 0.25, (c * r % 7) * 0.125);
            text += line;
        }
    text += "// origins\n// lights\npartTree 4\n-1\n0\n0\n0\n";
    return text;
}

std::size_t readAndSplit(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return 0;
    std::vector<char> bytes(1 << 16);
    std::string whole;
    std::size_t n;
    while ((n = std::fread(bytes.data(), 1, bytes.size(), file)) > 0) whole.append(bytes.data(), n);
    std::fclose(file);
    std::vector<std::string_view> lines;
    // A last line without a newline still counts: stop becomes the size, and at then passes it and
    // ends the loop.
    for (std::size_t at = 0; at < whole.size();) {
        const void* end = std::memchr(whole.data() + at, '\n', whole.size() - at);
        const std::size_t stop = end ? static_cast<std::size_t>(static_cast<const char*>(end) - whole.data()) : whole.size();
        // The views point into whole without copying text, so they must not outlive it; only their
        // count is returned.
        lines.emplace_back(whole.data() + at, stop - at);
        at = stop + 1;
    }
    return lines.size();
}

void BM_S3DImport(benchmark::State& state) {
    TempFolder folder;
    // Declared after folder, so it is destroyed first, before the temporary folder goes.
    ScopedCurrentFolder here{folder.path()};
    folder.write("models/grid.s3d", model(100000));
    const bool status = CEdMesh::showStatus;
    CEdMesh::showStatus = false;
    CEdMesh mesh;
    char reason[256] = {};
    sideBySide(
        state, [&] { benchmark::DoNotOptimize(readAndSplit("models/grid.s3d")); },
        [&] {
            if (!mesh.importS3D("models\\grid.s3d", reason)) state.SkipWithError(reason);
        });
    state.counters["triangles"] = mesh.faceCount();
    CEdMesh::showStatus = status;
}
BENCHMARK(BM_S3DImport)->Unit(benchmark::kMillisecond)->UseManualTime()->Apply(fixedIterations);

}  // namespace s3dimport_bench
