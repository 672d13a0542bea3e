/*
 * Builds small TGA, TIFF and RAW files byte by byte in a temporary folder, opens them through
 * openImageFile and compares the pixels as 0xAARRGGBB, or the reason text when a file must be
 * refused. The fixture owns one record that its tests read into; the round-trip fixture adds a
 * second, so that a written image can be compared with what is read back. Other tests drive the
 * texture cache over the same readers, which are installed before initTexture and stay until after
 * shutdownTexture. The pixel tests need no files and work on records filled in memory. Loops that
 * reuse a record clear it before opening the next file.
 */
#include "core/terrain/imagefile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/terrain/imageformats.h"

#include "engine/texturecache.h"
#include "platform/testing/temp_folder.h"
#include "core/terrain/testing/image_readers.h"

namespace {

// Builds the 18 header bytes and leaves the unset ones zero, among them the ID length at byte 0.
// The type and the colour map flag are separate arguments, so a test can combine a truecolor type
// with a map flag.
std::string tgaHeader(int type, int mapType, int width, int height, int bits, int descriptor) {
    std::string h(18, '\0');
    h[1] = static_cast<char>(mapType);
    h[2] = static_cast<char>(type);
    if (type == 1) {
        // The entry count is stored low byte first: 0 + 1 * 256 = 256.
        h[5] = 0;  // 256 entries of 24 bits
        h[6] = 1;
        h[7] = 24;
    }
    // Sizes are two bytes, low byte first: a width of 65535 becomes 255, 255 and a width of 64
    // becomes 64, 0.
    h[12] = static_cast<char>(width & 255);
    h[13] = static_cast<char>(width >> 8);
    h[14] = static_cast<char>(height & 255);
    h[15] = static_cast<char>(height >> 8);
    h[16] = static_cast<char>(bits);
    h[17] = static_cast<char>(descriptor);
    return h;
}

// One directory entry. The number of values is written as the entry's count, and the type sets
// their width in tiffFile: 1 is one byte, 3 two bytes, anything else four.
struct TiffEntry {
    int tag, type;
    std::vector<std::uint32_t> values;
};

// A TIFF with its directory at 8, `pixels` at kTiffPixelsAt and the arrays after them.
constexpr std::uint32_t kTiffPixelsAt = 256;
// The directory has to end before the pixels at 256: with 2 bytes of count, 12 per entry and 4
// zero bytes closing it, 20 entries end at 8 + 2 + 240 + 4 = 254, and a 21st would run into the
// pixels. Value arrays are appended in entry order, so the last entry with a long array ends the
// file; the truncation cases below depend on that.
std::string tiffFile(bool big, const std::vector<TiffEntry>& entries, const std::string& pixels) {
    std::string f = std::string(kTiffPixelsAt, '\0') + pixels;
    // Writes the low size bytes of v in the file's byte order: 42 in two bytes is 0, 42 when big
    // and 42, 0 when not. It captures f by reference, so it also works after f has grown.
    auto put = [&](std::size_t at, std::uint32_t v, int size) {
        for (int i = 0; i < size; ++i) f[at + i] = static_cast<char>(v >> (8 * (big ? size - 1 - i : i)));
    };
    f[0] = f[1] = big ? 'M' : 'I';
    put(2, 42, 2);
    put(4, 8, 4);
    put(8, static_cast<std::uint32_t>(entries.size()), 2);
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const TiffEntry& t = entries[e];
        const std::size_t at = 10 + e * 12;
        const std::size_t size = t.type == 1 ? 1 : t.type == 3 ? 2 : 4;
        put(at, static_cast<std::uint32_t>(t.tag), 2);
        put(at + 2, static_cast<std::uint32_t>(t.type), 2);
        put(at + 4, static_cast<std::uint32_t>(t.values.size()), 4);
        std::size_t where = at + 8;
        // Up to four bytes of values sit in the entry itself, starting at its first value byte;
        // longer ones go to the end of the file and the entry holds their position. Three 2-byte
        // values take 6 bytes and move out, one stays in. The position must be taken before the
        // resize.
        if (t.values.size() * size > 4) {
            where = f.size();
            put(at + 8, static_cast<std::uint32_t>(where), 4);
            f.resize(where + t.values.size() * size);
        }
        for (std::size_t i = 0; i < t.values.size(); ++i) put(where + i * size, t.values[i], static_cast<int>(size));
    }
    return f;
}

