// Feeds arbitrary bytes to the S3D imports as a file of "models": the editable mesh's import
// (answering with a reason, keeping only vertices, materials and parts it has) and, when the
// first byte is 'A', the aircraft model's import of the rest (its reading and checks; the
// designer here reads nothing, so the import stops after them).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/models/aircraftmodel.h"
#include "core/models/edmesh.h"
#include "core/models/modeltools.h"
#include "core/models/modelworld.h"
#include "support/testing/fuzz_testing.h"

namespace {

struct FuzzTools : IModelTools, CModelWorld {
    IModelTools* tools() override { return this; }
    bool chooseFile(const char*, const char*, const char*, char* name) override {
        std::snprintf(name, 256, "fuzz.s3d");
        return true;
    }
};

FuzzTools fuzzTools;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("s3dfile_fuzz");
    std::filesystem::create_directory("models");
    CEdMesh::showStatus = false;
    setModelWorld(&fuzzTools);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    if (size > 0 && data[0] == 'A') {
        fuzztesting::writeWholeFile("models/fuzz.s3d", data + 1, size - 1);
        static fuzztesting::KeptStorage<CAircraftModel> storage;
        CAircraftModel& model = storage.make();
        model.importS3D();
        if (model.partCount() != 0) std::abort();
        return 0;
    }
    fuzztesting::writeWholeFile("models/fuzz.s3d", data, size);
    CEdMesh mesh;
    char reason[256] = {};
    if (mesh.importS3D("models\\fuzz.s3d", reason)) {
        if (!mesh.isValid(reason)) std::abort();
    } else if (mesh.faceCount() != 0 || reason[0] == 0) {
        std::abort();
    }
    return 0;
}
