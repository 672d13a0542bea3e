// Texture cache binds of cached textures over 512 slots: with the right slot hint (one name
// comparison) and with stale hints (a search of the used slots). Neither may allocate or
// open a file; the counters show both per bind. The baseline compares the same names in a
// plain loop.
#include <benchmark/benchmark.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/renderer.h"
#include "engine/texturecache.h"
#include "fixed_iterations.h"
#include "support/filelookup.h"

namespace texture_bench {

long long lookups = 0;
int countingHook(SFileInfo&) {
    ++lookups;
    return 0;
}

// 512 small 32-bit textures in a private folder, all loaded once.
struct Textures {
    std::vector<STextureRef> refs;
    std::string folder;
    Textures() {
        folder = (std::filesystem::temp_directory_path() / "zyl_texture_bench").string();
        std::filesystem::create_directories(folder + "/art");
        std::filesystem::current_path(folder);
        const std::string pixels(4096, '\x7F');
        for (int i = 0; i < kTextureSlotCount; ++i) {
            STextureRef r;
            std::snprintf(r.name, sizeof r.name, "tex%03d.raw", i);
            if (std::FILE* f = std::fopen((std::string("art/") + r.name).c_str(), "wb")) {
                std::fwrite(pixels.data(), 1, pixels.size(), f);
                std::fclose(f);
            }
            refs.push_back(r);
        }
        rendererActive = 0;
        initTexture(kTextureSlotCount);
        for (STextureRef& r : refs) useTextureRef(r, 0);
        addGetFileInfoHook(countingHook);
        addGetFileInfoHook(diskFileInfoHook);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
            std::filesystem::remove_all(std::filesystem::temp_directory_path() / "zyl_texture_bench", ignored);
        });
    }
    // The library runs a benchmark more than once, and the last of the family releases the
    // cache each time: the hooks go with it, or a third making holds more than the table.
    ~Textures() {
        removeGetFileInfoHook(diskFileInfoHook);
        removeGetFileInfoHook(countingHook);
    }
    Textures(const Textures&) = delete;
    Textures& operator=(const Textures&) = delete;
};
std::unique_ptr<Textures>& heldTextures() {
    static std::unique_ptr<Textures> held;
    return held;
}
Textures& textures() {
    if (!heldTextures()) heldTextures() = std::make_unique<Textures>();
    return *heldTextures();
}
// The last of the family takes the cache down again: the pipeline binds through a made cache,
// and the benchmarks after these draw without texture files.
void releaseTextures() {
    if (!heldTextures()) return;
    shutdownTexture();
    heldTextures().reset();
}

void BM_BindRightHint(benchmark::State& state) {
    std::vector<STextureRef>& refs = textures().refs;
    const long long allocations = allocationCount.load(), opens = lookups;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(useTextureRef(refs[i], 0));
        i = (i + 7) % refs.size();
    }
    state.counters["allocations"] = static_cast<double>(allocationCount.load() - allocations);
    state.counters["file lookups"] = static_cast<double>(lookups - opens);
}
BENCHMARK(BM_BindRightHint)->Apply(fixedIterations);

void BM_BindStaleHint(benchmark::State& state) {
    std::vector<STextureRef> refs = textures().refs;
    const long long allocations = allocationCount.load(), opens = lookups;
    std::size_t i = 0;
    for (auto _ : state) {
        refs[i].hint = static_cast<std::int32_t>((i + 1) % refs.size());  // another texture's slot
        benchmark::DoNotOptimize(useTextureRef(refs[i], 0));
        i = (i + 7) % refs.size();
    }
    state.counters["allocations"] = static_cast<double>(allocationCount.load() - allocations);
    state.counters["file lookups"] = static_cast<double>(lookups - opens);
}
BENCHMARK(BM_BindStaleHint)->Apply(fixedIterations);

// The baseline: the name comparisons a stale-hint bind makes on average, in a plain loop.
void BM_BaselineNameSearch(benchmark::State& state) {
    const std::vector<STextureRef>& refs = textures().refs;
    std::size_t i = 0;
    for (auto _ : state) {
        std::size_t found = 0;
        while (found < refs.size() && strcasecmp(refs[found].name, refs[i].name) != 0) ++found;
        benchmark::DoNotOptimize(found);
        i = (i + 7) % refs.size();
    }
    releaseTextures();
}
BENCHMARK(BM_BaselineNameSearch)->Apply(fixedIterations);

}  // namespace texture_bench
