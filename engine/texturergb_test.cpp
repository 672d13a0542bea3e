/*
 * Checks textures and the windowed TGA reader on small files that each test builds as strings and
 * writes to a temporary folder. Most images carry their own position as pixel value, so a pixel
 * that is flipped, shifted or swapped between channels shows up as a wrong number. Expected places
 * are worked out from the TGA descriptor bits, apart from the loaders. Failures are checked by
 * their fatal message, or by the 0 that the windowed reader's open returns.
 */
#include "engine/texturergb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {

// Sizes are stored low byte first: 300 becomes 44, 1. The bytes left at 0 declare no
// identification field and no colour map, so pixel data follows directly after the 18 bytes.
std::string tgaHeader(int type, int width, int height, int bits, int descriptor) {
    std::string h(18, '\0');
    h[2] = static_cast<char>(type);
    h[12] = static_cast<char>(width & 255);
    h[13] = static_cast<char>(width >> 8);
    h[14] = static_cast<char>(height & 255);
    h[15] = static_cast<char>(height >> 8);
    h[16] = static_cast<char>(bits);
    h[17] = static_cast<char>(descriptor);
    return h;
}

// A 24-bit TGA whose file pixel i has blue i, green i / 256, red 7, in file order.
std::string numberedTga(int width, int height, int descriptor) {
    // TGA stores blue, green, red, so in ARGB form pixel i reads 0x070000 + i. The number has two
    // bytes, which holds for images of up to 65,536 pixels; the largest here has 37 * 29 = 1,073.
    std::string file = tgaHeader(2, width, height, 24, descriptor);
    for (int i = 0; i < width * height; ++i) {
        file += static_cast<char>(i & 255);
        file += static_cast<char>(i >> 8);
        file += static_cast<char>(7);
    }
    return file;
}

// Where file pixel (column c, row r) lands in the image for each descriptor.
void imagePlace(int descriptor, int width, int height, int c, int r, int& x, int& y) {
    // Bit 0x10 means columns run right to left, and bit 0x20 means rows run top to bottom. With
    // descriptor 0 in a 3x2 image, the first file pixel lands at (0, 1), the bottom left.
    x = (descriptor & 0x10) ? width - 1 - c : c;
    y = (descriptor & 0x20) ? r : height - 1 - r;
}

// Gives each test its own folder as the current one, so plain file names work. The folder must be
// declared before the member built from its path: members are constructed in order and destroyed
// in reverse.
class TextureRGBTest : public ::testing::Test {
protected:
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
};

TEST_F(TextureRGBTest, LoadTGAPlacesPixelsInTheDescriptorsOrder) {
    for (int descriptor : {0x00, 0x10, 0x20, 0x30}) {
        folder.write("t.tga", numberedTga(3, 2, descriptor));
        CTextureRGB t;
        t.loadTGA("t.tga");
        ASSERT_EQ(t.width, 3);
        ASSERT_EQ(t.height, 2);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                int x, y;
                imagePlace(descriptor, 3, 2, c, r, x, y);
                // 24-bit files give alpha 0.
                EXPECT_EQ(t.pixels32[y * 3 + x], 0x00070000u | (r * 3 + c)) << descriptor << " " << c << "," << r;
            }
    }
}

