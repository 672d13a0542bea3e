// Feeds arbitrary bytes to the quad-tree index reader as an index stream, text or, when the
// first byte is 'B', binary; the index read is then asked for the leaves of a few points.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/base/stream.h"
#include "core/navdb/quadtree.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("quadtree_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    const bool binary = size > 0 && data[0] == 'B';
    std::vector<char> bytes(data, data + size);
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "indx", 1,
                         binary ? CStream::kBinaryMode : CStream::kTextMode);
    if (binary) stream.seek(1);
    CQuadTreeIndex index;
    index.readFrom(stream, 1);
    constexpr std::int32_t kMost = 8;
    const double points[][2] = {{0, 0}, {-170, 80}, {5, -5}, {1e9, -1e9}, {8.15, 47.05}};
    for (const auto& p : points) {
        std::int32_t records[kMost + 1];
        records[kMost] = 0x5a5a5a5a;
        std::int32_t node = 0, count = 0;
        index.findLeaf(p[0], p[1], node, records, count, kMost);
        if (records[kMost] != 0x5a5a5a5a) std::abort();  // never past the maximum
    }
    return 0;
}
