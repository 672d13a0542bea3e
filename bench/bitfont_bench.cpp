// A bitmap font drawing 2,000 characters (25 lines of 80) of the small UI font at 8, 16 and
// 32 bits per pixel, against memset filling as many bytes as the glyphs' boxes hold pixels
// at that depth, timed side by side. "ratio" is the text's time over memset's: what
// deciding pixel by pixel between ink and background costs over plain stores.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/sample_font.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"

namespace bitfont_bench {

constexpr int kWidth = 640, kHeight = 400, kLines = 25, kColumns = 80;

struct TextFont {
    CBitFont font;
    std::string text;
    long long boxPixels = 0;  // width x height of every glyph drawn

    TextFont() {
        copySampleFont("ftasci10");
        font.loadFont("ftasci10.fnt");
        for (int line = 0; line < kLines; ++line) {
            for (int i = 0; i < kColumns; ++i) {
                const auto c = static_cast<unsigned char>(33 + (line * kColumns + i) % 94);
                text += static_cast<char>(c);
                boxPixels += static_cast<long long>(font.charWidth(c)) * font.charHeight(c);
            }
            if (line + 1 < kLines) text += '\n';
        }
    }
};

TextFont& textFont() {
    static TextFont f;
    return f;
}

// Each iteration fills the baseline's bytes and then draws the text; only the text counts as
// the iteration's time.
void BM_BitFontDrawText(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int bits = static_cast<int>(state.range(0));
    TextFont& f = textFont();
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth) * kHeight * bits / 8);
    std::vector<std::uint8_t> baseline(static_cast<std::size_t>(f.boxPixels) * bits / 8);
    mapFrameBuffer(frame.data(), kWidth, kHeight, bits, kWidth * bits / 8);
    f.font.remapPalette();
    double ours = 0, memsetTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::memset(baseline.data(), 0x5A, baseline.size());
        benchmark::DoNotOptimize(baseline.data());
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(f.font.drawText(f.text.c_str(), 4, 4, 15, -1));
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        memsetTime += std::chrono::duration<double>(t1 - t0).count();
        const double mine = std::chrono::duration<double>(t2 - t1).count();
        ours += mine;
        state.SetIterationTime(mine);
    }
    unmapFrameBuffer();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(f.text.size()));
    state.counters["ratio"] = memsetTime > 0 ? ours / memsetTime : 0;
    state.counters["box_pixels"] = static_cast<double>(f.boxPixels);
}
BENCHMARK(BM_BitFontDrawText)->Arg(8)->Arg(16)->Arg(32)->ArgName("bpp")->UseManualTime();

}  // namespace bitfont_bench
