/*
 * Checks the BMP reader with small files built in memory, most of them one good file with a few
 * header bytes changed or its end cut off. The tests look at the converted pixels, at the message
 * thrown for each kind of refusal and at the bitmap being empty afterwards. decode and load report
 * a refusal as false, while readImage and loadFile let the message through.
 */
#include "ui/toolkit/uibitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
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
    // The last pixel, 0x80FF40, becomes 16, 31 and 8, as each 8-bit part loses its low 3 bits.
    const std::uint16_t expected[2][3] = {{0x7C00, 0x03E0, 0x001F}, {0x7FFF, 0x0000, (16 << 10) | (31 << 5) | 8}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(bitmap.pixelAt(x, y), expected[y][x]) << x << "," << y;
}

TEST(UIBitmapTest, AShortOrForeignFileCountsAsMissing) {
    const auto good = bmpfiles::bmp24({{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}});
    std::vector<std::vector<std::uint8_t>> bad;
    // Two pixels make a padded row of 8 bytes, so the whole file has 70 and this one 69.
    bad.emplace_back(good.begin(), good.end() - 1);  // one byte short of its last row
    bad.emplace_back(good.begin(), good.begin() + 54);
    auto eightBit = good;
    // Byte 28 is the low byte of the bits per pixel.
    eightBit[28] = 8;
    bad.push_back(eightBit);
    auto packed = good;
    // Byte 30 is the low byte of the compression field, where anything but 0 is refused.
    packed[30] = 1;
    bad.push_back(packed);
    auto notBmp = good;
    notBmp[0] = 'X';
    bad.push_back(notBmp);
    for (std::size_t i = 0; i < bad.size(); ++i) {
        GUIBitmap bitmap;
        EXPECT_FALSE(bitmap.decode(bad[i].data(), bad[i].size())) << "case " << i;
        EXPECT_TRUE(bitmap.isEmpty()) << "case " << i;
        EXPECT_FALSE(bitmap.hasPixels()) << "case " << i;
    }
}

TEST(UIBitmapTest, LoadsByItsWindowsNameThroughTheFileLookup) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    std::filesystem::create_directories(folder.path() + "/Icons");
    bmpfiles::writeFile(folder.path() + "/Icons/Fp-Ico05.bmp", bmpfiles::bmp24({{0x00FF00}}));
    GUIBitmap bitmap;
    // The name has a backslash and other letter cases than the file on disk, so it can be found
    // through the lookup but not by opening the name as it stands.
    EXPECT_TRUE(bitmap.load("ICONS\\fp-ico05.BMP")) << "any letter case";
    EXPECT_EQ(bitmap.pixelAt(0, 0), 0x03E0);
    // The bitmap still holds the green pixel here, so it has to be cleared by the failed load
    // itself.
    EXPECT_FALSE(bitmap.load("Icons\\Fp-Ico99.bmp"));
    EXPECT_TRUE(bitmap.isEmpty()) << "a failed load leaves nothing of the last one";
}

// What readImage throws for the bytes, "" when it reads them.
std::string bmpRefusal(const std::vector<std::uint8_t>& bytes, GUIBitmap& bitmap) {
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(bytes.data()), bytes.size(), "rb");
    std::string thrown;
    try {
        bitmap.readImage(file);
    } catch (const char* text) {
        thrown = text;
    }
    // readImage leaves the stream open whether it throws or not; closing it is up to the caller.
    std::fclose(file);
    return thrown;
}

