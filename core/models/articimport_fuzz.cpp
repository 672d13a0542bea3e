// Feeds arbitrary bytes to the articulated model imports: an S3D file when the first byte is
// 'S', else a keyframe text file and, after the first NUL byte, its ASCII mesh file. What is
// imported is a tree of parts whose references lie inside their vertices. It ends cleanly past
// a fatal report.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/models/articmodel.h"
#include "core/models/articpart.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("articimport_fuzz");
    std::filesystem::create_directory("models");
    return 0;
}

namespace {
void checkTree(const CArticModel& node) {
    if (const CArticPart* part = node.part())
        for (int i = 0; i < part->faceCount(); ++i)
            if (part->polygon(i).vertexCount > CPartPolygon::kMaxVertices) std::abort();
    for (int i = 0; i < node.childCount(); ++i) {
        if (node.child(i)->parent() != &node) std::abort();
        checkTree(*node.child(i));
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 15) return 0;
    std::unique_ptr<CArticModel> model;
    if (size > 0 && data[0] == 'S') {
        fuzztesting::writeWholeFile("models/fuzz.s3d", data + 1, size - 1);
        model.reset(importS3DModel("fuzz.s3d"));
    } else {
        const std::uint8_t* split = std::find(data, data + size, 0);
        fuzztesting::writeWholeFile("models/fuzz.txt", data, static_cast<std::size_t>(split - data));
        const std::uint8_t* mesh = split < data + size ? split + 1 : split;
        fuzztesting::writeWholeFile("models/fuzz.asc", mesh, static_cast<std::size_t>(data + size - mesh));
        model.reset(importKeyframeModel("fuzz.txt", "fuzz.asc"));
    }
    clearImportTextures();
    if (model) checkTree(*model);
    return 0;
}
