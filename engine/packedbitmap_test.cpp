/*
 * Checks packed bitmaps and bitmap sets from file bytes to drawn pixels, using tiny images whose
 * expected results are written out by hand. Two builders supply the file bytes: smallPbm spells
 * out a record literally, while packed sends rows through load and puts a header before the
 * result. The refusal tests patch single bytes of smallPbm at fixed offsets, so a change to its
 * layout moves what they damage. Drawing tests map a frame first, then draw and compare the pixels
 * that changed. The edge and mask test also installs its own CEngineWorld to receive the calls.
 */
#include "engine/packedbitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/blit.h"
#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"
#include "engine/engineworld.h"
#include "support/testing/scoped_seam.h"

namespace {

// Appends the low byte first whatever the host's byte order, so 24 becomes 18 00 00 00 in
// hexadecimal.
void appendLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A 5 x 2 bitmap: row 0 has one run of 3 at column 1, row 1 a run of 1 at column 0 and a
// run of 2 at column 3.
std::vector<std::uint8_t> smallPbm() {
    // A run is a 16-bit start column, a 16-bit pixel count, then the indices padded with zeros to
    // a multiple of four bytes. Row 0's three pixels take 4 + 4 = 8 bytes; row 1's two runs take 8
    // each, 16 together.
    std::vector<std::uint8_t> runs = {1, 0, 3, 0, 7, 8, 9, 0,   // row 0
                                      0, 0, 1, 0, 4, 0, 0, 0,   // row 1, first run
                                      3, 0, 2, 0, 5, 6, 0, 0};  // row 1, second run
    std::vector<std::uint8_t> out;
    // The ten words are magic, width, height, left, top, right, bottom and then the row table.
    // Right and bottom are the last column and row, 4 and 1. The table has height + 1 entries, and
    // its last, 24, is the total size of the runs. The words fill bytes 0 to 39, so run data
    // starts at byte 40 and row 1 at byte 48.
    for (std::uint32_t v : {kPbmMagic, 5u, 2u, 0u, 0u, 4u, 1u, 0u, 8u, 24u}) appendLe32(out, v);
    out.insert(out.end(), runs.begin(), runs.end());
    return out;
}

TEST(PackedBitmap, RunsGiveTheirPixelsAndGapsAreTransparent) {
    CPackedBitmap bitmap;
    const auto file = smallPbm();
    ASSERT_TRUE(bitmap.readPBM(file.data(), file.size()));
    EXPECT_EQ(bitmap.width, 5);
    EXPECT_EQ(bitmap.height, 2);
    const int expected[2][5] = {{-1, 7, 8, 9, -1}, {4, -1, -1, 5, 6}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(bitmap.getPixel(x, y), expected[y][x]) << x << "," << y;
    // Row 2 is just below the image, where the answer must be -1 as it is in a gap.
    EXPECT_EQ(bitmap.getPixel(0, 2), -1);
}

// One way to spoil the bytes of smallPbm. A value of 0 or more replaces the byte at offset; a
// negative one shortens the data to offset bytes.
struct Damage {
    const char* name;
    std::size_t offset;  // the byte changed, or the new length when value < 0
    int value;
};

// Starts from intact bytes for each case, so a refusal can only come from that one change. The
// bitmap must also stay empty, because callers rely on isEmpty after a failed read.
TEST(PackedBitmap, DamagedFilesAreRefusedBeforeAnythingIsAllocated) {
    // Offsets follow the header: width at 4, height at 8, left at 12, right at 20 and the row
    // table at 28, 32 and 36. Byte 10 is the height's third byte, so 0x7F there asks for over
    // eight million rows. Byte 56 is the start column of row 1's second run: 9 lies beyond the
    // width of 5, and 0 falls on the column the first run already holds.
    const Damage damages[] = {
        {"magic", 0, 0x41},
        {"zero width", 4, 0},
        {"height beyond the file", 10, 0x7F},
        {"left not 0", 12, 1},
        {"right not width - 1", 20, 9},
        {"table past the runs", 36, 200},
        {"row past the runs", 32, 30},
        {"first row not at 0", 28, 4},
        {"run past the width", 56, 9},
        {"overlapping runs", 56, 0},
        {"cut short", 50, -1},
    };
    for (const Damage& damage : damages) {
        auto file = smallPbm();
        if (damage.value < 0)
            file.resize(damage.offset);
        else
            file[damage.offset] = static_cast<std::uint8_t>(damage.value);
        // A fresh bitmap per case keeps one result from hiding another.
        CPackedBitmap bitmap;
        EXPECT_FALSE(bitmap.readPBM(file.data(), file.size())) << damage.name;
        EXPECT_TRUE(bitmap.isEmpty()) << damage.name;
    }
}

// The frame is filled with 1 first, so a gap shows as an untouched 1. At (6, 2) the image's
// columns 0 and 1 land on frame columns 6 and 7 and the other three fall outside. Row 0 therefore
// gives gap, 7 and row 1 gives 4, gap.
TEST(PackedBitmap, DrawsItsRunsAtEightBitsAndLeavesTheGaps) {
    ScopedDrawState state;
    MappedFrame frame(8, 4, 8);
    fillRect(0, 0, 7, 3, 1);
    CPackedBitmap bitmap;
    const auto file = smallPbm();
    ASSERT_TRUE(bitmap.readPBM(file.data(), file.size()));
    bitmap.draw(6, 2);  // runs beyond the frame's right edge are cut
    EXPECT_EQ(frame.pixel(6, 2), 1u);
    EXPECT_EQ(frame.pixel(7, 2), 7u);
    EXPECT_EQ(frame.pixel(6, 3), 4u);
    EXPECT_EQ(frame.pixel(7, 3), 1u);
}

TEST(PackedBitmap, LoadsFromTheArtFolderWithItsPalette) {
    std::filesystem::create_directories("art");
    const auto file = smallPbm();
    std::ofstream("art/pic.pbm", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    std::vector<char> act(768, 0);
    // The palette holds three bytes per index, so this sets the first component of index 7. At the
    // initial brightness of 1 it must reach scaledPalette[21] unchanged.
    act[3 * 7] = 100;
    std::ofstream("art/pic.ACT", std::ios::binary).write(act.data(), act.size());
    CPackedBitmap bitmap;
    bitmap.loadPBM("pic.pbm");
    EXPECT_STREQ(bitmap.name, "pic.pbm");
    EXPECT_EQ(bitmap.getPixel(1, 0), 7);
    ASSERT_NE(bitmap.scaledPalette, nullptr);
    EXPECT_EQ(bitmap.scaledPalette[21], 100);
    // A palette read for a single bitmap belongs to it, unlike that of a set's frames, which point
    // into the set.
    EXPECT_EQ(bitmap.flags & 1, 1u);
}

// A PBM record packed from rows of indices (0 transparent).
std::vector<std::uint8_t> packed(const std::vector<std::vector<std::uint8_t>>& rows) {
    CPackedBitmap b;
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    std::vector<std::uint8_t> pixels;
    for (const auto& r : rows) pixels.insert(pixels.end(), r.begin(), r.end());
    // Index 0 is left out as transparent, and the stride of 0 means the rows follow one another at
    // the image's width.
    b.load(pixels.data(), w, h, 0, 0);
    std::vector<std::uint8_t> out;
    for (std::uint32_t v : {kPbmMagic, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 0u, 0u,
                            static_cast<std::uint32_t>(w - 1), static_cast<std::uint32_t>(h - 1)})
        appendLe32(out, v);
    // The loop includes h because the table ends with the total size of the runs. Both the table
    // and the runs go out as load built them, which works only while the memory layout equals the
    // file layout.
    for (int r = 0; r <= h; ++r) appendLe32(out, b.rowOffset[r]);
    out.insert(out.end(), b.runData, b.runData + b.rowOffset[h]);
    return out;
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Packs the same pixels with three choices of transparent index and reads them all back. Row 1 is
// 5 5 0 0 7 0: leaving out 0 gives the runs 5 5 and 7, leaving out nothing gives one run of six,
// and leaving out 5 gives the single run 0 0 7 0. Row 0 is wholly transparent in the first case,
// so a row without runs is covered too.
TEST(PackedBitmap, PackingKeepsEveryPixelAndTheTransparentGaps) {
    const std::uint8_t pixels[3][6] = {{0, 0, 0, 0, 0, 0}, {5, 5, 0, 0, 7, 0}, {0, 1, 2, 3, 4, 9}};
    struct Case {
        int transparent;
        int runsInRow1;
    };
    for (const Case& c : {Case{0, 2}, Case{-1, 1}, Case{5, 1}}) {
        CPackedBitmap b;
        b.load(&pixels[0][0], 6, 3, c.transparent, 6);
        ASSERT_FALSE(b.isEmpty());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(b.getPixel(x, y), pixels[y][x] == c.transparent ? -1 : pixels[y][x])
                    << c.transparent << " " << x << "," << y;
        int runs = 0;
        // Steps from run to run by the 4-byte head plus the pixel count rounded up to four; a run
        // of six advances 4 + 8 = 12. Reading only the count's low byte is enough because rows
        // here are six pixels wide.
        for (std::uint32_t at = b.rowOffset[1]; at < b.rowOffset[2]; ++runs) at += 4 + ((b.runData[at + 2] + 3u) & ~3u);
        EXPECT_EQ(runs, c.runsInRow1) << c.transparent;
    }
}

// Unlike readPBM, which returns false, the file loaders stop with a fatal message. The text
// separates data that breaks the format from a file that ends too early, and the bitmap or set
// must be left empty either way.
TEST(PackedBitmap, FileErrorsAreFatalWithTheirMessages) {
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    std::filesystem::create_directories("art");
    auto good = smallPbm();
    auto wideRight = good;
    wideRight[20] = 9;
    auto runPastWidth = good;
    runPastWidth[56] = 9;
    auto runPastRow = good;
    runPastRow[34] = 2;  // row 1 starts two bytes into row 0's run
    auto cut = good;
    // Forty bytes hold the whole header and row table but no run data, so the failure is a short
    // read and not a format error.
    cut.resize(40);
    struct Case {
        const char* file;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"right.pbm", wideRight, "Corrupt data detected reading PBM."},
        {"past.pbm", runPastWidth, "Corrupt data detected reading PBM."},
        {"row.pbm", runPastRow, "Corrupt data detected reading PBM."},
        {"cut.pbm", cut, "IO error reading PBM (possibly corrupt file)."},
    };
    for (const Case& c : cases) {
        writeFile(std::string("art/") + c.file, c.bytes);
        CPackedBitmap b;
        EXPECT_FATAL(b.loadPBM(c.file), c.message);
        EXPECT_TRUE(b.isEmpty()) << c.file;
    }
    CPackedBitmap b;
    EXPECT_FATAL(b.loadPBM("none.pbm"), "Unable to open PBM file none.pbm");
    CPackedBitmapSet set;
    EXPECT_FATAL(set.load("none.pbg", 1, 1), "Unable to open PBG file none.pbg");
    std::vector<std::uint8_t> pbg;
    appendLe32(pbg, kPbgMagic);
    // The count must be checked against the file's size; the set must still report no frames
    // afterwards.
    appendLe32(pbg, 1000000);  // far more frames than the file holds
    pbg.insert(pbg.end(), good.begin(), good.end());
    writeFile("art/many.pbg", pbg);
    EXPECT_FATAL(set.load("many.pbg", 1, 1), "Corrupt data detected reading PBG.");
    EXPECT_EQ(set.count, 0);
}

// Six frames filled with the indices 1 to 6 are loaded with a step of 2, which keeps frames 1, 3
// and 5. Kept frame i therefore starts with index 2 * i + 1.
TEST(PackedBitmapSet, AStepKeepsTheFirstOfEachGroupAndTheSetsPalette) {
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    std::filesystem::create_directories("art");
    std::vector<std::uint8_t> pbg;
    appendLe32(pbg, kPbgMagic);
    appendLe32(pbg, 6);
    for (std::uint8_t i = 1; i <= 6; ++i) {
        const auto frame = packed({std::vector<std::uint8_t>(i == 5 ? 3 : 2, i), {i, 0}});
        pbg.insert(pbg.end(), frame.begin(), frame.end());
    }
    writeFile("art/strip.pbg", pbg);
    std::vector<std::uint8_t> act(768, 200);
    writeFile("art/strip.ACT", act);
    CPackedBitmapSet set;
    set.load("strip.pbg", 1, 2);
    ASSERT_EQ(set.count, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(set.frames[i].getPixel(0, 0), 2 * i + 1) << i;
        // Compares addresses, not contents: the frames share the set's own array, so they must not
        // free it or be used after the set is gone.
        EXPECT_EQ(set.frames[i].scaledPalette, set.scaledPalette) << i;
        EXPECT_STREQ(set.frames[i].name, "strip.pbg");
    }
    // A common size is given only when the kept frames agree, and 0 says they differ. The heights
    // are all 2, so that one is kept.
    EXPECT_EQ(set.commonWidth, 0);  // frame 5 is wider
    EXPECT_EQ(set.commonHeight, 2);
    EXPECT_EQ(set.scaledPalette[0], 200);
    // One call on the set must show through its frames, since they read the shared palette: 200 *
    // 0.5 = 100. Their own brightness field has to follow as well.
    set.setBrightness(0.5f);
    EXPECT_EQ(set.frames[1].scaledPalette[767], 100);
    EXPECT_EQ(set.frames[1].brightness, 0.5f);
    std::uint8_t out[768];
    set.frames[2].getPalette(out);
    EXPECT_EQ(out[5], 100);
}

// Fills the two palettes with different values, so that a recomputation can be told from none: 7
// could not come from scaling 201 by 1.
TEST(PackedBitmap, BrightnessScalesOwnedPalettesOnlyWhenItChanges) {
    CPackedBitmap b;
    b.palette = new std::uint8_t[768];
    b.scaledPalette = new std::uint8_t[768];
    // Hands the two arrays to the bitmap, which frees them as their owner.
    b.flags = 1;
    std::memset(b.palette, 201, 768);
    std::memset(b.scaledPalette, 7, 768);
    b.setBrightness(1.0f);  // unchanged: nothing is recomputed
    EXPECT_EQ(b.scaledPalette[0], 7);
    b.setBrightness(0.5f);
    // 201 * 0.5 is 100.5, and the fraction is dropped.
    EXPECT_EQ(b.scaledPalette[0], 100);
    // Scaling starts from the original palette, not the last result: 201 * 2 = 402 is held at 255,
    // whereas doubling the darkened 100 would give 200.
    b.setBrightness(2.0f);  // held at the top rather than wrapped
    EXPECT_EQ(b.scaledPalette[767], 255);
}

// A 4 x 3 bitmap of index 9 everywhere but (1, 1).
CPackedBitmap& blockBitmap() {
    // Static because a CPackedBitmap cannot be copied out. Tests share the object, but each call
    // loads the pixels again.
    static CPackedBitmap b;
    const std::uint8_t pixels[12] = {9, 9, 9, 9, 9, 0, 9, 9, 9, 9, 9, 9};
    b.load(pixels, 4, 3, 0, 0);
    return b;
}

// The plain region draw leaves out the clip window's border columns and rows, while the inclusive
// one draws on them. The lists run row by row from the top, the order in which lit gives its
// pixels.
TEST(PackedBitmap, RegionsAreCutToTheClipWindowsInterior) {
    ScopedDrawState state;
    MappedFrame frame(10, 8, 8);
    setClipWindow(2, 1, 8, 6);  // interior: columns 3..7, rows 2..5
    const CPackedBitmap& b = blockBitmap();
    struct Case {
        const char* what;
        int x, y;
        bool inclusive;
        std::vector<std::pair<int, int>> lit;
    };
    // In the first case the bitmap covers columns 1 to 4 and rows 4 to 6, of which columns 3 and 4
    // and rows 4 and 5 are interior. In the second it covers rows 5 to 7; column 2 and row 6 now
    // count, but (2, 6) stays dark because it is the bitmap's gap.
    const Case cases[] = {
        {"across the left edge", 1, 4, false, {{3, 4}, {4, 4}, {3, 5}, {4, 5}}},
        {"inclusive takes the edge", 1, 5, true, {{2, 5}, {3, 5}, {4, 5}, {3, 6}, {4, 6}}},
        {"across the right and top", 6, 0, false, {{6, 2}, {7, 2}}},
        {"wholly outside", 9, 0, false, {}},
    };
    for (const Case& c : cases) {
        std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
        if (c.inclusive)
            b.drawRegionInclusive(c.x, c.y, 0, 0, 3, 2);
        else
            b.drawRegion(c.x, c.y, 0, 0, 3, 2);
        EXPECT_EQ(frame.lit(), c.lit) << c.what;
    }
    std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
    // The rectangle's right and bottom are included: columns 4 to 5 of row 2 make two pixels.
    b.drawInRect(3, 2, 4, 2, 5, 2);  // a rectangle cutting the bitmap: two pixels of its top row
    EXPECT_EQ(frame.lit(), (std::vector<std::pair<int, int>>{{4, 2}, {5, 2}}));
    std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
    b.drawInRect(3, 2, 0, 0, 2, 7);  // beside it
    EXPECT_TRUE(frame.lit().empty());
}

// At (-2, -1) the bitmap's columns 2 and 3 and rows 1 and 2 fall on the frame's top-left four
// pixels. The clip window has no interior, so a draw that obeyed it would light nothing. White
// makes index 9 visible at 16 and 32 bits as well.
TEST(PackedBitmap, DrawIsUnclippedButStaysInTheFrame) {
    ScopedDrawState state;
    const std::vector<std::uint8_t> white(768, 255);
    setBitmapPalette(white.data());  // the bitmap has none of its own and keeps the current one
    for (int bits : {8, 16, 32}) {
        MappedFrame frame(3, 2, bits, 4);  // padding after each row shows any spill
        setClipWindow(1, 1, 1, 1);
        blockBitmap().draw(-2, -1);
        EXPECT_EQ(frame.lit(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}})) << bits;
        // A row takes 3 * bits / 8 bytes of pixels plus 4 of padding, which is 7, 10 or 16 bytes.
        // A write past column 2 would land in that padding.
        for (std::size_t row = 0; row < 2; ++row)
            for (int pad = 0; pad < 4; ++pad)
                EXPECT_EQ(frame.bytes()[row * (3 * bits / 8 + 4) + 3 * bits / 8 + pad], 0) << bits;
    }
}

// A large bitmap at 32 bits keeps its pixels' colours from one draw to the next; each draw
// still shows them in the colour table of its own time, and a region its own pixels.
TEST(PackedBitmap, LargeBitmapsDrawnAgainFollowTheColourTable) {
    ScopedDrawState state;
    constexpr int kSide = 160;
    std::vector<std::uint8_t> pixels(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) pixels[y * kSide + x] = static_cast<std::uint8_t>((x + 3 * y) % 7 + 1);
    pixels[5 * kSide + 9] = 0;  // a gap in the runs
    CPackedBitmap bitmap;
    bitmap.load(pixels.data(), kSide, kSide, 0, 0);
    MappedFrame frame(kSide + 4, kSide + 4, 32);
    std::vector<std::uint8_t> palette(768);
    std::uint32_t table[256];
    // The top byte of a 32-bit pixel carries no colour here, so comparisons mask it off.
    const auto colourOf = [&](int index) { return table[index] & 0xFFFFFFu; };
    // Checks the whole frame, so spilled pixels fail as well as wrong ones. Bitmap pixel (left,
    // top) is expected at frame position (at, at); the gap and everything outside the region must
    // still be 0.
    const auto expectDrawn = [&](int left, int top, int right, int bottom, int at, const char* what) {
        for (int y = 0; y < kSide + 4; ++y)
            for (int x = 0; x < kSide + 4; ++x) {
                const int sx = x - at + left, sy = y - at + top;
                const bool inside = sx >= left && sx <= right && sy >= top && sy <= bottom;
                const int index = inside ? pixels[sy * kSide + sx] : 0;
                ASSERT_EQ(frame.pixel(x, y) & 0xFFFFFFu, index ? colourOf(index) : 0u) << what << " " << x << "," << y;
            }
    };
    // Each round changes the palette and so the colour table, which makes colours kept from the
    // round before wrong. The region is then drawn with the table unchanged, so it can use kept
    // colours from the middle of the runs.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 768; ++i) palette[i] = static_cast<std::uint8_t>(i * (round + 3) + 40 * round);
        setBitmapPalette(palette.data());
        // Copied after setBitmapPalette, which fills the table; earlier it would hold the previous
        // round's colours.
        std::memcpy(table, bitmapColorTable32, sizeof table);
        std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
        bitmap.draw(2, 2);
        expectDrawn(0, 0, kSide - 1, kSide - 1, 2, "whole");
        std::fill(frame.bytes().begin(), frame.bytes().end(), 0);
        setClipWindow(0, 0, kSide + 3, kSide + 3);
        // Starts at bitmap column 7 and row 4, inside the runs, so an error in the offset to the
        // kept colours would show shifted pixels.
        bitmap.drawRegionInclusive(3, 3, 7, 4, 100, 120);
        expectDrawn(7, 4, 100, 120, 3, "region");
    }
}

