#include "cockpit/framework/bitmapfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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

// Palette 1 black, palette 2 white.
void blackAndWhite() {
    std::memset(vgaPalette + 3, 0, 3);
    std::memset(vgaPalette + 6, 255, 3);
}

TEST(AntialiasedEdge, PixelsMixTheColoursByTheirShareAndFlagSwapsThem) {
    ScopedDrawState state;
    MappedFrame frame(8, 8, 32);
    setClipWindow(0, 0, 7, 7);
    blackAndWhite();
    // From (1, 1) to (5, 3): the line crosses y 1, 1.5, 2, 2.5, 3.
    drawAntialiasedEdge(1, 1, 5, 3, 1, 2, 0);
    EXPECT_EQ(frame.pixel(1, 1), 0x000000u) << "on a pixel's edge: all colour0";
    EXPECT_EQ(frame.pixel(2, 1), 0x808080u) << "half way across";
    EXPECT_EQ(frame.pixel(3, 2), 0x000000u);
    EXPECT_EQ(frame.pixel(0, 0), 0u);
    drawAntialiasedEdge(1, 4, 5, 6, 1, 2, 1);
    EXPECT_EQ(frame.pixel(1, 4), 0xFFFFFFu) << "the flag gives colour1 the first side";
    EXPECT_EQ(frame.pixel(4, 5), 0x808080u);
}

TEST(AntialiasedEdge, NothingIsDrawnOnOrOutsideTheClipWindowsEdges) {
    ScopedDrawState state;
    MappedFrame frame(8, 8, 32);
    blackAndWhite();
    setClipWindow(2, 2, 5, 5);
    drawAntialiasedEdge(-20, 3, 30, 3, 2, 2, 0);   // across the whole frame and past it
    drawAntialiasedEdge(4, -50, 4, 50, 2, -1, 0);  // a missing colour takes the other
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x > 2 && x < 5 && y > 2 && y < 5;
            const bool onLine = y == 3 || x == 4;
            EXPECT_EQ(frame.pixel(x, y), inside && onLine ? 0xFFFFFFu : 0u) << x << "," << y;
        }
}

}  // namespace
