// A label wrapping 1 KB and 10 KB of words at 200 pixels, timed side by side. "ratio" is the
// 10 KB text's time over the 1 KB text's: about 10 while the wrap's work grows with the text
// alone (each line measured as it grows, one glyph at a time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/sample_font.h"
#include "engine/bitfont.h"
#include "ui/toolkit/labels.h"

namespace labels_bench {

constexpr int kLabelWidth = 200;

struct WrapFixture {
    CBitFont font;
    CLabel small, large;

    WrapFixture() {
        copySampleFont("ftasci10");
        font.loadFont("ftasci10.fnt");
        for (CLabel* label : {&small, &large}) {
            label->setFont(&font);
            label->wrap = 1;
            label->setSize(kLabelWidth, 400);
        }
        small.setLabel(words(1024).c_str());
        large.setLabel(words(10240).c_str());
    }
    // Words of 1 to 9 letters, a newline now and then.
    static std::string words(std::size_t size) {
        std::string text;
        for (std::uint32_t n = 1; text.size() < size; ++n) {
            text.append(1 + n * 7 % 9, static_cast<char>('a' + n % 26));
            text += n % 23 == 0 ? '\n' : ' ';
        }
        text.resize(size);
        return text;
    }
};

WrapFixture& wrapFixture() {
    static WrapFixture f;
    return f;
}

void BM_LabelWrap(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    WrapFixture& f = wrapFixture();
    double smallTime = 0, largeTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        f.small.wrapText();
        benchmark::DoNotOptimize(f.small.lineBreakCount);
        const auto t1 = Clock::now();
        f.large.wrapText();
        benchmark::DoNotOptimize(f.large.lineBreakCount);
        const auto t2 = Clock::now();
        smallTime += std::chrono::duration<double>(t1 - t0).count();
        const double mine = std::chrono::duration<double>(t2 - t1).count();
        largeTime += mine;
        state.SetIterationTime(mine);
    }
    state.SetBytesProcessed(state.iterations() * 10240);
    state.counters["ratio"] = smallTime > 0 ? largeTime / smallTime : 0;
    state.counters["lines_10k"] = f.large.lineBreakCount + 1;
}
BENCHMARK(BM_LabelWrap)->UseManualTime();

}  // namespace labels_bench
