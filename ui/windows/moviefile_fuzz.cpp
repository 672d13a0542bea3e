// Feeds arbitrary bytes to the movie reader as a movie file: parsed in memory and from the
// disk as the player opens it, then every sample (the first 64) decoded onto a picture of the
// track's size, as the player would. The bytes are also decoded as one Animation sample.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/testing/fuzz_testing.h"
#include "ui/windows/moviefile.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("moviefile_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 18) return 0;
    std::vector<std::uint8_t> picture(64 * 64 * 4);
    decodeAnimationFrame(data, size, picture.data(), 64, 64, 64 * 4);

    SMovieTrack parsed;
    const bool inMemory = parseMovie(data, size, parsed);
    fuzztesting::writeWholeFile("fuzz.mov", data, size);
    CMovieFileReader reader;
    const bool onDisk = reader.open("fuzz.mov");
    check(inMemory == onDisk);
    if (!onDisk) return 0;
    const SMovieTrack& track = reader.track();
    check(track.samples.size() == parsed.samples.size());
    for (const SMovieSample& sample : track.samples) check(sample.offset + sample.size <= size);
    // Pictures the player would make, not larger than a screen.
    if (track.width <= 0 || track.height <= 0 || track.width > 2048 || track.height > 2048) return 0;
    const int rowBytes = track.width * 4;
    picture.assign(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(track.height), 0);
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < track.samples.size() && i < 64; ++i) {
        check(reader.readSample(i, bytes));
        decodeAnimationFrame(bytes.data(), bytes.size(), picture.data(), track.width, track.height, rowBytes);
    }
    return 0;
}
