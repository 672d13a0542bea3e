// Processor identification at start-up: whether the MMX forms of the drawing routines may
// be chosen, and the family that picks the load form of the 8-to-16-bit expansion.
#pragma once
#include <cstdint>

struct SCpuIdentity {
    char vendor[13] = {};
    std::uint8_t family = 0;
    std::uint8_t model = 0;
    std::uint8_t stepping = 0;
    std::uint8_t hasCpuid = 0;
    std::uint8_t isIntel = 0;
    std::uint32_t features = 0;
    std::uint8_t hasMmx = 0;
};

// The five integers getCpuInfo reports.
struct SCpuInfo {
    std::int32_t family, model, stepping, isIntel, hasMmx;
};

extern std::int32_t mmxAvailable;
extern std::int32_t cpuFamily;  // 5 until identification has run
extern SCpuIdentity cpuIdentity;

// Where the identification reads from; the host's instruction unless a test supplies one.
struct SCpuidSource {
    bool (*hasCpuid)();
    void (*query)(std::uint32_t function, std::uint32_t (&registers)[4]);
};
SCpuIdentity detectCpu(const SCpuidSource& source);

void identifyCpu();
void disableMmx();
int getCpuInfo(SCpuInfo* info);
