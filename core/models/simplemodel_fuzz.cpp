// Feeds arbitrary text to the simple model record reader. A record read without a fatal
// report keeps every face index below the vertex count, and what it saves reads back to the
// same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/models/simplemodel.h"
#include "support/charstream.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("simplemodel_fuzz");
    return 0;
}

namespace {
std::string saved(CSimpleModel& model) {
    COutStreamMemory out;
    model.save(out);
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(out.highWater()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int before = fuzztesting::fatalReports;
    CSimpleModel model;
    CInStreamMemory in;
    in.attach(data, static_cast<std::int32_t>(size));
    model.load(in);
    if (fuzztesting::fatalReports != before) return 0;
    for (int i = 0; i < 3 * model.faceCount; ++i)
        if (model.faces[i] >= model.vertexCount) std::abort();
    const std::string first = saved(model);
    CSimpleModel again;
    CInStreamMemory back;
    back.attach(first.data(), static_cast<std::int32_t>(first.size()));
    again.load(back);
    if (fuzztesting::fatalReports != before) return 0;  // a NaN or an over-long name may not survive
    if (saved(again) != first) std::abort();
    return 0;
}
