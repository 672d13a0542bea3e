/*
 * Checks pixel addressing on an image in memory, then loading from small files written into an
 * "art" folder. The loading tests share a fixture that makes a folder current before each test,
 * and they write their files before constructing the image, since the constructor loads at once.
 */
#include "core/radio/byteimage.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ByteImage, AddressesFollowThePitchAndStopAtTheEdges) {
    std::vector<std::uint8_t> bytes(4 * 8);
    // Five pixels wide in rows of eight bytes, so width and pitch cannot be confused: (4, 3) lies
    // at 3 * 8 + 4 = 28, while (7, 1) is inside the buffer but in the padding, hence null.
    SByteImage image{bytes.data(), 8, 5, 4};  // rows padded to 8 bytes
    EXPECT_EQ(byteImageAddress(&image, 0, 0), bytes.data());
    EXPECT_EQ(byteImageAddress(&image, 4, 3), bytes.data() + 3 * 8 + 4);
    const struct { int x, y; } outside[] = {{5, 0}, {0, 4}, {-1, 0}, {0, -1}, {7, 1}};
    for (const auto& p : outside) EXPECT_EQ(byteImageAddress(&image, p.x, p.y), nullptr) << p.x << "," << p.y;
    EXPECT_EQ(byteImageAddress(nullptr, 0, 0), nullptr);
}

// ---- raw images ----

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/testing/draw_state.h"
#include "platform/testing/temp_folder.h"

namespace {

void writeBytes(const char* path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The bytes run through seven values from `first`, so a byte read from the wrong offset usually
// shows. With 10, the last byte is 10 + 767 % 7 = 14.
std::string paletteOf(unsigned char first) {
    std::string palette(768, '\0');
    for (int i = 0; i < 768; ++i) palette[static_cast<std::size_t>(i)] = static_cast<char>(first + i % 7);
    return palette;
}

// Member order matters: here_ takes its path from folder_, and the constructor body creates "art"
// only after here_ exists.
class RawImageTest : public ::testing::Test {
protected:
    RawImageTest() { std::filesystem::create_directory("art"); }
    TempFolder folder_;
    ScopedCurrentFolder here_{folder_.path()};
    ScopedDrawState draw_;
};

}  // namespace

TEST_F(RawImageTest, PixelsComeWithThePaletteOfTheSameNameAndAct) {
    writeBytes("art/dial.raw", "\x01\x02\x03\x04\x05\x06");
    writeBytes("art/dial.ACT", paletteOf(10));
    SPaletteImage image("dial.raw", 3, 2);
    ASSERT_NE(image.bytes, nullptr);
    // Pixel (2, 1) is byte 1 * 3 + 2 = 5, the sixth one written.
    EXPECT_EQ(*image.pixelAt(2, 1), 6);
    EXPECT_EQ(byteImageAddress(&image, 1, 1), image.pixelAt(1, 1));  // usable as a mask
    EXPECT_EQ(image.palette[0], 10);
    EXPECT_EQ(image.palette[767], 10 + 767 % 7);
}

TEST_F(RawImageTest, ANameWithoutAPointTakesThePaletteFromTheImageItself) {
    std::string bytes = paletteOf(40);
    writeBytes("art/panel", bytes);
    // 16 x 48 is exactly the size of a palette, so the same 768 bytes serve as both pixels and
    // colours.
    SPaletteImage image("panel", 16, 48);  // 768 bytes
    ASSERT_NE(image.bytes, nullptr);
    EXPECT_EQ(image.palette[5], 40 + 5);
}

TEST_F(RawImageTest, DisplayColoursAreMadeOnlyAtSixteenBits) {
    writeBytes("art/tint.raw", std::string(4, '\0'));
    std::string palette(768, '\0');
    palette[0] = static_cast<char>(0xFF);  // entry 0 full red
    writeBytes("art/tint.ACT", palette);
    // load reads bitsPerPixel while it runs, so the depth has to be set before each image is
    // constructed.
    bitsPerPixel = 32;
    EXPECT_EQ(SPaletteImage("tint.raw", 2, 2).displayColors[0], 0);
    bitsPerPixel = 16;
    SPaletteImage sixteen("tint.raw", 2, 2);
    EXPECT_NE(sixteen.displayColors[0], 0);
    EXPECT_EQ(sixteen.displayColors[1], 0);
}

// Each case reaches a different refusal. The file has 6 bytes: 4 x 2 needs 8, and -3 x -2 would
// match its length if the signs were not tested. 65536 x 65536 is 2^32, which would wrap to 0 in
// 32 bits.
TEST_F(RawImageTest, NothingLoadsFromAMissingShortOrUnaddressableImage) {
    writeBytes("art/small.raw", std::string(6, '\x01'));
    const struct {
        const char* name;
        int width, height;
    } cases[] = {{"gone.raw", 3, 2}, {"small.raw", 4, 2}, {"small.raw", 0, 2},
                 {"small.raw", -3, -2}, {"small.raw", 65536, 65536}, {"", 3, 2}};
    for (const auto& c : cases) {
        SPaletteImage image(c.name, c.width, c.height);
        EXPECT_EQ(image.bytes, nullptr) << c.name << " " << c.width << "x" << c.height;
    }
}
