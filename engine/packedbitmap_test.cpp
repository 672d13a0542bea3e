#include "engine/packedbitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/testing/draw_state.h"

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A 5 x 2 bitmap: row 0 has one run of 3 at column 1, row 1 a run of 1 at column 0 and a
// run of 2 at column 3.
std::vector<std::uint8_t> smallPbm() {
    std::vector<std::uint8_t> runs = {1, 0, 3, 0, 7, 8, 9, 0,   // row 0
                                      0, 0, 1, 0, 4, 0, 0, 0,   // row 1, first run
                                      3, 0, 2, 0, 5, 6, 0, 0};  // row 1, second run
    std::vector<std::uint8_t> out;
    for (std::uint32_t v : {kPbmMagic, 5u, 2u, 0u, 0u, 4u, 1u, 0u, 8u, 24u}) put32(out, v);
    out.insert(out.end(), runs.begin(), runs.end());
    return out;
}

TEST(PackedBitmap, RunsGiveTheirPixelsAndGapsAreTransparent) {
    CPackedBitmap bitmap;
    const auto file = smallPbm();
    ASSERT_TRUE(bitmap.readPBM(file.data(), file.size()));
    EXPECT_EQ(bitmap.width, 5);
    EXPECT_EQ(bitmap.height, 2);
    const int expected[2][5] = {{-1, 7, 8, 9, -1}, {4, -1, -1, 5, 6}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(bitmap.getPixel(x, y), expected[y][x]) << x << "," << y;
    EXPECT_EQ(bitmap.getPixel(0, 2), -1);
}

struct Damage {
    const char* name;
    std::size_t offset;  // the byte changed, or the new length when value < 0
    int value;
};

TEST(PackedBitmap, DamagedFilesAreRefusedBeforeAnythingIsAllocated) {
    const Damage damages[] = {
        {"magic", 0, 0x41},
        {"zero width", 4, 0},
        {"height beyond the file", 10, 0x7F},
        {"left not 0", 12, 1},
        {"right not width - 1", 20, 9},
        {"table past the runs", 36, 200},
        {"row past the runs", 32, 30},
        {"first row not at 0", 28, 4},
        {"run past the width", 56, 9},
        {"overlapping runs", 56, 0},
        {"cut short", 50, -1},
    };
    for (const Damage& damage : damages) {
        auto file = smallPbm();
        if (damage.value < 0)
            file.resize(damage.offset);
        else
            file[damage.offset] = static_cast<std::uint8_t>(damage.value);
        CPackedBitmap bitmap;
        EXPECT_FALSE(bitmap.readPBM(file.data(), file.size())) << damage.name;
        EXPECT_TRUE(bitmap.isEmpty()) << damage.name;
    }
}

TEST(PackedBitmap, DrawsItsRunsAtEightBitsAndLeavesTheGaps) {
    ScopedDrawState state;
    MappedFrame frame(8, 4, 8);
    fillRect(0, 0, 7, 3, 1);
    CPackedBitmap bitmap;
    const auto file = smallPbm();
    ASSERT_TRUE(bitmap.readPBM(file.data(), file.size()));
    bitmap.draw(6, 2);  // runs beyond the frame's right edge are cut
    EXPECT_EQ(frame.pixel(6, 2), 1u);
    EXPECT_EQ(frame.pixel(7, 2), 7u);
    EXPECT_EQ(frame.pixel(6, 3), 4u);
    EXPECT_EQ(frame.pixel(7, 3), 1u);
}

TEST(PackedBitmap, LoadsFromTheArtFolderWithItsPalette) {
    std::filesystem::create_directories("art");
    const auto file = smallPbm();
    std::ofstream("art/pic.pbm", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    std::vector<char> act(768, 0);
    act[3 * 7] = 100;
    std::ofstream("art/pic.ACT", std::ios::binary).write(act.data(), act.size());
    CPackedBitmap bitmap;
    bitmap.loadPBM("pic.pbm");
    EXPECT_STREQ(bitmap.name, "pic.pbm");
    EXPECT_EQ(bitmap.getPixel(1, 0), 7);
    ASSERT_NE(bitmap.scaledPalette, nullptr);
    EXPECT_EQ(bitmap.scaledPalette[21], 100);
    EXPECT_EQ(bitmap.flags & 1, 1u);
}

}  // namespace
