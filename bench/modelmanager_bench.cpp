// Model managers' detail choice and the once-a-frame update of the global models: the cost of
// one item must not grow with the number of items. Each benchmark times a pass over 100 items
// and a pass over 1,000 in the same process and reports the ratio of their per-item costs
// ("ratio", target at most 1.2); a plain loop over the same items is the baseline beside them.
// Every iteration times ten passes over 100 items and one over 1,000; the ratio is that of the
// two sides' medians over the iterations, so a pass the machine's other work held up (a pass
// lasts microseconds, a wait for a core milliseconds) does not move it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/fixed_iterations.h"
#include "core/models/globalmodels.h"
#include "core/models/model.h"
#include "core/models/modelmanager.h"
#include "support/tag.h"

namespace modelmanager_bench {

// Each iteration's time of the ten small passes and of the large pass.
class PassTimes {
public:
    explicit PassTimes(const benchmark::State& state) {
        small_.reserve(static_cast<std::size_t>(state.max_iterations));
        large_.reserve(static_cast<std::size_t>(state.max_iterations));
    }
    void add(double small, double large) {
        small_.push_back(small);
        large_.push_back(large);
    }
    // The large pass's per-item time over the small passes', from the medians.
    double ratio() { return median(large_) / median(small_); }
    double largeMedian() { return median(large_); }

private:
    static double median(std::vector<double>& times) {
        if (times.empty()) return 0;
        auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
        std::nth_element(times.begin(), middle, times.end());
        return *middle;
    }
    std::vector<double> small_, large_;
};

class BenchModel : public CModel {
public:
    explicit BenchModel(bool articulated = false) : articulated_(articulated) {}
    void load(const char*) override {}
    void draw() override {}
    void drawShadow(const SVector&, const SVector&) override {}
    void drawBox() override {}
    bool isShared() const override { return false; }
    CModel* clone() override { return new BenchModel(articulated_); }
    void collectTextureNames(StringList&) override {}
    bool segmentHits(const SVector&, const SVector&) override { return false; }
    bool segmentHitNearest(const SVector&, const SVector&, SModelHit&) override { return false; }
    bool isArticulated() const override { return articulated_; }
    void removeAllCallbacks() override { ++clears; }
    int clears = 0;

private:
    bool articulated_;
};

std::vector<std::unique_ptr<CModelManager>> makeManagers(int n) {
    std::vector<std::unique_ptr<CModelManager>> managers;
    for (int i = 0; i < n; ++i) {
        auto manager = std::make_unique<CModelManager>();
        manager->insertEntry("low.bin", new BenchModel, makeTag("comp"), 40);
        manager->insertEntry("mid.bin", new BenchModel, makeTag("comp"), 120);
        manager->insertEntry("high.bin", new BenchModel, makeTag("comp"), 400);
        manager->selectDefault();
        managers.push_back(std::move(manager));
    }
    return managers;
}

// Each pass alternates the size so that every manager chooses again.
double selectPass(std::vector<std::unique_ptr<CModelManager>>& managers, int& flip) {
    const auto start = std::chrono::steady_clock::now();
    const std::int32_t pixels = (flip ^= 1) ? 100 : 300;
    for (auto& manager : managers) manager->selectByPixels(pixels);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SelectByPixels(benchmark::State& state) {
    auto small = makeManagers(100);
    auto large = makeManagers(1000);
    int flip = 0;
    PassTimes times(state);
    for (auto _ : state) {
        double smallTime = 0;
        for (int r = 0; r < 10; ++r) smallTime += selectPass(small, flip);
        times.add(smallTime, selectPass(large, flip));
    }
    state.counters["ratio"] = times.ratio();
    state.counters["ns_per_manager"] = times.largeMedian() * 1e9 / 1000.0;
}
BENCHMARK(BM_SelectByPixels)->Apply(fixedIterations);

double updatePass(std::vector<std::unique_ptr<BenchModel>>& models) {
    // The global list holds exactly these models for the pass.
    for (auto& model : models) model->registerModel("m.arm");
    const auto start = std::chrono::steady_clock::now();
    updateGlobalModels();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto& model : models) globalModelList().remove(model.get());
    return seconds;
}

std::vector<std::unique_ptr<BenchModel>> makeModels(int n) {
    std::vector<std::unique_ptr<BenchModel>> models;
    for (int i = 0; i < n; ++i) models.push_back(std::make_unique<BenchModel>(i % 2 == 0));
    return models;
}

void BM_UpdateGlobalModels(benchmark::State& state) {
    auto small = makeModels(100);
    auto large = makeModels(1000);
    PassTimes times(state);
    for (auto _ : state) {
        double smallTime = 0;
        for (int r = 0; r < 10; ++r) smallTime += updatePass(small);
        times.add(smallTime, updatePass(large));
    }
    state.counters["ratio"] = times.ratio();
    state.counters["ns_per_model"] = times.largeMedian() * 1e9 / 1000.0;
}
BENCHMARK(BM_UpdateGlobalModels)->Apply(fixedIterations);

// The baseline: a plain loop making the same virtual call on the same models.
void BM_PlainLoopBaseline(benchmark::State& state) {
    auto models = makeModels(1000);
    for (auto _ : state) {
        for (auto& model : models)
            if (model->isArticulated()) model->removeAllCallbacks();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_model"] = benchmark::Counter(1000.0 * static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainLoopBaseline)->Apply(fixedIterations);

}  // namespace modelmanager_bench
