// The desktop drawing a screen of windows: 20 containers of 50 components bound to a theme's
// widget, with no attachment or 3 each that do nothing, against one full-screen fill of the
// same frame. "ratio" is the tree's drawing over the fill's; "allocations" counts those of a
// frame, which must stay 0.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "bench/seconds_per_call.h"
#include "core/input/mouse.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/theme.h"

namespace component_bench {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kContainers = 20, kPerContainer = 50;

// A desktop of its own over a mapped 32-bit frame, a theme with a plain-colour button face,
// and the windows; everything is put back when it goes.
class CWindowsScene {
public:
    explicit CWindowsScene(int attachmentsEach)
        : frame_(static_cast<std::size_t>(kWidth) * kHeight), previous_(desktop), cursorShown_(desktopCursor.shown) {
        // The frame outlives its mapping: the saved drawing state unmaps it first.
        mapFrameBuffer(frame_.data(), kWidth, kHeight, 32, kWidth * 4);
        std::filesystem::create_directories("UI/Themes");
        std::ofstream("UI/Themes/bench.sch", std::ios::binary)
            << "THEMEID defa\nWIDGET Button\nCOLOR BACK 200 200 200 0\nCOLOR BORDER 0 0 0 0\n"
               "IGNORE_BITMAP_BACKGROUND\nIGNORE_BITMAP_BORDER\nWIDGETEND\n";
        loadThemes();
        desktopCursor.shown = false;
        desktop = new CDesktop;
        desktop->setBounds(0, 0, kWidth, kHeight);
        for (int w = 0; w < kContainers; ++w) {
            auto* window = new CContainer;
            window->addTo(nullptr, static_cast<std::uint32_t>(w));
            window->setBounds((w % 5) * 200, (w / 5) * 190, (w % 5) * 200 + 200, (w / 5) * 190 + 180);
            for (int c = 0; c < kPerContainer; ++c) {
                auto* component = new CComponent;
                component->addTo(window, static_cast<std::uint32_t>(c));
                component->setBounds((c % 10) * 20, (c / 10) * 36, (c % 10) * 20 + 18, (c / 10) * 36 + 34);
                component->applyTheme("Button", makeTag("defa"));
                for (int a = 0; a < attachmentsEach; ++a) {
                    auto* attachment = new CAttachment;
                    component->addAttachment(attachment);
                    attachment->release();  // the component's reference keeps it
                }
            }
        }
    }
    ~CWindowsScene() {
        delete desktop;
        desktop = previous_;
        desktopCursor.shown = cursorShown_;
        unloadThemes();
    }
    CWindowsScene(const CWindowsScene&) = delete;
    CWindowsScene& operator=(const CWindowsScene&) = delete;

private:
    std::vector<std::uint32_t> frame_;
    ScopedDrawState state_;
    CDesktop* previous_;
    bool cursorShown_;
};

void BM_DesktopDrawAll(benchmark::State& state) {
    CWindowsScene scene(static_cast<int>(state.range(0)));
    desktop->drawAll();  // anything made once is made
    const long long before = allocationCount.load();
    for (auto _ : state) desktop->drawAll();
    const long long allocations = allocationCount.load() - before;
    state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    const double tree = secondsPerCall([] { desktop->drawAll(); }, 20);
    const double fill = secondsPerCall([] { fillRect(0, 0, kWidth - 1, kHeight - 1, 7); }, 20);
    state.counters["ratio"] = fill > 0 ? tree / fill : 0;
    state.counters["components"] = kContainers * kPerContainer;
}
BENCHMARK(BM_DesktopDrawAll)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

void BM_FullScreenFillBaseline(benchmark::State& state) {
    CWindowsScene scene(0);
    for (auto _ : state) fillRect(0, 0, kWidth - 1, kHeight - 1, 7);
}
BENCHMARK(BM_FullScreenFillBaseline)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace component_bench
