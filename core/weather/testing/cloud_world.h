// Test support: the weather's world seam replaced for one test.
#pragma once

#include "core/weather/cloudlayer.h"

// The weather's world seam for one test; the one before comes back after.
class ScopedCloudWorld {
public:
    explicit ScopedCloudWorld(const SCloudWorld& world) : saved_(cloudWorld()) { setCloudWorld(&world); }
    ~ScopedCloudWorld() { setCloudWorld(&saved_); }
    ScopedCloudWorld(const ScopedCloudWorld&) = delete;
    ScopedCloudWorld& operator=(const ScopedCloudWorld&) = delete;

private:
    SCloudWorld saved_;
};
