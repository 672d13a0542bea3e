// One frame of the trainer's autopilot panel flying its heading hold and altitude hold (its
// update and its output hook, which steers the heading and runs the manager's real holds),
// against one frame of the same default flight's airplane in the same run ("ratio" = the
// panel's frame over the airplane's; the target is at most 0.1). The panel frame steers its
// heading hold every frame, engaging it again only when something changed, and allocates
// nothing once each class's template exists ("allocs_per_frame"). BM_AutopilotPanelAirplaneFrame
// is that airplane frame alone, for counting both in instructions: scripts/callgrind.sh on each,
// the same build.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "bench/sample_flight.h"
#include "core/object/eventmsg.h"
#include "core/radio/autopilotpanel.h"

namespace autopilotpanel_bench {

// The default flight at 3,000 ft and 100 kt, past the first frames that build their lists.
void placeAtCruise(bench_flight::SampleFlight& flight) {
    SPosition p = flight.plane->position();
    p.altitude = 3000.0;
    flight.plane->setPosition(p);
    flight.plane->setForwardSpeed(100.0 * 1.689);
    for (int i = 0; i < 30; ++i) flight.frame();
}

// The default flight's airplane frames, nanoseconds each, at 3,000 ft and 100 kt.
double airplaneFrameNanoseconds(bench_flight::SampleFlight& flight) {
    placeAtCruise(flight);
    constexpr int kFrames = 600;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) flight.frame();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

void enable(CAutopilotPanel& panel, const char* tag) {
    EventMessage m;
    m.group = makeTag("AXIS");
    m.setAddressPart(kAddressDataTag, static_cast<std::int32_t>(makeTag(tag)));
    m.setIntValue(1);
    panel.receiveMessage(kMessageSetData, m.group, m);
}

// The trainer's own panel with its real holds, flying the airplane it sits in.
void BM_AutopilotPanelFrame(benchmark::State& state) {
    bench_flight::SampleFlight flight;
    if (!flight.plane) {
        state.SkipWithError("the default flight has no airplane");
        return;
    }
    const double airplane = airplaneFrameNanoseconds(flight);
    auto* panel = dynamic_cast<CAutopilotPanel*>(flight.plane->control(CAeroControlAccess::kAutopilotPanel));
    if (!panel) {
        state.SkipWithError("the trainer has no autopilot panel");
        return;
    }
    panel->setActive(1);
    for (const char* tag : {"fdOn", "apOn", "_Hdg", "_Alt"}) enable(*panel, tag);
    if (!panel->manager().isEngagedByTag(makeTag("ahdg")) || !panel->manager().isEngagedByTag(makeTag("aalt"))) {
        state.SkipWithError("the heading and altitude holds did not engage");
        return;
    }
    float elapsed = static_cast<float>(bench_flight::SampleFlight::kSeconds);
    for (int i = 0; i < 30; ++i) {
        panel->poll(elapsed);
        panel->applyOutputs();
    }
    const long long before = allocationCount.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        panel->poll(elapsed);
        panel->applyOutputs();
        benchmark::DoNotOptimize(panel->fdRollCommand());
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const auto n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocationCount.load() - before) / n;
    if (airplane > 0.0) state.counters["ratio"] = ns / n / airplane;
}
BENCHMARK(BM_AutopilotPanelFrame)->Apply(fixedIterations);

// The baseline of the panel's frame: the airplane's whole frame, as the ratio above times it.
void BM_AutopilotPanelAirplaneFrame(benchmark::State& state) {
    bench_flight::SampleFlight flight;
    if (!flight.plane) {
        state.SkipWithError("the default flight has no airplane");
        return;
    }
    placeAtCruise(flight);
    const long long before = allocationCount.load();
    for (auto _ : state) flight.frame();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutopilotPanelAirplaneFrame)->Apply(fixedIterations);

}  // namespace autopilotpanel_bench
