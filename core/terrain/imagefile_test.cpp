#include "core/terrain/imagefile.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/texturecache.h"
#include "platform/testing/temp_folder.h"

namespace {

std::string tgaHeader(int type, int mapType, int width, int height, int bits, int descriptor) {
    std::string h(18, '\0');
    h[1] = static_cast<char>(mapType);
    h[2] = static_cast<char>(type);
    if (type == 1) {
        h[5] = 0;  // 256 entries of 24 bits
        h[6] = 1;
        h[7] = 24;
    }
    h[12] = static_cast<char>(width & 255);
    h[13] = static_cast<char>(width >> 8);
    h[14] = static_cast<char>(height & 255);
    h[15] = static_cast<char>(height >> 8);
    h[16] = static_cast<char>(bits);
    h[17] = static_cast<char>(descriptor);
    return h;
}

class ImageFileTest : public ::testing::Test {
protected:
    // Reads art\name; the record is cleared at the end of the test.
    int open(const char* name, char* error) {
        initImageRecordNamed(image, "art", name);
        return openImageFile(image, error);
    }
    void TearDown() override { clearImageRecord(image); }
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    SImageFile image{};
};

TEST_F(ImageFileTest, RowOrderFollowsTheDescriptorAndAlphaTheDepth) {
    // Two rows of one pixel each: blue 1 then blue 2 in the file.
    struct Case {
        int descriptor, bits;
        std::uint32_t top, bottom;
    };
    for (const Case& c : {Case{0x00, 24, 0xFF000002u, 0xFF000001u}, Case{0x20, 24, 0xFF000001u, 0xFF000002u},
                          Case{0x20, 32, 0x40000001u, 0x41000002u}}) {
        std::string file = tgaHeader(2, 0, 1, 2, c.bits, c.descriptor);
        const int bytes = c.bits / 8;
        for (int row = 1; row <= 2; ++row) {
            std::string pixel(bytes, '\0');
            pixel[0] = static_cast<char>(row);
            if (bytes == 4) pixel[3] = static_cast<char>(0x3F + row);
            file += pixel;
        }
        folder.write("art/p.tga", file);
        char error[256] = {};
        clearImageRecord(image);
        ASSERT_EQ(open("p.tga", error), 1) << error;
        EXPECT_EQ(image.bitsPerPixel, 32);
        EXPECT_EQ(imagePixel(image, 0, 0), c.top) << c.descriptor;
        EXPECT_EQ(imagePixel(image, 0, 1), c.bottom) << c.descriptor;
    }
}

TEST_F(ImageFileTest, ColourMappedFilesReadThePaletteAsRedGreenBlue) {
    std::string file = tgaHeader(1, 1, 1, 1, 8, 0x20);
    std::string map(768, '\0');
    map[3 * 5] = 10;  // entry 5: blue 10, green 20, red 30
    map[3 * 5 + 1] = 20;
    map[3 * 5 + 2] = 30;
    file += map + std::string(1, 5);
    folder.write("art/m.tga", file);
    char error[256] = {};
    ASSERT_EQ(open("m.tga", error), 1) << error;
    EXPECT_EQ(image.bitsPerPixel, 8);
    EXPECT_EQ(imagePixel(image, 0, 0), 0xFF1E140Au);
}

TEST_F(ImageFileTest, UnsupportedOrShortFilesGiveTheirReason) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"rle.tga", tgaHeader(10, 0, 1, 1, 24, 0), ".TGA image type 10 not supported"},
        {"b16.tga", tgaHeader(2, 0, 1, 1, 16, 0), "16-bit truecolor image not supported"},
        {"map.tga", tgaHeader(2, 1, 1, 1, 24, 0), "Truecolor image with colormap not supported"},
        {"cm.tga", tgaHeader(1, 1, 1, 1, 16, 0), "Invalid colormapped image file format"},
        {"hdr.tga", std::string(10, '\0'), "Error accessing file, or file is corrupt"},
        // A header claiming more pixels than the file holds is refused before allocating.
        {"huge.tga", tgaHeader(2, 0, 65535, 65535, 32, 0) + "abcd", "Error accessing file, or file is corrupt"},
        {"x.tif", "II*", "Unknown file format"},
    };
    for (const Case& c : cases) {
        folder.write(std::string("art/") + c.name, c.bytes);
        char error[256] = {};
        clearImageRecord(image);
        EXPECT_EQ(open(c.name, error), 0) << c.name;
        EXPECT_STREQ(error, c.reason) << c.name;
        EXPECT_EQ(image.pixels, nullptr) << c.name;
    }
    char error[256] = {};
    clearImageRecord(image);
    EXPECT_EQ(open("gone.tga", error), 0);
    EXPECT_STREQ(error, "File not found");
}

TEST_F(ImageFileTest, TheTextureCacheLoadsImagesThroughTheReader) {
    std::string file = tgaHeader(2, 0, 32, 32, 32, 0x20);
    for (int i = 0; i < 32 * 32; ++i) file += std::string("\x01\x02\x03\xFF", 4);
    folder.write("art/solid.tga", file);
    folder.write("art/wide.tga", tgaHeader(2, 0, 64, 32, 24, 0x20) + std::string(64 * 32 * 3, '\0'));
    setTextureImageReader(readTextureImage);
    initTexture(4);
    const int slot = gTextureCache->load("solid.tga");
    ASSERT_GE(slot, 0) << textureErrorText;
    EXPECT_EQ(gTextureCache->slots[slot].size, 32);
    EXPECT_EQ(gTextureCache->slots[slot].pixels32[5], 0xFF030201u);
    EXPECT_EQ(gTextureCache->slots[slot].translucent, 0);
    EXPECT_EQ(gTextureCache->load("wide.tga"), -1);
    EXPECT_STREQ(textureErrorText, "Invalid dimensions: 64x32");
    shutdownTexture();
    setTextureImageReader(nullptr);
}

}  // namespace
