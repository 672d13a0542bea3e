#include "engine/cpuid.h"

#include <cstring>

#include "platform/cpuid.h"

std::int32_t mmxAvailable = 0;
std::int32_t cpuFamily = 5;
SCpuIdentity cpuIdentity;

namespace {
const SCpuidSource hostSource = {&platform::hasCpuid, &platform::cpuid};
}

SCpuIdentity detectCpu(const SCpuidSource& source) {
    SCpuIdentity id;
    // A 64-bit processor always toggles the alignment and identification flags; what is
    // left to ask is whether the instruction answers.
    id.family = 4;
    if (!source.hasCpuid()) return id;
    id.hasCpuid = 1;
    std::uint32_t r[4];
    source.query(0, r);
    const std::uint32_t highest = r[0];
    std::memcpy(id.vendor, &r[1], 4);
    std::memcpy(id.vendor + 4, &r[3], 4);
    std::memcpy(id.vendor + 8, &r[2], 4);
    id.isIntel = std::strcmp(id.vendor, "GenuineIntel") == 0 ? 1 : 0;
    if (highest >= 1) {
        source.query(1, r);
        id.features = r[3];
        // Family, model and stepping as the identification reports them for Intel only;
        // other vendors keep family 4.
        if (id.isIntel) {
            id.stepping = static_cast<std::uint8_t>(r[0] & 0xF);
            id.model = static_cast<std::uint8_t>((r[0] >> 4) & 0xF);
            id.family = static_cast<std::uint8_t>((r[0] >> 8) & 0xF);
        }
    }
    // MMX from the feature bit alone, whoever made the processor.
    id.hasMmx = (id.features & 0x800000u) ? 1 : 0;
    return id;
}

void identifyCpu() {
    cpuIdentity = detectCpu(hostSource);
    mmxAvailable = cpuIdentity.hasMmx;
    cpuFamily = cpuIdentity.family;
}

void disableMmx() { mmxAvailable = 0; }

int getCpuInfo(SCpuInfo* info) {
    if (!info) return 0;
    const SCpuIdentity id = detectCpu(hostSource);
    info->family = id.family;
    info->model = id.model;
    info->stepping = id.stepping;
    info->isIntel = id.isIntel;
    info->hasMmx = id.hasMmx;
    return 1;
}
