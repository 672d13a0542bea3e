// Feeds arbitrary bytes to the flight-plan waypoint reader, as a plan file's waypoint entry
// would be read (first byte: text when odd), then writes the waypoint and reads it back.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/stream.h"
#include "core/navdb/fpwaypoint.h"
#include "support/testing/fuzz_testing.h"

namespace {

template <typename T>
void readAndRewrite(std::vector<char>& bytes, int mode) {
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "levl", 1, mode);
    T waypoint;
    waypoint.readFrom(in, 1);
    waypoint.getName();
    waypoint.getIdentifier();
    waypoint.getIconName(false, true, false);
    CCountingStream counting("levl", 1, mode);
    waypoint.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, "levl", 1, mode);
    waypoint.writeTo(out, nullptr, nullptr);
    out.rewind();
    T back;
    back.readFrom(out, 1);
    if (back.routeData.pathType != waypoint.routeData.pathType) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool entered = (fuzztesting::enterWorkFolder("fpwaypoint"), true);
    (void)entered;
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    readAndRewrite<CFPAirportWaypoint>(bytes, mode);
    readAndRewrite<CFPUserWaypoint>(bytes, mode);
    return 0;
}
