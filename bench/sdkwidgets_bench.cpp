// A plug-in's widget accessor on a desktop of 40 plug-in windows of 50 check boxes each: the
// entry finds the window by its id, then the check box by its id, against the toolkit's own
// search for that check box in the target window. Each call reads all 50 check boxes of the
// last window made (every window is looked at before it), so that near and far children
// count alike. "ratio" is the entry's time over the search's (at most 3).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/fixed_iterations.h"
#include "bench/seconds_per_call.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "sdk/sdkwindow.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/pbgbuttons.h"

namespace sdkwidgets_bench {

constexpr int kWindows = 40, kPerWindow = 50;
constexpr std::uint32_t kFirstWindowId = 1000;

// A desktop of its own with the windows; put back when it goes.
class CPluginWindowsScene {
public:
    CPluginWindowsScene() : previous_(desktop) {
        desktop = new CDesktop;
        desktop->setBounds(0, 0, 1024, 768);
        for (int w = 0; w < kWindows; ++w) {
            auto* window = new CZylSDKWindow(nullptr, nullptr);
            window->setId(kFirstWindowId + static_cast<std::uint32_t>(w));
            for (int c = 0; c < kPerWindow; ++c) (new CPBGCheckBox)->addTo(window, static_cast<std::uint32_t>(c + 1));
            target = window;  // the last made: every window is looked at before it
        }
        fillHostApi(table_);
    }
    ~CPluginWindowsScene() {
        delete desktop;
        desktop = previous_;
    }
    CPluginWindowsScene(const CPluginWindowsScene&) = delete;
    CPluginWindowsScene& operator=(const CPluginWindowsScene&) = delete;

    ZylGetWidgetIntFn stateEntry() const { return reinterpret_cast<ZylGetWidgetIntFn>(table_[kHostGetUICheckboxState]); }

    CZylSDKWindow* target = nullptr;

private:
    CDesktop* previous_;
    ZylHostEntry table_[ZYL_HOST_API_ENTRIES] = {};
};

void findAllIn(CZylSDKWindow* window) {
    for (int c = 1; c <= kPerWindow; ++c) benchmark::DoNotOptimize(window->findById(static_cast<std::uint32_t>(c)));
}

void BM_CheckboxStateAmongPluginWindows(benchmark::State& state) {
    CPluginWindowsScene scene;
    const auto windowId = static_cast<std::int32_t>(scene.target->id);
    const ZylGetWidgetIntFn entry = scene.stateEntry();
    auto readAll = [&] {
        for (int c = 1; c <= kPerWindow; ++c) benchmark::DoNotOptimize(entry(windowId, c));
    };
    for (auto _ : state) readAll();
    CZylSDKWindow* target = scene.target;
    const double accessor = secondsPerCall(readAll, 2000);
    const double search = secondsPerCall([&] { findAllIn(target); }, 2000);
    state.counters["ratio"] = search > 0 ? accessor / search : 0;
}
BENCHMARK(BM_CheckboxStateAmongPluginWindows)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

void BM_FindByIdInTargetWindowBaseline(benchmark::State& state) {
    CPluginWindowsScene scene;
    CZylSDKWindow* target = scene.target;
    for (auto _ : state) findAllIn(target);
}
BENCHMARK(BM_FindByIdInTargetWindowBaseline)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace sdkwidgets_bench
