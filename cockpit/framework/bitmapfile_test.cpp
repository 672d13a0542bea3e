/*
 * Checks the file readers and the anti-aliased drawing against art files the tests write
 * themselves and frames small enough to compare pixel by pixel. The reading tests build a file
 * byte by byte, including ones whose counts lie, then compare the edges read or the fatal message.
 * The drawing tests map a frame, set the clip window and a palette, draw, and look at the pixels.
 * The palette, clip window and colour tables are shared by the whole engine, so they must be set
 * before drawing, and guard objects stand ahead of them in each test. The last test joins both
 * halves through an engine world installed for its duration.
 */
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
#include "engine/packedbitmap.h"
#include "engine/testing/draw_state.h"
#include "engine/testing/pbm_files.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"
#include "engine/engineworld.h"
#include "support/testing/scoped_seam.h"

namespace {

// An edge-list file: its list count, then each list's edge count and edges, little-endian.
struct SEdgeFileList {
    // Kept apart from words.size() so that a file can claim more edges than it holds, or a
    // negative number.
    std::int32_t count;  // as written, whatever the edges given
    std::vector<std::int16_t> words;
};

// Writes listCount as given, not lists.size(), so a header can disagree with what follows. With
// {{1, edge}} and a listCount of 1 the file is 4 + 4 + 8 = 16 bytes long.
std::vector<std::uint8_t> edgeFileBytes(std::int32_t listCount, const std::vector<SEdgeFileList>& lists) {
    std::vector<std::uint8_t> out;
    pbmfiles::appendLe32(out, static_cast<std::uint32_t>(listCount));
    for (const SEdgeFileList& list : lists) {
        pbmfiles::appendLe32(out, static_cast<std::uint32_t>(list.count));
        for (std::int16_t w : list.words) {
            out.push_back(static_cast<std::uint8_t>(w));
            // The cast to unsigned comes before the shift so that the high byte is the plain bit
            // pattern: -3 is 0xFFFD and goes out as FD, then FF.
            out.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(w) >> 8));
        }
    }
    return out;
}

// Copies four words for each edge so that whole lists compare with ==. A list without a block
// gives an empty vector, whatever its count, so the count is checked separately where it matters.
std::vector<std::int16_t> edgeWords(const SEdgeList& list) {
    return list.edges ? std::vector<std::int16_t>(list.edges, list.edges + 4 * list.count)
                      : std::vector<std::int16_t>{};
}

TEST(EdgeListFile, ReadsEveryListWithItsEdgesAsTheyStand) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    // The last word is an end y of 9 with the side flag set. The reader has to hand it over with
    // the flag still in place, since the drawing side takes it in that layout.
    const std::vector<std::int16_t> first = {0, 0, 5, 3, -3, 2, 7, static_cast<std::int16_t>(0x8000 | 9)};
    // 0x7FFF is the largest end y that leaves the side flag clear.
    const std::vector<std::int16_t> third = {-300, 1000, 12, 0x7FFF};
    pbmfiles::writeBytes("art/gauge.aai", edgeFileBytes(3, {{2, first}, {0, {}}, {1, third}}));

    SEdgeList lists[3];
    // Room for one edge of four 16-bit words. It has to come from malloc because SEdgeList gives
    // its block back to the C allocator. The file holds no edges for this list, so the reader must
    // leave null here and not the old block.
    lists[1].edges = static_cast<std::int16_t*>(std::malloc(8));  // what it held goes
    lists[1].count = 1;
    // The file was written in lower case and is asked for in capitals, so the read succeeds only
    // if the lookup ignores case.
    readEdgeLists("GAUGE.AAI", lists, 3);
    EXPECT_EQ(lists[0].count, 2);
    EXPECT_EQ(edgeWords(lists[0]), first);
    EXPECT_EQ(lists[1].count, 0);
    EXPECT_EQ(lists[1].edges, nullptr);
    EXPECT_EQ(edgeWords(lists[2]), third);

    SEdgeList one;
    pbmfiles::writeBytes("art/panel.aai", edgeFileBytes(1, {{1, third}}));
    readEdgeList("panel.aai", one);
    EXPECT_EQ(edgeWords(one), third);
}

