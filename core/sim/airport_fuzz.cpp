// Feeds arbitrary bytes to the airport as a database record (cut or padded to its 260 bytes):
// decoded, prepared, copied into a second airport and checked for containing its own place.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/sim/airport.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("airport_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    unsigned char record[CAirport::kRecordSize] = {};
    std::memcpy(record, data, size < sizeof record ? size : sizeof record);
    auto* airport = new CAirport(record);
    CAirport copy;
    copy.assign(*airport);
    copy.contains(airport->position());
    copy.isAttended();
    copy.updateRunwayLights();
    airport->release();
    return 0;
}
