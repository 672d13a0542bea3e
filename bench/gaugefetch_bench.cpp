// A panel's 100 gauges fetching their values for one frame: each gauge resets its message and
// sends it through its vehicle, which offers it to its subsystems in turn (50 or 200 of them,
// the answering ones spread over the list), against the same 100 messages dispatched straight
// to the responders they remember. "ratio" is the fetch over the dispatch.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/seconds_per_call.h"
#include "cockpit/framework/gauge.h"
#include "core/object/eventmsg.h"
#include "core/sim/vehicle.h"
#include "support/tag.h"

namespace gaugefetch_bench {

constexpr int kGauges = 100;

class Subsystem : public CEventHandler {
public:
    explicit Subsystem(std::uint32_t tag) : tag_(tag) {}
    int receiveMessage(std::uint32_t id, std::uint32_t, EventMessage& message) override {
        if (id != kMessageGetData || message.group != tag_) return 0;
        message.replyDouble(this, value_ += 0.5);
        return 1;
    }

private:
    std::uint32_t tag_;
    double value_ = 0;
};

// The vehicle offers its gauges' requests to its subsystems in list order.
class Vehicle : public CVehicle {
public:
    Vehicle() : CVehicle("plan") {}
    int receiveMessage(std::uint32_t id, std::uint32_t group, EventMessage& message) override {
        for (const auto& subsystem : subsystems)
            if (subsystem->receiveMessage(id, group, message) == 1) return 1;
        return 0;
    }
    std::vector<std::unique_ptr<Subsystem>> subsystems;
};

class Gauge : public CGauge {};

struct Panel {
    explicit Panel(int subsystemCount) {
        for (int i = 0; i < subsystemCount; ++i)
            vehicle.subsystems.push_back(std::make_unique<Subsystem>(makeTag("sb00") + static_cast<std::uint32_t>(i)));
        for (int i = 0; i < kGauges; ++i) {
            gauges.push_back(std::make_unique<Gauge>());
            Gauge& gauge = *gauges.back();
            // Gauge i reads subsystem i scaled over the list, so the walk is half the list on average.
            tagToString(makeTag("sb00") + static_cast<std::uint32_t>(i * subsystemCount / kGauges), gauge.connection);
            gauge.connect(&vehicle, nullptr);
        }
    }
    ~Panel() {
        for (auto& gauge : gauges) gauge->connect(nullptr, nullptr);
    }
    void fetchAll() {
        for (auto& gauge : gauges) gauge->fetchValue();
    }
    void dispatchAll() {
        for (auto& gauge : gauges) gauge->message.dispatch(kMessageGetData);
    }
    Vehicle vehicle;
    std::vector<std::unique_ptr<Gauge>> gauges;
};

void BM_GaugeFetchThroughSubsystems(benchmark::State& state) {
    Panel panel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        panel.fetchAll();
        benchmark::DoNotOptimize(panel.gauges.back()->message.realValue());
    }
    const double fetch = secondsPerCall([&panel] { panel.fetchAll(); }, 200);
    const double dispatch = secondsPerCall([&panel] { panel.dispatchAll(); }, 200);
    state.counters["ratio"] = dispatch > 0 ? fetch / dispatch : 0;
    state.counters["subsystems"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_GaugeFetchThroughSubsystems)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

void BM_GaugeDispatchToCachedResponders(benchmark::State& state) {
    Panel panel(static_cast<int>(state.range(0)));
    panel.fetchAll();  // every message now remembers its responder
    for (auto _ : state) {
        panel.dispatchAll();
        benchmark::DoNotOptimize(panel.gauges.back()->message.realValue());
    }
}
BENCHMARK(BM_GaugeDispatchToCachedResponders)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace gaugefetch_bench
