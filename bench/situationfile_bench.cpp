// Saving and loading a situation of 100 and 1,000 simulated objects. The cost per object
// stays flat: the flatness benchmark times an empty situation beside the two, in the same
// process, and reports the ratio of the per-object costs (1,000 against 100), which should
// stay near 1. The baseline reads the saved file's bytes with read() in the same process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/fixed_iterations.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "core/sim/frameservices.h"
#include "core/sim/simobject.h"
#include "core/sim/situation.h"
#include "core/weather/testing/star_testing.h"
#include "platform/random.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"

namespace situationfile_bench {

struct QuietFileServices : CFrameServices {
    void present() override {}
    void pumpMessages() override {}
};

// A simulated object saved under its registered class.
struct Mover : CSimulatedObject {
    Mover() { setType("comp"); }
};

// A situation in a fresh folder holding n moving simulated objects.
class FileWorld {
public:
    explicit FileWorld(int n) : current_(folder_.path()) {
        std::filesystem::create_directories(std::filesystem::path(folder_.path()) / "world");
        placeStarCatalogue();
        setFrameServices(&services_);
        startSituation();
        gZylInstance->registerClass(category::wobj, makeTag("comp"), &newObject<CSimulatedObject>);
        platform::seedRandom(12345);
        for (int i = 0; i < n; ++i) {
            auto* object = new Mover;
            object->setPosition(
                makePosition(136800.0 + platform::nextRandom() % 600, 443000.0 + platform::nextRandom() % 600, 1000.0));
            object->setAngularVelocity(SVector(0.0, 0.01 * (i % 7), 0.0));
            situation->addObject(object);
        }
        situation->saveSituation("bench");
    }
    ~FileWorld() {
        stopSituation();
        setFrameServices(nullptr);
    }
    FileWorld(const FileWorld&) = delete;
    FileWorld& operator=(const FileWorld&) = delete;

    void loadAndSave() {
        situation->resetWorld(true);
        situation->loadSituationFile("bench", nullptr);
        situation->saveSituation("bench");
    }
    // Nanoseconds of one load and save.
    double time(int rounds) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) loadAndSave();
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / rounds;
    }
    // Nanoseconds to read the saved file's bytes with read().
    double timeRead(int rounds) {
        std::vector<char> buffer(1 << 16);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) {
            const int fd = ::open("world/bench.sit", O_RDONLY);
            while (::read(fd, buffer.data(), buffer.size()) > 0) {
            }
            ::close(fd);
        }
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / rounds;
    }

private:
    TempFolder folder_;
    ScopedCurrentFolder current_;
    QuietFileServices services_;
};

void BM_SituationLoadSave(benchmark::State& state) {
    FileWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state) world.loadAndSave();
    const double baseline = world.timeRead(200);
    state.counters["ns_read_baseline"] = baseline;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SituationLoadSave)->Arg(100)->Arg(1000)->Apply(fixedIterations)->Unit(benchmark::kMillisecond);

// The cost per object at 1,000 objects over the cost at 100, each less an empty situation.
void BM_SituationLoadSaveFlatness(benchmark::State& state) {
    double ratio = 0.0;
    for (auto _ : state) {
        double empty = 0.0, hundred = 0.0, thousand = 0.0, readThousand = 0.0;
        {
            FileWorld world(0);
            empty = world.time(20);
        }
        {
            FileWorld world(100);
            hundred = world.time(20);
        }
        {
            FileWorld world(1000);
            thousand = world.time(5);
            readThousand = world.timeRead(50);
        }
        ratio = ((thousand - empty) / 1000.0) / ((hundred - empty) / 100.0);
        state.counters["ns_per_object_100"] = (hundred - empty) / 100.0;
        state.counters["ns_per_object_1000"] = (thousand - empty) / 1000.0;
        state.counters["vs_read_1000"] = thousand / readThousand;
    }
    state.counters["ratio"] = ratio;
}
BENCHMARK(BM_SituationLoadSaveFlatness)->Iterations(3)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

}  // namespace situationfile_bench
