// Feeds arbitrary bytes, as a sub-tile name of any length, to the reading of its hexadecimal
// pairs and digits: the values stay within their ranges and nothing past the name is read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/dllmanager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    const SSubTileName parsed = parseSubTileName(name.c_str());
    for (std::int32_t value : parsed.hex)
        if (value < 0 || value > 255) __builtin_trap();
    for (std::int32_t digit : parsed.digits)
        if (digit < 0 || digit > 9) __builtin_trap();
    return 0;
}
