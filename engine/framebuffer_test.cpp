/*
 * Exercises the 2D layer by drawing into small buffers and comparing the pixels, globals and files
 * that result. Most tests hold a ScopedDrawState because the layer's state is global, and many
 * draw through a MappedFrame. Tests that load palettes or maps work in a temporary folder, and
 * those where an open might hang or the disk is full run the load in a child process. The last
 * test goes through the video layer, from drawing to the picture a display is given.
 */
#include "engine/framebuffer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/testing/draw_state.h"
#include "engine/testing/fake_renderer.h"
#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"
#include "wincore/testing/video_state.h"
#include "wincore/testing/window_state.h"
#include "wincore/video.h"
#include "wincore/winmain.h"

namespace {

using Pixels = std::vector<std::pair<int, int>>;

// Pins the exact pixels, not just the ends. In the first case the true height at x = 2 is 0.6, yet
// the pixel stays on row 0, so rounding to the nearest row would fail. The second case is the
// first with its axes exchanged.
TEST(Lines, StepExactlyAsTheErrorTermSays) {
    const struct {
        int x1, y1, x2, y2;
        Pixels lit;
    } cases[] = {
        {0, 0, 10, 3, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 2}, {9, 2}, {10, 3}}},
        {0, 0, 3, 10, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 6}, {2, 7}, {2, 8}, {2, 9}, {3, 10}}},
        // drawn upward: the ends swap, so the same pixels as drawn downward
        {10, 3, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 2}, {9, 2}, {10, 3}}},
        {4, 4, 4, 4, {{4, 4}}},
    };
    for (const auto& c : cases) {
        ScopedDrawState state;
        MappedFrame frame(16, 16, 8);
        colorIndex = 9;
        drawLineUnclipped(c.x1, c.y1, c.x2, c.y2);
        Pixels lit = frame.lit();
        // Both lists are sorted, so the comparison is about which pixels are lit and not the order
        // in which they were found.
        std::sort(lit.begin(), lit.end());
        Pixels expected = c.lit;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(lit, expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

TEST(Lines, ClippedToTheClipWindow) {
    ScopedDrawState state;
    MappedFrame frame(20, 20, 8);
    setClipWindow(5, 5, 14, 14);
    colorIndex = 1;
    drawLine(0, 0, 19, 19);  // crosses two edges: the ends move to (5, 5) and (13, 14)
    std::vector<int> rows;
    for (const auto& [x, y] : frame.lit()) {
        EXPECT_GE(x, 5);
        EXPECT_LE(x, 13);
        rows.push_back(y);
    }
    // The clipped line spans 9 rows against 8 columns, so it advances by rows and lights one pixel
    // in each of the ten.
    EXPECT_EQ(rows, (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(frame.pixel(5, 5), 1u);
    EXPECT_EQ(frame.pixel(13, 14), 1u);
    drawLine(0, 0, 19, 2);  // wholly above
    // Both ends lie above row 5 and share that outcode bit, so the line is dropped and the count
    // stays at ten.
    EXPECT_EQ(frame.lit().size(), 10u);
}

TEST(Lines, DepthTestIsUnsignedAndStrict) {
    ScopedDrawState state;
    MappedFrame frame(8, 1, 8);
    std::vector<std::uint32_t> depth(8, 0);
    depth[1] = 5;           // equal: not nearer, not written
    depth[2] = 0x80000000;  // above any positive z when read unsigned
    // The depth row is set by hand, because mapping a buffer leaves zRowTable alone.
    zRowTable[0] = depth.data();
    colorIndex = 3;
    // Both ends have depth 5, so the step is 0 and each pixel is tested with the same value.
    // Columns 0 and 3 hold 0 and are drawn.
    drawLineZ(0, 0, 5, 3, 0, 5);
    EXPECT_EQ(frame.pixel(0, 0), 3u);
    EXPECT_EQ(frame.pixel(1, 0), 0u);
    EXPECT_EQ(frame.pixel(2, 0), 0u);
    EXPECT_EQ(frame.pixel(3, 0), 3u);
    EXPECT_EQ(depth[0], 5u);
    EXPECT_EQ(depth[2], 0x80000000u);
}

TEST(Spans, HLineClipsAndFillsAtEveryDepth) {
    for (int bits : {8, 16, 32}) {
        ScopedDrawState state;
        MappedFrame frame(12, 3, bits);
        colorTable16[7] = 0x1234;
        colorTable32[7] = 0x00ABCDEF;
        const std::uint32_t ink = bits == 8 ? 7u : bits == 16 ? 0x1234u : 0x00ABCDEFu;
        // Seven columns remain, a number chosen by the window to reach both the wide copies and
        // the leftovers: one group of four and three single bytes at 8 bits, three pairs and one
        // pixel at 16.
        setClipWindow(2, 1, 8, 1);
        colorIndex = 7;
        hLine(0, 1, 20);
        hLine(0, 0, 20);  // row outside
        hLine(6, 1, 5);   // empty
        for (int x = 0; x < 12; ++x) EXPECT_EQ(frame.pixel(x, 1), x >= 2 && x <= 8 ? ink : 0u) << bits << " " << x;
        EXPECT_EQ(frame.lit().size(), 7u);
    }
}

TEST(Spans, FillRectRestoresTheColourAndFramedRectFramesOutside) {
    ScopedDrawState state;
    MappedFrame frame(10, 10, 8);
    colorIndex = 4;
    drawFramedRect(3, 3, 5, 5, 1, 2);
    EXPECT_EQ(colorIndex, 4u);
    EXPECT_EQ(frame.pixel(4, 4), 1u);
    EXPECT_EQ(frame.pixel(2, 2), 2u);
    EXPECT_EQ(frame.pixel(6, 6), 2u);
    EXPECT_EQ(frame.pixel(7, 7), 0u);
    // The fill covers 3 by 3 pixels and the frame makes it 5 by 5, so 9 + 16 = 25 are lit.
    EXPECT_EQ(frame.lit().size(), 25u);
}

TEST(MapFrameBuffer, ChecksInOrderAndUnmapRestoresTheScreen) {
    ScopedDrawState state;
    std::vector<std::uint8_t> screen(64 * 48);
    xSize = 64;
    ySize = 48;
    bitsPerPixel = 8;
    for (int i = 0; i < 48; ++i) rowTable[i] = screen.data() + i * 64;
    setClipWindow(1, 2, 60, 40);
    // Mapping and unmapping leave the projection alone, so these values must be unchanged at the
    // end.
    const std::int32_t proj[4] = {projScaleX, projScaleY, projCenterX, projCenterY};

    std::vector<std::uint32_t> tall(1441 * 2);
    // One row more than kMaxRows. Each refused call must leave nothing mapped, or the next would
    // report "already mapped!" in place of its own message.
    EXPECT_FATAL(mapFrameBuffer(tall.data(), 2, 1441, 32, 0), "mapFrameBuffer - ySize too big!");
    EXPECT_FATAL(mapFrameBuffer(tall.data(), 2, 2, 24, 0), "mapFrameBuffer - invalid bits/pixel");
    EXPECT_FATAL(mapFrameBuffer(tall.data(), 2, 2, 32, 4), "mapFrameBuffer - invalid stride");
    // A width of 0 needs 0 bytes per row, so a stride of 4 passes the stride check and the size
    // check is the one that reports.
    EXPECT_FATAL(mapFrameBuffer(tall.data(), 0, 2, 32, 4), "mapFrameBuffer - invalid size");
    EXPECT_FATAL(mapFrameBuffer(nullptr, 2, 2, 32, 0), "mapFrameBuffer - invalid buffer!");
    EXPECT_FATAL(unmapFrameBuffer(), "unmapFrameBuffer - frame buffer was not mapped!");

    // 1440 rows is the largest height allowed, so this fills the row table to its last entry.
    mapFrameBuffer(tall.data(), 2, 1440, 32, 8);
    EXPECT_EQ(xSize, 2);
    EXPECT_EQ(ySize, 1440);
    EXPECT_EQ(bitsPerPixel, 32);
    EXPECT_EQ(clipRight, 1);
    EXPECT_EQ(clipBottom, 1439);
    EXPECT_EQ(rowTable[1439], reinterpret_cast<std::uint8_t*>(tall.data()) + 1439 * 8);
    EXPECT_FATAL(mapFrameBuffer(tall.data(), 2, 2, 32, 0), "mapFrameBuffer - already mapped!");
    unmapFrameBuffer();

    EXPECT_EQ(xSize, 64);
    EXPECT_EQ(ySize, 48);
    EXPECT_EQ(bitsPerPixel, 8);
    EXPECT_EQ(clipLeft, 1);
    EXPECT_EQ(clipTop, 2);
    EXPECT_EQ(clipRight, 60);
    EXPECT_EQ(clipBottom, 40);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(rowTable[i], screen.data() + i * 64);
    EXPECT_EQ(projScaleX, proj[0]);
    EXPECT_EQ(projScaleY, proj[1]);
    EXPECT_EQ(projCenterX, proj[2]);
    EXPECT_EQ(projCenterY, proj[3]);
}

TEST(MapFrameBuffer, NegativeStrideDrawsBottomUp) {
    ScopedDrawState state;
    std::vector<std::uint8_t> bytes(4 * 3, 0);
    // The buffer pointer is at the last of three 4-byte rows and the stride goes backwards: row 2
    // starts at 8 - 2 * 4 = 0, so the pixel (1, 2) lands in byte 1.
    mapFrameBuffer(bytes.data() + 8, 4, 3, 8, -4);
    colorIndex = 5;
    putPixel(1, 2);
    unmapFrameBuffer();
    EXPECT_EQ(bytes[1], 5);
}

// Half of 320 is 160 and half of 240 is 120. The scales are one less, 159 and 119, and the centres
// add the window's corner: 10 + 160 and 20 + 120.
TEST(ClipWindow, SetsTheSoftwareProjection) {
    ScopedDrawState state;
    setClipWindow(10, 20, 329, 259);  // 320 x 240
    EXPECT_EQ(clipWidth, 320);
    EXPECT_EQ(clipHeight, 240);
    EXPECT_EQ(projScaleX, 159 << 16);
    EXPECT_EQ(projScaleY, -(119 << 16));
    EXPECT_EQ(projCenterX, 170 << 16);
    EXPECT_EQ(projCenterY, 140 << 16);
}

TEST(Clears, FillClipWindowWithoutARendererWritesZeros) {
    ScopedDrawState state;
    MappedFrame frame(6, 6, 16);
    colorIndex = 5;
    colorTable16[5] = 0xFFFF;
    // Everything is lit first, so that cleared pixels stand out. Entry 5 stays 0xFFFF, which shows
    // that fillClipWindow(5) wrote zeros and not that colour.
    fillRect(0, 0, 5, 5, 5);
    setClipWindow(1, 1, 4, 4);
    fillClipWindow(5);
    EXPECT_EQ(frame.pixel(1, 1), 0u);
    EXPECT_EQ(frame.pixel(4, 4), 0u);
    EXPECT_EQ(frame.pixel(0, 0), 0xFFFFu);
    EXPECT_EQ(frame.pixel(5, 5), 0xFFFFu);
    EXPECT_EQ(frame.lit().size(), 36u - 16u);
}

TEST(Clears, WithARendererTheRendererClearsAndFills) {
    ScopedDrawState state;
    FakeRenderer fake;
    MappedFrame frame(4, 4, 8);
    fillRect(0, 0, 3, 3, 1);
    rendererEntries.APIDLLclear = FakeRenderer::clear;
    rendererEntries.APIDLLdrawPolygon = FakeRenderer::drawPolygon;
    rendererActive = 1;
    setClipWindow(1, 1, 2, 3);
    clearFrameBuffer();
    fillClipWindow(6);
    EXPECT_EQ(FakeRenderer::calls, (std::vector<std::string>{"clear", "drawPolygon"}));
    // All 16 pixels are still lit: with the renderer active neither call touched the rows.
    EXPECT_EQ(frame.lit().size(), 16u);
    EXPECT_EQ(colorIndex, 6u);
    ASSERT_EQ(FakeRenderer::polygon.size(), 4u);
    // The third corner is the window's right and bottom edge, (2, 3), in 16.16.
    EXPECT_EQ(FakeRenderer::polygon[2].x, 2 << 16);
    EXPECT_EQ(FakeRenderer::polygon[2].y, 3 << 16);
    EXPECT_EQ(FakeRenderer::polygon[2].z, 0x3C000);
    // The clear entry is still set here, so this also shows that the entry alone is not enough:
    // without rendererActive the rows themselves are cleared.
    rendererActive = 0;
    clearFrameBuffer();
    EXPECT_TRUE(frame.lit().empty());
}

TEST(Clears, DepthRowsOverTheClipRowsOnly) {
    ScopedDrawState state;
    MappedFrame frame(3, 4, 8);
    std::vector<std::uint32_t> depth(12, 9);
    for (int y = 0; y < 4; ++y) zRowTable[y] = depth.data() + y * 3;
    // The window is one column wide, yet rows 1 and 2 are cleared over all three columns, as the
    // left and right edges play no part.
    setClipWindow(1, 1, 1, 2);
    clearDepthRows();
    EXPECT_EQ(depth, (std::vector<std::uint32_t>{9, 9, 9, 0, 0, 0, 0, 0, 0, 9, 9, 9}));
}

TEST(QuickMap, TiesKeepTheLowerIndex) {
    ScopedDrawState state;
    for (int i = 0; i < 256; ++i) vgaPalette[i * 3] = vgaPalette[i * 3 + 1] = vgaPalette[i * 3 + 2] = 100;
    // The brightness is kept in step with the palette by hand, since buildQuickMap is not called
    // here. With equal greys every candidate ties and the first of the range, 10, must win.
    for (int i = 0; i < 256; ++i) paletteBrightness[i] = 100;
    EXPECT_EQ(nearestPaletteIndex(0, 0, 0, 10, 229), 10);
    vgaPalette[50 * 3] = 10;  // nearer to red 10
    paletteBrightness[50] = std::sqrt(10.f * 10 + 100 * 100 + 100 * 100) * 0.57735027f;
    EXPECT_EQ(nearestPaletteIndex(10, 100, 100, 10, 229), 50);
}

// Red counts up and green counts down, so no two entries are alike and a misplaced byte shows:
// green of entry 200 is 255 - 200 = 55.
void writePalette(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "art");
    std::ofstream out(folder / "art" / "vga.act", std::ios::binary);
    for (int i = 0; i < 256; ++i) {
        const char rgb[3] = {static_cast<char>(i), static_cast<char>(255 - i), static_cast<char>((i * 7) & 0xFF)};
        out.write(rgb, 3);
    }
}

TEST(QuickMap, FirstStartWritesTheMapAndTheNextReadsIt) {
    ScopedDrawState state;
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    writePalette(folder.path());
    loadVgaPalette("vga.act");
    EXPECT_EQ(vgaPalette[3 * 200 + 1], 55);
    loadQuickMap("vga.act");
    const auto path = std::filesystem::path(folder.path()) / "fog" / "vga.map";
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 32768u);
    // Entry 0 is fixed at 0 and stands outside the range of 10 to 229 that the other entries are
    // held to.
    EXPECT_EQ(quickMap[0], 0);
    for (int i = 1; i < 32768; ++i) {
        ASSERT_GE(quickMap[i], 10) << i;
        ASSERT_LE(quickMap[i], 229) << i;
    }
    // The next start reads the file as it stands.
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        // Byte 100 becomes 3, a value the search cannot give. Finding it after the second load
        // proves that the file was read and not rebuilt.
        file.seekp(100);
        file.put(static_cast<char>(3));
    }
    loadQuickMap("vga.map");
    EXPECT_EQ(quickMap[100], 3);
}

// Each map is the nearest-entry search of its own palette, whether it was searched anew or
// remembered from an earlier build of the same palette; a map overwritten since is no guide.
TEST(QuickMap, EveryBuildIsThePalettesOwnSearchRememberedOrNot) {
    ScopedDrawState state;
    const auto fill = [](int seed) {
        for (int i = 0; i < 768; ++i) vgaPalette[i] = static_cast<std::uint8_t>((i * seed + seed * 31) & 0xFF);
    };
    // Builds the expected map without the remembered ones. Red is the outermost loop, so a
    // colour's place is r / 8 * 1024 + g / 8 * 32 + b / 8, and place 0 is then set to 0.
    const auto searched = [] {
        std::vector<std::uint8_t> map(32768);
        std::size_t at = 0;
        for (int r = 0; r < 256; r += 8)
            for (int g = 0; g < 256; g += 8)
                for (int b = 0; b < 256; b += 8) map[at++] = static_cast<std::uint8_t>(nearestPaletteIndex(r, g, b, 10, 229));
        map[0] = 0;
        return map;
    };
    std::vector<std::vector<std::uint8_t>> expected;
    // The order exercises a memory of four maps. Palette 17 pushes out 3, which is then searched
    // anew; 17 is found in second place; 5 pushes out 11; and the last 3 is found in third place.
    for (const int seed : {3, 7, 11, 13, 17, 3, 17, 5, 3}) {
        fill(seed);
        // 0xEE is 238, above the highest index the search may give, so an entry left unwritten
        // would be noticed.
        std::memset(quickMap, 0xEE, sizeof quickMap);
        buildQuickMap();
        const std::vector<std::uint8_t> built(quickMap, quickMap + sizeof quickMap);
        EXPECT_EQ(built, searched()) << "palette " << seed;
        expected.push_back(built);
    }
    EXPECT_NE(expected[0], expected[1]);
    EXPECT_EQ(expected[0], expected[5]);
}

TEST(QuickMap, NamesWithoutADotAndMissingPalettesStop) {
    ScopedDrawState state;
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    EXPECT_FATAL(loadQuickMap("vga"), "hose!");
    EXPECT_FATAL(loadVgaPalette("none.act"), "Unable to open VGA palette");
}

// A FIFO where the palette should be is no palette: it is missing, and the open does not
// wait for a writer that never comes.
TEST(QuickMap, AFifoStandingForThePaletteIsNotFound) {
    ScopedDrawState state;
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    std::filesystem::create_directories(folder / "art");
    ASSERT_EQ(mkfifo((folder / "art/vga.act").c_str(), 0644), 0);
    // Opening a FIFO for reading can block until a writer appears, so the load runs in a child
    // with a time limit and a hang fails this test alone. The child returns 1 for the expected
    // message, 2 for another and 0 for no error.
    const int palette = childprocess::runWithin(std::chrono::seconds(20), [] {
        ScopedFatalCatcher fatal;
        try {
            loadVgaPalette("vga.act");
        } catch (const FatalError& e) {
            return std::string(e.what()) == "Unable to open VGA palette" ? 1 : 2;
        }
        return 0;
    });
    EXPECT_EQ(palette, 1) << (palette < 0 ? "the open did not return" : "no fatal report of the palette");
}

// The map is written whole or not at all: a disk without room for it is reported and leaves
// no part of a map for the next start to read; a FIFO standing in its place is replaced.
TEST(QuickMap, AMapIsWrittenWholeOrNotAtAll) {
    ScopedDrawState state;
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    writePalette(folder.path());
    // The palette is loaded inside the child because globals changed there do not reach the
    // parent. The later child loads it again for the same reason.
    const int onAFullDisk = childprocess::runOnAFullDisk(1000, [] {
        ScopedFatalCatcher fatal;
        loadVgaPalette("vga.act");
        try {
            loadQuickMap("vga.map");
        } catch (const FatalError& e) {
            return std::string(e.what()) == "Unable to write quick map!" ? 1 : 2;
        }
        return 0;
    });
    EXPECT_EQ(onAFullDisk, 1) << "the failed write is reported";
    // Checked in the parent after the child has ended: a partial file would be accepted by the
    // next start, as loadQuickMap takes what it finds.
    EXPECT_FALSE(std::filesystem::exists(folder / "fog/vga.map"));

    std::filesystem::create_directories(folder / "fog");
    ASSERT_EQ(mkfifo((folder / "fog/vga.map").c_str(), 0644), 0);
    const int overAFifo = childprocess::runWithin(std::chrono::seconds(60), [] {
        loadVgaPalette("vga.act");
        loadQuickMap("vga.map");
        return 1;
    });
    EXPECT_EQ(overAFifo, 1) << (overAFifo < 0 ? "the map's open did not return" : "");
    // The name must now belong to a regular file, since a map written into the FIFO would have
    // left the FIFO in place.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "fog/vga.map"));
    EXPECT_EQ(folder.read("fog/vga.map").size(), 32768u);
}

TEST(Reciprocals, TruncatedQuotients) {
    buildReciprocalTable();
    EXPECT_EQ(reciprocalTable[0], 0xFFFFFFFFu);
    EXPECT_EQ(reciprocalTable[1], 0xFFFFFFFFu);
    EXPECT_EQ(reciprocalTable[3], 0x55555555u);
    EXPECT_EQ(reciprocalTable[1919], 0xFFFFFFFFu / 1919);
}

// The video layer's modes reach the 2D layer: what it draws shows on the display, from the
// frame buffer and from the back buffer alike.
class CRecordingDisplay : public CVideoDisplay {
public:
    std::vector<std::uint32_t> picture;
    int width = 0;
    // Refuses heights below 48, which makes the video layer fit the 32-row mode of the test into a
    // larger one.
    bool setMode(int, int h, int) override { return h >= 48; }
    void present(const std::uint32_t* pixels, int w, int h, int pitchBytes) override {
        width = w;
        // Keeps a copy with tightly packed rows, so that a pixel is found at y * w + x whatever
        // pitch the frame came with.
        picture.assign(static_cast<std::size_t>(w) * h, 0);
        for (int y = 0; y < h; ++y)
            std::memcpy(&picture[static_cast<std::size_t>(y) * w],
                        reinterpret_cast<const std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitchBytes,
                        static_cast<std::size_t>(w) * 4);
    }
};

TEST(VideoLink, DrawingShowsAtEveryDepthFromFrameAndBackBuffer) {
    CRecordingDisplay display;
    ScopedWindowState window;
    ScopedDrawState state;
    ScopedVideoState video;
    appActive = 1;
    appInactive = 0;
    waitWhileInactive = 0;
    installScreenHooks();
    setVideoDisplay(&display);
    initVideoMemory();
    // Bytes 15 to 17 are entry 5. The low bits that 5-6-5 drops are zero in 8, 4 and 8, so the
    // same colour can be expected at each depth. It is set before the mode, whose attach builds
    // the colour tables.
    vgaPalette[15] = 0x08;
    vgaPalette[16] = 0x04;
    vgaPalette[17] = 0x08;
    for (int bits : {8, 16, 32}) {
        SCOPED_TRACE(bits);
        // 32 rows are refused and shown centred in 640 x 480.
        ASSERT_EQ(setScreenResolution(64, 32, bits), 1);
        EXPECT_EQ(xSize, 64);
        EXPECT_EQ(ySize, 32);
        EXPECT_EQ(bitsPerPixel, bits);
        EXPECT_EQ(rowTable[0], frameBuffer());
        EXPECT_EQ(zRowTable[1], depthBuffer() + 64);
        EXPECT_EQ(clipRight, 63);
        fillRect(2, 3, 2, 3, 5);
        showScreen();
        ASSERT_EQ(display.width, 640);
        // The 64 by 32 frame is centred in 640 by 480: (640 - 64) / 2 = 288 columns and (480 - 32)
        // / 2 = 224 rows are added to the pixel's place. The mask leaves the top byte out of the
        // comparison.
        EXPECT_EQ(display.picture[(224 + 3) * 640 + 288 + 2] & 0xFFFFFF, 0x080408u);

        ASSERT_NE(openScreenDevice(), 0u);
        fillRect(7, 1, 7, 1, 5);
        closeScreenDevice();
        // Closing must point the rows at the frame buffer again, or later drawing would go on into
        // the back buffer.
        EXPECT_EQ(rowTable[0], frameBuffer());
        showScreen();
        EXPECT_EQ(display.picture[(224 + 1) * 640 + 288 + 7] & 0xFFFFFF, 0x080408u);
    }
}

}  // namespace
