// Feeds arbitrary bytes to the half globe tile reader as a tile's ".trn" file, or, split at
// the first byte 0xFF, as its ".typ" and ".ref" files with a fixed ".alt", ".al2" and ".tex".
// The fixed files are written once; each input first removes the files the one before wrote.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/terrain/halftile.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("halftile_fuzz");
    std::filesystem::create_directories("DATA/d020150");
    // Read only when there is no ".trn".
    static const std::uint8_t alt[33 * 33 * 4] = {};
    fuzztesting::writeWholeFile("DATA/d020150/g00.alt", alt, sizeof alt);
    static const char al2[] = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\n";
    fuzztesting::writeWholeFile("DATA/d020150/g00.al2", reinterpret_cast<const std::uint8_t*>(al2), sizeof al2 - 1);
    static const char tex[] = "2\nwtsea\nrock.raw\n";
    fuzztesting::writeWholeFile("DATA/d020150/g00.tex", reinterpret_cast<const std::uint8_t*>(tex), sizeof tex - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const char* made : {"DATA/d020150/g00.trn", "DATA/d020150/g00.typ", "DATA/d020150/g00.ref"})
        std::remove(made);
    if (size > 0 && data[0] == 'T') {
        fuzztesting::writeWholeFile("DATA/d020150/g00.trn", data + 1, size - 1);
    } else {
        const std::uint8_t* split = static_cast<const std::uint8_t*>(std::memchr(data, 0xFF, size));
        const std::size_t typSize = split ? static_cast<std::size_t>(split - data) : size;
        fuzztesting::writeWholeFile("DATA/d020150/g00.typ", data, typSize);
        if (split) fuzztesting::writeWholeFile("DATA/d020150/g00.ref", split + 1, size - typSize - 1);
    }
    int kind = -1;
    CHalfGlobeTile* tile = CHalfGlobeTile::Load(0, 0, 40, 300, kind);
    if (!tile || tile->dimension() != 8) std::abort();
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
            if (!tile->child(i, j) || tile->child(i, j)->dimension() != 4) std::abort();
    delete tile;
    return 0;
}
