// Feeds arbitrary text to the wheeled vehicle as its static description and as a saved
// situation's object, then steps its keys, runs a force evaluation and copies it. Axles that
// make no wheelbase end in the fatal report, as they should.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/framestep.h"
#include "core/base/stream.h"
#include "core/flight/groundvehicle.h"
#include "support/gtfo.h"
#include "support/testing/fuzz_testing.h"
#include "support/testing/fatal_hook.h"

namespace {

using fuzztesting::Fatal;
using fuzztesting::throwFatal;

const bool installed = [] {
    fuzztesting::enterWorkFolder("groundvehicle_fuzz");
    useFatalHandler(&throwFatal);
    return true;
}();

// Opens the step the force evaluation reads.
class FuzzWheeled : public CWheeledVehicle {
public:
    void evaluate() {
        subStep_ = 0.02;
        totalMass_ = 50.0;
        totalWeight_ = 50.0 * 32.174;
        airVelocityBody_ = SVector(1.0, 0.0, 10.0);
        computeForces();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)installed;
    const std::int32_t step = frameStep;
    try {
        FuzzWheeled vehicle;
        for (const char* type : {"sveh", "levl"}) {
            std::vector<char> bytes(data, data + size);
            CMemoryStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), type, 1, CStream::kTextMode);
            vehicle.readFrom(stream, 1);
        }
        frameStep = 8193;
        vehicle.steerRight();
        vehicle.throttleUp();
        vehicle.steerLeft();
        vehicle.throttleDown();
        std::unique_ptr<CWorldObject> copy(vehicle.clone());
        vehicle.evaluate();
    } catch (const Fatal&) {
        resetGtfoForTests();
    }
    frameStep = step;
    groundSteeringAccumulator = groundThrottleAccumulator = 0;
    return 0;
}