// Writes the value lowest byte first, the order in which the reader puts it together; the four
// bytes must already exist.
void bmpPut32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(UIBitmapTest, ARefusedMapImageThrowsItsMessageAndLeavesTheBitmapEmpty) {
    const auto good = bmpfiles::bmp24({{0xFF0000, 0x00FF00, 0x0000FF}, {0x0000FF, 0xFFFFFF, 0x123456}});
    const std::string notBmp = "The map image file is not of the correct format.";
    struct SCase {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string message;
    };
    std::vector<SCase> cases;
    // Each case changes its own copy of the good file, so the changes do not add up.
    auto with = [&](const char* what, auto change, const std::string& message) {
        auto bytes = good;
        change(bytes);
        cases.push_back({what, bytes, message});
    };
    with("8 bits a pixel", [](auto& b) { b[28] = 8; }, "The map image is not in 24-bit format.");
    // Both fields are wrong here, and the expected message shows that compression is looked at
    // first.
    with("run-length compressed, 8 bits", [](auto& b) { b[28] = 8, b[30] = 1; },
         "The map image file is compressed.  Compression is not supported..");
    with("starts MB", [](auto& b) { b[0] = 'M', b[1] = 'B'; }, notBmp);
    with("one byte short of the last row", [](auto& b) { b.pop_back(); }, notBmp);
    with("header only", [](auto& b) { b.resize(54); }, notBmp);
    // The two letters can be read, but the 52 header bytes after them cannot.
    with("shorter than the header", [](auto& b) { b.resize(30); }, notBmp);
    with("a header too small", [](auto& b) { bmpPut32(b, 14, 12); }, notBmp);
    // An offset of 20 lies before 54, the end of the file header and the 40-byte header after it.
    with("pixels inside the header", [](auto& b) { bmpPut32(b, 10, 20); }, notBmp);
    with("pixels beyond the file", [](auto& b) { bmpPut32(b, 10, 5000); }, notBmp);
    with("no width", [](auto& b) { bmpPut32(b, 18, 0); }, notBmp);
    // Read as a signed number this is -2. A negative height is allowed and turns the row order, a
    // negative width is not.
    with("a negative width", [](auto& b) { bmpPut32(b, 18, 0xFFFFFFFEu); }, notBmp);
    // Without its sign this is 2147483648 rows, which fits the reader's 64-bit count and fails the
    // side limit.
    with("the most negative height", [](auto& b) { bmpPut32(b, 22, 0x80000000u); }, notBmp);
    // Each side is above 16384, so the file is refused before any picture memory is asked for.
    with("a picture too large to be real", [](auto& b) { bmpPut32(b, 18, 100000), bmpPut32(b, 22, 100000); }, notBmp);
    for (const SCase& c : cases) {
        GUIBitmap bitmap;
        // The bitmap starts with pixels of its own, otherwise the checks for emptiness would pass
        // without any clearing.
        ASSERT_TRUE(bitmap.createPixels1555(2, 2, true));
        EXPECT_EQ(bmpRefusal(c.bytes, bitmap), c.message) << c.what;
        EXPECT_TRUE(bitmap.isEmpty()) << c.what;
        EXPECT_FALSE(bitmap.hasPixels()) << c.what;
        EXPECT_EQ(bitmap.width, 0) << c.what;
    }
}

TEST(UIBitmapTest, RowsArePaddedToFourBytesAndThePixelOffsetIsHonoured) {
    // 3 pixels: 9 bytes and 3 of padding a row; a top-first file with 10 spare bytes after
    // a header that says so.
    auto bytes = bmpfiles::bmp24({{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0x808080}});
    ASSERT_EQ(bytes.size(), 54u + 2 * 12u);
    GUIBitmap plain;
    EXPECT_EQ(bmpRefusal(bytes, plain), "");
    EXPECT_EQ(plain.pixelAt(2, 1), (16 << 10) | (16 << 5) | 16);
    std::vector<std::uint8_t> shifted(bytes.begin(), bytes.begin() + 54);
    // The filler differs from the pixel data, so reading from byte 54 instead of 64 would give
    // other colours.
    shifted.insert(shifted.end(), 10, 0xEE);
    // Top row first: the file's rows in reverse order.
    shifted.insert(shifted.end(), bytes.begin() + 54 + 12, bytes.end());
    shifted.insert(shifted.end(), bytes.begin() + 54, bytes.begin() + 54 + 12);
    bmpPut32(shifted, 10, 64);
    // A negative height marks the top row as the first one. Together with the swapped rows it must
    // give the same picture as the plain file.
    bmpPut32(shifted, 22, static_cast<std::uint32_t>(-2));
    GUIBitmap moved;
    EXPECT_EQ(bmpRefusal(shifted, moved), "");
    ASSERT_EQ(moved.width, 3);
    ASSERT_EQ(moved.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(moved.pixelAt(x, y), plain.pixelAt(x, y)) << x << "," << y;
    // Three pixels of 2 bytes: the file's padding is not carried into the buffer.
    EXPECT_EQ(moved.rowBytes, 6u);
    EXPECT_EQ(moved.bounds, (SUIRect{0, 0, 2, 3}));
    EXPECT_TRUE(moved.ownsPixels);
}

TEST(UIBitmapTest, AMissingFileLeavesTheBitmapEmptyWithoutAnError) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    GUIBitmap bitmap;
    // The bitmap is filled first, so that the missing file is seen to clear it and not merely to
    // leave it alone.
    ASSERT_TRUE(bitmap.createPixels1555(2, 2, true));
    EXPECT_NO_THROW(bitmap.loadFile("Maps\\nothing.bmp"));
    EXPECT_TRUE(bitmap.isEmpty());
    auto eightBit = bmpfiles::bmp24({{0xFF0000}});
    eightBit[28] = 8;
    bmpfiles::writeFile(folder.path() + "/eight.bmp", eightBit);
    // The same file goes through both forms: loadFile lets the message out, load catches it and
    // returns false.
    EXPECT_THROW(bitmap.loadFile("eight.bmp"), const char*);
    EXPECT_FALSE(bitmap.load("eight.bmp")) << "the older form reports it as false";
}

}  // namespace
