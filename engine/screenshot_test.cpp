/*
 * Drives the screenshot writers against small mapped frames and checks the files byte by byte.
 * Each case sets up a frame of a given size and depth, fills its pixels where their values matter,
 * calls a writer and reads the result back from the working folder. Expected sizes and bytes are
 * worked out by hand, so a change in padding, row order or channel order shows up as a mismatch.
 */
#include "engine/screenshot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/testing/draw_state.h"
#include "platform/testing/stream_capture.h"
#include "platform/testing/temp_folder.h"
#include "support/testing/fatal_testing.h"

namespace {

// A file that cannot be opened gives an empty vector, which the cases below use to show that no
// file was made.
std::vector<std::uint8_t> readAll(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void touch(const char* name) { std::ofstream(name) << "x"; }

// Each case writes its files in a folder of its own.
class ScreenshotTest : public ::testing::Test {
protected:
    // here_ is built from folder_'s path, so folder_ must stay declared before it. Members are
    // destroyed in reverse, which leaves the folder until last.
    TempFolder folder_;
    ScopedCurrentFolder here_{folder_.path()};
    ScopedDrawState state_;
};

// Starts at the highest byte and shifts it up, so 36 10 0E 00 reads back as 0x0E1036, or 921654.
std::uint32_t little(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

TEST_F(ScreenshotTest, TakesTheFirstFreeNumberAndFillsAGapFirst) {
    MappedFrame frame(4, 2, 32);
    struct Case {
        std::vector<const char*> present;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "zyl0001.bmp"},
        {{"zyl0001.bmp", "zyl0002.bmp"}, "zyl0003.bmp"},
        {{"zyl0002.bmp"}, "zyl0001.bmp"},
    };
    for (const Case& c : cases) {
        // The cases share one folder, so the files of the case before are cleared or they would
        // count as taken names.
        for (const char* name : {"zyl0001.bmp", "zyl0002.bmp", "zyl0003.bmp"}) std::remove(name);
        for (const char* name : c.present) touch(name);
        EXPECT_EQ(saveScreenshot(), 1) << c.expected;
        // Four pixels take 12 bytes and need no padding; two such rows follow the 54 header bytes.
        EXPECT_EQ(readAll(c.expected).size(), 54u + 2 * 12) << c.expected;
    }
}

TEST_F(ScreenshotTest, BmpHeaderAndRowPaddingFollowTheFrameSize) {
    struct Case {
        int width, height;
        std::uint32_t fileSize, rowSize;
    };
    // The widths cover different padding: 640 * 3 = 1920 needs none, 1366 * 3 = 4098 gets two
    // bytes and 3 * 3 = 9 gets three. The first file size is 54 + 480 * 1920 = 921654.
    const Case cases[] = {{640, 480, 921654, 1920}, {1366, 2, 54 + 2 * 4100, 4100}, {3, 1, 54 + 12, 12}};
    for (const Case& c : cases) {
        MappedFrame frame(c.width, c.height, 32);
        ASSERT_EQ(saveScreenBMP("shot.bmp"), 1);
        const std::vector<std::uint8_t> bmp = readAll("shot.bmp");
        ASSERT_EQ(bmp.size(), c.fileSize) << c.width;
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        EXPECT_EQ(little(bmp, 2, 4), c.fileSize);
        EXPECT_EQ(little(bmp, 10, 4), 54u);
        EXPECT_EQ(little(bmp, 14, 4), 40u);
        EXPECT_EQ(little(bmp, 18, 4), static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(little(bmp, 22, 4), static_cast<std::uint32_t>(c.height));
        EXPECT_EQ(little(bmp, 26, 2), 1u);
        EXPECT_EQ(little(bmp, 28, 2), 24u);
        EXPECT_EQ(little(bmp, 34, 4), c.rowSize * static_cast<std::uint32_t>(c.height));
    }
}

TEST_F(ScreenshotTest, BmpRowsRunBottomUpInBlueGreenRedWithSixteenBitWhiteAs248And252) {
    {
        MappedFrame frame(2, 2, 32);
        const std::uint32_t pixels[4] = {0x112233u, 0x445566u, 0x778899u, 0xAABBCCu};
        std::memcpy(frame.bytes().data(), pixels, sizeof pixels);
        ASSERT_EQ(saveScreenBMP("rgb.bmp"), 1);
        const std::vector<std::uint8_t> bmp = readAll("rgb.bmp");
        const std::vector<std::uint8_t> rows(bmp.begin() + 54, bmp.end());
        // The file begins with the lower row, whose first pixel 0x778899 is written as 99 88 77.
        // Its second pixel ends the six colour bytes, and two zeros pad the row to eight before
        // the upper row follows.
        EXPECT_EQ(rows, (std::vector<std::uint8_t>{0x99, 0x88, 0x77, 0xCC, 0xBB, 0xAA, 0, 0, 0x33, 0x22, 0x11, 0x66,
                                                   0x55, 0x44, 0, 0}));
    }
    {
        MappedFrame frame(1, 1, 16);
        frame.bytes()[0] = 0xFF;
        frame.bytes()[1] = 0xFF;
        ASSERT_EQ(saveScreenBMP("white.bmp"), 1);
        const std::vector<std::uint8_t> bmp = readAll("white.bmp");
        // Only the three colour bytes are compared; the fourth byte of this one-pixel row is
        // padding.
        EXPECT_EQ(std::vector<std::uint8_t>(bmp.begin() + 54, bmp.begin() + 57),
                  (std::vector<std::uint8_t>{248, 252, 248}));
    }
}

TEST_F(ScreenshotTest, RawCaptureRenamesFromTheFirstDotAndWritesRedGreenBlueTopDown) {
    {
        MappedFrame frame(2, 1, 32);
        const std::uint32_t pixels[2] = {0x102030u, 0x405060u};
        std::memcpy(frame.bytes().data(), pixels, sizeof pixels);
        // The name has two dots, which shows that everything after the first one goes, not just
        // the last extension.
        EXPECT_EQ(saveScreenRaw("shot.1.tga"), 1);
        EXPECT_EQ(readAll("shot.RAW"), (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 0x40, 0x50, 0x60}));
    }
    {
        // The divisor widens a channel: 5-bit 31 is 248, 6-bit 63 is 252.
        MappedFrame frame(1, 1, 16);
        frame.bytes()[0] = 0xFF;
        frame.bytes()[1] = 0xFF;
        EXPECT_EQ(saveScreenRaw16("white16.x"), 1);
        EXPECT_EQ(readAll("white16.RAW"), (std::vector<std::uint8_t>{248, 252, 248}));
    }
    {
        MappedFrame frame(1, 1, 8);
        // At 8 bits the return value is the depth itself, so a non-zero result does not mean that
        // a file exists. The empty read of the .pcx name confirms it.
        EXPECT_EQ(saveScreenRaw("eight.raw"), 8);
        EXPECT_EQ(saveScreenshot(), 8);
        EXPECT_TRUE(readAll("zyl0001.pcx").empty());
    }
    {
        // With the catcher in place the fatal report arrives as a FatalError. It is raised before
        // the output is opened.
        ScopedFatalCatcher fatal;
        MappedFrame frame(1, 1, 32);
        EXPECT_THROW(saveScreenRaw32("noextension"), FatalError);
    }
}

TEST_F(ScreenshotTest, AnUnwritableFileIsReportedAndNothingIsWritten) {
    MappedFrame frame(2, 2, 32);
    ScopedStreamCapture log;
    // fopen creates no folders, so a path through a missing one fails for both writers.
    EXPECT_EQ(saveScreenBMP("no/such/folder/shot.bmp"), 0);
    EXPECT_EQ(saveScreenRaw32("no/such/folder/shot.tga"), 0);
    EXPECT_NE(log.text().find("saveScreenBMP - Unable to open file for writing."), std::string::npos);
    EXPECT_NE(log.text().find("saveScreenRaw32 - Unable to open output"), std::string::npos);
}

TEST_F(ScreenshotTest, StopsAfterTheLastNumber) {
    MappedFrame frame(1, 1, 32);
    char name[80];
    for (int n = 1; n <= kLastScreenshotNumber; ++n) {
        std::snprintf(name, sizeof name, "zyl%04d.bmp", n);
        touch(name);
    }
    ScopedStreamCapture log;
    EXPECT_FALSE(nextScreenshotName(name, sizeof name));
    EXPECT_EQ(saveScreenshot(), 0);
    // %04d is a minimum width, so a count running past 9999 would have produced this five-digit
    // name.
    EXPECT_TRUE(readAll("zyl10000.bmp").empty());
    for (int n = 1; n <= kLastScreenshotNumber; ++n) {
        std::snprintf(name, sizeof name, "zyl%04d.bmp", n);
        std::remove(name);
    }
}

}  // namespace
