// Feeds arbitrary bytes to the cloud deck as its opacity map "art\brkn1.opa" and its noise
// table "ART\flutter.raw", then reads the map back everywhere a caller can ask: whole-foot
// offsets of every size and sign, coverage, transmission through the deck and the lightning
// step, which reads the noise table.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/base/framestep.h"
#include "core/math/viewpoint.h"
#include "core/weather/cloudlayer.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("cloudlayer_fuzz");
    std::filesystem::create_directory("art");
    fillCloudRandomTable();
    return 0;
}

namespace {

void writeFile(const char* path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

std::int32_t wordAt(const std::uint8_t* data, std::size_t size, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = v << 8 | (at + k < size ? data[at + k] : 0);
    std::int32_t out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 70000) return 0;
    writeFile("art/brkn1.opa", data, size);
    writeFile("art/flutter.raw", data, size);
    CNewCloudLayer deck;
    deck.setKind(kCloudBroken);
    deck.setIndex(0);
    if (deck.hasOpacityMap() != (size >= static_cast<std::size_t>(kCloudMapBytes))) std::abort();
    constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    const std::int32_t points[][2] = {{0, 0},
                                      {lowest, lowest},
                                      {highest, highest},
                                      {lowest, highest},
                                      {-253441, -1},
                                      {wordAt(data, size, 0), wordAt(data, size, 4)},
                                      {wordAt(data, size, 8), wordAt(data, size, 12)}};
    for (const auto& p : points) {
        const float t = deck.transparencyAt(p[0], p[1]);
        if (!(t >= 0.0f && t <= 1.0f)) std::abort();
    }
    SPosition below = SViewPoint::eye, above = SViewPoint::eye;
    below.altitude = deck.getBase() - static_cast<double>(wordAt(data, size, 16) & 0xFFFF);
    above.altitude = deck.getTop() + 100.0;
    above.latitude += static_cast<double>(wordAt(data, size, 20) % 100000) / 100.0;
    const float through = deck.transmission(below, above);
    if (!(through >= 0.0f && through <= 1.0f)) std::abort();
    const float cover = deck.coverageAt(below);
    if (!(cover >= 0.0f && cover <= 1.0f)) std::abort();
    deck.setKind(kCloudOvercast);
    // No terrain and no situation: the frame step's time, nobody told of a flash.
    SCloudFrame frame;
    frame.seconds = static_cast<float>(frameStep) / 65536.0f;
    for (int i = 0; i < 50; ++i) deck.setLightningInterval(0.01f, frame);
    if (!(deck.flashBrightness() >= 0.0f && deck.flashBrightness() <= 1.0f)) std::abort();
    return 0;
}
