// The sample helicopter's 1/60 s frame (its description, turboshaft, flight controls, mixers, main
// and tail rotor) against the sample trainer's frame in flight, in the same process, as a
// ratio; the helicopter's frame counts its allocations (none are allowed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/base/stream.h"
#include "core/flight/helicopter.h"
#include "core/math/position.h"
#include "core/propulsion/rotormanager.h"

namespace flightmodel_bench {
// Declared by hand, without a header: the names and parameters here must match the definitions in
// the trainer's benchmark, or the program does not link.
double trainerFrameNanoseconds(std::int64_t frames);
std::shared_ptr<void> installProgramClasses();
}  // namespace flightmodel_bench

namespace helicopter_bench {

using Clock = std::chrono::steady_clock;

class SampleHelicopter : public CHelicopter {
public:
    SampleHelicopter() {
        // The description is opened by a relative path, so the process's current folder is moved
        // to the source data and put back only after the last part file is loaded.
        const auto here = std::filesystem::current_path();
        std::filesystem::current_path(ZYL_SOURCE_DATA);
        std::ifstream in("world/zylrotor.svh", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The stream is given a pointer to the text's own characters, so the string is declared
        // first and outlives it.
        CMemoryStream stream(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 0, CStream::kTextMode);
        readFrom(stream, 1);
        loadPartFile(2, "zylrotor.eng");
        loadPartFile(4, "zylrotor.amp");
        loadPartFile(9, "zylrotor.mix");
        loadPartFile(14, "zylwasp.rtr");
        std::filesystem::current_path(here);
    }
    // In a slow forward climb with the rotor at its design speed.
    void place() {
        // Called before every frame, this undoes the motion of the frame before, so that each one
        // starts from the same position, attitude and speed however many iterations run.
        setPosition(makePosition(139800.0, 943200.0, 1500.0));
        setAngularPosition(SVector());
        setAngularVelocity(SVector());
        setForwardSpeed(60.0);
        if (CRotorManager* rotors = getRotors()) rotors->systemSpeed = 41.9f;
    }
};

void frame(CHelicopter& h) {
    h.preSimulatePhysics();
    h.simulateFrameFor(1.0 / 60.0);
    h.postSimulatePhysics();
}

void BM_HelicopterStep(benchmark::State& state) {
    const auto classes = flightmodel_bench::installProgramClasses();
    SampleHelicopter heli;
    heli.setPhysicsMode();
    heli.setMaxStep(0.04);
    heli.Prepare();
    // Ten frames run before the count is taken, so that what is allocated once at the first frames
    // is not charged to the steady ones.
    for (int i = 0; i < 10; ++i) {
        heli.place();
        frame(heli);
    }
    const long long before = allocationCount.load();
    const auto begin = Clock::now();
    for (auto _ : state) {
        heli.place();
        frame(heli);
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
    // The allocations are read before the trainer runs, which keeps its own out of the figure.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount.load() - before) / static_cast<double>(state.iterations());
    // The trainer is given the same number of frames because ns is the loop's total, not one
    // frame's time; the ratio compares like with like only between totals over equal counts.
    const double trainer = flightmodel_bench::trainerFrameNanoseconds(state.iterations());
    if (trainer > 0) state.counters["ratio"] = ns / trainer;
    // Without a rotor manager both rotor counters read 0, which shows that the helicopter was
    // timed without its rotors. The lift is the one left by the last frame.
    state.counters["rotors"] = heli.getRotors() ? heli.getRotors()->getCount() : 0;
    state.counters["rotor_lift_lb"] = heli.getRotors() ? heli.getRotors()->sumForces().y : 0.0;
}
BENCHMARK(BM_HelicopterStep)->Apply(fixedIterations);

}  // namespace helicopter_bench
