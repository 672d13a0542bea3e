// The database editor's index build over 20,000 records (file read, keys, sort, one write)
// against std::sort of the same keys in memory; "ratio" is the build's time over the sort's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/testing/temp_folder.h"
#include "shape/dbeditor.h"
#include "shape/filemanager.h"

namespace dbindex_bench {

using Clock = std::chrono::steady_clock;

constexpr int kRecordSize = 24;  // key of 10 at 4, the rest left empty

// Writes a table description and its data file into a temporary folder, and keeps the same keys in
// record order so that the plain sort gets exactly the input the index build reads from disk.
class CIndexFolder {
public:
    explicit CIndexFolder(int records) {
        ScopedCurrentFolder here(folder_.path());
        // The two fields must agree with the record size: the key covers bytes 4 to 13 and the pad
        // 14 to 23, 24 in all.
        folder_.write("database/T.DBT", "2\ntkey,4,10,C,Key\ntpad,14,10,C,Pad\n");
        // A zeroed 56-byte header holds the record count at 16 and the record size at 20. Record i
        // starts at 56 + 24 * i, so 20,000 records make 480,056 bytes.
        std::string data(56, '\0');
        const std::int32_t count = records, size = kRecordSize;
        std::memcpy(&data[16], &count, 4);
        std::memcpy(&data[20], &size, 4);
        // A fixed seed gives the same keys on every run.
        platform::seedRandom(11);
        for (int i = 0; i < records; ++i) {
            std::string r(kRecordSize, '\0');
            std::string key(10, '\0');
            for (char& c : key) c = static_cast<char>('A' + platform::nextRandom() % 26);
            r.replace(4, 10, key);
            keys_.push_back(key);
            data += r;
        }
        folder_.write("database/T.DBD", data);
    }
    const std::string& path() const { return folder_.path(); }
    const std::vector<std::string>& keys() const { return keys_; }

private:
    TempFolder folder_;
    std::vector<std::string> keys_;
};

void BM_BuildIndexAgainstSortingItsKeys(benchmark::State& state) {
    const CIndexFolder folder(static_cast<int>(state.range(0)));
    ScopedCurrentFolder here(folder.path());
    // The replacement is a local object, so the previous screens have to be put back before this
    // function returns.
    CFileManagerScreens silent;
    CFileManagerScreens* previous = setFileManagerScreens(&silent);
    double build = 0, sort = 0;
    for (auto _ : state) {
        // A fresh copy, taken before the clock starts, since sorting it in place would hand later
        // iterations an ordered list.
        std::vector<std::string> keys = folder.keys();
        const auto t0 = Clock::now();
        std::sort(keys.begin(), keys.end());
        const auto t1 = Clock::now();
        CDatabaseEditor editor;
        editor.buildIndex("DATABASE\\T.DBD", "DATABASE\\T.DBI", "tkey", 1);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(keys.data());
        sort += std::chrono::duration<double>(t1 - t0).count();
        const double mine = std::chrono::duration<double>(t2 - t1).count();
        build += mine;
        // Only the build counts as the iteration's time; the sort is timed just for the ratio.
        state.SetIterationTime(mine);
    }
    setFileManagerScreens(previous);
    state.counters["ratio"] = sort > 0 ? build / sort : 0;
}
BENCHMARK(BM_BuildIndexAgainstSortingItsKeys)->Arg(2000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace dbindex_bench
