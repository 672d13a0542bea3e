// Feeds arbitrary words to the multi-part model's binary model reader as a file's block; the
// reader ends cleanly past a fatal report.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/models/multipartmodel.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("binmodel");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::int32_t> block(size / 4 + 1, 0);  // ends with an end record
    std::memcpy(block.data(), data, size / 4 * 4);
    auto model = std::make_unique<C3DModel>();
    model->buildFromBin(block.data(), static_cast<std::int64_t>(block.size() * 4), "FUZZ.BIN");
    if (model->partCount() > C3DModel::kMaxParts) __builtin_trap();
    model->resetBounds();
    return 0;
}
