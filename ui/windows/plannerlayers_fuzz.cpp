// Feeds arbitrary bytes to the runway diagram as runway records of 271 bytes (the last one
// zero-padded), against an airport whose departure and arrival runways name the first record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/navdb/fpwaypoint.h"
#include "support/testing/fuzz_testing.h"
#include "ui/windows/plannerlayers.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("plannerlayers_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    constexpr std::size_t kRecord = CFPAirportWaypoint::kRunwayRecordSize;
    std::vector<SRunwayShape> runways;
    for (std::size_t at = 0; at < size; at += kRecord) {
        unsigned char record[kRecord] = {};
        std::memcpy(record, data + at, size - at < kRecord ? size - at : kRecord);
        runways.push_back(SRunwayShape::fromRecord(record));
    }
    const StringSB first = runways.empty() ? StringSB() : runways[0].key;
    const StringSB end = runways.empty() ? StringSB() : runways[0].end2;
    CFPAirportWaypoint airport("A", first.text(), "09", first.text(), end.text());
    CUIGOSet set(true);
    SUILatLon box;
    addRunwayShapes(airport, runways, set, box, first);
    return 0;
}
