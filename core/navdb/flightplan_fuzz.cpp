// Feeds arbitrary bytes to the flight plan reader as a plan file (first byte: text when odd),
// with the four waypoint classes registered; the plan is refreshed, sequenced, reversed,
// written and read back. No database is present, so look-ups find nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/stream.h"
#include "core/navdb/flightplan.h"
#include "core/object/registry.h"
#include "core/object/zylinstance.h"
#include "support/tag.h"
#include "support/testing/fuzz_testing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool entered = (fuzztesting::enterWorkFolder("flightplan"), true);
    (void)entered;
    static CZylInstance* registry = [] {
        auto* r = new CZylInstance;
        r->registerClass(category::sway, makeTag("sarw"), &newObject<CFPAirportWaypoint>);
        r->registerClass(category::sway, makeTag("snav"), &newObject<CFPNavaidWaypoint>);
        r->registerClass(category::sway, makeTag("wywy"), &newObject<CFPWaypointWaypoint>);
        r->registerClass(category::sway, makeTag("usrw"), &newObject<CFPUserWaypoint>);
        return r;
    }();
    gZylInstance = registry;
    if (size == 0) return 0;
    const int mode = (data[0] & 1) ? CStream::kTextMode : CStream::kBinaryMode;
    std::vector<char> bytes(data + 1, data + size);
    CMemoryStream in(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "levl", 1, mode);
    CFlightPlan plan;
    plan.readFrom(in, 1);
    if (plan.getCurrentIndex() > static_cast<int>(plan.waypoints.count())) __builtin_trap();
    plan.activate(false);
    if (const CFPWaypoint* next = plan.getNextWaypoint()) plan.sequence(next->position, 150.0f);
    plan.sequence(SPosition{}, 0.0f);
    plan.reverse();
    CCountingStream counting("levl", 1, mode);
    plan.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, "levl", 1, mode);
    plan.writeTo(out, nullptr, nullptr);
    out.rewind();
    CFlightPlan back;
    back.readFrom(out, 1);
    if (back.waypoints.count() != plan.waypoints.count()) __builtin_trap();
    return 0;
}