// The entries of a w x h uncompressed RGB (samples 3) or palette (1) TIFF at kTiffPixelsAt.
std::vector<TiffEntry> tiffEntries(int w, int h, int samples, int compression = 1) {
    // Tags are in ascending order and one strip holds all h rows. A palette image still needs its
    // colour map, tag 320, from the caller. The bit depths use the parenthesised vector
    // constructor: samples values of 8, not a list of two numbers.
    std::vector<TiffEntry> e = {{256, 3, {static_cast<std::uint32_t>(w)}},
                                {257, 3, {static_cast<std::uint32_t>(h)}},
                                {258, 3, std::vector<std::uint32_t>(samples, 8)},
                                {259, 3, {static_cast<std::uint32_t>(compression)}},
                                {262, 3, {samples >= 3 ? 2u : 3u}},
                                {273, 4, {kTiffPixelsAt}},
                                {277, 3, {static_cast<std::uint32_t>(samples)}},
                                {278, 4, {static_cast<std::uint32_t>(h)}}};
    return e;
}

class ImageFileTest : public ::testing::Test {
protected:
    // Reads art\name; the record is cleared at the end of the test.
    int open(const char* name, char* error) {
        // Nothing here clears the record first, so a test that opens several files calls
        // clearImageRecord between them.
        initImageRecordNamed(image, "art", name);
        return openImageFile(image, error);
    }
    // Runs after a failed ASSERT as well, so buffers are released on early returns. The record
    // starts zeroed, which lets tests that never open an image pass through here too.
    void TearDown() override { clearImageRecord(image); }
    // Members are built in this order, so folder exists before here asks for its path, and here is
    // destroyed before folder.
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
    SImageFile image{};
};

// With bit 0x20 set in the descriptor the first row in the file is the top one; without it the
// first row ends up at the bottom. A 24-bit file gets alpha 0xFF, a 32-bit file keeps its own.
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
            // Row 1 gets alpha 0x40 and row 2 gets 0x41, matching the third case.
            if (bytes == 4) pixel[3] = static_cast<char>(0x3F + row);
            file += pixel;
        }
        folder.write("art/p.tga", file);
        char error[256] = {};
        clearImageRecord(image);
        ASSERT_EQ(open("p.tga", error), 1) << error;
        // The 24-bit files are widened too: memory holds 32 bits per pixel for both depths.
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
    // The map's 768 bytes sit between the header and the pixels; the single pixel is index 5.
    file += map + std::string(1, 5);
    folder.write("art/m.tga", file);
    char error[256] = {};
    ASSERT_EQ(open("m.tga", error), 1) << error;
    EXPECT_EQ(image.bitsPerPixel, 8);
    // Red 30 is 0x1E, green 20 is 0x14, blue 10 is 0x0A, and alpha is 0xFF because the image has
    // no alpha plane.
    EXPECT_EQ(imagePixel(image, 0, 0), 0xFF1E140Au);
}

TEST_F(ImageFileTest, PixelsStartRightAfterTheHeaderWhateverTheIdLength) {
    std::string file = tgaHeader(2, 0, 1, 1, 24, 0x20);
    file[0] = 1;           // a one-byte ID the reader does not skip
    file += "\x05\x06\x07\x08";  // ID 5, then the file's intended pixel 6, 7, 8
    folder.write("art/id.tga", file);
    char error[256] = {};
    ASSERT_EQ(open("id.tga", error), 1) << error;
    // Blue 5, green 6 and red 7 are the three bytes from offset 18 on; the 8 is not part of the
    // pixel.
    EXPECT_EQ(imagePixel(image, 0, 0), 0xFF070605u);
}

TEST_F(ImageFileTest, UnsupportedOrShortFilesGiveTheirReason) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The bytes are std::string, so zeros inside a header are kept. The huge header asks for 65535
    // * 65535 * 4 = 17179344900 bytes, more than a 32-bit size can hold, while four bytes follow
    // it.
    const Case cases[] = {
        {"rle.tga", tgaHeader(10, 0, 1, 1, 24, 0), ".TGA image type 10 not supported"},
        {"b16.tga", tgaHeader(2, 0, 1, 1, 16, 0), "16-bit truecolor image not supported"},
        {"map.tga", tgaHeader(2, 1, 1, 1, 24, 0), "Truecolor image with colormap not supported"},
        {"cm.tga", tgaHeader(1, 1, 1, 1, 16, 0), "Invalid colormapped image file format"},
        {"hdr.tga", std::string(10, '\0'), "Error accessing file, or file is corrupt"},
        // A header claiming more pixels than the file holds is refused before allocating.
        {"huge.tga", tgaHeader(2, 0, 65535, 65535, 32, 0) + "abcd", "Error accessing file, or file is corrupt"},
        {"x.bmp", "BM", "Unknown file format"},
    };
    for (const Case& c : cases) {
        folder.write(std::string("art/") + c.name, c.bytes);
        // Zeroed for each case, so a refusal that sets no reason shows up as an empty text and not
        // as the previous case's.
        char error[256] = {};
        clearImageRecord(image);
        EXPECT_EQ(open(c.name, error), 0) << c.name;
        EXPECT_STREQ(error, c.reason) << c.name;
        // A refused file must leave no pixel buffer in the record.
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
    // A complete, readable image, so its refusal below comes from the cache's demand for square
    // textures and not from the reader.
    folder.write("art/wide.tga", tgaHeader(2, 0, 64, 32, 24, 0x20) + std::string(64 * 32 * 3, '\0'));
    const ScopedImageReaders readers;
    initTexture(4);
    const int slot = gTextureCache->load("solid.tga");
    ASSERT_GE(slot, 0) << textureErrorText;
    EXPECT_EQ(gTextureCache->slots[slot].size, 32);
    // The file's bytes 1, 2, 3, 0xFF are blue, green, red and alpha. With alpha 0xFF throughout,
    // the slot is not translucent.
    EXPECT_EQ(gTextureCache->slots[slot].pixels32[5], 0xFF030201u);
    EXPECT_EQ(gTextureCache->slots[slot].translucent, 0);
    EXPECT_EQ(gTextureCache->load("wide.tga"), -1);
    EXPECT_STREQ(textureErrorText, "Invalid dimensions: 64x32");
    shutdownTexture();
}

