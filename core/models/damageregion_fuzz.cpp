// Feeds arbitrary bytes to the damage region reader as a model file would hold one, then
// writes what it read, reads that back and runs the geometric operations and the copies. The
// first byte picks text or binary mode; the rest is the stream.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/stream.h"
#include "core/math/affine.h"
#include "core/models/damageregion.h"
#include "support/testing/fuzz_testing.h"

namespace {

void checkOwned(const CDamageRegion& region) {
    for (std::size_t i = 0; i < region.getScrapePointCount(); ++i)
        if (region.getScrapePoint(i)->region != &region) __builtin_trap();
    if (region.getScrapePoint(region.getScrapePointCount())) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("damageregion");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "fedf", 1, mode);
    CDamageRegion region;
    region.readFrom(in, 1);
    checkOwned(region);

    CCountingStream counting("fedf", 1, mode);
    region.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, "fedf", 1, mode);
    region.writeTo(out, nullptr, nullptr);
    out.rewind();
    CDamageRegion back;
    back.readFrom(out, 1);
    if (back.getScrapePointCount() != region.getScrapePointCount() || back.hitPoints != region.hitPoints)
        __builtin_trap();

    std::unique_ptr<CDamageRegion> copy(region.clone());
    checkOwned(*copy);
    back = *copy;
    checkOwned(back);
    SAffineTransform t;
    t.set(0.3, -0.2, 1.1, 5.0, -2.0, 7.0, true);
    copy->transform(t);
    copy->scale(0.5);
    for (std::size_t i = 0; i < region.getScrapePointCount(); ++i) {
        const SVector& p = region.getScrapePoint(i)->location;
        copy->extendBox(p.x, p.y, p.z);
        copy->getScrapePoint(i)->translate(p.x, p.y, p.z);
    }
    return 0;
}
