/*
 * Checks the movie player and the frame recorder through movie files written to and read from
 * disk. The player tests write short movies whose pixels encode their own frame, column and row,
 * then open them and compare what reaches the screen hook. Time comes from a test clock, so
 * playback moves only when a test advances it. The capture tests go the other way: they fill a
 * mapped frame buffer with known pixels, record or grab it, and compare the result with the source
 * columns and rows expected. The recorder is one global, so each capture test must leave it
 * stopped.
 */
#include "ui/windows/movies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/testing/draw_state.h"
#include "ui/toolkit/testing/ui_input.h"
#include "support/testing/scoped_seam.h"
#include "ui/windows/windowsworld.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The cast keeps the shift by 24 unsigned: a first byte of 0x80 or more would otherwise run into
// the sign bit of an int.
std::uint32_t be32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// Frames of w x h whose pixel (x, y) of frame k is colour(k, x, y), as the codec stores it.
std::uint32_t colour(int k, int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(k << 16 | x << 8 | y); }

// The codec goes into the track's layout only; the frames are Animation data whatever it says.
// Each sample lasts 60 units, a tenth of a second. The ASSERTs leave only this helper when they
// fail, so the calling test still runs on.
void writeMovie(const std::string& path, int w, int h, int frames, int left = 0, int top = 0,
                std::uint32_t codec = kAnimationCodec) {
    CMovieFileWriter writer;
    ASSERT_TRUE(writer.create(path));
    Bytes pixels(static_cast<std::size_t>(w) * h * 4);
    // Room for the largest frame the codec can make, reused for each frame; only the first `size`
    // bytes belong to the current one.
    Bytes sample(maxAnimationFrameSize(w, h));
    for (int k = 0; k < frames; ++k) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint32_t v = colour(k, x, y);
                // Rows are packed here, w * 4 bytes apart, with alpha first whatever the host's
                // byte order.
                std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
                p[0] = static_cast<std::uint8_t>(v >> 24);
                p[1] = static_cast<std::uint8_t>(v >> 16);
                p[2] = static_cast<std::uint8_t>(v >> 8);
                p[3] = static_cast<std::uint8_t>(v);
            }
        const std::size_t size = encodeAnimationFrame(pixels.data(), w, h, w * 4, sample.data());
        ASSERT_TRUE(writer.addSample(sample.data(), size, 60));
    }
    SMovieTrackLayout layout;
    layout.width = w;
    layout.height = h;
    layout.left = left;
    layout.top = top;
    layout.codec = codec;
    ASSERT_TRUE(writer.finish(layout));
}

// The surfaces handed to the screen, as the blitter saw them.
std::vector<SMovieSurface> blitted;
// Keeps a copy of the surface, not of its pixels: the buffer pointer still leads to the player's
// memory, so it must be read before freeMovie.
struct RecordingScreen : CWindowsWorld {
    void blitMovieSurface(const SMovieSurface& surface) override { blitted.push_back(surface); }
};

// The list of surfaces is shared by all tests and so emptied for each. The screen is declared
// before the seam that holds its address, so it is destroyed after the seam.
class MoviePlayers : public ::testing::Test {
protected:
    MoviePlayers() { blitted.clear(); }
    RecordingScreen screen_;
    const ScopedSeam<CWindowsWorld> seam_{setWindowsWorld, &screen_};
    uitesting::ScopedTestClock clock_;
};

TEST(MoviePitch, WidthRoundsUpToFour) {
    const std::pair<int, int> cases[] = {{17, 20}, {16, 16}, {1, 4}, {3, 4}, {4, 4}, {255, 256}};
    for (const auto& [width, pitch] : cases) EXPECT_EQ(moviePitch(width), pitch) << width;
}

// The track's offset of 40, 25 must not shift the picture inside the surface. Width 17 gives a
// pitch of 20, so the buffer holds 60 pixels, not 51, and row 1 starts at index 20.
TEST_F(MoviePlayers, ABoxAwayFromTheOriginDrawsAtTheWorldsOrigin) {
    writeMovie("placed.mov", 17, 3, 2, 40, 25);
    SMoviePlayer* player = openMovie("placed.mov");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->surface.width, 17);
    EXPECT_EQ(player->surface.height, 3);
    EXPECT_EQ(player->surface.pitch, 20);
    EXPECT_EQ(player->pixels.size(), 20u * 3u);

    // Neither startMovie nor runMovieTask has been called: an opened movie can show its first
    // frame at once.
    updateMovieFrame(player, 100, 50);
    ASSERT_EQ(blitted.size(), 1u);
    EXPECT_EQ(blitted[0].buffer, player->surface.buffer);
    EXPECT_EQ(blitted[0].x, 100);
    EXPECT_EQ(blitted[0].y, 50);
    // The first frame, in the host's 0xAARRGGBB order, row by row at the pitch.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 17; ++x) ASSERT_EQ(player->surface.buffer[y * 20 + x], colour(0, x, y)) << x << "," << y;
    freeMovie(player);
}