TEST(EdgeListFile, HeaderMatchesOnlyAFileThatSaysSo) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    pbmfiles::writeBytes("art/horizon.aai", edgeFileBytes(360, {}));
    // The low half of 360, which is 0x0168, and nothing more. A reader that took the two absent
    // bytes as zero would wrongly report a match.
    pbmfiles::writeBytes("art/short.aai", {0x68, 0x01});
    // The absent file is asked for the value 0, so a header variable that merely started at zero
    // cannot pass for a word that was read.
    const struct {
        const char* name;
        std::uint32_t value;
        int matches;
    } cases[] = {{"horizon.aai", 360, 1}, {"horizon.aai", 359, 0}, {"missing.aai", 0, 0}, {"short.aai", 360, 0}};
    for (const auto& c : cases) EXPECT_EQ(fileHeaderMatches(c.name, c.value), c.matches) << c.name << c.value;
}

// Counts the file cannot hold end the read before anything is made for them.
TEST(EdgeListFile, FailuresAreFatalWithTheirMessages) {
    const std::vector<std::int16_t> edge = {1, 1, 4, 1};
    // Each row breaks the file one step later than a plain check would notice: no file, half a
    // list count, a wrong list count, then lists and edges that run out. The last count,
    // 0x10000000 edges of 8 bytes, comes to 2^31 bytes and no longer fits a signed 32-bit size, so
    // the size check must not be done in one.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::int32_t expected;
        const char* message;
    } cases[] = {
        {"no file", {}, 1, "Unable to open edge list file (e.aai)."},
        {"no list count", {1, 0}, 1, "Unable to read number of edge lists (e.aai)."},
        {"359 lists for 360", edgeFileBytes(359, {{1, edge}}), 360, "Invalid number of edge lists in file (e.aai)."},
        {"a list short of its count", edgeFileBytes(2, {{1, edge}}), 2, "Unable to read number of edges (e.aai)."},
        {"edges short of their count", edgeFileBytes(1, {{2, edge}}), 1, "Unable to read edge list (e.aai)."},
        {"more lists than the file can hold", edgeFileBytes(1000000, {{1, edge}}), 1000000,
         "Unable to read edge list (e.aai)."},
        {"a negative edge count", edgeFileBytes(1, {{-1, edge}}), 1, "Unable to read edge list (e.aai)."},
        {"an edge count past the file", edgeFileBytes(1, {{0x10000000, edge}}), 1, "Unable to read edge list (e.aai)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        ScopedCurrentFolder here(folder.path());
        std::filesystem::create_directories("art");
        // A row without bytes writes nothing, which makes it the missing-file case; the art folder
        // itself is there all the same.
        if (!c.bytes.empty()) pbmfiles::writeBytes("art/e.aai", c.bytes);
        // The row expecting 1000000 lists gets an array of just 400. The reader must therefore
        // reject the count against the file's size before it touches any list, or it would run off
        // the end. The 360-list row still gets its full array.
        std::vector<SEdgeList> lists(static_cast<std::size_t>(std::min(c.expected, 400)));
        EXPECT_FATAL(readEdgeLists("e.aai", lists.data(), c.expected), c.message);
    }
}

TEST(BitmapFile, ReadsIntoTheGivenBufferOrANewOne) {
    std::filesystem::create_directories("art");
    std::ofstream("art/panel.raw", std::ios::binary) << std::string("\x01\x02\x03\x04\x05\x06", 6);
    std::uint8_t given[4] = {};
    // Asking for four of the six bytes is allowed: the size is what the caller wants, not the
    // length of the file. The return value is the caller's own buffer.
    EXPECT_EQ(readBitmapFile("panel.raw", given, 4), given);
    EXPECT_EQ(given[3], 4);
    // A buffer the reader makes comes from new[] and belongs to the caller, hence the array form
    // of unique_ptr.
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
    // The same short read with no buffer given, so the failure is also met after the reader has
    // had to make one.
    EXPECT_FATAL(readBitmapFile("short.raw", nullptr, 8), "Unable to read bitmap file (short.raw).");
}

// One pixel expected to differ from the black background.
struct Lit {
    int x, y;
    std::uint32_t grey;  // the channel value, on all three
};

// Draws over a black 16 x 16 frame at 32 bits with the clip window on its border (palette 1
// black, 2 white) and expects exactly the lit pixels.
template <class Draw>
void expectGreyPixels(const char* what, const std::vector<Lit>& lit, Draw draw) {
    // Declared before the frame, so it is destroyed after it.
    ScopedDrawState state;
    MappedFrame frame(16, 16, 32);
    setClipWindow(0, 0, 15, 15);
    std::uint8_t palette[768] = {};
    // Palette entries are three bytes each, so entry 2 starts at byte 6. The other entries stay
    // zero, which makes colour 1 black.
    std::memset(palette + 6, 255, 3);
    setBitmapPalette(palette);
    draw();
    // All 256 pixels are compared, not just the listed ones, so a stray pixel outside the line
    // fails too.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Pixels missing from the list must still be black. Multiplying by 0x010101 repeats
            // the grey in three channels: 190 is 0xBE and gives 0xBEBEBE.
            std::uint32_t want = 0;
            for (const Lit& l : lit)
                if (l.x == x && l.y == y) want = l.grey * 0x010101u;
            EXPECT_EQ(frame.pixel(x, y), want) << what << " at " << x << "," << y;
        }
}

