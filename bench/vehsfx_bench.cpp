// The situation's sound pass per vehicle: the listener set and every vehicle's sound set run
// once, with 1 and with 100 trainers in the world (the first one the user's, the others
// traffic), each with its engine, battery master, flaps, audio panel and radios linked. The
// cost per vehicle must not grow with the count: "ratio" is the time per vehicle at 100 over
// that at 1 (at most 1.3), and "allocations" what the timed passes allocated (0). A situation
// loaded earlier in the process leaves the sounds suspended, and a suspended pass updates no
// vehicle: the worlds here run with them on, and refuse to time passes that touch no voice.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/base/testing/streamtext.h"
#include "core/flight/airplane.h"
#include "core/math/polar.h"
#include "core/sim/frameservices.h"
#include "core/sim/situation.h"
#include "core/sim/vehicle.h"
#include "core/vehsfx/sfxports.h"
#include "core/vehsfx/testing/link_vehicle.h"
#include "platform/testing/temp_folder.h"

namespace vehsfx_bench {

using Clock = std::chrono::steady_clock;

// Voices that start and keep playing, and nothing else: the sets' own work is what is timed.
class QuietSfxSound : public CSfxSound {
public:
    std::uint32_t playCategorySoundAt(const char* name, const SPosition&, const void*, int, int) override {
        return name && *name ? ++next_ : 0;
    }
    std::uint32_t playObjectSound(const char* name, const void*, int, int) override {
        return name && *name ? ++next_ : 0;
    }
    bool isSoundPlaying(std::uint32_t handle) override {
        ++queries_;
        return handle != 0;
    }
    void stopSound(std::uint32_t) override {}
    bool preloadSound(const char*) override { return true; }
    bool unloadSound(const char*, int) override { return true; }
    void setSoundLocation(std::uint32_t, const SPosition&) override {}
    void setSoundVelocity(std::uint32_t, const SVector&) override {}
    void setSoundVolume(std::uint32_t, float) override {}
    void setSoundPitch(std::uint32_t, float, float) override {}
    void setSoundPitchSmooth(std::uint32_t, float) override {}
    void addSoundFlags(std::uint32_t, unsigned) override {}
    void setUserData(std::uint32_t, std::uint32_t) override {}
    void setGroup(std::uint32_t, std::uint32_t) override {}
    void setStopCallback(std::uint32_t, SoundCallback) override {}
    void setStartDelay(std::uint32_t, float) override {}
    double getSoundDuration(std::uint32_t) override { return 0.5; }
    void getSampleInfo(std::uint32_t, int* mode, int* start, int* end) override {
        *mode = 1;
        *start = 0;
        *end = 1000;
    }
    int getPlaybackSample(std::uint32_t) override { return 0; }
    int getSampleLengthBytes(std::uint32_t) override { return 4000; }
    void setSampleOffset(std::uint32_t, std::uint32_t) override {}
    void lock() override {}
    void unlock() override {}
    bool isEngineSoundEnabled() override { return true; }
    bool isAircraftSoundEnabled() override { return true; }
    bool isCockpitSoundEnabled() override { return true; }
    bool isEnvironmentSoundEnabled() override { return true; }

