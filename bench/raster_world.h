// Benchmark support: a folder holding quad 0 of rough terrain (four raw leaves of seeded
// random heights), made current for the benchmark's life.
#pragma once

#include "core/terrain/testing/raster_files.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"

class RasterWorld {
public:
    RasterWorld() : here_(folder_.path()) {
        platform::seedRandom(24);
        rastertesting::writeQuadZeroOfLeaves([](int) { return 200 + platform::nextRandom() % 1000; });
    }

private:
    TempFolder folder_;
    ScopedCurrentFolder here_;
};
