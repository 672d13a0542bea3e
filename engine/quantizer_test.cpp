/*
 * Runs the quantiser on images whose exact palette is known in advance, first in memory and then
 * through files in a temporary folder. The in-memory tests share a wrapper that copies the two
 * returned arrays into vectors and frees them. Images with one colour or with exactly 256 distinct
 * ones make the outcome certain, since no colours have to be merged. The remaining tests cover
 * refused input, an abort from the progress callback and output files that cannot be opened.
 */
#include "engine/quantizer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/texturergb.h"
#include "platform/testing/stream_capture.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {

struct SQuantized {
    std::vector<std::uint8_t> indices, palette;
};

SQuantized quantize(const std::vector<std::uint8_t>& pixels, int width, int height) {
    std::uint8_t* indices = nullptr;
    std::uint8_t* palette = nullptr;
    quantizeImage(pixels.data(), &indices, &palette, width, height, 24, 0, 0);
    // Both arrays come from new[], so they need array owners, and they are taken over before the
    // copies below can throw.
    std::unique_ptr<std::uint8_t[]> ownedIndices(indices), ownedPalette(palette);
    return {std::vector<std::uint8_t>(indices, indices + width * height), std::vector<std::uint8_t>(palette, palette + 768)};
}

// 256 distinct colours, one a pixel, in a 16 x 16 image.
std::vector<std::uint8_t> distinctColours() {
    std::vector<std::uint8_t> pixels;
    // The first byte is i itself, so no two pixels are alike whatever the other two bytes do.
    for (int i = 0; i < 256; ++i) {
        pixels.push_back(static_cast<std::uint8_t>(i));
        pixels.push_back(static_cast<std::uint8_t>((i * 37) & 0xFF));
        pixels.push_back(static_cast<std::uint8_t>(255 - i));
    }
    return pixels;
}

TEST(QuantizerTest, OneColourIsTheLastEntryBehindTheEmptyOnes) {
    const std::vector<std::uint8_t> pixels(4 * 3 * 3, 0);
    std::vector<std::uint8_t> coloured;
    for (int i = 0; i < 12; ++i) coloured.insert(coloured.end(), {10, 20, 200});
    const SQuantized q = quantize(coloured, 4, 3);
    // A single colour has no error, so nothing is split: the 255 unfilled black entries sort first
    // and the colour takes index 255, bytes 765 to 767.
    for (std::uint8_t index : q.indices) EXPECT_EQ(index, 255);
    // Entries are (c2, c1, c0) of the mean.
    EXPECT_EQ(q.palette[765], 200);
    EXPECT_EQ(q.palette[766], 20);
    EXPECT_EQ(q.palette[767], 10);
    for (int i = 0; i < 765; ++i) EXPECT_EQ(q.palette[static_cast<std::size_t>(i)], 0) << i;
    (void)pixels;
}

TEST(QuantizerTest, TheSameInputGivesTheSamePaletteAnd256ColoursMapExactly) {
    const std::vector<std::uint8_t> pixels = distinctColours();
    const SQuantized first = quantize(pixels, 16, 16);
    // A second run must choose the same boxes, down to how ties are settled.
    EXPECT_EQ(quantize(pixels, 16, 16).palette, first.palette);
    // With as many entries as colours each box shrinks to one colour, so its mean is that colour.
    // The entry is read back to front because the palette stores c2 first.
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t* entry = &first.palette[first.indices[static_cast<std::size_t>(i)] * 3u];
        EXPECT_EQ(entry[2], pixels[static_cast<std::size_t>(i) * 3]) << i;
        EXPECT_EQ(entry[1], pixels[static_cast<std::size_t>(i) * 3 + 1]) << i;
        EXPECT_EQ(entry[0], pixels[static_cast<std::size_t>(i) * 3 + 2]) << i;
    }
    // Every index occurring once means that no entry was left unfilled.
    EXPECT_EQ(std::set<std::uint8_t>(first.indices.begin(), first.indices.end()).size(), 256u);
    // Sorted by luminance.
    double previous = -1;
    for (int k = 0; k < 256; ++k) {
        const std::uint8_t* e = &first.palette[static_cast<std::size_t>(k) * 3];
        const double luminance = 0.3 * e[2] + 0.59 * e[1] + 0.11 * e[0];
        EXPECT_GE(luminance, previous - 1.0) << k;
        previous = luminance;
    }
}

