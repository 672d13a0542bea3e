#include "ui/toolkit/uibitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/testing/temp_folder.h"
#include "ui/toolkit/testing/bmp_files.h"

namespace {

TEST(UIBitmapTest, ReadsA24BitBmpIntoFiveBitsPerColourTopRowFirst) {
    GUIBitmap bitmap;
    const auto bytes = bmpfiles::bmp24({{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0x80FF40}});
    ASSERT_TRUE(bitmap.decode(bytes.data(), bytes.size()));
    EXPECT_EQ(bitmap.format, kPixelFormat1555);
    EXPECT_EQ(bitmap.width, 3);
    EXPECT_EQ(bitmap.height, 2);
    const std::uint16_t expected[2][3] = {{0x7C00, 0x03E0, 0x001F}, {0x7FFF, 0x0000, (16 << 10) | (31 << 5) | 8}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(bitmap.pixelAt(x, y), expected[y][x]) << x << "," << y;
}

TEST(UIBitmapTest, AShortOrForeignFileCountsAsMissing) {
    const auto good = bmpfiles::bmp24({{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}});
    std::vector<std::vector<std::uint8_t>> bad;
    bad.emplace_back(good.begin(), good.end() - 1);  // one byte short of its last row
    bad.emplace_back(good.begin(), good.begin() + 54);
    auto eightBit = good;
    eightBit[28] = 8;
    bad.push_back(eightBit);
    auto packed = good;
    packed[30] = 1;
    bad.push_back(packed);
    auto notBmp = good;
    notBmp[0] = 'X';
    bad.push_back(notBmp);
    for (std::size_t i = 0; i < bad.size(); ++i) {
        GUIBitmap bitmap;
        EXPECT_FALSE(bitmap.decode(bad[i].data(), bad[i].size())) << "case " << i;
        EXPECT_TRUE(bitmap.isEmpty()) << "case " << i;
        EXPECT_TRUE(bitmap.pixels.empty()) << "case " << i;
    }
}

TEST(UIBitmapTest, LoadsByItsWindowsNameThroughTheFileLookup) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    std::filesystem::create_directories(folder.path() + "/Icons");
    bmpfiles::writeFile(folder.path() + "/Icons/Fp-Ico05.bmp", bmpfiles::bmp24({{0x00FF00}}));
    GUIBitmap bitmap;
    EXPECT_TRUE(bitmap.load("ICONS\\fp-ico05.BMP")) << "any letter case";
    EXPECT_EQ(bitmap.pixelAt(0, 0), 0x03E0);
    EXPECT_FALSE(bitmap.load("Icons\\Fp-Ico99.bmp"));
    EXPECT_TRUE(bitmap.isEmpty()) << "a failed load leaves nothing of the last one";
}

}  // namespace
