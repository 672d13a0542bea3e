// Records the intro movie through the movie recorder: a title spelled out letter by letter
// over a dusk gradient, with a bar along the bottom, 2 seconds at 256 x 192.
//   moviegen <program folder> [<movie path> <width> <height> <frames>]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/framebuffer.h"
#include "ui/windows/movies.h"

namespace {

// The title's letters, 5 x 7, a row a string.
struct SGlyph {
    const char* rows[7];
};
const SGlyph kTitle[] = {
    {{"11111", "00001", "00010", "00100", "01000", "10000", "11111"}},  // Z
    {{"10001", "10001", "01010", "00100", "00100", "00100", "00100"}},  // Y
    {{"10000", "10000", "10000", "10000", "10000", "10000", "11111"}},  // L
    {{"10001", "10001", "10001", "10001", "10001", "01010", "00100"}},  // V
    {{"01110", "10001", "10001", "11111", "10001", "10001", "10001"}},  // A
    {{"10001", "11001", "10101", "10011", "10001", "10001", "10001"}},  // N
    {{"11111", "10000", "10000", "11110", "10000", "10000", "11111"}},  // E
};
constexpr int kLetters = sizeof kTitle / sizeof kTitle[0];

std::uint32_t rgb(int r, int g, int b) {
    return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

void drawFrame(std::vector<std::uint32_t>& pixels, int w, int h, int frame, int frames) {
    // Deep blue at the top to orange at the horizon, the light rising a little each frame.
    for (int y = 0; y < h; ++y) {
        const int t = (y * 255) / (h - 1);
        const int lift = frame * 40 / frames;
        const std::uint32_t c = rgb(std::min(255, 20 + t * 3 / 4 + lift), std::min(255, 30 + t / 3 + lift / 2),
                                    std::max(0, 110 - t / 3));
        for (int x = 0; x < w; ++x) pixels[static_cast<std::size_t>(y) * w + x] = c;
    }
    // The letters, one more every other frame, scaled so the title spans most of the width.
    const int scale = std::max(1, w / 50);
    const int advance = 6 * scale;
    const int left = (w - (kLetters * advance - scale)) / 2, top = h / 3;
    for (int i = 0; i < kLetters && i * 2 <= frame; ++i)
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column) {
                if (kTitle[i].rows[row][column] != '1') continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        const int x = left + i * advance + column * scale + dx, y = top + row * scale + dy;
                        if (x >= 0 && x < w && y >= 0 && y < h) pixels[static_cast<std::size_t>(y) * w + x] = rgb(255, 255, 240);
                    }
            }
    // The bar grows to the full width on the last frame.
    const int barWidth = (frame + 1) * w / frames, barTop = h - h / 12;
    for (int y = barTop; y < barTop + std::max(1, h / 48) && y < h; ++y)
        for (int x = 0; x < barWidth; ++x) pixels[static_cast<std::size_t>(y) * w + x] = rgb(250, 200, 60);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: moviegen <program folder> [<movie path> <width> <height> <frames>]\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::current_path(argv[1], error);
    if (error) {
        std::fprintf(stderr, "moviegen: cannot enter %s\n", argv[1]);
        return 1;
    }
    const char* path = argc == 6 ? argv[2] : "movies\\zylintro.mov";
    const int w = argc == 6 ? std::atoi(argv[3]) : 256;
    const int h = argc == 6 ? std::atoi(argv[4]) : 192;
    const int frames = argc == 6 ? std::atoi(argv[5]) : 20;
    if (w < 2 || h < 2 || w > 4096 || h > kMaxRows || frames < 1) {
        std::fprintf(stderr, "moviegen: bad size or frame count\n");
        return 2;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    mapFrameBuffer(pixels.data(), w, h, 32, w * 4);
    startMovieCapture(path, w, h, 10);
    const bool recording = movieRecorder && movieRecorder->movie;
    for (int frame = 0; frame < frames; ++frame) {
        drawFrame(pixels, w, h, frame, frames);
        captureMovieFrame();
    }
    stopMovieCapture();
    unmapFrameBuffer();
    if (!recording) {
        std::fprintf(stderr, "moviegen: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
