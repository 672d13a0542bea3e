// The moving world objects per frame. "ratio" of BM_AnimatedWorldFrame is the time per object
// with 1,000 animated objects and 100 flocks over that with 100 and 10 (at most 1.2: the cost
// per object stays flat); "allocations" what the frames allocated (0). BM_ChainFrame steps a
// 100-link and a 10-link hanging chain through 0.3-s frames (each split into four steps):
// "ratio" is the long chain's time over the short one's (at most 12, the link count's ratio
// with some room).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/base/stream.h"
#include "core/sim/animobject.h"
#include "core/sim/birdgroup.h"
#include "core/sim/brick.h"
#include "platform/random.h"

namespace worldanim_bench {

using Clock = std::chrono::steady_clock;
double nsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

SPosition fieldOrigin() { return makePosition(47.0 * 3600, 8.0 * 3600, 0.0); }

void readText(CWorldObject& object, std::string text) {
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "levl", 0, CStream::kTextMode);
    object.readFrom(in, 1);
}

// A looping square of four 5-s segments, offset by the object's index.
std::string loopText(int index) {
    const int lat = index % 50, lon = index / 50;
    auto corner = [&](int dLat, int dLon) {
        return "47 0 " + std::to_string(lat * 40 + dLat) + "\n8 0 " + std::to_string(lon * 40 + dLon) + "\n0\n";
    };
    const int corners[5][2] = {{0, 0}, {0, 30}, {30, 30}, {30, 0}, {0, 0}};
    std::string text = "<bgno>\n";
    for (int s = 0; s < 4; ++s)
        text += "<anim>\n<bgno>\n<id__>\nsg" + std::to_string(s) + "_\n<strt>\n" + corner(corners[s][0], corners[s][1]) +
                "<end_>\n" + corner(corners[s + 1][0], corners[s + 1][1]) + "<secs>\n5\n<endo>\n";
    return text + "<actn>\n0\n<endo>\n";
}

// `animated` looping objects and `flocks` flocks of 8 around a camera; all put back when it goes.
class AnimatedField {
public:
    AnimatedField(int animated, int flocks) : camera_(gCameraObject) {
        platform::seedRandom(11);
        eye_.setPosition(addVector(fieldOrigin(), SVector(0.0, 50.0, 0.0)));
        gCameraObject = &eye_;
        for (int i = 0; i < animated; ++i) {
            auto o = std::make_unique<CAnimatedObject>();
            readText(*o, loopText(i));
            o->Prepare();
            o->currentSegment()->begin();
            objects_.push_back(std::move(o));
        }
        for (int i = 0; i < flocks; ++i) {
            auto f = std::make_unique<CBirdGroup>();
            f->setGestalt(gestalt::visible);
            f->setPosition(addVector(fieldOrigin(), SVector((i % 10) * 600.0, 0.0, (i / 10) * 600.0)));
            f->Prepare();
            flocks_.push_back(std::move(f));
        }
    }
    ~AnimatedField() { gCameraObject = camera_; }
    AnimatedField(const AnimatedField&) = delete;
    AnimatedField& operator=(const AnimatedField&) = delete;

    void frame() {
        for (auto& o : objects_) o->simulateFor(1.0 / 30.0);
        for (auto& f : flocks_) f->simulateFor(1.0 / 30.0);
    }
    int count() const { return static_cast<int>(objects_.size() + flocks_.size()); }

private:
    CWorldObject* camera_;
    CModelObject eye_;
    std::vector<std::unique_ptr<CAnimatedObject>> objects_;
    std::vector<std::unique_ptr<CBirdGroup>> flocks_;
};

void BM_AnimatedWorldFrame(benchmark::State& state) {
    double small = 0, large = 0;
    long long allocations = 0;
    AnimatedField few(100, 10);
    AnimatedField many(1000, 100);
    for (auto _ : state) {
        long long before = allocationCount.load();
        auto start = Clock::now();
        few.frame();
        small += nsSince(start);
        start = Clock::now();
        many.frame();
        large += nsSince(start);
        allocations += allocationCount.load() - before;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ns_per_object_110"] = small / n / few.count();
    state.counters["ns_per_object_1100"] = large / n / many.count();
    state.counters["ratio"] = (large / many.count()) / (small / few.count());
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_AnimatedWorldFrame)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

// A chain of `links` half-foot links hung slack between two points 80 % of its length apart.
std::unique_ptr<CChain> hangingChain(int links) {
    auto chain = std::make_unique<CChain>();
    const double length = links * 0.5;
    chain->setLength(length, 0.5);
    const SPosition top = addVector(fieldOrigin(), SVector(0.0, 200.0, 0.0));
    chain->attachEnd(0, top, SVector());
    chain->attachEnd(1, addVector(top, SVector(0.8 * length, 0.0, 0.0)), SVector());
    chain->Prepare();
    return chain;
}

void BM_ChainFrame(benchmark::State& state) {
    double shortTime = 0, longTime = 0;
    long long allocations = 0;
    auto shortChain = hangingChain(10);
    auto longChain = hangingChain(100);
    for (auto _ : state) {
        const long long before = allocationCount.load();
        auto start = Clock::now();
        for (int i = 0; i < 10; ++i) shortChain->simulateFor(0.3);
        shortTime += nsSince(start);
        start = Clock::now();
        longChain->simulateFor(0.3);
        longTime += nsSince(start);
        allocations += allocationCount.load() - before;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ns_10_links"] = shortTime / n / 10.0;
    state.counters["ns_100_links"] = longTime / n;
    state.counters["ratio"] = (longTime / n) / (shortTime / n / 10.0);
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_ChainFrame)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace worldanim_bench
