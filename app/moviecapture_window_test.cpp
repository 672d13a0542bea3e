// The movie key in the program's window: Ctrl+Q starts a capture to "zylmovie.mov" and, 30
// frames (3 s of the capture's 0.1 s steps) later, stops it. Our reader parses the file: the
// Graphics settings' 256 x 192, one 60-unit Animation sample for each frame drawn between,
// every one decoding to a picture of the flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/testing/program_window.h"
#include "core/sim/frameclock.h"
#include "platform/testing/sdl_input.h"
#include "ui/windows/movies.h"

namespace {

program_window::SWindowRun run;

void check(bool ok, const char* what) { run.check(ok, what); }

void pressMovieKey() {
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
    platform::testing::pushKeyPress(SDL_SCANCODE_Q, SDLK_q);
    platform::testing::pushKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, false);
}

constexpr int kStart = 5, kStop = kStart + 30, kRead = kStop + 4;
int framesCaptured = 0;

void readMovie() {
    CMovieFileReader reader;
    check(reader.open("zylmovie.mov"), "the capture wrote zylmovie.mov");
    const SMovieTrack& track = reader.track();
    std::fprintf(stderr, "%zu samples, %d frames drawn while capturing\n", track.samples.size(), framesCaptured);
    check(track.width == 256 && track.height == 192, "the movie is 256 x 192");
    check(track.codec == kAnimationCodec && track.depth == 32, "its samples are 32-bit Animation frames");
    check(track.timeScale == kMovieTimeScale, "its time scale is 600");
    check(framesCaptured >= 25 && track.samples.size() == static_cast<std::size_t>(framesCaptured),
          "one sample for each frame drawn while capturing");
    std::vector<std::uint8_t> sample, picture(256 * 192 * 4);
    for (std::size_t i = 0; i < track.samples.size(); ++i) {
        if (track.samples[i].duration != 60) check(false, "each sample lasts 60 units");
        std::fill(picture.begin(), picture.end(), 0);
        if (!reader.readSample(i, sample) ||
            !decodeAnimationFrame(sample.data(), sample.size(), picture.data(), 256, 192, 256 * 4)) {
            check(false, "each sample decodes");
            return;
        }
    }
    // The last frame shows the flight: more than one colour.
    bool varied = false;
    for (std::size_t p = 4; p < picture.size() && !varied; p += 4)
        varied = std::memcmp(picture.data() + p, picture.data(), 4) != 0;
    check(varied, "the captured frame is a picture");
}

void onShell(const char* what) {
    if (!run.followShell(what) || !run.flightBegun()) return;
    const int f = run.frame - run.flightFrame;
    // The state before this frame is the last one's after its step: a frame that stepped
    // capturing drew a sample.
    if (isMovieCapturing()) ++framesCaptured;
    if (f == kStart || f == kStop) pressMovieKey();
    if (f == kStart + 3) check(isMovieCapturing() == 1 && movieCaptureFPS() == 10, "Ctrl+Q starts capturing at 10 fps");
    if (f == kStart + 3) {
        // The test sets each frame's step before it runs; the step the frame measured shows in
        // its frame rate.
        const SFrameRateSamples& samples = frameRateSamples;
        const float rate = samples.rate[(samples.start + samples.count - 1) % SFrameRateSamples::kSize];
        check(rate == 65536.0f / static_cast<float>(65536 / 10), "the frame step follows the capture rate");
    }
    if (f == kStop + 3) check(isMovieCapturing() == 0, "Ctrl+Q again stops");
    if (f == kRead) {
        readMovie();
        quitRequested = 1;
    }
}

int captureAMovie() { return program_window::runFlightScript(run, onShell, kRead); }

TEST(MovieCaptureWindow, TheMovieKeyRecordsTheFramesDrawnBetweenItsPresses) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(captureAMovie()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
