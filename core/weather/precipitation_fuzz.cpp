// Feeds arbitrary bytes to the texture names a plug-in can give the rain and the snow: the
// first 192 bytes as the three 64-byte rain fields (no terminator needed), the rest as the
// snow name. Every kept name must stay within its record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/weather/precipitation.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("precipitation_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 12) return 0;
    char fields[3 * 64];
    std::memset(fields, 'x', sizeof fields);
    std::memcpy(fields, data, size < sizeof fields ? size : sizeof fields);
    setRainTextureNames(fields);
    const std::string snow(reinterpret_cast<const char*>(data) + (size < sizeof fields ? size : sizeof fields),
                           reinterpret_cast<const char*>(data) + size);
    setSnowTextureName(snow.c_str());
    for (int i = 0; i < 3; ++i)
        if (strnlen(rainTextureName(i), 16) > 15) std::abort();
    if (strnlen(snowTextureName(), 16) > 15) std::abort();
    resetPrecipitationTextureNames();
    return 0;
}
