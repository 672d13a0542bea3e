// Drawing an articulated model of 200 nodes against one of 20 in the same process ("ratio" is
// the large tree's frame over the small one's: 10 when the cost per node is flat), every node
// moved by its relative placement and drawing one triangle to a renderer that only counts.
// Then the manager's cached part lookup against a search of the same tree ("ratio" is the
// cached lookup's time over the search's). Nothing may be allocated per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "bench/alloc_counter.h"
#include "bench/counting_view.h"
#include "bench/fixed_iterations.h"
#include "core/models/articmodel.h"
#include "core/models/modelmanager.h"
#include "engine/mini3d.h"

namespace articmodel_bench {

// A node's geometry: one triangle through the pipeline.
class CTriangleModel : public CModel {
public:
    void load(const char*) override {}
    void draw() override {
        static SVertex corners[3] = {{0, 0, 10, 0, 0, -1, 0, 0}, {1, 0, 10, 0, 0, -1, 1, 0}, {0, 1, 10, 0, 0, -1, 0, 1}};
        static const std::uint16_t triangle[3] = {0, 1, 2};
        CMini3D::drawPolyList(corners, 3, triangle, 1);
    }
    void drawShadow(const SVector&, const SVector&) override {}
    void drawBox() override {}
    bool isShared() const override { return false; }
    CModel* clone() override { return new CTriangleModel; }
    void collectTextureNames(StringList&) override {}
    bool segmentHits(const SVector&, const SVector&) override { return false; }
    bool segmentHitNearest(const SVector&, const SVector&, SModelHit&) override { return false; }
};

// A root and nodes - 1 nodes below it in chains of five, each placed and every other one
// turned as well, so that the deepest frame takes eight of the matrix stack's ten places.
std::unique_ptr<CArticModel> tree(int nodes) {
    auto root = std::make_unique<CArticModel>();
    root->setPartName("root");
    root->setLoadedModel(new CTriangleModel);
    CArticModel* parent = root.get();
    for (int i = 1; i < nodes; ++i) {
        if ((i - 1) % 5 == 0) parent = root.get();
        auto* node = new CArticModel;
        char name[32];
        std::snprintf(name, sizeof name, "node%03d", i);
        node->setPartName(name);
        node->setLoadedModel(new CTriangleModel);
        node->setBasePlacement(SVector(0, 0.01 * i, 0), SVector(i * 0.1, 0, 0));
        if ((i - 1) % 5 % 2 == 1) node->setRelativeOrientation(0.02 * i, 0, 0);
        parent->addChild(node);
        parent = node;
    }
    return root;
}

double drawTime(CArticModel& model, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) model.draw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ArticulatedDraw(benchmark::State& state) {
    CCountingNorthView view;
    std::unique_ptr<CArticModel> small = tree(20), large = tree(static_cast<int>(state.range(0)));
    double smallTime = 0, largeTime = 0;
    const long long listsBefore = CCountingNorthView::listsDrawn();
    const long long allocationsBefore = allocationCount.load();
    for (auto _ : state) {
        smallTime += drawTime(*small, 10);
        largeTime += drawTime(*large, 10);
    }
    const double frames = static_cast<double>(state.iterations()) * 10;
    state.counters["allocations_per_frame"] = static_cast<double>(allocationCount.load() - allocationsBefore) / frames;
    state.counters["lists_per_frame"] = static_cast<double>(CCountingNorthView::listsDrawn() - listsBefore) / frames;
    state.counters["ratio"] = largeTime / smallTime;
    state.counters["ns_per_node"] = largeTime * 1e9 / frames / static_cast<double>(state.range(0));
}
BENCHMARK(BM_ArticulatedDraw)->Arg(200)->Apply(fixedIterations);

void BM_CachedPartLookup(benchmark::State& state) {
    std::unique_ptr<CArticModel> model = tree(static_cast<int>(state.range(0)));
    char last[32];
    std::snprintf(last, sizeof last, "NODE%03d", static_cast<int>(state.range(0)) - 1);
    clearArticPartCache();
    double cachedTime = 0, searchTime = 0;
    long long found = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 100; ++i) found += CArticModelManager::findPartOf(model.get(), last) != nullptr;
        cachedTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < 100; ++i) found += model->findPart(last) != nullptr;
        searchTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    benchmark::DoNotOptimize(found);
    state.counters["ratio"] = cachedTime / searchTime;
    clearArticPartCache();
}
BENCHMARK(BM_CachedPartLookup)->Arg(200)->Apply(fixedIterations);

}  // namespace articmodel_bench
