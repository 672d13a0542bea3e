/*
 * Checks both raster readers against small files whose pixel values encode their own coordinates,
 * so a wrong column, row or block shows up as a wrong number. Each file builder clears the data
 * folder first, and a test then opens the file by its game-style path. The tests cover wrapping,
 * rows outside the raster, the block cache, writing back and the fatal cases.
 */
#include "core/terrain/imagedb.h"

#include <gtest/gtest.h>

#include "core/terrain/testing/raster_files.h"
#include "support/testing/fatal_testing.h"

using namespace rastertesting;

namespace {

// A 32 x 8 image of 16-bit pixels in 4 x 4 blocks; pixel (x, y) holds x + 100 y where a block
// is stored. Block (1, 0) and every block of row 1 but (0, 1) are absent.
std::vector<std::uint8_t> packedFile(bool truncate = false) {
    // The folder is cleared while the bytes are being built, so the caller's writeBytes runs after
    // it and its file survives.
    clearDataFolder();
    const int bx = 8, by = 2;
    auto stored = [](int x, int y) { return !(x == 1 && y == 0) && !(y == 1 && x != 0); };
    std::vector<std::uint8_t> out;
    for (int v : {2, 2, bx, by, 32, 8, 2, 0}) put32(out, v);
    std::vector<std::uint8_t> blocks;
    std::vector<std::int32_t> offsets;
    std::vector<std::uint8_t> bitmap(bx * by / 8, 0);
    for (int y = 0; y < by; ++y) {
        // Offsets count from the start of the block data. Row 0 stores 7 blocks of 4 x 4 x 2 = 32
        // bytes, so row 1 starts at 224.
        offsets.push_back(static_cast<std::int32_t>(blocks.size()));
        for (int x = 0; x < bx; ++x) {
            if (!stored(x, y)) continue;
            const int bit = x + bx * y;
            bitmap[bit >> 3] |= 0x80 >> (bit & 7);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) put16(blocks, (x * 4 + c) + 100 * (y * 4 + r));
        }
    }
    for (std::int32_t o : offsets) put32(out, o);
    out.insert(out.end(), bitmap.begin(), bitmap.end());
    out.insert(out.end(), blocks.begin(), blocks.end());
    // Cuts into the last stored block: row 1 needs bytes 224 to 255, but 246 remain.
    if (truncate) out.resize(out.size() - 10);
    return out;
}

TEST(PackedImage, WrapsColumnsAndClampsRows) {
    writeBytes("data/alt.pck", packedFile());
    CPackedImageDatabase db(2);
    ASSERT_TRUE(db.open("data\\alt.pck"));
    SRawImage image;
    // Columns 30 to 1 cross the east edge, and rows -5 to 3 clamp to 0 to 3, so a 4 x 4 image is
    // expected.
    db.loadRegion(30, -5, 1, 3, image);
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 4);
    EXPECT_EQ(image.bytesPerPixel, 2);
    const int columns[] = {30, 31, 0, 1};
    for (int y = 0; y < 4; ++y)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(image.pixelAt(i, y), static_cast<unsigned>(columns[i] + 100 * y));
}

