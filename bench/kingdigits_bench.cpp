// A King radio head's frequency readout: 200 six-character frequencies drawn digit by digit
// in the 9-point digit font, each digit group in its own amber (drawKingFrequency), against
// the bit font drawing the same texts in one colour (CBitFont::drawTextLeft), at 16 and 32
// bits per pixel, timed side by side. "ratio" is the heads' time over the font's (target: at
// most 1.5).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
// A King head's frequency readout (six digits drawn one by one in the 9-point digit font, the
// colour set per group, lit groups brightened) against the font drawing the same texts in one
// colour with drawText, at 16 and 32 bits per pixel, timed side by side. "ratio" is the
// head's time over the font's: what the per-digit colours cost. The target is at most 1.5.
#include <chrono>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/sample_font.h"
#include "bench/side_by_side.h"
#include "cockpit/gauges/kingheads.h"
#include "core/navdb/freq.h"
#include "engine/bitfont.h"
#include "engine/framebuffer.h"

namespace kingdigits_bench {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kTexts = 200;

struct Readouts {
    CBitFont font;
    char texts[kTexts][16] = {};

    Readouts() {
        copySampleFont("ftdigi9");
        font.loadFont("ftdigi9.fnt");
        for (int i = 0; i < kTexts; ++i) kingFrequencyText(CFreq(108.0 + 0.05 * i), texts[i]);
    }
    static int columnOf(int i) { return 8 + (i % 10) * 100; }
    static int rowOf(int i) { return 8 + (i / 10) * 36; }
};

void BM_KingDigitsAgainstBitFont(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    Readouts readouts;
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(kWidth) * kHeight * bits / 8);
    mapFrameBuffer(frame.data(), kWidth, kHeight, bits, 0);
    readouts.font.remapPalette();
    // Every other readout with its MHz group selected, as a head holding the keys shows it.
    std::uint8_t mhz[kTexts] = {}, fraction[kTexts] = {};
    for (int i = 0; i < kTexts; i += 2) mhz[i] = kKingDigitSelected;
    sideBySide(
        state,
        [&] {
            CBitFont::setTrueColor(kKingAmber.red, kKingAmber.green, kKingAmber.blue);
            for (int i = 0; i < kTexts; ++i)
                readouts.font.drawTextLeft(Readouts::columnOf(i), Readouts::rowOf(i), -2, -1, readouts.texts[i]);
            benchmark::DoNotOptimize(frame.data());
        },
        [&] {
            for (int i = 0; i < kTexts; ++i)
                drawKingFrequency(&readouts.font, Readouts::columnOf(i), Readouts::rowOf(i) + 12, readouts.texts[i],
                                  mhz[i], fraction[i]);
            benchmark::DoNotOptimize(frame.data());
        });
    unmapFrameBuffer();
}
BENCHMARK(BM_KingDigitsAgainstBitFont)
    ->Arg(16)
    ->Arg(32)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Apply(fixedIterations);
constexpr int kWidth = 640, kHeight = 400, kRows = 32, kColumns = 8;
struct DigitReadouts {
    std::vector<std::string> texts;  // one per readout, as the heads show them
    DigitReadouts() {
        for (int i = 0; i < kRows * kColumns; ++i) {
            char text[16];
            kingFrequencyText(CFreq(108.0 + (i * 0.025)), text);
            texts.emplace_back(text);
        }
DigitReadouts& readouts() {
    static DigitReadouts r;
    return r;
    using Clock = std::chrono::steady_clock;
    DigitReadouts& r = readouts();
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
            // Every third readout has a lit group, as under the mouse or the keys.
            std::uint8_t mhz = i % 3 == 0 ? kKingDigitSelected : kKingDigitNormal;
            std::uint8_t fraction = kKingDigitNormal;
            drawKingFrequency(&r.font, 4 + (i % kColumns) * 78, 4 + (i / kColumns) * 12,
                              r.texts[static_cast<std::size_t>(i)].c_str(), mhz, fraction);
        const auto t2 = Clock::now();
        fontTime += std::chrono::duration<double>(t1 - t0).count();
        const double mine = std::chrono::duration<double>(t2 - t1).count();
        ours += mine;
        state.SetIterationTime(mine);
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
    state.counters["ratio"] = fontTime > 0 ? ours / fontTime : 0;
BENCHMARK(BM_KingDigitsAgainstBitFont)->Arg(16)->Arg(32)->ArgName("bpp")->UseManualTime()->Apply(fixedIterations);

}  // namespace kingdigits_bench
