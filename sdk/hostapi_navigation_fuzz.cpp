// Feeds arbitrary bytes to the navigation entries as a plug-in and the database files reach
// them: the first line is the search text, the second a database name and the third an index
// name for the raw search; the next byte is the type mask; the rest becomes one navaid and
// one airport record of the database files the searches read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/navdb/dbwriter.h"
#include "sdk/hostapi.h"
#include "sdk/include/zylsdk_entries.h"
#include "support/testing/fuzz_testing.h"

namespace {

ZylHostEntry navFuzzTable[ZYL_HOST_API_ENTRIES];

template <class Entry>
Entry navFuzzEntry(int index) {
    return reinterpret_cast<Entry>(navFuzzTable[index]);
}

// Walks the chain both ways as a plug-in would, then hands it back.
template <class Record, class Free>
void walkAndFree(Record* head, std::int32_t count, Free release) {
    std::int32_t seen = 0;
    const Record* previous = nullptr;
    for (const Record* r = head; r; r = r->next) {
        if (r->previous != previous) __builtin_trap();
        previous = r;
        ++seen;
    }
    if (seen != count) __builtin_trap();
    release(head);
}

std::string navFuzzLine(const char*& at, const char* end) {
    const char* stop = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    if (!stop) stop = end;
    std::string line(at, static_cast<std::size_t>(stop - at));
    at = stop < end ? stop + 1 : end;
    return line;
}

DBRecord navFuzzRecord(const SDBSchema& schema, const char*& at, const char* end) {
    DBRecord record = newRecord(schema);
    const std::size_t n = std::min(record.size(), static_cast<std::size_t>(end - at));
    std::memcpy(record.data(), at, n);
    at += n;
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("hostapi_navigation_fuzz");
    std::filesystem::create_directories("database");
    fillHostApi(navFuzzTable);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* at = reinterpret_cast<const char*>(data);
    const char* end = at + size;
    const std::string text = navFuzzLine(at, end);
    const std::string database = navFuzzLine(at, end);
    const std::string index = navFuzzLine(at, end);
    const std::int32_t mask = at < end ? static_cast<std::uint8_t>(*at++) : 9;
    std::vector<DBRecord> navaids = {navFuzzRecord(navaidSchema(), at, end)};
    std::vector<DBRecord> airports = {navFuzzRecord(airportSchema(), at, end)};
    if (!writeDatabase("database", navaidSchema(), navaids, 1000)) return 0;
    if (!writeDatabase("database", airportSchema(), airports, 1000)) return 0;

    const auto freeNavaids = navFuzzEntry<ZylFreeNavaidListFn>(kHostFreeNavaidList);
    const auto freeAirports = navFuzzEntry<ZylFreeAirportListFn>(kHostFreeAirportList);
    SNavaid* navaidHead = nullptr;
    for (int entry : {kHostFindNavaidsById, kHostFindNavaidsByName}) {
        const std::int32_t count = navFuzzEntry<ZylFindNavaidsFn>(entry)(text.c_str(), mask, &navaidHead);
        walkAndFree(navaidHead, count, freeNavaids);
    }
    SAirport* airportHead = nullptr;
    for (int entry : {kHostFindAirportsByFAA, kHostFindAirportsByICAO, kHostFindAirportsByName}) {
        const std::int32_t count = navFuzzEntry<ZylFindAirportsFn>(entry)(text.c_str(), &airportHead);
        for (const SAirport* a = airportHead; a; a = a->next)
            if (a->name[sizeof a->name - 1] != 0 || a->city[sizeof a->city - 1] != 0) __builtin_trap();
        walkAndFree(airportHead, count, freeAirports);
    }
    SDatabaseRecordNode* nodes = nullptr;
    const std::int32_t count =
        navFuzzEntry<ZylSearchDatabaseFn>(kHostSearchDatabase)(database.c_str(), index.c_str(), text.c_str(), &nodes);
    walkAndFree(nodes, count, navFuzzEntry<ZylFreeSearchResultsFn>(kHostFreeSearchResults));
    return 0;
}
