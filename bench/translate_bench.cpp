// Costs of the message table: loading a full table of 4000 pairs (the exchange sort
// included) and looking texts up by binary search.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/translate.h"

namespace {

namespace fs = std::filesystem;

// A message file of 4000 pairs in the current folder, removed again at the end.
class FullMessageFile {
public:
    FullMessageFile() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        name_ = "bench_messages_" + std::to_string(stamp) + ".txt";
        std::ofstream out(name_, std::ios::binary);
        out << "Messages\r\n0\r\nDouble-byte\r\n0\r\nFont\r\n\"DejaVu Sans\"\r\n";
        for (int i = 0; i < 4000; ++i) {
            tags_.push_back("Message number " + std::to_string((i * 7919) % 4000));
            out << '"' << tags_.back() << "\", \"Nachricht " << i << "\"\r\n";
        }
    }
    ~FullMessageFile() { fs::remove(name_); }
    const char* name() const { return name_.c_str(); }
    const std::vector<std::string>& tags() const { return tags_; }

private:
    std::string name_;
    std::vector<std::string> tags_;
};

void BM_LoadFullTable(benchmark::State& state) {
    FullMessageFile file;
    for (auto _ : state) loadMessageFile(file.name());
    unloadMessageFile();
}
BENCHMARK(BM_LoadFullTable)->Unit(benchmark::kMillisecond);

void BM_TranslateText(benchmark::State& state) {
    FullMessageFile file;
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

}  // namespace
