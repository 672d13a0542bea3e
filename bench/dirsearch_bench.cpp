// The waypoint directory's searching.
//
// Combining two result sets (union, then intersection) of 1,000 and of 10,000 offsets each:
// "ratio" is the time per entry at 10,000 over the time per entry at 1,000, which stays near 1
// when the combination costs in proportion to the sizes (comparing all pairs would make it 10).
//
// A name search for "A" in the directory window over 20,000 generated airports, filling its
// 200 rows, against the bare prefix search of the name index: "ratio" is the window's search
// over the bare one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/fixed_iterations.h"
#include "bench/seconds_per_call.h"
#include "core/navdb/database.h"
#include "core/navdb/dbwriter.h"
#include "platform/random.h"
#include "support/tag.h"
#include "ui/toolkit/component.h"
#include "ui/toolkit/tablelist.h"
#include "ui/windows/dirsearch.h"
#include "ui/windows/waypointdir.h"

namespace dirsearch_bench {

// Two sets of n offsets sharing half their entries, in shuffled order.
struct SetPair {
    SDBSearchResult a{makeTag("aprt")}, b{makeTag("aprt")};
};

// Packs the offsets end to end as 4-byte elements in one malloc'ed buffer. Count and capacity are
// both the number of words, so the buffer is exactly full.
SDBSearchResult wordsResult(const std::vector<std::int32_t>& words) {
    SDBSearchResult r(makeTag("aprt"));
    r.elements = static_cast<unsigned char*>(std::malloc(words.size() * 4));
    std::memcpy(r.elements, words.data(), words.size() * 4);
    r.elementSize = 4;
    r.count = r.capacity = static_cast<std::int32_t>(words.size());
    return r;
}

// The second set starts n / 2 steps further along than the first. For n = 1000, a runs from 56 to
// 259796 and b from 130056 to 389796, so 500 offsets are shared: the union has 1500 entries and
// the intersection 500. Reseeding on entry makes the same n give the same sets on each call.
SetPair makeSets(int n) {
    platform::seedRandom(1234);
    std::vector<std::int32_t> a, b;
    for (int i = 0; i < n; ++i) {
        a.push_back(56 + 260 * i);
        b.push_back(56 + 260 * (i + n / 2));
    }
    // A Fisher-Yates shuffle from the end down. Each set draws its own swap positions, so a shared
    // offset is not kept at matching places in a and b.
    for (int i = n - 1; i > 0; --i) {
        std::swap(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(platform::nextRandom() % (i + 1))]);
        std::swap(b[static_cast<std::size_t>(i)], b[static_cast<std::size_t>(platform::nextRandom() % (i + 1))]);
    }
    SetPair p;
    p.a = wordsResult(a);
    p.b = wordsResult(b);
    return p;
}

// combineResults takes the target by reference and can change or replace it, so each call builds a
// new one from sets.a and leaves the pair as it was for the next call. Making that copy is part of
// the measured time.
double combineOnce(const SetPair& sets, ECombine operation) {
    auto target = std::make_unique<SDBSearchResult>(sets.a);
    combineResults(target, &sets.b, operation);
    benchmark::DoNotOptimize(target->count);
    return target->count;
}

void BM_CombineResults(benchmark::State& state) {
    const auto operation = static_cast<ECombine>(state.range(0));
    const SetPair small = makeSets(1000), large = makeSets(10000);
    for (auto _ : state) benchmark::DoNotOptimize(combineOnce(large, operation));
    // The loop above times only the large sets; the ratio comes from these separate measurements.
    // Dividing by the size of one set gives the time per entry: 50 us at 1,000 is 50 ns, 600 us at
    // 10,000 is 60 ns, and the ratio is 1.2.
    const double perSmall = secondsPerCall([&] { combineOnce(small, operation); }, 20) / 1000.0;
    const double perLarge = secondsPerCall([&] { combineOnce(large, operation); }, 5) / 10000.0;
    state.counters["ratio"] = perSmall > 0 ? perLarge / perSmall : 0;
}
BENCHMARK(BM_CombineResults)
    ->Arg(static_cast<int>(ECombine::kUnion))
    ->Arg(static_cast<int>(ECombine::kIntersection))
    ->Unit(benchmark::kMicrosecond)
    ->Apply(fixedIterations);

