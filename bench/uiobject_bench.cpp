// Reading the intro window's template ("introd.win": a window, its labels, buttons and list)
// into live components, against a plain read of the same file's bytes. "ratio" is the
// template's reading over the plain read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/fixed_iterations.h"
#include "bench/seconds_per_call.h"
#include "ui/toolkit/component.h"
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

}  // namespace uiobject_bench
