#include "cockpit/framework/bitmapfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/blit.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {

TEST(BitmapFile, ReadsIntoTheGivenBufferOrANewOne) {
    std::filesystem::create_directories("art");
    std::ofstream("art/panel.raw", std::ios::binary) << std::string("\x01\x02\x03\x04\x05\x06", 6);
    std::uint8_t given[4] = {};
    EXPECT_EQ(readBitmapFile("panel.raw", given, 4), given);
    EXPECT_EQ(given[3], 4);
    std::unique_ptr<std::uint8_t[]> made(readBitmapFile("PANEL.RAW", nullptr, 6));
    ASSERT_TRUE(made);
    EXPECT_EQ(made[5], 6);
}

TEST(BitmapFile, FailuresAreFatalWithTheirMessages) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    std::filesystem::create_directories("art");
    std::ofstream("art/short.raw", std::ios::binary) << "abc";
    std::uint8_t buffer[8];
    EXPECT_FATAL(readBitmapFile("missing.raw", buffer, 8), "Unable to open bitmap file (missing.raw).");
    EXPECT_FATAL(readBitmapFile("short.raw", buffer, 8), "Unable to read bitmap file (short.raw).");
    EXPECT_FATAL(readBitmapFile("short.raw", nullptr, 8), "Unable to read bitmap file (short.raw).");
}

struct Lit {
    int x, y;
    std::uint32_t grey;  // the channel value, on all three
};

// Edges over a black 16 x 16 frame at 32 bits with the clip window on its border; palette 1
// black, 2 white. Blends keep (h + 1) / 256 or (h ^ 255) / 256 of the black, truncated.
TEST(AntialiasedEdge, EdgesSetOrBlendOnlyThePixelsBetweenTheirEnds) {
    const struct Case {
        const char* what;
        int x0, y0, x1, y1, a, b, side;
        std::vector<Lit> lit;
    } cases[] = {
        {"rising edge", 5, 8, 8, 4, 2, 2, 0, {}},
        {"left of the clip window's interior", -5, 2, 0, 6, 2, 2, 0, {}},
        {"horizontal of length 1", 3, 3, 4, 3, 2, 2, 0, {}},
        {"horizontal of length 4", 3, 3, 7, 3, 2, 1, 0, {{4, 3, 255}, {5, 3, 255}, {6, 3, 255}}},
        {"vertical over one row", 3, 3, 3, 4, 2, 2, 0, {}},
        {"zero length", 3, 3, 3, 3, 2, 2, 0, {}},
        {"steep, right, side clear: own column, colour A",
         4,
         2,
         6,
         10,
         2,
         1,
         0,
         {{4, 3, 190}, {4, 4, 126}, {4, 5, 62}, {5, 6, 254}, {5, 7, 190}, {5, 8, 126}, {5, 9, 62}}},
        {"steep, right, side set: next column, colour B",
         4,
         2,
         6,
         10,
         1,
         2,
         1,
         {{5, 3, 64}, {5, 4, 128}, {5, 5, 192}, {6, 7, 64}, {6, 8, 128}, {6, 9, 192}}},
        {"shallow, side clear",
         2,
         4,
         10,
         6,
         2,
         1,
         0,
         {{3, 4, 190}, {4, 4, 126}, {5, 4, 62}, {6, 5, 254}, {7, 5, 190}, {8, 5, 126}, {9, 5, 62}}},
        {"across the frame: inside the clip window's edges only", -3, 1, 20, 1, 2, 2, 0, {}},
        {"off-bitmap colour", 3, 3, 7, 3, -1, 2, 0, {}},
    };
    for (const Case& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(16, 16, 32);
        setClipWindow(0, 0, 15, 15);
        std::uint8_t palette[768] = {};
        std::memset(palette + 6, 255, 3);
        setBitmapPalette(palette);
        drawAntialiasedEdge(c.x0, c.y0, c.x1, c.y1, c.a, c.b, c.side);
        std::vector<Lit> expected = c.lit;
        if (c.y0 == 1 && c.x1 == 20)
            for (int x = 1; x <= 14; ++x) expected.push_back({x, 1, 255});
        if (c.side && c.x0 == 4) expected.push_back({6, 6, 0});  // keeps 255/256 of the black
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                std::uint32_t want = 0;
                for (const Lit& l : expected)
                    if (l.x == x && l.y == y) want = l.grey * 0x010101u;
                EXPECT_EQ(frame.pixel(x, y), want) << c.what << " at " << x << "," << y;
            }
    }
}

TEST(AntialiasedEdge, EightBitFramesBlendThroughTheInverseColourTable) {
    ScopedDrawState state;
    MappedFrame frame(8, 8, 8);
    setClipWindow(0, 0, 7, 7);
    std::uint8_t palette[768] = {};
    std::memset(palette + 6, 255, 3);
    setBitmapPalette(palette);
    std::uint8_t& grey = quickMap[(190 / 8) * 1024 + (190 / 8) * 32 + 190 / 8];
    const std::uint8_t saved = grey;
    grey = 77;
    drawAntialiasedEdge(1, 1, 3, 9, 2, 1, 0);  // steep: (1, 2) keeps 65/256 of palette 0
    EXPECT_EQ(frame.pixel(1, 2), 77u);
    grey = saved;
}

}  // namespace
