/*
 * Opens a proportional and a fixed face at 16 pixels and checks their extents, the drawn pixels
 * and the clipping. It needs the DejaVu fonts in one of the folders openFont searches. Without
 * them the opens return null and the test stops at once.
 */
#include "platform/font.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Fonts, FacesMeasureAndDrawWindows1252Text) {
    platform::FontFace* sans = platform::openFont("Arial", 16);
    platform::FontFace* mono = platform::openFont("Courier New", 16);
    ASSERT_NE(sans, nullptr);
    ASSERT_NE(mono, nullptr);
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0, wi = 0, hi = 0;
    ASSERT_TRUE(platform::measureText(mono, "iiii", wi, hi));
    ASSERT_TRUE(platform::measureText(mono, "WWWW", w1, h1));
    EXPECT_EQ(wi, w1);  // fixed pitch
    ASSERT_TRUE(platform::measureText(sans, "iiii", wi, hi));
    ASSERT_TRUE(platform::measureText(sans, "WWWW", w2, h2));
    EXPECT_LT(wi, w2);
    EXPECT_GE(h2, 16);
    EXPECT_LT(h2, 24);

    std::vector<std::uint8_t> bitmap(64 * 24, 0);
    ASSERT_TRUE(platform::renderText(sans, "\x80", bitmap.data(), 64, 24, 64));  // the euro sign
    int inked = 0, grey = 0;
    for (std::uint8_t v : bitmap) {
        inked += v == 255;
        grey += v != 0 && v != 255;
    }
    EXPECT_GT(inked, 10);
    EXPECT_EQ(grey, 0) << "one bit a pixel, no smoothing";
    // Cut at the bitmap's edge, never past it.
    std::vector<std::uint8_t> small(4 * 4 + 4, 0);
    ASSERT_TRUE(platform::renderText(sans, "WWWW", small.data(), 4, 4, 4));
    // The bitmap takes 16 bytes; the four after it are a guard that stays 0 unless drawing runs
    // past the last row.
    for (int i = 16; i < 20; ++i) EXPECT_EQ(small[i], 0);
    platform::closeFont(sans);
    platform::closeFont(mono);
    EXPECT_EQ(platform::openFont("Arial", 0), nullptr);
}

}  // namespace
