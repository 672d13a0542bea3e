// Feeds arbitrary bytes to the runway surface table as data\runway.txt would, then asks it
// for surfaces and their stretches.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/airport/runwaysurface.h"
#include "core/base/stream.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool entered = (fuzztesting::enterWorkFolder("runwaysurface"), true);
    (void)entered;
    std::vector<char> bytes(data, data + size);
    bytes.push_back(0);
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(size), "none", 0, CStream::kTextMode);
    auto* table = new CRunwaySurfaceList;
    table->readFrom(stream, 1);
    if (table->surfaceCount < 0 || table->surfaceCount > CRunwaySurfaceList::kMaxSurfaces) __builtin_trap();
    const CRunwaySurface& s = table->findSurface(2);
    for (int i = -1; i < 10; ++i)
        if (std::strlen(s.textureForStretch(i)) > 63) __builtin_trap();
    delete table;
    return 0;
}