TEST_F(MoviePlayers, PlaysByTheClockUntilDone) {
    writeMovie("three.mov", 4, 2, 3);  // 3 tenths of a second
    SMoviePlayer* player = openMovie("three.mov");
    ASSERT_NE(player, nullptr);
    // The task has to run before the update, as it picks and decodes the frame. Bits 16 to 23 of a
    // pixel hold the frame number that colour() put there.
    auto shown = [&] {
        runMovieTask(player);
        updateMovieFrame(player, 0, 0);
        return static_cast<int>(player->surface.buffer[0] >> 16 & 0xFF);
    };
    // Not started: the time stands.
    clock_.advance(0.5);
    EXPECT_EQ(shown(), 0);
    // This says that the end is not reached, not that time is running: it is 1 before the start as
    // well.
    EXPECT_EQ(isMoviePlaying(player), 1);

    startMovie(player);
    // 0.15 seconds is about 90 units, inside frame 1, which covers 60 to 119.
    clock_.advance(0.15);
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(isMoviePlaying(player), 1);

    stopMovie(player);
    // The second spent stopped must not count later: if it did, the next start would jump past the
    // end at 180 units.
    clock_.advance(1.0);
    EXPECT_EQ(shown(), 1);

    startMovie(player);
    // About 90 + 60 = 150 units, inside frame 2, which covers 120 to 179.
    clock_.advance(0.1);
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(isMoviePlaying(player), 1);
    clock_.advance(1.0);
    EXPECT_EQ(shown(), 2);  // the last frame stays
    EXPECT_EQ(isMoviePlaying(player), 0);
    freeMovie(player);
}

TEST_F(MoviePlayers, WhatIsNoAnimationMovieDoesNotOpen) {
    // A well-formed file with good frames, refused for its codec tag alone.
    writeMovie("jpeg.mov", 4, 2, 1, 0, 0, makeTag("jpeg"));
    std::ofstream("text.mov") << "not a movie";
    // Longer than the 255 characters a data path may have.
    const std::string longName(300, 'a');
    for (const char* path : {"jpeg.mov", "text.mov", "missing.mov", "../placed.mov", longName.c_str()})
        EXPECT_EQ(openMovie(path), nullptr) << path;
    // The null player is ignored throughout.
    updateMovieFrame(nullptr, 0, 0);
    runMovieTask(nullptr);
    startMovie(nullptr);
    EXPECT_EQ(isMoviePlaying(nullptr), 0);
    freeMovie(nullptr);
    EXPECT_TRUE(blitted.empty());
}

// ---- capture ----

class MovieCapture : public ::testing::Test {
protected:
    // An ASSERT that fails returns from the test before its own stop. The recording left running
    // would make the next test's start do nothing, so it is ended here too.
    ~MovieCapture() override { stopMovieCapture(); }
    ScopedDrawState draw_;
};

// The frame pixel, as a host pixel of the 32-bit frame.
std::uint32_t framePixel(int x, int y) { return 0x01000000u * (x % 7) | static_cast<std::uint32_t>(x << 12 | y); }

// The shift moves the picture left by that many columns, so that successive captures differ. The
// rows are written without gaps, so w must be the frame's full width.
void fill32(MappedFrame& frame, int w, int h, int shift) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = framePixel(x + shift, y);
            std::memcpy(frame.bytes().data() + (static_cast<std::size_t>(y) * w + x) * 4, &v, 4);
        }
}

TEST_F(MovieCapture, ACapturedFileParsesBackToTheGrabbedPixels) {
    const int w = 10, h = 9;
    MappedFrame frame(w, h, 32);
    // The backslash separates folders here: the same file is opened below with a forward slash.
    startMovieCapture("films\\capture.mov", 4, 3, 30);
    ASSERT_EQ(isMovieCapturing(), 1);
    EXPECT_EQ(movieCaptureFPS(), 30);
    for (int k = 0; k < 3; ++k) {
        fill32(frame, w, h, k);
        captureMovieFrame();
    }
    // The recording is ended before the reader opens the file.
    stopMovieCapture();
    EXPECT_EQ(isMovieCapturing(), 0);

    CMovieFileReader reader;
    ASSERT_TRUE(reader.open("films/capture.mov"));
    const SMovieTrack& track = reader.track();
    EXPECT_EQ(track.codec, kAnimationCodec);
    EXPECT_EQ(track.width, 4);
    EXPECT_EQ(track.height, 3);
    ASSERT_EQ(track.samples.size(), 3u);
    // Steps 2.5 and 3, truncated: columns 0, 2, 5, 7 and rows 0, 3, 6.
    const int columns[] = {0, 2, 5, 7}, rows[] = {0, 3, 6};
    // Frame k was filled with a shift of k, so its source column moves along: for k = 2 and x = 3
    // the pixel comes from column 7 + 2 = 9. The top byte of framePixel varies too, so a lost
    // alpha byte would show.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(track.samples[k].duration, 60u);  // whatever the capture rate
        Bytes sample, pixels(4 * 3 * 4, 0);
        ASSERT_TRUE(reader.readSample(k, sample));
        ASSERT_TRUE(decodeAnimationFrame(sample.data(), sample.size(), pixels.data(), 4, 3, 16));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(be32(pixels.data() + (y * 4 + x) * 4), framePixel(columns[x] + k, rows[y]))
                    << k << ": " << x << "," << y;
    }
}

