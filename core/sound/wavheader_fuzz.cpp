// Feeds arbitrary bytes to the wave header reader: as a file whose header starts a few bytes
// in (a member of a pod archive), and as a sound of the "sound" folder whose length is asked.
// A usable header describes data that starts inside the RIFF chunks it walked.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/sound/wavheader.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("wavheader");
    std::filesystem::create_directory("sound");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const long lead = data[0] % 8;
    fuzztesting::writeWholeFile("sound/in.wav", data + 1, size - 1);

    std::FILE* file = std::fopen("sound/in.wav", "rb");
    if (!file) std::abort();
    JEXA::SWavHeader header;
    if (JEXA::readWavHeader(file, lead, header) == JEXA::kWavUsable) {
        std::fclose(file);
        if (header.bits != 8 && header.bits != 16) std::abort();
        if (header.samples != header.dataBytes / static_cast<std::uint32_t>(header.bits / 8)) std::abort();
        if (header.dataOffset < 20 || header.rate < 0 || header.rate > 0xffff) std::abort();
    }
    const float seconds = JEXA::getWavDuration("in.wav");
    if (!(seconds >= 0.0f) || std::isinf(seconds)) std::abort();
    return 0;
}