// The formats stand in for the cache's own .raw reading, and put it back.
struct ScopedImageFormatsInCache {
    // The readers member is constructed before this body runs and destroyed after the destructor's
    // body, so both initTexture and shutdownTexture run with the readers installed, even when an
    // ASSERT leaves the test early.
    ScopedImageFormatsInCache() { initTexture(4); }
    ~ScopedImageFormatsInCache() { shutdownTexture(); }
    ScopedImageReaders readers;
};

TEST_F(ImageFileTest, TheTextureCacheReadsRawArtThroughTheRawFormat) {
    const struct {
        // Sizes in bytes; -1 means the file is not written. With a 768-byte palette a byte is a
        // pixel, so 65536 gives 256 x 256; without one a pixel takes four, so the same file gives
        // 16384 pixels, 128 x 128. A count of 2500 is refused although it is 50 squared, and 640 x
        // 480 is a size the RAW reader takes but the cache does not.
        int size, actSize, opaSize;
        int edge;  // 0: not loaded
        bool indexed, opacity;
        const char* reason;
    } cases[] = {
        {65536, 768, 65536, 256, true, true, ""},
        {65536, 768, -1, 256, true, false, ""},
        {65536, 768, 100, 256, true, false, ""},  // an opacity file of another size is no alpha
        {65536, -1, -1, 128, false, false, ""},
        {65536, 10, -1, 128, false, false, ""},  // a palette of any other size is ignored
        {1024, 768, -1, 32, true, false, ""},
        {10000, -1, -1, 0, false, false, "Can't determine image dimensions from pixel count of 2500"},
        {307200 * 4, -1, -1, 0, false, false, "Invalid dimensions: 640x480"},
        {-1, -1, -1, 0, false, false, "File not found"},
    };
    ScopedImageFormatsInCache formats;
    for (const auto& c : cases) {
        // A palette left from the case before would change how the next file is read: 65536 bytes
        // would come out as 256 x 256 indexed again.
        for (const char* f : {"art/p.raw", "art/p.act", "art/p.opa"}) std::remove(f);
        if (c.size >= 0) folder.write("art/p.raw", std::string(c.size, '\x11'));
        if (c.actSize >= 0) folder.write("art/p.act", std::string(c.actSize, '\x22'));
        if (c.opaSize >= 0) folder.write("art/p.opa", std::string(c.opaSize, '\x33'));
        // The name is the same in each pass, so the cache is emptied to make load read the new
        // bytes.
        flushTextureCache();
        const int slot = gTextureCache->load("p.raw");
        if (!c.edge) {
            EXPECT_EQ(slot, -1) << c.size;
            EXPECT_STREQ(textureErrorText, c.reason) << c.size;
            continue;
        }
        ASSERT_GE(slot, 0) << c.size << " " << textureErrorText;
        const STextureSlot& s = gTextureCache->slots[slot];
        // The last pixel is checked because it shows that the whole square was filled, not just
        // its start.
        const std::size_t last = static_cast<std::size_t>(c.edge) * c.edge - 1;
        EXPECT_EQ(s.size, c.edge) << c.size;
        EXPECT_EQ(s.palette != nullptr, c.indexed) << c.size;
        EXPECT_EQ(s.opacity != nullptr, c.opacity) << c.size;
        if (c.indexed) {
            EXPECT_EQ(s.pixels[last], 0x11) << c.size;
            EXPECT_EQ(s.palette[767], 0x22) << c.size;
            if (s.opacity) {
                EXPECT_EQ(s.opacity[last], 0x33) << c.size;
            }
            // Indexed slots report 0 here even with opacity bytes of 0x33, whereas the 32-bit
            // slots below, with alpha 0x11, report 1.
            EXPECT_EQ(s.translucent, 0) << c.size;
        } else {
            ASSERT_NE(s.pixels32, nullptr) << c.size;
            EXPECT_EQ(s.pixels32[last], 0x11111111u) << c.size;
            EXPECT_EQ(s.translucent, 1) << c.size;
        }
    }
    // The art's companions go into the list of files the texture is made of.
    folder.write("art/p.raw", std::string(1024, '\0'));
    folder.write("art/p.act", std::string(768, '\0'));
    folder.write("art/p.opa", std::string(1024, '\0'));
    std::FILE* list = std::fopen("list.txt", "w");
    ASSERT_NE(list, nullptr);
    listTextureFiles("p.raw", list);
    std::fclose(list);
    // The image comes first, then the palette, then the opacity file, with backslashes as
    // separators.
    EXPECT_EQ(folder.read("list.txt"), "art\\p.raw\nart\\p.act\nart\\p.opa\n");
}