// Edges over a black 16 x 16 frame at 32 bits with the clip window on its border; palette 1
// black, 2 white. Blends keep (h + 1) / 256 or (h ^ 255) / 256 of the black, truncated.
TEST(AntialiasedEdge, EdgesSetOrBlendOnlyThePixelsBetweenTheirEnds) {
    // In the steep rows x moves 2 over 8 rows, a quarter column per row, so h is 64 at row 3. The
    // line's own column keeps 65/256 of the black and gets 255 * 191 / 256 = 190; the next column
    // keeps 191/256 and gets 255 * 65 / 256 = 64. The unused colour of each slanted row is black,
    // so a wrong choice by side shows. An edge that rises, has no pixels between its ends or has
    // the colour -1 draws nothing.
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
        std::vector<Lit> expected = c.lit;
        // Picks out the row that crosses the frame. Columns 0 and 15 are the clip window's edges
        // and stay black, which leaves 1 to 14.
        if (c.y0 == 1 && c.x1 == 20)
            for (int x = 1; x <= 14; ++x) expected.push_back({x, 1, 255});
        // At row 6 the line lies exactly on column 5, so h is 0 and the next column gets 255 * 1 /
        // 256, which truncates to 0.
        if (c.side && c.x0 == 4) expected.push_back({6, 6, 0});  // keeps 255/256 of the black
        expectGreyPixels(c.what, expected, [&] { drawAntialiasedEdge(c.x0, c.y0, c.x1, c.y1, c.a, c.b, c.side); });
    }
}

TEST(AntialiasedEdge, EightBitFramesBlendThroughTheInverseColourTable) {
    ScopedDrawState state;
    MappedFrame frame(8, 8, 8);
    setClipWindow(0, 0, 7, 7);
    std::uint8_t palette[768] = {};
    std::memset(palette + 6, 255, 3);
    setBitmapPalette(palette);
    // The table is indexed by five bits per channel. The blend gives 190 on all three, and 190 / 8
    // is 23, so the entry is 23 * 1024 + 23 * 32 + 23 = 24311.
    std::uint8_t& grey = quickMap[(190 / 8) * 1024 + (190 / 8) * 32 + 190 / 8];
    const std::uint8_t saved = grey;
    // A marker value: reading 77 back from the frame shows that the blended colour went through
    // this very entry.
    grey = 77;
    drawAntialiasedEdge(1, 1, 3, 9, 2, 1, 0);  // steep: (1, 2) keeps 65/256 of palette 0
    EXPECT_EQ(frame.pixel(1, 2), 77u);
    // The table outlives the test. EXPECT_EQ does not return on failure, so the old entry is put
    // back either way.
    grey = saved;
}

// Both ends are set; blends keep (h + 1) / 256 or (h ^ 255) / 256 of the black.
TEST(AntialiasedLine, SetsItsEndsAndBlendsBothSidesBetween) {
    // Slanted lines light two pixels per step, whose greys add up to 254 (190 + 64), one short of
    // 255 because both are truncated. Where the line meets a pixel exactly, as at (6, 5), it keeps
    // 1/256 of the black and shows 254, while the end points are set to a full 255. Several rows
    // give the ends in reverse to show that the order does not matter. The last two lie on the
    // clip window's edge and draw nothing, ends included.
    const struct {
        const char* what;
        int x0, y0, x1, y1;
        std::vector<Lit> lit;
    } cases[] = {
        {"horizontal", 7, 3, 3, 3, {{3, 3, 255}, {4, 3, 255}, {5, 3, 255}, {6, 3, 255}, {7, 3, 255}}},
        {"vertical, given bottom first", 3, 6, 3, 3, {{3, 3, 255}, {3, 4, 255}, {3, 5, 255}, {3, 6, 255}}},
        {"diagonal", 5, 2, 2, 5, {{5, 2, 255}, {4, 3, 255}, {3, 4, 255}, {2, 5, 255}}},
        {"one point", 3, 3, 3, 3, {{3, 3, 255}}},
        {"shallow",
         2,
         4,
         10,
         6,
         {{2, 4, 255},
          {3, 4, 190},
          {3, 5, 64},
          {4, 4, 126},
          {4, 5, 128},
          {5, 4, 62},
          {5, 5, 192},
          {6, 5, 254},
          {7, 5, 190},
          {7, 6, 64},
          {8, 5, 126},
          {8, 6, 128},
          {9, 5, 62},
          {9, 6, 192},
          {10, 6, 255}}},
        {"steep, given bottom first",
         6,
         10,
         4,
         2,
         {{4, 2, 255},
          {4, 3, 190},
          {5, 3, 64},
          {4, 4, 126},
          {5, 4, 128},
          {4, 5, 62},
          {5, 5, 192},
          {5, 6, 254},
          {5, 7, 190},
          {6, 7, 64},
          {5, 8, 126},
          {6, 8, 128},
          {5, 9, 62},
          {6, 9, 192},
          {6, 10, 255}}},
        {"across the frame: inside the clip window's edges only", -3, 0, 20, 0, {}},
        {"down the last column: on the clip window's edge", 15, 2, 15, 9, {}},
    };
    for (const auto& c : cases) expectGreyPixels(c.what, c.lit, [&] { drawLineAA(c.x0, c.y0, c.x1, c.y1, 2); });
}

