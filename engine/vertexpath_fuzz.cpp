// Feeds arbitrary vertex and index lists (as model files carry them) through the pipeline's
// software route, with and without a renderer taking the pre-transformed lists, in both
// projections and every cull mode. Whatever reaches the renderer must lie inside the
// working vertices and name only vertices it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/mini3d.h"
#include "engine/renderer.h"
#include "support/testing/fuzz_testing.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

int takeList(const SClipVertex* v, int n, const std::uint16_t* indices, int triangles, int) {
    check(n >= 0 && triangles >= 0);
    for (int i = 0; i < triangles * 3; ++i) check(indices[i] < n);
    const bool inWork = v >= CMini3D::workVertexList && v < CMini3D::workVertexList + kMini3DVertexCount;
    if (inWork) check(v - CMini3D::workVertexList + n <= kMini3DVertexCount);
    return 0;
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    template <class T>
    T next() {
        T value{};
        if (at + sizeof(T) <= size) std::memcpy(&value, data + at, sizeof(T));
        at += sizeof(T);
        return value;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool entered = false;
    if (!entered) {
        fuzztesting::enterWorkFolder("vertexpath");
        entered = true;
    }
    Reader in{data, size};
    const auto mode = in.next<std::uint8_t>();
    const int n = in.next<std::uint8_t>() % 64 + 1;
    CMini3D::resetState();
    CMini3D::setViewport(0, 0, 639, 479);
    CMini3D::setProjectionScale(1);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float angles[3] = {};
    CMini3D::setViewRotation(identity, angles);
    CMini3D::translateTo(0, 0, 0);
    CMini3D::orthographic = (mode >> 2) & 1;
    setMini3DCulling(mode % 3);
    if (mode & 8) CMini3D::enableFog();
    rendererEntries = {};
    rendererEntries.APIDLLpolyListTL = takeList;
    rendererActive = (mode >> 4) & 1;
    std::vector<SVertex> vertices(static_cast<std::size_t>(n));
    for (SVertex& v : vertices) {
        // Small integers in sixteenths mostly, so triangles straddle the planes often.
        v.x = in.next<std::int8_t>() / 4.0f;
        v.y = in.next<std::int8_t>() / 4.0f;
        v.z = in.next<std::int8_t>() / 4.0f;
        v.nx = in.next<std::int8_t>() / 127.0f;
        v.u = in.next<std::int8_t>() / 16.0f;
    }
    std::vector<std::uint16_t> indices;
    while (in.at + 1 < size && indices.size() < 3000) indices.push_back(in.next<std::uint8_t>() % 80);
    const int triangles = static_cast<int>(indices.size() / 3);
    if (triangles == 0) return 0;
    CMini3D::drawPolyList(vertices.data(), n, indices.data(), triangles);
    rendererActive = 0;
    rendererEntries = {};
    return 0;
}