TEST(PackedImage, AbsentBlocksAreZeroWithoutAReadAndTheCacheServesRepeats) {
    writeBytes("data/alt.pck", packedFile());
    CPackedImageDatabase db(2);
    ASSERT_TRUE(db.open("data\\alt.pck"));
    SRawImage image;
    db.loadRegion(4, 0, 7, 7, image);  // block (1, 0) absent, (1, 1) absent
    EXPECT_EQ(db.blockReads(), 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(image.pixelAt(x, y), 0u);
    // The second load of the same block must come from the cache, which is why the count below is
    // 1 and not 2.
    db.loadRegion(0, 0, 3, 3, image);
    db.loadRegion(0, 0, 3, 3, image);
    EXPECT_EQ(db.blockReads(), 1);
    EXPECT_EQ(image.pixelAt(3, 3), 303u);
    db.loadRegion(0, 4, 3, 7, image);  // block (0, 1): stored, first of its row
    // Image row 1 is raster row 5, so the value is 2 + 100 * 5. A wrong row offset would give a
    // pixel from row 0's blocks.
    EXPECT_EQ(image.pixelAt(2, 1), 502u);
}

TEST(PackedImage, AFileShorterThanItsHeaderSaysDoesNotOpen) {
    writeBytes("data/alt.pck", packedFile(true));
    CPackedImageDatabase db(2);
    EXPECT_FALSE(db.open("data\\alt.pck"));
    EXPECT_EQ(db.width(), 0);
    SRawImage image;
    // After a refused open the width is 0, so a load must give an empty image and not touch the
    // block tables.
    db.loadRegion(0, 0, 3, 3, image);
    EXPECT_EQ(image.width, 0);
}

TEST(PackedImage, AMissingFileIsFatal) {
    // The catcher has to be in scope before the call that fails, so that the fatal error arrives
    // as an exception the test can expect.
    ScopedFatalCatcher catcher;
    CPackedImageDatabase db(2);
    EXPECT_THROW(db.open("data\\none.pck"), FatalError);
}

// A 6 x 4 one-byte raw file holding x + 10 y.
void writeRawFile() {
    clearDataFolder();
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) bytes.push_back(static_cast<std::uint8_t>(x + 10 * y));
    // The name differs in case and slash from the one the tests open, so these tests also depend
    // on the file lookup matching both.
    writeBytes("data/tiletype.img", bytes);
}

TEST(RawImageFile, WindowsWrapAndRowsOutsideReadZero) {
    writeRawFile();
    CRawImageFile raw;
    ASSERT_TRUE(raw.open("data\\tileType.img", 6, 4, 1));
    SRawImage image;
    // Rows -1 and 4 lie just outside the file. The raw reader keeps them as zero rows, so the
    // height is 6 and file row y appears at image row y + 1.
    raw.LoadRegion(4, -1, 1, 4, image);
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 6);
    const int columns[] = {4, 5, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(image.pixelAt(i, 0), 0u);
        EXPECT_EQ(image.pixelAt(i, 5), 0u);
        for (int y = 0; y < 4; ++y) EXPECT_EQ(image.pixelAt(i, y + 1), static_cast<unsigned>(columns[i] + 10 * y));
    }
}

TEST(RawImageFile, WriteAcrossTheEastEdgeReadsBack) {
    writeRawFile();
    CRawImageFile raw;
    ASSERT_TRUE(raw.open("data\\tileType.img", 6, 4, 1));
    SRawImage patch;
    patch.allocate(1, 3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) *patch.pixelAddress(x, y) = static_cast<std::uint8_t>(200 + x + 10 * y);
    // The patch covers file columns 5, 0 and 1, so it is written in two parts. Reading the same
    // window back checks both parts and that the file was reopened.
    raw.writeRegion(patch, 5, 1);
    SRawImage back;
    raw.LoadRegion(5, 1, 1, 2, back);
    ASSERT_EQ(back.width, 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(back.pixelAt(x, y), static_cast<unsigned>(200 + x + 10 * y));
    raw.LoadRegion(2, 1, 2, 1, back);
    EXPECT_EQ(back.pixelAt(0, 0), 12u);  // untouched
}

TEST(RawImageFile, MismatchedPixelSizeIsFatal) {
    ScopedFatalCatcher catcher;
    writeRawFile();
    CRawImageFile raw;
    ASSERT_TRUE(raw.open("data\\tileType.img", 6, 4, 1));
    SRawImage patch;
    patch.allocate(2, 1, 1);
    // The raster has one byte a pixel and the patch two, so the call must fail before a byte is
    // written.
    EXPECT_THROW(raw.writeRegion(patch, 0, 0), FatalError);
}

}  // namespace
