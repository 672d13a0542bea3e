// Feeds arbitrary bytes to the airport's stream reader, as a level stream; the first byte
// picks text or binary mode. What was read is prepared, written and read back, and its runways
// asked for the ground under the airport.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/stream.h"
#include "core/sim/airport.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("airportstream_fuzz");
    useFatalHandler(&fuzztesting::throwFatal);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    auto* airport = new CAirport;
    try {
        CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "levl", 1, mode);
        airport->readFrom(in, 1);
        std::int32_t type = 0;
        airport->surfaceAt(airport->position(), type);
        airport->lightsOn();
        CCountingStream counting("levl", 1, mode);
        airport->writeTo(counting, nullptr, nullptr);
        CMemoryStream out(counting.getCount() + 1, "levl", 1, mode);
        airport->writeTo(out, nullptr, nullptr);
        out.rewind();
        CAirport back;
        back.readFrom(out, 1);
    } catch (const fuzztesting::Fatal&) {
        resetGtfoForTests();
    }
    airport->release();
    return 0;
}
