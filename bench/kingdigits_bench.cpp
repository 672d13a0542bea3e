// A King head's frequency readout (six digits drawn one by one in the 9-point digit font, the
// colour set per group, lit groups brightened) against the font drawing the same texts in one
// colour with drawText, at 16 and 32 bits per pixel, timed side by side. "ratio" is the
// head's time over the font's: what the per-digit colours cost. The target is at most 1.5.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/sample_font.h"
#include "cockpit/gauges/kingheads.h"
#include "core/navdb/freq.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"

namespace kingdigits_bench {

constexpr int kWidth = 640, kHeight = 400, kRows = 32, kColumns = 8;

struct DigitReadouts {
    CBitFont font;
    std::vector<std::string> texts;  // one per readout, as the heads show them

    DigitReadouts() {
        copySampleFont("ftdigi9");
        font.loadFont("ftdigi9.fnt");
        for (int i = 0; i < kRows * kColumns; ++i) {
            char text[16];
            kingFrequencyText(CFreq(108.0 + (i * 0.025)), text);
            texts.emplace_back(text);
        }
    }
};

DigitReadouts& readouts() {
    static DigitReadouts r;
    return r;
}

void BM_KingDigitsAgainstBitFont(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int bits = static_cast<int>(state.range(0));
    DigitReadouts& r = readouts();
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth) * kHeight * bits / 8);
    mapFrameBuffer(frame.data(), kWidth, kHeight, bits, kWidth * bits / 8);
    r.font.remapPalette();
    double ours = 0, fontTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
        for (int i = 0; i < kRows * kColumns; ++i)
            r.font.drawText(r.texts[static_cast<std::size_t>(i)].c_str(), 4 + (i % kColumns) * 78, 4 + (i / kColumns) * 12,
                            -2, -1);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (int i = 0; i < kRows * kColumns; ++i) {
            // Every third readout has a lit group, as under the mouse or the keys.
            std::uint8_t mhz = i % 3 == 0 ? kKingDigitSelected : kKingDigitNormal;
            std::uint8_t fraction = kKingDigitNormal;
            drawKingFrequency(&r.font, 4 + (i % kColumns) * 78, 4 + (i / kColumns) * 12,
                              r.texts[static_cast<std::size_t>(i)].c_str(), mhz, fraction);
        }
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        fontTime += std::chrono::duration<double>(t1 - t0).count();
        const double mine = std::chrono::duration<double>(t2 - t1).count();
        ours += mine;
        state.SetIterationTime(mine);
    }
    unmapFrameBuffer();
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
    state.counters["ratio"] = fontTime > 0 ? ours / fontTime : 0;
}
BENCHMARK(BM_KingDigitsAgainstBitFont)->Arg(16)->Arg(32)->ArgName("bpp")->UseManualTime()->Apply(fixedIterations);

}  // namespace kingdigits_bench