TEST_F(TextureRGBTest, WrittenTGAReadsBackWithAlphaOnlyAt32Bits) {
    CTextureRGB t;
    t.allocate(2, 2);
    // The multiplier gives red, green and blue different values, so swapped channels would be
    // noticed: pixel 3 is 0x80030609.
    for (int i = 0; i < 4; ++i) t.pixels32[i] = 0x80000000u | static_cast<std::uint32_t>(i * 0x010203);
    t.writeTGA("out32.tga", 32);
    t.writeTGA("out24.tga", 24);
    t.writeOpacity("out.opa");
    // The opacity file is bare alpha, one byte a pixel and no header: four pixels give four bytes.
    EXPECT_EQ(folder.read("out.opa"), std::string(4, '\x80'));
    const std::string header = folder.read("out32.tga").substr(0, 18);
    // Descriptor 0x20 says the rows are written top first, the order they have in memory.
    EXPECT_EQ(header, tgaHeader(2, 2, 2, 32, 0x20));
    CTextureRGB back;
    back.loadTGA("out32.tga");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back.pixels32[i], t.pixels32[i]) << i;
    // Loading into a texture that already holds an image replaces it; the alpha of 0x80 from the
    // first load must not survive.
    back.loadTGA("out24.tga");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back.pixels32[i], t.pixels32[i] & 0xFFFFFFu) << i;
}

TEST_F(TextureRGBTest, LoadTGAFailuresAreFatalWithTheirMessage) {
    folder.write("rle.tga", tgaHeader(10, 1, 1, 24, 0) + "abc");
    folder.write("b16.tga", tgaHeader(2, 1, 1, 16, 0) + "ab");
    folder.write("short.tga", "0123");
    // 60000 * 60000 * 4 is 14,400,000,000 bytes, more than 32 bits can count, while the file holds
    // four bytes of pixels.
    folder.write("huge.tga", tgaHeader(2, 60000, 60000, 32, 0) + "abcd");
    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case& c :
         {Case{"none.tga", "Can't open file none.tga\n"}, Case{"short.tga", "Could not read TGA header"},
          Case{"rle.tga", "Sorry, only uncompressed true color images can be loaded"},
          Case{"b16.tga", "Sorry, must be 24 or 32 bits per pixel"},
          Case{"huge.tga", "error reading TGA file huge.tga"}}) {
        CTextureRGB t;
        EXPECT_FATAL(t.loadTGA(c.file), c.message);
        // A failed load must leave no buffer behind, whichever step it fails at.
        EXPECT_EQ(t.pixels32, nullptr) << c.file;
    }
}

