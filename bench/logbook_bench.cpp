// Reading a log book and grouping its records into trips, as the log book window does on
// opening. "ratio": the time for 10,000 records over that for 1,000, measured in this process
// a moment apart; a reader that keeps to one pass stays near 10.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/seconds_per_call.h"
#include "core/sim/logbook.h"
#include "platform/testing/temp_folder.h"
#include "support/tag.h"
#include "ui/windows/logbook.h"

namespace logbook_bench {

using Clock = std::chrono::steady_clock;

// One trip of four records, every record stamped as the manager stamps it.
void appendTrip(CLogBook& book) {
    static const char* const kinds[] = {"Lsrt", "Ltof", "Llnd", "Lstt"};
    for (int i = 0; i < 4; ++i) {
        CEvent event(nullptr, CEvent::kEmpty, nullptr, 0, 0);
        event.flags = 1;
        event.id = makeTag(kinds[i]);
        event.addInfo(new CEventInfo(makeTag("Edat"), "Sat Dec 19 23:30:00 2026"));
        auto* date = new CEventInfo(makeTag("Esim"), "7/4/2001  9:05:03");
        for (int n : {7, 4, 2001, 9, 5, 3}) date->addInt(n);
        event.addInfo(date);
        auto* elapsed = new CEventInfo(makeTag("ETdl"), "");
        for (int n : {0, 0, 0, 1, i, 0}) elapsed->addInt(n);
        event.addInfo(elapsed);
        event.addInfo(new CEventInfo(makeTag("Vnam"), "Zylhawk N461ZH"));
        event.addInfo(new CEventInfo(makeTag("Anam"), "ZYLVANE VALLEY"));
        book.appendEvent(event);
    }
}

// A log book of that trip over and over. Each append replaces the whole file (so that a crash
// leaves the old one), so the book is made by repeating one trip's bytes after the header.
CLogBook* tripLogBook(const char* name, int records) {
    CLogBook* trip = CLogBookList::findOrOpen("Log Books\\trip.log", true);
    appendTrip(*trip);
    std::string bytes;
    if (std::FILE* in = trip->openFile(CLogBook::kRead, false)) {
        std::fseek(in, CLogBook::kHeaderSize, SEEK_SET);
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
        std::fclose(in);
    }
    releaseLogBook(trip);
    CLogBook* book = CLogBookList::findOrOpen(name, true);
    if (std::FILE* out = book->openFile(CLogBook::kAppend, true)) {
        for (int i = 0; i < records / 4; ++i) std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    return book;
}

std::size_t readAndGroup(CLogBook& book) {
    CEventList events;
    book.readEvents(events);
    std::size_t cells = 0;
    for (const CUILogBook::STrip& trip : CUILogBook::groupTrips(events))
        cells += CUILogBook::tripCells(trip)[2].length() > 0 ? 1 : 0;
    return cells;
}

void BM_ReadEventsWithTripGrouping(benchmark::State& state) {
    TempFolder folder;
    ScopedCurrentFolder here(folder.path());
    CLogBook* large = tripLogBook("Log Books\\large.log", 10000);
    CLogBook* small = tripLogBook("Log Books\\small.log", 1000);
    std::size_t rows = 0;
    const auto start = Clock::now();
    for (auto _ : state) rows = readAndGroup(*large);
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    if (rows != 2500) state.SkipWithError("the trips were not grouped");
    const double base = secondsPerCall([small] { benchmark::DoNotOptimize(readAndGroup(*small)); }, 20);
    state.counters["ratio"] = spent / static_cast<double>(state.iterations()) / base;
    releaseLogBook(small);
    releaseLogBook(large);
}
BENCHMARK(BM_ReadEventsWithTripGrouping)->Unit(benchmark::kMillisecond);

}  // namespace logbook_bench