// The expected columns are found by adding the float step again and again, as a product x * step
// may round differently and pick a neighbouring column.
TEST_F(MovieCapture, GrabStepsAreSinglePrecisionAndTruncated) {
    // 1000 / 300 is not exact in single precision: the accumulated step is what picks.
    MappedFrame frame(1000, 1, 32);
    // Each pixel holds its own column number, so a grabbed value tells directly which column was
    // picked.
    for (int x = 0; x < 1000; ++x) {
        const std::uint32_t v = static_cast<std::uint32_t>(x);
        std::memcpy(frame.bytes().data() + 4 * x, &v, 4);
    }
    SMovieWorld world;
    world.width = 300;
    world.height = 1;
    world.rowBytes = 1200;
    world.pixels.assign(1200, 0);
    grabScreen(world);
    const float step = 1000.0f / 300.0f;
    float sum = 0.0f;
    int column = 0;
    for (int x = 0; x < 300; ++x) {
        ASSERT_EQ(be32(world.pixels.data() + 4 * x), static_cast<std::uint32_t>(column)) << x;
        sum += step;
        // Moved on after the check, so pixel 0 takes column 0; pixel 1 then takes 3 and pixel 2
        // takes 6.
        column = static_cast<int>(sum);
    }
}

TEST_F(MovieCapture, ASixteenBitFrameIsConverted) {
    MappedFrame frame(2, 1, 16);
    // The channel layout is a global, put back before the checks so that later tests find it
    // unchanged.
    const SChannelLayout saved = displayChannels16;
    displayChannels16 = SChannelLayout{11, 5, 0, 3, 2, 3};  // 5-6-5
    const std::uint16_t pixels[2] = {0xF800, 0x07FF};
    std::memcpy(frame.bytes().data(), pixels, 4);
    SMovieWorld world;
    world.width = 2;
    world.height = 1;
    world.rowBytes = 8;
    world.pixels.assign(8, 0);
    grabScreen(world);
    displayChannels16 = saved;
    // Full 5-bit red, 31, must widen to 255 and not to 31 << 3 = 248. The alpha byte of a
    // converted pixel is 0.
    EXPECT_EQ(be32(world.pixels.data()), 0x00FF0000u);
    EXPECT_EQ(be32(world.pixels.data() + 4), 0x0000FFFFu);
}

// The first recording keeps its rate, size and file, and the refused start must not create a file
// of its own.
TEST_F(MovieCapture, ASecondStartIsIgnored) {
    MappedFrame frame(8, 8, 32);
    startMovieCapture("first.mov", 4, 4, 10);
    startMovieCapture("second.mov", 2, 2, 25);
    EXPECT_EQ(movieCaptureFPS(), 10);
    captureMovieFrame();
    stopMovieCapture();
    stopMovieCapture();  // none runs: nothing
    EXPECT_TRUE(std::filesystem::exists("first.mov"));
    EXPECT_FALSE(std::filesystem::exists("second.mov"));
    CMovieFileReader reader;
    ASSERT_TRUE(reader.open("first.mov"));
    EXPECT_EQ(reader.track().width, 4);
    EXPECT_EQ(reader.track().samples.size(), 1u);
}

TEST_F(MovieCapture, RatesBelowOneAndEmptySizesAreRefused) {
    struct Case {
        int width, height, fps;
    };
    // The last width is one above the limit of 16,384. Each case breaks a single rule, so no other
    // value can be the cause of the refusal.
    const Case cases[] = {{256, 192, 0}, {256, 192, -5}, {0, 192, 10}, {256, -1, 10}, {16385, 192, 10}};
    for (const Case& c : cases) {
        startMovieCapture("refused.mov", c.width, c.height, c.fps);
        EXPECT_EQ(isMovieCapturing(), 0) << c.width << "x" << c.height << " at " << c.fps;
        EXPECT_EQ(movieCaptureFPS(), 0);
    }
    // The refusal has to come before the file is made, or an empty one would be left behind.
    EXPECT_FALSE(std::filesystem::exists("refused.mov"));
}

// One path leaves the program folder and the other is too long, so no file is made. The recording
// still counts as running and reports its rate, and a capture has to cope with the null writer.
TEST_F(MovieCapture, ARecordingWithoutItsFileStillCaptures) {
    MappedFrame frame(8, 8, 32);
    const std::string longName(300, 'b');
    for (const std::string& path : {std::string("../outside.mov"), longName}) {
        startMovieCapture(path.c_str(), 4, 4, 10);
        EXPECT_EQ(isMovieCapturing(), 1) << path;
        EXPECT_EQ(movieCaptureFPS(), 10);
        ASSERT_NE(movieRecorder, nullptr);
        EXPECT_EQ(movieRecorder->movie, nullptr);
        captureMovieFrame();
        stopMovieCapture();
        EXPECT_EQ(isMovieCapturing(), 0);
    }
    EXPECT_FALSE(std::filesystem::exists("../outside.mov"));
}

}  // namespace
