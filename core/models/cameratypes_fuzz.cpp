// Feeds arbitrary bytes to the camera types reader as "data\cameras.txt" would.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/stream.h"
#include "core/models/cameratypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char> bytes(data, data + size);
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "none", 0, CStream::kTextMode);
    CCameraTypes types;
    types.read(stream);
    if (types.count() > size / 6) __builtin_trap();  // every object takes a "<bgno>" line
    return 0;
}
