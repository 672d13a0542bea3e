// Feeds arbitrary bytes to the ".bsp" reader as a binary file; reading goes on past every
// fatal report, as the program would past a debugger, and must stay inside what it read. A
// model read without a report has streams that check and name only its vertices, and a
// normal for each vertex when it has normals; it and its clone draw into a 64 x 64 frame,
// stopped only by a texture the cache cannot load or the clipper's limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/models/bspmodel.h"
#include "engine/layer3d.h"
#include "engine/mrgl.h"
#include "engine/testing/layer3d_state.h"
#include "engine/testing/mrgl_builder.h"
#include "engine/texturecache.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

void throwBspDrawFatal(const char* message, const char* file, int line) {
    resetGtfoForTests();
    fuzztesting::throwFatal(message, file, line);
}

bool bspNamesOnlyItsVertices(const CBSPNode* node, std::int32_t count) {
    if (!node) return true;
    if (node->hasPolygons()) {
        if (!validateMRGL(node->polygons.data(), node->streamBytes())) return false;
        const std::int32_t* r = node->polygons.data();
        while (r[0] != 0) {
            if (r[0] != 13)
                for (std::int32_t i = 0; i < r[1]; ++i)
                    if (r[6 + 3 * i] < 0 || r[6 + 3 * i] >= count) return false;
            r += mrglRecordSize(r) / 4;
        }
    }
    return bspNamesOnlyItsVertices(node->front, count) && bspNamesOnlyItsVertices(node->back, count);
}

void drawBspOnce(CBSPModel& model, std::int32_t eye) {
    ScopedLayerFrame frame(32);
    setTextureCache(&textureCacheEntries());
    eyeOffset[0] = eye;
    eyeOffset[1] = -eye;
    eyeOffset[2] = eye / 2;
    try {
        model.draw();
    } catch (const fuzztesting::Fatal& fatal) {
        const char* message = fatal.what();
        if (std::strncmp(message, "Can't load texture", 18) != 0 &&
            std::strcmp(message, "Ran out of clipped verts!") != 0)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("bspmodel_fuzz");
    initSineTables();
    initTexture(8);
    registerTestTextures();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20) return 0;
    std::vector<char> bytes(data, data + size);
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "none", 0, CStream::kBinaryMode);
    useFatalHandler(&fuzztesting::countFatal);
    const int fatal = fuzztesting::fatalReports;
    auto model = std::make_unique<CBSPModel>();
    model->read(stream);
    if (fuzztesting::fatalReports != fatal) return 0;
    if (!bspNamesOnlyItsVertices(model->root(), model->vertexCount())) __builtin_trap();
    if (model->hasNormals() && model->normalCount() < model->vertexCount()) __builtin_trap();
    StringList textures;
    model->collectTextureNames(textures);
    useFatalHandler(&throwBspDrawFatal);
    drawBspOnce(*model, 256);
    std::unique_ptr<CModel> copy(model->clone());
    drawBspOnce(static_cast<CBSPModel&>(*copy), -4096);
    return 0;
}
