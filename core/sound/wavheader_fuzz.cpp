// Feeds arbitrary bytes to the wave header reader: as a file whose header starts a few bytes
// in (a member of a pod archive), and as a sound of the "sound" folder whose length is asked.
// A usable header describes data that starts inside the RIFF chunks it walked; its samples read
// and convert into a buffer of their size. The bytes converted as samples of each form keep
// their differences (delta data) or their order (plain data).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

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
        if (header.dataOffset < 20 || header.rate <= 0 || header.rate > 0xffff) std::abort();
        file = std::fopen("sound/in.wav", "rb");
        const std::uint32_t count = header.samples < 4096 ? header.samples : 4096;
        std::vector<unsigned char> samples(static_cast<std::size_t>(count) * (header.bits / 8) + 1);
        JEXA::readSamplesAt(file, lead, static_cast<long>(header.dataOffset), header.bits, header.is16Bit, count,
                            samples.data(), 0);
        std::fclose(file);
    }
    // The input bytes as 8-bit samples: plain unsigned ones flip their top bit; delta ones keep
    // each difference, modulo 256.
    const std::uint8_t* in = data + 1;
    const std::uint32_t count = static_cast<std::uint32_t>(size - 1);
    for (int delta = 0; delta < 2; ++delta) {
        std::vector<unsigned char> bytes(in, in + count);
        JEXA::convertLoadedSamples(bytes.data(), 8, 0, count, delta);
        for (std::uint32_t i = 0; i < count; ++i) {
            const unsigned char sum = bytes[i] ^ 0x80;
            const unsigned char before = delta && i > 0 ? bytes[i - 1] ^ 0x80 : 0;
            if (static_cast<unsigned char>(sum - before) != in[i]) std::abort();
        }
        std::vector<unsigned char> words(in, in + (count & ~1u));
        JEXA::convertLoadedSamples(words.data(), 16, delta ? 1 : 0, count / 2, delta);
        if (!delta)
            for (std::uint32_t i = 0; i + 1 < (count & ~1u); i += 2)
                if (words[i] != in[i] || words[i + 1] != (in[i + 1] ^ 0x80)) std::abort();
    }
    const float seconds = JEXA::getWavDuration("in.wav");
    if (!(seconds >= 0.0f) || std::isinf(seconds)) std::abort();
    return 0;
}
