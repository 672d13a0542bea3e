/*
 * Checks the row and block routines by their output bytes, with guard bytes around many of the
 * buffers to catch writes outside the requested range. The expansion tests fill the pixel tables
 * directly or through setBitmapPalette, under a ScopedDrawState because those tables and the
 * display settings are globals. Short rows pin down exact values, and longer sweeps over length
 * and alignment reach the grouped loops and their leftovers.
 */
#include "engine/blit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "engine/testing/draw_state.h"

namespace {

TEST(Blits, Expand8to16PairsFollowTheDestinationAlignment) {
    ScopedDrawState state;
    // Entry i holds 0x100 + i, so the five pixels must read 0x101 to 0x105, and a swapped pair
    // would show.
    for (int i = 0; i < 256; ++i) bitmapColorTable16[i] = static_cast<std::uint16_t>(0x100 + i);
    const std::uint8_t source[5] = {1, 2, 3, 4, 5};
    alignas(16) std::uint8_t out[32];
    // Offset 2 takes the leading single pixel and leaves two pairs; offset 4 starts with the pairs
    // and ends on a single pixel.
    for (int offset : {2, 4}) {
        std::memset(out, 0xEE, sizeof out);
        expand8to16(out + offset, source, 5);
        for (int i = 0; i < 5; ++i) {
            std::uint16_t v;
            std::memcpy(&v, out + offset + i * 2, 2);
            EXPECT_EQ(v, 0x100 + source[i]) << offset;
        }
        EXPECT_EQ(out[offset + 10], 0xEE);  // nothing past the five pixels
        EXPECT_EQ(out[offset - 1], 0xEE);
    }
}

TEST(Blits, Expand8to32ThroughTheTable) {
    ScopedDrawState state;
    std::vector<std::uint8_t> palette(768);
    // The bytes wrap at 256, so entry 1 is 3, 4, 5 and entry 255 is 0xFD, 0xFE, 0xFF. The expected
    // pixels hold red in bits 16 to 23 and blue lowest.
    std::iota(palette.begin(), palette.end(), 0);
    setBitmapPalette(palette.data());
    const std::uint8_t source[3] = {0, 1, 255};
    std::uint32_t out[3];
    expand8to32(out, source, 3);
    EXPECT_EQ(out[0], 0x00000102u);
    EXPECT_EQ(out[1], 0x00030405u);
    EXPECT_EQ(out[2], (765u & 0xFF) << 16 | (766u & 0xFF) << 8 | (767u & 0xFF));
}

TEST(Blits, BothRowCopiesGiveTheSameBytesForEveryLengthAndAlignment) {
    std::vector<std::uint8_t> source(1200);
    // As 131 is odd, no value repeats within 256 bytes, so a block copied from the wrong place
    // nearby is noticed.
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 131 + 7);
    std::vector<std::uint8_t> a(1300), b(1300);
    // Steps of 3 go through all four remainders modulo 4, which exercises the leading byte loop.
    for (int offset = 0; offset < 33; offset += 3) {
        // Lengths go up one at a time to 70, then by 37 to get past the 256 bytes where the
        // read-ahead starts.
        for (int length = 0; length <= 1100; length += (length < 70 ? 1 : 37)) {
            std::fill(a.begin(), a.end(), 0x5A);
            std::fill(b.begin(), b.end(), 0x5A);
            copyRowFPU(a.data() + offset, source.data() + 1, length);
            copyRowMMX(b.data() + offset, source.data() + 1, length);
            ASSERT_EQ(a, b) << offset << " " << length;
            ASSERT_EQ(0, std::memcmp(a.data() + offset, source.data() + 1, length)) << offset << " " << length;
            ASSERT_EQ(a[offset + length], 0x5A);
        }
    }
}

TEST(Blits, SelectByDepth) {
    ScopedDrawState state;
    // The 24-bit case pins the fall-through to the 32-bit routine.
    const struct {
        int bits, mmx;
        BlitRoutine expected;
    } cases[] = {
        {8, 1, copyRowMMX}, {8, 0, copyRowFPU}, {16, 1, expand8to16}, {32, 0, expand8to32}, {24, 0, expand8to32}};
    for (const auto& c : cases) {
        bitsPerPixel = c.bits;
        mmxAvailable = c.mmx;
        EXPECT_EQ(selectBlitRoutine(), c.expected) << c.bits;
    }
}

TEST(Blocks, FillCopyAndStringCopy) {
    std::vector<std::uint8_t> out(64, 0);
    // The fill covers indexes 3 to 31, so both neighbours must stay 0.
    blockFill(out.data() + 3, 0xA7, 29);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(out[i], i >= 3 && i < 32 ? 0xA7 : 0) << i;
    EXPECT_EQ(fillPatterns[0x12], 0x1212121212121212ull);

    std::vector<std::uint8_t> source(64);
    std::iota(source.begin(), source.end(), 1);
    std::fill(out.begin(), out.end(), 0);
    blockCopy(out.data() + 1, source.data(), 40);
    EXPECT_EQ(0, std::memcmp(out.data() + 1, source.data(), 40));
    EXPECT_EQ(out[41], 0);

    char text[40];
    std::memset(text, 'x', sizeof text);
    stringCopy(text + 1, "a string longer than eight");
    EXPECT_STREQ(text + 1, "a string longer than eight");
    // The text has 26 characters and a terminator, filling indexes 1 to 27; 28 is the first byte
    // that must be untouched.
    EXPECT_EQ(text[28], 'x');
}

}  // namespace

namespace {

TEST(Blits, LongRowsMatchAPixelByPixelExpansion) {
    ScopedDrawState state;
    for (int i = 0; i < 256; ++i) {
        // The largest value is 255 * 251 + 3 = 64008, which fits 16 bits, so all entries differ.
        bitmapColorTable16[i] = static_cast<std::uint16_t>(i * 251 + 3);
        bitmapColorTable32[i] = 0x01000000u * static_cast<std::uint32_t>(i) + static_cast<std::uint32_t>(i * 977);
    }
    std::vector<std::uint8_t> source(80);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<std::uint8_t>(i * 29 + 11);
    alignas(16) std::uint8_t out[400];
    for (int offset : {0, 2, 4, 6}) {
        // Counts up to 70 leave each possible remainder after the groups of eight, and zero must
        // write nothing.
        for (int count = 0; count <= 70; ++count) {
            std::memset(out, 0xCC, sizeof out);
            expand8to16(out + offset, source.data() + 1, count);
            for (int i = 0; i < count; ++i) {
                std::uint16_t v;
                std::memcpy(&v, out + offset + i * 2, 2);
                ASSERT_EQ(v, bitmapColorTable16[source[1 + i]]) << offset << " " << count << " " << i;
            }
            ASSERT_EQ(out[offset + count * 2], 0xCC);
            std::memset(out, 0xCC, sizeof out);
            // Doubling the offset gives 0, 4, 8 and 12, keeping the 4-byte alignment that
            // expand8to32 needs.
            expand8to32(out + offset * 2, source.data() + 1, count);
            for (int i = 0; i < count; ++i) {
                std::uint32_t v;
                std::memcpy(&v, out + offset * 2 + i * 4, 4);
                ASSERT_EQ(v, bitmapColorTable32[source[1 + i]]) << count << " " << i;
            }
            ASSERT_EQ(out[offset * 2 + count * 4], 0xCC);
        }
    }
}

}  // namespace
