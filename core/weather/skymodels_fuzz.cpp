// Feeds arbitrary bytes to the sky models reader as a "skies.ini" file, then selects a model
// by a name taken from the input and colours one direction of the sky from the result.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/base/testing/framestep_testing.h"
#include "core/weather/domesky.h"
#include "core/weather/testing/sky_testing.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("skymodels_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    std::FILE* f = std::fopen("skies.ini", "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const ScopedSkyModels models;
    loadSkyModels("skies.ini");
    const int count = skyModelCount();
    if (count < 1 || count > kMaxSkyModels) std::abort();
    for (int i = 0; i < count; ++i)
        if (skyModel(i).name[63] != 0) std::abort();  // every name ends inside its field
    const std::string name(reinterpret_cast<const char*>(data), size < 8 ? size : 8);
    selectSkyModel(name.c_str());
    selectSkyModel(skyModel(count - 1).name);
    if (skyBlend().source != skyBlend().target || skyBlend().source >= count) std::abort();
    const ScopedFrameStep step(0);
    CDomeSky sky;
    sky.setSun(0.5, 3.0);
    blendSkyModels(0.5f, 2461000.0);
    sky.updatePerezCoefficients();
    sky.computeZenith();
    const std::uint32_t colour = sky.skyColour(0.3, 1.0);
    if (colour >> 24 != 0xFF) std::abort();  // any model gives an opaque colour
    return 0;
}
