// The radios. A message of 20 one-second wave fragments (22,050 Hz, 16 bits) is joined and
// registered by `playTransmission`; the baseline reads the same files' bytes once, each whole
// through the same file lookup into one buffer ("ratio" = the radio's time over the read's). A frame of the trainer's
// radio manager (its exchange with ATC for a subscribed COM radio) and of its radios' updates counts the allocations it
// makes ("allocations_per_frame"; "ratio" is the manager frame's time over its bare listener move and clear-frequency
// test).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/fixed_iterations.h"
#include "core/object/registry.h"
#include "core/radio/adf.h"
#include "core/radio/airwaves.h"
#include "core/radio/audiopanel.h"
#include "core/radio/commradio.h"
#include "core/radio/navradio.h"
#include "core/radio/radio.h"
#include "core/radio/radiomanager.h"
#include "core/radio/testing/radio_testing.h"
#include "core/radio/testing/radio_vehicle.h"
#include "core/radio/transmission.h"
#include "core/radio/transponder.h"
#include "core/radio/vehicleradios.h"
#include "core/sim/testing/partmaker_testing.h"
#include "core/sound/testing/flight_sound_testing.h"
#include "core/subsystems/testing/subsystem_testing.h"
#include "platform/testing/temp_folder.h"
#include "support/filelookup.h"

namespace radio_bench {

// At kRate samples a second, 20 one-second fragments make 20 x 22,050 = 441,000 samples per
// message, the figure the check after the first benchmark's loop relies on.
constexpr int kFragments = 20;
constexpr std::uint32_t kRate = 22050;

// Takes what the radio registers and plays, and lets it go.
class CSilentVoices : public CScopedFlightSoundEngine {
public:
    bool isATCSoundEnabled(bool) override { return true; }
    // Only the sample count is kept, so no audio output enters the measured time. DoNotOptimize on
    // the pointer keeps the joined buffer from being treated as unused.
    bool createMemorySound(const char*, const void* data, std::int32_t samples, int, std::int32_t) override {
        benchmark::DoNotOptimize(data);
        registered += samples;
        return true;
    }
    std::uint32_t playSound(const char*) override { return 1; }
    void addSoundFlags(std::uint32_t, unsigned) override {}
    void setSampleOffset(std::uint32_t, std::uint32_t) override {}
    void stopSound(std::uint32_t) override {}
    bool isSoundPlaying(std::uint32_t) override { return false; }
    // Runs on over all messages without a reset, so it has to be compared with the iteration count
    // times one message's samples.
    long long registered = 0;
};

// The folder is made current before the files are written, so relative names land in it and both
// the radio and the plain read find them there. Both halves run in every iteration, so a change in
// machine load falls on both sides of the ratio.
void BM_PlayTransmission(benchmark::State& state) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    std::string waves;
    std::vector<std::string> names;
    std::size_t total = 0;
    for (int i = 0; i < kFragments; ++i) {
        names.push_back("frag" + std::to_string(i) + ".wav");
        const std::string bytes = radioWave(1.0, kRate, 16, static_cast<char>(i));
        writeSoundFile(names.back(), bytes);
        // Each name is followed by a space, building the one list of wave names that the message
        // carries.
        waves += names.back() + " ";
        total += bytes.size();
    }
    CSilentVoices engine;
    CCommRadio radio;
    CRadioTransmission message =
        radioMessage(waves.c_str(), "Zylhawk four six one, taxi to runway two four", 20.0f, 0.0f);
    std::vector<char> read;
    double playTime = 0.0, readTime = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        radio.playTransmission(message);
        const auto t1 = std::chrono::steady_clock::now();
        // The first iteration allocates here, inside the read's time. Later ones find the size
        // already right and reuse the buffer.
        read.resize(total);
        std::size_t got = 0;
        for (const std::string& name : names) {
            std::FILE* file = openFileInFolder("sound", name.c_str(), "rb");
            if (!file) continue;
            // Each file is appended behind the bytes already read, and the limit total - got keeps
            // the read within the buffer. A file that does not open adds nothing and leaves the
            // offset where it was.
            got += std::fread(read.data() + got, 1, total - got, file);
            std::fclose(file);
        }
        benchmark::DoNotOptimize(got);
        const auto t2 = std::chrono::steady_clock::now();
        playTime += std::chrono::duration<double>(t1 - t0).count();
        readTime += std::chrono::duration<double>(t2 - t1).count();
    }
    // Three iterations must have registered 3 x 441,000 = 1,323,000 samples. The cast comes first
    // so that the whole product is worked out in 64 bits.
    if (engine.registered != static_cast<long long>(state.iterations()) * kFragments * kRate)
        state.SkipWithError("the message was not joined whole");
    state.counters["ratio"] = readTime > 0 ? playTime / readTime : 0;
    state.counters["us_per_message"] = playTime * 1e6 / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(total));
}
BENCHMARK(BM_PlayTransmission)->Apply(fixedIterations);

