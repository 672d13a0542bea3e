// Feeds arbitrary bytes to the texture loader as "art\f.raw" with its ".act" and ".opa"
// companions: the first byte chooses which companions exist, the next two their lengths,
// the rest is the texture. A loaded slot's buffers must have the size its edge names.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/texturecache.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("texturecache_fuzz");
    std::filesystem::create_directory("art");
    initTexture(2);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const int which = data[0];
    const std::size_t actBytes = data[1] * 4u, opaBytes = data[2] * 64u;
    const std::uint8_t* rest = data + 3;
    const std::size_t restBytes = size - 3;
    // Lengths the loader accepts are far apart; a short input is padded up to the nearest.
    static std::uint8_t big[65536];
    std::size_t rawBytes = restBytes;
    for (std::size_t edge : {1024u, 4096u, 16384u, 65536u})
        if ((which & 4) && rawBytes < edge) {
            rawBytes = edge;
            break;
        }
    std::memset(big, 0, sizeof big);
    std::memcpy(big, rest, restBytes < sizeof big ? restBytes : sizeof big);
    fuzztesting::writeWholeFile("art/f.raw", big, rawBytes < sizeof big ? rawBytes : sizeof big);
    std::filesystem::remove("art/f.act");
    std::filesystem::remove("art/f.opa");
    if (which & 1) fuzztesting::writeWholeFile("art/f.act", big, actBytes);
    if (which & 2) fuzztesting::writeWholeFile("art/f.opa", big, opaBytes);
    flushTextureCache();
    const int slot = gTextureCache->load("f.raw");
    if (slot >= 0) {
        const STextureSlot& s = gTextureCache->slots[slot];
        if (s.size < 32 || s.size > 2048 || (s.size & (s.size - 1))) std::abort();
        if (!s.pixels32 && (!s.pixels || !s.palette)) std::abort();
        std::uint32_t sum = 0;
        const std::size_t n = static_cast<std::size_t>(s.size) * s.size;
        if (s.pixels) sum += s.pixels[n - 1] + s.palette[767];
        if (s.opacity) sum += s.opacity[n - 1];
        if (s.pixels32) sum += s.pixels32[n - 1];
        if (sum == 0xFFFFFFFFu) std::abort();
    }
    // The texture goes with its input (kept, it looked to the leak check like memory lost).
    flushTextureCache();
    return 0;
}