// The right and bottom bounds are excluded: columns 1 to 3 and rows 0 to 2 give a 2 x 2 image. Its
// (0, 1) comes from the source's gap at (1, 1).
TEST(PackedBitmap, ExtractedRegionsAreOpaqueCopies) {
    const CPackedBitmap& source = blockBitmap();
    CPackedBitmap part;
    part.extractRegion(source, 1, 0, 3, 2);
    ASSERT_EQ(part.width, 2);
    ASSERT_EQ(part.height, 2);
    EXPECT_EQ(part.getPixel(0, 1), 0);  // the source's gap becomes index 0
    EXPECT_EQ(part.getPixel(1, 1), 9);
    // With gaps filled, a row is one run: 4 bytes of head and 2 pixels padded to 4.
    EXPECT_EQ(part.rowOffset[1], 8u);
}

std::vector<std::vector<int>> edgesDrawn;
void recordEdge(int x0, int y0, int x1, int y1, int c0, int c1, int flag) {
    edgesDrawn.push_back({x0, y0, x1, y1, c0, c1, flag});
}
const std::uint8_t maskBytes[2][4] = {{0, 1, 0, 0}, {0, 0, 0, 0}};
// Gives the address of one mask byte, or null outside the 4 x 2 mask, so a caller must test the
// pointer before reading it.
const std::uint8_t* maskAt(const void* mask, int x, int y) {
    return x >= 0 && x < 4 && y >= 0 && y < 2 ? &static_cast<const std::uint8_t(*)[4]>(mask)[y][x] : nullptr;
}