TEST_F(TextureRGBTest, ResizeTakesTheCentrePixelOfEachBlock) {
    CTextureRGB t;
    t.allocate(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) t.pixels32[y * 256 + x] = static_cast<std::uint32_t>(y << 8 | x);
    // Each output pixel stands for a 4x4 block and takes the pixel at offset 2 in both directions,
    // with no averaging: output (1, 0) is source (6, 2), value 0x0206.
    t.resize(64, 64);
    ASSERT_EQ(t.width, 64);
    ASSERT_EQ(t.stride, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(t.pixels32[y * 64 + x], static_cast<std::uint32_t>((4 * y + 2) << 8 | (4 * x + 2)))
                << x << "," << y;
}

TEST_F(TextureRGBTest, FormatRoundTripsKeepTheChannelsThe565FormHolds) {
    CTextureRGB t;
    t.allocate(2, 1);
    t.pixels32[0] = 0x12FFFFFFu;
    t.pixels32[1] = 0x00876543u;
    t.setFormat(1);
    EXPECT_EQ(t.pixels32, nullptr);
    EXPECT_EQ(t.pixels16[0], 0xFFFF);
    t.setFormat(2);
    // The bits that 565 drops come back as zeros, and alpha, which it can't hold, comes back as
    // 255. In the second pixel 0x87 is 135, and 135 / 8 * 8 = 128 = 0x80; green keeps six bits, so
    // 0x65 becomes 0x64.
    EXPECT_EQ(t.pixels32[0], 0xFFF8FCF8u);
    EXPECT_EQ(t.pixels32[1], 0xFF806440u);
    CTextureRGB empty;
    // A texture without pixels can still change its format, which sets up the two unsupported
    // cases that follow.
    empty.setFormat(0);
    EXPECT_EQ(empty.format, 0);
    EXPECT_FATAL(empty.expandIndexed(1), "Converting from indexed to 565 is unsupported at this time.");
    empty.format = 7;
    EXPECT_FATAL(empty.allocate(1, 1), "Unsupported CTextureRGB pixel format.");
}

TEST_F(TextureRGBTest, LoadRawReadsPaletteIndicesAndOpacityIntoEachFormat) {
    std::string palette(768, '\0');
    // The palette holds 256 red, green, blue triples, so bytes 3 to 5 are entry 1, the one every
    // index in the raw file selects.
    palette[3] = 10;
    palette[4] = 20;
    palette[5] = 30;
    // A raw file has no header, so its size comes from its length: 65,536 bytes make 256x256. The
    // palette and opacity files are found under the same name with another extension.
    folder.write("art/t.raw", std::string(65536, '\1'));
    folder.write("art/t.act", palette);
    folder.write("art/t.opa", std::string(65536, '\x40'));
    CTextureRGB indexed;
    indexed.format = 0;
    indexed.loadRaw("art\\t.raw", 2);
    EXPECT_EQ(indexed.width, 256);
    EXPECT_EQ(indexed.border, 2);
    EXPECT_EQ(indexed.indices[65535], 1);
    EXPECT_EQ(indexed.opacity[0], 0x40);
    CTextureRGB argb;
    argb.loadRaw("art\\t.raw", 0);
    // Opacity 0x40 becomes the alpha above the palette colour 10, 20, 30, which is 0A141E in hex.
    EXPECT_EQ(argb.pixels32[100], 0x400A141Eu);
    EXPECT_EQ(argb.indices, nullptr);
    CTextureRGB rgb565;
    rgb565.format = 1;
    rgb565.loadRaw("art\\t.raw", 0);
    EXPECT_EQ(rgb565.pixels16[0], (10 / 8) << 11 | (20 / 4) << 5 | (30 / 8));

    // 4,194,304 is 2048 * 2048, so a square image alone is not enough: this length is refused. The
    // 1,024 bytes of the other file get past the length check and fail on the missing palette.
    folder.write("art/big.raw", std::string(4194304, '\0'));
    folder.write("art/big.act", palette);
    folder.write("art/lone.raw", std::string(1024, '\0'));
    CTextureRGB t;
    EXPECT_FATAL(t.loadRaw("art\\big.raw", 0), "load - Bad texture length : art\\big.raw,4194304");
    EXPECT_FATAL(t.loadRaw("art\\lone.raw", 0), "Can't open act file art\\lone.act");
}

TEST_F(TextureRGBTest, AssignCopiesDeeplyAndFromItselfChangesNothing) {
    CTextureRGB a;
    a.allocate(4, 4);
    a.pixels32[5] = 99;
    // Assigning a texture to itself must keep the very same buffer, since freeing it first would
    // destroy the source.
    std::uint32_t* before = a.pixels32;
    a.assign(a);
    EXPECT_EQ(a.pixels32, before);
    EXPECT_EQ(a.pixels32[5], 99u);
    CTextureRGB b;
    b.assign(a);
    EXPECT_NE(b.pixels32, a.pixels32);
    EXPECT_EQ(b.pixels32[5], 99u);
    // After detach the caller owns the array and must delete it; release no longer touches it.
    std::uint32_t* kept = static_cast<std::uint32_t*>(b.detach(2));
    b.release();
    EXPECT_EQ(kept[5], 99u);  // detached buffers outlive the texture
    delete[] kept;
}

TEST_F(TextureRGBTest, BordersComeFromTheNeighboursEdges) {
    // 4x4 interiors with a border of 1: 6x6 buffers; neighbour pixels hold their interior position.
    CTextureRGB tile, n;
    for (CTextureRGB* t : {&tile, &n}) {
        t->allocate(6, 6);
        t->border = 1;
    }
    // Positions given to pixelAddress count from the interior, so (0, 0) is buffer pixel (1, 1). A
    // value of 0x304 means row 3, column 3; the added 1 keeps the first pixel apart from 0.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) *static_cast<std::uint32_t*>(n.pixelAddress(x, y)) = 0x100u * y + x + 1;
    tile.fillTopBorder(n);
    tile.fillBottomBorder(n);
    tile.fillLeftBorder(n);
    tile.fillRightBorder(n);
    auto at = [&](int x, int y) { return tile.pixels32[y * 6 + x]; };
    EXPECT_EQ(at(1, 0), 0x301u);  // the neighbour's last interior row
    EXPECT_EQ(at(4, 0), 0x304u);
    EXPECT_EQ(at(1, 5), 0x001u);  // its first interior row
    EXPECT_EQ(at(0, 1), 0x004u);  // its last interior column
    EXPECT_EQ(at(0, 4), 0x304u);
    EXPECT_EQ(at(5, 2), 0x101u);  // its first interior column
}

TEST_F(TextureRGBTest, AverageWeightsPartlyCoveredPixels) {
    CTextureRGB t;
    t.allocate(2, 1);
    t.pixels32[0] = 0x00000000u;
    t.pixels32[1] = 0xFF0000FFu;
    // Half of pixel 0 and all of pixel 1 are covered, a total weight of 1.5, so each set channel
    // gives 255 / 1.5 = 170 = 0xAA. Alpha is averaged like the colours.
    EXPECT_EQ(t.averageRect(0.5, 0, 2, 1), 0xAA0000AAu);  // a third of pixel 0's weight
    EXPECT_EQ(t.averageRect(1, 0, 2, 1), 0xFF0000FFu);
}

TEST_F(TextureRGBTest, TheWindowedReaderAgreesWithTheWholeImage) {
    for (int descriptor : {0x00, 0x10, 0x20, 0x30}) {
        // Neither side is a multiple of the window's 8, so windows meet the image edges, and the
        // scan runs right to left to make the window move backwards too.
        folder.write("w.tga", numberedTga(37, 29, descriptor));
        CTgaReader whole, window;
        ASSERT_EQ(whole.open("w.tga", 1, 0), 1);
        ASSERT_EQ(window.open("w.tga", 0, 8), 1);
        EXPECT_EQ(whole.file, nullptr);
        for (int y = 0; y < 29; y += 3)
            for (int x = 36; x >= 0; x -= 5) {
                // The inverse of imagePlace: from the image position back to the file position,
                // whose number the pixel holds.
                int fileColumn = (descriptor & 0x10) ? 36 - x : x;
                int fileRow = (descriptor & 0x20) ? y : 28 - y;
                const int i = fileRow * 37 + fileColumn;
                // The reader keeps red in the low byte, the reverse of the texture's ARGB order:
                // file pixel 300 is 0x2C0107.
                const std::uint32_t expected =
                    7u | static_cast<std::uint32_t>(i >> 8) << 8 | static_cast<std::uint32_t>(i & 255) << 16;
                ASSERT_EQ(whole.getPixel(x, y), expected) << descriptor << " " << x << "," << y;
                ASSERT_EQ(window.getPixel(x, y), expected) << descriptor << " " << x << "," << y;
            }
        EXPECT_EQ(window.sample(0, 0), whole.getPixel(0, 0));
        // Coordinate 1 means the last pixel, not one past it.
        EXPECT_EQ(window.sample(1, 1), whole.getPixel(36, 28));
    }
    folder.write("t32.tga", tgaHeader(2, 1, 1, 32, 0) + "abcd");
    // A file too short for its header's size must already fail in open, even when only a window is
    // read.
    folder.write("cut.tga", tgaHeader(2, 100, 100, 24, 0) + "abc");
    CTgaReader r;
    EXPECT_EQ(r.open("t32.tga", 1, 0), 0);
    EXPECT_EQ(r.open("cut.tga", 0, 16), 0);
    EXPECT_EQ(r.open("none.tga", 1, 0), 0);
}

}  // namespace