TEST(ImageFormatRegistry, TheFirstMatchingFormatHandlesAnExtension) {
    ASSERT_EQ(imageFormatCount, 3);
    EXPECT_STREQ(imageFormatRegistry[0]->extension(), ".tga");
    EXPECT_STREQ(imageFormatRegistry[1]->extension(), ".tif");
    // Registered without a dot, yet both ".RAW" and "raw" find it; likewise ".tiff" is found
    // through ".tif". Case does not matter, and an empty extension finds nothing.
    EXPECT_STREQ(imageFormatRegistry[2]->extension(), "raw");
    const struct {
        const char* ext;
        int index;
    } cases[] = {{".tga", 0}, {".TGA", 0}, {".tif", 1}, {".tiff", 1}, {".TIFF", 1},
                 {".RAW", 2}, {"raw", 2},  {".bmp", -1}, {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(findImageFormat(c.ext), c.index < 0 ? nullptr : imageFormatRegistry[c.index]) << c.ext;
}

// The record borrows a local array, so it is never passed to clearImageRecord. Two 3-byte pixels
// use 6 of the 8 bytes in the row; the rest is padding.
TEST(ImagePixels, ChannelsComeOutAsAlphaRedGreenBlue) {
    std::uint8_t bytes[8] = {10, 20, 30, 0, 0, 0, 0, 0};
    SImageFile image{};
    image.width = 2;
    image.height = 1;
    image.bitsPerPixel = 24;
    image.pitch = 8;
    image.pixels = bytes;
    EXPECT_EQ(imagePixel(image, 0, 0), 0xFF1E140Au);
    putImagePixel(image, 1, 0, 0x80405060u);
    // The stored alpha 0x80 is gone: a 24-bit pixel has no room for it and reads back as 0xFF.
    EXPECT_EQ(imagePixel(image, 1, 0), 0xFF405060u);
    putImagePixel(image, 2, 0, 0xFFFFFFFFu);  // outside: nothing written
    // Byte 6 is where a pixel at x = 2 would start (2 * 3). It lies inside the array, so an
    // unchecked write would show here.
    EXPECT_EQ(bytes[6], 0);
    // Column 7 is clamped to 1 and row -3 to 0, which gives the pixel just stored.
    EXPECT_EQ(imagePixelClamped(image, 7, -3), 0xFF405060u);
    EXPECT_EQ(imagePixel(image, 2, 0), 0u);
}

TEST(ImagePixels, AreaAverageWeighsPartlyCoveredPixelsAndWraps) {
    SImageFile image{};
    image.width = 2;
    image.height = 1;
    image.bitsPerPixel = 32;
    ASSERT_EQ(allocImageBuffers(image), 1);
    putImagePixel(image, 0, 0, 0xFF000000u);
    putImagePixel(image, 1, 0, 0xFF0000FFu);
    // The sum is divided by the covered area. From 0 to 2, 255 / 2 = 127.5 rounds up to 0x80; from
    // 0.5 to 2, 255 * 1 / 1.5 = 170 = 0xAA.
    const struct {
        double x0, x1;
        std::uint32_t expected;
    } cases[] = {{0, 2, 0xFF000080u},     // half of 255, rounded
                 {0.5, 2, 0xFF0000AAu},   // weights 0.5 and 1
                 {-1, 0, 0xFF0000FFu},    // column -1 wraps to 1
                 {2, 3, 0xFF000000u}};    // column 2 wraps to 0
    for (const auto& c : cases) EXPECT_EQ(imageAreaAverage(image, c.x0, 0, c.x1, 1), c.expected) << c.x0;
    clearImageRecord(image);
}

TEST(ImagePixels, ConvertingResamplesAndQuantises) {
    SImageFile source{}, half{}, indexed{};
    source.width = source.height = 2;
    source.bitsPerPixel = 32;
    ASSERT_EQ(allocImageBuffers(source), 1);
    const std::uint32_t colours[4] = {0xFF0000FFu, 0xFF0000FFu, 0x80FF0000u, 0x80FF0000u};
    // The top row is opaque blue, the bottom row red with alpha 0x80.
    for (int i = 0; i < 4; ++i) putImagePixel(source, i % 2, i / 2, colours[i]);
    half.width = half.height = 1;
    half.bitsPerPixel = 32;
    ASSERT_EQ(allocImageBuffers(half), 1);
    char error[256] = {};
    ASSERT_EQ(convertImage(source, half, error), 1) << error;
    // Each channel is averaged by itself: alpha (2 * 255 + 2 * 128) / 4 = 191.5 rounds to 0xC0,
    // red and blue 127.5 to 0x80. Weighting colours by their alpha would give a red of about 85
    // instead.
    EXPECT_EQ(imagePixel(half, 0, 0), 0xC0800080u);
    indexed.width = indexed.height = 2;
    indexed.bitsPerPixel = 8;
    // Set before the buffers are allocated, since the alpha of an 8-bit image lives in a plane of
    // its own.
    indexed.hasAlpha = 1;
    ASSERT_EQ(allocImageBuffers(indexed), 1);
    ASSERT_EQ(convertImage(source, indexed, error), 1) << error;
    // Two distinct colours fit the palette exactly, so nothing is lost, and alpha 0x80 comes back
    // from the plane.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(imagePixel(indexed, i % 2, i / 2), colours[i]) << i;
    clearImageRecord(source);
    clearImageRecord(half);
    clearImageRecord(indexed);
}

// 640 x 480 opens here; the square rule belongs to the texture cache. An opacity file of 4096
// bytes matches the 64 x 64 pixels and sets hasAlpha, as does the 32-bit layout by itself. 10002
// leaves 2 when divided by 4, so without a palette it cannot be whole pixels.
TEST_F(ImageFileTest, RawDimensionsFollowTheSizeAndThePalette) {
    const struct {
        int size, actSize, opaSize;
        int width, height, bits, alpha;
        const char* reason;
    } cases[] = {
        {65536, 768, -1, 256, 256, 8, 0, ""},
        {65536, -1, -1, 128, 128, 32, 1, ""},
        {65536, 767, -1, 128, 128, 32, 1, ""},  // a palette of any other size is ignored
        {4096, 768, 4096, 64, 64, 8, 1, ""},
        {307200 * 4, -1, -1, 640, 480, 32, 1, ""},
        {10000, -1, -1, 0, 0, 0, 0, "Can't determine image dimensions from pixel count of 2500"},
        {10002, -1, -1, 0, 0, 0, 0, "No art\\p.act, and file size of 10002 bytes not a multiple of 4."},
    };
    for (const auto& c : cases) {
        folder.write("art/p.raw", std::string(c.size, '\x11'));
        std::remove("art/p.act");
        std::remove("art/p.opa");
        if (c.actSize >= 0) folder.write("art/p.act", std::string(c.actSize, '\x22'));
        if (c.opaSize >= 0) folder.write("art/p.opa", std::string(c.opaSize, '\x33'));
        char error[256] = {};
        clearImageRecord(image);
        const int ok = open("p.raw", error);
        EXPECT_EQ(ok, c.reason[0] ? 0 : 1) << c.size << " " << error;
        EXPECT_STREQ(error, c.reason) << c.size;
        if (!ok) continue;
        EXPECT_EQ(image.width, c.width) << c.size;
        EXPECT_EQ(image.height, c.height) << c.size;
        EXPECT_EQ(image.bitsPerPixel, c.bits) << c.size;
        EXPECT_EQ(image.hasAlpha, c.alpha) << c.size;
        // In 32-bit files the four 0x11 bytes are the pixel itself. In 8-bit files 0x11 is an
        // index into a palette filled with 0x22, and alpha is the opacity byte 0x33, or 0xFF
        // without an opacity file.
        EXPECT_EQ(imagePixel(image, c.width - 1, c.height - 1),
                  c.bits == 32 ? 0x11111111u : c.alpha ? 0x33222222u : 0xFF222222u)
            << c.size;
    }
}

// Writes an image under art/<name> and reads it back into `back`.
class ImageRoundTripTest : public ImageFileTest {
protected:
    // The base version must still be called, as it clears the image record that make fills.
    void TearDown() override {
        clearImageRecord(back);
        ImageFileTest::TearDown();
    }
    // Fills image with a pattern in which a wrong row, column or channel order changes the pixels.
    // A failed ASSERT here returns from make, not from the calling test.
    void make(int bits, int alpha) {
        clearImageRecord(image);
        image.width = 32;  // a size RAW files can have
        image.height = 32;
        image.bitsPerPixel = bits;
        image.hasAlpha = alpha;
        ASSERT_EQ(allocImageBuffers(image), 1);
        // Values wrap at 256. Entry k starts with the byte 21 * k mod 256, and as 21 is odd no two
        // of the 256 entries are alike, so a wrong index gives a wrong colour.
        for (int i = 0; i < 768; ++i) image.palette[i] = static_cast<std::uint8_t>(i * 7);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // Indices wrap too: pixel (31, 7) gets 256, stored as 0. In the deeper images
                // pixel n is n * 0x010203, so pixel 33 is 0xFF214263; the mask keeps large
                // products out of the alpha byte.
                if (bits == 8)
                    image.pixels[y * image.pitch + x] = static_cast<std::uint8_t>(y * 32 + x + 1);
                else
                    putImagePixel(image, x, y, 0xFF000000u | (static_cast<std::uint32_t>(y * 32 + x) * 0x010203u & 0xFFFFFF));
                // Opaque at first; a test that needs translucency lowers a single value
                // afterwards. The plane is null for images without one.
                if (image.alpha) image.alpha[y * image.alphaPitch + x] = 255;
            }
    }
    int save(const char* name, char* error) {
        renameImageRecord(image, "art", name);
        return createImageFile(image, error);
    }
    // Reads into back, leaving image as the reference to compare with.
    int load(const char* name, char* error) {
        clearImageRecord(back);
        initImageRecordNamed(back, "art", name);
        return openImageFile(back, error);
    }
    void expectSamePixels(const char* name) {
        // The sizes are asserted first because the loops below run over image's size. The
        // comparison goes through imagePixel, so a 24-bit image can be matched with its 32-bit
        // copy.
        ASSERT_EQ(back.width, image.width) << name;
        ASSERT_EQ(back.height, image.height) << name;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                EXPECT_EQ(imagePixel(back, x, y), imagePixel(image, x, y)) << name << " " << x << "," << y;
    }
    SImageFile back{};
};

TEST_F(ImageRoundTripTest, WrittenImagesReadBackWithTheSamePixels) {
    const struct {
        const char* name;
        // lowAlpha makes one pixel translucent, and that decides what is stored. An opaque 32-bit
        // image becomes a 24-bit TGA, a translucent one stays at 32; an 8-bit TIFF has two samples
        // with real alpha and one when its plane is all 255.
        int bits, alpha, lowAlpha;
        int backBits, fileByte16;  // the TGA pixel size / TIFF sample count read from the file
    } cases[] = {
        {"a.tga", 32, 1, 0, 32, 24}, {"b.tga", 32, 1, 1, 32, 32}, {"c.tga", 24, 0, 0, 32, 24},
        {"d.tga", 8, 0, 0, 8, 8},    {"e.tga", 8, 1, 0, 8, 8},    {"f.tif", 32, 1, 1, 32, 4},
        {"g.tif", 8, 1, 1, 8, 2},    {"h.tif", 8, 1, 0, 8, 1},    {"i.raw", 8, 1, 1, 8, 0},
        {"j.raw", 32, 1, 1, 32, 0},
    };
    for (const auto& c : cases) {
        make(c.bits, c.alpha);
        if (c.lowAlpha) {
            if (c.bits == 8) image.alpha[1] = 128;
            else putImagePixel(image, 1, 0, 0x80112233u);
        }
        char error[256] = {};
        ASSERT_EQ(save(c.name, error), 1) << c.name << " " << error;
        ASSERT_EQ(load(c.name, error), 1) << c.name << " " << error;
        EXPECT_EQ(back.bitsPerPixel, c.backBits) << c.name;
        expectSamePixels(c.name);
        const std::string bytes = folder.read(std::string("art/") + c.name);
        // Names are one letter and a dot, so index 2 starts the extension: "tg" is TGA, "ti" is
        // TIFF, and RAW is what remains.
        if (c.name[2] == 't' && c.name[3] == 'g') {
            EXPECT_EQ(bytes[16], c.fileByte16) << c.name;
            EXPECT_EQ(bytes[17], 0x20) << c.name;  // rows top to bottom
        } else if (c.name[2] == 't') {
            // The file's bits per pixel are samples times 8: four samples give 32, index plus
            // alpha gives 16.
            EXPECT_EQ(back.formatWords[5], c.fileByte16 * 8) << c.name;
        } else if (c.bits == 8) {
            // Reached by i.raw alone. Its palette and alpha go to companions: 768 palette bytes
            // and 32 * 32 = 1024 opacity bytes.
            EXPECT_EQ(folder.read("art/i.act").size(), 768u);
            EXPECT_EQ(folder.read("art/i.opa").size(), 1024u);
        }
    }
}

TEST_F(ImageRoundTripTest, FormatsRefuseWhatTheyCannotHold) {
    const struct {
        const char* name;
        int bits, lowAlpha;
        const char* reason;
    } cases[] = {
        {"p.tga", 8, 1, "Cannot save paletted imaged with alpha"},
        {"q.tif", 24, 0, "Can't save this format"},
        {"r.bmp", 32, 0, "Unknown file format"},
    };
    for (const auto& c : cases) {
        make(c.bits, 1);
        // One value below 255 is enough for the refusal; a paletted TGA with an opaque plane is
        // written, as e.tga shows above.
        if (c.lowAlpha) image.alpha[0] = 100;
        char error[256] = {};
        EXPECT_EQ(save(c.name, error), 0) << c.name;
        EXPECT_STREQ(error, c.reason) << c.name;
        EXPECT_FALSE(std::filesystem::exists(std::string("art/") + c.name)) << c.name;
    }
    // The depth that TIFF refuses is accepted by TGA, so the refusal belongs to the format and not
    // to the image.
    make(24, 0);
    char error[256] = {};
    EXPECT_EQ(save("s.tga", error), 1) << error;
}

TEST_F(ImageRoundTripTest, TheTextureCacheLoadsTiffFiles) {
    make(32, 1);
    char error[256] = {};
    ASSERT_EQ(save("t.tif", error), 1) << error;
    const ScopedImageReaders readers;
    initTexture(4);
    const int slot = gTextureCache->load("t.tif");
    ASSERT_GE(slot, 0) << textureErrorText;
    EXPECT_EQ(gTextureCache->slots[slot].size, 32);
    // Index 33 is column 1 of row 1 in a 32-wide image: 1 * 32 + 1.
    EXPECT_EQ(gTextureCache->slots[slot].pixels32[33], imagePixel(image, 1, 1));
    shutdownTexture();
}

TEST_F(ImageFileTest, BigEndianPaletteTiffsScaleTheMapDownBy257) {
    std::vector<TiffEntry> e = tiffEntries(2, 1, 1);
    std::vector<std::uint32_t> map(768, 0);
    // The map holds 256 reds, then 256 greens, then 256 blues, each 16 bits wide. Dividing by 257
    // maps 65535 to 255 exactly, so entry 1 becomes 200, 100, 255, or 0xC8, 0x64, 0xFF.
    map[1] = 257 * 200;        // red of entry 1
    map[256 + 1] = 257 * 100;  // green
    map[512 + 1] = 65535;      // blue
    e.push_back({320, 3, map});
    folder.write("art/m.tif", tiffFile(true, e, std::string("\x01\x00", 2)));
    char error[256] = {};
    ASSERT_EQ(open("m.tif", error), 1) << error;
    EXPECT_EQ(image.bitsPerPixel, 8);
    EXPECT_EQ(imagePixel(image, 0, 0), 0xFFC864FFu);
    EXPECT_EQ(imagePixel(image, 1, 0), 0xFF000000u);
}

TEST_F(ImageFileTest, RgbTiffsSwapToBlueGreenRedInBothByteOrders) {
    // Byte order affects the directory's numbers and not the pixels, which are single bytes; both
    // passes must give the same colours.
    for (bool big : {false, true}) {
        folder.write("art/c.tiff", tiffFile(big, tiffEntries(1, 2, 3), "\x10\x20\x30\x40\x50\x60"));
        char error[256] = {};
        clearImageRecord(image);
        ASSERT_EQ(open("c.tiff", error), 1) << error;
        EXPECT_EQ(image.bitsPerPixel, 32);
        EXPECT_EQ(imagePixel(image, 0, 0), 0xFF102030u) << big;
        EXPECT_EQ(imagePixel(image, 0, 1), 0xFF405060u) << big;
    }
}

TEST_F(ImageFileTest, BrokenTiffsGiveTheirReason) {
    // Returns a changed copy of the list: the entry with this tag gets new values and type, or a
    // new entry goes at the end. The tags added this way, 284 and 320, are above 278, so the order
    // stays ascending.
    auto with = [](std::vector<TiffEntry> e, int tag, std::vector<std::uint32_t> values, int type = 4) {
        for (TiffEntry& t : e)
            if (t.tag == tag) {
                t.values = values;
                t.type = type;
                return e;
            }
        e.push_back({tag, type, values});
        return e;
    };
    // Exactly the 2 x 2 pixels of 3 samples that most of the cases claim.
    const std::string rgb(12, '\x7F');
    std::string countPastEnd = tiffFile(false, tiffEntries(2, 2, 3), rgb);
    countPastEnd[8] = '\xFF';  // 255 directory entries in a file of 300 bytes
    // The pixels are empty and the map is the last array, so it fills the file from 256 to 1792
    // and the cut of 2 bytes removes one 16-bit value.
    std::string mapPastEnd = tiffFile(false, with(tiffEntries(2, 2, 1), 320, std::vector<std::uint32_t>(768), 3), "");
    mapPastEnd.resize(mapPastEnd.size() - 2);  // the colour map's last value is cut off
    // One row per strip gives two strips of 6 bytes, at 256 and 262. Their two 4-byte offsets do
    // not fit the entry and end the file.
    std::string tablePastEnd = tiffFile(false, with(with(tiffEntries(2, 2, 3), 273, {256, 262}), 278, {1}), rgb);
    tablePastEnd.resize(tablePastEnd.size() - 4);  // the second strip's offset is cut off
    // Damage in the directory or its tables gives "File is corrupt."; a sound directory whose
    // strip lies past the end gives the access error. In "short strips" two rows at one per strip
    // need two offsets but have one; in "huge" 60000 * 2 * 3 = 360000 bytes are claimed and 12 are
    // there.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"lzw", tiffFile(false, tiffEntries(2, 2, 3, 5), rgb), "Unsupported Compression: 5"},
        {"order", "XX*\0\x08\0\0\0", "File is corrupt."},
        {"version", std::string("II\x2B\0\x08\0\0\0", 8), "File is corrupt."},
        {"bits", tiffFile(false, with(tiffEntries(2, 2, 3), 258, {8, 8, 16}, 3), rgb), "Unsupported BitsPerSample/count"},
        {"planar", tiffFile(false, with(tiffEntries(2, 2, 3), 284, {2}, 3), rgb), "Unsupported PlanarConfiguration: 2"},
        {"photometric", tiffFile(false, with(tiffEntries(2, 2, 3), 262, {5}, 3), rgb),
         "Unsupported PhotometricInterpretation: 5"},
        {"no map", tiffFile(false, tiffEntries(2, 2, 1), rgb), "File is corrupt."},
        {"short strips", tiffFile(false, with(tiffEntries(2, 2, 3), 278, {1}), rgb), "File is corrupt."},
        {"rational", tiffFile(false, with(tiffEntries(2, 2, 3), 256, {2}, 5), rgb), "File is corrupt."},
        // Counts and positions beyond the file are refused before anything is read or allocated.
        {"entry count", countPastEnd, "File is corrupt."},
        {"huge", tiffFile(false, with(tiffEntries(2, 2, 3), 256, {60000}), rgb), "File is corrupt."},
        {"strip table", tablePastEnd, "File is corrupt."},
        {"map", mapPastEnd, "File is corrupt."},
        {"second strip", tiffFile(false, with(with(tiffEntries(2, 2, 3), 273, {256, 0x7FFFFFF0u}), 278, {1}), rgb),
         "Error accessing file, or file is corrupt"},
        {"strip offset", tiffFile(false, with(tiffEntries(2, 2, 3), 273, {0x7FFFFFF0u}), rgb),
         "Error accessing file, or file is corrupt"},
    };
    for (const auto& c : cases) {
        folder.write("art/b.tif", c.bytes);
        char error[256] = {};
        clearImageRecord(image);
        EXPECT_EQ(open("b.tif", error), 0) << c.what;
        EXPECT_STREQ(error, c.reason) << c.what;
    }
}

TEST_F(ImageFileTest, RawCompanionsAreListedWhenTheyExist) {
    folder.write("art/w.raw", std::string(4096, '\0'));
    folder.write("art/w.act", "");  // an empty palette is no companion
    folder.write("art/w.opa", "");
    char names[3][256];
    // The count includes the image itself in names[0], and names are packed: with the palette left
    // out, the opacity file moves up to names[1]. An empty opacity file still counts.
    ASSERT_EQ(rawCompanionFiles("art", "w.raw", names), 2);
    EXPECT_STREQ(names[1], "art\\w.opa");
    folder.write("art/w.act", std::string(768, '\0'));
    // The extension is matched whatever its case.
    ASSERT_EQ(rawCompanionFiles("art", "w.RAW", names), 3);
    EXPECT_STREQ(names[1], "art\\w.act");
    // Both companions still exist here, but another extension lists the file alone.
    EXPECT_EQ(rawCompanionFiles("art", "w.tga", names), 1);
}

}  // namespace
