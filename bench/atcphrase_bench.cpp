// Phrases of air traffic control. A grammar of 10,000 lines read into a vocabulary against
// reading the same file's bytes with read(), one of each in every iteration and the best of
// each over all iterations, in the thread's processor time: the ratio should stay at or below 5. And one taxi
// instruction spoken (the controller's opening with call sign and site, then the instruction
// with its runway, each rule parsed anew) against copying the text it makes: the ratio is
// reported.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/thread_time.h"
#include "core/atc/zylphrases.h"
#include "core/navdb/comm.h"
#include "platform/testing/temp_folder.h"

namespace atcphrase_bench {

struct Files {
    TempFolder folder;
    Files() {
        std::filesystem::create_directories(folder / "data");
        std::ofstream grammar(folder / "data/bench.txt", std::ios::binary);
        for (int i = 1; i <= 10000; ++i) {
            if (i % 20 == 0)
                grammar << "# the requests of the tower's traffic pattern\r\n";
            else
                grammar << i << " (" << 5000 + i % 40 << ", even) $acid [$flight_altitude feet] \"to\" $runway\r\n";
        }
        grammar << "eof\r\n";
        std::ofstream(folder / "data/atcgram.txt", std::ios::binary)
            << "970 $make $acid $heavy \",\" $site $service\r\n2520 \"\" (5014, even) $runway (5015, down, \"hold short\")\r\n"
               "eof\r\n";
        std::ofstream(folder / "data/speakers.txt", std::ios::binary) << "<bgno>\n<spkr>\natc\nv.txt\n<endo>\n";
        std::ofstream voice(folder / "data/v.txt", std::ios::binary);
        voice << "<bgno>\n";
        auto fragment = [&](int number, const std::string& identifier, const std::string& text) {
            voice << "<frag>\n<bgno>\n<numb>\n" << number << "\n<iden>\n" << identifier << "\n<text>\n" << text
                  << "\n<wave>\nsound\\atc\\v\\" << number << ".wav\n<endo>\n";
        };
        const char* digits[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
        for (int i = 0; i < 10; ++i) fragment(100 + i, digits[i], std::to_string(i));
        const char* phonetic[] = {"november", "zulu", "victor", "alpha"};
        for (int i = 0; i < 4; ++i) fragment(120 + i, phonetic[i], std::string(1, "NZVA"[i]));
        for (int i = 0; i < 4; ++i) fragment(150 + i, std::string(1, "NZVA"[i]), std::string(1, "NZVA"[i]));
        fragment(1760, "tower", "Tower");
        fragment(1400, "left", "L");
        fragment(210, "zylhawk", "Zylhawk");
        fragment(5014, "taxi to runway", "taxi to runway");
        fragment(5015, "hold short", "hold short");
        voice << "<endo>\n";
    }
};

Files& files() {
    static Files f;
    return f;
}

// One read of the file's bytes with read(), in nanoseconds of the thread's time.
double timedRead(const std::string& path, std::vector<char>& buffer) {
    const double start = threadNanoseconds();
    const int fd = ::open(path.c_str(), O_RDONLY);
    ssize_t total = 0;
    for (ssize_t n; (n = ::read(fd, buffer.data() + total, buffer.size() - total)) > 0;) total += n;
    ::close(fd);
    benchmark::DoNotOptimize(total);
    return threadNanoseconds() - start;
}

double timedLoad(CVocabulary& vocabulary, const char* name) {
    const double start = threadNanoseconds();
    vocabulary.readGrammar(name);
    benchmark::DoNotOptimize(vocabulary.rules.data());
    return threadNanoseconds() - start;
}

// The load and the read take turns, so that whatever else the machine runs falls on both alike;
// the best of each is what that work leaves alone.
void BM_GrammarLoad(benchmark::State& state) {
    ScopedCurrentFolder here(files().folder.path());
    CVocabulary vocabulary;
    std::vector<char> buffer(1 << 20);
    double load = 1e30, baseline = 1e30;
    for (auto _ : state) {
        load = std::min(load, timedLoad(vocabulary, "data\\bench.txt"));
        state.PauseTiming();
        baseline = std::min(baseline, timedRead("data/bench.txt", buffer));
        state.ResumeTiming();
    }
    state.counters["rules"] = static_cast<double>(vocabulary.rules.size());
    state.counters["ns_load"] = load;
    state.counters["ns_read"] = baseline;
    state.counters["ratio"] = load / baseline;
}
BENCHMARK(BM_GrammarLoad)->Apply(fixedIterations)->Unit(benchmark::kMicrosecond);

void BM_RenderTaxiInstruction(benchmark::State& state) {
    ScopedCurrentFolder here(files().folder.path());
    const int previousUser = userSpeaker;
    CZylPhrases phrases;
    phrases.loadSpeakers("speakers.txt", 1);
    CComm tower;
    tower.flags = CComm::kTower;
    std::string waves;
    std::string text;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        phrases.setCallsignSymbols(0, "zylhawk", "N12Z", false);
        phrases.setSiteSymbols(0, "ZVA", tower);
        phrases.setPhrase(0, 970, waves, text);
        phrases.setRunwaySymbol(0, "runway", "24L");
        phrases.speakPhrase(0, 2520, waves, text);
        benchmark::DoNotOptimize(text.data());
    }
    const double render = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                          static_cast<double>(state.iterations());
    // Copying the text and wave list it made into strings that already have room.
    std::string copiedText(text.size(), ' ');
    std::string copiedWaves(waves.size(), ' ');
    const auto copyStart = std::chrono::steady_clock::now();
    for (std::int64_t r = 0; r < state.iterations(); ++r) {
        copiedText.assign(text);
        copiedWaves.assign(waves);
        benchmark::DoNotOptimize(copiedText.data());
        benchmark::DoNotOptimize(copiedWaves.data());
    }
    const double copy = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - copyStart).count() /
                        static_cast<double>(state.iterations());
    userSpeaker = previousUser;
    state.counters["ns_render"] = render;
    state.counters["ns_copy"] = copy;
    state.counters["ratio"] = render / copy;
    state.SetLabel(text);
}
BENCHMARK(BM_RenderTaxiInstruction)->Apply(fixedIterations);

}  // namespace atcphrase_bench