// 20,000 airports with names of random letters in two countries of two states each, and the
// directory's template, in the working folder.
class CDirectoryScene {
public:
    CDirectoryScene() : previous_(desktop) {
        std::filesystem::create_directories("UI/Templates");
        // Overwriting lets a second scene be built in the same folder; without it copy_file would
        // fail on the existing template.
        std::filesystem::copy_file(std::filesystem::path(ZYL_SOURCE_DATA) / "UI" / "Templates" / "wayptdir.win",
                                   "UI/Templates/wayptdir.win", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::create_directories("database");
        platform::seedRandom(4242);
        const SDBSchema& a = airportSchema();
        std::vector<DBRecord> airports;
        for (int i = 0; i < 20000; ++i) {
            DBRecord r = newRecord(a);
            std::string name;
            // With letters spread evenly, about 20,000 / 26 = 769 names begin with A, more than
            // enough to fill the 200 rows.
            for (int c = 0; c < 12; ++c) name += static_cast<char>('A' + platform::nextRandom() % 26);
            setRecordText(a, r, "akey", "K" + std::to_string(i));
            setRecordText(a, r, "anam", name);
            setRecordText(a, r, "afaa", "F" + std::to_string(i));
            // Since 2 and 3 share no factor, all four pairs of country and state occur: airport 0
            // is XQ and HL, 1 is XZ and LW, 2 is XQ and LW, 3 is XZ and HL.
            setRecordText(a, r, "actr", i % 2 ? "XZ" : "XQ");
            setRecordText(a, r, "asta", i % 3 ? "LW" : "HL");
            airports.push_back(r);
        }
        writeDatabase("database", a, airports, 1);
        const SDBSchema& c = countrySchema();
        const SDBSchema& s = stateSchema();
        std::vector<DBRecord> countries, states;
        for (const char* code : {"XZ", "XQ"}) {
            DBRecord r = newRecord(c);
            setRecordText(c, r, "ccod", code);
            setRecordText(c, r, "cnam", std::string("LAND ") + code);
            countries.push_back(r);
            for (const char* state : {"LW", "HL"}) {
                DBRecord t = newRecord(s);
                // Both countries use the state codes LW and HL, so the key puts the country first,
                // as in XZLW, to keep the four states distinct.
                setRecordText(s, t, "skey", std::string(code) + state);
                setRecordText(s, t, "snam", std::string("STATE ") + state);
                states.push_back(t);
            }
        }
        writeDatabase("database", c, countries, 1);
        writeDatabase("database", s, states, 1);
        desktop = new CDesktop;
        desktop->setBounds(0, 0, 1024, 768);
        window = new CUIWaypointDirectory;
        window->idle();
        if (CTableList* countryRows = dynamic_cast<CTableList*>(window->findById(makeTag("clst"))))
            countryRows->selectRow(0, false, false);  // all countries
        window->setChildText(makeTag("name"), "A");
    }
    // The window goes while its desktop is still the global one. The global is then put back, so
    // later code never sees the deleted desktop. The files written stay in the folder.
    ~CDirectoryScene() {
        delete window;
        delete desktop;
        desktop = previous_;
    }
    // The scene owns the window and the desktop through raw pointers, and a copy would delete both
    // twice.
    CDirectoryScene(const CDirectoryScene&) = delete;
    CDirectoryScene& operator=(const CDirectoryScene&) = delete;

    CUIWaypointDirectory* window = nullptr;

private:
    CDesktop* previous_;
};

// The database is opened anew on each call, so opening and closing it count towards the baseline.
// It runs while the scene exists, after the airport records have been written.
void bareSearch() {
    CDatabase db("airport", "aprtname", 0, 0, nullptr, 0);
    const SDBSearchResult found = db.search("A", 1, 0);
    benchmark::DoNotOptimize(found.count);
}

void BM_DirectoryNameSearch(benchmark::State& state) {
    CDirectoryScene scene;
    int rows = 0;
    for (auto _ : state) {
        scene.window->runSearch();
        rows = dynamic_cast<CTableList*>(scene.window->findById(makeTag("list")))->rowCount();
    }
    // Building the scene falls outside both measurements. If the window's search takes 12 ms and
    // the bare one 3 ms, the ratio is 4.
    const double searching = secondsPerCall([&] { scene.window->runSearch(); }, 3);
    const double bare = secondsPerCall(bareSearch, 3);
    state.counters["rows"] = rows;
    state.counters["ratio"] = bare > 0 ? searching / bare : 0;
}
BENCHMARK(BM_DirectoryNameSearch)->Unit(benchmark::kMillisecond)->Apply(fixedIterations);

}  // namespace dirsearch_bench
