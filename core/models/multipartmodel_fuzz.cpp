// Feeds arbitrary bytes to the multi-part model's text reader (".smf") with the parts' simple
// model records; the readers end cleanly past a fatal report.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/models/multipartmodel.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("multipartmodel");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> bytes(data, data + size);
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "none", 0, CStream::kTextMode);
    auto model = std::make_unique<C3DModel>();
    model->read(stream);
    if (model->partCount() > C3DModel::kMaxParts) __builtin_trap();
    model->applyDetailSwitch(10.0f);
    model->applyDetailSwitch(100.0f);
    CMemoryStream out(1024, "none", 0, CStream::kTextMode);
    model->write(out);
    return 0;
}
