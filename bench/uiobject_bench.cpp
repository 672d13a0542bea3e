// Reading the intro window's template ("introd.win": a window, its labels, buttons and list)
// into live components, against a plain read of the same file's bytes. "ratio" is the
// template's reading over the plain read.
//
// The desktop drawing 20 windows made from a template of 50 controls each (labels and
// buttons) in the program's default theme, against one full-screen fill of the same frame:
// "ratio" is the windows' drawing over the fill's; "allocations" counts those of a frame,
// which must stay 0.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "bench/seconds_per_call.h"
#include "core/input/mouse.h"
#include "engine/framebuffer.h"
#include "engine/testing/draw_state.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/theme.h"
#include "ui/toolkit/uiobject.h"

namespace uiobject_bench {

const char* const kTemplateFile = "UI/Templates/introd.win";

// A desktop of its own and the template in the working folder; put back when it goes.
class CTemplateScene {
public:
    CTemplateScene() : previous_(desktop) {
        std::filesystem::create_directories("UI/Templates");
        std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Templates" / "introd.win",
                                   kTemplateFile, std::filesystem::copy_options::overwrite_existing);
        desktop = new CDesktop;
        desktop->setBounds(0, 0, 1024, 768);
    }
    ~CTemplateScene() {
        delete desktop;
        desktop = previous_;
    }
    CTemplateScene(const CTemplateScene&) = delete;
    CTemplateScene& operator=(const CTemplateScene&) = delete;

private:
    CDesktop* previous_;
};

void readTemplate() {
    auto* window = new CZylWindow("introd.win");
    benchmark::DoNotOptimize(window->childCount());
    delete window;
}

void readBytes() {
    std::ifstream file(kTemplateFile, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    benchmark::DoNotOptimize(bytes.data());
}

void BM_ReadIntroTemplate(benchmark::State& state) {
    CTemplateScene scene;
    for (auto _ : state) readTemplate();
    const double objects = secondsPerCall(readTemplate, 50);
    const double plain = secondsPerCall(readBytes, 50);
    state.counters["ratio"] = plain > 0 ? objects / plain : 0;
}
BENCHMARK(BM_ReadIntroTemplate)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

void BM_ReadIntroBytesBaseline(benchmark::State& state) {
    CTemplateScene scene;
    for (auto _ : state) readBytes();
}
BENCHMARK(BM_ReadIntroBytesBaseline)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

constexpr int kScreenWidth = 1024, kScreenHeight = 768;
constexpr int kWindows = 20, kControlsEach = 50;

// One window's template: 25 labels and 25 buttons in rows of ten, 190 x 170 inside.
std::string controlsTemplate() {
    std::string text = "<bgno>\n<text>\nControls\n<wsiz>\n190\n170\n";
    for (int c = 0; c < kControlsEach; ++c) {
        const int x = (c % 10) * 19, y = (c / 10) * 34;
        text += c % 2 ? "<butn>\n<bgno>\n<text>\nGo\n" : "<labl>\n<bgno>\n<text>\nName\n";
        text += "<loc >\n" + std::to_string(x) + "\n" + std::to_string(y) + "\n<size>\n18\n30\n<endo>\n";
    }
    return text + "<endo>\n";
}

// The windows on a desktop of their own over a mapped 32-bit frame, in the program's default
// theme; everything is put back when it goes.
class CTemplateWindowsScene {
public:
    CTemplateWindowsScene()
        : frame_(static_cast<std::size_t>(kScreenWidth) * kScreenHeight), previous_(desktop),
          cursorShown_(desktopCursor.shown), layoutStyle_(windowLayoutStyle) {
        mapFrameBuffer(frame_.data(), kScreenWidth, kScreenHeight, 32, kScreenWidth * 4);
        std::filesystem::create_directories("UI/Templates");
        std::filesystem::copy(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Themes", "UI/Themes",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::ofstream("UI/Templates/controls.win", std::ios::binary) << controlsTemplate();
        loadThemes();
        desktopCursor.shown = false;
        desktop = new CDesktop;
        desktop->setBounds(0, 0, kScreenWidth, kScreenHeight);
        for (int w = 0; w < kWindows; ++w) {
            auto* window = new CZylWindow("controls.win");
            window->setPosition((w % 5) * 204, (w / 5) * 190);
        }
    }
    ~CTemplateWindowsScene() {
        delete desktop;
        desktop = previous_;
        desktopCursor.shown = cursorShown_;
        unloadThemes();
        windowLayoutStyle = layoutStyle_;
    }
    CTemplateWindowsScene(const CTemplateWindowsScene&) = delete;
    CTemplateWindowsScene& operator=(const CTemplateWindowsScene&) = delete;

private:
    std::vector<std::uint32_t> frame_;
    ScopedDrawState state_;
    CDesktop* previous_;
    bool cursorShown_;
    int layoutStyle_;
};

void BM_DrawTemplateWindows(benchmark::State& state) {
    CTemplateWindowsScene scene;
    desktop->drawAll();  // anything made once is made
    const long long before = allocationCount.load();
    for (auto _ : state) desktop->drawAll();
    const long long allocations = allocationCount.load() - before;
    state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    const double windows = secondsPerCall([] { desktop->drawAll(); }, 20);
    const double fill = secondsPerCall([] { fillRect(0, 0, kScreenWidth - 1, kScreenHeight - 1, 7); }, 20);
    state.counters["ratio"] = fill > 0 ? windows / fill : 0;
    state.counters["controls"] = kWindows * kControlsEach;
}
BENCHMARK(BM_DrawTemplateWindows)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

void BM_TemplateWindowsFillBaseline(benchmark::State& state) {
    CTemplateWindowsScene scene;
    for (auto _ : state) fillRect(0, 0, kScreenWidth - 1, kScreenHeight - 1, 7);
}
BENCHMARK(BM_TemplateWindowsFillBaseline)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace uiobject_bench