TEST(QuantizerTest, OtherDepthsAndEmptyImagesAreFatal) {
    const std::vector<std::uint8_t> pixels(16, 0);
    std::uint8_t* indices = nullptr;
    std::uint8_t* palette = nullptr;
    struct Case {
        int bits, width;
        const char* message;
    };
    // An unknown depth is reported before anything else; 16 and 32 bits are known depths but fail
    // the later check, as does an empty 24-bit image.
    const Case cases[] = {{12, 2, "Invalid bit depth [12] for bitmap"}, {16, 2, "Nothing to quantize."},
                          {32, 2, "Nothing to quantize."}, {24, 0, "Nothing to quantize."}};
    for (const Case& c : cases)
        EXPECT_FATAL(quantizeImage(pixels.data(), &indices, &palette, c.width, 1, c.bits, 0, 0), c.message);
}

TEST(QuantizerTest, AnAbortFromTheProgressIsFatal) {
    ScopedFatalCatcher fatal;
    // Character 6 of "Phase 2" is the digit, so the abort comes while boxes are being split and
    // the first phase runs to its end. The callback is global and must be put back for later
    // tests.
    const QuantizeProgress previous = setQuantizeProgress([](const char* phase, int, int) { return phase[6] == '2' ? 1 : 0; });
    const std::vector<std::uint8_t> pixels = distinctColours();
    EXPECT_THROW(quantize(pixels, 16, 16), FatalError);
    setQuantizeProgress(previous);
}

class TexturePaletteTest : public ::testing::Test {
protected:
    // The order matters: the second member reads the path of the first when it is built, and is
    // destroyed before it.
    TempFolder folder;
    ScopedCurrentFolder here{folder.path()};
};

TEST_F(TexturePaletteTest, ASavedTextureWritesItsIndicesAndPalette) {
    CTextureRGB texture;
    texture.allocate(16, 16);
    // Red is i, green is i * 37 in its low byte and blue is 255 - i, so all 256 pixels differ.
    for (int i = 0; i < 256; ++i)
        texture.pixels32[i] = 0xFF000000u | static_cast<std::uint32_t>(i) << 16 | static_cast<std::uint32_t>((i * 37) & 0xFF) << 8 |
                              static_cast<std::uint32_t>(255 - i);
    texture.save("tile.raw", 256);
    const std::string indices = folder.read("tile.raw"), palette = folder.read("tile.ACT");
    ASSERT_EQ(indices.size(), 256u);
    ASSERT_EQ(palette.size(), 768u);
    // Exact colours: no diffusion moves a pixel off its own entry. Entries are R, G, B.
    int exact = 0;
    for (int i = 0; i < 256; ++i) {
        const auto entry = static_cast<std::size_t>(static_cast<std::uint8_t>(indices[static_cast<std::size_t>(i)])) * 3;
        const std::uint32_t p = texture.pixels32[i];
        // Each comparison adds 1 only if all three channels match.
        exact += static_cast<std::uint8_t>(palette[entry]) == ((p >> 16) & 0xFF) &&
                 static_cast<std::uint8_t>(palette[entry + 1]) == ((p >> 8) & 0xFF) &&
                 static_cast<std::uint8_t>(palette[entry + 2]) == (p & 0xFF);
    }
    // Each choice hits its colour exactly, so the error handed on stays 0 and one wrong index
    // would show up here.
    EXPECT_EQ(exact, 256);
}

TEST_F(TexturePaletteTest, AnUnwritableFileIsReported) {
    CTextureRGB texture;
    texture.allocate(2, 2);
    for (int i = 0; i < 4; ++i) texture.pixels32[i] = 0xFF102030u * static_cast<std::uint32_t>(i & 1);
    texture.writeTGA("small.tga", 24);
    CTgaReader reader;
    ASSERT_EQ(reader.open("small.tga", 1, 0), 1);
    ScopedStreamCapture log;
    // Opening a file for writing does not create folders, so both opens fail. Seeing both messages
    // shows that the first failure does not stop the second file.
    buildTexturePalette(reader, "no/such/folder/out.raw", 256);
    EXPECT_NE(log.text().find("Unable to open no/such/folder/out.raw"), std::string::npos);
    EXPECT_NE(log.text().find("Unable to open no/such/folder/out.ACT"), std::string::npos);
}

}  // namespace
