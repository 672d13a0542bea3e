// Feeds arbitrary bytes to the template reader and checks that what it keeps is whole: names
// within their bound, finite offsets and orientations, and that writing it and reading it
// again keeps every object.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "editor/templates.h"
#include "support/testing/fuzz_testing.h"

namespace {

bool finite(const SVector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("templates_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    const SModelTemplate group = readTemplateText(reinterpret_cast<const char*>(data), size);
    for (const STemplateObject& object : group.objects)
        if (object.file.size() > 31 || !finite(object.offset) || !finite(object.orientation)) std::abort();
    const std::string again = writeTemplateText(group);
    if (readTemplateText(again.data(), again.size()).objects.size() != group.objects.size()) std::abort();
    return 0;
}
