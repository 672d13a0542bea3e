#include "platform/random.h"

namespace platform {

namespace {
std::uint32_t state = 1;  // the C library's generator starts as if seeded with 1
}

void seedRandom(std::uint32_t seed) { state = seed; }

int nextRandom() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

}  // namespace platform