// The packed bitmaps' edge drawing as start-up installs it.
class ScopedPanelEdgeServices : CEngineWorld {
public:
    // Installs this object as the engine world, so it must exist before a bitmap is loaded or its
    // edges are drawn.
    ScopedPanelEdgeServices() : seam_(setEngineWorld, this) {}
    std::uint8_t* readBitmapFile(const char* name, std::uint8_t* buffer, std::uint32_t size) override {
        // The leading :: is needed: inside the class the bare name means this member, which would
        // call itself without end.
        return ::readBitmapFile(name, buffer, size);
    }
    void drawAntialiasedEdge(int x0, int y0, int x1, int y1, int c0, int c1, int flag) override {
        ::drawAntialiasedEdge(x0, y0, x1, y1, c0, c1, flag);
    }

private:
    // As a member it is built after the CEngineWorld base and destroyed before it, so the seam
    // never outlasts the object it was given.
    const ScopedSeam<CEngineWorld> seam_;
};

// At 16 bits the edge colours come from the bitmap's own palette, and the palette in force
// before is in force again afterwards.
TEST(AntialiasedEdge, SixteenBitFramesDrawEdgesInTheBitmapsOwnColours) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    ScopedDrawState state;
    ScopedPanelEdgeServices edges;
    pbmfiles::writePbm("art/panel.pbm", pbmfiles::solid(8, 4, 2));
    std::vector<std::uint8_t> red(768, 0);
    // Byte 6 is the red of entry 2. The same entry is white in the palette set below, so the
    // colour drawn tells which palette was used.
    red[6] = 255;
    pbmfiles::writeAct("art/panel.act", red);
    CPackedBitmap panel;
    panel.loadPBM("panel.pbm");

    MappedFrame frame(16, 16, 16);
    setClipWindow(0, 0, 15, 15);
    std::uint8_t white[768] = {};
    std::memset(white + 6, 255, 3);
    setBitmapPalette(white);
    // Taken before drawing, to show afterwards that the 16-bit table was put back along with the
    // palette bytes.
    const std::uint16_t whitePixel = bitmapColorTable16[2];

    SEdgeList list;
    list.edges = static_cast<std::int16_t*>(std::malloc(8));
    // A level edge from (0, 1) to (4, 1) with the side flag clear. Drawn at (3, 5) it runs from
    // (3, 6) to (7, 6), so columns 4 to 6 are the ones to change.
    const std::int16_t horizontal[4] = {0, 1, 4, 1};
    std::memcpy(list.edges, horizontal, sizeof horizontal);
    list.count = 1;
    drawBitmapEdges(panel, list, 3, 5);

    const SChannelLayout& c = displayChannels16;
    // Full red cut to the channel's width and moved into place; a loss of 3 and a shift of 11
    // would give 31 << 11, or 0xF800.
    const auto redPixel = static_cast<std::uint32_t>((255 >> c.redLoss) << c.redShift);
    for (int x = 4; x <= 6; ++x) EXPECT_EQ(frame.pixel(x, 6), redPixel) << x;
    EXPECT_EQ(frame.pixel(3, 6), 0u);  // the ends are the bitmap's
    EXPECT_EQ(frame.pixel(7, 6), 0u);
    EXPECT_EQ(std::memcmp(bitmapPalette, white, sizeof white), 0);
    EXPECT_EQ(bitmapColorTable16[2], whitePixel);
}

}  // namespace