    long long queries() const { return queries_; }

private:
    std::uint32_t next_ = 0;
    long long queries_ = 0;
};

struct QuietServices : CFrameServices {
    void present() override {}
    void pumpMessages() override {}
};

const char* kBenchSfx =
    "<bgno>\n<ensi>\nzh_eng.wav\nzh_engx.wav\n<enst>\nzh_start.wav\n\n<enis>\nzh_spool.wav\n\n<ensp>\nzh_stop.wav\n\n"
    "<grnd>\nroll.wav\n\n<tire>\n2\ntire1.wav\n\ntire2.wav\n\n<wind>\nwind.wav\n\n<stal>\nstall.wav\n\n"
    "<flap>\n3\nflap.wav\n\nflap.wav\n\nflap.wav\n\n<gyro>\ngyrostart.wav\ngyro.wav\n<outr>\nouter.wav\n"
    "<midl>\nmiddle.wav\n<innr>\ninner.wav\n<elt_>\nelt.wav\n<gmsg>\n<bgno>\n<grou>\nmstr\n<endo>\n<endo>\n";

// A situation in a fresh folder with n trainers a few miles apart, their sets bound, the
// first one current, and a few passes run so every loop has started.
class SoundWorld {
public:
    explicit SoundWorld(int n) : current_(folder_.path()) {
        std::filesystem::create_directories("world");
        std::ofstream("world/bench.sfx", std::ios::binary) << kBenchSfx;
        setFrameServices(&services_);
        startSituation();
        // The situation brings its own registry: the trainers' classes go in after it.
        links_ = std::make_unique<ScopedSfxLinkWorld>();
        previousCurrent_ = gCurrentObject;
        for (int i = 0; i < n; ++i) {
            auto* plane = new CAirplane;
            readFromText(*plane, sfxLinkPlaneText("bench.sfx", 1), "sveh");
            SPosition at;
            at.latitude = 47.0 * 3600 + (i % 10) * 30.0;
            at.longitude = 8.0 * 3600 + (i / 10) * 30.0;
            at.altitude = 3000.0;
            plane->setPosition(at);
            plane->setVelocityWorld(SVector(0.0, 0.0, 150.0));
            situation->addObject(plane);
            if (i == 0) gCurrentObject = plane;
            if (CVehicleSoundSet* set = plane->soundSet()) set->bind(true);
            planes_.push_back(plane);
        }
        for (int i = 0; i < 10; ++i) pass();
    }
    ~SoundWorld() {
        soundsSuspended = previousSuspended_;
        gCurrentObject = previousCurrent_;
        links_.reset();
        stopSituation();
        setFrameServices(nullptr);
        setSfxSound(previousSound_);
    }
    SoundWorld(const SoundWorld&) = delete;
    SoundWorld& operator=(const SoundWorld&) = delete;

    // Whether a pass asks after the voices at all.
    bool passPlays() {
        const long long before = sound_.queries();
        pass();
        return sound_.queries() > before;
    }
    bool allHaveSets() const {
        for (CAirplane* plane : planes_)
            if (!plane->soundSet()) return false;
        return true;
    }
    void pass() {
        const SPosition eye = planes_.empty() ? SPosition{} : planes_.front()->position();
        situation->updateListener(eye, SPolar{}, SVector(0.0, 0.0, 150.0), planes_.empty() ? nullptr : planes_.front());
    }

private:
    TempFolder folder_;
    ScopedCurrentFolder current_;
    std::unique_ptr<ScopedSfxLinkWorld> links_;
    QuietSfxSound sound_;
    CSfxSound* previousSound_ = setSfxSound(&sound_);
    QuietServices services_;
    CWorldObject* previousCurrent_ = nullptr;
    std::int32_t previousSuspended_ = std::exchange(soundsSuspended, 0);
    std::vector<CAirplane*> planes_;
};

void BM_VehicleSoundPass(benchmark::State& state) {
    double one = 0.0, hundred = 0.0;
    long long allocations = 0;
    auto timePasses = [&](SoundWorld& world, double& total, long long passes) {
        for (long long i = 0; i < passes; ++i) {
            const long long before = allocationCount.load();
            const auto start = Clock::now();
            world.pass();
            total += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
            allocations += allocationCount.load() - before;
        }
    };
    long long iterations = 0;
    {
        SoundWorld world(1);
        if (!world.allHaveSets()) state.SkipWithError("a trainer has no sound set");
        if (!world.passPlays()) state.SkipWithError("a pass touches no voice");
        for (auto _ : state) {
            timePasses(world, one, 1);
            ++iterations;
        }
    }
    {
        SoundWorld world(100);
        if (!world.allHaveSets()) state.SkipWithError("a trainer has no sound set");
        if (!world.passPlays()) state.SkipWithError("a pass touches no voice");
        timePasses(world, hundred, iterations);
    }
    const double n = static_cast<double>(iterations);
    state.counters["ns_per_vehicle_1"] = one / n;
    state.counters["ns_per_vehicle_100"] = hundred / n / 100.0;
    state.counters["ratio"] = (hundred / 100.0) / one;
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_VehicleSoundPass)->Unit(benchmark::kMicrosecond)->Apply(fixedIterations);

}  // namespace vehsfx_bench