TEST(PackedBitmap, EdgesAndMasksGoThroughTheServicesAbove) {
    ScopedDrawState state;
    struct EdgesAndMasks : CEngineWorld {
        void drawAntialiasedEdge(int x0, int y0, int x1, int y1, int c0, int c1, int flag) override {
            recordEdge(x0, y0, x1, y1, c0, c1, flag);
        }
        const std::uint8_t* byteImageAddress(const void* mask, int x, int y) override { return maskAt(mask, x, y); }
    } above;
    // The optional lets the test take its world out before the final check. The world is declared
    // first, so it outlives the seam even when an assertion leaves early.
    std::optional<ScopedSeam<CEngineWorld>> seam(std::in_place, setEngineWorld, &above);
    edgesDrawn.clear();
    // An edge is four 16-bit values, x0, y0, x1 and y1. The last packs two things: its top bit is
    // the flag and its low 15 bits are a signed y, so 0x7FFF reads as -1.
    const std::int16_t edges[] = {0, 0, 3, static_cast<std::int16_t>(0x8000 | 0x7FFF)};  // y1 = -1, flag set
    blockBitmap().drawEdgeList(edges, 1, 10, 20);
    ASSERT_EQ(edgesDrawn.size(), 1u);
    // The ends are moved by (10, 20), giving (10, 20) and (13, 19). The 9 matches the bitmap's
    // index at (0, 0), and the -1 matches (3, -1), which lies above the image.
    EXPECT_EQ(edgesDrawn[0], (std::vector<int>{10, 20, 13, 19, 9, -1, 1}));
    MappedFrame frame(6, 4, 8);
    // The border is excluded from drawing, so a window one pixel outside the frame opens all of
    // it.
    setClipWindow(-1, -1, 6, 4);
    // The extents 3 and 1 are the last column and row offsets, so four columns and two rows are
    // drawn and the bitmap's third row is not. A nonzero mask byte holds its pixel back.
    blockBitmap().drawMasked(1, 1, 0, 0, maskBytes, 3, 1, 0);
    seam.reset();
    // Masked at (1, 0) of the placement; (1, 1) of the bitmap is a gap.
    EXPECT_EQ(frame.lit(), (std::vector<std::pair<int, int>>{{1, 1}, {3, 1}, {4, 1}, {1, 2}, {3, 2}, {4, 2}}));
}

