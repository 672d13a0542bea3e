// Feeds arbitrary bytes to the S3D imports as a file of "models": the editable mesh's import
// answers with a reason, and what it keeps names only vertices, materials and parts it has.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "core/models/edmesh.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("s3dfile_fuzz");
    std::filesystem::create_directory("models");
    CEdMesh::showStatus = false;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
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
