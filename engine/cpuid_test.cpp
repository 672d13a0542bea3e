/*
 * Runs the processor identification first on a made-up processor, then on the host. FakeCpu's
 * fields are set before detectCpu reads them through the fake source. The host test compares
 * results with one another, since the real processor's values are not known in advance.
 */
#include "engine/cpuid.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/testing/draw_state.h"

namespace {

// All members are static because SCpuidSource holds plain function pointers, with no object to
// pass along.
struct FakeCpu {
    static inline const char* vendor = "";
    static inline std::uint32_t signature = 0;
    static inline std::uint32_t features = 0;
    static inline bool present = true;
    static bool hasCpuid() { return present; }
    static void query(std::uint32_t function, std::uint32_t (&r)[4]) {
        r[0] = r[1] = r[2] = r[3] = 0;
        if (function == 0) {
            // A highest function of 1 makes detectCpu go on to ask for the signature and features.
            r[0] = 1;
            // The vendor text goes into registers 1, 3 and 2 in that order, and must have twelve
            // characters to fill the three copies.
            std::memcpy(&r[1], vendor, 4);
            std::memcpy(&r[3], vendor + 4, 4);
            std::memcpy(&r[2], vendor + 8, 4);
        } else {
            r[0] = signature;
            r[3] = features;
        }
    }
};
const SCpuidSource fake = {FakeCpu::hasCpuid, FakeCpu::query};

TEST(Cpu, MmxComesFromTheFeatureBitWhoeverMadeTheProcessor) {
    // Every row uses the same signature, so family 4 in the last two rows shows that it is ignored
    // for other vendors, while MMX still follows bit 23.
    const struct {
        const char* vendor;
        std::uint32_t features;
        int family, isIntel, mmx;
    } cases[] = {
        {"GenuineIntel", 0x800000, 6, 1, 1},
        {"GenuineIntel", 0, 6, 1, 0},
        {"AuthenticAMD", 0x800000, 4, 0, 1},
        {"AuthenticAMD", 0, 4, 0, 0},
    };
    for (const auto& c : cases) {
        FakeCpu::vendor = c.vendor;
        FakeCpu::signature = 0x0000'0652;  // family 6, model 5, stepping 2
        FakeCpu::features = c.features;
        FakeCpu::present = true;
        const SCpuIdentity id = detectCpu(fake);
        EXPECT_STREQ(id.vendor, c.vendor);
        EXPECT_EQ(id.family, c.family) << c.vendor;
        EXPECT_EQ(id.isIntel, c.isIntel);
        EXPECT_EQ(id.hasMmx, c.mmx);
        if (c.isIntel) {
            EXPECT_EQ(id.model, 5);
            EXPECT_EQ(id.stepping, 2);
        }
    }
    // detectCpu now returns before any query, so the signature left from the loop plays no part.
    FakeCpu::present = false;
    const SCpuIdentity none = detectCpu(fake);
    EXPECT_EQ(none.family, 4);
    EXPECT_EQ(none.hasCpuid, 0);
    EXPECT_EQ(none.hasMmx, 0);
}

TEST(Cpu, IdentifySetsTheSwitchesAndDisableTurnsMmxOff) {
    ScopedDrawState state;  // puts the switches back
    identifyCpu();
    EXPECT_EQ(mmxAvailable, cpuIdentity.hasMmx);
    EXPECT_EQ(cpuFamily, cpuIdentity.family);
    disableMmx();
    EXPECT_EQ(mmxAvailable, 0);
    SCpuInfo info{};
    EXPECT_EQ(getCpuInfo(nullptr), 0);
    EXPECT_EQ(getCpuInfo(&info), 1);
    EXPECT_EQ(info.family, cpuIdentity.family);
    // disableMmx clears only the global switch. getCpuInfo detects afresh, so the two still agree.
    EXPECT_EQ(info.hasMmx, cpuIdentity.hasMmx);
}

}  // namespace
