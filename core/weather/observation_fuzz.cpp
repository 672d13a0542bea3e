// Feeds arbitrary bytes to the weather observation reader as a stream of observations (the
// form the weather files hold under "obsr"), text or, when the first byte is 'B', binary;
// each observation read goes into an observation tree, which is then queried and emptied.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/base/stream.h"
#include "core/weather/observation.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztesting::enterWorkFolder("observation_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 16) return 0;
    const bool binary = size > 0 && data[0] == 'B';
    std::vector<char> bytes(data, data + size);
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "wthr", 1,
                         binary ? CStream::kBinaryMode : CStream::kTextMode);
    if (binary) stream.seek(1);
    CWOMasterTree tree;
    for (int n = 0; n < 2000 && !stream.atEnd(); ++n) {
        const int fatal = fuzztesting::fatalReports;
        auto* o = new CWeatherObservation;
        o->readFrom(stream, 1);
        if (!tree.insert(o)) delete o;
        if (fuzztesting::fatalReports != fatal) break;  // the stream ended inside an object
    }
    if (tree.count() != static_cast<int>(tree.allObservations.size())) std::abort();
    for (CWeatherObservation* o : tree.allObservations) {
        CWeatherObservationList near;
        tree.collectWithinRadius(near, o->position, 1584000.0f);
        tree.findById(o->status.stationId);
        const SPosition& p = o->position;
        const bool inArea = p.latitude <= 324000.0 && p.latitude >= -324000.0 && p.longitude.value >= 0.0 &&
                            p.longitude.value < 1296000.0;
        if (inArea && near.empty()) std::abort();  // an observation in the tree's area finds itself
        break;
    }
    tree.deleteAll();
    return 0;
}
