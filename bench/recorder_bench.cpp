// The flight data recorder. Replay asks for the packet at a playback time every frame: the
// time per `packetAt` must not grow with the recording (ratio against a 100-packet recording
// run here, at most 1.3). Recording into a full ring drops the oldest packet as it stores the
// new one: ratio against recording into an empty ring, at most 1.1, and allocs_per_frame
// shows that a frame's recording allocates nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/sim/recorder.h"
#include "core/sim/situation.h"

namespace {

using Clock = std::chrono::steady_clock;

CBlackBoxBasicEntry packetNumber(int i) {
    CBlackBoxBasicEntry e;
    e.position.latitude = i;
    e.position.longitude = 2.0 * i;
    e.position.altitude = 1000.0;
    e.orientation = SVector{0.01, 0.001 * i, 0.0};
    return e;
}

// A growable recorder of `count` packets 100 ms apart.
void fill(CBlackBoxRecorder& recorder, int count) {
    for (int i = 0; i < count; ++i) recorder.addPacket(packetNumber(i), i * 100);
}

// Nanoseconds per packetAt over `rounds` positions spread across the recording.
double packetAtNanoseconds(const CBlackBoxRecorder& recorder, int rounds) {
    const std::int32_t length = recorder.duration();
    const auto begin = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        auto packet = recorder.packetAt(static_cast<std::int32_t>((static_cast<std::int64_t>(i) * 7919) % length));
        benchmark::DoNotOptimize(packet);
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - begin).count() / rounds;
}

void BM_RecorderPacketAt(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    CBlackBoxRecorder recorder(nullptr, 0);
    fill(recorder, count);
    CBlackBoxRecorder small(nullptr, 0);
    fill(small, 100);
    double ns = 0.0, base = 0.0;
    for (auto _ : state) {
        ns += packetAtNanoseconds(recorder, 200);
        base += packetAtNanoseconds(small, 200);
    }
    state.counters["packets"] = count;
    state.counters["ratio"] = ns / base;
}
BENCHMARK(BM_RecorderPacketAt)->Arg(100)->Arg(1000)->Arg(10000)->Apply(fixedIterations);

// Nanoseconds per frame recording `frames` frames, the clock moving 100 ms a frame.
double recordNanoseconds(CBlackBoxRecorder& recorder, CSituation& world, int frames, long long& allocations) {
    const CBlackBoxBasicEntry packet = packetNumber(1);
    const long long before = allocationCount.load();
    const auto begin = Clock::now();
    for (int i = 0; i < frames; ++i) {
        world.elapsedMs += 100;
        recorder.record(packet);
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - begin).count() / frames;
    allocations += allocationCount.load() - before;
    return ns;
}

void BM_RecorderRecordFullRing(benchmark::State& state) {
    CSituation world;
    CSituation* previous = situation;
    situation = &world;
    constexpr int kFrames = 500;
    CBlackBoxRecorder full(nullptr, 100000);  // 1387 packets: full after the first pass
    CBlackBoxRecorder empty(nullptr, 100000);
    long long fullAllocations = 0, emptyAllocations = 0;
    recordNanoseconds(full, world, 2000, fullAllocations);
    fullAllocations = 0;
    double ns = 0.0, base = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        ns += recordNanoseconds(full, world, kFrames, fullAllocations);
        empty.startRecording();  // an empty ring with room for every packet of the pass
        base += recordNanoseconds(empty, world, kFrames, emptyAllocations);
        frames += kFrames;
    }
    situation = previous;
    state.counters["ratio"] = ns / base;
    state.counters["allocs_per_frame"] = static_cast<double>(fullAllocations) / static_cast<double>(frames);
    state.counters["packets"] = full.packetCount();
}
BENCHMARK(BM_RecorderRecordFullRing)->Apply(fixedIterations);

}  // namespace
