// Feeds arbitrary text to the suspension manager as a description, then as a saved flight;
// binds every strut to a face, prepares, runs a contact step and the brakes, writes the
// manager, reads it back and copies it. A corrupt description can only end in the fatal
// report.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/stream.h"
#include "core/flight/suspension.h"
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
    fuzztesting::enterWorkFolder("suspension_fuzz");
    useFatalHandler(&throwFatal);
    useAlertFunction(&quietAlert);
    return true;
}();

void read(CStreamableObject& object, std::vector<char> bytes, const char* type) {
    CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), type, 1, CStream::kTextMode);
    object.readFrom(stream, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)installed;
    const std::vector<char> bytes(data, data + size);
    try {
        CVehicle vehicle("plan");
        CSuspensionManager manager;
        manager.setOwner(&vehicle);
        read(manager, bytes, "sveh");
        read(manager, bytes, "levl");
        std::vector<std::unique_ptr<CScrapePoint>> points;
        std::vector<std::unique_ptr<CBoundingSurface>> faces;
        for (int i = 1; i <= manager.getCount(); ++i) {
            points.push_back(std::make_unique<CScrapePoint>());
            points.back()->location = SVector(i % 3 - 1.0, -3.0, i * 2.0);
            faces.push_back(std::make_unique<CBoundingSurface>());
            for (int k = 0; k < 3; ++k) faces.back()->addVertex(points.back().get());
            manager.strut(i)->surface = faces.back().get();
        }
        manager.setBrakes(0.5, 0);
        manager.applyBrakes(1);
        CBoundingSurfaceManager none;
        manager.computeForces(none);
        manager.updateModels();
        CCountingStream counting("sveh", 1, CStream::kTextMode);
        manager.writeTo(counting, nullptr, nullptr);
        CMemoryStream out(counting.getCount() + 1, "sveh", 1, CStream::kTextMode);
        manager.writeTo(out, nullptr, nullptr);
        std::vector<char> written(out.getData(), out.getData() + out.tell());
        CSuspensionManager again;
        read(again, written, "sveh");
        delete again.clone();
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    return 0;
}