// Builds a vehicle from text, tunes its first COM radio to a tower, then measures each frame in
// three separate parts: the manager's step, the radios' polls, and the bare listener move with the
// frequency test. Allocations are counted for the first two and time is taken for the first and
// third, so the polls do not enter the ratio.
void BM_RadioFrameAllocations(benchmark::State& state) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    // These tags must match the ones written into the vehicle text below, since the subsystems are
    // created by tag.
    ScopedSubsystemRegistry registry{{"comm", &newObjectAs<CSubsystem, CCommRadio>},
                                     {"navi", &newObjectAs<CSubsystem, CNavRadio>},
                                     {"adfr", &newObjectAs<CSubsystem, CAutoDirectionFinder>},
                                     {"xpdr", &newObjectAs<CSubsystem, CTransponder>},
                                     {"adio", &newObjectAs<CSubsystem, CAudioPanelRadio>}};
    ScopedVehiclePartMaker maker(&makeRadioTestPart);
    CTestATCLink link;
    std::string text = "<bgno>\n<elec>\nzylh\n<bgno>\n";
    // Gathered alongside the subsystems because the manager's block follows the electrical block's
    // end. The second COM radio, for example, adds a "comm" subsystem with uNum 2 to the text and
    // the lines "<rdio>", "comm", "2" here. Two COM, two NAV and three single units give seven
    // entries.
    std::string entries;
    for (const char* tag : {"comm", "navi"})
        for (int unit = 1; unit <= 2; ++unit) {
            text += std::string("<subs>\n") + tag + "\n<bgno>\n<uNum>\n" + std::to_string(unit) + "\n<endo>\n";
            entries += std::string("<rdio>\n") + tag + "\n" + std::to_string(unit) + "\n";
        }
    for (const char* tag : {"adfr", "xpdr", "adio"}) {
        text += std::string("<subs>\n") + tag + "\n<bgno>\n<endo>\n";
        entries += std::string("<rdio>\n") + tag + "\n1\n";
    }
    text += "<endo>\n<rdmn>\n<bgno>\n" + entries + "<endo>\n<endo>\n";
    CVehicle vehicle("zylh");
    CMemoryStream in(text.data(), static_cast<std::uint32_t>(text.size()), "sveh", 1, CStream::kTextMode);
    vehicle.readFrom(in, 1);
    vehicle.setPosition(makePosition(47.0 * 3600, 8.0 * 3600, 3000));
    CRadioManager* radios = radioManagerOf(&vehicle);
    CRadio* com1 = findRadioByKind(&vehicle, radiokind::kCom, 1);
    if (!radios || !com1) {
        state.SkipWithError("the trainer has no radios");
        return;
    }
    auto* tower = new CComm;
    tower->flags = CComm::kTower;
    static_cast<CDependent*>(com1)->setActive(1);
    com1->setComFrequencyAt(CFreq(119.45), tower, 0);
    // Gives up this function's own reference once the radio has been tuned; tower is not used
    // after this.
    tower->release();
    // Skipping keeps the timed loop from running but does not leave the function, so the reset and
    // the spectrum clearing at the end still take place.
    if (!com1->subscription()) state.SkipWithError("the COM radio did not subscribe");
    const CFreq frequency = com1->activeCopy();
    // Read after tuning, so that the bare half of the loop moves the listener the subscription set
    // up.
    const std::int32_t listener = link.listener;

    long long managerAllocations = 0, radioAllocations = 0;
    double managerTime = 0.0, bareTime = 0.0;
    for (auto _ : state) {
        // The counter is read outside the clock readings, so reading it is not part of the
        // manager's time.
        const long long a0 = allocationCount.load();
        const auto t0 = std::chrono::steady_clock::now();
        radios->postStep(1.0 / 60.0);
        const auto t1 = std::chrono::steady_clock::now();
        const long long a1 = allocationCount.load();
        // This list counts from 1, so the last index is count() itself. Each radio gets a fresh
        // elapsed, so nothing poll might do to it reaches the next radio.
        for (std::uint32_t i = 1; i <= radios->radios().count(); ++i) {
            float elapsed = 1.0f / 60.0f;
            radios->radios().at(i)->poll(elapsed);
        }
        const long long a2 = allocationCount.load();
        const auto t2 = std::chrono::steady_clock::now();
        listenerList.moveListener(listener, vehicle.position());
        benchmark::DoNotOptimize(isFrequencyClear(frequency, vehicle.position()));
        const auto t3 = std::chrono::steady_clock::now();
        managerAllocations += a1 - a0;
        radioAllocations += a2 - a1;
        managerTime += std::chrono::duration<double>(t1 - t0).count();
        bareTime += std::chrono::duration<double>(t3 - t2).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = static_cast<double>(managerAllocations) / frames;
    state.counters["radio_update_allocations_per_frame"] = static_cast<double>(radioAllocations) / frames;
    state.counters["ratio"] = bareTime > 0 ? managerTime / bareTime : 0;
    // The radio and the shared frequency spectrum are cleared while the vehicle, the link and the
    // registry still exist; these locals are destroyed in reverse order after this, the vehicle
    // before the link.
    com1->reset();
    clearFrequencySpectrum();
}
BENCHMARK(BM_RadioFrameAllocations)->Apply(fixedIterations);

}  // namespace radio_bench
