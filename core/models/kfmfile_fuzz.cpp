// Feeds arbitrary bytes to the ".KFM" reader; it ends cleanly past a fatal report.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/stream.h"
#include "core/models/kfmfile.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("kfmfile");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The stream takes a plain char pointer while the input is const, so it reads from a copy.
    std::vector<char> bytes(data, data + size);
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "none", 0, CStream::kTextMode);
    SKfmModel model;
    // A refused input has nothing to check; the traps below hold only for an accepted model.
    if (!readKfmFile(stream, "FUZZ.KFM", model)) return 0;
    for (const SKfmFace& face : model.faces) {
        // With two parts, part must be 0 or 1. This must hold before the next loop indexes vertex
        // by corners.
        if (face.corners < 3 || face.corners > 4 || face.part < 0 || face.part >= model.partCount) __builtin_trap();
        for (int c = 0; c < face.corners; ++c)
            if (face.vertex[c] < 0 || static_cast<std::size_t>(face.vertex[c]) >= model.positions.size())
                __builtin_trap();
    }
    // Code that looks up a texture by part number relies on this equality.
    if (model.textures.size() != static_cast<std::size_t>(model.partCount)) __builtin_trap();
    return 0;
}
