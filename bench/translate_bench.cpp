// Costs of the message table: loading a table (reading, copying and sorting its pairs)
// against reading the same file byte by byte, and looking texts up by binary search.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/translate.h"

namespace translate_bench {

namespace fs = std::filesystem;

// A message file of n pairs (4000, the most a table takes, when not said) in the current
// folder, removed again at the end.
class MessageFile {
public:
    explicit MessageFile(int n = 4000) {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        name_ = "bench_messages_" + std::to_string(stamp) + ".txt";
        std::ofstream out(name_, std::ios::binary);
        out << "Messages\r\n0\r\nDouble-byte\r\n0\r\nFont\r\n\"DejaVu Sans\"\r\n";
        for (int i = 0; i < n; ++i) {
            tags_.push_back("Message number " + std::to_string((i * 7919) % n));
            out << '"' << tags_.back() << "\", \"Nachricht " << i << "\"\r\n";
        }
    }
    ~MessageFile() { fs::remove(name_); }
    const char* name() const { return name_.c_str(); }
    const std::vector<std::string>& tags() const { return tags_; }

private:
    std::string name_;
    std::vector<std::string> tags_;
};

// The floor: the file read as the loader reads it, one byte at a time, counting quotes.
long readBytes(const char* name) {
    long quotes = 0;
    if (std::FILE* f = std::fopen(name, "r")) {
        for (int c; (c = std::getc(f)) != EOF;) quotes += c == '"';
        std::fclose(f);
    }
    return quotes;
}

// Each iteration reads the file plainly and then loads it; "ratio" is how many times longer
// the load takes.
void BM_LoadTable(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    MessageFile file(static_cast<int>(state.range(0)));
    double plain = 0;
    double load = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(readBytes(file.name()));
        const auto t1 = Clock::now();
        loadMessageFile(file.name());
        const auto t2 = Clock::now();
        plain += std::chrono::duration<double>(t1 - t0).count();
        const double mine = std::chrono::duration<double>(t2 - t1).count();
        load += mine;
        state.SetIterationTime(mine);
    }
    unloadMessageFile();
    state.counters["ratio"] = plain > 0 ? load / plain : 0;
}
BENCHMARK(BM_LoadTable)->Arg(1000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TranslateText(benchmark::State& state) {
    MessageFile file;
    loadMessageFile(file.name());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(translateText(file.tags()[i].c_str()));
        i = (i + 1) % file.tags().size();
    }
    state.SetItemsProcessed(state.iterations());
    unloadMessageFile();
}
BENCHMARK(BM_TranslateText);

}  // namespace translate_bench
