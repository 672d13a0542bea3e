// Feeds arbitrary bytes to the readers of a sample's companion files: the loop file against a
// sample whose length the first two bytes give, and the volume file. An accepted loop file leaves
// segments inside the sample and a loop mode the renderer knows; an accepted volume is a factor
// of 0 or more.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/sound/samplecache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const char* text = reinterpret_cast<const char*>(data + 2);
    const std::size_t length = size - 2;

    SAMPLE sample;
    sample.length = data[0] | data[1] << 8;
    if (JEXA::applyLoopFile(text, length, sample)) {
        if (sample.loopMode < 0 || sample.loopMode > 2) std::abort();
        if (sample.loopSegmentCount < 0 || sample.loopSegmentCount > JEXA::kMaxLoopSegments) std::abort();
        if (sample.loopMode != 0 && sample.loopSegmentCount < 1) std::abort();
        for (int i = 0; i < sample.loopSegmentCount; ++i) {
            if (sample.loopStarts[i] < 0 || sample.loopStarts[i] > sample.length) std::abort();
            if (sample.loopEnds[i] > sample.length) std::abort();
        }
        if (sample.loopSegmentCount == 1 && sample.loopEnds[0] - sample.loopStarts[0] < 200) std::abort();
    }
    float factor = 1.0f;
    if (JEXA::parseVolumeFile(text, length, factor) && !(factor >= 0.0f)) std::abort();
    return 0;
}
