// The table list filled and drawn at two sizes, each against the smaller in the same process.
// Fill: 10,000 rows of 3 cells against 1,000, with a vertical scroll bar that every added row
// sets back; "ratio" stays near 10 while a row costs the same at any length (at most 12).
// Frame: one drawing of a 100,000-row list against a 100-row one of the same size on screen;
// "ratio" stays near 1 while drawing touches only the rows shown (at most 1.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/seconds_per_call.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "ui/toolkit/tablelist.h"

namespace tablelist_bench {

constexpr int kCells = 3;

void fillList(CTableList& list, int rows) {
    static const char* const kTexts[kCells] = {"Cessna 172", "KSEA", "12:45"};
    for (int r = 0; r < rows; ++r) {
        const int row = list.addRow(-1);
        for (int c = 0; c < kCells; ++c) list.setCellText(row, c, kTexts[c]);
    }
}

std::unique_ptr<CTableList> emptyList() {
    auto list = std::make_unique<CTableList>();
    list->setSize(300, 200);
    for (int c = 0; c < kCells; ++c) list->addColumn(-60, nullptr);
    list->showVerticalScrollBar(true);
    return list;
}

void BM_TableListFill(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double smallTime = 0, largeTime = 0;
    for (auto _ : state) {
        auto small = emptyList();
        auto large = emptyList();
        const auto t0 = Clock::now();
        fillList(*small, 1000);
        const auto t1 = Clock::now();
        fillList(*large, 10000);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(large->rowCount());
        smallTime += std::chrono::duration<double>(t1 - t0).count();
        const double mine = std::chrono::duration<double>(t2 - t1).count();
        largeTime += mine;
        state.SetIterationTime(mine);
    }
    state.counters["ratio"] = smallTime > 0 ? largeTime / smallTime : 0;
}
BENCHMARK(BM_TableListFill)->UseManualTime()->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

// A mapped 32-bit frame of its own, put back afterwards.
class CListFrame {
public:
    CListFrame() : pixels_(static_cast<std::size_t>(kWidth) * kHeight) {
        mapFrameBuffer(pixels_.data(), kWidth, kHeight, 32, kWidth * 4);
    }

    static constexpr int kWidth = 640, kHeight = 480;

private:
    std::vector<std::uint32_t> pixels_;
    ScopedDrawState state_;
};

void BM_TableListFrame(benchmark::State& state) {
    CListFrame frame;
    auto small = emptyList();
    auto large = emptyList();
    fillList(*small, 100);
    fillList(*large, 100000);
    for (CTableList* list : {small.get(), large.get()}) {
        list->setVerticalScroll(40);  // away from the first row, as a scrolled list is
        list->selectRow(45, false, false);
    }
    const double baseline = secondsPerCall([&] { small->redraw(); }, 200);
    for (auto _ : state) large->redraw();
    const double mine = secondsPerCall([&] { large->redraw(); }, 200);
    state.counters["ratio"] = baseline > 0 ? mine / baseline : 0;
}
BENCHMARK(BM_TableListFrame)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace tablelist_bench