// Shrinks the width from 4 to 2 and doubles the height from 2 to 4. Target column 1 takes source
// column 1 * 4 / 2 = 2, and target rows 2 and 3 both take source row 1, giving 5 and 7.
TEST(PackedBitmap, ScaledLoadsTakeTheNearestSourcePixelAndTheNamedPalette) {
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    std::filesystem::create_directories("art");
    std::vector<std::uint8_t> source(4 * 2);
    for (int i = 0; i < 8; ++i) source[i] = static_cast<std::uint8_t>(i + 1);
    writeFile("art/map.raw", source);
    writeFile("art/maps.act", std::vector<std::uint8_t>(768, 33));
    CPackedBitmap b;
    b.loadScaled("map.raw", 4, 2, 2, 4, -1, "maps.act");
    ASSERT_EQ(b.width, 2);
    ASSERT_EQ(b.height, 4);
    const int expected[4][2] = {{1, 3}, {1, 3}, {5, 7}, {5, 7}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(b.getPixel(x, y), expected[y][x]) << x << "," << y;
    EXPECT_STREQ(b.paletteName, "maps.act");
    ASSERT_NE(b.scaledPalette, nullptr);
    EXPECT_EQ(b.scaledPalette[100], 33);
    EXPECT_FATAL(b.loadScaled("gone.raw", 4, 2, 2, 2, -1, nullptr), "Unable to open bitmap file (gone.raw).");
    // The file holds 8 bytes, but a 4 x 4 source needs 16, so it opens and then fails on reading.
    EXPECT_FATAL(b.loadScaled("map.raw", 4, 4, 2, 2, -1, nullptr), "Unable to read bitmap file (map.raw).");
}

}  // namespace
