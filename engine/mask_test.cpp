/*
 * Tests the mask reader on small files built word by word. One well-formed file must give its
 * lists back unchanged; files with a bad header count, too many runs or too long a run sum, and a
 * missing file, must each end in their own fatal message.
 */
#include "engine/mask.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "support/testing/fatal_testing.h"

namespace {

void writeMask(const std::vector<std::int32_t>& words) {
    std::ofstream out("mask.msk", std::ios::binary);
    for (std::int32_t w : words)
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((w >> (8 * i)) & 0xFF));
}

TEST(Mask, ReadsRunListsPerMaskAndResolution) {
    // The third word lands in reserved. After it each list begins with its run count, and the
    // single run of 65536 fills a 256 x 256 tile exactly, the largest sum accepted.
    writeMask({2, 1, 0, /*mask 0*/ 3, 10, 20, 5, /*mask 1*/ 1, 65536});
    CMask mask;
    mask.Load("mask.msk");
    EXPECT_EQ(mask.maskCount, 2);
    EXPECT_EQ(mask.runs(0, 0), (std::vector<std::int32_t>{10, 20, 5}));
    EXPECT_EQ(mask.runs(1, 0), (std::vector<std::int32_t>{65536}));
}

TEST(Mask, BadFilesAreFatal) {
    struct Case {
        std::vector<std::int32_t> words;
        const char* message;
    } cases[] = {
        {{33, 1, 0}, "CMask::Load - invalid num_masks in mask.msk: 33"},
        {{1, 4, 0}, "CMask::Load - invalid num_resolutions in mask.msk: 4"},
        {{1, 1, 0, 1000000, 1}, "CMask::Load - invalid runs in mask.msk: mask 0"},
        {{1, 3, 0, 1, 0, 1, 0, 2, 200, 100}, "CMask::Load - invalid runs in mask.msk: mask 0"},  // past 16 x 16
    };
    for (const Case& c : cases) {
        ScopedFatalCatcher catcher;
        writeMask(c.words);
        EXPECT_FATAL(CMask().Load("mask.msk"), c.message);
    }
    EXPECT_FATAL(CMask().Load("none.msk"), "CMask::Load - Could not open mask file.");
}

}  // namespace
