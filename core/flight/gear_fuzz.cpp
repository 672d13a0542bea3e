// Feeds arbitrary text to the gear manager as a description and as a saved flight, starts it,
// runs it up and down, checks its speed limits, writes it both ways, reads it back and copies
// it. A corrupt description can only end in the fatal report.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/base/stream.h"
#include "core/flight/gear.h"
#include "core/object/alerthook.h"
#include "core/sim/vehicle.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "core/object/testing/object_world.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

void quietAlert(const char*) {}

const bool installed = [] {
    fuzztesting::enterWorkFolder("gear_fuzz");
    useFatalHandler(&throwFatal);
    useAlertFunction(&quietAlert);
    return true;
}();

void read(CStreamableObject& object, std::vector<char> bytes, const char* type) {
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), type, 1, CStream::kTextMode);
    object.readFrom(stream, 1);
}

std::vector<char> write(CStreamableObject& object, const char* type) {
    CCountingStream counting(type, 1, CStream::kTextMode);
    object.writeTo(counting, nullptr, nullptr);
    CMemoryStream out(counting.getCount() + 1, type, 1, CStream::kTextMode);
    object.writeTo(out, nullptr, nullptr);
    return std::vector<char>(out.getData(), out.getData() + out.tell());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)installed;
    const std::vector<char> bytes(data, data + size);
    try {
        CVehicle vehicle("plan");
        CGearManager gear;
        gear.setVehicle(&vehicle);
        read(gear, bytes, "sveh");
        read(gear, bytes, "levl");
        gear.tellPoses = 0;  // no pose file in the caller's folder
        gear.start();
        gear.retractAll();
        for (int i = 0; i < 4; ++i) gear.update();
        gear.toggleAll();
        gear.update();
        gear.checkSpeedLimits();
        CGearManager again;
        read(again, write(gear, "sveh"), "sveh");
        read(again, write(gear, "levl"), "levl");
        delete again.clone();
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    return 0;
}
